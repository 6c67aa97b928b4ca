// Small window utilities of the kernel: showing the controls of one hidden
// page on another parent, and locking an edit.
#pragma once

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/StdCtrls.h"

#include <vector>

namespace nucpack::Utils {

// Which page's controls stand on the parent now, and which they are.
struct TShownSheet {
    vcl::TTabSheet* Sheet = nullptr;
    std::vector<vcl::TControl*> Controls;
};

// Gives the controls of the page shown before back to their page, then
// moves the controls of Page (a page of Pages) onto Parent, keeping their
// bounds, and records it in Shown. A null Page only gives the controls back.
// A page of another page control is refused (rtl::EInvalidOperation).
void ShowSheetOnParent(vcl::TPageControl* Pages, vcl::TWinControl* Parent, TShownSheet& Shown, vcl::TTabSheet* Page);

// Locks an edit (read-only, the button-face colour, no tab stop) or unlocks
// it (editable, the window colour, a tab stop).
void SetLockEditControl(vcl::TCustomEdit* Edit, bool Locked);

} // namespace nucpack::Utils

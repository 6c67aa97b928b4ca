// Small helpers of the product's windows.
#pragma once

#include "platform/vcl/Controls.h"

#include <initializer_list>
#include <vector>

namespace controls::Qelutils {

// Sets Visible and Enabled of every control to the flag (null entries are
// skipped).
void SetCtrlsVisEn(bool flag, std::initializer_list<vcl::TControl*> controls);
void SetCtrlsVisEn(bool flag, const std::vector<vcl::TControl*>& controls);

} // namespace controls::Qelutils

/*
 * Moves a page's controls to another parent and back, with TShownSheet as the memory between
 * calls, and switches an edit between locked and editable.
 */
#include "platform/nucpack/Utils.h"

#include "platform/rtl/Exceptions.h"

namespace nucpack::Utils {

void ShowSheetOnParent(vcl::TPageControl* Pages, vcl::TWinControl* Parent, TShownSheet& Shown, vcl::TTabSheet* Page)
{
    // Checked before anything moves, so a refusal leaves the window and Shown as they were.
    if (Page && Page->PageControl() != Pages)
        throw rtl::EInvalidOperation("Страница " + Page->Name() + " не принадлежит набору страниц");
    if (Shown.Sheet == Page && (Page == nullptr || !Shown.Controls.empty() || Page->ControlCount() == 0))
        return;
    if (Shown.Sheet) {
        // Shown holds plain pointers, so the controls must still exist; one that no longer stands
        // on Parent is left where it is.
        for (vcl::TControl* control : Shown.Controls)
            if (control->Parent() == Parent)
                control->SetParent(Shown.Sheet);
    }
    Shown = {};
    if (!Page || !Parent)
        return;
    // The list is copied first because SetParent takes a control off Page and would shift the
    // indexes of the loop.
    std::vector<vcl::TControl*> controls;
    for (int i = 0; i < Page->ControlCount(); ++i)
        controls.push_back(Page->Controls(i));
    for (vcl::TControl* control : controls)
        control->SetParent(Parent);
    Shown.Sheet = Page;
    Shown.Controls = std::move(controls);
}

void SetLockEditControl(vcl::TCustomEdit* Edit, bool Locked)
{
    if (!Edit)
        return;
    Edit->SetReadOnly(Locked);
    Edit->SetColor(Locked ? vcl::clBtnFace : vcl::clWindow);
    Edit->SetTabStop(!Locked);
}

} // namespace nucpack::Utils

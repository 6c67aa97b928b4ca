/*
 * Gives bitmap buttons their dialog roles and keeps grouped speed buttons down one at a time. A
 * speed button's click settles its down state first and then goes to the inherited Click, so
 * handlers see the new state.
 */
#include "platform/vcl/Buttons.h"

#include "platform/vcl/Forms.h"

namespace vcl {

void TBitBtn::SetKind(TBitBtnKind v)
{
    FKind = v;
    switch (v) {
    case TBitBtnKind::bkOK:
        SetModalResult(mrOk);
        SetDefault(true);
        break;
    case TBitBtnKind::bkCancel:
        SetModalResult(mrCancel);
        SetCancel(true);
        break;
    case TBitBtnKind::bkYes:
        SetModalResult(mrYes);
        SetDefault(true);
        break;
    case TBitBtnKind::bkNo: SetModalResult(mrNo); break;
    case TBitBtnKind::bkAbort: SetModalResult(mrAbort); break;
    case TBitBtnKind::bkRetry: SetModalResult(mrRetry); break;
    case TBitBtnKind::bkIgnore: SetModalResult(mrIgnore); break;
    case TBitBtnKind::bkAll: SetModalResult(mrAll); break;
    // The remaining kinds leave the modal result, Default and Cancel as they were.
    default: break;
    }
}

void TSpeedButton::SetDown(bool v)
{
    if (v == FDown)
        return;
    if (!v && FGroupIndex > 0 && !FAllowAllUp)
        return; // one of the group stays down
    FDown = v;
    // Siblings' FDown is written directly because SetDown(false) would be refused in a group
    // without AllowAllUp.
    if (v && FGroupIndex > 0 && Parent())
        for (int i = 0; i < Parent()->ControlCount(); ++i)
            if (auto* b = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
                b && b != this && b->FGroupIndex == FGroupIndex)
                b->FDown = false;
}

void TSpeedButton::Click()
{
    if (!CanFireEvents())
        return;
    // With an action attached, the down state comes from the action's Checked through
    // ApplyActionChecked instead.
    if (FGroupIndex > 0 && !Action()) {
        if (FDown && FAllowAllUp)
            SetDown(false);
        else
            SetDown(true);
    }
    TGraphicControl::Click();
}

void TSpeedButton::Describe(TControlDescription& description) const
{
    description.Caption = Caption();
    if (Down())
        description.AddFlag("down");
}

} // namespace vcl

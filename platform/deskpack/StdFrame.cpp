/*
 * Locks groups of input controls and later gives back just what it locked. DisableInputControls
 * records a control only if it was still editable, so one the design had already locked stays
 * locked after RestoreInputControls. A frame applies the pair to the components it owns and keeps
 * the record in FChanged between SetReadOnly(true) and SetReadOnly(false). It also passes window
 * events on to the handlers it owns.
 */
#include "platform/deskpack/StdFrame.h"

#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/StdCustomForm.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

#include <algorithm>

namespace deskpack {

std::vector<TInputChange> DisableInputControls(const std::vector<vcl::TComponent*>& Components,
                                               const std::vector<const vcl::TComponent*>& Except)
{
    std::vector<TInputChange> changes;
    for (vcl::TComponent* c : Components) {
        if (std::find(Except.begin(), Except.end(), c) != Except.end())
            continue;
        // The first matching branch decides, so a frame or reference edit is locked as a whole
        // even if it would also match a later cast.
        if (auto* frame = dynamic_cast<TStdFrame*>(c)) {
            if (!frame->GetReadOnly()) {
                frame->SetReadOnly(true);
                changes.push_back({c, true});
            }
        } else if (auto* ref = dynamic_cast<TReferenceEdit*>(c)) {
            if (!ref->ReadOnly()) {
                ref->SetReadOnly(true);
                changes.push_back({c, true});
            }
        } else if (auto* combo = dynamic_cast<vcl::TComboBox*>(c)) {
            // A combo box is disabled, not made read-only; the false recorded here sends it to the
            // SetEnabled branch on restore.
            if (combo->Enabled()) {
                combo->SetEnabled(false);
                changes.push_back({c, false});
            }
        } else if (auto* edit = dynamic_cast<vcl::TCustomEdit*>(c)) {
            if (!edit->ReadOnly()) {
                edit->SetReadOnly(true);
                changes.push_back({c, true});
            }
        } else if (dynamic_cast<vcl::TButtonControl*>(c) || dynamic_cast<vcl::TCustomRadioGroup*>(c) ||
                   dynamic_cast<vcl::TCustomListBox*>(c) || dynamic_cast<vcl::TCustomTreeView*>(c)) {
            auto* control = static_cast<vcl::TControl*>(dynamic_cast<vcl::TControl*>(c));
            // A control with an action is left out, because the action drives its Enabled state.
            if (control->Enabled() && !control->Action()) {
                control->SetEnabled(false);
                changes.push_back({c, false});
            }
        }
    }
    return changes;
}

void RestoreInputControls(const std::vector<TInputChange>& Changes, const std::vector<vcl::TComponent*>& Alive)
{
    for (const TInputChange& change : Changes) {
        vcl::TComponent* c = change.Component;
        // The pointer is only compared until it is found in Alive; a cast on a component destroyed
        // since the locking would be undefined behaviour.
        if (std::find(Alive.begin(), Alive.end(), c) == Alive.end())
            continue;
        if (auto* frame = dynamic_cast<TStdFrame*>(c))
            frame->SetReadOnly(false);
        else if (auto* ref = dynamic_cast<TReferenceEdit*>(c))
            ref->SetReadOnly(false);
        else if (change.ReadOnly) {
            if (auto* edit = dynamic_cast<vcl::TCustomEdit*>(c))
                edit->SetReadOnly(false);
        } else if (auto* control = dynamic_cast<vcl::TControl*>(c)) {
            control->SetEnabled(true);
        }
    }
}

TStdFrame::TStdFrame(vcl::TComponent* AOwner) : vcl::TFrame(AOwner) {}

TStdFrame::~TStdFrame() = default;

bool TStdFrame::GetReadOnly()
{
    return FReadOnly;
}

void TStdFrame::SetReadOnly(bool Value)
{
    // Without this return a second SetReadOnly(true) would find everything locked, replace
    // FChanged with an empty list and leave nothing to give back.
    if (Value == FReadOnly)
        return;
    FReadOnly = Value;
    if (Value) {
        FChanged = DisableInputControls(OwnedComponents(*this));
    } else {
        // The owned components are listed afresh, so a control removed while the frame was
        // read-only is skipped.
        RestoreInputControls(FChanged, OwnedComponents(*this));
        FChanged.clear();
    }
}

void TStdFrame::NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data, bool& Handled)
{
    // Reference edits and frames inside the frame take their own children's
    // answers.
    for (vcl::TComponent* c : OwnedComponents(*this)) {
        if (Handled)
            break;
        if (auto* handler = dynamic_cast<INotifyHandler*>(c))
            handler->NotifyEvent(Sender, Event, Data, Handled);
    }
}

host::IClientObject* TStdFrame::GetObj() const
{
    TStdCustomForm* form = FindStdForm(this);
    return form ? form->GetObj() : nullptr;
}

} // namespace deskpack

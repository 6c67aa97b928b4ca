// Frames of the framework: a group of controls placed on a window, which
// can be made read-only as a whole and takes the events of the window's
// object (the window hands them on).
#pragma once

#include "platform/deskpack/DeskIntf.h"
#include "platform/vcl/Forms.h"

#include <vector>

namespace deskpack {

// Makes the input controls among the components read-only (edits) or
// disabled (other inputs), skipping those in `except`; gives back what it
// changed as (control, made read-only) pairs. Frames among them are made
// read-only as a whole.
struct TInputChange {
    vcl::TComponent* Component;
    bool ReadOnly;
};
std::vector<TInputChange> DisableInputControls(const std::vector<vcl::TComponent*>& Components,
                                               const std::vector<const vcl::TComponent*>& Except = {});
// Gives back what DisableInputControls changed (components still in
// `alive` only).
void RestoreInputControls(const std::vector<TInputChange>& Changes, const std::vector<vcl::TComponent*>& Alive);

class TStdFrame : public vcl::TFrame, public INotifyHandler {
public:
    explicit TStdFrame(vcl::TComponent* AOwner = nullptr);
    ~TStdFrame() override;

    // ---- the virtual operations, in slot order
    virtual bool GetReadOnly();
    // A read-only frame keeps its values: its edits become read-only and its
    // other inputs disabled (given back when it is made editable again).
    virtual void SetReadOnly(bool Value);
    // Events of the window's object; the base hands them to the reference
    // edits and frames the frame owns until one sets Handled.
    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data,
                     bool& Handled) override;

    // The object of the window the frame sits on (null when none).
    host::IClientObject* GetObj() const;

private:
    bool FReadOnly = false;
    std::vector<TInputChange> FChanged;
};

} // namespace deskpack

// Check-list boxes.
#pragma once

#include <vector>

#include "platform/vcl/StdCtrls.h"

namespace vcl {

// Setting Checked or State from code fires nothing; the user's toggle
// (vcl::user::ClickCheck) of an enabled item fires OnClickCheck. The check
// states move with their items when items are added or deleted.
class TCheckListBox : public TCustomListBox {
public:
    explicit TCheckListBox(TComponent* AOwner = nullptr);
    void Describe(TControlDescription& description) const override;

    bool Checked(int index) const { return State(index) == TCheckBoxState::cbChecked; }
    void SetChecked(int index, bool v) { SetState(index, v ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked); }
    TCheckBoxState State(int index) const;
    void SetState(int index, TCheckBoxState v);
    bool ItemEnabled(int index) const;
    void SetItemEnabled(int index, bool v);
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool v) { FAllowGrayed = v; }
    void CheckAll(TCheckBoxState state, bool allowGrayed = true, bool allowDisabled = true);
    int CheckedCount() const;

    // The user's click on an item's check box.
    void UserToggle(int index);
    TNotifyEvent OnClickCheck;

protected:
    void ItemsChanged() override;

private:
    struct TItemState {
        TCheckBoxState State = TCheckBoxState::cbUnchecked;
        bool Enabled = true;
    };
    std::vector<TItemState> FStates;
    std::vector<std::string> FSnapshot; // texts matching FStates
    bool FAllowGrayed = false;
};

} // namespace vcl

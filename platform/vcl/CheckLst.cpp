/*
 * Keeps a check state and an enabled flag beside each list item. The states live in a vector
 * parallel to the items, and ItemsChanged realigns it by comparing the current texts with the
 * snapshot from the previous change. The vector may be shorter than the list: readers then assume
 * unchecked and enabled, and setters grow it first.
 */
#include "platform/vcl/CheckLst.h"

#include "platform/rtl/SysUtils.h"

namespace vcl {

TCheckListBox::TCheckListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}

void TCheckListBox::ItemsChanged()
{
    TCustomListBox::ItemsChanged();
    // Keep each state with its item: find the one item inserted or removed
    // by comparing the texts before and after; otherwise match by position.
    std::vector<std::string> now;
    now.reserve(static_cast<std::size_t>(FItems.Count()));
    for (int i = 0; i < FItems.Count(); ++i)
        now.push_back(FItems.At(i));
    std::vector<TItemState> states(now.size());
    const auto& old = FSnapshot;
    std::size_t prefix = 0;
    while (prefix < old.size() && prefix < now.size() && old[prefix] == now[prefix])
        ++prefix;
    std::size_t suffix = 0;
    // Subtracting the prefix keeps an item from being matched from both ends. For A, B, C becoming
    // A, X, B, C the prefix is 1 and the suffix 2, so B and C take their states along to positions
    // 2 and 3 and X starts unchecked and enabled.
    while (suffix < old.size() - prefix && suffix < now.size() - prefix &&
           old[old.size() - 1 - suffix] == now[now.size() - 1 - suffix])
        ++suffix;
    for (std::size_t i = 0; i < prefix && i < FStates.size(); ++i)
        states[i] = FStates[i];
    for (std::size_t k = 0; k < suffix; ++k) {
        std::size_t from = old.size() - 1 - k, to = now.size() - 1 - k;
        if (from < FStates.size())
            states[to] = FStates[from];
    }
    // With an unchanged count the middle is taken as edited in place: when A, B, C becomes A, X,
    // C, X inherits B's state.
    if (old.size() == now.size())
        for (std::size_t i = prefix; i + suffix < now.size() && i < FStates.size(); ++i)
            states[i] = FStates[i];
    FStates = std::move(states);
    // Replaced last, because old refers to FSnapshot and is read until here.
    FSnapshot = std::move(now);
}

TCheckBoxState TCheckListBox::State(int index) const
{
    CheckIndex(index);
    return static_cast<std::size_t>(index) < FStates.size() ? FStates[static_cast<std::size_t>(index)].State
                                                            : TCheckBoxState::cbUnchecked;
}

void TCheckListBox::SetState(int index, TCheckBoxState v)
{
    CheckIndex(index);
    FStates.resize(static_cast<std::size_t>(Count()));
    FStates[static_cast<std::size_t>(index)].State = v;
}

bool TCheckListBox::ItemEnabled(int index) const
{
    CheckIndex(index);
    return static_cast<std::size_t>(index) >= FStates.size() || FStates[static_cast<std::size_t>(index)].Enabled;
}

void TCheckListBox::SetItemEnabled(int index, bool v)
{
    CheckIndex(index);
    FStates.resize(static_cast<std::size_t>(Count()));
    FStates[static_cast<std::size_t>(index)].Enabled = v;
}

void TCheckListBox::CheckAll(TCheckBoxState state, bool allowGrayed, bool allowDisabled)
{
    for (int i = 0; i < Count(); ++i) {
        // A false allowDisabled or allowGrayed means such items are skipped and keep their state.
        if (!allowDisabled && !ItemEnabled(i))
            continue;
        if (!allowGrayed && State(i) == TCheckBoxState::cbGrayed)
            continue;
        SetState(i, state);
    }
}

int TCheckListBox::CheckedCount() const
{
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        if (Checked(i))
            ++n;
    return n;
}

void TCheckListBox::UserToggle(int index)
{
    CheckIndex(index);
    if (!ItemEnabled(index))
        throw rtl::EInvalidOperation("The item " + ItemText(index) + " of " + Name() + " is disabled");
    // With AllowGrayed the cycle is unchecked, grayed, checked, unchecked; otherwise grayed is
    // left out, though an item grayed from code still moves on to checked.
    switch (State(index)) {
    case TCheckBoxState::cbUnchecked:
        SetState(index, FAllowGrayed ? TCheckBoxState::cbGrayed : TCheckBoxState::cbChecked);
        break;
    case TCheckBoxState::cbGrayed: SetState(index, TCheckBoxState::cbChecked); break;
    case TCheckBoxState::cbChecked: SetState(index, TCheckBoxState::cbUnchecked); break;
    }
    // Fired after the state is stored, so the handler reads the new one.
    if (OnClickCheck && CanFireEvents())
        OnClickCheck(this);
}

void TCheckListBox::Describe(TControlDescription& description) const
{
    std::string items;
    for (int i = 0; i < Count(); ++i) {
        if (!items.empty())
            items += "; ";
        // A grayed item is shown as "[ ]", like an unchecked one.
        items += (Checked(i) ? "[x] " : "[ ] ") + ItemText(i);
    }
    description.Value = items;
}

} // namespace vcl

/*
 * Keeps menu items in a tree, mirrors a linked action's properties into them and runs them by
 * click or shortcut. The tree is made of plain pointers and is separate from component ownership:
 * Insert and Remove keep an item's parent and the parent's list in step, and the destructor
 * unlinks without deleting sub-items. A shortcut goes from TMenu::IsShortCut through FindShortCut
 * to Click, which prefers OnClick to the action.
 */
#include "platform/vcl/Menus.h"

#include <algorithm>

#include "platform/rtl/SysUtils.h"

namespace vcl {

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem()
{
    if (FAction)
        FAction->UnRegisterClient(this);
    if (FParent)
        FParent->Remove(this);
    // The sub-items may outlive this item; with FParent left set, their destructors would call
    // Remove on a destroyed parent.
    for (TMenuItem* i : FItems)
        i->FParent = nullptr;
}

void TMenuItem::SetAction(TBasicAction* action)
{
    SwitchAction(FAction, action);
}

void TMenuItem::ActionChanged(TBasicAction* action)
{
    auto* a = dynamic_cast<TCustomAction*>(action);
    if (!a || action != FAction)
        return;
    // The action's values overwrite the item's own, so a caption set directly on a linked item
    // lasts until the action next reports a change.
    FCaption = a->Caption();
    FHint = a->Hint();
    FEnabled = a->Enabled();
    FVisible = a->Visible();
    FChecked = a->Checked();
    FShortCut = a->ShortCut();
    FImageIndex = a->ImageIndex();
}

void TMenuItem::ActionFreed(TBasicAction* action)
{
    if (action == FAction)
        FAction = nullptr;
}

TMenuItem* TMenuItem::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw rtl::EInvalidOperation("Menu index out of range");
    return FItems[static_cast<std::size_t>(index)];
}

void TMenuItem::Add(TMenuItem* item)
{
    Insert(Count(), item);
}

void TMenuItem::Insert(int index, TMenuItem* item)
{
    if (!item)
        return;
    // To move an item, remove it from its old parent first.
    if (item->FParent)
        throw rtl::EInvalidOperation("Menu inserted twice");
    index = std::clamp(index, 0, Count());
    FItems.insert(FItems.begin() + index, item);
    item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* item)
{
    auto it = std::find(FItems.begin(), FItems.end(), item);
    if (it == FItems.end())
        return;
    FItems.erase(it);
    item->FParent = nullptr;
}

int TMenuItem::IndexOf(const TMenuItem* item) const
{
    auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

TMenuItem* TMenuItem::AddItem(const std::string& caption, TNotifyEvent onClick)
{
    // The root item is owned by its menu, so items added to the root belong to the menu as well.
    auto* item = new TMenuItem(Owner() ? Owner() : this);
    item->SetCaption(caption);
    item->OnClick = std::move(onClick);
    Add(item);
    return item;
}

TMenuItem* TMenuItem::Find(std::string_view caption) const
{
    for (TMenuItem* i : FItems) {
        std::string c;
        // Accelerator marks are ignored, so "Open" and "&Open" both find "&Open". Only direct
        // sub-items are searched.
        for (char ch : i->FCaption)
            if (ch != '&')
                c.push_back(ch);
        if (c == caption || i->FCaption == caption)
            return i;
    }
    return nullptr;
}

void TMenuItem::Click()
{
    if (Destroying())
        return;
    // The group is settled before the handler runs, so the handler sees the new check marks.
    if (FRadioItem && FParent && !FChecked) {
        for (TMenuItem* sibling : FParent->FItems)
            if (sibling != this && sibling->FRadioItem && sibling->FGroupIndex == FGroupIndex)
                sibling->FChecked = false;
        FChecked = true;
    }
    if (OnClick)
        OnClick(this);
    else if (FAction)
        FAction->Execute();
}

TMenuItem* TMenuItem::FindShortCut(TShortCut shortCut)
{
    for (TMenuItem* i : FItems) {
        // Skipping the item also skips its sub-items, so a hidden or disabled submenu blocks the
        // shortcuts inside it.
        if (!i->FVisible || !i->FEnabled)
            continue;
        if (i->FShortCut == shortCut && shortCut != scNone)
            return i;
        if (TMenuItem* inner = i->FindShortCut(shortCut))
            return inner;
    }
    return nullptr;
}

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(this)) {}

bool TMenu::IsShortCut(TShortCut shortCut)
{
    TMenuItem* item = FItems->FindShortCut(shortCut);
    if (!item)
        return false;
    if (auto* a = dynamic_cast<TCustomAction*>(item->Action())) {
        // Update gives the action a chance to refresh its enabled state before that state is
        // tested.
        a->Update();
        if (!a->Enabled())
            return false;
    }
    item->Click();
    return true;
}

void TPopupMenu::Popup(int, int)
{
    if (OnPopup && !Destroying())
        OnPopup(this);
}

} // namespace vcl

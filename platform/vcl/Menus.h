// Menus: items with captions, actions and shortcuts.
#pragma once

#include <string>
#include <vector>

#include "platform/vcl/ActnList.h"

namespace vcl {

class TMenu;

// A menu item. Sub-items are owned by the item's owner (as a form
// description creates them) and listed here in order.
class TMenuItem : public TComponent, public IActionClient {
public:
    explicit TMenuItem(TComponent* AOwner = nullptr);
    ~TMenuItem() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& v) { FCaption = v; }
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& v) { FHint = v; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool v) { FVisible = v; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v) { FEnabled = v; }
    bool Checked() const { return FChecked; }
    void SetChecked(bool v) { FChecked = v; }
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool v) { FRadioItem = v; }
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int v) { FGroupIndex = v; }
    bool Default() const { return FDefault; }
    void SetDefault(bool v) { FDefault = v; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int v) { FImageIndex = v; }
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut v) { FShortCut = v; }
    void SetShortCut(std::string_view text) { FShortCut = TextToShortCut(text); }
    bool IsLine() const { return FCaption == "-"; }

    TBasicAction* Action() const { return FAction; }
    void SetAction(TBasicAction* action);

    // Sub-items.
    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int index) const;
    TMenuItem* Parent() const { return FParent; }
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    void Remove(TMenuItem* item);
    int IndexOf(const TMenuItem* item) const;
    // Creates an item owned by this item's owner and adds it.
    TMenuItem* AddItem(const std::string& caption, TNotifyEvent onClick = {});
    TMenuItem* Find(std::string_view caption) const;

    // OnClick, or the action's Execute when one is linked and OnClick is not
    // set; a checked AutoCheck-like radio item unchecks its group.
    virtual void Click();
    TNotifyEvent OnClick;

    // The enabled, visible item (here or below) with this shortcut.
    TMenuItem* FindShortCut(TShortCut shortCut);

    void ActionChanged(TBasicAction* action) override;
    void ActionFreed(TBasicAction* action) override;

private:
    std::string FCaption, FHint;
    bool FVisible = true, FEnabled = true, FChecked = false, FRadioItem = false, FDefault = false;
    int FGroupIndex = 0, FImageIndex = -1;
    TShortCut FShortCut = scNone;
    TBasicAction* FAction = nullptr;
    TMenuItem* FParent = nullptr;
    std::vector<TMenuItem*> FItems;
};

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* AOwner = nullptr);
    // The root item; its sub-items are the menu's items.
    TMenuItem& Items() { return *FItems; }
    // Runs the item with this shortcut; true when one ran.
    bool IsShortCut(TShortCut shortCut);

private:
    TMenuItem* FItems; // owned by this menu
};

class TMainMenu : public TMenu {
public:
    using TMenu::TMenu;
};

class TPopupMenu : public TMenu {
public:
    using TMenu::TMenu;
    // The control the menu was last opened for.
    TControl* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TControl* c) { FPopupComponent = c; }
    // Opening the menu: OnPopup (the handlers usually set up the items).
    void Popup(int x = 0, int y = 0);
    TNotifyEvent OnPopup;

private:
    TControl* FPopupComponent = nullptr;
};

} // namespace vcl

// Actions, action lists and shortcuts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/Controls.h"

namespace vcl {

// A shortcut: the virtual key with scShift/scCtrl/scAlt bits.
using TShortCut = std::uint16_t;
constexpr TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000, scNone = 0;

TShortCut ShortCut(std::uint16_t key, TShiftState shift);
// "F4", "Ctrl+Enter", "Shift+F3", "Ins", "Del", "Ctrl+S", "Alt+X", "Esc",
// "BkSp", "Tab", "Space", "PgUp", "PgDn", "Home", "End", "Left" ...; "" is
// none. Unknown text gives scNone.
std::string ShortCutToText(TShortCut shortCut);
TShortCut TextToShortCut(std::string_view text);

class TActionList;

class TBasicAction : public TComponent {
public:
    explicit TBasicAction(TComponent* AOwner = nullptr);
    ~TBasicAction() override;

    // Runs OnExecute; true when something handled it.
    virtual bool Execute();
    // Runs OnUpdate; true when it is set.
    virtual bool Update();

    TNotifyEvent OnExecute;
    TNotifyEvent OnUpdate;

    void RegisterClient(IActionClient* client);
    void UnRegisterClient(IActionClient* client);

protected:
    void Changed();

private:
    std::vector<IActionClient*> FClients;
};

class TCustomAction : public TBasicAction {
public:
    explicit TCustomAction(TComponent* AOwner = nullptr);
    ~TCustomAction() override;

    TActionList* ActionList() const { return FActionList; }
    void SetActionList(TActionList* list);

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& v);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& v);
    const std::string& Category() const { return FCategory; }
    void SetCategory(const std::string& v) { FCategory = v; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v);
    bool Visible() const { return FVisible; }
    void SetVisible(bool v);
    // Checking an action of a group (GroupIndex > 0) unchecks the others of
    // the group in its action list.
    bool Checked() const { return FChecked; }
    void SetChecked(bool v);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int v) { FGroupIndex = v; }
    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool v) { FAutoCheck = v; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int v);
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut v) { FShortCut = v; }
    void SetShortCut(std::string_view text) { FShortCut = TextToShortCut(text); }
    std::vector<TShortCut>& SecondaryShortCuts() { return FSecondary; }

    // Runs the update first; an action disabled then does not run (false).
    bool Execute() override;
    // OnUpdate of the action, else of its action list.
    bool Update() override;
    bool HandlesShortCut(TShortCut shortCut) const;

private:
    friend class TActionList;
    TActionList* FActionList = nullptr;
    std::string FCaption, FHint, FCategory;
    bool FEnabled = true, FVisible = true, FChecked = false, FAutoCheck = false;
    int FGroupIndex = 0, FImageIndex = -1;
    TShortCut FShortCut = scNone;
    std::vector<TShortCut> FSecondary;
};

class TAction : public TCustomAction {
public:
    using TCustomAction::TCustomAction;
};

using TActionEvent = std::function<void(TBasicAction* Action, bool& Handled)>;

// A list of actions; the actions usually have the same owner as the list
// and join it through SetActionList (or the constructor below).
class TActionList : public TComponent {
public:
    explicit TActionList(TComponent* AOwner = nullptr);
    ~TActionList() override;

    int ActionCount() const { return static_cast<int>(FActions.size()); }
    TCustomAction* Actions(int index) const;
    // Creates an action owned by the list's owner, named and in this list.
    TAction* AddAction(const std::string& name, const std::string& caption = {}, std::string_view shortCut = {});

    // Every action's update.
    void UpdateActions();
    // Runs the enabled action with this shortcut; true when one ran.
    bool IsShortCut(TShortCut shortCut);

    // List-wide handlers run before the action's own.
    TActionEvent OnExecute;
    TActionEvent OnUpdate;

private:
    friend class TCustomAction;
    std::vector<TCustomAction*> FActions;
};

} // namespace vcl

/*
 * Converts shortcuts between text and a 16-bit code, and links actions to the controls that show
 * them and to the list that groups them. A changed property reaches the registered clients through
 * Changed. A run goes from TActionList::IsShortCut or a direct Execute through Update, the enabled
 * check and the list's handler to the action's own OnExecute. An action and its list point at each
 * other without owning each other through that link, so SetActionList and both destructors keep
 * the two sides in step.
 */
#include "platform/vcl/ActnList.h"

#include <algorithm>
#include <cctype>

#include "platform/rtl/SysUtils.h"

namespace vcl {

// ---- shortcuts ----

namespace {

struct TKeyName {
    std::uint16_t Key;
    const char* Name;
};

// Searched in both directions, so a name here is both what is printed and what is read. The alias
// table below is consulted for reading alone: "Escape" is accepted but comes back as "Esc".
constexpr TKeyName KeyNames[] = {
    {VK_BACK, "BkSp"},  {VK_TAB, "Tab"},     {VK_ESCAPE, "Esc"}, {VK_RETURN, "Enter"}, {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"},   {VK_END, "End"},    {VK_HOME, "Home"},    {VK_LEFT, "Left"},
    {VK_UP, "Up"},      {VK_RIGHT, "Right"}, {VK_DOWN, "Down"},  {VK_INSERT, "Ins"},   {VK_DELETE, "Del"},
};

// Other spellings accepted when reading.
constexpr TKeyName KeyAliases[] = {
    {VK_BACK, "Backspace"}, {VK_ESCAPE, "Escape"}, {VK_RETURN, "Return"}, {VK_INSERT, "Insert"},
    {VK_DELETE, "Delete"},  {VK_PRIOR, "PageUp"},  {VK_NEXT, "PageDown"},
};

std::string KeyName(std::uint16_t key)
{
    for (const auto& k : KeyNames)
        if (k.Key == key)
            return k.Name;
    // Covers F1 to F24 by offset: VK_F1 + 2 gives "F3". An empty result means the key has no text
    // form.
    if (key >= VK_F1 && key <= VK_F1 + 23)
        return "F" + std::to_string(key - VK_F1 + 1);
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return std::string(1, static_cast<char>(key));
    return {};
}

std::uint16_t KeyFromName(std::string_view name)
{
    for (const auto& k : KeyNames)
        if (detail::SameTextAscii(k.Name, name))
            return k.Key;
    for (const auto& k : KeyAliases)
        if (detail::SameTextAscii(k.Name, name))
            return k.Key;
    // Letters and digits are their own key codes once upper-cased, so "s" gives 'S'. A lone "F" is
    // settled here as the letter, before the function key branch.
    if (name.size() == 1) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))
            return static_cast<std::uint16_t>(c);
    }
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        int n = 0;
        for (std::size_t i = 1; i < name.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(name[i])))
                return 0;
            n = n * 10 + (name[i] - '0');
            // Stopping inside the loop keeps a long run of digits from overflowing n. "F0" passes
            // the loop but fails the n >= 1 test, so it gives 0 too.
            if (n > 24)
                return 0;
        }
        if (n >= 1)
            return static_cast<std::uint16_t>(VK_F1 + n - 1);
    }
    return 0;
}

} // namespace

TShortCut ShortCut(std::uint16_t key, TShiftState shift)
{
    // The mask keeps the key clear of the modifier bits: 'S' (0x53) with Ctrl becomes 0x4000 |
    // 0x53 = 0x4053.
    TShortCut s = key & 0x0FFF;
    if (shift & ssShift)
        s |= scShift;
    if (shift & ssCtrl)
        s |= scCtrl;
    if (shift & ssAlt)
        s |= scAlt;
    return s;
}

std::string ShortCutToText(TShortCut shortCut)
{
    std::string name = KeyName(shortCut & 0x0FFF);
    if (name.empty())
        return {};
    // Modifiers come out in the fixed order Shift, Ctrl, Alt, so text read as "Ctrl+Shift+S" is
    // printed as "Shift+Ctrl+S".
    std::string prefix;
    if (shortCut & scShift)
        prefix += "Shift+";
    if (shortCut & scCtrl)
        prefix += "Ctrl+";
    if (shortCut & scAlt)
        prefix += "Alt+";
    return prefix + name;
}

TShortCut TextToShortCut(std::string_view text)
{
    // Peels one modifier per pass, in whatever order they stand, and leaves the key name. For
    // "Shift+F3" the first pass sets 0x2000 and leaves "F3", giving 0x2000 | (VK_F1 + 2). "Ctrl+"
    // leaves an empty name, hence scNone.
    TShortCut mods = 0;
    while (true) {
        auto plus = text.find('+');
        // A lone "+" key is not supported; "Ctrl++" gives none.
        if (plus == std::string_view::npos || plus == 0)
            break;
        std::string_view mod = text.substr(0, plus);
        if (detail::SameTextAscii(mod, "Shift"))
            mods |= scShift;
        else if (detail::SameTextAscii(mod, "Ctrl"))
            mods |= scCtrl;
        else if (detail::SameTextAscii(mod, "Alt"))
            mods |= scAlt;
        else
            return scNone;
        text.remove_prefix(plus + 1);
    }
    std::uint16_t key = KeyFromName(text);
    return key ? static_cast<TShortCut>(mods | key) : scNone;
}

// ---- TBasicAction ----

TBasicAction::TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}

TBasicAction::~TBasicAction()
{
    // The list is emptied first and a copy is walked, so a client may call UnRegisterClient from
    // ActionFreed without disturbing the loop. The derived parts of the action are already
    // destroyed at this point.
    auto clients = FClients;
    FClients.clear();
    for (IActionClient* c : clients)
        c->ActionFreed(this);
}

bool TBasicAction::Execute()
{
    if (OnExecute && !Destroying()) {
        OnExecute(this);
        return true;
    }
    return false;
}

bool TBasicAction::Update()
{
    if (OnUpdate && !Destroying()) {
        OnUpdate(this);
        return true;
    }
    return false;
}

void TBasicAction::RegisterClient(IActionClient* client)
{
    if (client && std::find(FClients.begin(), FClients.end(), client) == FClients.end())
        FClients.push_back(client);
}

void TBasicAction::UnRegisterClient(IActionClient* client)
{
    FClients.erase(std::remove(FClients.begin(), FClients.end(), client), FClients.end());
}

void TBasicAction::Changed()
{
    // A copy is walked because a client may register or unregister while being told; one added
    // meanwhile first hears of the next change.
    auto clients = FClients;
    for (IActionClient* c : clients)
        c->ActionChanged(this);
}

// ---- TCustomAction ----

TCustomAction::TCustomAction(TComponent* AOwner) : TBasicAction(AOwner) {}

TCustomAction::~TCustomAction()
{
    SetActionList(nullptr);
}

void TCustomAction::SetActionList(TActionList* list)
{
    // Setting the same list again keeps the action's position and prevents a second entry. Null
    // just detaches the action.
    if (list == FActionList)
        return;
    if (FActionList) {
        auto& v = FActionList->FActions;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    FActionList = list;
    if (FActionList)
        FActionList->FActions.push_back(this);
}

void TCustomAction::SetCaption(const std::string& v)
{
    if (v == FCaption)
        return;
    FCaption = v;
    Changed();
}

void TCustomAction::SetHint(const std::string& v)
{
    if (v == FHint)
        return;
    FHint = v;
    Changed();
}

void TCustomAction::SetEnabled(bool v)
{
    if (v == FEnabled)
        return;
    FEnabled = v;
    Changed();
}

void TCustomAction::SetVisible(bool v)
{
    if (v == FVisible)
        return;
    FVisible = v;
    Changed();
}

void TCustomAction::SetImageIndex(int v)
{
    if (v == FImageIndex)
        return;
    FImageIndex = v;
    Changed();
}

void TCustomAction::SetChecked(bool v)
{
    if (v == FChecked)
        return;
    FChecked = v;
    // The siblings are cleared through SetChecked(false), which notifies their clients but does
    // not enter this branch again, so the recursion is one level deep. Unchecking an action checks
    // no other, so a group may end up with none checked.
    if (v && FGroupIndex > 0 && FActionList)
        for (TCustomAction* other : FActionList->FActions)
            if (other != this && other->FGroupIndex == FGroupIndex)
                other->SetChecked(false);
    Changed();
}

bool TCustomAction::Update()
{
    if (Destroying())
        return false;
    // The list's handler goes first; by setting handled it keeps the action's own OnUpdate from
    // running.
    if (FActionList && FActionList->OnUpdate) {
        bool handled = false;
        FActionList->OnUpdate(this, handled);
        if (handled)
            return true;
    }
    return TBasicAction::Update();
}

bool TCustomAction::Execute()
{
    if (Destroying())
        return false;
    // Update comes before the enabled test because an OnUpdate handler may enable or disable the
    // action right now.
    Update();
    if (!FEnabled)
        return false;
    // The toggle precedes the handlers, so they read the new Checked value.
    if (FAutoCheck)
        SetChecked(!FChecked);
    if (FActionList && FActionList->OnExecute) {
        bool handled = false;
        FActionList->OnExecute(this, handled);
        if (handled)
            return true;
    }
    return TBasicAction::Execute();
}

bool TCustomAction::HandlesShortCut(TShortCut shortCut) const
{
    // An action without a shortcut stores scNone, so without this test it would match a key that
    // has no code.
    if (shortCut == scNone)
        return false;
    if (FShortCut == shortCut)
        return true;
    return std::find(FSecondary.begin(), FSecondary.end(), shortCut) != FSecondary.end();
}

// ---- TActionList ----

TActionList::TActionList(TComponent* AOwner) : TComponent(AOwner) {}

TActionList::~TActionList()
{
    // The back pointers are cleared directly, since SetActionList would edit FActions. The actions
    // are not deleted here; those this list owns die later in ~TComponent, when FActions is gone,
    // and the null pointer makes their own SetActionList(nullptr) return at once.
    auto actions = FActions;
    for (TCustomAction* a : actions)
        a->FActionList = nullptr;
    FActions.clear();
}

TCustomAction* TActionList::Actions(int index) const
{
    if (index < 0 || index >= ActionCount())
        throw rtl::EInvalidOperation("Action index out of bounds (" + std::to_string(index) + ")");
    return FActions[static_cast<std::size_t>(index)];
}

TAction* TActionList::AddAction(const std::string& name, const std::string& caption, std::string_view shortCut)
{
    // A list without an owner owns the new action itself, so the action still has something to
    // free it.
    auto* a = new TAction(Owner() ? Owner() : this);
    a->SetName(name);
    a->SetCaption(caption);
    if (!shortCut.empty()) {
        TShortCut sc = TextToShortCut(shortCut);
        // Unknown text throws here, whereas the text form of SetShortCut silently stores scNone.
        if (sc == scNone)
            throw rtl::EInvalidOperation("Unknown shortcut " + std::string(shortCut));
        a->SetShortCut(sc);
    }
    a->SetActionList(this);
    return a;
}

void TActionList::UpdateActions()
{
    // The copy allows an OnUpdate handler to move actions into or out of the list during the walk.
    auto actions = FActions;
    for (TCustomAction* a : actions)
        a->Update();
}

bool TActionList::IsShortCut(TShortCut shortCut)
{
    auto actions = FActions;
    // The first match decides the result. If two actions share F5 and the first is disabled, the
    // second is not tried.
    for (TCustomAction* a : actions)
        if (a->HandlesShortCut(shortCut))
            // A disabled action lets the key go on to the control.
            return a->Execute();
    return false;
}

} // namespace vcl

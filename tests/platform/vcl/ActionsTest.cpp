// Actions: the update pass, linked controls, shortcuts and menus.
#include "VclTestSupport.h"

#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"

namespace vcl::test {
namespace {

TEST(ShortCuts, TextAndValuesRoundTrip)
{
    struct Case {
        const char* text;
        TShortCut value;
    } cases[] = {
        {"F4", VK_F4},
        {"Ctrl+Enter", static_cast<TShortCut>(scCtrl | VK_RETURN)},
        {"Ins", VK_INSERT},
        {"Del", VK_DELETE},
        {"Shift+F3", static_cast<TShortCut>(scShift | VK_F3)},
        {"Ctrl+S", static_cast<TShortCut>(scCtrl | 'S')},
        {"Alt+X", static_cast<TShortCut>(scAlt | 'X')},
        {"Esc", VK_ESCAPE},
        {"Shift+Ctrl+F12", static_cast<TShortCut>(scShift | scCtrl | VK_F12)},
        {"Ctrl+Del", static_cast<TShortCut>(scCtrl | VK_DELETE)},
    };
    // Both directions are checked, so the texts in the table are the exact spelling ShortCutToText
    // writes.
    for (const auto& c : cases) {
        EXPECT_EQ(TextToShortCut(c.text), c.value) << c.text;
        EXPECT_EQ(ShortCutToText(c.value), c.text) << c.text;
    }
    EXPECT_EQ(TextToShortCut("ctrl+enter"), TextToShortCut("Ctrl+Enter"));
    // The long name is read as well, but ShortCutToText writes Ins.
    EXPECT_EQ(TextToShortCut("Insert"), VK_INSERT);
    for (const char* bad : {"", "Hyper+F4", "F25", "Ctrl+", "Ctrl++", "FF"})
        EXPECT_EQ(TextToShortCut(bad), scNone) << bad;
}

// Fixture with two actions on a shown form: save, which its update handler enables while canSave
// is set, and delete, which has no update handler. Handlers append names to events, and the tests
// compare that list to see what ran and in which order.
class Actions : public FormFixture {
protected:
    TActionList* list = nullptr;
    TAction* actSave = nullptr;
    TAction* actDelete = nullptr;
    TEdit* edit = nullptr;
    bool canSave = false;
    void SetUp() override
    {
        FormFixture::SetUp();
        list = new TActionList(form.get());
        list->SetName("alMain");
        actSave = list->AddAction("actSave", "Сохранить", "Ctrl+Enter");
        actSave->OnExecute = Log("save");
        // Reads canSave when the update runs, so flipping the flag takes effect at the next update
        // and not at once.
        actSave->OnUpdate = [this](TObject*) { actSave->SetEnabled(canSave); };
        actDelete = list->AddAction("actDelete", "Удалить", "Del");
        actDelete->OnExecute = Log("delete");
        edit = Add<TEdit>("edtName");
        edit->OnExit = Log("name.exit");
        // Records the keys that reach the edit; a key taken by a shortcut leaves no entry.
        edit->OnKeyDown = [this](TObject*, std::uint16_t& key, TShiftState) {
            events.push_back("name.key " + std::to_string(key));
        };
        form->Show();
        // Drops whatever showing the form has logged, so a test starts with an empty list.
        events.clear();
    }
};

TEST_F(Actions, TheUpdatePassRunsEveryOnUpdateAndLinkedControlsFollow)
{
    auto* button = Add<TButton>("btnSave");
    button->SetAction(actSave);
    auto* item = new TMenuItem(form.get());
    item->SetAction(actSave);
    EXPECT_EQ(button->Caption(), "Сохранить");
    // SetAction has already copied the caption, but the enabled state waits for this pass, which
    // finds canSave still false.
    form->UpdateActions();
    EXPECT_FALSE(actSave->Enabled());
    EXPECT_FALSE(button->Enabled());
    EXPECT_FALSE(item->Enabled());
    canSave = true;
    form->UpdateActions();
    EXPECT_TRUE(button->Enabled());
    actSave->SetCaption("Записать");
    actSave->SetVisible(false);
    EXPECT_EQ(button->Caption(), "Записать");
    EXPECT_EQ(item->Caption(), "Записать");
    EXPECT_FALSE(button->Visible());
    // Deleting the action must clear the pointers held by the button and the menu item and take it
    // off the list, which leaves actDelete.
    delete actSave;
    EXPECT_EQ(button->Action(), nullptr);
    EXPECT_EQ(item->Action(), nullptr);
    EXPECT_EQ(list->ActionCount(), 1);
}

TEST_F(Actions, ShortCutsRunEnabledActionsWithoutMovingTheFocus)
{
    user::PressShortCut(*form, "Ctrl+Enter");
    EXPECT_EQ(events, (std::vector<std::string>{"name.key 13"})) << "a disabled action lets the key through";
    events.clear();
    canSave = true;
    user::PressShortCut(*form, "Ctrl+Enter");
    user::PressKey(*form, VK_DELETE);
    // There is no name.key entry, so the actions consumed both keys. Save ran although the test
    // did not call UpdateActions after setting canSave.
    EXPECT_EQ(events, (std::vector<std::string>{"save", "delete"}));
    EXPECT_TRUE(edit->Focused());
}

TEST_F(Actions, TheUserCannotRunADisabledActionAndAButtonRunsItsAction)
{
    EXPECT_THROW(user::Execute(*actSave), rtl::EInvalidOperation);
    canSave = true;
    user::Execute(*actSave);
    EXPECT_EQ(events, (std::vector<std::string>{"save"}));
    events.clear();
    auto* button = Add<TButton>("btnSave");
    button->SetAction(actSave);
    user::Click(*button);
    // The click takes the focus off the edit before the action runs, so the edit's exit handler
    // comes first.
    EXPECT_EQ(events, (std::vector<std::string>{"name.exit", "save"}));
    // Execute from code runs the update first: a disabled action does not run.
    canSave = false;
    events.clear();
    EXPECT_FALSE(actSave->Execute());
    EXPECT_TRUE(events.empty());
}

TEST_F(Actions, CheckedActionsOfAGroupExcludeEachOther)
{
    auto* a = list->AddAction("actByCode");
    auto* b = list->AddAction("actByName");
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    auto* box = Add<TCheckBox>("chkByName");
    box->SetAction(b);
    a->SetChecked(true);
    b->SetChecked(true);
    // Checking b unchecks a because they share group 1, and the linked box follows b.
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(box->Checked());
}

TEST_F(Actions, MenuShortCutsAndClicks)
{
    auto* menu = new TMainMenu(form.get());
    form->SetMenu(menu);
    auto* file = menu->Items().AddItem("Файл");
    auto* refresh = file->AddItem("Обновить", Log("refresh"));
    refresh->SetShortCut("F5");
    auto* hidden = file->AddItem("Скрытый", Log("hidden"));
    hidden->SetShortCut("F6");
    hidden->SetVisible(false);
    user::PressKey(*form, VK_F5);
    user::PressKey(*form, VK_F6);
    // A hidden item does not take its shortcut, so F6, key code 117, goes on to the edit.
    EXPECT_EQ(events, (std::vector<std::string>{"refresh", "name.key 117"}));
    EXPECT_THROW(user::Click(*hidden), rtl::EInvalidOperation);

    auto* popup = new TPopupMenu(form.get());
    auto* selectAll = popup->Items().AddItem("Выделить все", Log("selectAll"));
    selectAll->SetShortCut("Ctrl+A");
    edit->SetPopupMenu(popup);
    events.clear();
    user::PressShortCut(*form, "Ctrl+A");
    user::PopupClick(*popup, *selectAll, edit);
    // One entry comes from the shortcut, which works while the edit that has this popup menu is
    // focused, and one from the click.
    EXPECT_EQ(events, (std::vector<std::string>{"selectAll", "selectAll"}));
}

} // namespace
} // namespace vcl::test

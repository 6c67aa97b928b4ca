// Which changes fire which events, from code and from the user.
#include "VclTestSupport.h"

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"

namespace vcl::test {
namespace {

using Events = std::vector<std::string>;

// Handlers made by Log add their name to events when fired, so a test compares the whole list and
// catches a missing event, an extra one and a wrong order alike. The tests that look at one step
// clear the list just before it, since showing the form already moves the focus and may log.
class EventRules : public FormFixture {};

TEST_F(EventRules, ChangesFromCodeFireAsTheToolkitDoes)
{
    auto* edit = Add<TEdit>("edtName");
    auto* combo = Add<TComboBox>("cmbKind");
    auto* check = Add<TCheckBox>("chkClosed");
    auto* radios = Add<TRadioGroup>("rgMode");
    auto* list = Add<TListBox>("lbItems");
    combo->Items().SetCommaText("a,b,c");
    radios->Items().SetCommaText("x,y");
    list->Items().SetCommaText("p,q");
    // The items are filled before any handler is attached, so the log holds only what the cases
    // cause.
    edit->OnChange = Log("edit.change");
    combo->OnChange = Log("combo.change");
    combo->OnSelect = Log("combo.select");
    combo->OnClick = Log("combo.click");
    check->OnClick = Log("check.click");
    radios->OnClick = Log("radios.click");
    list->OnClick = Log("list.click");

    // The cases share the controls and run in order, so they can't be shuffled: "the same Text
    // again" expects silence only because the case before it set that text. The rule they show:
    // edits, check boxes and radio groups fire on a real change from code, while combos and list
    // boxes stay silent.
    struct Case {
        const char* what;
        std::function<void()> act;
        Events expected;
    } cases[] = {
        {"Text from code", [&] { edit->SetText("Иванов"); }, {"edit.change"}},
        {"the same Text again", [&] { edit->SetText("Иванов"); }, {}},
        {"ItemIndex from code", [&] { combo->SetItemIndex(1); }, {}},
        {"combo Text from code", [&] { combo->SetText("c"); }, {}},
        {"Checked from code", [&] { check->SetChecked(true); }, {"check.click"}},
        {"the same Checked again", [&] { check->SetChecked(true); }, {}},
        {"unchecked from code", [&] { check->SetChecked(false); }, {"check.click"}},
        {"radio group ItemIndex from code", [&] { radios->SetItemIndex(1); }, {"radios.click"}},
        {"list ItemIndex from code", [&] { list->SetItemIndex(1); }, {}},
    };
    for (auto& c : cases) {
        events.clear();
        c.act();
        EXPECT_EQ(events, c.expected) << c.what;
    }
    // Left over from the cases: ItemIndex was set to 1, then the text "c" moved it to 2, the place
    // of "c" in a,b,c.
    EXPECT_EQ(combo->ItemIndex(), 2) << "Text of an item selects it";
    EXPECT_EQ(combo->Text(), "c");
}

TEST_F(EventRules, UserChoicesFireClickThenSelectOrChange)
{
    auto* combo = Add<TComboBox>("cmbKind");
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    combo->Items().SetCommaText("Бюджетное,Казённое");
    combo->OnClick = Log("click");
    combo->OnChange = Log("change");
    combo->OnCloseUp = Log("closeup");
    combo->OnDropDown = Log("dropdown");
    form->Show();

    // The choice is in place and both click and change have run before closeup comes, so an
    // OnCloseUp handler may rely on them.
    user::Choose(*combo, "Казённое");
    EXPECT_EQ(events, (Events{"dropdown", "click", "change", "closeup"}));
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), "Казённое");

    // With OnSelect set, the user's choice goes there instead of OnChange.
    events.clear();
    // OnChange stays attached here; its absence from the next list shows that OnSelect replaces it
    // for user choices rather than adding to it.
    combo->OnSelect = Log("select");
    user::Choose(*combo, 0);
    EXPECT_EQ(events, (Events{"dropdown", "click", "select", "closeup"}));
    EXPECT_THROW(user::Choose(*combo, "нет такого"), rtl::EInvalidOperation);
}

TEST_F(EventRules, FocusLeavingFiresOnExitAlsoWhenAButtonIsPressed)
{
    auto* edit = Add<TEdit>("edtName");
    auto* other = Add<TEdit>("edtCode");
    auto* ok = Add<TButton>("btnOK");
    auto* tool = Add<TToolBar>("tbMain");
    auto* toolButton = Add<TToolButton>("tbSave", tool);
    auto* speed = Add<TSpeedButton>("sbFind");
    edit->OnEnter = Log("name.enter");
    edit->OnExit = Log("name.exit");
    other->OnEnter = Log("code.enter");
    ok->OnEnter = Log("ok.enter");
    ok->OnClick = Log("ok.click");
    toolButton->OnClick = Log("tool.click");
    speed->OnClick = Log("speed.click");
    form->Show();
    // Showing the form focuses the first edit, which logs name.enter; that is dropped here.
    events.clear();

    ASSERT_TRUE(edit->Focused()) << "showing focuses the first control";
    user::Focus(*other);
    user::Focus(*edit);
    // The second edit has no OnExit handler, so its loss of focus leaves no trace between
    // code.enter and name.enter.
    EXPECT_EQ(events, (Events{"name.exit", "code.enter", "name.enter"}));

    user::Focus(*edit);
    events.clear();
    user::Click(*ok);
    // OnExit of the edit runs before OnClick of the button, so a click handler can count on what
    // the exit handler did to the entry.
    EXPECT_EQ(events, (Events{"name.exit", "ok.enter", "ok.click"}));

    // Buttons that never take the focus leave it (and OnExit) alone.
    user::Focus(*edit);
    events.clear();
    user::Click(*toolButton);
    user::Click(*speed);
    EXPECT_EQ(events, (Events{"tool.click", "speed.click"}));
    EXPECT_TRUE(edit->Focused());
}

TEST_F(EventRules, AnExceptionInOnExitKeepsTheFocusAndStopsTheClick)
{
    auto* edit = Add<TEdit>("edtINN");
    auto* ok = Add<TButton>("btnOK");
    // The check throws while the focus is leaving, which is before the button gets its click.
    edit->OnExit = [](TObject*) { throw rtl::Exception("ИНН должен содержать 10 или 12 цифр"); };
    ok->OnClick = Log("ok.click");
    form->Show();
    user::Focus(*edit);
    EXPECT_THROW(user::Click(*ok), rtl::Exception);
    // The button's handler would have logged ok.click; an empty list proves that the click was
    // given up along with the focus change.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(form->ActiveControl(), edit);
}

TEST_F(EventRules, EnterAndEscapePressDefaultAndCancelButtonsWithoutMovingTheFocus)
{
    auto* edit = Add<TEdit>("edtName");
    auto* ok = Add<TButton>("btnOK");
    auto* cancel = Add<TButton>("btnCancel");
    ok->SetDefault(true);
    cancel->SetCancel(true);
    edit->OnExit = Log("name.exit");
    // This handler is here to stay silent: name.keydown is missing from the expected list, so the
    // default and cancel buttons take Enter and Escape before the edit's OnKeyDown sees them.
    // name.exit is missing too, so code that validates in OnExit does not run on this path, unlike
    // a click on the button.
    edit->OnKeyDown = [this](TObject*, std::uint16_t&, TShiftState) { events.push_back("name.keydown"); };
    ok->OnClick = Log("ok.click");
    cancel->OnClick = Log("cancel.click");
    form->Show();
    user::Focus(*edit);
    events.clear();
    user::PressKey(*form, VK_RETURN);
    user::PressKey(*form, VK_ESCAPE);
    EXPECT_EQ(events, (Events{"ok.click", "cancel.click"}));
    EXPECT_TRUE(edit->Focused());
    // A memo keeps Enter for itself.
    auto* memo = Add<TMemo>("memNote");
    // The line feed is typed as Enter. It breaks the line although a default button is on the
    // form, and the text stores it as a carriage return and line feed pair.
    user::Type(*memo, "a\nb");
    EXPECT_EQ(memo->Lines().Count(), 2);
    EXPECT_EQ(memo->Text(), "a\r\nb");
}

TEST_F(EventRules, TabMovesTheFocusInTabOrderSkippingWhatCannotTakeIt)
{
    auto* a = Add<TEdit>("edtA");
    auto* b = Add<TEdit>("edtB");
    auto* c = Add<TEdit>("edtC");
    // Moving the last edit to place 0 makes the order C, A, B, with B disabled. Tab then goes from
    // C to A, passes over B and wraps to C; Shift+Tab from C wraps backwards, passes over B again
    // and lands on A.
    c->SetTabOrder(0);
    b->SetEnabled(false);
    form->Show();
    EXPECT_EQ(form->ActiveControl(), c) << "showing focuses the first in tab order";
    user::PressKey(*form, VK_TAB);
    EXPECT_EQ(form->ActiveControl(), a);
    user::PressKey(*form, VK_TAB);
    EXPECT_EQ(form->ActiveControl(), c);
    user::PressKey(*form, VK_TAB, ssShift);
    EXPECT_EQ(form->ActiveControl(), a);
}

TEST_F(EventRules, ContainersGetEnterAndExitAlongTheChain)
{
    auto* panel = Add<TPanel>("pnlTop");
    auto* inner = Add<TEdit>("edtInner", panel);
    auto* outer = Add<TEdit>("edtOuter");
    panel->OnEnter = Log("panel.enter");
    panel->OnExit = Log("panel.exit");
    inner->OnEnter = Log("inner.enter");
    inner->OnExit = Log("inner.exit");
    form->Show();
    // The focus must start outside the panel, otherwise moving to the inner edit would not enter
    // the panel and panel.enter would be missing.
    user::Focus(*outer);
    events.clear();
    user::Focus(*inner);
    user::Focus(*outer);
    // Entering runs from the container inwards, leaving from the control outwards, so the panel's
    // handlers enclose those of its child.
    EXPECT_EQ(events, (Events{"panel.enter", "inner.enter", "inner.exit", "panel.exit"}));
}

} // namespace
} // namespace vcl::test

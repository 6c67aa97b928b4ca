// The mouse over controls, screen coordinates and the application's hint window.
#include "VclTestSupport.h"

#include "platform/vcl/ExtCtrls.h"

namespace vcl::test {
namespace {

// The nested bounds give each control a fixed screen origin that the expected points rely on:
// panel (110,70), edit (100+10+5, 50+20+7) = (115,77), other (110,200). Changing one of these
// positions changes the numbers in the conversion test.
class MouseHint : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        form->SetBounds(100, 50, 400, 300);
        panel = Add<TPanel>("pnlTop");
        panel->SetBounds(10, 20, 200, 100);
        edit = Add<TEdit>("edtName", panel);
        edit->SetBounds(5, 7, 150, 21);
        other = Add<TEdit>("edtOther");
        other->SetBounds(10, 150, 150, 21);
        form->Show();
    }
    void TearDown() override
    {
        // The hint, the mouse control and the hint switch live in the application object, not in
        // the form, so they are put back here before the base fixture tears down. Otherwise a test
        // that switches hints off would affect the next one.
        Application().CancelHint();
        Application().SetMouseControl(nullptr);
        Application().SetShowHint(true);
        FormFixture::TearDown();
    }

    TPanel* panel = nullptr;
    TEdit* edit = nullptr;
    TEdit* other = nullptr;
};

TEST_F(MouseHint, ClientPointsGoToTheScreenThroughEveryParent)
{
    struct TCase {
        TControl* Control;
        TPoint Client;
        TPoint Screen;
    };
    // A client point may lie outside its control: (-5,-7) in the edit is the panel's own origin,
    // (110,70).
    const TCase cases[] = {
        {form.get(), {0, 0}, {100, 50}}, {panel, {0, 0}, {110, 70}},     {edit, {3, 4}, {118, 81}},
        {edit, {-5, -7}, {110, 70}},     {other, {149, 20}, {259, 220}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Control->Name());
        EXPECT_EQ(c.Control->ClientToScreen(c.Client), c.Screen);
        EXPECT_EQ(c.Control->ScreenToClient(c.Screen), c.Client);
    }
    // Moving a parent moves what it holds.
    panel->SetLeft(30);
    // Only x changes: the panel's left goes from 10 to 30, so 118 becomes 138.
    EXPECT_EQ(edit->ClientToScreen({3, 4}), (TPoint{138, 81}));
    // A control on no form: its own position is on the screen.
    TEdit loose;
    loose.SetBounds(7, 8, 10, 10);
    EXPECT_EQ(loose.ClientToScreen({1, 1}), (TPoint{8, 9}));
}

TEST_F(MouseHint, AMoveFiresOnMouseMoveWithTheSenderShiftAndPoint)
{
    std::vector<std::string> moves;
    edit->OnMouseMove = [&](TObject* sender, TShiftState shift, int x, int y) {
        moves.push_back((sender == edit ? std::string("edit ") : std::string("other ")) + std::to_string(shift) + " " +
                        std::to_string(x) + "," + std::to_string(y));
    };
    user::MouseMove(*edit, 12, 5);
    user::MouseMove(*edit, 13, 6, ssLeft | ssShift);
    // The shift state is a set of bits, so left button and shift key together print as the single
    // number 9.
    EXPECT_EQ(moves, (std::vector<std::string>{"edit 0 12,5", "edit 9 13,6"}));
    EXPECT_EQ(Application().MouseControl(), edit);
    // No event for a control without a handler, but the mouse is over it.
    user::MouseMove(*other, 1, 1);
    EXPECT_EQ(Application().MouseControl(), other);
    EXPECT_EQ(moves.size(), 2u);
}

TEST_F(MouseHint, ADisabledControlGetsNoMouseEventsAndAHiddenOneCannotBeReached)
{
    int moves = 0;
    edit->OnMouseMove = [&](TObject*, TShiftState, int, int) { ++moves; };
    // Only the panel is disabled; the edit's own flag is left alone, so this shows that a disabled
    // parent is enough to silence its children.
    panel->SetEnabled(false);
    user::MouseMove(*edit, 1, 1);
    EXPECT_EQ(moves, 0);
    panel->SetEnabled(true);
    user::MouseMove(*edit, 1, 1);
    EXPECT_EQ(moves, 1);

    panel->SetVisible(false);
    // Unlike a disabled parent, which swallows the event, a hidden one makes the simulated move
    // throw. A hidden form does the same below, and the handler's count stays at 1 through both.
    EXPECT_THROW(user::MouseMove(*edit, 1, 1), rtl::EInvalidOperation);
    panel->SetVisible(true);
    form->Hide();
    EXPECT_THROW(user::MouseMove(*edit, 1, 1), rtl::EInvalidOperation);
    EXPECT_EQ(moves, 1);
}

TEST_F(MouseHint, ActivateHintShowsTheHintOfTheControlUnderTheMouseAsItReadsThen)
{
    user::MouseMove(*edit, 2, 2);
    // The hint is set after the mouse has arrived, so the text must be read when the hint is
    // activated and not when the mouse enters.
    edit->SetHint("Полное наименование");
    Application().ActivateHint({120, 80});
    EXPECT_TRUE(Application().HintShown());
    EXPECT_EQ(Application().HintControl(), edit);
    EXPECT_EQ(Application().HintText(), "Полное наименование");
    EXPECT_EQ(Application().HintPos(), (TPoint{120, 80}));
    // The window keeps the text it was given.
    edit->SetHint("");
    EXPECT_EQ(Application().HintText(), "Полное наименование");
    // Another point with no hint text takes the window down.
    Application().ActivateHint({121, 80});
    EXPECT_FALSE(Application().HintShown());
    EXPECT_EQ(Application().HintText(), "");
}

TEST_F(MouseHint, TheHintGoesWhenTheMouseLeavesWhenCancelledAndWithItsControl)
{
    // The move comes first because ActivateHint takes its control from the last mouse move, not
    // from the point passed in. A failing ASSERT_TRUE returns from this lambda only; the test
    // itself goes on.
    const auto show = [&](TControl& control) {
        user::MouseMove(control, 1, 1);
        control.SetHint("подсказка");
        Application().ActivateHint(control.ClientToScreen({1, 1}));
        ASSERT_TRUE(Application().HintShown());
    };
    show(*edit);
    user::MouseMove(*edit, 3, 3); // still over it
    EXPECT_TRUE(Application().HintShown());
    user::MouseMove(*other, 1, 1);
    EXPECT_FALSE(Application().HintShown());

    show(*edit);
    Application().CancelHint();
    EXPECT_FALSE(Application().HintShown());

    show(*other);
    // Freeing the control while its hint is up must clear both the hint window and the
    // application's mouse control, or either would keep a dangling pointer. The fixture's own
    // pointer is reset for the same reason.
    delete other;
    other = nullptr;
    EXPECT_FALSE(Application().HintShown());
    EXPECT_EQ(Application().MouseControl(), nullptr);
}

TEST_F(MouseHint, NoHintShowsWithTheApplicationsSwitchOffOrNoControlUnderTheMouse)
{
    edit->SetHint("подсказка");
    // No mouse move has happened in this test yet, so there is no mouse control, and a hint text
    // on the edit alone shows nothing.
    Application().ActivateHint({1, 1});
    EXPECT_FALSE(Application().HintShown());

    user::MouseMove(*edit, 1, 1);
    Application().ActivateHint({1, 1});
    EXPECT_TRUE(Application().HintShown());
    // The switch acts at once on a window already up, and also blocks later activations.
    Application().SetShowHint(false);
    EXPECT_FALSE(Application().HintShown());
    Application().ActivateHint({1, 1});
    EXPECT_FALSE(Application().HintShown());
}

} // namespace
} // namespace vcl::test

// Forms: messages, the system menu, closing and constraints.
#include "VclTestSupport.h"

#include <algorithm>

namespace vcl::test {
namespace {

// Most tests here hang a handler on the form that records into a local variable, drive the form,
// and then compare the record with the form's state.
class Forms : public FormFixture {};

TEST_F(Forms, PostedMessagesWaitForProcessMessagesPerformIsImmediate)
{
    std::vector<std::intptr_t> got;
    // Other messages are left unhandled and unrecorded, so the list holds just the numbers sent by
    // this test.
    form->OnMessage = [&](TObject*, TMessage& m, bool& handled) {
        if (m.Msg == WM_USER + 1) {
            got.push_back(m.WParam);
            handled = true;
            // A message posted while handling waits for the next round.
            if (m.WParam == 1)
                form->PostMessage(WM_USER + 1, 3);
        }
    };
    form->PostMessage(WM_USER + 1, 1);
    form->PostMessage(WM_USER + 1, 2);
    EXPECT_TRUE(got.empty());
    form->Perform(WM_USER + 1, 9);
    EXPECT_EQ(got, (std::vector<std::intptr_t>{9}));
    Application().ProcessMessages();
    // Perform ran the handler at once, so 9 stands before the two posted earlier. This round takes
    // 1 and 2; the 3 posted while 1 was handled is left for the next, which keeps a handler that
    // posts to itself from holding ProcessMessages forever.
    EXPECT_EQ(got, (std::vector<std::intptr_t>{9, 1, 2}));
    Application().ProcessMessages();
    EXPECT_EQ(got, (std::vector<std::intptr_t>{9, 1, 2, 3}));
}

TEST_F(Forms, MessagesToAFreedFormAreDropped)
{
    int got = 0;
    auto other = CreateForm<TForm>();
    other->OnMessage = [&](TObject*, TMessage&, bool&) { ++got; };
    other->PostMessage(WM_USER);
    // The message is still queued when its form goes away, so delivering it would call into a
    // destroyed object.
    other.reset();
    Application().ProcessMessages();
    EXPECT_EQ(got, 0);
}

TEST_F(Forms, SystemMenuItemsAndCommands)
{
    std::vector<unsigned> commands;
    form->OnSysCommand = [&](TObject*, unsigned c) { commands.push_back(c); };
    form->InsertSystemMenuItem(SC_CLOSE, 0x100, "Параметры окна");
    const auto& items = form->SystemMenu();
    // Gives an item's place in the menu, or the menu's size when it is missing. A missing 0x100
    // therefore can't pass the neighbour check below.
    auto pos = [&](unsigned c) {
        return std::find_if(items.begin(), items.end(), [c](const TSystemMenuItem& i) { return i.Command == c; }) -
               items.begin();
    };
    EXPECT_EQ(pos(0x100) + 1, pos(SC_CLOSE));
    form->Show();
    form->SysCommand(0x100);
    EXPECT_TRUE(form->Visible());
    bool allow = false;
    // The answer is read by reference when the question is asked, so changing allow later changes
    // the reply.
    form->OnCloseQuery = [&](TObject*, bool& can) { can = allow; };
    form->SysCommand(SC_CLOSE);
    EXPECT_TRUE(form->Visible()) << "OnCloseQuery refused";
    allow = true;
    form->SysCommand(SC_CLOSE);
    EXPECT_FALSE(form->Visible());
    // OnSysCommand hears the command even when the close is then refused, hence SC_CLOSE twice.
    EXPECT_EQ(commands, (std::vector<unsigned>{0x100, SC_CLOSE, SC_CLOSE}));
}

TEST_F(Forms, CloseActionsAndShowEvents)
{
    std::vector<std::string> log;
    form->OnShow = [&](TObject*) { log.push_back("show"); };
    form->OnActivate = [&](TObject*) { log.push_back("activate"); };
    form->OnHide = [&](TObject*) { log.push_back("hide"); };
    // The handler reads this at each Close, so one handler tries three outcomes: caNone leaves the
    // form visible, caMinimize minimizes it and caHide hides it.
    TCloseAction next = TCloseAction::caNone;
    form->OnClose = [&](TObject*, TCloseAction& a) {
        log.push_back("close");
        a = next;
    };
    form->Show();
    EXPECT_EQ(Screen().ActiveForm(), form.get());
    form->Close();
    EXPECT_TRUE(form->Visible());
    next = TCloseAction::caMinimize;
    form->Close();
    EXPECT_EQ(form->WindowState(), TWindowState::wsMinimized);
    next = TCloseAction::caHide;
    form->Close();
    EXPECT_FALSE(form->Visible());
    // Three closes but a single hide: OnHide comes only with the close that really hides the form.
    EXPECT_EQ(log, (std::vector<std::string>{"show", "activate", "close", "close", "close", "hide"}));
}

TEST_F(Forms, ConstraintsLimitTheSize)
{
    form->Constraints().MinWidth = 300;
    form->Constraints().MaxHeight = 500;
    // Each side breaks one limit: the width 100 is raised to 300 and the height 900 is cut to 500.
    form->SetBounds(0, 0, 100, 900);
    EXPECT_EQ(form->Width(), 300);
    EXPECT_EQ(form->Height(), 500);
}

} // namespace
} // namespace vcl::test

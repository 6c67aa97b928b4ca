// The scripted and default user agents; modal forms.
#include "VclTestSupport.h"

#include "platform/vcl/Dialogs.h"

namespace vcl::test {
namespace {

TEST(ScriptedAgent, AnswersExpectedBoxesInTurnAndFailsOnOthers)
{
    TScriptedUserAgent agent;
    TUserAgentScope scope(agent);
    // The first expectation matches a part of the box's text, the second needs the whole text.
    // They are used up in this order, and Verify passes once none is left and no failure was
    // recorded.
    agent.ExpectMessage("Удалить запись", IDYES).ExpectExactMessage("Готово", IDOK);
    EXPECT_EQ(MessageBox("Удалить запись «Банк»?", "Внимание", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_NO_THROW(ShowMessage("Готово"));
    EXPECT_NO_THROW(agent.Verify());

    EXPECT_THROW(ShowMessage("Неожиданное сообщение"), EUnexpectedUserAction);
    // The failure stays recorded after its exception was caught, so a test can't lose it by
    // swallowing the throw in application code.
    EXPECT_THROW(agent.Verify(), EUnexpectedUserAction);
    ASSERT_EQ(agent.Failures().size(), 1u);
    EXPECT_NE(agent.Failures()[0].find("Неожиданное сообщение"), std::string::npos);
    EXPECT_EQ(agent.Messages().size(), 3u) << "every box is recorded";
}

TEST(ScriptedAgent, FailsOnAWrongBoxAnUnofferedAnswerAndAMissingBox)
{
    // Each case pairs what the agent is told to expect with what the code then does; the two
    // disagree in every row.
    struct Case {
        const char* what;
        std::function<void(TScriptedUserAgent&)> script;
        std::function<void()> act;
    } cases[] = {
        {"another text", [](auto& a) { a.ExpectMessage("Сохранить?", IDYES); },
         [] { MessageBox("Удалить?", "", MB_YESNO); }},
        {"exact text differs", [](auto& a) { a.ExpectExactMessage("Сохранить", IDOK); },
         [] { MessageBox("Сохранить?", "", MB_OK); }},
        {"answer not on the box", [](auto& a) { a.ExpectMessage("Сохранить", IDYES); },
         [] { MessageBox("Сохранить?", "", MB_OKCANCEL); }},
        {"box never came", [](auto& a) { a.ExpectMessage("Сохранить", IDOK); }, [] {}},
        {"modal form without a handler", [](auto&) {},
         [] {
             // The form needs no owner here: the local pointer frees it when the exception leaves
             // the lambda.
             auto f = CreateForm<TForm>();
             f->SetName("frmAsk");
             f->ShowModal();
         }},
        {"file dialog not scripted", [](auto&) {},
         [] {
             TOpenDialog d;
             d.Execute();
         }},
    };
    for (auto& c : cases) {
        // A new agent for each case, so that a failure recorded by one can't make the next one
        // pass.
        TScriptedUserAgent agent;
        TUserAgentScope scope(agent);
        c.script(agent);
        // Whether the act itself throws is left open, since the case with the missing box does
        // nothing at all. What counts is that Verify reports the mismatch afterwards.
        try {
            c.act();
        } catch (const EUnexpectedUserAction&) {
        }
        EXPECT_THROW(agent.Verify(), EUnexpectedUserAction) << c.what;
    }
}

TEST(DefaultAgent, AnswersCancelOrNoAndCancelsModalForms)
{
    TDefaultUserAgent agent;
    TUserAgentScope scope(agent);
    // Cancel is the answer where the box offers it, No where it offers only Yes and No, and OK
    // where nothing else is there.
    EXPECT_EQ(MessageBox("?", "", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBox("?", "", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBox("?", "", MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBox("!", "", MB_OK | MB_ICONERROR), IDOK);
    auto f = CreateForm<TForm>();
    f->SetName("frmAsk");
    EXPECT_EQ(f->ShowModal(), mrCancel);
    EXPECT_FALSE(f->Visible());
    // The four boxes only; the modal form is recorded by name in a list of its own.
    EXPECT_EQ(agent.Messages().size(), 4u);
    EXPECT_EQ(agent.ModalForms(), std::vector<std::string>{"frmAsk"});
}

// The form is left hidden by SetUp because ShowModal shows it. A test registers its OnModal
// handler under the form's name first, and the handler then plays the user while ShowModal is
// running.
class Modal : public FormFixture {
protected:
    TEdit* edit = nullptr;
    TButton* ok = nullptr;
    TButton* cancel = nullptr;
    void SetUp() override
    {
        FormFixture::SetUp();
        form->SetName("frmDialog");
        edit = Add<TEdit>("edtName");
        ok = Add<TButton>("btnOK");
        ok->SetModalResult(mrOk);
        ok->SetDefault(true);
        cancel = Add<TButton>("btnCancel");
        cancel->SetModalResult(mrCancel);
    }
};

TEST_F(Modal, AButtonWithAModalResultEndsTheModalState)
{
    agent.OnModal("frmDialog", [this](TCustomForm& f) {
        EXPECT_TRUE(f.Visible());
        EXPECT_TRUE(f.Modal());
        user::Type(*edit, "Казначейство");
        user::Click(*ok);
        EXPECT_TRUE(f.ModalEnded());
        // Returning mrNone leaves the outcome to the click, so the mrOk below comes from the
        // button.
        return mrNone;
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(form->Modal());
    EXPECT_EQ(edit->Text(), "Казначейство");
}

TEST_F(Modal, OnClickOrOnCloseQueryMayKeepTheFormOpen)
{
    int attempts = 0;
    // The OK handler checks the input and takes the result back when it is bad.
    ok->OnClick = [this](TObject*) {
        // The button's mrOk is already on the form when this runs. Set the other way round, it
        // would overwrite the mrNone and end the modal state.
        if (edit->Text().empty())
            form->SetModalResult(mrNone);
    };
    form->OnCloseQuery = [&](TObject*, bool& canClose) {
        // Counts two: the refused "нельзя" and the accepted "можно". The first click never gets
        // here, because OnClick had already cleared the result.
        ++attempts;
        canClose = edit->Text() != "нельзя";
    };
    agent.OnModal("frmDialog", [this](TCustomForm& f) {
        user::Click(*ok);
        EXPECT_FALSE(f.ModalEnded()) << "OnClick took the result back";
        user::Type(*edit, "нельзя");
        // Return presses the default button, so it takes the same path as the click on OK.
        user::PressKey(f, VK_RETURN);
        EXPECT_FALSE(f.ModalEnded()) << "OnCloseQuery refused";
        // A refused close also clears the result, so the form is ready for another attempt.
        EXPECT_EQ(f.ModalResult(), mrNone);
        user::ClearText(*edit);
        user::Type(*edit, "можно");
        user::PressKey(f, VK_RETURN);
        EXPECT_TRUE(f.ModalEnded());
        return mrNone;
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(attempts, 2);
}

TEST_F(Modal, CloseActionFreeReleasesTheFormAfterTheModalState)
{
    auto owner = MakeComponent<TComponent>();
    // The owner holds the dialog, so the raw pointer is good only until the release below.
    auto* dialog = CreateOwnedForm<TForm>(owner.get());
    dialog->SetName("frmOwned");
    dialog->OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
    agent.OnModal("frmOwned", [](TCustomForm& f) {
        f.Close();
        return mrNone;
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    // The form still exists when ShowModal returns, as its release waits for the message queue.
    // After ProcessMessages the dialog pointer must not be used.
    EXPECT_EQ(owner->ComponentCount(), 1);
    Application().ProcessMessages();
    EXPECT_EQ(owner->ComponentCount(), 0);
}

TEST_F(Modal, SaveDialogAddsTheDefaultExtension)
{
    TSaveDialog dialog;
    dialog.SetDefaultExt("*.txt");
    dialog.SetFilter("Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*");
    // The scripted answers are taken in order, one for each Execute; nullopt plays a user who
    // cancels.
    agent.ExpectSaveFile("/tmp/отчёт").ExpectSaveFile(std::nullopt).ExpectSaveFile("/tmp/log.csv");
    EXPECT_TRUE(dialog.Execute());
    // The "*." of the default extension is not taken literally: "/tmp/отчёт" gets ".txt", while
    // "/tmp/log.csv" below keeps the extension it has.
    EXPECT_EQ(dialog.FileName(), "/tmp/отчёт.txt");
    EXPECT_FALSE(dialog.Execute());
    // A cancelled dialog keeps the earlier file name.
    EXPECT_EQ(dialog.FileName(), "/tmp/отчёт.txt");
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), "/tmp/log.csv");
    agent.SetShellOpenResult(false);
    EXPECT_FALSE(Application().ShellOpen("/tmp/log.csv"));
    // The path is recorded even though the agent reports that opening failed.
    EXPECT_EQ(agent.ShellOpened(), std::vector<std::string>{"/tmp/log.csv"});
    agent.Verify();
}

} // namespace
} // namespace vcl::test

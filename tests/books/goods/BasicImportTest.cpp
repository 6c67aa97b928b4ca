// The import dialog's log, progress and stop as a user meets them: the
// typed and located lines, the question before an unsaved log is dropped,
// saving (CR LF, the ANSI code page), copying, the throttled progress bar
// and "Отменить" during a run.
#include "books/goods/BasicImport_Form.h"

#include "tests/support/BookSession.h"
#include "tests/support/TempFolder.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using goods::TfrmBasicImport;
using testsupport::Press;

// Drives the import dialog through its controls and reads back its log lines, bar position and
// stop state. A test gets a new, already shown form, adds lines or moves the progress, and then
// presses a button or calls the form. A question is announced with ExpectMessage before the call
// that raises it, and the answer given there decides which way the form goes on. Lines stay
// unsaved until they are written to a file or dropped, so a test that leaves some must answer for
// them before it can clear or close.
class BasicImportTest : public testsupport::TBookSession {
protected:
    BasicImportTest() : form(vcl::CreateForm<TfrmBasicImport>()) { form->Show(); }
    // Log(3) adds "строка 0" to "строка 2". With no file name and -1 for the line, each is shown
    // as "[Информация]: строка N".
    void Log(int n)
    {
        for (int i = 0; i < n; ++i)
            form->AddLog("", "строка " + std::to_string(i), -1, goods::ltInformation, true);
    }
    bool SaveEnabled()
    {
        // Update works out the enabled state from the log as it is now; without it Enabled could
        // still give the state of an earlier moment.
        form->actSave->Update();
        return form->actSave->Enabled();
    }

    vcl::TOwnedPtr<TfrmBasicImport> form;
};

TEST_F(BasicImportTest, ALineShowsItsTypeAndWhereItComesFrom)
{
    struct Case {
        const char* File;
        // Counted from zero: 11 is shown as (12) and 0 as (1), while -1 leaves the number out.
        // Without a file name the number is dropped too, as the 7 in the fourth case shows.
        int Line;
        goods::TLogType Type;
        const char* Text;
    };
    // The first case must stay first, because its text is compared with row 0 of the list after
    // the loop.
    const Case cases[] = {
        {"C:\\data\\goods.csv", 11, goods::ltError, "[Ошибка] goods.csv(12): текст"},
        {"/home/u/goods.csv", 0, goods::ltWarning, "[Предупреждение] goods.csv(1): текст"},
        {"goods.csv", -1, goods::ltInformation, "[Информация] goods.csv: текст"},
        {"", 7, goods::ltOperation, "[Операция]: текст"},
        {"", -1, goods::ltStatus, "[Статус]: текст"},
        // Above the known types there is no type part.
        {"goods.csv", 2, 5, " goods.csv(3): текст"},
        {"", -1, 5, ": текст"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        form->AddLog(c.File, "текст", c.Line, c.Type, true);
        EXPECT_EQ(form->GetLogLine(form->GetLogCount() - 1), c.Text);
    }
    // The list box keeps one row for each log line, and its current row follows the newest.
    EXPECT_EQ(form->lstLog->Count(), form->GetLogCount());
    EXPECT_EQ(form->lstLog->ItemIndex(), form->GetLogCount() - 1);
    EXPECT_EQ(form->lstLog->ItemText(0), "[Ошибка] goods.csv(12): текст");
    // An index past the end gives an empty string and no exception.
    EXPECT_EQ(form->GetLogLine(100), "");
}

TEST_F(BasicImportTest, ALineEqualToTheLastOneIsAddedAgainOnlyWhenRepeated)
{
    struct Case {
        goods::TLogType SecondType;
        bool Repeat;
        // The count after both calls. Equal file, text, number and type with Repeat false leave 1
        // line; a different type alone is enough to make 2.
        int Lines;
    };
    const Case cases[] = {
        {goods::ltWarning, false, 1}, {goods::ltWarning, true, 2}, {goods::ltError, false, 2}, // another type
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.SecondType) + (c.Repeat ? " repeated" : ""));
        // Repeat is false here too, but the log is empty, so there is no last line to be equal to
        // and this one is added.
        form->AddLog("a.csv", "двойник", 3, goods::ltWarning, false);
        form->AddLog("a.csv", "двойник", 3, c.SecondType, c.Repeat);
        EXPECT_EQ(form->GetLogCount(), c.Lines);
        // Cleared without a question for the next case.
        ExpectMessage("Лог не сохранён", vcl::IDNO);
        // True means the log is gone. Each case therefore starts from zero and Lines needs no
        // running total.
        EXPECT_TRUE(form->InitLog());
    }
}

TEST_F(BasicImportTest, AnUnsavedLogIsDroppedOnlyAfterTheQuestion)
{
    struct Case {
        const char* Name;
        int Answer;
        std::optional<std::string> SaveAs; // the file dialog's answer after Yes
        // The log goes after No, or after Yes with a completed save. Cancelling either the
        // question or the file dialog keeps it.
        bool Cleared;
    };
    TempFolder dir;
    const Case cases[] = {
        {"Cancel", vcl::IDCANCEL, std::nullopt, false},
        {"Yes, the file dialog cancelled", vcl::IDYES, std::nullopt, false},
        {"No", vcl::IDNO, std::nullopt, true},
        {"Yes, saved", vcl::IDYES, dir.File("log.txt"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Log(3);
        const int lines = form->GetLogCount();
        ExpectMessage("Лог не сохранён. Сохранить его в файл ?", c.Answer);
        // The file dialog follows only the answer Yes, so a file answer is queued for that case
        // alone.
        if (c.Answer == vcl::IDYES)
            user.ExpectSaveFile(c.SaveAs);
        EXPECT_EQ(form->InitLog(), c.Cleared);
        EXPECT_EQ(form->GetLogCount(), c.Cleared ? 0 : lines);
        // The scroll width falls back to zero together with the lines. Comparing two booleans
        // checks both directions: zero when cleared, not zero when kept.
        EXPECT_EQ(form->HorizontalExtent() == 0, c.Cleared);
        EXPECT_EQ(form->LogSaved(), c.Cleared);
        user.Verify();
        // A kept log would carry its three lines into the next case, so it is dropped here with
        // No.
        if (!c.Cleared) {
            ExpectMessage("Лог не сохранён", vcl::IDNO);
            form->InitLog();
        }
    }
    // Saved or empty, nothing is asked.
    EXPECT_TRUE(form->InitLog());
    // "[Информация]: строка N" in the ANSI code page.
    const std::string info = "[\xC8\xED\xF4\xEE\xF0\xEC\xE0\xF6\xE8\xFF]: \xF1\xF2\xF0\xEE\xEA\xE0 ";
    // The file holds just the three lines of the last case, numbered from 0, with a CR LF after
    // the last one as well.
    EXPECT_EQ(dir.Read("log.txt"), info + "0\r\n" + info + "1\r\n" + info + "2\r\n");
}

// Closing asks the same question as InitLog. Cancel leaves the window open with its line; No
// closes it and empties the log too.
TEST_F(BasicImportTest, ClosingWithAnUnsavedLogAsksAndCancelKeepsTheWindow)
{
    Log(1);
    ExpectMessage("Лог не сохранён", vcl::IDCANCEL);
    form->Close();
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(form->GetLogCount(), 1);
    ExpectMessage("Лог не сохранён", vcl::IDNO);
    form->Close();
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(form->GetLogCount(), 0);
}

TEST_F(BasicImportTest, SavingNeedsALogWritesTheCodePageAndIsOffedWhileNothingIsUnsaved)
{
    EXPECT_FALSE(SaveEnabled());
    ExpectMessage("Лог отсутствует");
    // The handler is called directly, past the disabled action, so that its own check for an empty
    // log is reached.
    deskpack::RunShowingErrors([&] { form->actSaveExecute(form->actSave); });
    form->AddLog("", "Цена € и ü", -1, goods::ltOperation, false);
    EXPECT_TRUE(SaveEnabled());
    TempFolder dir;
    // A file that cannot be written: the log stays unsaved.
    user.ExpectSaveFile(dir.File("no/such/folder/log.txt"));
    ExpectMessage("Не удалось сохранить лог в указанный файл");
    form->actSave->Execute();
    EXPECT_FALSE(form->LogSaved());
    user.ExpectSaveFile(dir.File("log.txt"));
    form->actSave->Execute();
    EXPECT_TRUE(form->LogSaved());
    EXPECT_FALSE(SaveEnabled());
    // In code page 1251 the euro sign is the single byte 88, while ü has no place there and is
    // written as a question mark.
    EXPECT_EQ(dir.Read("log.txt"), "[\xCE\xEF\xE5\xF0\xE0\xF6\xE8\xFF]: \xD6\xE5\xED\xE0 \x88 \xE8 ?\r\n");
    // The next line makes it unsaved again.
    form->AddLog("", "ещё", -1, goods::ltOperation, false);
    EXPECT_TRUE(SaveEnabled());
}

TEST_F(BasicImportTest, CopyingGivesTheSelectedLinesEachEndedByACarriageReturn)
{
    Log(5);
    // No row may be chosen for the first copy, which must leave the clipboard empty.
    form->lstLog->ClearSelection();
    Press(*form, "actCopy");
    EXPECT_EQ(vcl::Application().ClipboardText(), "");
    // Leaving out row 3 shows that the chosen rows are copied and not the whole span from 1 to 4.
    for (int i : {1, 2, 4})
        form->lstLog->SetSelected(i, true);
    Press(*form, "actCopy");
    EXPECT_EQ(vcl::Application().ClipboardText(),
              "[Информация]: строка 1\r[Информация]: строка 2\r[Информация]: строка 4\r");
    Press(*form, "actSelectAll");
    Press(*form, "actCopy");
    const std::string all = vcl::Application().ClipboardText();
    // Five returns for five lines: the last line is ended too, not just separated from the one
    // before.
    EXPECT_EQ(std::count(all.begin(), all.end(), '\r'), 5);
}

TEST_F(BasicImportTest, AboveAThousandStepsOnlyEveryHundredthPositionIsDrawn)
{
    struct Case {
        int Max;
        int Position;
        int Shown;
    };
    // With a maximum of 5000, 150 and 151 are skipped and the bar stays at 0, while 200 is a
    // multiple of 100 and is drawn. A maximum of exactly 1000 is not yet above the limit, so 151
    // is drawn as it is.
    const Case cases[] = {
        {5000, 150, 0}, {5000, 151, 0}, {5000, 200, 200}, {1000, 151, 151}, {5000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Max) + ":" + std::to_string(c.Position));
        form->SetProgressMinMax(0, c.Max);
        // Sets the bar itself, past the throttling, so a skipped position is seen as 0 and not as
        // a value left by the previous case.
        form->pnlProgress->SetPosition(0);
        form->SetProgressPosition(c.Position, false);
        EXPECT_EQ(form->pnlProgress->Position(), c.Shown);
    }
    // A negative position hides the bar and its label.
    form->SetProgressPosition(-100, false);
    EXPECT_FALSE(form->pnlProgress->Visible());
    EXPECT_FALSE(form->lblProgress->Visible());
    // The range is still 0 to 5000 from the last case, and 300 is one of its drawn positions.
    form->SetProgressPosition(300, false);
    EXPECT_TRUE(form->pnlProgress->Visible());
    // Messages are let through on the hundredths of the range only.
    int calls = 0;
    // A hundredth of 1000 is 10, and these four positions are multiples of it. ProcessMessages
    // empties the queue at the end of each pass, so the total is one call per position; the moment
    // a call runs is checked with early below.
    for (int position : {150, 200, 250, 300}) {
        vcl::Application().PostCall([&] { ++calls; });
        form->SetProgressMinMax(0, 1000);
        form->SetProgressPosition(position, true);
        ProcessMessages();
    }
    EXPECT_EQ(calls, 4);
    form->SetProgressMinMax(0, 1000);
    int early = 0;
    vcl::Application().PostCall([&] { ++early; });
    form->SetProgressPosition(155, true);
    // 155 is no multiple of 10, so the posted call still waits. 160 is one, and the call runs
    // inside SetProgressPosition itself, with no ProcessMessages here.
    EXPECT_EQ(early, 0);
    form->SetProgressPosition(160, true);
    EXPECT_EQ(early, 1);
}

TEST_F(BasicImportTest, CancelClosesAnIdleWindowAndAsksBeforeStoppingARunningTask)
{
    // Puts the form into the running state, in which the cancel button asks about the task and
    // does not close the window.
    form->SetStopped(false);
    ExpectMessage("Прервать выполнение задачи?", vcl::IDNO);
    Press(*form, "btnCancel");
    EXPECT_FALSE(form->Stopped());
    EXPECT_TRUE(form->Visible());
    // After No the check returns normally: nothing is thrown and nothing is logged.
    form->CheckProcessStopped();
    EXPECT_EQ(form->GetLogCount(), 0);
    // A press that waits for the task's next message processing.
    vcl::Application().PostCall([&] { Press(*form, "btnCancel"); });
    ExpectMessage("Прервать выполнение задачи?", vcl::IDYES);
    // The posted press runs inside CheckProcessStopped, which gets the Yes and throws in the same
    // call. The inner catch compares the text and throws again, because EXPECT_THROW has to see
    // the exception itself.
    EXPECT_THROW(
        {
            try {
                form->CheckProcessStopped();
            } catch (const rtl::Exception& e) {
                EXPECT_STREQ(e.what(), "Выполнение задачи прервано");
                throw;
            }
        },
        rtl::Exception);
    // The stop is logged before the exception reaches the caller, as the first line of a log that
    // was empty until then.
    EXPECT_EQ(form->GetLogLine(0), "[Статус]: Выполнение задачи прервано");
    EXPECT_TRUE(form->Visible());
    // Idle again: Cancel closes (asking about the log).
    ExpectMessage("Лог не сохранён", vcl::IDNO);
    Press(*form, "btnCancel");
    EXPECT_FALSE(form->Visible());
}

TEST_F(BasicImportTest, MessageKindsBecomeLogTypes)
{
    // Kinds 1 to 4 have a type of their own; values outside that range, here 0 and 9, count as
    // information.
    const std::pair<int, goods::TLogType> cases[] = {{1, goods::ltInformation}, {2, goods::ltWarning},
                                                     {3, goods::ltError},       {4, goods::ltStatus},
                                                     {0, goods::ltInformation}, {9, goods::ltInformation}};
    for (const auto& [kind, type] : cases)
        EXPECT_EQ(TfrmBasicImport::MsgTypeToLogType(kind), type) << kind;
}

} // namespace

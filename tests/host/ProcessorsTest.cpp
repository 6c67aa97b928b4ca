// The host's own processors: its dialogs (a modal window the user fills and
// closes) and the answers a script queues for a processor it has no dialog for.
#include "host/Processors.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/UserAgent.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using hostapp::TProcessorAnswers;

// The user: acts on the modal window and closes it with a result.
class TModalUser : public vcl::TDefaultUserAgent {
public:
    // May be left empty, in which case ShowModal answers mrCancel, as if the user had dismissed
    // the window. It is looked up on every ShowModal call, so a test can give the user a new
    // behaviour between two windows.
    std::function<int(vcl::TCustomForm&)> Act;
    int ShowModal(vcl::TCustomForm& form) override { return Act ? Act(form) : vcl::mrCancel; }
};

// A dialog asking for one code; its PARAMS carry the code and the first
// value Process was given.
class TCodeDialog : public vcl::TForm {
public:
    // Reads the first value while the window is being built and keeps it as text, so ParamsXML can
    // report it later without the values at hand. A Null first value becomes an empty text, which
    // shows as FIRST="".
    explicit TCodeDialog(const hostapp::TProcessValues& values) : vcl::TForm(nullptr), FFirst(rtl::VarToStr(values.A))
    {
        SetName("dlgCode");
        SetCaption("Код");
        // The form is passed as owner and frees the edit with itself, so the pointer kept here is
        // never deleted by hand. SetParent is a separate step: without it the edit would be owned
        // but not placed in the window.
        edtCode = new vcl::TEdit(this);
        edtCode->SetName("edtCode");
        edtCode->SetParent(this);
    }
    // Reads the edit at the moment of the call, so it must run after the user has typed and while
    // the form still exists.
    std::string ParamsXML() const { return "<PARAMS CODE=\"" + edtCode->Text() + "\" FIRST=\"" + FFirst + "\"/>"; }
    vcl::TEdit* edtCode;

private:
    std::string FFirst;
};

// Ties the registration to a scope. The table of dialogs outlives a single test, so a CODESELECT
// left in it would change which processors later tests get; the destructor removes it even when a
// failed ASSERT leaves the test early. Declare it before the processor, so that it goes last.
struct TDialogRegistration {
    TDialogRegistration()
    {
        // Two callbacks form a pair: the first builds the window from the values given to Process,
        // the second reads the result from that window. The static_cast in the second holds
        // because the form it gets was made by the first.
        hostapp::RegisterHostDialog(
            "CODESELECT", {[](const hostapp::TProcessValues& values) -> vcl::TOwnedPtr<vcl::TCustomForm> {
                               return vcl::CreateForm<TCodeDialog>(values);
                           },
                           [](vcl::TCustomForm& form) { return static_cast<TCodeDialog&>(form).ParamsXML(); }});
    }
    ~TDialogRegistration() { hostapp::UnregisterHostDialog("CODESELECT"); }
};

// What one Process call gave back, with the flag already turned into a plain bool.
struct TProcessed {
    com::HRESULT Hr;
    std::string Result;
    bool Confirmed;
};

// Calls Process with the second and third values Null; the tests vary the first one at most.
TProcessed Process(host::IProcessor& processor, const rtl::Variant& first = rtl::Variant::Null())
{
    TProcessed processed{};
    // Starts as true on purpose: a processor that cancels has to write false itself, and one that
    // forgot to would show up as confirmed.
    host::WordBool confirmed = host::WordTrue;
    processed.Hr = processor.Process(first, rtl::Variant::Null(), rtl::Variant::Null(), &processed.Result, &confirmed);
    // Compared with WordFalse and not with WordTrue, so any nonzero value counts as confirmed.
    processed.Confirmed = confirmed != host::WordFalse;
    return processed;
}

TEST(HostDialogTest, ConfirmsOnlyWhenTheWindowClosesWithOk)
{
    TDialogRegistration registration;
    TModalUser user;
    vcl::TUserAgentScope scope(user);
    TProcessorAnswers answers;
    std::vector<std::string> report;
    // The name is given in lower case while the dialog is registered in upper case, so this also
    // checks that names match in any case. The report lines below carry the upper-case form.
    com::ComPtr<host::IProcessor> processor = hostapp::MakeHostProcessor(
        "codeselect", answers,
        std::make_shared<hostapp::TProcessorReport>([&](const std::string& line) { report.push_back(line); }));
    ASSERT_TRUE(processor);

    struct TCase {
        int Result;
        bool Confirmed;
        std::string Xml;
    };
    const TCase cases[] = {
        {vcl::mrOk, true, "<PARAMS CODE=\"0702\" FIRST=\"BUDGET_ID=12\"/>"},
        {vcl::mrCancel, false, ""},
        {vcl::mrNone, false, ""}, // left without a result: cancelled
    };
    for (const TCase& c : cases) {
        std::string caption;
        // The lambda holds references to caption and to the current case. That is sound because
        // the window opens and closes inside the Process call of the same round, and the next
        // round replaces the lambda.
        user.Act = [&](vcl::TCustomForm& form) {
            caption = form.Caption();
            EXPECT_TRUE(form.Modal());
            // The code is typed in the cancelled rounds too, so the empty result expected there
            // comes from the way the window closed and not from an empty edit.
            static_cast<TCodeDialog&>(form).edtCode->SetText("0702");
            return c.Result;
        };
        // The first value travels through the builder callback into FFirst and comes back as
        // FIRST="BUDGET_ID=12" when the window is confirmed.
        const TProcessed processed = Process(*processor, rtl::Variant("BUDGET_ID=12"));
        EXPECT_EQ(processed.Hr, com::S_OK);
        EXPECT_EQ(caption, "Код");
        EXPECT_EQ(processed.Confirmed, c.Confirmed) << c.Result;
        EXPECT_EQ(processed.Result, c.Xml) << c.Result;
    }
    // Cancelled rounds are reported as well: three windows, three lines, with "Cancel" standing
    // where the XML would be.
    ASSERT_EQ(report.size(), 3u);
    EXPECT_EQ(report[0], "processor: CODESELECT -> <PARAMS CODE=\"0702\" FIRST=\"BUDGET_ID=12\"/>");
    EXPECT_EQ(report[1], "processor: CODESELECT -> Cancel");
}

TEST(HostDialogTest, TheDialogAnswersBeforeQueuedAnswers)
{
    TDialogRegistration registration;
    TModalUser user;
    user.Act = [](vcl::TCustomForm&) { return vcl::mrOk; };
    vcl::TUserAgentScope scope(user);
    TProcessorAnswers answers;
    // Both sources exist for the one name. The dialog is used, and the queued answer must not be
    // taken along the way, hence the one still pending at the end.
    answers.Queue("CODESELECT", "<PARAMS CODE=\"queued\"/>");
    com::ComPtr<host::IProcessor> processor = hostapp::MakeHostProcessor("CODESELECT", answers, nullptr);
    ASSERT_TRUE(processor);
    // This user confirms without typing and Process is given no first value, so both attributes
    // are present but empty.
    EXPECT_EQ(Process(*processor).Result, "<PARAMS CODE=\"\" FIRST=\"\"/>");
    EXPECT_EQ(answers.Pending(), 1u);
}

TEST(ProcessorAnswersTest, QueuedAnswersAreTakenInOrderPerName)
{
    TProcessorAnswers answers;
    EXPECT_FALSE(hostapp::MakeHostProcessor("BUDGETSELECT", answers, nullptr)); // neither dialog nor answer
    // Three spellings of the name are used in this test and they all reach the same queue.
    answers.Queue("BudgetSelect", "<PARAMS BUDGET_ID=\"12\"/>");
    // A nullopt queues a cancel: it takes a place in the order like any other answer, and Process
    // then returns unconfirmed with an empty result.
    answers.Queue("BUDGETSELECT", std::nullopt);
    answers.Queue("OTHER", "<PARAMS/>");
    EXPECT_EQ(answers.Pending(), 3u);

    com::ComPtr<host::IProcessor> processor = hostapp::MakeHostProcessor("budgetselect", answers, nullptr);
    ASSERT_TRUE(processor);
    const TProcessed first = Process(*processor);
    EXPECT_TRUE(first.Confirmed);
    EXPECT_EQ(first.Result, "<PARAMS BUDGET_ID=\"12\"/>");
    const TProcessed second = Process(*processor);
    EXPECT_FALSE(second.Confirmed);
    EXPECT_EQ(second.Result, "");
    // Used up: cancelled, and no processor is made for the name any more.
    EXPECT_FALSE(Process(*processor).Confirmed);
    EXPECT_FALSE(hostapp::MakeHostProcessor("BUDGETSELECT", answers, nullptr));
    // Two of the three answers were taken and the extra Process call took nothing from another
    // name, so the one for OTHER remains.
    EXPECT_EQ(answers.Pending(), 1u);
    EXPECT_TRUE(answers.Has("other"));
}

TEST(ProcessorAnswersTest, AnAnswerMustBeOneXmlElement)
{
    TProcessorAnswers answers;
    // In turn: empty text, a tag cut short, bare text, two root elements, and an element that is
    // never closed.
    for (const char* bad : {"", "<PARAMS", "text", "<A/><B/>", "<PARAMS X='1'>"})
        EXPECT_THROW(answers.Queue("P", std::string(bad)), rtl::EConvertError) << bad;
    // A refused text must not leave a half-queued entry behind, or a later Process would return
    // it.
    EXPECT_EQ(answers.Pending(), 0u);
    EXPECT_NO_THROW(answers.Queue("P", std::string("<PARAMS X='1'/>")));
}

TEST(ProcessorAnswersTest, ProcessRefusesNullOutArguments)
{
    TProcessorAnswers answers;
    answers.Queue("P", std::nullopt);
    com::ComPtr<host::IProcessor> processor = hostapp::MakeHostProcessor("P", answers, nullptr);
    ASSERT_TRUE(processor);
    host::WordBool confirmed = host::WordFalse;
    // The result pointer alone is null; the flag pointer is valid. The call is refused before an
    // answer is taken, so the queued one is still there afterwards.
    EXPECT_EQ(processor->Process(rtl::Variant(), rtl::Variant(), rtl::Variant(), nullptr, &confirmed), com::E_POINTER);
    EXPECT_EQ(answers.Pending(), 1u);
}

} // namespace

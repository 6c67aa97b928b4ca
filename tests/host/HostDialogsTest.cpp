// The host's dialogs for the books' processors: the date confirmation and
// the choice of other budgets, as a user fills and closes them.
#include "host/HostDialogs.h"

#include "tests/support/BookSession.h"

#include "platform/vcl/User.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testsupport::Find;
using testsupport::TypeInto;

// What one processor call left behind. The defaults describe a call that confirmed nothing, which
// is also what Run returns, with a failing Hr, when no processor could be made.
struct TProcessed {
    com::HRESULT Hr = com::S_OK;
    std::string Result;
    bool Confirmed = false;
};

class HostDialogsTest : public testsupport::TBookSession {
protected:
    // Makes the named processor and runs it once to its end, dialog included. A test therefore has
    // to set its dialog actions and expected messages before calling this.
    TProcessed Run(const std::string& name, const std::string& params)
    {
        hostapp::TProcessorAnswers answers;
        com::ComPtr<host::IProcessor> processor = hostapp::MakeHostProcessor(name, answers, nullptr, params);
        TProcessed out;
        if (!processor) {
            out.Hr = com::E_FAIL;
            return out;
        }
        // Starts as true, so a test that expects no confirmation passes only if the processor
        // itself wrote false.
        host::WordBool confirmed = host::WordTrue;
        out.Hr = processor->Process(rtl::Variant(), rtl::Variant(), rtl::Variant(), &out.Result, &confirmed);
        out.Confirmed = confirmed != host::WordFalse;
        return out;
    }
    // Acts on the dialog of that name and closes it with what it set (OK) or
    // Cancel.
    void OnDialog(const std::string& formName, std::function<void(vcl::TCustomForm&)> act)
    {
        // act is captured by value because the handler runs later, inside Run, after this method
        // has returned. What act itself captures by reference must live until then. If act leaves
        // no result on the form, the handler answers Cancel, so a refused OK cannot keep the
        // dialog open forever.
        user.OnModal(formName, [act](vcl::TCustomForm& form) {
            act(form);
            return form.ModalResult() == vcl::mrNone ? vcl::mrCancel : form.ModalResult();
        });
    }
};

// Asks for a required date under a field name of its own, with the description hidden and a custom
// caption. Several tests share it.
constexpr const char* kApprove = "<PARAMS DATE_FIELD_NAME=\"APPROVE_DATE\" NOT_SHOW_DESCRIPTION_FIELD=\"1\" "
                                 "DATE_REQUIRED=\"1\" INPUT_FORM_CAPTION=\"Дата утверждения\"/>";

TEST_F(HostDialogsTest, TheDateConfirmationAnswersItsDateUnderTheFieldName)
{
    // The form's state is copied out while the dialog is open and checked after the call has
    // returned.
    std::string caption;
    bool descriptionShown = true;
    OnDialog("dlgDateGroundConfirm", [&](vcl::TCustomForm& form) {
        caption = form.Caption();
        descriptionShown = Find<vcl::TMemo>(form, "edtDescription").Visible();
        TypeInto(form, "edtDate", "05.12.2026");
        vcl::user::Click(Find<vcl::TButton>(form, "OKButton"));
    });
    const TProcessed processed = Run("DATEGROUNDCONFIRM", kApprove);
    EXPECT_EQ(processed.Hr, com::S_OK);
    EXPECT_TRUE(processed.Confirmed);
    EXPECT_EQ(processed.Result, "<PARAMS APPROVE_DATE=\"05.12.2026\"/>");
    EXPECT_EQ(caption, "Дата утверждения");
    EXPECT_FALSE(descriptionShown);
}

TEST_F(HostDialogsTest, ARequiredDateKeepsTheDialogOpenUntilGiven)
{
    bool stayedOpen = false;
    OnDialog("dlgDateGroundConfirm", [&](vcl::TCustomForm& form) {
        vcl::user::Click(Find<vcl::TButton>(form, "OKButton"));
        // Read between the two clicks: the first OK, with no date, must leave the form without a
        // result, and the second one, with a date, closes it.
        stayedOpen = form.ModalResult() == vcl::mrNone;
        TypeInto(form, "edtDate", "31.12.2026");
        vcl::user::Click(Find<vcl::TButton>(form, "OKButton"));
    });
    ExpectMessage(hostapp::SDateRequired);
    const TProcessed processed = Run("DATEGROUNDCONFIRM", kApprove);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(processed.Confirmed);
    EXPECT_THAT(processed.Result, HasSubstr("APPROVE_DATE=\"31.12.2026\""));
}

TEST_F(HostDialogsTest, AnOptionalDateMayStayEmptyAndTheGroundIsAnsweredWhenShown)
{
    OnDialog("dlgDateGroundConfirm", [&](vcl::TCustomForm& form) {
        EXPECT_EQ(form.Caption(), "Подтверждение");
        TypeInto(form, "edtDescription", "Приказ № 5");
        vcl::user::Click(Find<vcl::TButton>(form, "OKButton"));
    });
    // With empty parameters the defaults apply: the caption checked above, the field name DATE, a
    // date that may be left out and a description that is shown and so becomes part of the answer.
    const TProcessed processed = Run("DATEGROUNDCONFIRM", "");
    EXPECT_TRUE(processed.Confirmed);
    EXPECT_EQ(processed.Result, "<PARAMS DATE=\"\" DESCRIPTION=\"Приказ № 5\"/>");
}

TEST_F(HostDialogsTest, CancelAnswersNothing)
{
    OnDialog("dlgDateGroundConfirm", [&](vcl::TCustomForm& form) {
        // A date is typed before cancelling, so the empty result shows that the input was dropped
        // and not merely missing.
        TypeInto(form, "edtDate", "05.12.2026");
        vcl::user::Click(Find<vcl::TButton>(form, "CancelButton"));
    });
    const TProcessed processed = Run("DATEGROUNDCONFIRM", kApprove);
    EXPECT_EQ(processed.Hr, com::S_OK);
    EXPECT_FALSE(processed.Confirmed);
    EXPECT_EQ(processed.Result, "");
}

TEST_F(HostDialogsTest, BadParametersFailTheCallWithoutAWindow)
{
    // An unfinished element, two root elements and a field name with a space in it, which could
    // not serve as an attribute name in the answer.
    for (const char* params : {"<PARAMS", "<PARAMS/><MORE/>", "<PARAMS DATE_FIELD_NAME=\"A B\"/>"}) {
        const TProcessed processed = Run("DATEGROUNDCONFIRM", params);
        EXPECT_TRUE(com::FAILED(processed.Hr)) << params;
        EXPECT_FALSE(processed.Confirmed) << params;
    }
    // Checked once after all three calls, so it covers each of them.
    EXPECT_TRUE(user.ModalForms().empty());
}

TEST_F(HostDialogsTest, TheBudgetChoiceOffersTheYearsOtherBudgetsAndAnswersTheTickedOnes)
{
    std::vector<std::string> items;
    OnDialog("dlgBudgetCodeSelect", [&](vcl::TCustomForm& form) {
        auto& list = Find<vcl::TCheckListBox>(form, "lstBudgets");
        for (int i = 0; i < list.Items().Count(); ++i)
            items.push_back(list.Items()[i]);
        // The first OK comes with nothing ticked and must leave the dialog open with the message
        // expected below; only then are rows ticked.
        vcl::user::Click(Find<vcl::TButton>(form, "OKButton"));
        EXPECT_EQ(form.ModalResult(), vcl::mrNone) << "nothing ticked";
        // The second row is ticked before the first, and the third stays unticked, so the answer
        // must hold exactly two identifiers.
        vcl::user::ClickCheck(list, 1);
        vcl::user::ClickCheck(list, 0);
        vcl::user::Click(Find<vcl::TButton>(form, "OKButton"));
    });
    ExpectMessage(hostapp::SNoBudgetChosen);
    // The parameters of this processor are comma-separated name=value pairs, not the XML element
    // that the date confirmation takes, though both answer with a PARAMS element.
    const TProcessed processed =
        Run("BUDGETCODESELECT", "action=copy_code_other_budget,ref_name=KCSR_BUDGET,tree_mask=0");
    EXPECT_THAT(items, ElementsAre("Бюджет города Вологды на 2026 год", "Бюджет города Череповца на 2026 год",
                                   "Бюджет территориального фонда обязательного медицинского страхования "
                                   "Вологодской области на 2026 год"))
        << "budget 12 is the current one, 11 of another year";
    EXPECT_TRUE(processed.Confirmed);
    EXPECT_EQ(processed.Result, "<PARAMS BUDGET_ID_LIST=\"13,14\"/>");
}

} // namespace

// The periodic code books as a user works with them: the list of codes
// active on a date with its filters, the history tasks over the marked rows,
// copying and deleting codes in other budgets, and the code card with its
// history lines taken over from the classifier.
#include "books/classification/PeriodicBudgCodeNameDocument_Form.h"
#include "books/classification/PeriodicBudgCodeName_Form.h"

#include "tests/support/BookSession.h"

#include "platform/com/ComBase.h"
#include "platform/deskpack/CacheManager.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/vcl/Menus.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using classification::TPeriodicBudgCodeNameDocumentForm;
using classification::TPeriodicBudgCodeNameForm;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testsupport::Press;
using testsupport::TObjectKind;
using testsupport::WindowOf;

// The default call parameters of list and card. The profile gives them the KCSR_CODE coordinate,
// which most tests use to find rows.
constexpr const char* kProfile = "PROFILE_NAME=KCSR_BUDGET";
// The server's refusal for a record whose version no longer matches. It is compared as a whole
// message.
constexpr const char* kStale = "Запись была изменена другим пользователем. Обновите данные.";

// The value of a PARAM of a store load request.
std::string LoadParam(const std::string& request, const char* name)
{
    pugi::xml_document doc;
    doc.load_string(request.c_str());
    for (pugi::xml_node p : doc.document_element().children("PARAM"))
        if (std::string_view(p.attribute("NAME").value()) == name)
            return p.attribute("VALUE").value();
    // Differs from every value the tests expect, so a parameter that was not sent fails the check
    // instead of passing as empty.
    return "(absent)";
}

// The children of the request's root: element name and attributes in order.
std::vector<std::string> TaskItems(const std::string& request)
{
    pugi::xml_document doc;
    doc.load_string(request.c_str());
    std::vector<std::string> items;
    for (pugi::xml_node item : doc.document_element().children()) {
        std::string text = item.name();
        // Attributes are written in the order in which they were sent, so a test can also check
        // that the confirmation's attributes follow ID and VERSION.
        for (pugi::xml_attribute a : item.attributes())
            text += std::string(" ") + a.name() + "=" + a.value();
        items.push_back(text);
    }
    return items;
}

// Fixture for the periodic books. Helpers open the list, find rows by code and read stored records
// back from the test server, so a test can compare what the user sees, what was sent and what was
// saved.
class PeriodicCodesTest : public testsupport::TBookSession {
protected:
    PeriodicCodesTest()
    {
        // KCSRBOOK has no underscore in its name; a card test uses it to show what happens when no
        // code prefix can be taken from the book name.
        for (const char* book : {"KCSR_BUDGET", "KVR_BUDGET", "KCSRBOOK"}) {
            kernel->OverrideClass(TObjectKind::Module, book, "PeriodicBudgCodeNameModule");
            kernel->OverrideClass(TObjectKind::Reference, book, "PeriodicBudgCodeNameReference");
            kernel->OverrideClass(TObjectKind::Document, book, "PeriodicBudgCodeNameDocument");
        }
        // Default parameters are given to one book only. KVR_BUDGET stays without a profile, which
        // the tests for calls lacking one depend on.
        kernel->SetObjectParams("KCSR_BUDGET", kProfile);
    }

    TPeriodicBudgCodeNameForm& OpenList(const std::string& params = kProfile)
    {
        module = OpenModule("KCSR_BUDGET", params);
        return dynamic_cast<TPeriodicBudgCodeNameForm&>(WindowOf(module.Get()));
    }
    // The codes the list shows, in order.
    static std::vector<std::string> Codes(TPeriodicBudgCodeNameForm& list)
    {
        std::vector<std::string> codes;
        for (int i = 0; i < list.str->GetRecordCount(); ++i)
            codes.push_back(list.str->GetAsString(i, "KCSR_CODE"));
        return codes;
    }
    // The last store load of the book.
    std::string LastLoad()
    {
        // Gives an empty string when nothing was loaded, and LoadParam then answers "(absent)", so
        // a missing load shows up as a failed comparison.
        const std::vector<std::string> loads = RequestsTo("KCSR_BUDGET", "load");
        return loads.empty() ? std::string() : loads.back();
    }
    // The row of the code (its row ID), marked when asked.
    std::int64_t RowOf(TPeriodicBudgCodeNameForm& list, const std::string& code, bool mark = false)
    {
        // Locating also makes the row current, and an unmarked current row is what an action
        // sends. The order of calls with mark set is the mark order that the task items must
        // follow.
        EXPECT_TRUE(list.cds->Locate("KCSR_CODE", rtl::Variant(code))) << code;
        const std::int64_t rowId = list.cds->GetRowID();
        if (mark)
            list.Grid->SelectedRows().Add(rowId);
        return rowId;
    }
    std::string IdOf(TPeriodicBudgCodeNameForm& list, const std::string& code)
    {
        // Moves the current row as a side effect. A test that needs another row to be current must
        // locate it after asking for IDs.
        RowOf(list, code);
        return list.cds->FieldByName("ID").AsString();
    }
    // The stored record of the book, parsed.
    pugi::xml_node Stored(pugi::xml_document& doc, const std::string& book, const std::string& id)
    {
        // The returned node points into the caller's document, which must therefore live as long
        // as the node is used. If the record is missing, the failure is noted and the node is
        // empty.
        const auto record = server.AppServer().FindRecord(book, std::stoll(id));
        EXPECT_TRUE(record.has_value()) << book << " " << id;
        if (record)
            doc.load_string(record->Xml().c_str());
        return doc.document_element();
    }

    com::ComPtr<host::IClientObject> module;
};

// ---- opening ------------------------------------------------------------------------------------

TEST_F(PeriodicCodesTest, CallsWithoutAProfileOrWithABadApprovalStateOpenNoWindow)
{
    // Four bad calls: no profile, an empty profile, an approval state that is not a number, and
    // the number 2, which is out of range.
    struct Case {
        const char* Params;
        const char* Message;
    } cases[] = {
        {"", "Неверный вызов справочника - не указан профиль."},
        {"PROFILE_NAME=", "Неверный вызов справочника - не указан профиль."},
        {"PROFILE_NAME=KVR_BUDGET,UNAPPROVED=x", "x"},
        {"PROFILE_NAME=KVR_BUDGET,UNAPPROVED=2", "Неверное значение UNAPPROVED: 2"},
    };
    // The book without default parameters is used, so nothing fills in the missing profile. The
    // check after the catch shows that the refusal comes before data is requested.
    for (const Case& c : cases) {
        try {
            OpenModule("KVR_BUDGET", c.Params);
            ADD_FAILURE() << "opened with " << c.Params;
        } catch (const std::exception& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.Message)) << c.Params;
        }
        EXPECT_TRUE(RequestsTo("KVR_BUDGET", "load").empty()) << c.Params;
    }
}

TEST_F(PeriodicCodesTest, TheListShowsTheBudgetsApprovedCodesActiveOnTheWorkingDateUnderTheBooksName)
{
    TPeriodicBudgCodeNameForm& list = OpenList();
    EXPECT_EQ(list.Caption(), "Целевые статьи бюджета");
    EXPECT_EQ(list.str->ProviderName(), "KCSR_BUDGET");
    // The working date is put into the date edit on opening and, as the last check shows, goes to
    // the server as ACTUAL_DATE.
    EXPECT_EQ(list.edtActualDate->Text(), "01.12.2026");
    // The column is not fixed in the form but comes from the profile, so its presence is checked
    // before the grid is asked for it.
    ASSERT_NE(list.cds->FindField("KCSR_CODE"), nullptr) << "the profile's coordinate";
    EXPECT_TRUE(list.Grid->ColumnByName("KCSR_CODE").Visible());
    // Budget 12: codes approved and active on 01.12.2026 (ended, and waiting
    // for approval, are not).
    EXPECT_EQ(list.str->GetRecordCount(), 12);
    for (int i = 0; i < list.str->GetRecordCount(); ++i)
        EXPECT_EQ(list.str->GetAsString(i, "BUDGET_ID"), "12");
    EXPECT_EQ(LoadParam(LastLoad(), "UNAPPROVED"), "0");
    EXPECT_EQ(LoadParam(LastLoad(), "ACTUAL_DATE"), "01.12.2026");
}

TEST_F(PeriodicCodesTest, TheFiltersGoToTheServer)
{
    TPeriodicBudgCodeNameForm& list = OpenList();
    ASSERT_EQ(RequestsTo("KCSR_BUDGET", "load").size(), 1u);
    // Leaving the edit compares the date with the one already loaded; the count staying at 1 shows
    // that no second request is made.
    list.edtActualDateExit(nullptr);
    EXPECT_EQ(RequestsTo("KCSR_BUDGET", "load").size(), 1u) << "leaving the date unchanged loads nothing";
    // Index -1 (nothing chosen) and index 0 both leave the rows unfiltered. The two real states
    // divide them: 4 and 8 make the 12 of the full list.
    struct Case {
        int Unload;
        const char* Sent;
        int Rows;
    } cases[] = {{-1, "-1", 12}, {0, "0", 12}, {1, "1", 4}, {2, "2", 8}};
    for (const Case& c : cases) {
        // The handler is called by hand after the index is set, as the box would do when the user
        // picks an entry.
        list.cbxUnload->SetItemIndex(c.Unload);
        list.FilterChanged(nullptr);
        EXPECT_EQ(LoadParam(LastLoad(), "UNLOAD"), c.Sent) << c.Unload;
        EXPECT_EQ(list.str->GetRecordCount(), c.Rows) << c.Unload;
    }
    // The first filter is put back before the next one is tried, since the filters act together
    // and would narrow the result further.
    list.cbxUnload->SetItemIndex(0);
    list.cbxUnApproved->SetItemIndex(1);
    list.FilterChanged(nullptr);
    EXPECT_EQ(list.str->GetRecordCount(), 4) << "codes waiting for approval";
    list.cbxUnApproved->SetItemIndex(0);
    testsupport::TypeInto(list, "edtActualDate", "01.03.2026");
    EXPECT_EQ(LoadParam(LastLoad(), "ACTUAL_DATE"), "01.03.2026");
    EXPECT_EQ(list.str->GetRecordCount(), 20) << "in March the June ends and the November names are ahead";
}

TEST_F(PeriodicCodesTest, AnEmptyBudgetIsTheCurrentOneAndAGivenOneStays)
{
    TPeriodicBudgCodeNameForm& list = OpenList();
    EXPECT_EQ(LoadParam(LastLoad(), "BUDGET_ID"), "12");
    // The first load had no budget set and was sent with 12, the current one. A budget that is
    // already set must survive the refresh and not be replaced.
    list.str->GetParam("BUDGET_ID").SetAsString("13");
    list.RefreshData();
    EXPECT_EQ(LoadParam(LastLoad(), "BUDGET_ID"), "13");
    ASSERT_GT(list.str->GetRecordCount(), 0);
    EXPECT_EQ(list.str->GetAsString(0, "BUDGET_ID"), "13");
}

TEST_F(PeriodicCodesTest, AnApprovalStateFromTheCallIsFixedAndSurvivesAFilterReset)
{
    TPeriodicBudgCodeNameForm& list = OpenList("PROFILE_NAME=KCSR_BUDGET,UNAPPROVED=1");
    // The state given by the call is both selected and locked, so the user can't leave the list of
    // codes the caller asked for.
    EXPECT_EQ(list.cbxUnApproved->ItemIndex(), 1);
    EXPECT_FALSE(list.cbxUnApproved->Enabled());
    EXPECT_EQ(list.str->GetRecordCount(), 4);
    // Two other filters are changed so that the reset has something to undo. Afterwards both are
    // back at their opening values, while the approval state from the call is still 1.
    list.cbxUnload->SetItemIndex(2);
    testsupport::TypeInto(list, "edtActualDate", "01.03.2026");
    Press(list, "act_RestoreFilter");
    EXPECT_EQ(list.cbxUnApproved->ItemIndex(), 1);
    EXPECT_EQ(list.cbxUnload->ItemIndex(), 0);
    EXPECT_EQ(list.edtActualDate->Text(), "01.12.2026");
    EXPECT_EQ(LoadParam(LastLoad(), "UNLOAD"), "0");
}

TEST_F(PeriodicCodesTest, ThePopupMenuEndsWithTheOtherBudgetAndHistoryActions)
{
    TPeriodicBudgCodeNameForm& list = OpenList();
    // The menu is named through its base class, so that it is this class's PopupMenu member that
    // is read.
    vcl::TMenuItem& items = list.TStdRefWindowParts::PopupMenu->Items();
    std::vector<std::string> captions;
    // Entries with an action are listed by the action's name and separators by their caption "-",
    // which makes both comparable in one list.
    for (int i = 0; i < items.Count(); ++i)
        captions.push_back(items.Items(i)->Action() ? items.Items(i)->Action()->Name() : items.Items(i)->Caption());
    // Stops the test when the menu is too short, because stepping back nine places from the end
    // would otherwise leave the vector.
    ASSERT_GE(captions.size(), 9u);
    EXPECT_THAT(std::vector<std::string>(captions.end() - 9, captions.end()),
                ElementsAre("-", "CopyOtherBudgetAction", "DeleteOtherBudgetAction", "-", "actSetEndDate",
                            "actSetBeginDate", "actClearHistory", "actFillCaption", "ActApprove"));
    // Enabled states are recalculated here by hand, since no idle loop does it in the test. The
    // same call is needed again after the list has become empty.
    list.ActionList->UpdateActions();
    EXPECT_TRUE(list.ActApprove->Enabled());
    EXPECT_TRUE(list.CopyOtherBudgetAction->Enabled());
    // These two filters together match no code. The result is an empty list, on which the actions
    // must switch themselves off.
    list.cbxUnload->SetItemIndex(1);
    list.cbxUnApproved->SetItemIndex(1);
    list.FilterChanged(nullptr);
    ASSERT_EQ(list.str->GetRecordCount(), 0);
    list.ActionList->UpdateActions();
    EXPECT_FALSE(list.ActApprove->Enabled());
    EXPECT_FALSE(list.DeleteOtherBudgetAction->Enabled());
}

// ---- history tasks --------------------------------------------------------------------------------

TEST_F(PeriodicCodesTest, ApprovingSendsTheMarkedRowsInMarkOrderWithTheConfirmationsAttributesLast)
{
    TPeriodicBudgCodeNameForm& list = OpenList("PROFILE_NAME=KCSR_BUDGET,UNAPPROVED=1");
    ASSERT_EQ(list.str->GetRecordCount(), 4);
    // The IDs are read before marking because reading them moves the current row. The marks are
    // then set with the higher code first, so mark order and code order differ and can't be
    // confused.
    const std::string second = IdOf(list, "0120100000"), first = IdOf(list, "0510100050");
    RowOf(list, "0510100050", true);
    RowOf(list, "0120100000", true);
    // The answer must be waiting before the action is pressed, as the action opens the
    // confirmation and reads its result. Each attribute of the answer is copied into each item,
    // even NOTE, which the action does not ask for.
    kernel->QueueProcessorAnswer("DATEGROUNDCONFIRM", "<PARAMS APPROVE_DATE=\"05.12.2026\" NOTE=\"x\"/>");
    server.ClearRequests();
    Press(list, "ActApprove");

    ASSERT_EQ(kernel->ProcessorCalls().size(), 1u);
    EXPECT_EQ(kernel->ProcessorCalls()[0].ChildName, "CONFIRMATION_KCSR_BUDGET");
    // The dialog learns from these parameters which attribute to return, here APPROVE_DATE, and
    // that the date must be filled in.
    EXPECT_EQ(kernel->ProcessorCalls()[0].Params,
              "<PARAMS DATE_FIELD_NAME=\"APPROVE_DATE\" NOT_SHOW_DESCRIPTION_FIELD=\"1\" DATE_REQUIRED=\"1\" "
              "INPUT_FORM_CAPTION=\"Дата утверждения\"/>");
    const std::vector<std::string> tasks = RequestsTo("TASK");
    ASSERT_EQ(tasks.size(), 1u);
    // Both marked codes go in one task request, not in two, so they succeed or fail together.
    EXPECT_THAT(TaskItems(tasks[0]), ElementsAre("REFERENCE ref_name=KCSR_BUDGET action=approve ID=" + first +
                                                     " VERSION=1 APPROVE_DATE=05.12.2026 NOTE=x",
                                                 "REFERENCE ref_name=KCSR_BUDGET action=approve ID=" + second +
                                                     " VERSION=1 APPROVE_DATE=05.12.2026 NOTE=x"));
    // The list was loaded again: the approved codes left it.
    EXPECT_EQ(list.str->GetRecordCount(), 2);
    pugi::xml_document doc;
    // The lines are the children of the record's first child. Approval has to reach them in the
    // stored record and not just in the list.
    for (pugi::xml_node line : Stored(doc, "KCSR_BUDGET", first).first_child().children()) {
        EXPECT_STREQ(line.attribute("UNAPPROVED").value(), "0");
    }
}

TEST_F(PeriodicCodesTest, WithoutMarksTheCurrentRowIsSentAndACancelSendsNothing)
{
    TPeriodicBudgCodeNameForm& list = OpenList();
    const std::string id = IdOf(list, "0210100020");
    // An answer without a value stands for a cancelled dialog. The dialog was opened and asked for
    // END_DATE, but no task may follow.
    kernel->QueueProcessorAnswer("DATEGROUNDCONFIRM", std::nullopt);
    Press(list, "actSetEndDate");
    EXPECT_TRUE(RequestsTo("TASK").empty());
    EXPECT_THAT(kernel->ProcessorCalls().back().Params, HasSubstr("DATE_FIELD_NAME=\"END_DATE\""));

    // The row is made current but not marked, so the single item in the request shows the fallback
    // to the current row.
    RowOf(list, "0210100020");
    kernel->QueueProcessorAnswer("DATEGROUNDCONFIRM", "<PARAMS END_DATE=\"31.12.2026\"/>");
    Press(list, "actSetEndDate");
    const std::vector<std::string> tasks = RequestsTo("TASK");
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_THAT(TaskItems(tasks[0]), ElementsAre("REFERENCE ref_name=KCSR_BUDGET action=set_end_date ID=" + id +
                                                 " VERSION=1 END_DATE=31.12.2026"));
    pugi::xml_document doc;
    // The date is written to the last history line of the stored code.
    EXPECT_STREQ(Stored(doc, "KCSR_BUDGET", id).first_child().last_child().attribute("END_DATE").value(), "31.12.2026");
}

TEST_F(PeriodicCodesTest, ClearingAndFillingAskFirstAndSendNoConfirmation)
{
    TPeriodicBudgCodeNameForm& list = OpenList("PROFILE_NAME=KCSR_BUDGET,UNAPPROVED=1");
    RowOf(list, "0120100000");
    const std::string id = list.cds->FieldByName("ID").AsString();
    // Both actions use a plain question and no date dialog. No must end each of them before a
    // request is built.
    struct Case {
        const char* Action;
        const char* Question;
    } cases[] = {{"actClearHistory", classification::SClearHistoryQuery},
                 {"actFillCaption", classification::SFillCaptionQuery}};
    for (const Case& c : cases) {
        ExpectMessage(c.Question, vcl::IDNO);
        Press(list, c.Action);
        EXPECT_TRUE(RequestsTo("TASK").empty()) << c.Action;
    }
    ExpectMessage(classification::SFillCaptionQuery, vcl::IDYES);
    Press(list, "actFillCaption");
    ASSERT_EQ(RequestsTo("TASK").size(), 1u);
    // The item ends with VERSION, because there is no dialog whose attributes could be added.
    EXPECT_THAT(TaskItems(RequestsTo("TASK")[0]),
                ElementsAre("REFERENCE ref_name=KCSR_BUDGET action=fill_caption ID=" + id + " VERSION=1"));
    {
        pugi::xml_document doc;
        const pugi::xml_node lines = Stored(doc, "KCSR_BUDGET", id).first_child();
        // Filling copies the description of the line into its caption, which is checked on the
        // stored record.
        EXPECT_STREQ(lines.last_child().attribute("CAPTION").value(),
                     lines.last_child().attribute("DESCRIPTION").value());
    }
    // The row is located again, since the first task changed the code and the list was refreshed.
    // The second task needs the current row and its present version.
    RowOf(list, "0120100000");
    ExpectMessage(classification::SClearHistoryQuery, vcl::IDYES);
    Press(list, "actClearHistory");
    {
        pugi::xml_document doc;
        const pugi::xml_node lines = Stored(doc, "KCSR_BUDGET", id).first_child();
        // Asserted, not just expected, because the next check reads the first child and means the
        // latest line only if it is the only one left.
        ASSERT_EQ(std::distance(lines.children().begin(), lines.children().end()), 1);
        EXPECT_STREQ(lines.first_child().attribute("BEGIN_DATE").value(), "01.11.2026") << "the latest line stays";
    }
    EXPECT_TRUE(kernel->ProcessorCalls().empty());
}

TEST_F(PeriodicCodesTest, AStaleRowIsRefusedAndTheWholeTaskUndone)
{
    TPeriodicBudgCodeNameForm& list = OpenList();
    // The unchanged code is marked first and the stale one second, so the task reaches the good
    // item before it meets the bad one.
    const std::string fresh = IdOf(list, "0110100000"), stale = IdOf(list, "0110100010");
    RowOf(list, "0110100000", true);
    RowOf(list, "0110100010", true);
    { // another user changes the second code meanwhile
        // The record is updated directly on the server, so its version moves on while the list
        // still holds the old one.
        pugi::xml_document doc;
        pugi::xml_node record = Stored(doc, "KCSR_BUDGET", stale);
        record.attribute("DESCRIPTION").set_value("Изменено другим пользователем");
        server.AppServer().UpdateRecord("KCSR_BUDGET", record);
    }
    const int rows = list.str->GetRecordCount();
    // Two messages are queued in the order they appear: first the question, answered with Yes,
    // then the refusal from the server.
    ExpectMessage(classification::SClearHistoryQuery, vcl::IDYES);
    ExpectMessage(kStale);
    Press(list, "actClearHistory");
    EXPECT_EQ(list.str->GetRecordCount(), rows);
    pugi::xml_document doc;
    const pugi::xml_node record = Stored(doc, "KCSR_BUDGET", fresh);
    // Version 1 shows that the work on the first code was rolled back when the second one failed.
    EXPECT_STREQ(record.attribute("VERSION").value(), "1") << "the first code was not changed either";
    EXPECT_EQ(std::distance(record.first_child().children().begin(), record.first_child().children().end()), 1);
    pugi::xml_document staleDoc;
    const pugi::xml_node staleLines = Stored(staleDoc, "KCSR_BUDGET", stale).first_child();
    // Clearing would have left one line; both are still there.
    EXPECT_EQ(std::distance(staleLines.children().begin(), staleLines.children().end()), 2);
}

// ---- other budgets ----------------------------------------------------------------------------------

TEST_F(PeriodicCodesTest, CodesAreCopiedIntoBudgetsLackingThemAndDeletedThere)
{
    TPeriodicBudgCodeNameForm& list = OpenList();
    const std::string id = IdOf(list, "0910100000");
    // Counts the stored rows with this code in budget 14. It asks the server each time, so it can
    // be called before and after each step.
    const auto inBudget14 = [&] {
        int count = 0;
        server.AppServer().ForEachRow("KCSR_BUDGET", [&](pugi::xml_node) { return ++count, true; },
                                      {{"BUDGET_ID", "14"}, {"KCSR_CODE", "0910100000"}});
        return count;
    };
    const std::int64_t before = server.AppServer().RecordCount("KCSR_BUDGET");
    // Two target budgets are chosen on purpose: 13 already has the code and 14 does not.
    kernel->QueueProcessorAnswer("BUDGETCODESELECT", "<PARAMS BUDGET_ID_LIST=\"13,14\"/>");
    RowOf(list, "0910100000");
    Press(list, "CopyOtherBudgetAction");
    ASSERT_EQ(kernel->ProcessorCalls().size(), 1u);
    EXPECT_EQ(kernel->ProcessorCalls()[0].Params, "action=copy_code_other_budget,ref_name=KCSR_BUDGET,tree_mask=0");
    EXPECT_EQ(kernel->ProcessorCalls()[0].ChildName, "BUDGETCODESELECT_KCSR_BUDGET");
    EXPECT_THAT(TaskItems(RequestsTo("TASK").back()), ElementsAre("BUDGETCODECOPY action=copy_code_other_budget ID=" +
                                                                  id + " VERSION=1 BUDGET_ID_LIST=13,14"));
    // Two budgets were sent but one record was added, so copying skips a budget that has the code
    // and makes no duplicate.
    EXPECT_EQ(server.AppServer().RecordCount("KCSR_BUDGET"), before + 1) << "budget 13 has the code already";
    EXPECT_EQ(inBudget14(), 1);

    // A cancelled choice of budgets must leave the copy in place.
    kernel->QueueProcessorAnswer("BUDGETCODESELECT", std::nullopt);
    Press(list, "DeleteOtherBudgetAction");
    EXPECT_EQ(inBudget14(), 1) << "cancelled";
    // Only budget 14 is chosen, so the delete removes the copy made above. The record count
    // returning to its starting value shows that the source code and the one in budget 13 were not
    // touched.
    kernel->QueueProcessorAnswer("BUDGETCODESELECT", "<PARAMS BUDGET_ID_LIST=\"14\"/>");
    RowOf(list, "0910100000");
    Press(list, "DeleteOtherBudgetAction");
    EXPECT_EQ(inBudget14(), 0);
    EXPECT_EQ(server.AppServer().RecordCount("KCSR_BUDGET"), before);
}

TEST_F(PeriodicCodesTest, TheReferenceListsTheCachedStoreOfItsNameForChoosing)
{
    com::ComPtr<host::IReference> ref = OpenReference("KVR_BUDGET", "PROFILE_NAME=KVR_BUDGET");
    auto& list = dynamic_cast<TPeriodicBudgCodeNameForm&>(WindowOf(ref.Get()));
    // The reference uses the very store object cached under the book's name, which the equal
    // pointers prove.
    EXPECT_EQ(list.str, deskpack::CacheManager.FindExisting("KVR_BUDGET"));
    EXPECT_EQ(list.Caption(), "Виды расходов бюджета");
    EXPECT_EQ(list.str->GetRecordCount(), 12);
    EXPECT_FALSE(list.IsMultiselect()) << "choosing follows the framework";
}

// ---- the card ----------------------------------------------------------------------------------------

class PeriodicCodeCardTest : public PeriodicCodesTest {
protected:
    // The parameters default to the KCSR profile even when another book is given. A card for
    // KCSRBOOK therefore still has the KCSR_CODE field.
    TPeriodicBudgCodeNameDocumentForm& OpenCard(const std::string& record, const std::string& book = "KCSR_BUDGET",
                                                const std::string& params = kProfile)
    {
        doc = OpenDocument(book, record, params);
        return dynamic_cast<TPeriodicBudgCodeNameDocumentForm&>(WindowOf(doc.Get()));
    }
    static std::vector<std::string> LineTexts(TPeriodicBudgCodeNameDocumentForm& card)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < card.strLines->GetRecordCount(); ++i)
            texts.push_back(card.strLines->GetAsString(i, "DESCRIPTION"));
        return texts;
    }
    // Keeps the card's document referenced while the test works with its window. Opening the next
    // card replaces it.
    com::ComPtr<host::IDocument> doc;
};

TEST_F(PeriodicCodeCardTest, ACallWithoutAProfileShowsNoCard)
{
    EXPECT_THROW(OpenDocument("KVR_BUDGET", "<KVR_BUDGET DocAction=\"Insert\"/>", ""), std::exception);
    try {
        // A profile that is present but empty is refused like a missing one. The text is checked
        // as a part of the message, so words around it don't matter.
        OpenDocument("KVR_BUDGET", "<KVR_BUDGET DocAction=\"Insert\"/>", "PROFILE_NAME=");
        ADD_FAILURE() << "a card without a profile";
    } catch (const std::exception& e) {
        EXPECT_THAT(e.what(), HasSubstr("Не указан профиль."));
    }
}

TEST_F(PeriodicCodeCardTest, TheCaptionIsTheBooksNameWithTheMode)
{
    TPeriodicBudgCodeNameDocumentForm& card = OpenCard("<KCSR_BUDGET DocAction=\"Insert\"/>");
    EXPECT_EQ(card.Caption(), "Целевые статьи бюджета - создание");
    TPeriodicBudgCodeNameDocumentForm& edit = OpenCard(
        "<KCSR_BUDGET DocAction=\"Edit\" ID=\"2001\" VERSION=\"1\" BUDGET_ID=\"12\" KCSR_CODE=\"0110100000\"/>");
    EXPECT_EQ(edit.Caption(), "Целевые статьи бюджета - редактирование");
    // Switching the mode on an open card must also renew the caption, which is put together from
    // the book's name and the mode.
    edit.SetCurMode(deskpack::cmView);
    EXPECT_EQ(edit.Caption(), "Целевые статьи бюджета - просмотр");
    // Both names are derived from the book name: "KCSR_BUDGET" gives "KCSR_BUDGET_LINE" for the
    // lines and, up to the underscore, "KCSR" as the prefix.
    EXPECT_EQ(edit.LineRefName(), "KCSR_BUDGET_LINE");
    EXPECT_EQ(edit.CodePrefix(), "KCSR");
    ASSERT_NE(edit.CoordinateForm->EditOf("KCSR_CODE"), nullptr);
    EXPECT_EQ(edit.CoordinateForm->EditOf("KCSR_CODE")->Text(), "0110100000");
}

TEST_F(PeriodicCodeCardTest, AClassifiersCodeBringsItsApprovedLinesAsNewLines)
{
    TPeriodicBudgCodeNameDocumentForm& card = OpenCard("<KCSR_BUDGET DocAction=\"Insert\"/>");
    // The code is typed with the dots of its mask, but the record holds the ten digits alone.
    testsupport::TypeInto(card, "edtKCSR_CODE", "10.1.01.00000");
    EXPECT_EQ(card.cds_Doc_->FieldByName("KCSR_CODE").AsString(), "1010100000");
    ASSERT_THAT(LineTexts(card), ElementsAre("Государственная программа «Цифровое развитие» (редакция 2025 года)",
                                             "Государственная программа «Цифровое развитие»"))
        << "the unapproved draft is not taken";
    // The history is read from the classifier named by the prefix, KCSR, and by the ID of the
    // record found, not by the code text.
    const std::string read = RequestsTo("KCSR", "read").back();
    EXPECT_EQ(read, "<REFERENCE action=\"read\" ref_name=\"KCSR\" ID=\"5021\"/>");
    // A set drops duplicates, so its size of 2 at the end proves that the two lines received
    // different IDs. They are negative and have no version, which marks them as not yet stored.
    std::set<std::int64_t> ids;
    for (int i = 0; i < card.strLines->GetRecordCount(); ++i) {
        const std::int64_t lineId = card.strLines->GetValue(i, "ID").AsInt64();
        EXPECT_LT(lineId, 0);
        ids.insert(lineId);
        EXPECT_TRUE(card.strLines->IsNull(i, card.strLines->FieldIndexByName("VERSION")));
    }
    EXPECT_EQ(ids.size(), 2u);
    // Saving sends them with the record, without version or master.
    ASSERT_TRUE(card.OKClick());
    const std::string insert = RequestsTo("REFERENCE", "insert").back();
    // The lines lie in a container element with the same name as the line itself, hence the name
    // twice in a row.
    EXPECT_THAT(insert, HasSubstr("<KCSR_BUDGET_LINE><KCSR_BUDGET_LINE"));
    EXPECT_THAT(insert, ::testing::Not(HasSubstr("MASTER_ID")));
    EXPECT_THAT(insert, HasSubstr("BUDGET_ID=\"12\""));
}

TEST_F(PeriodicCodeCardTest, AnotherCodeEmptiesTheLinesAlsoWhenTheReadFails)
{
    TPeriodicBudgCodeNameDocumentForm& card = OpenCard("<KCSR_BUDGET DocAction=\"Insert\"/>");
    testsupport::TypeInto(card, "edtKCSR_CODE", "0110100000");
    ASSERT_EQ(card.strLines->GetRecordCount(), 2);
    // The old lines must go even when the new code is unknown to the classifier and nothing can be
    // read to replace them.
    testsupport::TypeInto(card, "edtKCSR_CODE", "77.7.77.77777");
    EXPECT_TRUE(LineTexts(card).empty()) << "a code the classifier lacks";

    testsupport::TypeInto(card, "edtKCSR_CODE", "0110100000");
    ASSERT_EQ(card.strLines->GetRecordCount(), 2);
    // The next read is made to fail after the old lines are loaded. The field is then set
    // directly, so that the exception reaches the test.
    server.Fail("KCSR", "read", "Сервер недоступен");
    card.cds_Doc_->Edit();
    EXPECT_THROW(card.cds_Doc_->FieldByName("KCSR_CODE").SetAsString("0210100020"), std::exception);
    EXPECT_TRUE(LineTexts(card).empty()) << "the old code's lines do not belong to the new one";
    // The line store must not stay locked in its updating state when the read throws, or later
    // changes to it would not show.
    EXPECT_FALSE(card.strLines->Updating());
}

TEST_F(PeriodicCodeCardTest, ANameWithoutUnderscoreLoadsNoHistory)
{
    TPeriodicBudgCodeNameDocumentForm& card = OpenCard("<KCSRBOOK DocAction=\"Insert\"/>", "KCSRBOOK");
    EXPECT_EQ(card.CodePrefix(), "");
    // The code itself is accepted as usual, but without a prefix there is no classifier to ask, so
    // no read is sent and no lines appear.
    testsupport::TypeInto(card, "edtKCSR_CODE", "0110100000");
    EXPECT_EQ(card.cds_Doc_->FieldByName("KCSR_CODE").AsString(), "0110100000");
    EXPECT_TRUE(LineTexts(card).empty());
    EXPECT_TRUE(RequestsTo("KCSR", "read").empty());
}

TEST_F(PeriodicCodeCardTest, SavingWritesTheLinesAndTheCurrentBudget)
{
    pugi::xml_document stored;
    Stored(stored, "KCSR_BUDGET", "2022"); // a code of budget 13
    // Makes sure that the record really belongs to another budget; otherwise the check for "12"
    // after saving would prove nothing.
    ASSERT_STREQ(stored.document_element().attribute("BUDGET_ID").value(), "13");
    std::string record = stored.document_element().attribute("ID").as_string();
    pugi::xml_node root = stored.document_element();
    // Turns the stored record into the element the card expects for editing. Printing it raw keeps
    // it free of added white space.
    root.append_attribute("DocAction").set_value("Edit");
    std::ostringstream text;
    root.print(text, "", pugi::format_raw);
    TPeriodicBudgCodeNameDocumentForm& card = OpenCard(text.str());
    ASSERT_EQ(card.strLines->GetRecordCount(), 2);
    ASSERT_TRUE(card.OKClick());
    const std::string update = RequestsTo("REFERENCE", "update").back();
    // Saving writes the current budget over the one in the record: 13 goes in and 12 comes out.
    EXPECT_EQ(testsupport::RecordAttr(update, "BUDGET_ID"), "12");
    pugi::xml_document sent;
    sent.load_string(update.c_str());
    // The path runs from the request's root to the record, then to the line container and its
    // lines. Both lines must be sent, though none was changed.
    EXPECT_EQ(std::distance(sent.document_element().first_child().child("KCSR_BUDGET_LINE").children().begin(),
                            sent.document_element().first_child().child("KCSR_BUDGET_LINE").children().end()),
              2);
}

TEST_F(PeriodicCodeCardTest, EditingARowOfTheListReadsTheStoredCodeSoItsHistoryIsKept)
{
    TPeriodicBudgCodeNameForm& list = OpenList();
    // A code with two lines is chosen because the list shows one row per code. A card filled from
    // that row alone could not know both.
    RowOf(list, "0110100010"); // two lines
    const std::string id = list.cds->FieldByName("ID").AsString();
    Press(list, "EditAction");
    auto& card = dynamic_cast<TPeriodicBudgCodeNameDocumentForm&>(
        WindowOf(testsupport::Child(module.Get(), TPeriodicBudgCodeNameForm::EditChildName(std::stoll(id))).Get()));
    // One "get" request shows that the card was filled from the stored record and not from the
    // list row.
    EXPECT_EQ(RequestsTo("KCSR_BUDGET", "get").size(), 1u);
    ASSERT_EQ(card.strLines->GetRecordCount(), 2);
    ASSERT_TRUE(card.OKClick());
    pugi::xml_document doc;
    const pugi::xml_node lines = Stored(doc, "KCSR_BUDGET", id).first_child();
    // Saving replaces the stored history with the card's lines, so two lines after the save mean
    // that none was lost on the way through the card.
    EXPECT_EQ(std::distance(lines.children().begin(), lines.children().end()), 2);
}

} // namespace

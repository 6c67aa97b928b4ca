// The sources of changes of assignments and limits: the list by type of the
// current budget, the reference's budget filter, the card's sides by type
// and its checks, and the planning variant with code and name only.
#include "tests/books/execution/OneTableBookSession.h"

#include "books/execution/AssignSourceDocument_Form.h"
#include "books/execution/PlAssignSourceDocument_Form.h"

#include "platform/vcl/User.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using testsupport::Press;
using testsupport::RecordAttr;
using testsupport::TypeInto;
using testsupport::WindowOf;

// Fixture for the books of sources. The document opened last stays in a member, so a test can look
// up its children or pass it as the sender of an event while it works with the card reference. A
// second call of Card() in one test would replace that document.
class AssignSourceTest : public onetable::TOneTableSession {
protected:
    // Walks the rows the list currently shows, after its filter. The set drops order and
    // duplicates, so a comparison proves which sources are shown but not how they are sorted. The
    // cursor is left at the end, so a test that reads fields afterwards has to locate a row first.
    static std::set<std::string> Ids(deskpack::TStdListForm& list)
    {
        std::set<std::string> ids;
        for (list.cds->First(); !list.cds->Eof(); list.cds->Next())
            ids.insert(list.cds->FieldByName("ID").AsString());
        return ids;
    }
    // The record text becomes the card's data, and attributes left out are part of a test's setup.
    // The cast is to a reference, so a window of another class throws and fails the test at once.
    execution::TAssignSourceDocumentForm& Card(const std::string& record)
    {
        document = OpenDocument("ASSIGN_SOURCE", record);
        return dynamic_cast<execution::TAssignSourceDocumentForm&>(WindowOf(document.Get()));
    }
    com::ComPtr<host::IDocument> document;
};

TEST_F(AssignSourceTest, TheListShowsTheCurrentBudgetsSourcesOfTheChosenType)
{
    auto& list = OpenList<execution::TAssignSourceListForm>("ASSIGN_SOURCE");
    EXPECT_EQ(list.Caption(), "Источники изменения ассигнований и лимитов");
    struct Case {
        int Item;
        std::set<std::string> Shown; // source 4 is of budget 11
    };
    // Item 3 applies no type limit, while items 0 to 2 each leave one source. Source 4 is missing
    // even under item 3, which shows that the budget limit holds apart from the type.
    for (const Case& c : {Case{3, {"1", "2", "3"}}, Case{0, {"1"}}, Case{1, {"2"}}, Case{2, {"3"}}}) {
        SCOPED_TRACE(c.Item);
        list.rgType->SetItemIndex(c.Item);
        // The handler is called directly after the index is set, so the test doesn't depend on the
        // setter firing a click. Further down it gets a null sender, so it must not rely on
        // knowing which control was clicked.
        list.FilterControlClick(list.rgType);
        EXPECT_EQ(Ids(list), c.Shown);
    }
    list.rgType->SetItemIndex(3);
    list.FilterControlClick(nullptr);
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(static_cast<long long>(2))));
    EXPECT_EQ(list.cds->FieldByName("AS_TYPE").DisplayText(), "балансировка по источникам");
    EXPECT_EQ(list.cds->FieldByName("KI_CODE").AsString(), "01020000020000710") << "the profile's columns";
    // Leaves the state with all types first; otherwise index 3 after the restore would prove
    // nothing.
    list.rgType->SetItemIndex(0);
    Press(list, "act_RestoreFilter");
    EXPECT_EQ(list.rgType->ItemIndex(), 3);
}

TEST_F(AssignSourceTest, NeedBudgetLimitsTheReferenceFilterToTheCurrentBudget)
{
    struct Case {
        const char* Params;
        std::int64_t Budget;
    };
    // Only "1" gives the current budget, 12. Zero, an absent parameter and the non-numeric "x" all
    // end as -1, so a malformed value falls back to no budget limit instead of raising an error.
    for (const Case& c :
         {Case{"NEED_BUDGET=1", 12}, Case{"NEED_BUDGET=0", -1}, Case{"", -1}, Case{"NEED_BUDGET=x", -1}}) {
        execution::TAssignSourceFilter filter(c.Params);
        EXPECT_EQ(filter.BudgetID, c.Budget) << c.Params;
    }
}

TEST_F(AssignSourceTest, SwitchingTheTypeResetsAndLocksTheSideThatDoesNotBelongToIt)
{
    auto& card = Card(R"(<R ID="1" VERSION="1" BUDGET_ID="12" CODE="01" DESCRIPTION="Перераспределение" AS_TYPE="0"
        ESTIMATE_ID="1" RECIPIENT_ID="1" KFSR_CODE="0104" KCSR_CODE="0110000000" KVR_CODE="121" KESR_CODE="211"
        KADMR_CODE="001" KDF_CODE="0" KDE_CODE="0" KDR_CODE="0"/>)");
    EXPECT_EQ(card.Caption(), "Редактирование источника изменения ассигнований и лимитов");
    // Type 0 belongs to the expense side, so the estimate is open for input and the source
    // coordinates are locked. Type 1 is the reverse.
    EXPECT_FALSE(card.cmb_Estimate->ReadOnly());
    EXPECT_TRUE(card.SrcCoordinateForm->ReadOnly());
    EXPECT_EQ(card.DocField("KFSR_CODE").AsString(), "0104");

    card.rgType->SetItemIndex(1);
    card.rgTypeClick(card.rgType);
    EXPECT_TRUE(card.cmb_Estimate->ReadOnly());
    // The two kinds of field are reset differently: references become null, while classification
    // codes return to their default of zeros, here "0104" to "0000".
    EXPECT_TRUE(card.DocField("ESTIMATE_ID").IsNull());
    EXPECT_TRUE(card.DocField("RECIPIENT_ID").IsNull());
    EXPECT_EQ(card.DocField("KFSR_CODE").AsString(), "0000") << "the default code is back";
    EXPECT_FALSE(card.SrcCoordinateForm->ReadOnly());

    card.rgType->SetItemIndex(0);
    card.rgTypeClick(card.rgType);
    EXPECT_FALSE(card.cmb_Estimate->ReadOnly());
    EXPECT_TRUE(card.DocField("ESTIMATE_ID").IsNull()) << "earlier values are not restored";
    // Drops the requests made while opening the card, so the empty list checked at the end speaks
    // for the press alone.
    server.ClearRequests();
    // The expectation is set before the press because the message box comes up while the press is
    // still running.
    ExpectMessage("Введите бланк расходов");
    Press(card, "actOK");
    EXPECT_EQ(card.ActiveControl(), card.cmb_Estimate);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(AssignSourceTest, TheBudgetButtonOfTheTypesSideOpensItsBudgetLinesOnce)
{
    // A book of this module stands in for the budget lines of the other.
    kernel->OverrideClass(testsupport::TObjectKind::Reference, "ESTIMATE", "AssignSourceReference");
    auto& card = Card(R"(<R ID="1" VERSION="1" BUDGET_ID="12" CODE="01" DESCRIPTION="Перераспределение" AS_TYPE="0"
        ESTIMATE_ID="1" KFSR_CODE="0104"/>)");
    // The enabled state is worked out in the action's update, so the test runs it by hand before
    // reading the result.
    card.ZuzIziduvViewAction->Update();
    card.SrcBudgetViewAction->Update();
    EXPECT_TRUE(card.ZuzIziduvViewAction->Enabled());
    EXPECT_FALSE(card.SrcBudgetViewAction->Enabled()) << "type 0 has no source line";
    Press(card, "ZuzIziduvViewAction");
    auto child = testsupport::Child(document.Get(), "ZuzIziduvRef");
    std::vector<std::string> params;
    for (const testsupport::TCreation& c : kernel->Creations())
        if (c.ChildName == "ZuzIziduvRef")
            params.push_back(c.Params);
    // Checks the creations made under this child name: there is one, and it carries the card's
    // ESTIMATE_ID. The second press is then judged by comparing child pointers.
    EXPECT_EQ(params, (std::vector<std::string>{"ESTIMATE_ID=1"}));
    Press(card, "ZuzIziduvViewAction");
    EXPECT_EQ(testsupport::Child(document.Get(), "ZuzIziduvRef").Get(), child.Get()) << "the child is reused";
    // Its choice (the preselected line: source 1) comes into the card.
    card.DocField("KFSR_CODE").SetAsString("9999");
    auto& lines = dynamic_cast<deskpack::TStdListForm&>(WindowOf(child.Get()));
    ASSERT_TRUE(lines.cds->Locate("ID", rtl::Variant(static_cast<long long>(1))));
    // Selecting copies the chosen line's codes into the card: "9999", set just before, is
    // overwritten by "0104", and KCSR_CODE, which the opened record didn't have, is filled in.
    Press(lines, "SelectAction");
    EXPECT_EQ(card.DocField("KFSR_CODE").AsString(), "0104");
    EXPECT_EQ(card.DocField("KCSR_CODE").AsString(), "0110000000");
    // Its other events are not the card's to act on.
    bool handled = false;
    card.NotifyEvent(child.Get(), 5, rtl::Variant(), handled);
    EXPECT_TRUE(handled);
}

TEST_F(AssignSourceTest, TheCardChecksInOrderAndWritesTypeAndCounteragent)
{
    // Code and name are both empty, so the order of the messages shows which check runs first.
    // Each refusal also moves the focus to the field at fault.
    auto& card = Card(R"(<R ID="3" VERSION="1" BUDGET_ID="12" CODE="" DESCRIPTION="" COUNTERAGENT_ID=""/>)");
    EXPECT_EQ(card.rgType->ItemIndex(), 0) << "a record without AS_TYPE is of type 0";
    card.rgType->SetItemIndex(2);
    card.rgTypeClick(card.rgType);
    server.ClearRequests();
    ExpectMessage("Введите код источника");
    Press(card, "actOK");
    EXPECT_EQ(card.ActiveControl(), card.edtCode);
    TypeInto(card, "edtCode", "03");
    ExpectMessage("Введите наименование источника");
    Press(card, "actOK");
    EXPECT_EQ(card.ActiveControl(), card.edtDescription);
    TypeInto(card, "edtDescription", "Уточнение");
    // Covers both refused attempts, as the log was last cleared before the first one.
    EXPECT_TRUE(Requests().empty());
    Press(card, "OKButton"); // type 2 needs code and name only
    const auto updates = RequestsTo("REFERENCE", "update");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(RecordAttr(updates[0], "AS_TYPE"), "2");
    // The record was opened with an empty counteragent, and the update carries "0" in its place.
    EXPECT_EQ(RecordAttr(updates[0], "COUNTERAGENT_ID"), "0");
    EXPECT_EQ(RecordAttr(updates[0], "CODE"), "03");
    EXPECT_EQ(RecordAttr(updates[0], "DESCRIPTION"), "Уточнение");
}

TEST_F(AssignSourceTest, ANewSourceStartsAsOtherWithBothSidesLockedAndCanBeSaved)
{
    auto& list = OpenList<execution::TAssignSourceListForm>("ASSIGN_SOURCE");
    auto& card = NewCard<execution::TAssignSourceDocumentForm>(list);
    EXPECT_EQ(card.Caption(), "Новый источник изменения ассигнований и лимитов");
    // A new card starts at type 2, unlike an existing record without AS_TYPE, which opens as type
    // 0. Type 2 uses neither side, hence both locks.
    EXPECT_EQ(card.rgType->ItemIndex(), 2);
    EXPECT_TRUE(card.cmb_Estimate->ReadOnly());
    EXPECT_TRUE(card.SrcCoordinateForm->ReadOnly());
    TypeInto(card, "edtCode", "09");
    TypeInto(card, "edtDescription", "Новый источник");
    server.ClearRequests();
    Press(card, "OKButton");
    EXPECT_FALSE(card.Visible());
    const auto inserts = RequestsTo("REFERENCE", "insert");
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(RecordAttr(inserts[0], "AS_TYPE"), "2");
}

TEST_F(AssignSourceTest, ThePlanningVariantShowsCodeAndNameOnly)
{
    auto& list = OpenList<execution::TPlAssignSourceListForm>("PL_ASSIGN_SOURCE");
    EXPECT_EQ(list.cds->FindField("KI_CODE"), nullptr) << "no classification columns";
    EXPECT_FALSE(list.cdsTYPE->Visible());
    EXPECT_FALSE(list.act_RestoreFilter->Visible());
    EXPECT_EQ(list.cdsDESCRIPTION->DisplayLabel(), "Наименование источника");
    // The negative ID marks a record not stored yet, so OK sends an insert and not an update.
    auto doc = OpenDocument("PL_ASSIGN_SOURCE", R"(<R ID="-3" CODE="03" DESCRIPTION="Уточнение"/>)");
    auto& card = dynamic_cast<execution::TPlAssignSourceDocumentForm&>(WindowOf(doc.Get()));
    EXPECT_FALSE(card.rgType->Visible());
    EXPECT_FALSE(card.gbExpense->Visible());
    server.ClearRequests();
    Press(card, "OKButton");
    const auto inserts = RequestsTo("REFERENCE", "insert");
    ASSERT_EQ(inserts.size(), 1u);
    // The type control is hidden and the record names no type, yet the insert must carry type 2,
    // or the source would be saved without a usable type.
    EXPECT_EQ(RecordAttr(inserts[0], "AS_TYPE"), "2");
}

TEST_F(AssignSourceTest, ARowOfThePlanningListOpensAndSavesOverTheSourcesRecord)
{
    auto& list = OpenList<execution::TPlAssignSourceListForm>("PL_ASSIGN_SOURCE");
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(3LL)));
    Press(list, "EditAction");
    // The card opened from a row is a child of the list's module, named "Edit_" plus the row's ID.
    auto& card = WindowOf(testsupport::Child(module.Get(), "Edit_3").Get());
    TypeInto(card, "edtCode", "33");
    Press(card, "OKButton"); // a refusal would be a message box no one expects
    ASSERT_EQ(RequestsTo("REFERENCE", "update").size(), 1u);
    // Reads the record back under ASSIGN_SOURCE although it was edited through PL_ASSIGN_SOURCE.
    // This proves that both books work on the same stored record, which the request alone would
    // not show.
    const std::string stored = server.Handle(R"(<REFERENCE action="get" ref_name="ASSIGN_SOURCE" ID="3"/>)");
    EXPECT_NE(stored.find(R"(CODE="33")"), std::string::npos) << stored;
    EXPECT_NE(stored.find(R"(VERSION="2")"), std::string::npos) << stored;
    // A new planning source lands among the sources as well.
    auto doc = OpenDocument("PL_ASSIGN_SOURCE", R"(<R CODE="09" DESCRIPTION="Резервный фонд"/>)");
    Press(WindowOf(doc.Get()), "OKButton");
    const std::string all = server.Handle(R"(<DATASTORE action="load" provider="ASSIGN_SOURCE" packet_size="-1"/>)");
    EXPECT_NE(all.find(R"(DESCRIPTION="Резервный фонд")"), std::string::npos) << all;
}

TEST_F(AssignSourceTest, TheInfoButtonsShowTheSidesBudgetLineByItsCodes)
{
    auto& card = Card(R"(<R DocAction="Edit" ID="2" VERSION="1" BUDGET_ID="12" CODE="02" DESCRIPTION="Кредиты" )"
                      R"(AS_TYPE="1" KADMI_CODE="001" KI_CODE="01020000020000710" KESI_CODE="710" KDI_CODE="0"/>)");
    // The codes are shown in groups. 01020000020000710 is cut into 2, 2, 2, 2, 2, 4 and 3 digits,
    // giving 01.02.00.00.02.0000.710, and the ten zeros of the expense article into 2, 1, 2 and 5.
    // Both buttons stay enabled whatever the card's type, so the unused side has to format its
    // zeros too.
    const struct {
        const char* Action;
        const char* Shown;
    } cases[] = {
        {"SrcBudgetInfoAction", "Строка бюджета по источникам\nАдминистратор источников: 001\nКод источника: "
                                "01.02.00.00.02.0000.710"},
        // The expense side of a type 1 source holds the zero codes.
        {"ZuzIziduvInfoAction", "Строка бюджета по расходам\nРаздел, подраздел: 00.00\nЦелевая статья: "
                                "00.0.00.00000\nВид расходов: 000"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(testsupport::Find<vcl::TAction>(card, c.Action).Enabled()) << c.Action;
        ExpectMessage(c.Shown);
        Press(card, c.Action);
    }
}

} // namespace

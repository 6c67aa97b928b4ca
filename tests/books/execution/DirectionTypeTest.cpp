// The expense-obligation types as a tree, the type card, and the simple
// list of obligations limited to the current budget and given types.
#include "tests/books/execution/OneTableBookSession.h"

#include "books/execution/DirectionListSimple_Form.h"
#include "books/execution/DirectionType_Form.h"

#include "platform/deskpack/StdItemsTreeReferenceForm.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/User.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using testsupport::Press;
using testsupport::RecordAttr;
using testsupport::TypeInto;
using testsupport::WindowOf;

// The tree's nodes by ID, "5(7 9) 3": each node's children in brackets.
std::string IdOutline(const vcl::TTreeNode* first)
{
    // Siblings are joined by spaces and children added by recursion, so one string checks order
    // and nesting together. A null first node gives an empty string, and a node of another class
    // shows as "?" instead of failing the cast.
    std::string out;
    for (const vcl::TTreeNode* n = first; n; n = n->GetNextSibling()) {
        if (!out.empty())
            out += ' ';
        const auto* node = dynamic_cast<const deskpack::TStdRefTreeNode*>(n);
        out += node ? std::to_string(node->ID()) : "?";
        if (n->Count())
            out += "(" + IdOutline(n->GetFirstChild()) + ")";
    }
    return out;
}

// Fixture for the type tree and the simple list. OpenTree() keeps the module in the inherited
// member, which the tests also use to find the window again or to send events as a sender that is
// not a card.
class DirectionTypeTest : public onetable::TOneTableSession {
protected:
    execution::TDirectionTypeListForm& OpenTree(const std::string& params = {})
    {
        module = OpenModule("DIRECTIONTYPE", params);
        return dynamic_cast<execution::TDirectionTypeListForm&>(WindowOf(module.Get()));
    }
    static std::set<std::string> Ids(deskpack::TStdListForm& list)
    {
        std::set<std::string> ids;
        // Leaves the cursor at the end of the list and loses the row order; only membership is
        // compared.
        for (list.cds->First(); !list.cds->Eof(); list.cds->Next())
            ids.insert(list.cds->FieldByName("ID").AsString());
        return ids;
    }
};

TEST_F(DirectionTypeTest, TheTreeShowsSubtypesInIdOrderBelowTheirParentsAndLeavesOrphansOut)
{
    auto& tree = OpenTree();
    EXPECT_EQ(tree.Caption(), "Типы расходных обязательств");
    // 5 at the top with 7 then 9 (stored 9 first); 3 has no parent; 20's
    // parent 99 does not exist.
    EXPECT_EQ(IdOutline(tree.TreeView->Items().GetFirstNode()), "3 5(7 9)");
    EXPECT_EQ(tree.FindNode(5)->Text(), "Закон субъекта Российской Федерации");
    // An orphan gets no node at all, so looking it up gives null.
    EXPECT_EQ(tree.FindNode(20), nullptr);

    // A grandchild goes below its parent, to any depth.
    server.AppServer().LoadDataText(R"(<DATA book="DIRECTIONTYPE">
        <ROW ID="5" VERSION="1" BUDGET_ID="12" DESCRIPTION="Закон"/>
        <ROW ID="7" VERSION="1" BUDGET_ID="12" PARENT_ID="5" DESCRIPTION="Закон о поддержке"/>
        <ROW ID="8" VERSION="1" BUDGET_ID="12" PARENT_ID="7" DESCRIPTION="Порядок"/>
        <ROW ID="2" VERSION="1" BUDGET_ID="12" PARENT_ID="8" DESCRIPTION="Приложение"/>
        <ROW ID="4" VERSION="1" BUDGET_ID="12" PARENT_ID="4" DESCRIPTION="Сам себе родитель"/>
        </DATA>)",
                                    "types");
    // The loaded rows reach the tree only on this refresh. Type 2 sits below 8 although its ID is
    // lower, so building in ID order alone can't assume that a parent already has its node. Type 4
    // names itself as parent and must be left out without an endless descent.
    tree.RefreshData();
    EXPECT_EQ(IdOutline(tree.TreeView->Items().GetFirstNode()), "5(7(8(2)))");
}

TEST_F(DirectionTypeTest, ClosingTheTreeHidesIt)
{
    auto& tree = OpenTree();
    tree.Close();
    // Lets messages queued by the close run first; a window freed through the queue would
    // otherwise still pass the checks below.
    ProcessMessages();
    EXPECT_FALSE(tree.Visible());
    EXPECT_EQ(testsupport::FindWindowOf(module.Get()), &tree) << "the window is kept";
    tree.Show();
    EXPECT_TRUE(tree.Visible());
}

TEST_F(DirectionTypeTest, TheTypeCardNeedsANameAndWritesItsParentBackUnchanged)
{
    auto doc = OpenDocument(
        "DIRECTIONTYPE", R"(<R ID="7" VERSION="1" PARENT_ID="5" CODE="11" DESCRIPTION="Закон" ORGNAME="Собрание"/>)");
    auto& card = dynamic_cast<execution::TDirectionTypeForm&>(WindowOf(doc.Get()));
    EXPECT_EQ(card.Caption(), "Тип расходного обязательства");
    EXPECT_TRUE(card.edtParentType->ReadOnly());
    EXPECT_EQ(rtl::VarToStr(card.edtParentType->KeyValue()), "5");
    // The record carries only the parent's ID, 5; the name shown comes from looking that ID up.
    EXPECT_EQ(card.edtParentType->Text(), "Закон субъекта Российской Федерации");

    // Blanks alone count as an empty name.
    TypeInto(card, "edtDescription", "   ");
    // Puts the focus on a control the check has no reason to choose, so any move by the check
    // would show.
    vcl::user::Focus(*card.CancelButton);
    server.ClearRequests();
    ExpectMessage("Поле \"Тип документа\" должно быть заполнено");
    Press(card, "actOK");
    EXPECT_EQ(card.ActiveControl(), card.CancelButton) << "the check moves no focus";
    EXPECT_TRUE(Requests().empty());

    TypeInto(card, "edtDescription", "Закон о мерах поддержки");
    Press(card, "OKButton");
    const auto updates = RequestsTo("REFERENCE", "update");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(RecordAttr(updates[0], "PARENT_ID"), "5");
    // The opened record has no BUDGET_ID; the card adds the current budget when saving.
    EXPECT_EQ(RecordAttr(updates[0], "BUDGET_ID"), "12");
    // Trimmed so that padding around the code doesn't matter to the check.
    EXPECT_EQ(rtl::Trim(RecordAttr(updates[0], "CODE")), "11");
    EXPECT_EQ(RecordAttr(updates[0], "DESCRIPTION"), "Закон о мерах поддержки");
}

TEST_F(DirectionTypeTest, TheSimpleListShowsTheCurrentBudgetsObligationsOfTheGivenTypes)
{
    struct Case {
        std::string Params;
        std::set<std::string> Shown;
        bool Locked;
    };
    // A given list both filters and locks the type edit. An empty value behaves like an absent
    // one: all obligations of the current budget are shown and the edit stays open.
    const Case cases[] = {
        // 105 is of budget 11; 101 of type 1 and 104 of type 31 are not of 3 or 12.
        {rtl::CallParamsText({{"DIRECTIONTYPE_LIST", "3,12"}}), {"102", "103"}, true},
        {"DIRECTIONTYPE_LIST=", {"101", "102", "103", "104", "106", "107"}, false},
        {"", {"101", "102", "103", "104", "106", "107"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Params);
        auto& list = OpenList<execution::TDirectionListSimpleForm>("DIRECTION", c.Params);
        EXPECT_EQ(list.Caption(), "Список расходных обязательств");
        EXPECT_EQ(Ids(list), c.Shown);
        EXPECT_EQ(list.reDirectionType->ReadOnly(), c.Locked);
        EXPECT_FALSE(list.NewAction->Visible());
        EXPECT_FALSE(list.DeleteAction->Enabled());
        // Closes this case's windows so the next one opens a list with its own parameters.
        kernel->CloseAll();
    }
}

TEST_F(DirectionTypeTest, TheSimpleListFollowsItsTypeEditAndRefreshesWhenACardSaves)
{
    auto& list = OpenList<execution::TDirectionListSimpleForm>("DIRECTION");
    list.reDirectionType->SetValue(rtl::Variant("7,9"), "Законы");
    // Setting the value is followed by an explicit filter call, again with a null sender, to apply
    // types 7 and 9.
    list.FilterControlClick(nullptr);
    EXPECT_EQ(Ids(list), (std::set<std::string>{"106", "107"}));

    // An obligation saved elsewhere appears after event 0 from a card.
    server.AppServer().LoadDataText(R"(<DATA book="DIRECTION">
        <ROW ID="106" VERSION="1" BUDGET_ID="12" DIRECTIONTYPE_ID="7" DESCRIPTION="А"/>
        <ROW ID="108" VERSION="1" BUDGET_ID="12" DIRECTIONTYPE_ID="9" DESCRIPTION="Б"/>
        </DATA>)",
                                    "directions");
    // This card serves only as the sender of the event; nothing is saved through it.
    auto card = OpenDocument("DIRECTIONTYPE", R"(<R ID="-1"/>)");
    bool handled = false;
    list.NotifyEvent(card.Get(), host::EVENT_SAVED, rtl::Variant(), handled);
    // The reload keeps the type filter: 107 is gone from the data, while 108 is new and of type 9.
    EXPECT_EQ(Ids(list), (std::set<std::string>{"106", "108"}));
    // Not from a card: nothing is reloaded.
    server.ClearRequests();
    // The same event sent by the list's own module must cause no load, so the sender decides and
    // not the event number alone.
    list.NotifyEvent(module.Get(), host::EVENT_SAVED, rtl::Variant(), handled);
    EXPECT_TRUE(RequestsTo("DATASTORE", "load").empty());
}

} // namespace

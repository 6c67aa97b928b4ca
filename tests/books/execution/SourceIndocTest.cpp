// The sources of changes of budget assignments by revenues and by sources
// of financing: the current budget's rows or every budget's, multiple
// selection, and the card's code and checks.
#include "tests/books/execution/OneTableBookSession.h"

#include "books/execution/SourceIndocDocument_Form.h"
#include "books/execution/SourceSrcdocDocument_Form.h"

#include "platform/vcl/User.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using testsupport::Press;
using testsupport::RecordAttr;
using testsupport::TypeInto;
using testsupport::WindowOf;

// Both references are tested through the list and card windows they open, and the filter is tested
// by itself. The session supplies the opening helpers, the server and the expected messages. This
// class adds only a way to read which rows a list shows.
class SourceIndocTest : public onetable::TOneTableSession {
protected:
    static std::set<std::string> Ids(deskpack::TStdListForm& list)
    {
        std::set<std::string> ids;
        // The walk leaves the dataset past its last row, so a caller that needs a current row must
        // locate it again. The set drops order and repeats: the tests check which rows are shown,
        // not how they are sorted.
        for (list.cds->First(); !list.cds->Eof(); list.cds->Next())
            ids.insert(list.cds->FieldByName("ID").AsString());
        return ids;
    }
};

TEST_F(SourceIndocTest, BothListsShowTheCurrentBudgetOrEveryBudgetByTheSwitchFoundAsText)
{
    struct Case {
        const char* RefName;
        const char* Caption;
        const char* Params;
        std::set<std::string> Shown;
        bool Multi;
    };
    // The switch is searched for as text: XMULTIBUDGET=1 is another name, yet it contains
    // MULTIBUDGET=1 and so adds row 2 to the list. MULTISELECT=1 likewise works behind another
    // parameter.
    const Case cases[] = {
        {"SOURCE_INDOC", "Источники изменения бюджетных назначений по доходам", "", {"1", "2"}, false},
        {"SOURCE_INDOC",
         "Источники изменения бюджетных назначений по доходам",
         "MULTIBUDGET=1",
         {"1", "2", "3"},
         false},
        {"SOURCE_INDOC", "Источники изменения бюджетных назначений по доходам", "A=1,MULTISELECT=1", {"1", "2"}, true},
        {"SOURCE_SRCDOC", "Источники изменения бюджетных назначений по источникам", "", {"1"}, false},
        {"SOURCE_SRCDOC",
         "Источники изменения бюджетных назначений по источникам",
         "XMULTIBUDGET=1",
         {"1", "2"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.RefName) + " " + c.Params);
        // One form class serves both references; the reference name selects the caption and the
        // rows.
        auto& list = OpenList<execution::TSourceIndocListForm>(c.RefName, c.Params);
        EXPECT_EQ(list.Caption(), c.Caption);
        EXPECT_EQ(Ids(list), c.Shown);
        EXPECT_EQ(list.Grid->AlternateSelection(), c.Multi);
        kernel->CloseAll();
    }
}

TEST_F(SourceIndocTest, TheReferenceFilterKeepsToTheCurrentBudgetUnlessAllAreAsked)
{
    execution::TSourceSrcdocFilter filter("");
    EXPECT_EQ(filter.BudgetID, 12);
    // -1 stands for every budget. The same object is restored again below, so the next step also
    // shows that Restore puts 12 back instead of leaving -1.
    filter.Restore("MULTIBUDGET=1");
    EXPECT_EQ(filter.BudgetID, -1);
    filter.Restore("MULTIBUDGET=0");
    EXPECT_EQ(filter.BudgetID, 12);
    // An unclosed quote must not make Restore throw.
    filter.Restore("\"broken");
    EXPECT_EQ(filter.BudgetID, 12);
}

TEST_F(SourceIndocTest, TheCardsReadTheCodeAsANumberAndCheckInOrder)
{
    auto doc = OpenDocument("SOURCE_SRCDOC", R"(<R ID="-1" DESCRIPTION=""/>)");
    // The reference cast throws if another window class was opened, so the test stops here.
    auto& card = dynamic_cast<execution::TSourceIndocDocumentForm&>(WindowOf(doc.Get()));
    EXPECT_EQ(card.Caption(), "Новый источник изменения бюджетных назначений по источникам");
    EXPECT_EQ(card.edt_Code->Text(), "0") << "an element without CODE shows 0";
    TypeInto(card, "edt_Code", "1234");
    EXPECT_EQ(card.edt_Code->Text(), "123") << "four digits cannot be typed";

    server.ClearRequests();
    ExpectMessage("Введите описание источника");
    Press(card, "actOK");
    EXPECT_EQ(card.ActiveControl(), card.edt_Description);
    // The description is still empty, yet the message is now about the code: the code is checked
    // first, and the description was reported above only because the code was 123.
    TypeInto(card, "edt_Code", "");
    ExpectMessage("Введите код источника");
    Press(card, "actOK");
    EXPECT_EQ(card.ActiveControl(), card.edt_Code);
    // Neither refused press may reach the server.
    EXPECT_TRUE(Requests().empty());

    TypeInto(card, "edt_Code", "77");
    TypeInto(card, "edt_Description", "Погашение кредитов");
    Press(card, "OKButton");
    const auto inserts = RequestsTo("REFERENCE", "insert");
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(testsupport::RequestAttr(inserts[0], "ref_name"), "SOURCE_SRCDOC");
    EXPECT_EQ(RecordAttr(inserts[0], "CODE"), "77");
    EXPECT_EQ(RecordAttr(inserts[0], "DESCRIPTION"), "Погашение кредитов");

    // A stored code that is not a number is shown as 0, just like a missing one.
    auto stored = OpenDocument("SOURCE_INDOC", R"(<R ID="2" VERSION="1" CODE="x" DESCRIPTION="Поступления"/>)");
    auto& revenue = WindowOf(stored.Get());
    EXPECT_EQ(revenue.Caption(), "Редактирование источника изменения бюджетных назначений по доходам");
    EXPECT_EQ(dynamic_cast<execution::TSourceIndocDocumentForm&>(revenue).edt_Code->Text(), "0");
}

} // namespace

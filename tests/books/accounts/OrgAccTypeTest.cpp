// The account types as a user and a calling book meet them: the list hides
// the caller's disabled types item by item and refuses a marked one with
// the types that may be chosen; the card stores the typed number as the
// record's ID and refuses a number of 0 or less.
#include "books/accounts/OrgAccTypeDocument_Form.h"
#include "books/accounts/OrgAccTypeList_Form.h"

#include "tests/support/BookSession.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using accounts::TOrgAccTypeDocumentForm;
using accounts::TOrgAccTypeListForm;
using ::testing::ElementsAreArray;
using testsupport::Press;
using testsupport::RecordAttr;
using testsupport::TypeInto;
using testsupport::WindowOf;

using Ids = std::vector<std::int64_t>;

class OrgAccTypeTest : public testsupport::TBookSession {
protected:
    TOrgAccTypeListForm& OpenList(const std::string& params)
    {
        reference = OpenReference("ORGACCTYPE", params);
        return dynamic_cast<TOrgAccTypeListForm&>(WindowOf(reference.Get()));
    }
    static Ids Shown(TOrgAccTypeListForm& list)
    {
        Ids ids;
        for (int i = 0; i < list.cds->RecordCount(); ++i)
            ids.push_back(list.cds->DataStore()->HandleInt(list.cds->HandleAt(i), 0));
        return ids;
    }
    com::ComPtr<host::IReference> reference;
};

TEST_F(OrgAccTypeTest, DisabledTypesAreHiddenItemByItemAndAMarkedOneIsRefused)
{
    struct TCase {
        const char* Disabled;
        Ids Shown;
        std::int64_t Marked; // a disabled type marked in the grid
        const char* Allowed; // the refusal's list
    };
    const std::vector<TCase> cases = {
        {"", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0, ""},
        {"1,4,6,7", {2, 3, 5, 8, 9, 10}, 4, "2,3,5"},
        {"2,3,4,6,7,8,9", {1, 5, 10}, 9, "1 и/или 5"},
        {"10,4", {1, 2, 3, 5, 6, 7, 8, 9}, 10, "1,2,3,5,6,7,8,9"},
        {"1", {2, 3, 4, 5, 6, 7, 8, 9, 10}, 1, "2,3,4,5,6,7,8,9,10"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string("DISABLED_LIST ") + c.Disabled);
        TOrgAccTypeListForm& list = OpenList(*c.Disabled ? "\"DISABLED_LIST=" + std::string(c.Disabled) + "\"" : "");
        EXPECT_EQ(list.Caption(), "Типы счетов организаций");
        EXPECT_THAT(Shown(list), ElementsAreArray(c.Shown));
        if (!c.Marked)
            continue;
        // A shown type and a disabled one marked: nothing is chosen.
        nucpack::TNDataStore& store = *list.cds->DataStore();
        const auto rowOf = [&](std::int64_t type) {
            for (int i = 0; i < store.GetRecordCount(); ++i)
                if (store.HandleInt(store.HandleOf(i), 0) == type)
                    return store.RowIdOfHandle(store.HandleOf(i));
            return std::int64_t{-1};
        };
        list.Grid->SelectedRows().Add(rowOf(c.Shown.front()));
        list.Grid->SelectedRows().Add(rowOf(c.Marked));
        ExpectMessage(std::string("Можно выбирать типы счетов только ") + c.Allowed + "!");
        Press(list, "SelectAction");
        user.Verify();
        EXPECT_TRUE(list.Visible()) << "the list stays open, nothing handed back";
        list.Grid->SelectedRows().Clear();
    }
}

TEST_F(OrgAccTypeTest, TheListOffersNoNewRecordAndNoCopy)
{
    TOrgAccTypeListForm& list = OpenList("");
    EXPECT_FALSE(list.NewAction->Enabled());
    EXPECT_FALSE(list.NewAction->Visible());
    EXPECT_FALSE(list.CopyAction->Enabled());
}

TEST_F(OrgAccTypeTest, TheTypedNumberBecomesTheIdAndReopensReadOnly)
{
    auto doc = OpenDocument("ORGACCTYPE", R"(<ORGACCTYPE DocAction="Insert" ID="-1"/>)");
    auto& card = dynamic_cast<TOrgAccTypeDocumentForm&>(WindowOf(doc.Get()));
    EXPECT_EQ(card.Caption(), "Новый тип счета");
    EXPECT_FALSE(card.NumberEdit->ReadOnly());
    TypeInto(card, "NumberEdit", "12");
    TypeInto(card, "NameEdit", "Счет для расчетов по доверенности");
    Press(card, "OKButton");
    const std::vector<std::string> inserts = RequestsTo("ORGACCTYPE", "insert");
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(RecordAttr(inserts[0], "ID"), "12");
    EXPECT_EQ(RecordAttr(inserts[0], "CAPTION"), "Счет для расчетов по доверенности");

    auto again = OpenDocument("ORGACCTYPE", R"(<ORGACCTYPE DocAction="Edit" ID="12" VERSION="1" CAPTION="x"/>)");
    auto& reopened = dynamic_cast<TOrgAccTypeDocumentForm&>(WindowOf(again.Get()));
    EXPECT_EQ(reopened.Caption(), "Редактирование типа счета 12");
    EXPECT_TRUE(reopened.NumberEdit->ReadOnly());
    EXPECT_EQ(reopened.NumberEdit->AsInteger(), 12);
}

TEST_F(OrgAccTypeTest, ANumberOfZeroOrLessIsRefusedAndNothingIsSent)
{
    for (const char* number : {"0", "-3"}) {
        SCOPED_TRACE(number);
        auto doc = OpenDocument("ORGACCTYPE", R"(<ORGACCTYPE DocAction="Insert" ID="-1"/>)");
        auto& card = dynamic_cast<TOrgAccTypeDocumentForm&>(WindowOf(doc.Get()));
        TypeInto(card, "NumberEdit", number);
        TypeInto(card, "NameEdit", "Тип");
        ExpectMessage("Номер типа счета должен быть целым числом больше 0");
        Press(card, "OKButton");
        user.Verify();
        EXPECT_TRUE(RequestsTo("ORGACCTYPE", "insert").empty());
        EXPECT_TRUE(card.Visible());
    }
}

} // namespace

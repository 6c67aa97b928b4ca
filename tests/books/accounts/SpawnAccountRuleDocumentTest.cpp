// The spawn rules: the card's defaults, its reactions to the book, balance
// account, account type and asset, its checks and what it stores; the list
// of the current budget's rules.
#include "books/accounts/SpawnAccRuleList_Form.h"
#include "books/accounts/SpawnAccountRuleDocument_Form.h"

#include "tests/support/BookSession.h"

#include "platform/xml/XmlDom.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>
#include <string>

namespace {

using accounts::Tfrm_SpawnAccountRuleDocument;
using ::testing::HasSubstr;
using testsupport::Press;
using testsupport::RecordAttr;
using testsupport::TypeInto;
using testsupport::WindowOf;

// The fixture opens cards from XML, changes their fields through the dataset and reads back what
// they would store. doc holds the current document, and the next Open replaces it.
class SpawnAccountRuleDocumentTest : public testsupport::TBookSession {
protected:
    // The default record carries an Insert action and no values, so whatever a test then finds in
    // the card comes from the card's own defaults.
    Tfrm_SpawnAccountRuleDocument& Open(const std::string& record = "<SPAWN_ACC_RULE DocAction=\"Insert\"/>")
    {
        doc = OpenDocument("SPAWN_ACC_RULE", record);
        return dynamic_cast<Tfrm_SpawnAccountRuleDocument&>(WindowOf(doc.Get()));
    }
    // A stored rule of the sample data.
    Tfrm_SpawnAccountRuleDocument& OpenStored(std::int64_t id)
    {
        return Open(server.AppServer().FindRecord("SPAWN_ACC_RULE", id)->Xml());
    }
    // Writes through the dataset field, which sets off the card's reaction to it. A browsing
    // dataset is first put into edit; one already inserting or editing is left as it is, and
    // nothing is posted.
    static void Set(Tfrm_SpawnAccountRuleDocument& card, const char* field, std::int64_t value)
    {
        if (card.cds->State() == nucpack::TDataSetState::dsBrowse)
            card.cds->Edit();
        card.Fld(field).SetAsLargeInt(value);
    }
    // Lets the card write itself into an empty element and returns the attributes. In the result,
    // at() throws on a missing attribute where [] yields an empty string, so a value expected to
    // be empty is better read with at().
    static std::map<std::string, std::string> Written(Tfrm_SpawnAccountRuleDocument& card)
    {
        xml::Document d;
        xml::Element e = d.appendChild(d.createElement("SPAWN_ACC_RULE"));
        card.FormToXML(e);
        std::map<std::string, std::string> attrs;
        for (const xml::Attribute& a : e.attributes())
            attrs[a.name()] = a.value();
        return attrs;
    }
    static std::string Text(const nucpack::TNField& field) { return field.IsNull() ? "<null>" : field.AsString(); }
    com::ComPtr<host::IDocument> doc;
};

TEST_F(SpawnAccountRuleDocumentTest, ANewRuleOpensClearedAndActive)
{
    auto& card = Open();
    EXPECT_EQ(card.Caption(), accounts::SNewSpawnRule);
    EXPECT_FALSE(card.cbx_Budget->Checked());
    EXPECT_FALSE(card.cbx_Distributive->Checked());
    EXPECT_FALSE(card.cbx_Distributive->Enabled());
    EXPECT_EQ(card.cmbBalanceType->ItemIndex(), 0);
    EXPECT_EQ(card.cmbBalanceType->Text(), "Активный");
    EXPECT_EQ(Text(card.Fld("BALANCE_TYPE")), "1");
    EXPECT_TRUE(card.cmb_AccAssetKind->ReadOnly());
    EXPECT_TRUE(card.cmb_AccAsset->ReadOnly());
    // The budget flag rules the distributive one.
    Press(card, "cbx_Budget");
    EXPECT_TRUE(card.cbx_Distributive->Enabled());
    Press(card, "cbx_Distributive");
    EXPECT_TRUE(card.cbx_Distributive->Checked());
    // Clearing the budget flag has to clear the distributive one as well; merely disabling it
    // would leave a tick the user can't remove.
    Press(card, "cbx_Budget");
    EXPECT_FALSE(card.cbx_Distributive->Checked());
    EXPECT_FALSE(card.cbx_Distributive->Enabled());

    auto& stored = OpenStored(20002);
    EXPECT_EQ(stored.Caption(), accounts::SEditSpawnRule);
    EXPECT_EQ(stored.cmbBalanceType->ItemIndex(), 2) << "a passive rule";
    EXPECT_EQ(stored.edt_AccountNumber->Text(), "%ACC_NUM%");

    // A stored rule with its own assets, flags and a known account type.
    auto& assets = Open("<SPAWN_ACC_RULE ID=\"5\" VERSION=\"1\" ACC_ASSETKIND_ID=\"3\" ASSET_ID=\"20003\" "
                        "ACCTYPE_ID=\"2\" ANAL_KIND=\"3\" BUDGET_FLAG=\"1\" DISTRIBUTIVE_FLAG=\"1\" "
                        "DocAction=\"Edit\"/>");
    EXPECT_TRUE(assets.NotAssets->Checked());
    EXPECT_FALSE(assets.cmb_AccAsset->ReadOnly());
    EXPECT_EQ(assets.cmb_AccAsset->RefName(), "FIXASS");
    // The record says 3, but account type 2 fixes the classification at 1, and the written record
    // below must carry 1 as well.
    EXPECT_EQ(assets.cmbAnalKind->ItemIndex(), 1) << "the type's classification wins";
    EXPECT_FALSE(assets.cmbAnalKind->Enabled());
    EXPECT_TRUE(assets.cbx_Budget->Checked());
    EXPECT_TRUE(assets.cbx_Distributive->Checked());
    EXPECT_TRUE(assets.cbx_Distributive->Enabled());
    const auto w = Written(assets);
    EXPECT_EQ(w.at("ASSET_ID"), "20003");
    EXPECT_EQ(w.at("ANAL_KIND"), "1");
    EXPECT_EQ(w.at("DISTRIBUTIVE_FLAG"), "1");
}

TEST_F(SpawnAccountRuleDocumentTest, TheBookNarrowsTheBalanceAccountsAndRefusesAMask)
{
    struct Case {
        std::int64_t Book;
        std::string Params;
        std::string Balance; // BALANCEACC_ID after the change, from 20001 (chart 3)
    };
    // Balance account 20001 belongs to chart 3. Book 3 therefore keeps it, and book 2 turns the
    // picker to chart 2 and empties the field. Books 99 and 0 give the picker no chart, and the
    // account stays.
    const Case cases[] = {
        {3, "ACCPLAN_ID=3", "20001"},
        {2, "ACCPLAN_ID=2", "<null>"},
        {99, "", "20001"},
        {0, "", "20001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Book);
        auto& card = Open();
        Set(card, "BALANCEACC_ID", 20001);
        Set(card, "ACCBOOK_ID", c.Book);
        EXPECT_EQ(card.cmb_BalanceAcc->RefParams(), c.Params);
        EXPECT_EQ(Text(card.Fld("BALANCEACC_ID")), c.Balance);
        kernel->CloseAll();
    }
    // A book with a number mask is refused when chosen (and again on saving,
    // below).
    auto& card = Open();
    // The exception travels from the field's change out through Set. The failure line is reached
    // just when nothing was thrown, and the catch compares the whole text.
    try {
        Set(card, "ACCBOOK_ID", 1);
        ADD_FAILURE() << "a book with a mask";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), accounts::SMaskedBooksUnsupported);
    }
}

TEST_F(SpawnAccountRuleDocumentTest, TheChecksRefuseInTheirOrder)
{
    struct Case {
        const char* Name;
        std::function<void(Tfrm_SpawnAccountRuleDocument&)> Fill;
        std::string Message;
    };
    // Fills in what the checks ask for; the last two cases then empty one field, so that field
    // alone is at fault.
    const auto complete = [](Tfrm_SpawnAccountRuleDocument& card) {
        TypeInto(card, "edt_Caption", "Правило");
        Set(card, "ACCBOOK_ID", 3);
        Set(card, "BALANCEACC_ID", 20001);
        card.edt_AccountNumber->SetValue(rtl::Variant(std::string("%ACC_NUM%")), "%ACC_NUM%");
        card.Fld("OPEN_DATE").SetAsString("WORK_DATE");
    };
    // The first three cases set nothing beyond their gap, so later fields are missing too. The
    // message must name the first one: an untouched card is refused for its caption, not its book,
    // which proves the order.
    const Case cases[] = {
        {"no caption", [](Tfrm_SpawnAccountRuleDocument&) {}, "Наименование"},
        {"no book", [](Tfrm_SpawnAccountRuleDocument& card) { TypeInto(card, "edt_Caption", "Правило"); }, "Книга"},
        {"no balance account",
         [](Tfrm_SpawnAccountRuleDocument& card) {
             TypeInto(card, "edt_Caption", "Правило");
             Set(card, "ACCBOOK_ID", 3);
         },
         "Баланс"},
        {"no mask",
         [&](Tfrm_SpawnAccountRuleDocument& card) {
             complete(card);
             card.edt_AccountNumber->Clear();
         },
         "Заполните поле \"Маска номера счета\"."},
        {"no opening date",
         [&](Tfrm_SpawnAccountRuleDocument& card) {
             complete(card);
             card.Fld("OPEN_DATE").Clear();
         },
         "Открыт"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto& card = Open();
        c.Fill(card);
        ExpectMessage(c.Message);
        // Forgets requests made while the card was opened and filled, so the check after the press
        // sees just what the press sent.
        server.ClearRequests();
        Press(card, "OKButton");
        EXPECT_TRUE(RequestsTo("REFERENCE", "insert").empty());
        user.Verify();
        kernel->CloseAll();
    }
    // A stored rule whose book has a mask by now cannot be saved again.
    auto& card = OpenStored(20004);
    // The book comes with the record, so no change of book raises the refusal here; it has to come
    // from the check on saving.
    ExpectMessage(accounts::SMaskedBooksUnsupported);
    server.ClearRequests();
    Press(card, "OKButton");
    EXPECT_TRUE(RequestsTo("REFERENCE", "update").empty());
}

TEST_F(SpawnAccountRuleDocumentTest, TheBalanceAccountAndTheTypeFillTheTemplate)
{
    auto& card = Open();
    Set(card, "BALANCEACC_ID", 20002);
    // The click handler is called directly, after the field has its value. It fills in balance
    // type -1, shown as item 2, and account type 2, which in turn fixes the classification at item
    // 1.
    card.cmb_BalanceAccClick(card.cmb_BalanceAcc);
    EXPECT_EQ(Text(card.Fld("BALANCE_TYPE")), "-1");
    EXPECT_EQ(card.cmbBalanceType->ItemIndex(), 2);
    EXPECT_EQ(Text(card.Fld("ACCTYPE_ID")), "2");
    EXPECT_EQ(card.cmbAnalKind->ItemIndex(), 1);
    EXPECT_FALSE(card.cmbAnalKind->Enabled()) << "type 2 fixes its classification";

    struct Case {
        std::int64_t Type;
        int StartIndex;
        int Index;
        bool Enabled;
    };
    // Types 3 and 1 start from an item other than the one they force, so a reaction that did
    // nothing would fail. Types 8 and 0 keep the item and free the control. Type 0 has to stay
    // last: the unknown type below must find the control enabled.
    const Case cases[] = {{8, 3, 3, true}, {3, 0, 2, false}, {1, 3, 0, false}, {0, 2, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Type);
        card.cmbAnalKind->SetItemIndex(c.StartIndex);
        Set(card, "ACCTYPE_ID", c.Type);
        EXPECT_EQ(card.cmbAnalKind->ItemIndex(), c.Index);
        EXPECT_EQ(card.cmbAnalKind->Enabled(), c.Enabled);
    }
    // An unknown type changes nothing.
    card.cmbAnalKind->SetItemIndex(1);
    Set(card, "ACCTYPE_ID", 55);
    EXPECT_EQ(card.cmbAnalKind->ItemIndex(), 1);
    EXPECT_TRUE(card.cmbAnalKind->Enabled());

    // The balance type as stored.
    for (const auto& [index, stored] : {std::pair{0, "1"}, std::pair{1, "0"}, std::pair{2, "-1"}}) {
        // The stored value is 1 minus the index: items 0, 1 and 2 give 1, 0 and -1.
        card.cmbBalanceType->SetItemIndex(index);
        EXPECT_EQ(Written(card)["BALANCE_TYPE"], stored);
    }
}

TEST_F(SpawnAccountRuleDocumentTest, TheAssetFollowsItsKindAndTheBook)
{
    auto& card = Open();
    struct Case {
        std::int64_t Kind;
        const char* Book;
    };
    // One card runs through all the cases, so their order counts: kind 7 comes last and is the
    // kind under which the asset below is set.
    for (const Case& c : {Case{0, "CURRENCY"}, Case{4, "CURRENCY"}, Case{1, "PN"}, Case{2, "PAYNOTE"},
                          Case{3, "FIXASS"}, Case{7, "ASSET"}}) {
        SCOPED_TRACE(c.Kind);
        Set(card, "ACC_ASSETKIND_ID", c.Kind);
        EXPECT_EQ(card.cmb_AccAsset->RefName(), c.Book);
    }
    // An asset of the kind stays, one of another kind goes.
    Set(card, "ASSET_ID", 20004);
    Set(card, "ACC_ASSETKIND_ID", 7);
    EXPECT_EQ(Text(card.Fld("ASSET_ID")), "20004");
    Set(card, "ACC_ASSETKIND_ID", 3);
    EXPECT_EQ(Text(card.Fld("ASSET_ID")), "<null>");
    // An asset chosen without a kind gives its kind.
    card.Fld("ACC_ASSETKIND_ID").Clear();
    // The asset sets the kind, and that nested change must not empty the asset in turn: kind 2 and
    // asset 20002 both have to remain.
    Set(card, "ASSET_ID", 20002);
    EXPECT_EQ(Text(card.Fld("ACC_ASSETKIND_ID")), "2");
    EXPECT_EQ(Text(card.Fld("ASSET_ID")), "20002");
    // Kind 2 set directly gives PAYNOTE, as in the cases above; set through the asset it leaves
    // ASSET in place.
    EXPECT_EQ(card.cmb_AccAsset->RefName(), "ASSET") << "the kind set by the asset changes no book";

    // With the assets free, a book gives its currency; without, nothing is stored.
    Press(card, "NotAssets");
    EXPECT_FALSE(card.cmb_AccAsset->ReadOnly());
    // The box is ticked before the book is set, since the book's currency, kind 0 and asset 1, is
    // expected while the assets are free.
    Set(card, "ACCBOOK_ID", 3);
    EXPECT_EQ(Text(card.Fld("ACC_ASSETKIND_ID")), "0");
    EXPECT_EQ(Text(card.Fld("ASSET_ID")), "1");
    EXPECT_EQ(Written(card)["ASSET_ID"], "1");
    Press(card, "NotAssets");
    // Once the box is cleared both attributes are still written, but empty; at() would throw if
    // they were left out.
    const auto w = Written(card);
    EXPECT_EQ(w.at("ACC_ASSETKIND_ID"), "");
    EXPECT_EQ(w.at("ASSET_ID"), "");
}

TEST_F(SpawnAccountRuleDocumentTest, TheListShowsTheBudgetsRulesAndANewRuleIsStoredForIt)
{
    auto list = OpenModule("SPAWN_ACC_RULE");
    auto& form = dynamic_cast<accounts::Tfrm_SpawnAccRuleList&>(WindowOf(list.Get()));
    EXPECT_EQ(form.Caption(), accounts::SSpawnAccRulesCaption);
    std::vector<std::string> ids;
    // Walks the cursor in the dataset's own order, which ElementsAre checks too. Rule 20004 is in
    // the sample data, as the test of the checks opens it, but must not appear here.
    for (form.cds->First(); !form.cds->Eof(); form.cds->Next())
        ids.push_back(form.cdsID->AsString());
    EXPECT_THAT(ids, ::testing::ElementsAre("20001", "20002", "20003"));

    auto& card = Open();
    TypeInto(card, "edt_Caption", "Новое правило");
    Set(card, "ACCBOOK_ID", 3);
    Set(card, "BALANCEACC_ID", 20001);
    card.edt_AccountNumber->SetValue(rtl::Variant(std::string("%BALANCE%%CASH%")), "%BALANCE%%CASH%");
    // The opening date is given by a name such as OPER_DATE, so it goes in as text and not through
    // Set, which writes numbers.
    card.Fld("OPEN_DATE").SetAsString("OPER_DATE");
    server.ClearRequests();
    Press(card, "OKButton");
    const auto inserts = RequestsTo("REFERENCE", "insert");
    ASSERT_EQ(inserts.size(), 1u);
    // The test chose no budget, balance type, flag or classification, so 12 and the defaults 1, 0
    // and 0 must be supplied without the user's help.
    EXPECT_EQ(RecordAttr(inserts[0], "BUDGET_ID"), "12");
    EXPECT_EQ(RecordAttr(inserts[0], "ACCOUNT_NUMBER"), "%BALANCE%%CASH%");
    EXPECT_EQ(RecordAttr(inserts[0], "BALANCE_TYPE"), "1");
    EXPECT_EQ(RecordAttr(inserts[0], "BUDGET_FLAG"), "0");
    EXPECT_EQ(RecordAttr(inserts[0], "ANAL_KIND"), "0");
}

} // namespace

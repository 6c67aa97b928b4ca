// Permission types, fund sources and the permission types' account
// settings, as a user meets them: the kinds of expense forms a type keeps,
// the fund-source list limited to one type of the current budget, and the
// checks of the three cards.
#include "tests/books/execution/OneTableBookSession.h"

#include "books/execution/FundSourceDocument_Form.h"
#include "books/execution/PermissionTypeAccDocument_Form.h"
#include "books/execution/PermissionTypeDocument_Form.h"

#include "platform/product/Budgetcodeutils.h"
#include "platform/vcl/User.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::Find;
using testsupport::Press;
using testsupport::RecordAttr;
using testsupport::TypeInto;
using testsupport::WindowOf;

// Adds helpers that read a list's rows and pick out the request a card sent. The two list helpers
// move the list's cursor.
class FundSourceBooksTest : public onetable::TOneTableSession {
protected:
    // The column's text of every row of the list, in order.
    static std::vector<std::string> Column(deskpack::TStdListForm& list, const std::string& field)
    {
        // Walks the dataset from the first row to Eof and leaves the cursor there, so a test that
        // needs a certain row has to Locate it afterwards. The texts are display texts, with masks
        // and lookups applied.
        std::vector<std::string> texts;
        for (list.cds->First(); !list.cds->Eof(); list.cds->Next())
            texts.push_back(list.cds->FieldByName(field).DisplayText());
        return texts;
    }
    static std::set<std::string> Ids(deskpack::TStdListForm& list)
    {
        // A set, because the tests ask which records are shown and not in what order. The IDs are
        // compared as display texts.
        std::set<std::string> ids;
        for (const std::string& id : Column(list, "ID"))
            ids.insert(id);
        return ids;
    }
    // The record element of the one insert or update sent since the last
    // ClearRequests.
    std::string SentRecord(const char* action)
    {
        // Returns the text of the whole request; callers reach the record as the first child of
        // its root. With nothing sent it returns an empty string, which pugixml refuses to load,
        // so the caller's ASSERT stops the test there.
        const auto sent = RequestsTo("REFERENCE", action);
        EXPECT_EQ(sent.size(), 1u);
        return sent.empty() ? std::string() : sent[0];
    }
};

// ---- permission types ------------------------------------------------------------------

TEST_F(FundSourceBooksTest, APermissionTypeKeepsItsKindsInItsContainerAndReadsThemBack)
{
    auto& list = OpenList("PERMISSION_TYPE");
    EXPECT_EQ(list.Caption(), "Типы разрешений");
    auto& card = NewCard<execution::TPermissionTypeDocumentForm>(list);
    EXPECT_EQ(card.Caption(), "Новый тип разрешения");
    EXPECT_EQ(card.ActiveControl(), card.edtCaption);
    EXPECT_EQ(card.cmbAccountType->ItemIndex(), 0) << "a new type is extra-budgetary";
    TypeInto(card, "edtCaption", "Разрешение на целевые субсидии");
    TypeInto(card, "edtDescription", "Субсидии на иные цели");
    // The key of this edit is a comma-separated list of kind IDs, while the second argument is
    // only the text to show.
    card.edtEstkind->SetValue(rtl::Variant("3,7"), "Бюджетная смета, Бланк расходов");
    card.cmbAccountType->SetItemIndex(1);
    // Opening the list and the card may have sent requests of their own; clearing them lets
    // SentRecord insist on exactly one insert.
    server.ClearRequests();
    Press(card, "OKButton");
    ASSERT_FALSE(card.Visible());

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(SentRecord("insert").c_str()));
    pugi::xml_node record = doc.document_element().first_child();
    // The joined list still travels in the record's own attribute, beside the container that holds
    // it split.
    EXPECT_STREQ(record.attribute("ESTKIND_ID").value(), "3,7");
    EXPECT_STREQ(record.attribute("ACCOUNT_TYPE").value(), "1");
    EXPECT_STREQ(record.attribute("DESCRIPTION").value(), "Субсидии на иные цели");
    pugi::xml_node container = record.child("PERMISSIONESTIMATE");
    ASSERT_TRUE(container);
    std::vector<std::string> kinds;
    // The container and its rows bear the same element name, one level apart, so the rows must be
    // sought inside the container and not in the record. The key "3,7" gives two rows, with 3 and
    // 7.
    for (pugi::xml_node row : container.children("PERMISSIONESTIMATE"))
        kinds.push_back(row.attribute("ESTKIND_ID").value());
    EXPECT_EQ(kinds, (std::vector<std::string>{"3", "7"}));

    // Reopened from the list, the card shows the same two kinds.
    const std::int64_t id = card.ID();
    // The ID was copied beforehand because the card is closed here along with its list.
    kernel->CloseAll();
    auto& again = OpenList("PERMISSION_TYPE");
    auto& reopened = EditCard<execution::TPermissionTypeDocumentForm>(again, id);
    EXPECT_EQ(reopened.Caption(), "Редактирование типа разрешения");
    // The rows 3 and 7 of the container are joined again into the key the user first chose, in the
    // same order.
    EXPECT_EQ(rtl::VarToStr(reopened.edtEstkind->KeyValue()), "3,7");
    EXPECT_EQ(reopened.cmbAccountType->ItemIndex(), 1);
    // Saved again, the record carries one container, not two.
    server.ClearRequests();
    Press(reopened, "OKButton");
    pugi::xml_document updated;
    ASSERT_TRUE(updated.load_string(SentRecord("update").c_str()));
    pugi::xml_node element = updated.document_element().first_child();
    // Counts the containers directly below the record and not the rows inside. If saving added a
    // container beside the one that was read, this would be 2.
    EXPECT_EQ(
        std::distance(element.children("PERMISSIONESTIMATE").begin(), element.children("PERMISSIONESTIMATE").end()), 1);
}

TEST_F(FundSourceBooksTest, APermissionTypeRecordWithoutContainerOrAccountKindOpensWithNeither)
{
    // Its own ESTKIND_ID is not read: the kinds come from the container only.
    auto doc = OpenDocument("PERMISSION_TYPE", R"(<R ID="-9" VERSION="1" CAPTION="Тип" ESTKIND_ID="1,2"/>)");
    auto& card = dynamic_cast<execution::TPermissionTypeDocumentForm&>(WindowOf(doc.Get()));
    EXPECT_TRUE(card.edtEstkind->IsEmpty());
    // A missing ACCOUNT_TYPE selects item 0, whereas a value that is present but has no item, as
    // with type 7 below, selects nothing and gives -1.
    EXPECT_EQ(card.cmbAccountType->ItemIndex(), 0) << "an absent kind of account reads as the first";
    kernel->CloseAll();
    // A stored type without a container (type 7) opens with no kind chosen.
    auto& list = OpenList("PERMISSION_TYPE");
    auto& stored = EditCard<execution::TPermissionTypeDocumentForm>(list, 7);
    EXPECT_EQ(stored.edtCaption->Text(), "Разрешение на целевые средства");
    EXPECT_TRUE(stored.edtEstkind->IsEmpty());
    EXPECT_EQ(stored.cmbAccountType->ItemIndex(), -1) << "kind 2 is no item of the list";
    // The refusal concerns the empty kinds of expense forms; the account kind left at -1 is not
    // what the message names.
    ExpectMessage("Введите тип бланка расходов");
    Press(stored, "actOK");
}

TEST_F(FundSourceBooksTest, ThePermissionTypeListShowsTheKindOfAccountByItsRule)
{
    auto& list = OpenList("PERMISSION_TYPE");
    struct Case {
        std::int64_t Id;
        const char* Shown;
    };
    // Sample types: 5 of kind 0, 6 of kind 1, 7 of kind 2.
    for (const Case& c : {Case{5, "внебюджетный"}, Case{6, "бюджетный"}, Case{7, "бюджетный"}}) {
        // FieldByName reads the current row, so the cursor has to stand on the sample type before
        // its text is checked.
        ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(static_cast<long long>(c.Id))));
        EXPECT_EQ(list.cds->FieldByName("ACCOUNT_TYPE").DisplayText(), c.Shown) << c.Id;
    }
    // The dataset must be in edit state before a field can be cleared. A null shows as an empty
    // text and is not taken for kind 0, which would read "внебюджетный". Cancel then drops the
    // change.
    list.cds->Edit();
    list.cds->FieldByName("ACCOUNT_TYPE").Clear();
    EXPECT_EQ(list.cds->FieldByName("ACCOUNT_TYPE").DisplayText(), "");
    list.cds->Cancel();
}

// ---- fund sources ----------------------------------------------------------------------

TEST_F(FundSourceBooksTest, TheFundSourceListIsLimitedByTheCallParameterAndLocksItsFilter)
{
    struct Case {
        const char* Params;
        std::set<std::string> Shown; // sources of budget 12 only (source 5 is of budget 11)
        bool Locked;
        const char* NewType;
    };
    // A named parameter and a bare number mean the same limit. An empty call and a value that is
    // no number both leave the list unlimited and the filter open, and a new record then gets the
    // type -1.
    const Case cases[] = {
        {"PERMISSION_TYPE_ID=5", {"1", "2"}, true, "5"},
        {"5", {"1", "2"}, true, "5"},
        {"", {"1", "2", "3", "4"}, false, "-1"},
        {"PERMISSION_TYPE_ID=abc", {"1", "2", "3", "4"}, false, "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Params);
        auto& list = OpenList<execution::TFundSourceListForm>("FUNDSOURCE", c.Params);
        EXPECT_EQ(list.Caption(), "Источники образования средств");
        EXPECT_EQ(Ids(list), c.Shown);
        EXPECT_EQ(list.cmb_PermissionType->ReadOnly(), c.Locked);
        if (c.Locked) {
            EXPECT_EQ(rtl::VarToStr(list.cmb_PermissionType->KeyValue()), "5");
        }
        // Refiltering keeps a locked type.
        list.FilterControlClick(nullptr);
        // Running the filter again must not widen a locked list; for the unlimited cases it
        // confirms that sources 1 to 4 still show.
        EXPECT_EQ(Ids(list), c.Shown);
        xml::Document doc;
        xml::Element record = doc.createElement("R");
        // The list supplies the starting values of a new record, and this is how its limit reaches
        // the card: type 5 from a limited list, -1 from an unlimited one.
        list.NewRecordXML(record);
        EXPECT_EQ(record.getAttribute("PERMISSION_TYPE_ID"), c.NewType);
        // Closes this case's list, so the next one opens with its own parameters.
        kernel->CloseAll();
    }
}

TEST_F(FundSourceBooksTest, TheFundSourceFilterEditLimitsTheListAndShowsCodesByTheMask)
{
    auto& list = OpenList<execution::TFundSourceListForm>("FUNDSOURCE");
    // Setting the value only fills the control. The list is narrowed when the filter is run on the
    // next line.
    list.cmb_PermissionType->SetValue(rtl::Variant(static_cast<long long>(6)), "Разрешение на бюджетные средства");
    list.FilterControlClick(nullptr);
    EXPECT_EQ(Ids(list), (std::set<std::string>{"3"}));
    // The column shows the code with the mask's dot; the dot is a matter of display, as the card
    // sends its code without one.
    EXPECT_EQ(Column(list, "CODE"), (std::vector<std::string>{"02.01"}));
    EXPECT_EQ(Column(list, "PermissionType_LU"), (std::vector<std::string>{"Разрешение на бюджетные средства"}));
}

TEST_F(FundSourceBooksTest, TheFundSourceReferenceFilterComesFromItsCallParameters)
{
    execution::TFundSourceFilter filter("PERMISSION_TYPE_ID=7");
    EXPECT_EQ(filter.PermissionTypeID, 7);
    // Restore works on a filter that already has a value, and a bare number is read as the type.
    filter.Restore("7");
    EXPECT_EQ(filter.PermissionTypeID, 7);
    // A bare number is accepted only when it stands alone. Followed by a named pair, the text
    // gives no limit: neither 7, nor 5, nor the 7 kept from the previous call.
    filter.Restore("7,PERMISSION_TYPE_ID=5");
    EXPECT_EQ(filter.PermissionTypeID, execution::AllPermissionTypes);
    filter.Restore("BUDGET_ID=3");
    EXPECT_EQ(filter.PermissionTypeID, execution::AllPermissionTypes);
}

TEST_F(FundSourceBooksTest, ANewFundSourceIsSavedWithItsCodeWithoutTheMasksDots)
{
    auto& list = OpenList<execution::TFundSourceListForm>("FUNDSOURCE", "PERMISSION_TYPE_ID=5");
    auto& card = NewCard<execution::TFundSourceDocumentForm>(list);
    EXPECT_EQ(card.Caption(), "Новый источник образования средств");
    EXPECT_EQ(card.CodeMask(), "99.99");
    // The edit mask is derived from the code mask by the shared helper, so the test compares with
    // the helper's result and does not spell the mask out.
    EXPECT_EQ(card.edtCode->EditMask(), product::Budgetcodeutils::MakeCodeEditMask("99.99", '9', '_', false));
    EXPECT_EQ(card.ActiveControl(), card.edtCode);
    // Nobody has chosen the type yet; it came from the list's limit.
    EXPECT_EQ(rtl::VarToStr(card.edtPermissionType->KeyValue()), "5");
    // Four digits are typed without the dot, since the mask supplies it. The same four, "0305",
    // are what the record must carry.
    TypeInto(card, "edtCode", "0305");
    TypeInto(card, "edtCaption", "Доходы от реализации");
    server.ClearRequests();
    Press(card, "OKButton");
    ASSERT_FALSE(card.Visible());
    const std::string sent = SentRecord("insert");
    EXPECT_EQ(RecordAttr(sent, "CODE"), "0305");
    EXPECT_EQ(RecordAttr(sent, "PERMISSION_TYPE_ID"), "5");
    EXPECT_EQ(RecordAttr(sent, "CAPTION"), "Доходы от реализации");
    // The budget is not entered on the card; 12 is the current budget of the session.
    EXPECT_EQ(RecordAttr(sent, "BUDGET_ID"), "12");
    // The list was not reopened, so saving the card has to bring the new row into it.
    EXPECT_TRUE(list.cds->Locate("CAPTION", rtl::Variant("Доходы от реализации"))) << "the list shows the new source";
}

TEST_F(FundSourceBooksTest, AFundSourceCardRefusesInThePartsOrder)
{
    // The two names lie on either side of the limit: 100 characters are saved and 101 refused.
    const std::string name100(100, 'a');
    const std::string name101(101, 'a');
    struct Case {
        const char* Name;
        const char* Params; // of the list
        std::string Code, Caption;
        const char* Message; // "" when it saves
        const char* Focus;
    };
    // Every refused case has one part wrong, and the named control must receive the focus. The
    // last one opens the list without a limit, so the card has no type to start from.
    const Case cases[] = {
        {"no code", "5", "", "Источник", "Код должен быть заполнен", "edtCode"},
        {"no name", "5", "0101", "", "Введите наименование", "edtCaption"},
        {"101 characters", "5", "0101", name101, "Неверная длина наименования (больше 100 символов).", "edtCaption"},
        {"100 characters", "5", "0101", name100, "", ""},
        {"no type from an unlimited list", "", "0101", "Источник", "Введите тип разрешения", "edtPermissionType"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto& list = OpenList<execution::TFundSourceListForm>("FUNDSOURCE", c.Params);
        auto& card = NewCard<execution::TFundSourceDocumentForm>(list);
        EXPECT_EQ(card.edtCode->EditText(), "00.00") << "a new code starts as zeros";
        TypeInto(card, "edtCode", c.Code);
        card.edtCaption->SetText(c.Caption);
        server.ClearRequests();
        if (*c.Message)
            ExpectMessage(c.Message);
        Press(card, "actOK");
        // Asked inside the loop, so a message that never came is charged to its own case and
        // cannot be met by a later one.
        EXPECT_TRUE(user.AllDone());
        if (*c.Message) {
            EXPECT_TRUE(card.Visible());
            // Find returns a reference, so its address is compared with the pointer the card
            // reports.
            EXPECT_EQ(card.ActiveControl(), &Find<vcl::TWinControl>(card, c.Focus));
            EXPECT_TRUE(RequestsTo("REFERENCE", "insert").empty());
            EXPECT_EQ(card.edtCaption->Text(), c.Caption) << "the input is kept";
        } else {
            EXPECT_FALSE(card.Visible());
            EXPECT_EQ(RequestsTo("REFERENCE", "insert").size(), 1u);
        }
        // After a refusal the card is still open, and the next case needs a new list and card.
        kernel->CloseAll();
    }
}

TEST_F(FundSourceBooksTest, ACodeTheMaskRefusesIsShownCleaned)
{
    auto doc =
        OpenDocument("FUNDSOURCE", R"(<R ID="1" VERSION="1" CODE="01" CAPTION="Источник" PERMISSION_TYPE_ID="5"/>)");
    auto& card = dynamic_cast<execution::TFundSourceDocumentForm&>(WindowOf(doc.Get()));
    EXPECT_EQ(card.Caption(), "Редактирование источника образования средств");
    // The stored code has two digits; the mask shows the empty second part as zeros.
    EXPECT_EQ(card.edtCode->EditText(), "01.00");
    // A code with letters (as a paste from elsewhere leaves it) is refused
    // and what remains valid is shown.
    card.edtCode->SetEditMask("");
    // The mask was taken off on the line before, because with it in place the letters could not
    // get into the edit.
    card.edtCode->SetText("0A.1B");
    server.ClearRequests();
    ExpectMessage("Неверный формат кода");
    Press(card, "actOK");
    EXPECT_TRUE(card.Visible());
    // Against 99.99 the text 0A.1B keeps 0, the dot and 1, while A and B stand where digits belong
    // and are dropped.
    EXPECT_EQ(card.edtCode->EditText(), "0.1");
    EXPECT_TRUE(RequestsTo("REFERENCE", "update").empty());
}

TEST(ClearBadCharFromFormatCode, KeepsWhatTheMaskAccepts)
{
    using product::Budgetcodeutils::ClearBadCharFromFormatCode;
    struct Case {
        const char* Text;
        const char* Mask;
        const char* Cleaned;
    };
    // Characters are matched with the mask at their original positions: in 0A.1B the dot still
    // meets the mask's dot although A before it is dropped. An underscore passes as a place not
    // yet filled, A in the mask takes a letter, and an empty mask removes nothing.
    const Case cases[] = {
        {"0A.1B", "99.99", "0.1"}, {"01.02", "99.99", "01.02"}, {"1_.__", "99.99", "1_.__"}, {"x12", "999", "12"},
        {"AB1", "AA9", "AB1"},     {"ab?", "", "ab?"},          {"12345", "99", "12345"}, // beyond the positions
                                                                                          // nothing is removed
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClearBadCharFromFormatCode(c.Text, c.Mask), c.Cleaned) << c.Text << " by " << c.Mask;
}

// ---- account settings ------------------------------------------------------------------

TEST_F(FundSourceBooksTest, TheAccountSettingsListShowsItsPermissionTypesAndIncomeTypes)
{
    auto& list = OpenList("PERMISSION_TYPE_ACC");
    EXPECT_EQ(list.Caption(), "Настройка типов разрешений");
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(static_cast<long long>(2))));
    // The fields ending in _LU show texts of the records the setting refers to. Setting 2 belongs
    // to a permission type of the budgetary kind, setting 1 to an extra-budgetary one.
    EXPECT_EQ(list.cds->FieldByName("Caption_LU").DisplayText(), "Разрешение на бюджетные средства");
    EXPECT_EQ(list.cds->FieldByName("KDTCaption_LU").DisplayText(), "Прочие доходы");
    EXPECT_EQ(list.cds->FieldByName("Description_LU").DisplayText(), "Средства бюджета");
    EXPECT_EQ(list.cds->FieldByName("AccountType_LU").DisplayText(), "бюджетный");
    EXPECT_EQ(list.cds->FieldByName("Remark_LU").DisplayText(), "Основной");
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(static_cast<long long>(1))));
    EXPECT_EQ(list.cds->FieldByName("AccountType_LU").DisplayText(), "внебюджетный");
}

TEST_F(FundSourceBooksTest, AnAccountSettingNeedsItsTypesAndWritesTheSevenKeys)
{
    auto& list = OpenList("PERMISSION_TYPE_ACC");
    auto& card = NewCard<execution::TPermissionTypeAccDocumentForm>(list);
    EXPECT_EQ(card.Caption(), "Новая настройка типа разрешения");
    EXPECT_TRUE(card.edtPermissionType->IsEmpty()) << "a new record has no type";
    server.ClearRequests();
    // The checks run in a fixed order. With both types empty only the permission type is reported,
    // and once it is filled the next press reports the income type.
    ExpectMessage("Введите тип разрешения");
    Press(card, "actOK");
    EXPECT_EQ(card.ActiveControl(), card.edtPermissionType);
    card.edtPermissionType->SetValue(rtl::Variant(static_cast<long long>(6)), "Разрешение на бюджетные средства");
    ExpectMessage("Введите тип дохода");
    Press(card, "actOK");
    EXPECT_EQ(card.ActiveControl(), card.edtKDT_Code);
    EXPECT_TRUE(RequestsTo("REFERENCE", "insert").empty());
    card.edtKDT_Code->SetValue(rtl::Variant("2"), "Безвозмездные поступления");
    // One account out of five is filled, so the record has to show both a chosen account and an
    // empty one.
    card.edt_CashAccount->SetValue(rtl::Variant("2"), "120111000");
    Press(card, "OKButton");
    ASSERT_FALSE(card.Visible());
    const std::string sent = SentRecord("insert");
    EXPECT_EQ(RecordAttr(sent, "PERMISSION_TYPE_ID"), "6");
    EXPECT_EQ(RecordAttr(sent, "KDT_CODE"), "2");
    EXPECT_EQ(RecordAttr(sent, "CASH_ACCOUNT"), "2");
    EXPECT_EQ(RecordAttr(sent, "FINANCE_ACCOUNT"), "");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(sent.c_str()));
    std::vector<std::string> names;
    for (pugi::xml_attribute a : doc.document_element().first_child().attributes())
        names.push_back(a.name());
    const std::vector<std::string> seven = {"PERMISSION_TYPE_ID", "KDT_CODE",     "FINANCE_ACCOUNT",
                                            "INCOME_ACCOUNT",     "CASH_ACCOUNT", "FINANCEFK_ACCOUNT",
                                            "NOEXP_ACCOUNT"};
    std::vector<std::string> written;
    // Attributes other than the seven are passed over, so the record may carry more. What is fixed
    // is that the seven are all there and in this order, empty accounts included.
    for (const std::string& n : names)
        if (std::find(seven.begin(), seven.end(), n) != seven.end())
            written.push_back(n);
    EXPECT_EQ(written, seven) << "in the table's order";
}

TEST_F(FundSourceBooksTest, AnAccountSettingReadsItsKeys)
{
    auto& list = OpenList("PERMISSION_TYPE_ACC");
    auto& card = EditCard<execution::TPermissionTypeAccDocumentForm>(list, 1);
    EXPECT_EQ(card.Caption(), "Редактирование настройки типа разрешения");
    EXPECT_EQ(rtl::VarToStr(card.edtPermissionType->KeyValue()), "5");
    EXPECT_EQ(rtl::VarToStr(card.edtKDT_Code->KeyValue()), "1");
    EXPECT_EQ(rtl::VarToStr(card.edt_IncomeAccount->KeyValue()), "2");
    // An account that was never chosen leaves the edit empty, with no key made up for it.
    EXPECT_TRUE(card.edt_NoExpAccount->IsEmpty());
}

TEST_F(FundSourceBooksTest, AnAccountSettingShowsItsAccountsByNumber)
{
    auto& list = OpenList("PERMISSION_TYPE_ACC");
    auto& card = EditCard<execution::TPermissionTypeAccDocumentForm>(list, 1);
    // The keys of these edits are account IDs, but the user must see account numbers: the income
    // account has key 2 and shows 120111000. An account that is not set shows nothing.
    const std::pair<deskpack::TReferenceEdit*, const char*> shown[] = {
        {card.edt_FinanceAccount, "120211000"}, {card.edt_IncomeAccount, "120111000"}, {card.edt_CashAccount, ""}};
    for (const auto& [edit, number] : shown)
        EXPECT_EQ(edit->Text(), number) << edit->Name();
}

} // namespace

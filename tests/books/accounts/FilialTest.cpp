// The offices of banks: the list opened for one bank (locked, and new
// offices take that bank) or for all, and the office card with its bank's
// details, its required fields and an office stored without a bank.
#include "books/accounts/FilialDocument_Form.h"
#include "books/accounts/FilialList_Form.h"

#include "tests/support/BookSession.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using accounts::TFilialDocumentForm;
using accounts::TFilialListForm;
using testsupport::Press;
using testsupport::TypeInto;
using testsupport::WindowOf;

// Cards are reached in two ways: as children of an open list, held by module, or directly from a
// record, held by doc.
class FilialTest : public testsupport::TBookSession {
protected:
    TFilialListForm& OpenList(const std::string& params = {})
    {
        module = OpenModule("FILIAL", params);
        return dynamic_cast<TFilialListForm&>(WindowOf(module.Get()));
    }
    // Goes by the rows of the list's dataset and asks the store only for the value behind each
    // handle. An ID that is no number becomes -1, and as a set the result says nothing about
    // order.
    static std::set<std::int64_t> ShownIDs(TFilialListForm& list)
    {
        std::set<std::int64_t> ids;
        nucpack::TNDataStore& store = *list.cds->DataStore();
        for (int i = 0; i < list.cds->RecordCount(); ++i)
            ids.insert(rtl::VarToInt64Def(store.HandleValue(list.cds->HandleAt(i), store.FieldIndexByName("ID")), -1));
        return ids;
    }
    // The list files a new card under the child name "Insert", which is how its window is found
    // after the press.
    TFilialDocumentForm& NewCard(TFilialListForm& list)
    {
        Press(list, "NewAction");
        return dynamic_cast<TFilialDocumentForm&>(WindowOf(testsupport::Child(module.Get(), "Insert").Get()));
    }
    // Opens a card from the record's XML without a list, so a test can give field values that no
    // stored office has.
    TFilialDocumentForm& OpenCard(const std::string& record)
    {
        doc = OpenDocument("FILIAL", record);
        return dynamic_cast<TFilialDocumentForm&>(WindowOf(doc.Get()));
    }

    com::ComPtr<host::IClientObject> module;
    com::ComPtr<host::IDocument> doc;
};

TEST_F(FilialTest, OpenedForOneBankTheListShowsItsOfficesOnlyAndLocksTheBank)
{
    struct Case {
        const char* Params;
        std::set<std::int64_t> Offices;
        const char* Bank; // edtBank's key; nullptr: not locked
    };
    // A bare number is read as the bank's ID, as in "9". Bank 25 has no offices, but it still
    // locks the list, which stays empty. A BANK_ID that is no number counts as no bank: the list
    // shows the offices of all banks and leaves the choice free.
    const Case cases[] = {
        {"BANK_ID=2", {1, 2, 3}, "2"},
        {"9", {4, 5}, "9"},
        {"BANK_ID=25", {}, "25"},
        {"", {1, 2, 3, 4, 5, 6, 7, 8}, nullptr},
        {"BANK_ID=x", {1, 2, 3, 4, 5, 6, 7, 8}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.Params + "\"");
        auto& list = OpenList(c.Params);
        EXPECT_EQ(list.Caption(), "Дополнительные офисы банков");
        EXPECT_EQ(ShownIDs(list), c.Offices);
        EXPECT_EQ(list.edtBank->ReadOnly(), c.Bank != nullptr);
        EXPECT_EQ(rtl::VarToStr(list.edtBank->KeyValue()), c.Bank ? c.Bank : "");
        // Each row opens its own list; closing it here keeps one row's bank from staying open
        // under the next.
        kernel->CloseAll();
    }

    auto& list = OpenList("BANK_ID=2");
    EXPECT_EQ(list.edtBank->Text(), "АКБ «Северный кредит» (ПАО)");
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(1LL)));
    EXPECT_EQ(list.cdsBANK_DESCRIPTION->AsString(), "АКБ «Северный кредит» (ПАО)");
    // The filter's reset gives the locked bank back.
    Press(list, "act_RestoreFilter");
    // The key and the rows are both checked, as a reset that emptied the bank would bring back all
    // eight offices.
    EXPECT_EQ(rtl::VarToStr(list.edtBank->KeyValue()), "2");
    EXPECT_EQ(ShownIDs(list), (std::set<std::int64_t>{1, 2, 3}));
}

// Follows the bank from the list's parameter into the new card and on into the request, without
// the user ever choosing it.
TEST_F(FilialTest, ANewOfficeOfTheListsBankShowsItsDetailsAndIsSavedWithIt)
{
    auto& list = OpenList("BANK_ID=2");
    auto& card = NewCard(list);
    EXPECT_EQ(card.Caption(), "Дополнительный офис банка");
    // The edit's key is the bank's ID, while its text is the BIC, so the two are checked apart.
    EXPECT_EQ(rtl::VarToStr(card.BicEdit->KeyValue()), "2");
    EXPECT_EQ(card.BicEdit->Text(), "044525101");
    EXPECT_EQ(card.BankNameEdit->Text(), "АКБ «Северный кредит» (ПАО)");
    EXPECT_EQ(card.CorrAccEdit->EditText(), "30101.810.8.0000.0025101");
    // The name and the correspondent account follow from the chosen bank, so the user cannot type
    // over them.
    EXPECT_FALSE(card.BankNameEdit->Enabled());
    EXPECT_FALSE(card.CorrAccEdit->Enabled());

    TypeInto(card, "edtName", "Дополнительный офис «Мясницкий»");
    TypeInto(card, "edtCode", "ДО-04");
    // Drops what opening the list and the card has sent, leaving the requests of the save.
    server.ClearRequests();
    Press(card, "OKButton");
    EXPECT_FALSE(card.Visible());
    // The office goes through the common REFERENCE provider; the table is named by ref_name, which
    // is why that is checked too.
    const auto inserts = RequestsTo("REFERENCE", "insert");
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(testsupport::RequestAttr(inserts[0], "ref_name"), "FILIAL");
    EXPECT_EQ(testsupport::RecordAttr(inserts[0], "BANK_ID"), "2");
    EXPECT_EQ(testsupport::RecordAttr(inserts[0], "CODE"), "ДО-04");
    // Bank 2 had three offices, so four means that the list has taken in the new one after the
    // save.
    EXPECT_EQ(ShownIDs(list).size(), 4u);
}

TEST_F(FilialTest, TheRequiredFieldsAreAskedForInOrderWithTheirCaptions)
{
    struct Case {
        const char* Bank; // BANK_ID of the record
        const char* Name;
        const char* Code;
        const char* Message;
        const char* Focus;
    };
    // The order of the checks is bank, name, code: with all three missing, the bank is asked for.
    // A BANK_ID of -1 counts as no bank, and a code of two spaces counts as empty.
    const Case cases[] = {
        {"-1", "Офис", "1", "Заполните поле \"БИК банка\"", "BicEdit"},
        {"-1", "", "", "Заполните поле \"БИК банка\"", "BicEdit"},
        {"9", "", "1", "Заполните поле \"Наименование дополнительного офиса банка\"", "edtName"},
        {"9", "Офис", "", "Заполните поле \"Код доп. Офиса банка\"", "edtCode"},
        {"9", "Офис", "  ", "Заполните поле \"Код доп. Офиса банка\"", "edtCode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Bank) + " \"" + c.Name + "\" \"" + c.Code + "\"");
        auto& card = OpenCard(std::string("<FILIAL BANK_ID=\"") + c.Bank + "\" DocAction=\"Insert\"/>");
        TypeInto(card, "edtName", c.Name);
        TypeInto(card, "edtCode", c.Code);
        // Cleared after the card is open and filled, so that the check for no requests speaks of
        // the press alone.
        server.ClearRequests();
        ExpectMessage(c.Message);
        Press(card, "OKButton");
        EXPECT_TRUE(user.AllDone());
        EXPECT_TRUE(card.Visible());
        // Addresses are compared: the focus must be on that very control, where the user has to
        // mend the entry.
        EXPECT_EQ(card.ActiveControl(), &testsupport::Find<vcl::TWinControl>(card, c.Focus));
        EXPECT_EQ(card.edtName->Text(), c.Name);
        EXPECT_TRUE(Requests().empty());
        kernel->CloseAll();
    }
}

// Goes twice through the same mending: refused without a bank, then saved once one is chosen.
TEST_F(FilialTest, AnOfficeWithoutABankOpensWithNoneAndIsMendedByChoosingOne)
{
    // The second opening sees the version the first one saved.
    const char* records[] = {
        "<FILIAL ID=\"8\" VERSION=\"1\" NAME=\"Офис без банка\" CODE=\"БЕЗ-01\" DocAction=\"Edit\"/>",
        "<FILIAL ID=\"8\" VERSION=\"2\" BANK_ID=\"нет\" NAME=\"Офис без банка\" CODE=\"БЕЗ-01\" DocAction=\"Edit\"/>",
    };
    for (const char* record : records) {
        SCOPED_TRACE(record);
        auto& card = OpenCard(record);
        // The first record has no BANK_ID and the second has one that is no number; both must open
        // as no bank and not as an error.
        EXPECT_TRUE(card.BicEdit->IsEmpty());
        EXPECT_EQ(card.BankNameEdit->Text(), "");
        EXPECT_EQ(card.edtName->Text(), "Офис без банка");
        ExpectMessage("Заполните поле \"БИК банка\"");
        Press(card, "OKButton");
        EXPECT_TRUE(card.Visible());

        // The bank chosen, the office is saved with it.
        card.BicEdit->SetKeyValue(rtl::Variant(17LL));
        // Setting the key alone fills in the BIC and the bank's name, which shows that the card
        // looks up the details itself.
        EXPECT_EQ(card.BicEdit->Text(), "046577674");
        EXPECT_EQ(card.BankNameEdit->Text(), "Банк «Уральский капитал» (АО)");
        server.ClearRequests();
        Press(card, "OKButton");
        EXPECT_FALSE(card.Visible());
        const auto updates = RequestsTo("REFERENCE", "update");
        ASSERT_EQ(updates.size(), 1u);
        EXPECT_EQ(testsupport::RecordAttr(updates[0], "BANK_ID"), "17");
        kernel->CloseAll();
    }
}

// The same office as in the test before, but reached through the list, so the record comes from
// the server and is not written by hand.
TEST_F(FilialTest, TheStoredOfficeWithoutABankOpensFromTheList)
{
    auto& list = OpenList();
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(8LL)));
    EXPECT_EQ(list.cdsBANK_DESCRIPTION->AsString(), "");
    Press(list, "EditAction");
    // An edit card is filed under a name made from the office's ID, unlike a new one with its
    // fixed name.
    auto& card = dynamic_cast<TFilialDocumentForm&>(
        WindowOf(testsupport::Child(module.Get(), TFilialListForm::EditChildName(8)).Get()));
    EXPECT_TRUE(card.Visible());
    EXPECT_TRUE(card.BicEdit->IsEmpty());
    EXPECT_EQ(card.edtCode->Text(), "БЕЗ-01");

    // A new office of a list for every bank has no bank yet.
    auto& fresh = NewCard(list);
    EXPECT_TRUE(fresh.BicEdit->IsEmpty());
}

} // namespace

// The small rules of the one-table books: the notification types' duplicate
// test, codes that are the record's ID, the operation kinds' multiple
// selection, special notes' codes, the mandate planning of the current
// budget, read-only lists, the posting-replication budgets and refusals of
// the server.
#include "tests/books/execution/OneTableBookSession.h"

#include "books/execution/AnnouncementTypeDocument_Form.h"
#include "books/execution/AnyDocTypeDocument_Form.h"
#include "books/execution/BudgMandatePlanRefDocument_Form.h"
#include "books/execution/DirectionExecFormDocument_Form.h"
#include "books/execution/DocTypeCodeList_Form.h"
#include "books/execution/IncAdminBudgetTuneDocument_Form.h"
#include "books/execution/OperKind_Form.h"
#include "books/execution/PlaceOrderMethodDocument_Form.h"
#include "books/execution/SpecNoteList_Form.h"
#include "books/execution/UniDocTypeDocument_Form.h"

#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/User.h"
#include "tests/support/FakeObjects.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using ::testing::HasSubstr;
using testsupport::Find;
using testsupport::Press;
using testsupport::TypeInto;
using testsupport::WindowOf;

// Adds nothing to the shared session; it gives the tests below a suite name of their own.
class OneTableBookRulesTest : public onetable::TOneTableSession {};

// ---- notification types --------------------------------------------------------------

TEST_F(OneTableBookRulesTest, ANotificationTypeWhoseDescriptionIsTakenInAnotherCaseIsRefused)
{
    auto& list = OpenList("ANNOUNCEMENT_TYPE");
    // Counted before the first card, so that the end of the test can show that one row was added
    // and the refused ones were not.
    const int rows = list.cds->RecordCount();
    auto& first = NewCard<execution::TAnnouncementTypeDocumentForm>(list);
    TypeInto(first, "mDescription", "Тип а");
    Press(first, "OKButton");
    ASSERT_FALSE(first.Visible());
    const std::int64_t stored = first.ID();

    auto& second = NewCard<execution::TAnnouncementTypeDocumentForm>(list);
    // Differs from the stored "Тип а" in case and in the blanks around it, so the comparison has
    // to ignore both, for Cyrillic letters too.
    TypeInto(second, "mDescription", "  тип А ");
    // The focus is moved away first; otherwise finding it on the description afterwards would
    // prove nothing.
    vcl::user::Focus(*second.CancelButton);
    server.ClearRequests();
    ExpectMessage("Тип уведомления с введенным описанием уже присутствует в справочнике");
    Press(second, "OKButton");
    EXPECT_TRUE(second.Visible());
    EXPECT_EQ(second.ActiveControl(), second.mDescription);
    EXPECT_EQ(second.mDescription->Text(), "  тип А ");
    // The duplicate is found without asking the server, so the refusal comes before any request is
    // sent.
    EXPECT_TRUE(Requests().empty());
    Press(second, "actCancel");

    // The stored type saved unchanged is not tested against itself; changed
    // into its own text in another case it is.
    auto& edit = EditCard<execution::TAnnouncementTypeDocumentForm>(list, stored);
    EXPECT_EQ(edit.Caption(), "Редактирование типа уведомления");
    Press(edit, "ApplyButton");
    EXPECT_EQ(RequestsTo("REFERENCE", "update").size(), 1u);
    TypeInto(edit, "mDescription", "ТИП А");
    ExpectMessage("Тип уведомления с введенным описанием уже присутствует в справочнике");
    Press(edit, "OKButton");
    EXPECT_TRUE(edit.Visible());
    // Still the one update sent by Apply. The refused OK added none.
    EXPECT_EQ(RequestsTo("REFERENCE", "update").size(), 1u);
    EXPECT_EQ(list.cds->RecordCount(), rows + 1);
}

TEST_F(OneTableBookRulesTest, ANewNotificationTypeAppliedTwiceIsNotTestedAgainstItself)
{
    auto& list = OpenList("ANNOUNCEMENT_TYPE");
    auto& card = NewCard<execution::TAnnouncementTypeDocumentForm>(list);
    TypeInto(card, "mDescription", "Уведомление о субсидиях");
    // Apply saves and leaves the card open, and from then on it edits a stored record: it has an
    // ID and the other caption. The OK that follows must therefore send an update, and must not
    // take the card's own row in the list for a duplicate.
    Press(card, "ApplyButton");
    ASSERT_GT(card.ID(), 0);
    EXPECT_EQ(card.Caption(), "Редактирование типа уведомления");
    Press(card, "OKButton");
    EXPECT_FALSE(card.Visible());
    // Requests are not cleared in this test, so the counts cover the whole of it: one insert from
    // Apply, one update from OK.
    EXPECT_EQ(RequestsTo("REFERENCE", "insert").size(), 1u);
    EXPECT_EQ(RequestsTo("REFERENCE", "update").size(), 1u);
}

// ---- codes that are the record's ID -----------------------------------------------------

TEST_F(OneTableBookRulesTest, ADocumentTypeCodeTakesDigitsOnlyAsManyAsItsBookAllows)
{
    struct Case {
        const char* RefName;
        const char* Typed;
        const char* Code;
    };
    const Case cases[] = {
        {"UNIDOCTYPE", "1a2", "12"},                       // letters are not typed
        {"UNIDOCTYPE", "123", "12"},                       // two digits for universal types
        {"UNIDOCTYPE", "-7,5", "75"},                      // no sign, no separator
        {"ANYDOCTYPE", "12345678901234", "1234567890123"}, // thirteen for arbitrary ones
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.RefName) + " " + c.Typed);
        auto& list = OpenList(c.RefName);
        // One class is used for the cards of both books, since the rules of the code edit are the
        // same and just the number of digits differs.
        auto& card = NewCard<execution::TUniDocTypeDocumentForm>(list);
        EXPECT_EQ(card.edtID->Text(), "") << "a new type has no code yet";
        EXPECT_FALSE(card.edtID->ReadOnly());
        // Typing goes through the edit as a user's keys would, so unwanted characters are dropped
        // one by one: from "-7,5" the 7 and the 5 remain.
        TypeInto(card, "edtID", c.Typed);
        EXPECT_EQ(card.edtID->Text(), c.Code);
        kernel->CloseAll();
    }
}

TEST_F(OneTableBookRulesTest, AnArbitraryDocumentTypeIsStoredUnderItsThirteenDigitCode)
{
    auto& list = OpenList("ANYDOCTYPE");
    auto& card = NewCard<execution::TfrmAnyDocTypeDocument>(list);
    EXPECT_EQ(card.Caption(), "Новый тип произвольных документов КЕЛ");
    TypeInto(card, "edtID", "1234567890123");
    // The blanks around the name are there to be trimmed; the stored record and the caption below
    // both show "Реестр" without them.
    TypeInto(card, "edtName", "  Реестр ");
    TypeInto(card, "edtDescription", "Реестр платежей");
    server.ClearRequests();
    Press(card, "ApplyButton");
    const auto inserts = RequestsTo("REFERENCE", "insert");
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(testsupport::RecordAttr(inserts[0], "ID"), "1234567890123");
    // The card's ID is the code that was typed and not a number given out by the server. Thirteen
    // digits do not fit in 32 bits, so the value must stay 64 bits wide all the way.
    EXPECT_EQ(card.ID(), 1234567890123);
    EXPECT_THAT(Stored("ANYDOCTYPE", 1234567890123), HasSubstr("NAME=\"Реестр\""));
    // Stored, the code is fixed and the caption names the type.
    EXPECT_TRUE(card.edtID->ReadOnly());
    EXPECT_EQ(card.Caption(), "Редактирование типа произвольных документов КЕЛ \"Реестр\"");
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(1234567890123LL)));
}

TEST_F(OneTableBookRulesTest, AStoredDocumentTypeShowsItsCodeFixed)
{
    auto& list = OpenList("UNIDOCTYPE");
    auto& card = EditCard<execution::TUniDocTypeDocumentForm>(list, 12);
    EXPECT_EQ(card.edtID->Text(), "12");
    EXPECT_TRUE(card.edtID->ReadOnly());
    // Typing into the fixed code has no effect. The record is stored under this ID, so a changed
    // code would address another record.
    TypeInto(card, "edtID", "34");
    EXPECT_EQ(card.edtID->Text(), "12");
    EXPECT_EQ(card.edtName->Text(), "Письмо");
    EXPECT_EQ(card.Caption(), "Редактирование типа универсальных документов \"Письмо\"");
    TypeInto(card, "edtDescription", "Письмо-уведомление");
    server.ClearRequests();
    Press(card, "OKButton");
    const auto updates = RequestsTo("REFERENCE", "update");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(testsupport::RecordAttr(updates[0], "ID"), "12");
    EXPECT_EQ(testsupport::RecordAttr(updates[0], "DESCRIPTION"), "Письмо-уведомление");
}

TEST_F(OneTableBookRulesTest, DocumentTypesOfIDZeroAndBelowCannotBeEditedNorDeleted)
{
    for (const char* refName : {"UNIDOCTYPE", "ANYDOCTYPE"}) {
        SCOPED_TRACE(refName);
        auto& list = OpenList(refName);
        xml::Document doc;
        xml::Element row = doc.appendChild(doc.createElement("ROW"));
        row.setAttribute("ID", "0");
        row.setAttribute("NAME", "Системный тип");
        // The row goes straight into the list's local store and the server knows nothing of it;
        // SoftRefresh then makes the dataset show it.
        list.cds->DataStore()->AddXMLRow(row, false);
        list.cds->SoftRefresh();
        ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(0LL)));
        // The actions are worked out for the current row, so this has to be called after every
        // move of the cursor and before they are checked.
        list.UpdateActions();
        EXPECT_FALSE(list.EditAction->Enabled());
        EXPECT_FALSE(list.DeleteAction->Enabled());
        list.cds->First();
        list.UpdateActions();
        // Makes sure that the first row is an ordinary type. Without that, the enabled actions
        // below would not show that the ban depends on the row.
        EXPECT_GT(list.cds->FieldByName("ID").AsLargeInt(), 0);
        EXPECT_TRUE(list.EditAction->Enabled());
        EXPECT_TRUE(list.DeleteAction->Enabled());
        kernel->CloseAll();
    }
}

TEST_F(OneTableBookRulesTest, ASupplierMethodPastTwoToTheThirtyFirstRoundTrips)
{
    auto& list = OpenList("PLACEORDERMETHOD");
    // 3000000001 is above 2147483647, the largest signed 32-bit number. Forced into 32 bits it
    // would turn into -1294967295 and the row would not be found.
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(3000000001LL)));
    EXPECT_EQ(list.cds->FieldByName("ID").DisplayText(), "3000000001");
    auto& card = EditCard<execution::TPlaceOrderMethodDocumentForm>(list, 3000000001LL);
    EXPECT_EQ(card.NumberEdit->Text(), "3000000001");
    EXPECT_TRUE(card.NumberEdit->ReadOnly()) << "a stored method keeps its code";
    TypeInto(card, "CaptionEdit", "Закупка через электронный магазин");
    server.ClearRequests();
    Press(card, "OKButton");
    const auto updates = RequestsTo("REFERENCE", "update");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(testsupport::RecordAttr(updates[0], "ID"), "3000000001");
    EXPECT_THAT(Stored("PLACEORDERMETHOD", 3000000001LL), HasSubstr("Закупка через электронный магазин"));
    // Nothing may be stored under 0, where a code that was lost on the way could end up.
    EXPECT_TRUE(Stored("PLACEORDERMETHOD", 0).empty());

    // A new method is stored under the code typed, 20 digits at most.
    auto& fresh = NewCard<execution::TPlaceOrderMethodDocumentForm>(list);
    EXPECT_EQ(fresh.NumberEdit->Text(), "");
    EXPECT_FALSE(fresh.NumberEdit->ReadOnly());
    TypeInto(fresh, "NumberEdit", "3000000002");
    TypeInto(fresh, "CaptionEdit", "Конкурс с ограниченным участием");
    Press(fresh, "OKButton");
    EXPECT_FALSE(fresh.Visible());
    // The card takes the typed code as its ID, again beyond the 32-bit range.
    EXPECT_EQ(fresh.ID(), 3000000002LL);
    EXPECT_THAT(Stored("PLACEORDERMETHOD", 3000000002LL), HasSubstr("Конкурс с ограниченным участием"));

    // Applied, the new method's code is fixed as well.
    auto& applied = NewCard<execution::TPlaceOrderMethodDocumentForm>(list);
    TypeInto(applied, "NumberEdit", "8");
    TypeInto(applied, "CaptionEdit", "Запрос цен");
    // Applied and not closed, so that the card can be seen passing from a free code to a fixed
    // one.
    Press(applied, "ApplyButton");
    EXPECT_EQ(applied.ID(), 8);
    EXPECT_TRUE(applied.NumberEdit->ReadOnly());
}

TEST_F(OneTableBookRulesTest, ACodeThatIsTakenIsRefusedByTheServerAndTheInputKept)
{
    struct Case {
        const char* RefName;
        std::vector<std::pair<const char*, const char*>> Typed;
        std::int64_t Taken;
    };
    // Every case types a code that its book already holds, so Taken repeats the number typed.
    const Case cases[] = {
        {"PLACEORDERMETHOD", {{"NumberEdit", "2"}, {"CaptionEdit", "Аукцион"}}, 2},
        {"UNIDOCTYPE", {{"edtID", "5"}, {"edtName", "Заявка"}}, 5},
        {"ANYDOCTYPE", {{"edtID", "42"}, {"edtName", "Договор"}}, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.RefName);
        auto& list = OpenList(c.RefName);
        const int rows = list.cds->RecordCount();
        // The stored record is kept as text to show later that the refused insert did not
        // overwrite it.
        const std::string before = Stored(c.RefName, c.Taken);
        auto& card = NewCard(list);
        for (const auto& [control, text] : c.Typed)
            TypeInto(card, control, text);
        ExpectMessage("Запись с таким ID уже существует");
        Press(card, "OKButton");
        EXPECT_TRUE(card.Visible());
        // The card remains new after the refusal, so pressing OK again would try another insert
        // and not update the record that owns the code.
        EXPECT_TRUE(card.GetIsNew());
        for (const auto& [control, text] : c.Typed)
            EXPECT_EQ(Find<vcl::TCustomEdit>(card, control).Text(), text);
        EXPECT_EQ(Stored(c.RefName, c.Taken), before);
        EXPECT_EQ(list.cds->RecordCount(), rows);
        kernel->CloseAll();
    }
}

// ---- lists -----------------------------------------------------------------------------

TEST_F(OneTableBookRulesTest, OperationKindsAreMarkedSeveralAtATimeOnlyWithMultiselect)
{
    // Without the parameter the picker marks a single row; this half is the contrast for the one
    // below.
    auto& single = OpenPicker("OPERKIND");
    EXPECT_FALSE(single.Grid->AlternateSelection());
    kernel->CloseAll();

    auto& list = OpenPicker("OPERKIND", "MULTISELECT=1");
    ASSERT_TRUE(list.Grid->AlternateSelection());
    EXPECT_EQ(list.cds->DataStore(), &execution::OperKindStore());
    for (long long id : {2LL, 4LL}) {
        ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(id)));
        // Rows are marked by the dataset's row ID and not by the record's ID, so the cursor has to
        // be on the row when it is added.
        list.Grid->SelectedRows().Add(list.cds->GetRowID());
    }
    Press(list, "SelectButton");
    rtl::Variant ids;
    ASSERT_EQ(reference->Get_FieldValues("ID", &ids), com::S_OK);
    // With several rows marked, a field's values come back as one text joined by commas.
    EXPECT_EQ(rtl::VarToStr(ids), "2,4");
}

TEST_F(OneTableBookRulesTest, SpecialNotesShowTheirCodesOfTwoCharacters)
{
    auto& list = OpenList<execution::TfrmSpecNoteList>("SPECNOTE");
    EXPECT_EQ(list.cds->RecordCount(), 12);
    // Codes of one digit get a leading zero and 12 stays as it is. The map is ordered by key, so
    // the rows are visited as 1, 5, 12.
    const std::map<long long, const char*> shown = {{5, "05"}, {1, "01"}, {12, "12"}};
    for (const auto& [id, text] : shown) {
        ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(id)));
        EXPECT_EQ(list.cdsID->DisplayText(), text);
    }
}

TEST_F(OneTableBookRulesTest, ReadOnlyListsOfferNoNewEditNorDelete)
{
    for (const char* refName : {"SYMPSECREXPSCHEDULE", "TYPEEXPSCHEDULE", "SPECNOTE"}) {
        for (bool picker : {false, true}) {
            SCOPED_TRACE(std::string(refName) + (picker ? " picker" : " module"));
            auto& list = picker ? OpenPicker(refName) : OpenList(refName);
            // On an empty list the actions might be disabled for lack of a row, so there have to
            // be rows before the checks mean anything.
            ASSERT_GT(list.cds->RecordCount(), 0);
            list.UpdateActions();
            for (vcl::TAction* hidden : {list.NewAction, list.EditAction, list.DeleteAction}) {
                EXPECT_FALSE(hidden->Visible()) << hidden->Name();
                EXPECT_FALSE(hidden->Enabled()) << hidden->Name();
                // Pressing is tried as well as looking, since a hidden action could still be
                // reached in another way.
                EXPECT_THROW(Press(list, hidden->Name()), rtl::EInvalidOperation);
            }
            // These three are only checked for being disabled, not for being hidden.
            for (vcl::TAction* off : {list.CopyAction, list.act_RestoreFilter, list.FilterPnlAction})
                EXPECT_FALSE(off->Enabled()) << off->Name();
            // Selecting makes sense only when the list was opened to choose from, so this is the
            // one check that differs between picker and module.
            EXPECT_EQ(list.SelectAction->Enabled(), picker);
            kernel->CloseAll();
        }
    }
    // Covers the six openings of the loop, three books both ways: not one of them sent a request
    // to REFERENCE.
    EXPECT_TRUE(RequestsTo("REFERENCE").empty());
}

TEST_F(OneTableBookRulesTest, TheDocumentTypeCodeListLoadsAllCodesAndOffersNoNewEditNorDelete)
{
    auto& list = OpenPicker<execution::TDocTypeCodeListForm>("DOCTYPECODE");
    EXPECT_EQ(list.cds->DataStore(), list.DocTypeCode) << "the list's own store";
    EXPECT_EQ(list.cds->RecordCount(), 5);
    const auto loads = RequestsTo("DOCTYPECODE", "load");
    ASSERT_EQ(loads.size(), 1u);
    // The five rows arrive in a single load with packet size -1, with no further packets asked
    // for.
    EXPECT_EQ(testsupport::RequestAttr(loads[0], "packet_size"), "-1");
    EXPECT_EQ(list.DocTypeCode->GetParam("GOODS_ID").AsString(), "");
    list.UpdateActions();
    for (vcl::TAction* off : {list.NewAction, list.CopyAction, list.EditAction, list.DeleteAction})
        EXPECT_FALSE(off->Enabled()) << off->Name();
    EXPECT_TRUE(list.SelectAction->Enabled());
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(2LL)));
    Press(list, "SelectButton");
    rtl::Variant code;
    // The field is asked for by name after the selection; the row with ID 2 gives the code "02",
    // leading zero included.
    ASSERT_EQ(reference->Get_FieldValues("CODE", &code), com::S_OK);
    EXPECT_EQ(rtl::VarToStr(code), "02");
}

TEST_F(OneTableBookRulesTest, FormsOfExecutionAreCopiedAsNewOtherListsOfferNoCopy)
{
    auto& list = OpenList("DIRECTIONEXECFORM");
    EXPECT_TRUE(list.CopyAction->Visible());
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(3LL)));
    Press(list, "CopyAction");
    // The card of a copy is a child of the module by the name Insert. Copying is thus an insert
    // that starts with values, and the card reports itself both new and a copy.
    auto& card = dynamic_cast<execution::TDirectionExecFormDocumentForm&>(
        WindowOf(testsupport::Child(module.Get(), "Insert").Get()));
    EXPECT_TRUE(card.GetIsNew());
    EXPECT_TRUE(card.IsCopy());
    EXPECT_EQ(card.edtCode->Text(), "3");
    EXPECT_EQ(card.eDescription->Text(), "Бюджетные инвестиции в объекты капитального строительства");
    // The copy begins with the code of its source, "3", and gets one of its own before it is
    // saved.
    TypeInto(card, "edtCode", "33");
    server.ClearRequests();
    Press(card, "OKButton");
    const auto inserts = RequestsTo("REFERENCE", "insert");
    ASSERT_EQ(inserts.size(), 1u);
    // The version belongs to the stored original and must not travel with the new record.
    EXPECT_EQ(testsupport::RecordAttr(inserts[0], "VERSION"), "");
    EXPECT_THAT(Stored("DIRECTIONEXECFORM", 3), HasSubstr("CODE=\"3\"")) << "the original stays";
    kernel->CloseAll();

    for (const char* refName : {"DIRECTIONHEAD", "PERMISSIONNAME", "OPERKIND", "UNIDOCTYPE"}) {
        auto& other = OpenList(refName);
        EXPECT_FALSE(other.CopyAction->Visible()) << refName;
        kernel->CloseAll();
    }
}

TEST_F(OneTableBookRulesTest, ADeleteTheServerRefusesKeepsTheRow)
{
    auto& list = OpenList("PAYINDEXGROUP");
    const int rows = list.cds->RecordCount();
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(3LL)));
    // The failure strikes one request only, so the second delete further down succeeds without
    // anything being reset.
    server.Fail("REFERENCE", "delete", "Группа используется в идентификаторах платежа");
    // The messages are expected in the order they appear: the question, answered with yes, then
    // the server's refusal.
    ExpectMessage("Удалить текущую запись?", vcl::IDYES);
    ExpectMessage("Группа используется в идентификаторах платежа");
    Press(list, "DeleteAction");
    EXPECT_EQ(list.cds->RecordCount(), rows);
    EXPECT_FALSE(Stored("PAYINDEXGROUP", 3).empty());
    // After the refusal the cursor still stands on the same row, and the second delete relies on
    // that.
    EXPECT_EQ(list.cds->FieldByName("ID").AsLargeInt(), 3);

    ExpectMessage("Удалить текущую запись?", vcl::IDYES);
    Press(list, "DeleteAction");
    EXPECT_EQ(list.cds->RecordCount(), rows - 1);
    EXPECT_TRUE(Stored("PAYINDEXGROUP", 3).empty());
}

TEST_F(OneTableBookRulesTest, ArbitraryDocumentTypesAreReadAgainWhenTheListIsShown)
{
    auto& list = OpenList("ANYDOCTYPE");
    const int rows = list.cds->RecordCount();
    pugi::xml_document doc;
    pugi::xml_node row = doc.append_child("ANYDOCTYPE");
    row.append_attribute("ID") = "77";
    row.append_attribute("NAME") = "Служебная записка";
    // The record is added on the server behind the list's back, so the list can learn of it only
    // by loading again.
    server.AppServer().InsertRecord("ANYDOCTYPE", row);
    // Hiding and showing the same list is what triggers the new load; it is neither closed nor
    // reopened.
    list.Hide();
    list.Show();
    EXPECT_EQ(list.cds->RecordCount(), rows + 1);
    EXPECT_TRUE(list.cds->Locate("ID", rtl::Variant(77LL)));
}

// ---- the current budget ------------------------------------------------------------------

// A reference that hands back one chosen row.
class TChosenRow : public testfakes::TFakeClientObject<host::IReference> {
public:
    std::map<std::string, std::string> Row;
    // Reports nothing found and still succeeds. The tests set Row themselves and pass the object
    // on as a choice already made.
    com::HRESULT Select(const std::string&, const rtl::Variant&, host::WordBool* found) override
    {
        *found = host::WordFalse;
        return com::S_OK;
    }
    com::HRESULT Get_FieldNames(std::string* names) override
    {
        *names = "ID;CODE";
        return com::S_OK;
    }
    com::HRESULT Get_FieldValues(const std::string& name, rtl::Variant* value) override
    {
        // A name that Row lacks gives Null together with S_OK and not an error, so a test needs to
        // fill only the fields it cares about. Values are handed out as strings, IDs too.
        auto it = Row.find(name);
        *value = it == Row.end() ? rtl::Variant::Null() : rtl::Variant(it->second);
        return com::S_OK;
    }
    com::HRESULT Get_ReadOnly(host::WordBool* readOnly) override
    {
        *readOnly = host::WordFalse;
        return com::S_OK;
    }
    com::HRESULT Set_ReadOnly(host::WordBool) override { return com::S_OK; }
};

TEST_F(OneTableBookRulesTest, MandatePlanningShowsAndWritesTheCurrentBudgetOnly)
{
    auto& list = OpenList<execution::TBudgMandatePlanRefListForm>("BUDGMANDATEPLANREF");
    ASSERT_EQ(server.AppServer().RecordCount("BUDGMANDATEPLANREF"), 7);
    // The server holds seven rows and the list shows four, so the rows of other budgets are left
    // out. The loop below then checks the budget of every row shown.
    EXPECT_EQ(list.cds->RecordCount(), 4) << "the rows of budget 12";
    for (list.cds->First(); !list.cds->Eof(); list.cds->Next())
        EXPECT_EQ(list.cdsBUDGET_ID->AsLargeInt(), 12);
    // The loop has left the cursor at the end, so a row must be found before its fields are read.
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(6LL)));
    EXPECT_EQ(list.cdsKES_CODE->DisplayText(), "2.2.1");
    EXPECT_EQ(list.cdsKOEFF->DisplayText(), "12.50");

    auto& card = NewCard<execution::TBudgMandatePlanRefDocumentForm>(list);
    auto kes = com::MakeComObject<TChosenRow>();
    kes->Row = {{"ID", "8"}, {"CODE", "226"}};
    card.edtKES->TakeChoice(kes.Get());
    // The key comes from the CODE of the chosen row and not from its ID: 226, not 8. The mask
    // gives only the shown text, 2.2.6.
    EXPECT_EQ(rtl::VarToStr(card.edtKES->KeyValue()), "226");
    EXPECT_EQ(card.edtKES->Text(), "2.2.6") << "laid out by the KES mask";
    TypeInto(card, "edtKoeff", "12,5");
    TypeInto(card, "edtDescription", "Прочие работы");
    server.ClearRequests();
    Press(card, "OKButton");
    const auto inserts = RequestsTo("REFERENCE", "insert");
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(testsupport::RecordAttr(inserts[0], "BUDGET_ID"), "12");
    EXPECT_EQ(testsupport::RecordAttr(inserts[0], "KES_CODE"), "226");
    // The coefficient was typed with a comma and leaves with a point. The next test shows that
    // this follows the decimal separator set for the process.
    EXPECT_EQ(testsupport::RecordAttr(inserts[0], "KOEFF"), "12.5");
    // The new row belongs to budget 12 as well, so the limited list grows from four to five.
    EXPECT_EQ(list.cds->RecordCount(), 5);

    // A stored row of the current budget shows its code laid out.
    auto& edit = EditCard<execution::TBudgMandatePlanRefDocumentForm>(list, 4);
    EXPECT_EQ(edit.edtKES->Text(), "2.1.1");
    EXPECT_EQ(rtl::VarToStr(edit.edtKES->KeyValue()), "211");
    EXPECT_EQ(edit.edtKoeff->GetAsString(), "8.5");
}

TEST_F(OneTableBookRulesTest, TheCoefficientIsSentInTheProcessNumberFormat)
{
    auto& list = OpenList<execution::TBudgMandatePlanRefListForm>("BUDGMANDATEPLANREF");
    auto& card = NewCard<execution::TBudgMandatePlanRefDocumentForm>(list);
    card.edtKES->SetValue(rtl::Variant("221"), "2.2.1");
    // The separator is global to the process, so it is saved here and put back before the check;
    // left changed, it would affect the tests that run later.
    const char separator = rtl::FormatSettings.DecimalSeparator;
    rtl::FormatSettings.DecimalSeparator = ',';
    TypeInto(card, "edtKoeff", "12,5");
    xml::Document doc;
    xml::Element record = doc.appendChild(doc.createElement("BUDGMANDATEPLANREF"));
    // Fills the element directly, without saving, so the text can be examined while the separator
    // is still a comma.
    card.FormToXML(record);
    rtl::FormatSettings.DecimalSeparator = separator;
    EXPECT_EQ(record.getAttribute("KOEFF"), "12,5");
}

TEST_F(OneTableBookRulesTest, AReplicationSettingNamesItsBudgetAndSavesItsKey)
{
    auto& list = OpenList<execution::TIncAdminBudgetTuneListForm>("INC_ADMIN_BUDGET_TUNE");
    EXPECT_EQ(list.cds->DataStore(), list.str);
    EXPECT_EQ(list.str->PacketSize(), 100);
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(2LL)));
    EXPECT_EQ(list.cdsbudget_caption->DisplayText(), "Областной бюджет Вологодской области на 2026 год");

    auto& card = EditCard<execution::TIncAdminBudgetTuneDocumentForm>(list, 2);
    EXPECT_EQ(rtl::VarToStr(card.edtBudget->KeyValue()), "12");
    EXPECT_EQ(card.edtBudget->Text(), "Областной бюджет Вологодской области на 2026 год");
    EXPECT_EQ(card.neDstBudget->GetAsString(), "1012");
    auto budget = com::MakeComObject<TChosenRow>();
    // This choice carries a caption where the one for KES carried a code, because here the key is
    // the budget's ID and the text its caption.
    budget->Row = {{"ID", "13"}, {"CAPTION", "Бюджет города Вологды на 2026 год"}};
    card.edtBudget->TakeChoice(budget.Get());
    TypeInto(card, "neDstBudget", "2113");
    server.ClearRequests();
    Press(card, "OKButton");
    const auto updates = RequestsTo("REFERENCE", "update");
    ASSERT_EQ(updates.size(), 1u);
    // The book shares the REFERENCE processor with others, so the request has to name its table.
    EXPECT_EQ(testsupport::RequestAttr(updates[0], "ref_name"), "INC_ADMIN_BUDGET_TUNE");
    EXPECT_EQ(testsupport::RecordAttr(updates[0], "BUDGET_ID"), "13");
    EXPECT_EQ(testsupport::RecordAttr(updates[0], "DST_BUDGET_ID"), "2113");
    // The row is looked up again after saving, so that the caption is read from the edited
    // setting. It now names budget 13, which shows that the list follows the new key.
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(2LL)));
    EXPECT_EQ(list.cdsbudget_caption->DisplayText(), "Бюджет города Вологды на 2026 год");
}

} // namespace

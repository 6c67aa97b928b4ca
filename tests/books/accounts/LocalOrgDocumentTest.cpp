// The local organization card: the checks before saving in their order,
// what the card writes, a record it refuses to read, and its accounts tab
// (new, edited and deleted rows, kept by the server as one set with the
// organization).
#include "books/accounts/LocalOrgAccountDocument_Form.h"
#include "books/accounts/LocalOrgDocument_Form.h"

#include "tests/support/BookSession.h"

#include "platform/deskpack/StdCustomForm.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NError.h"
#include "platform/nucpack/NucXML.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/User.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace accounts;
using testsupport::Press;
using testsupport::TypeInto;
using testsupport::WindowOf;

// A new legal entity that passes every check.
const char* const NewOrg = R"(<LOCALORG DocAction="Insert" PERSONAGE="1" CAPTION="ООО «Тест»")"
                           R"( DESCRIPTION="Общество с ограниченной ответственностью «Тест»")"
                           R"( TAXCODE="7707083893" KPP="773601001"/>)";

// Cards opened by a test are kept in docs, so several can be open at once. The references that
// Open returns point to the windows and not into the vector, so they survive its growth, but not
// CloseAll.
class LocalOrgCardTest : public testsupport::TBookSession {
protected:
    void TearDown() override
    {
        docs.clear();
        kernel->CloseAll();
        TBookSession::TearDown();
    }
    TLocalOrgForm& Open(const std::string& record)
    {
        // The newest document is the last in docs. Tests that need the card's client object take
        // docs.back() straight after opening, before another card is added.
        docs.push_back(OpenDocument("LOCALORG", record));
        return dynamic_cast<TLocalOrgForm&>(WindowOf(docs.back().Get()));
    }
    // Fetches the organization from the server, marks the record as an edit and opens the card
    // from its text. The card thus gets the stored version and accounts, which a later save
    // depends on.
    TLocalOrgForm& OpenStored(std::int64_t id)
    {
        xml::Element request = nucpack::NewRequest("REFERENCE", "get");
        request.setAttribute("ref_name", "LOCALORG");
        request.setAttribute("ID", id);
        xml::Element record = nucpack::ParseResult(nucpack::ExecXML(request)).documentElement();
        record.setAttribute("DocAction", "Edit");
        return Open(record.xml());
    }
    // The refresh is part of setting the parameter, so a card opened after this call works with
    // the new value. Call it before Open.
    void SetParam(const std::string& name, const std::string& value)
    {
        server.AppServer().SetParam(name, value);
        deskpack::SysDM().Refresh();
    }
    // Has the card write itself into a new, empty element and returns the text. Two such texts can
    // be compared as strings to tell whether any written value changed.
    static std::string Written(TLocalOrgForm& card)
    {
        xml::Document doc;
        xml::Element e = doc.appendChild(doc.createElement("LOCALORG"));
        card.FormToXML(e);
        return e.xml();
    }
    // The stored accounts of the organization: number and name of each.
    std::vector<std::string> StoredAccounts(std::int64_t id)
    {
        // Asks the server anew and does not look at the card, so rows added or edited but not yet
        // saved are not in the result. The order is the server's own.
        xml::Element request = nucpack::NewRequest("REFERENCE", "get");
        request.setAttribute("ref_name", "LOCALORG");
        request.setAttribute("ID", id);
        const xml::Document reply = nucpack::ParseResult(nucpack::ExecXML(request));
        std::vector<std::string> out;
        for (const xml::Element& a : reply.documentElement().getElementsByTagName("ACCOUNT"))
            out.push_back(a.getAttribute("ACCOUNT_NUMBER") + " " + a.getAttribute("NAME"));
        return out;
    }

    std::vector<com::ComPtr<host::IDocument>> docs;
};

// InputError is an ENError with the code NERR_INPUT, PlainError any other exception with a text,
// and Stops an EAbort, which leaves the text empty.
enum class TOutcome { Passes, InputError, PlainError, Stops };

// A question the card is expected to ask and the button the user presses in reply.
struct TAnswer {
    std::string Text;
    int Button;
};

// One input for Validate and all that is expected of it. Personage is the position in the combo
// box: 0 is blank, 1 a legal entity, 2 an individual and 3 a non-resident.
struct TCheckCase {
    const char* What;
    int Personage;
    const char* Inn;
    const char* Kpp;
    // Parameters that differ from the sample data; those not named here keep their sample values.
    std::vector<std::pair<std::string, std::string>> Params;
    std::vector<TAnswer> Answers;
    TOutcome Outcome;
    std::string Text;  // the error's text
    const char* Focus; // the control focused afterwards ("" any)
};

// Each case starts from NewOrg, which passes every check, and replaces only the personage, the INN
// and the KPP, so a refusal can come from nothing else. The order of the checks matters: a case
// that fails on the INN never gets as far as the KPP.
TEST_F(LocalOrgCardTest, ValidateWeighsPersonageInnAndKppAsTheParametersSay)
{
    const std::string digitsQ = SLocalOrgBadTaxCodeDigits;
    const std::string lengthQ = SLocalOrgPersonageTaxCode;
    const std::string kppQ = SLocalOrgBadKppGoOn;
    const auto ok = vcl::IDOK;
    const auto cancel = vcl::IDCANCEL;
    // The length controls have three grades, seen with the legal entity whose INN 352501900172 has
    // 12 digits: 2 refuses it, 1 asks, and 0 lets it pass but still moves the focus to the INN.
    // The KPP control works alike, with 2 refusing, an empty value asking and 0 passing, but its
    // refusal is a plain error and is not tied to a control. The INN 12345 shows the part of the
    // personage: a non-resident passes unasked, a blank personage is asked about the check digits.
    const std::vector<TCheckCase> cases = {
        {"a valid legal entity", 1, "7707083893", "773601001", {}, {}, TOutcome::Passes, "", ""},
        {"no INN", 1, "", "773601001", {}, {}, TOutcome::InputError, SLocalOrgNoTaxCode, "edtTaxcode"},
        {"an individual without INN where none is required",
         2,
         "",
         "",
         {{"org.require_taxcode", "0"}},
         {},
         TOutcome::Passes,
         "",
         ""},
        {"an individual without INN by default",
         2,
         "",
         "",
         {},
         {},
         TOutcome::InputError,
         SLocalOrgNoTaxCode,
         "edtTaxcode"},
        {"an INN of 7 digits",
         0,
         "1234567",
         "773601001",
         {},
         {},
         TOutcome::InputError,
         SLocalOrgBadTaxCodeLength,
         "edtTaxcode"},
        {"INN 0 of an individual: the check digits asked, OK",
         2,
         "0",
         "",
         {},
         {{digitsQ, ok}},
         TOutcome::Passes,
         "",
         ""},
        {"INN 0 of an individual: the check digits asked, Cancel",
         2,
         "0",
         "",
         {},
         {{digitsQ, cancel}},
         TOutcome::Stops,
         "",
         "edtTaxcode"},
        {"INN 0 of a legal entity: the personage asked",
         1,
         "0",
         "773601001",
         {},
         {{lengthQ, cancel}},
         TOutcome::Stops,
         "",
         "edtTaxcode"},
        {"a legal entity with 12 digits, length control 2",
         1,
         "352501900172",
         "773601001",
         {{"org.control_taxcode_length", "2"}},
         {},
         TOutcome::InputError,
         SLocalOrgPersonageTaxCode,
         "edtTaxcode"},
        {"a legal entity with 12 digits, length control 1, OK",
         1,
         "352501900172",
         "773601001",
         {{"org.control_taxcode_length", "1"}},
         {{lengthQ, ok}},
         TOutcome::Passes,
         "",
         ""},
        {"a legal entity with 12 digits, length control 0: silent, the focus moved",
         1,
         "352501900172",
         "773601001",
         {{"org.control_taxcode_length", "0"}},
         {},
         TOutcome::Passes,
         "",
         "edtTaxcode"},
        {"a non-resident of 5 characters: never asked about check digits",
         3,
         "12345",
         "0",
         {},
         {},
         TOutcome::Passes,
         "",
         ""},
        {"a non-resident of 10 wrong digits", 3, "1234567890", "0", {}, {}, TOutcome::Passes, "", ""},
        {"a blank personage with 5 characters: the check digits asked",
         0,
         "12345",
         "0",
         {},
         {{digitsQ, cancel}},
         TOutcome::Stops,
         "",
         "edtTaxcode"},
        {"no KPP where one is required", 1, "7707083893", "", {}, {}, TOutcome::InputError, SLocalOrgNoKpp, "edtKPP"},
        {"no KPP, not required, its length asked: No",
         1,
         "7707083893",
         "",
         {{"org.require_kpp", "0"}, {"org.control_KPP_length", ""}},
         {{kppQ, vcl::IDNO}},
         TOutcome::PlainError,
         SLocalOrgBadKpp,
         ""},
        {"no KPP, not required, its length asked: Yes",
         1,
         "7707083893",
         "",
         {{"org.require_kpp", "0"}, {"org.control_KPP_length", ""}},
         {{kppQ, vcl::IDYES}},
         TOutcome::Passes,
         "",
         ""},
        {"a KPP of 5 characters, length control 2",
         1,
         "7707083893",
         "12345",
         {{"org.control_KPP_length", "2"}},
         {},
         TOutcome::PlainError,
         SLocalOrgBadKpp,
         ""},
        {"a KPP of 5 characters, length control 0",
         1,
         "7707083893",
         "12345",
         {{"org.control_KPP_length", "0"}},
         {},
         TOutcome::Passes,
         "",
         ""},
        {"KPP 0", 1, "7707083893", "0", {}, {}, TOutcome::Passes, "", ""},
        {"an individual's KPP is never tested", 2, "352501900172", "1", {}, {}, TOutcome::Passes, "", ""},
    };
    for (const TCheckCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Set before the card is opened, so that the card has the case's parameters from the
        // start.
        for (const auto& [name, value] : c.Params)
            SetParam(name, value);
        TLocalOrgForm& card = Open(NewOrg);
        card.cmbPersonage->SetItemIndex(c.Personage);
        card.edtTaxcode->SetText(c.Inn);
        card.edtKPP->SetText(c.Kpp);
        // Focus and page are first put away from the INN and KPP, on the phone field and the
        // address page. Without this the focus check below could succeed although Validate had
        // moved nothing.
        card.SetActiveControl(card.edtPhone);
        card.pgcTab->SetActivePage(card.tsAdress);
        // Opening the card may have sent requests too; from here on only those of Validate are
        // counted.
        server.ClearRequests();
        for (const TAnswer& a : c.Answers)
            ExpectMessage(a.Text, a.Button);
        TOutcome outcome = TOutcome::Passes;
        std::string message;
        // ENError has its own handler ahead of the general one because only it carries a code, and
        // the code is what separates an input error from a plain one.
        try {
            card.Validate();
        } catch (const rtl::EAbort&) {
            outcome = TOutcome::Stops;
        } catch (const nucpack::ENError& e) {
            outcome = e.Code() == nucpack::NERR_INPUT ? TOutcome::InputError : TOutcome::PlainError;
            message = e.what();
        } catch (const std::exception& e) {
            outcome = TOutcome::PlainError;
            message = e.what();
        }
        EXPECT_EQ(outcome, c.Outcome);
        EXPECT_EQ(message, c.Text);
        // A control to be corrected must also be visible, so the page with the INN and KPP has to
        // be in front again. If no control is active, the empty name is compared and the check
        // fails without touching a null pointer.
        if (*c.Focus) {
            EXPECT_EQ(card.pgcTab->ActivePage(), card.tsInfo);
            EXPECT_EQ(card.ActiveControl() ? card.ActiveControl()->Name() : std::string(), c.Focus);
        }
        // The server is asked only once every local check has passed.
        EXPECT_EQ(RequestsTo("LOCALORG", "check_uniq_org").size(), c.Outcome == TOutcome::Passes ? 1u : 0u);
        ASSERT_NO_THROW(user.Verify());
        kernel->CloseAll();
        docs.clear();
        // Loading the sample data again takes back the parameters this case changed, and the
        // refresh passes that on to the client. Otherwise org.require_taxcode set to 0 in one case
        // would let the next individual without an INN pass, where a refusal is expected.
        server.AppServer().LoadSampleData();
        deskpack::SysDM().Refresh();
    }
}

// The first case breaks two rules at once, having neither a short name nor an INN, and must report
// the short name: that is what proves the order. The other cases break one rule at most.
TEST_F(LocalOrgCardTest, NamesAndDatesAreCheckedBeforeTheInnAndDatesMayBeEqual)
{
    struct TCase {
        const char* What;
        std::function<void(TLocalOrgForm&)> Input;
        std::string Text; // "" passes
        // Missing names are refused with a plain exception, a wrong pair of dates with an ENError;
        // the flag tells which of the two handlers below must be reached.
        bool Plain;
        const char* Focus;
    };
    // An empty text stands for no date and is set as 0, without going through StrToDate.
    const auto date = [](nucpack::TNDateEdit* e, const char* d) { e->SetDate(*d ? rtl::StrToDate(d) : 0); };
    // Only a closing date earlier than the opening date is refused: 01.03.2024 after an opening on
    // 02.03.2024 fails, the same day for both passes, and a closing date alone has nothing to be
    // compared with. A short name is tested for being empty and is not trimmed first, so a single
    // blank is enough.
    const std::vector<TCase> cases = {
        {"no short name, no INN either",
         [](TLocalOrgForm& c) {
             c.edtCaption->SetText("");
             c.edtTaxcode->SetText("");
         },
         SLocalOrgNoCaption, true, "edtCaption"},
        {"a blank short name counts as text", [](TLocalOrgForm& c) { c.edtCaption->SetText(" "); }, "", false, ""},
        {"no official name", [](TLocalOrgForm& c) { c.edtDescription->SetText(""); }, SLocalOrgNoDescription, true,
         "edtDescription"},
        {"opened after it closed",
         [&](TLocalOrgForm& c) {
             date(c.edtOpenEdit, "02.03.2024");
             date(c.edtCloseEdit, "01.03.2024");
         },
         SLocalOrgCloseBeforeOpen, false, "edtCloseEdit"},
        {"opened and closed the same day",
         [&](TLocalOrgForm& c) {
             date(c.edtOpenEdit, "01.03.2024");
             date(c.edtCloseEdit, "01.03.2024");
         },
         "", false, ""},
        {"closed, never opened", [&](TLocalOrgForm& c) { date(c.edtCloseEdit, "01.03.2024"); }, "", false, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TLocalOrgForm& card = Open(NewOrg);
        c.Input(card);
        if (c.Text.empty()) {
            EXPECT_NO_THROW(card.Validate());
        } else {
            // The handler reached shows the kind of exception, and each handler compares both the
            // kind and the text. ADD_FAILURE does not throw, so a card that wrongly passes is
            // reported once and caught by neither.
            try {
                card.Validate();
                ADD_FAILURE() << "passed";
            } catch (const nucpack::ENError& e) {
                EXPECT_FALSE(c.Plain);
                EXPECT_EQ(e.what(), c.Text);
            } catch (const std::exception& e) {
                EXPECT_TRUE(c.Plain);
                EXPECT_EQ(e.what(), c.Text);
            }
            // Here the focus is checked for refusals only; a case that passes says nothing about
            // it.
            EXPECT_EQ(card.ActiveControl() ? card.ActiveControl()->Name() : std::string(), c.Focus);
        }
        kernel->CloseAll();
        docs.clear();
    }
}

TEST_F(LocalOrgCardTest, ADuplicateIsRefusedByTheServerAndTheInputKept)
{
    // The same INN, KPP and official name as the stored 19001.
    TLocalOrgForm& card = Open(R"(<LOCALORG DocAction="Insert" PERSONAGE="1" CAPTION="Копия" TAXCODE="3525019007")"
                               R"( KPP="352501001" DESCRIPTION="Муниципальное казённое учреждение «Расчётный центр )"
                               R"(бюджетной сферы»"/>)");
    // Taken before OK is pressed, to show later that the refusal left every written value as it
    // was.
    const std::string before = Written(card);
    ExpectMessage("уже есть в справочнике");
    Press(card, "OKButton");
    // The uniqueness request goes out before the insert, and its refusal ends the save: no insert
    // may follow.
    EXPECT_TRUE(RequestsTo("REFERENCE", "insert").empty());
    EXPECT_TRUE(card.Visible());
    EXPECT_EQ(Written(card), before);
    // The record was opened without an ID, yet the request carries a negative one, by which a new
    // organization differs from the stored ones.
    const std::string request = RequestsTo("LOCALORG", "check_uniq_org").at(0);
    EXPECT_NE(request.find(R"(taxcode="3525019007" kpp="352501001")"), std::string::npos) << request;
    EXPECT_NE(request.find(R"(id="-)"), std::string::npos) << request;
}

TEST_F(LocalOrgCardTest, PickersAreWrittenAsTheRecordExpectsThem)
{
    TLocalOrgForm& card = Open(NewOrg);
    // Empty pickers are not written alike: the territory becomes 0, while the status and the
    // country become empty texts. The ACCOUNTS element is written even when there are no accounts.
    const std::string empty = Written(card);
    EXPECT_NE(empty.find(R"(TERRITORY_ID="0" ORGSTATUS_ID="" COUNTRY_ID="" CLOSE_DATE="" OPEN_DATE="")"),
              std::string::npos)
        << empty;
    EXPECT_NE(empty.find("<ACCOUNTS/>"), std::string::npos) << empty;
    // An organization written with no territory reads back with the key 0.
    TLocalOrgForm& again = Open(R"(<LOCALORG DocAction="Edit" ID="19100" VERSION="1" TERRITORY_ID="0"/>)");
    // The 0 is kept as a key when it is read back, whereas the status, absent from this record,
    // leaves its picker empty.
    EXPECT_EQ(rtl::VarToStr(again.edtTerritoryEdit->KeyValue()), "0");
    EXPECT_TRUE(again.edtOrgStatusEdit->IsEmpty());
}

// The value 1a begins with a digit on purpose: reading up to the first wrong character would give
// 1, so this shows that the whole text has to be a number. The record is otherwise good enough to
// open as an edit.
TEST_F(LocalOrgCardTest, APickerAttributeThatIsNoNumberRefusesTheRecord)
{
    for (const char* name : {"TERRITORY_ID", "ORGSTATUS_ID", "COUNTRY_ID"}) {
        SCOPED_TRACE(name);
        const std::string record =
            std::string(R"(<LOCALORG DocAction="Edit" ID="19001" VERSION="1" CAPTION="X" )") + name + R"(="1a"/>)";
        try {
            OpenDocument("LOCALORG", record);
            ADD_FAILURE() << "opened";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Неверное значение атрибута ") + name + ": \"1a\"");
        }
        kernel->CloseAll();
    }
}

TEST_F(LocalOrgCardTest, TheInnFieldTakesDigitsOnly)
{
    TLocalOrgForm& card = Open(NewOrg);
    // NewOrg brings an INN of 10 digits, which would leave room for only two more.
    card.edtTaxcode->SetText("");
    // The typed keys hold 14 digits, 77070838931234 once the other characters are left out. The
    // first 12 of them stay, giving 770708389312, and the final 3 and 4 find no room.
    testsupport::TypeInto(card, "edtTaxcode", "7a7 0-7\b0838931234");
    // 12 at most; the letter, the blank, the dash and Backspace change nothing.
    EXPECT_EQ(card.edtTaxcode->Text(), "770708389312");
}

TEST_F(LocalOrgCardTest, ANewOrganizationCannotGetAccountsYet)
{
    TLocalOrgForm& fresh = Open(NewOrg);
    // Enabled is read only after Update, which is where the action works out its state from the
    // card.
    fresh.actNewAction->Update();
    EXPECT_FALSE(fresh.actNewAction->Enabled());
    TLocalOrgForm& stored = OpenStored(19001);
    stored.actNewAction->Update();
    stored.actRefreshAction->Update();
    EXPECT_TRUE(stored.actNewAction->Enabled());
    EXPECT_FALSE(stored.actRefreshAction->Enabled());
    // The accounts come with the organization's record, so the tab is filled as soon as the card
    // is open, without a refresh.
    EXPECT_EQ(stored.LocalAccountStore->GetRecordCount(), 3);
}

// The account cards work on the rows of this card and not on the server: each OK changes
// LocalAccountStore, and the organization's own OK then sends the whole set. The count runs from 3
// to 4 with the new account, stays at 4 through both edits and returns to 3 with the deletion.
TEST_F(LocalOrgCardTest, AccountsAddedEditedAndDeletedAreSavedAsOneSetWithTheOrganization)
{
    TLocalOrgForm& card = OpenStored(19002);
    // The account cards are children of this object and are looked up through it by name: Account
    // for a new one, Account_ and the row's number for an edited one.
    host::IClientObject* obj = docs.back().Get();
    ASSERT_EQ(StoredAccounts(19002).size(), 3u);

    // A new account.
    Press(card, "actNewAction");
    auto& fresh = dynamic_cast<TLocalOrgAccountForm&>(WindowOf(testsupport::Child(obj, "Account").Get()));
    EXPECT_TRUE(fresh.edtOrg->ReadOnly());
    testsupport::TypeInto(fresh, "edtAccountNumber", "40702810500000019202");
    testsupport::TypeInto(fresh, "edtName", "Новый");
    fresh.edtBicEdit->SetKeyValue(rtl::Variant(20LL));
    // Setting the key in code is followed by the click handler, as when a user picks the bank, so
    // that the fields depending on it are filled before OK.
    fresh.edtBicEditClick(nullptr);
    Press(fresh, "OKButton");
    // The row is in the store and the organization counts as modified, which is how the user
    // learns that it still has to be saved.
    EXPECT_EQ(card.LocalAccountStore->GetRecordCount(), 4);
    EXPECT_TRUE(card.IsModified());

    // The first row (by number) edited twice: the second edit overwrites the first.
    ASSERT_TRUE(card.cds->Locate("ACCOUNT_NUMBER", rtl::Variant(std::string("40702810900000019021"))));
    // Built once for both edits: the row keeps its number when it is overwritten, so the second
    // edit opens under the same name. Had the first edit replaced the row with a new one, the
    // lookup would fail in the second round.
    const std::string name = "Account_" + std::to_string(card.cds->GetRowID());
    for (const char* text : {"Первая правка", "Вторая правка"}) {
        Press(card, "actEditAction");
        auto& edit = dynamic_cast<TLocalOrgAccountForm&>(WindowOf(testsupport::Child(obj, name).Get()));
        testsupport::TypeInto(edit, "edtName", text);
        Press(edit, "OKButton");
    }
    EXPECT_EQ(card.LocalAccountStore->GetRecordCount(), 4);

    // A row deleted.
    ASSERT_TRUE(card.cds->Locate("ACCOUNT_NUMBER", rtl::Variant(std::string("40702810100000019090"))));
    // The deletion asks first, so the answer has to be waiting before the action is pressed.
    ExpectMessage(SDeleteAccountQuery, vcl::IDOK);
    Press(card, "actDeleteAction");
    EXPECT_EQ(card.LocalAccountStore->GetRecordCount(), 3);

    Press(card, "OKButton");
    std::vector<std::string> stored = StoredAccounts(19002);
    // The server's order is not part of the check. Each text begins with the account number, so
    // sorting puts them in the order of the numbers.
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, (std::vector<std::string>{"40702810500000019202 Новый", "40702810800000019203 Депозитный",
                                                "40702810900000019021 Вторая правка"}));
}

// An account card finds its row again by the number in its own name. When that row is no longer
// there, OK must neither add a row nor mark the organization as modified, and what was typed stays
// on the screen.
TEST_F(LocalOrgCardTest, AnAccountWhoseRowIsGoneIsRefusedAndItsCardStaysOpen)
{
    TLocalOrgForm& card = OpenStored(19001);
    const xml::Document record = xml::LoadXMLDocument(
        R"(<ACCOUNT ID="19001" VERSION="1" ACCOUNT_NUMBER="40702810600000019020" BANK_ID="2" Org_Name="МКУ")"
        R"( LOCALORG_ID="19001"/>)");
    // The card is opened directly under the name Account_999, past the tab's own actions, because
    // those open a card only for a row that exists.
    com::ComPtr<host::IDocument> child =
        deskpack::OpenChildDocument(docs.back().Get(), "LOCALORGACCOUNT", "Account_999", record.documentElement());
    auto& account = dynamic_cast<TLocalOrgAccountForm&>(WindowOf(child.Get()));
    ExpectMessage(SAccountRowNotFound);
    Press(account, "OKButton");
    EXPECT_TRUE(account.Visible());
    EXPECT_EQ(card.LocalAccountStore->GetRecordCount(), 3);
    EXPECT_FALSE(card.IsModified());
}

// After a save the card has to take over what the server stored. With the old version number a
// second save would be refused as stale, and a new account still without its stored ID would be
// inserted again.
TEST_F(LocalOrgCardTest, SavedTwiceTheCardNeitherRepeatsNewAccountsNorIsRefusedAsStale)
{
    TLocalOrgForm& card = OpenStored(19002);
    host::IClientObject* obj = docs.back().Get();
    Press(card, "actNewAction");
    auto& fresh = dynamic_cast<TLocalOrgAccountForm&>(WindowOf(testsupport::Child(obj, "Account").Get()));
    TypeInto(fresh, "edtAccountNumber", "40702810500000019202");
    fresh.edtBicEdit->SetKeyValue(rtl::Variant(20LL));
    fresh.edtBicEditClick(nullptr);
    Press(fresh, "OKButton");
    // Apply saves and leaves the card open, so both rounds use the same card. The number of
    // accounts has to be 4 after each of them: 5 would mean the new account was stored twice.
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        Press(card, "ApplyButton");
        ASSERT_NO_THROW(user.Verify());
        EXPECT_EQ(StoredAccounts(19002).size(), 4u);
    }
    // The tab holds the accounts as stored: the new one with its stored ID.
    ASSERT_TRUE(card.cds->Locate("ACCOUNT_NUMBER", rtl::Variant(std::string("40702810500000019202"))));
    // A stored ID is positive, while new records carry negative ones, so the sign shows that the
    // row was taken back from the server.
    EXPECT_GT(card.cds->FieldByName("ID").AsLargeInt(), 0);
}

} // namespace

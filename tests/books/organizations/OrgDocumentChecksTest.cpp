// The organization card before it saves and as it opens: the checks of
// Validate in their order (outcome, tab, focus, what reaches the server), the
// server's three checks with their questions, the opening modes by access and
// change request, and the public-law entity's territory.
#include "books/organizations/OrgDocument_Form.h"

#include "tests/support/BookSession.h"

#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NError.h"
#include "platform/nucpack/NucXML.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/User.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace organizations;
using ::testing::ElementsAre;
using testsupport::WindowOf;

// ---- the card ----------------------------------------------------------------------------

// A stored organization that passes every check; not among the sample
// records, so the server finds no other organization like it.
const char* const Valid = R"(<ORG ID="501" VERSION="1" PERSONAGE="1" CAPTION="Лицей № 8")"
                          R"( DESCRIPTION="Муниципальное автономное общеобразовательное учреждение «Лицей № 8»")"
                          R"( TAXCODE="7707083893" KPP="773601001" NAME="12345" ROLEMASK="1" DOMEN_ID="1" PPO_ID="1")"
                          R"( TERRITORY_ID="2" OPEN_DATE="01.01.2020"/>)";

// Returns a changed copy of a record: the text is parsed, one attribute of the root is set or
// overwritten, and the root is written out again. The source string stays as it was, so calls can
// be nested, as in With(With(Valid, "TAXCODE", ...), "ID", "601"). Child elements cannot be added
// this way.
std::string With(const std::string& record, const std::string& name, const std::string& value)
{
    xml::Document doc = xml::LoadXMLDocument(record);
    xml::Element root = doc.documentElement();
    root.setAttribute(name, value);
    return root.xml();
}

// The book of administrative subordination codes behind the KADM edit.
class TFakeKadmBook : public testfakes::TFakeClientObject<host::IReference> {
public:
    // The codes that count as known. The table's rows type 803, which is found here, and 999,
    // which is not.
    std::vector<std::string> Codes = {"803", "804"};
    std::vector<std::string> Selected;

    // A missing code is reported through found and not through the result, which is S_OK either
    // way; a caller that looked only at the HRESULT would take 999 for a known code. Values are
    // compared as text, and a field other than CODE finds nothing.
    com::HRESULT Select(const std::string& fieldNames, const rtl::Variant& values, host::WordBool* found) override
    {
        const std::string value = rtl::VarToStr(values);
        Selected.push_back(fieldNames + "=" + value);
        *found = fieldNames == "CODE" && std::find(Codes.begin(), Codes.end(), value) != Codes.end() ? host::WordTrue
                                                                                                     : host::WordFalse;
        return com::S_OK;
    }
    com::HRESULT Get_FieldNames(std::string* names) override
    {
        *names = "CODE";
        return com::S_OK;
    }
    // Gives Null whichever field is asked for, so the book confirms that a code exists but
    // supplies no data about it.
    com::HRESULT Get_FieldValues(const std::string&, rtl::Variant* value) override
    {
        *value = rtl::Variant::Null();
        return com::S_OK;
    }
    com::HRESULT Get_ReadOnly(host::WordBool* readOnly) override
    {
        *readOnly = host::WordFalse;
        return com::S_OK;
    }
    com::HRESULT Set_ReadOnly(host::WordBool) override { return com::S_OK; }
};

// Keeps the opened documents and the KADM book for a test, so that the test bodies can work on the
// form itself: open a card from record text, change its controls, call Validate, then look at the
// controls, the messages shown and the requests the server received.
class OrgCardChecksTest : public testsupport::TBookSession {
protected:
    void SetUp() override { kadm = com::MakeComObject<TFakeKadmBook>(); }
    // The test's own references are dropped first, then the kernel closes what is still open. The
    // base comes last because the kernel is inherited from it and must still be there for
    // CloseAll.
    void TearDown() override
    {
        docs.clear();
        kernel->CloseAll();
        TBookSession::TearDown();
    }

    // The document goes into docs before its window is handed out, so the returned reference stays
    // usable after the call; it must not be used once the documents are closed. The fake book is
    // attached on each opening, since every card has its own KADMEdit. A window of another class
    // makes the cast throw.
    TOrgDocumentForm& Open(const std::string& record, const std::string& params = {})
    {
        docs.push_back(OpenDocument("ORG", record, params));
        com::OleCheck(docs.back()->Set_Children("KADMEdit", kadm.Get()));
        return dynamic_cast<TOrgDocumentForm&>(WindowOf(docs.back().Get()));
    }
    // The value is changed on the server, and the refresh makes the client side read it again;
    // without the second step the card would go on working with the old parameter. The table calls
    // this before it opens the card.
    void SetParam(const std::string& name, const std::string& value)
    {
        server.AppServer().SetParam(name, value);
        deskpack::SysDM().Refresh();
    }
    // What the card's controls and lists hold, as the record it would write.
    static std::string Input(TOrgDocumentForm& card)
    {
        // The root starts empty, so the text holds just what FormToXML writes. Two such texts,
        // taken before and after Validate, show whether the checks changed something on the card.
        xml::Document doc;
        xml::Element e = doc.appendChild(doc.createElement("ORG"));
        card.FormToXML(e);
        return e.xml();
    }
    static int Item(TOrgDocumentForm& card, std::int64_t role) { return card.RoleBox->Items().IndexOfTag(role); }
    static void SetRoles(TOrgDocumentForm& card, std::initializer_list<int> roles)
    {
        std::int64_t mask = 0;
        for (int r : roles)
            mask |= std::int64_t{1} << r;
        card.SetRoleMask(mask);
    }

    // Holds a reference to each document opened through Open; tests that open a card per case
    // clear it between the cases.
    std::vector<com::ComPtr<host::IDocument>> docs;
    // Made anew for each test and shared by the cards that test opens.
    com::ComPtr<TFakeKadmBook> kadm;
};

// How Validate ended. Passes is a normal return and Stops is an EAbort, which brings no text.
// InputError is an ENError with the code NERR_INPUT; an ENError with another code, or another
// standard exception, counts as PlainError.
enum class TOutcome { Passes, InputError, PlainError, Stops };

// One question the card is expected to ask and the button that answers it. Where a case has
// several, they are listed in the order in which Validate asks them.
struct TAnswer {
    std::string Text;
    int Button;
};

// One row of the table: what is done to the card, what the user answers, and what must be seen
// afterwards. Step is not compared with anything directly; it decides which server requests must
// have been sent by the time Validate ends.
struct TValidateCase {
    const char* What;
    int Step; // the step that decides (28: all passed)
    std::function<void(TOrgDocumentForm&)> Input;
    std::vector<std::pair<std::string, std::string>> Params;
    std::vector<TAnswer> Answers;
    TOutcome Outcome;
    std::string Text;  // the error's text
    // The loop shows tsGisgmp before it calls Validate, so "tsGisgmp" with no focus named means
    // that the page was not turned. A passing row can still name InfoSheet: the INN length check
    // turns to its control even when the answer lets the save go on.
    const char* Tab;   // the page shown afterwards
    const char* Focus; // the control focused afterwards ("" any)
    // The default lets a row leave the record out; only the row for ID 0 brings its own, because
    // that case depends on the stored ID and not on a control.
    std::string Record = Valid;
};

// Each row starts from the valid record and spoils as little as it needs to, so the step named in
// the row is the one that decides. The row without a short name also lacks the KPP, which is
// checked later: it must report the name, and that proves the order.
TEST_F(OrgCardChecksTest, ValidateRunsItsStepsInOrderAndTheFirstThatFailsDecides)
{
    // The edit is found by its name, so one helper serves edits of different classes. Both strings
    // are captured by value because the returned function runs much later, inside the loop.
    const auto text = [](std::string edit, std::string value) {
        return [edit, value](TOrgDocumentForm& c) { testsupport::Find<vcl::TCustomEdit>(c, edit).SetText(value); };
    };
    using F = TOrgDocumentForm;
    // Sets the kind of organization by its position in the list. The rows use 0 for blank, 2 for
    // an individual and 3 for a non-resident; the valid record is a legal entity.
    const auto personage = [](int index) { return [index](F& c) { c.cmpPersonage->SetItemIndex(index); }; };
    // Joins two changes into one, the first running before the second. It nests where three are
    // needed, as in the row for an individual who has an INN but no KPP.
    const auto both = [](std::function<void(F&)> a, std::function<void(F&)> b) {
        return [a, b](F& c) {
            a(c);
            b(c);
        };
    };
    // The valid INN 7707083893 gives the weighted sum 267, and 267 mod 11 = 3 is its last digit,
    // so 7707083894 brings the check digit question. Blanks matter differently by step: " " counts
    // as no INN, while " 7707083893" gets past the 11-character refusal and is then questioned
    // over its check digits.
    const auto inn = [](std::string value) { return [value](F& c) { c.TaxCodeEdit->SetText(value); }; };
    // The numbers are copied into a vector first, because the array behind an initializer list
    // ends with the call, while the returned function runs later.
    const auto roles = [](std::initializer_list<int> r) {
        std::vector<int> v(r);
        return [v](F& c) {
            std::int64_t mask = 0;
            for (int n : v)
                mask |= std::int64_t{1} << n;
            // Role n is bit n: roles 0 and 5 give 1 + 32 = 33, and an empty list gives 0, which is
            // the "no roles" case. The shift is done on 64 bits, so a high role number does not
            // overflow an int.
            c.SetRoleMask(mask);
        };
    };
    // What a code may look like depends on the roles. Four characters are questioned for role 0
    // alone but not for roles 0 and 5 together, three are questioned for role 5, and role 2 may
    // have no code even when the parameter requires one.
    const auto code = [](std::string value) { return [value](F& c) { c.CodeEdit->SetText(value); }; };
    // Two steps look at this value. An empty KPP is refused at step 19 while it is required; with
    // org.require_kpp at 0 it goes on to step 20, where its length is questioned like that of
    // "77360100". "0" passes both, and an individual may leave it empty.
    const auto kpp = [](std::string value) { return [value](F& c) { c.KppEdit->SetText(value); }; };
    const auto none = [](F&) {};
    const std::string digitsQ = SBadTaxCodeDigits;
    // The same text serves two ways of control: with the suffix it is a question the user may
    // ignore, and without it, under control 2, it is the error that refuses the INN.
    const std::string lengthQ = std::string(SPersonageTaxCodeLength) + SIgnoreSuffix;
    const std::string kppQ = SBadKppLengthGoOn;
    // An empty string sets a default TDateTime, which clears the edit; StrToDate is never given
    // the empty text.
    const auto date = [](std::string edit, const char* value) {
        return [edit, value](F& c) {
            testsupport::Find<nucpack::TNDateEdit>(c, edit).SetDate(*value ? rtl::StrToDate(value) : rtl::TDateTime{});
        };
    };
    // Eleven digits pass and nine are refused. An empty value is no error in itself: a legal
    // entity is not asked about it, an individual is, and No stops the save.
    const auto snils = [](std::string value) { return [value](F& c) { c.edtRISOU_SNILS->SetText(value); }; };
    // Sets the three linked fields together, since each is checked against the others. Country 0
    // becomes Null, meaning no citizenship given. Type 21 accepts only 643, while type 01 accepts
    // 398 as well.
    const auto docType = [](std::string code, const char* number, long long country) {
        return [code, number, country](F& c) {
            c.cmbRISOU_DOC_TYPE->SetItemIndex(c.SelectRisouDocType(code));
            c.edtRISOU_DOC_NUMBER->SetText(number);
            c.edtRISOU_COUNTRY_ID->SetKeyValue(country ? rtl::Variant(country) : rtl::Variant::Null());
        };
    };
    // The key stays Null and only the text is set, as if the code had been typed and not picked,
    // so Validate has to look it up in the book. For entity 1 the code 999 is refused; with entity
    // 2 the same code passes without a lookup.
    const auto kadmText = [](const char* value) {
        return [value](F& c) { c.KADMEdit->SetValue(rtl::Variant::Null(), value); };
    };

    // The answers listed in a row are as much a part of the expectation as its outcome: a row with
    // no answers says that Validate must decide without asking. A parameter set to an empty string
    // stands for one that is absent.
    const std::vector<TValidateCase> cases = {
        {"a valid organization", 28, none, {}, {}, TOutcome::Passes, "", "tsGisgmp", ""},
        {"ОКТМО not a number",
         1,
         text("OkatoEdit", "1970a000"),
         {},
         {},
         TOutcome::InputError,
         SBadOktmoFormat,
         "InfoSheet",
         "OkatoEdit"},
        {"ОКТМО -1",
         1,
         text("OkatoEdit", "-1"),
         {},
         {},
         TOutcome::InputError,
         SBadOktmoFormat,
         "InfoSheet",
         "OkatoEdit"},
        {"ОКТМО of 7 digits",
         2,
         text("OkatoEdit", "1970100"),
         {},
         {},
         TOutcome::InputError,
         SBadOktmoLength,
         "InfoSheet",
         "OkatoEdit"},
        {"ОКТМО of 8 and 11 digits",
         28,
         both(text("OkatoEdit", "19701000"), text("edtOKTMO", "19401000000")),
         {},
         {},
         TOutcome::Passes,
         "",
         "tsGisgmp",
         ""},
        {"ОКАТО of 8 digits",
         3,
         text("edtOKTMO", "19401000"),
         {},
         {},
         TOutcome::InputError,
         SBadOkatoLength,
         "InfoSheet",
         "edtOKTMO"},
        {"no short name; a later step would fail too",
         4,
         both(text("CaptionEdit", ""), text("KppEdit", "")),
         {},
         {},
         TOutcome::InputError,
         SNoCaption,
         "InfoSheet",
         "CaptionEdit"},
        {"no full name",
         5,
         text("DescriptionEdit", ""),
         {},
         {},
         TOutcome::InputError,
         SNoDescription,
         "InfoSheet",
         "DescriptionEdit"},
        {"no domain",
         6,
         [](F& c) { c.edtDomen->Clear(); },
         {},
         {},
         TOutcome::InputError,
         SNoDomen,
         "InfoSheet",
         "edtDomen"},
        {"no roles", 7, roles({}), {}, {}, TOutcome::InputError, SNoRoles, "InfoSheet", "RoleBox"},
        {"no roles on a record of ID 0",
         28,
         roles({}),
         {},
         {},
         TOutcome::Passes,
         "",
         "tsGisgmp",
         "",
         With(Valid, "ID", "0")},
        {"no INN for a legal entity",
         8,
         inn(" "),
         {},
         {},
         TOutcome::InputError,
         SNoTaxCode,
         "InfoSheet",
         "TaxCodeEdit"},
        {"no INN for an individual by default",
         8,
         both(personage(2), inn("")),
         {},
         {},
         TOutcome::InputError,
         SNoTaxCode,
         "InfoSheet",
         "TaxCodeEdit"},
        {"no INN for an individual not required: the length is questioned",
         11,
         both(personage(2), inn("")),
         {{"org.require_taxcode", "0"}},
         {{lengthQ, vcl::IDCANCEL}},
         TOutcome::Stops,
         "",
         "InfoSheet",
         "TaxCodeEdit"},
        {"... and refused with control 2",
         11,
         both(personage(2), inn("")),
         {{"org.require_taxcode", "0"}, {"org.control_taxcode_length", "2"}},
         {},
         TOutcome::InputError,
         SPersonageTaxCodeLength,
         "InfoSheet",
         "TaxCodeEdit"},
        {"... and let pass with control 3",
         28,
         both(personage(2), inn("")),
         {{"org.require_taxcode", "0"}, {"org.control_taxcode_length", "3"}},
         {{SNoSnils, vcl::IDYES}},
         TOutcome::Passes,
         "",
         "InfoSheet",
         "TaxCodeEdit"},
        {"INN of 11 digits",
         9,
         inn("77070838931"),
         {},
         {},
         TOutcome::InputError,
         SBadTaxCodeLength,
         "InfoSheet",
         "TaxCodeEdit"},
        {"INN 0 for an individual: only the check digits are asked",
         28,
         both(personage(2), inn("0")),
         {},
         {{digitsQ, vcl::IDOK}, {SNoSnils, vcl::IDYES}},
         TOutcome::Passes,
         "",
         "tsGisgmp",
         ""},
        {"INN 0 for a legal entity: its length is asked too",
         11,
         inn("0"),
         {},
         {{digitsQ, vcl::IDOK}, {lengthQ, vcl::IDCANCEL}},
         TOutcome::Stops,
         "",
         "InfoSheet",
         "TaxCodeEdit"},
        {"wrong check digit declined",
         10,
         inn("7707083894"),
         {},
         {{digitsQ, vcl::IDCANCEL}},
         TOutcome::Stops,
         "",
         "InfoSheet",
         "TaxCodeEdit"},
        {"wrong check digit accepted",
         28,
         inn("7707083894"),
         {},
         {{digitsQ, vcl::IDOK}},
         TOutcome::Passes,
         "",
         "tsGisgmp",
         ""},
        {"INN typed with a leading blank: its check digits as typed",
         10,
         inn(" 7707083893"),
         {},
         {{digitsQ, vcl::IDCANCEL}},
         TOutcome::Stops,
         "",
         "InfoSheet",
         "TaxCodeEdit"},
        {"blank personage with 5 digits: the check digits are asked",
         10,
         both(personage(0), inn("12345")),
         {},
         {{digitsQ, vcl::IDCANCEL}},
         TOutcome::Stops,
         "",
         "InfoSheet",
         "TaxCodeEdit"},
        {"non-resident of 5 characters is never asked",
         28,
         both(personage(3), inn("12345")),
         {},
         {},
         TOutcome::Passes,
         "",
         "tsGisgmp",
         ""},
        {"non-resident of 12 characters",
         11,
         both(personage(3), inn("770708389324")),
         {},
         {{lengthQ, vcl::IDCANCEL}},
         TOutcome::Stops,
         "",
         "InfoSheet",
         "TaxCodeEdit"},
        {"legal entity with an individual's INN, asked and ignored",
         28,
         inn("770708389324"),
         {},
         {{lengthQ, vcl::IDOK}},
         TOutcome::Passes,
         "",
         "InfoSheet",
         "TaxCodeEdit"},
        {"code of the wrong length required",
         12,
         code(""),
         {{"org.require_code", "1"}, {"org.specified_code_length", "6"}},
         {},
         TOutcome::InputError,
         "Код организации содержит неправильное количество символов (0).\r\nПравильное количество символов - 6",
         "InfoSheet",
         "CodeEdit"},
        {"code required",
         12,
         code(" "),
         {{"org.require_code", "1"}},
         {},
         TOutcome::InputError,
         SNoCode,
         "InfoSheet",
         "CodeEdit"},
        {"code not required for a supplier",
         28,
         both(roles({2}), code("")),
         {{"org.require_code", "1"}},
         {},
         TOutcome::Passes,
         "",
         "tsGisgmp",
         ""},
        {"financial-control body with 3 characters",
         13,
         both(roles({5}), code("123")),
         {},
         {{SCodeOfFk, vcl::IDCANCEL}},
         TOutcome::Stops,
         "",
         "InfoSheet",
         "CodeEdit"},
        {"roles 5 and 0 with 4 characters: no five-character question",
         28,
         both(roles({0, 5}), code("1234")),
         {},
         {},
         TOutcome::Passes,
         "",
         "tsGisgmp",
         ""},
        {"recipient with 4 characters",
         14,
         code("1234"),
         {},
         {{SCodeOfFive, vcl::IDCANCEL}},
         TOutcome::Stops,
         "",
         "InfoSheet",
         "CodeEdit"},
        {"recipient with 4 characters, ignored",
         28,
         code("1234"),
         {},
         {{SCodeOfFive, vcl::IDOK}},
         TOutcome::Passes,
         "",
         "tsGisgmp",
         ""},
        {"budget and autonomous institution at once",
         15,
         both(roles({18, 19}), [](F& c) { c.ManagerEdit->SetKeyValue(rtl::Variant(5LL)); }),
         {},
         {{SBuAndAu, vcl::IDCANCEL}},
         TOutcome::Stops,
         "",
         "InfoSheet",
         ""},
        {"budget institution without its superior",
         16,
         roles({18}),
         {},
         {},
         TOutcome::InputError,
         SNoManager,
         "InfoSheet",
         "ManagerEdit"},
        {"closed before it opened",
         18,
         date("CloseDateEdit", "31.12.2019"),
         {},
         {},
         TOutcome::PlainError,
         SCloseBeforeOpen,
         "InfoSheet",
         "OpenDateEdit"},
        {"closed the day it opened",
         28,
         date("CloseDateEdit", "01.01.2020"),
         {},
         {},
         TOutcome::Passes,
         "",
         "tsGisgmp",
         ""},
        {"closed without an opening date",
         28,
         both(date("OpenDateEdit", ""), date("CloseDateEdit", "01.01.2019")),
         {},
         {},
         TOutcome::Passes,
         "",
         "tsGisgmp",
         ""},
        {"no KPP", 19, kpp(""), {}, {}, TOutcome::InputError, SNoKpp, "InfoSheet", "KppEdit"},
        {"no KPP for an individual",
         28,
         both(personage(2), both(inn("770708389324"), kpp(""))),
         {},
         {{SNoSnils, vcl::IDYES}},
         TOutcome::Passes,
         "",
         "tsGisgmp",
         ""},
        {"KPP of 8 characters, parameter absent: No",
         20,
         kpp("77360100"),
         {{"org.control_KPP_length", ""}},
         {{kppQ, vcl::IDNO}},
         TOutcome::PlainError,
         SBadKppLength,
         "tsGisgmp",
         ""},
        {"KPP of 8 characters: Yes",
         28,
         kpp("77360100"),
         {},
         {{kppQ, vcl::IDYES}},
         TOutcome::Passes,
         "",
         "tsGisgmp",
         ""},
        {"KPP of 8 characters, control 2",
         20,
         kpp("77360100"),
         {{"org.control_KPP_length", "2"}},
         {},
         TOutcome::PlainError,
         SBadKppLength,
         "tsGisgmp",
         ""},
        {"KPP of 8 characters, control 3",
         28,
         kpp("77360100"),
         {{"org.control_KPP_length", "3"}},
         {},
         TOutcome::Passes,
         "",
         "tsGisgmp",
         ""},
        {"KPP 0", 28, kpp("0"), {}, {}, TOutcome::Passes, "", "tsGisgmp", ""},
        {"empty KPP not required is still of the wrong length",
         20,
         kpp(""),
         {{"org.require_kpp", "0"}},
         {{kppQ, vcl::IDNO}},
         TOutcome::PlainError,
         SBadKppLength,
         "tsGisgmp",
         ""},
        {"no public-law entity",
         22,
         [](F& c) { c.edtPpo->Clear(); },
         {},
         {},
         TOutcome::InputError,
         SNoPpo,
         "InfoSheet",
         "edtPpo"},
        {"KADM code not in its book", 25, kadmText("999"), {}, {}, TOutcome::InputError, SKadmNotFound, "tsGisgmp", ""},
        {"KADM code in its book", 28, kadmText("803"), {}, {}, TOutcome::Passes, "", "tsGisgmp", ""},
        {"KADM code of another entity is not looked up",
         28,
         both(kadmText("999"), [](F& c) { c.edtPpo->SetKeyValue(rtl::Variant(2LL)); }),
         {},
         {},
         TOutcome::Passes,
         "",
         "tsGisgmp",
         ""},
        {"individual without SNILS, No",
         26,
         both(personage(2), inn("770708389324")),
         {},
         {{SNoSnils, vcl::IDNO}},
         TOutcome::Stops,
         "",
         "tsRisou",
         "edtRISOU_SNILS"},
        {"SNILS of nine digits",
         26,
         snils("123456789"),
         {},
         {},
         TOutcome::InputError,
         SBadSnilsLength,
         "tsRisou",
         "edtRISOU_SNILS"},
        {"SNILS of eleven digits", 28, snils("12345678901"), {}, {}, TOutcome::Passes, "", "tsGisgmp", ""},
        {"document without a number",
         26,
         docType("01", " ", 643),
         {},
         {},
         TOutcome::InputError,
         SNoRisouDocNumber,
         "tsRisou",
         "edtRISOU_DOC_NUMBER"},
        {"document without citizenship",
         26,
         docType("01", "1900 123456", 0),
         {},
         {},
         TOutcome::InputError,
         SNoCitizenship,
         "tsRisou",
         "edtRISOU_COUNTRY_ID"},
        {"INN as document with citizenship 643",
         28,
         docType("21", "770708389312", 643),
         {},
         {},
         TOutcome::Passes,
         "",
         "tsGisgmp",
         ""},
        {"INN as document with another citizenship",
         26,
         docType("21", "770708389312", 398),
         {},
         {},
         TOutcome::InputError,
         SCitizenship643,
         "tsRisou",
         "edtRISOU_COUNTRY_ID"},
        {"passport with another citizenship",
         28,
         docType("01", "1900 123456", 398),
         {},
         {},
         TOutcome::Passes,
         "",
         "tsGisgmp",
         ""},
        {"GIS GMP participant without its name",
         27,
         text("edtGISGMP_ADB_IDENT", "ADB000001"),
         {},
         {},
         TOutcome::InputError,
         SNoGisGmpAdbDescription,
         "tsGisgmp",
         "edtGISGMP_ADB_DESCRIPTION"},
        {"GIS GMP system without its name",
         27,
         both(text("edtGISGMP_IDENT", "RKZN35001"), text("edtGISGMP_DESCRIPTION", " ")),
         {},
         {},
         TOutcome::InputError,
         SNoGisGmpDescription,
         "tsGisgmp",
         "edtGISGMP_DESCRIPTION"},
    };
    // All rows run in one test, so each pass has to undo what it did to the server, the kernel and
    // the documents before the next one begins.
    for (const TValidateCase& c : cases) {
        SCOPED_TRACE(c.What);
        for (const auto& [name, value] : c.Params)
            SetParam(name, value);
        TOrgDocumentForm& card = Open(c.Record);
        c.Input(card);
        // Taken after the row's change and before Validate, so a later difference can only come
        // from the checks.
        const std::string before = Input(card);
        // A page that most checks do not belong to is shown first; if the page is another one
        // afterwards, Validate has turned it.
        card.PageControl->SetActivePage(card.tsGisgmp);
        // Opening the card may send requests of its own; the log is emptied so that the counts
        // below cover Validate alone.
        server.ClearRequests();
        for (const TAnswer& a : c.Answers)
            ExpectMessage(a.Text, a.Button);
        TOutcome outcome = TOutcome::Passes;
        std::string message;
        // The handlers are tried from the top, so the silent stop and ENError have to stand before
        // the general one, which would otherwise take them if they derive from std::exception.
        // Message stays empty for a pass and for a stop, which is what the rows for both expect.
        try {
            card.Validate();
        } catch (const rtl::EAbort&) {
            outcome = TOutcome::Stops;
        } catch (const nucpack::ENError& e) {
            // The code alone tells the two kinds apart: the KPP length and the closing date come
            // as plain errors, a missing field as an input error.
            outcome = e.Code() == nucpack::NERR_INPUT ? TOutcome::InputError : TOutcome::PlainError;
            message = e.what();
        } catch (const std::exception& e) {
            outcome = TOutcome::PlainError;
            message = e.what();
        }
        EXPECT_EQ(outcome, c.Outcome);
        EXPECT_EQ(message, c.Text);
        EXPECT_EQ(card.PageControl->ActivePage()->Name(), c.Tab);
        // An empty name skips the check. Where a name is given, a form with no active control
        // compares as an empty string, so the check fails with a readable message and no null
        // pointer is followed.
        if (*c.Focus) {
            EXPECT_EQ(card.ActiveControl() ? card.ActiveControl()->Name() : std::string(), c.Focus);
        }
        // The server hears of the record only once the local checks before
        // it have passed.
        EXPECT_EQ(RequestsTo("ORG", "check_uniq_org").size(), c.Step > 17 ? 1u : 0u);
        // The INN request belongs to step 23. A row that ends at step 22, without a public-law
        // entity, must therefore have sent the uniqueness request (22 > 17) but not this one; a
        // row that ends at step 25 has sent both.
        EXPECT_EQ(RequestsTo("ORG", "check_taxcode_ppo").size(), c.Step > 23 ? 1u : 0u);
        // Validate only checks. Storing the record is a separate act, so even a row that passes
        // must send no update.
        EXPECT_TRUE(RequestsTo("REFERENCE", "update").empty());
        // Neither a refusal nor an accepted question may alter the input in these rows. Checks
        // that do fill in fields, such as the domain and the branch links, have tests of their
        // own.
        EXPECT_EQ(Input(card), before);
        // An assertion and not an expectation: if the user's script did not work out, the test
        // ends here, before the next row adds its own answers to it.
        ASSERT_NO_THROW(user.Verify());
        kernel->CloseAll();
        docs.clear();
        // Back to the sample data, so that parameters set for one row do not decide the outcome of
        // the next; the refresh brings the client side in line again.
        server.AppServer().LoadSampleData();
        deskpack::SysDM().Refresh();
    }
}

// Shows the order of two checks on one field: nine digits fail on the length, and only a value of
// the right length gets as far as the check for gaps.
TEST_F(OrgCardChecksTest, SnilsWithAGapIsRefusedAfterItsLength)
{
    TOrgDocumentForm& card = Open(Valid);
    card.PageControl->SetActivePage(card.tsRisou);
    testsupport::TypeInto(card, "edtRISOU_SNILS", "123456789");
    // The inner handler compares the text and throws the error on, so the outer macro still sees
    // its type. An exception of another type passes by the inner handler and fails the outer
    // check.
    EXPECT_THROW(
        {
            try {
                card.Validate();
            } catch (const nucpack::ENError& e) {
                EXPECT_STREQ(e.what(), SBadSnilsLength);
                throw;
            }
        },
        nucpack::ENError);
    card.edtRISOU_SNILS->SetText("12345 78901");
    // Five digits, a blank and five digits make 11. If the control dropped the blank on input, the
    // length would be wrong and the lines below would test the earlier check again; the assertion
    // rules that out.
    ASSERT_EQ(rtl::Length(card.edtRISOU_SNILS->Text()), 11);
    try {
        card.Validate();
        // Without this line a Validate that returned normally would leave the test green, as no
        // handler would run.
        ADD_FAILURE() << "passed";
    } catch (const nucpack::ENError& e) {
        EXPECT_STREQ(e.what(), SSnilsWithGaps);
    }
}

// The user has domain 2 and the record has domain 3. No stops the save with the focus on the
// domain and leaves 3 in place; Yes puts 2 there, and the checks go on.
TEST_F(OrgCardChecksTest, DomainOutsideTheUsersIsReplacedByTheUsersOnYes)
{
    server.AppServer().SetUser(2); // domain 2, below 1
    deskpack::SysDM().Refresh();
    TOrgDocumentForm& card = Open(With(Valid, "DOMEN_ID", "3"));
    ExpectMessage(SForeignDomen, vcl::IDNO);
    EXPECT_THROW(card.Validate(), rtl::EAbort);
    EXPECT_EQ(card.ActiveControl(), card.edtDomen);
    EXPECT_EQ(rtl::VarToStr(card.edtDomen->KeyValue()), "3");
    ASSERT_EQ(user.Messages().back().Flags, 0x24u);
    ExpectMessage(SForeignDomen, vcl::IDYES);
    // A later step that stops keeps the domain accepted.
    card.edtPpo->Clear();
    // The emptied entity is refused at a step after the domain question. The domain must be 2 all
    // the same: an answer already given is not rolled back when the save fails later.
    EXPECT_THROW(card.Validate(), nucpack::ENError);
    EXPECT_EQ(rtl::VarToStr(card.edtDomen->KeyValue()), "2");
}

// ---- the server's checks ----------------------------------------------------------------

TEST_F(OrgCardChecksTest, UniquenessIsAskedWithTheTrimmedValuesAndARefusalEndsTheSave)
{
    // The full name is given blanks on both sides, so that the request shows whether the value was
    // trimmed.
    TOrgDocumentForm& card = Open(With(With(Valid, "DESCRIPTION", "  Лицей  "), "KPP", "773601001"));
    ASSERT_NO_THROW(card.Validate());
    const std::vector<std::string> sent = RequestsTo("ORG", "check_uniq_org");
    ASSERT_EQ(sent.size(), 1u);
    const xml::Element request = xml::LoadXMLDocument(sent[0]).documentElement();
    std::vector<std::string> names;
    for (const xml::Attribute& a : request.attributes())
        names.emplace_back(a.nameView());
    // The match covers order and completeness: an attribute added to the request, left out or
    // moved makes it fail. The closing date is sent even when it is empty, as the check further
    // down shows.
    EXPECT_THAT(names, ElementsAre("action", "id", "taxcode", "kpp", "name", "close_date"));
    EXPECT_EQ(request.nodeName(), "ORG");
    EXPECT_EQ(request.getAttribute("id"), "501");
    // In this request "name" carries the full name, which the record keeps in DESCRIPTION, and not
    // the record's own NAME.
    EXPECT_EQ(request.getAttribute("name"), "Лицей");
    EXPECT_EQ(request.getAttribute("close_date"), "");

    // The same INN, KPP and full name as a stored organization.
    TOrgDocumentForm& twin = Open(R"(<ORG DocAction="Insert" PERSONAGE="1" CAPTION="Двойник" ROLEMASK="4")"
                                  R"( DESCRIPTION="Акционерное общество «Вологодская строительная компания»")"
                                  R"( TAXCODE="3525168425" KPP="352501001"/>)");
    // The first card has already sent a request; the log is emptied so that what follows concerns
    // the twin alone.
    server.ClearRequests();
    try {
        twin.Validate();
        ADD_FAILURE() << "passed";
    } catch (const nucpack::ENError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("уже есть в справочнике"));
    }
    // The refusal ends Validate at once, so the INN check that would come next is never sent.
    EXPECT_TRUE(RequestsTo("ORG", "check_taxcode_ppo").empty());
    EXPECT_EQ(twin.CaptionEdit->Text(), "Двойник");
}

// COUNT decides whether there is a question at all: absent, zero or not a number means none, even
// if rows came with it. The rows then choose the wording and supply the entity names.
TEST_F(OrgCardChecksTest, InnInOtherEntitiesIsAskedByTheReplysCountAndRows)
{
    struct TCase {
        const char* What;
        const char* Reply;
        std::string Question; // "" none
    };
    // A question is built from one of three openings, the names of the other entities joined by ",
    // ", a full stop and the suffix. The opening for the current entity alone carries no names. A
    // count without rows takes the opening for both cases with an empty list of names, which
    // leaves just the full stop.
    const std::string here = STaxCodeInCurrentPpo, other = STaxCodeInOtherPpos, both = STaxCodeInBothPpos;
    const std::vector<TCase> cases = {
        {"two rows of the current entity", R"(<RESULT COUNT="2"><ORG PPO_ID="1"/><ORG PPO_ID="1"/></RESULT>)",
         here + SSaveSuffix},
        {"one here, one in the city", R"(<RESULT COUNT="2"><ORG ID="7" PPO_ID="1"/><ORG ID="10" PPO_ID="2"/></RESULT>)",
         both + "Городской округ город Вологда." + SSaveSuffix},
        {"two elsewhere, one twice", R"(<RESULT COUNT="2"><ORG PPO_ID="2"/><ORG PPO_ID="2"/></RESULT>)",
         other + "Городской округ город Вологда, Городской округ город Вологда." + SSaveSuffix},
        {"a count without rows", R"(<RESULT COUNT="1"/>)", both + "." + SSaveSuffix},
        {"rows without an entity are not listed",
         R"(<RESULT COUNT="3"><ORG PPO_ID="3"/><ORG PPO_ID=""/><ORG/></RESULT>)",
         both + "Городской округ город Череповец." + SSaveSuffix},
        {"no count", R"(<RESULT><ORG PPO_ID="2"/></RESULT>)", ""},
        {"a count that is no number", R"(<RESULT COUNT="два"><ORG PPO_ID="2"/></RESULT>)", ""},
        {"count 0", R"(<RESULT COUNT="0"/>)", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TOrgDocumentForm& card = Open(Valid);
        // The reply is scripted after the card is open and before Validate asks for it; the other
        // server checks are left to the sample data.
        server.Reply("ORG", "check_taxcode_ppo", c.Reply);
        // Messages pile up over the cases, so each case compares with the number shown before it
        // began: one more if it expects a question, none otherwise.
        const std::size_t shown = user.Messages().size();
        if (!c.Question.empty())
            ExpectMessage(c.Question, vcl::IDOK);
        EXPECT_NO_THROW(card.Validate());
        // This has to stop the test on failure, because the checks below read the last message;
        // with no new one they would judge the question of an earlier case.
        ASSERT_EQ(user.Messages().size(), shown + (c.Question.empty() ? 0 : 1));
        if (!c.Question.empty()) {
            EXPECT_EQ(user.Messages().back().Text, c.Question);
            EXPECT_EQ(user.Messages().back().Flags, 0x31u);
        }
        kernel->CloseAll();
        docs.clear();
    }
    // The request carries the whole record; Cancel ends the save silently.
    TOrgDocumentForm& card = Open(Valid);
    // Another page is shown first, to see that Cancel here leaves it alone, unlike the stops that
    // turn to a control.
    card.PageControl->SetActivePage(card.tsSisters);
    server.ClearRequests();
    server.Reply("ORG", "check_taxcode_ppo", R"(<RESULT COUNT="1"><ORG PPO_ID="1"/></RESULT>)");
    // Only the opening of the question is given; it is enough for the expected text to be a part
    // of the message.
    ExpectMessage(here, vcl::IDCANCEL);
    EXPECT_THROW(card.Validate(), rtl::EAbort);
    EXPECT_EQ(card.PageControl->ActivePage(), card.tsSisters);
    const std::vector<std::string> sent = RequestsTo("ORG", "check_taxcode_ppo");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(testsupport::RequestAttr(sent[0], "ref_name"), "ORG");
    EXPECT_EQ(testsupport::RequestAttr(sent[0], "TAXCODE"), "7707083893");
    EXPECT_EQ(testsupport::RequestAttr(sent[0], "ROLEMASK"), "1");
    // An empty child element is sent too, so the request is made from the record's children as
    // well as its attributes.
    EXPECT_NE(sent[0].find("<ORGROLESGIS/>"), std::string::npos);
    // Cancel stops the save before the branch links are asked for, which is the server check that
    // follows this one.
    EXPECT_TRUE(RequestsTo("ORG", "get_org_sister_link").empty());
}

// No reply is scripted here, so the question comes from the server's own search of the sample
// data. ID 601 keeps the card apart from both stored records.
TEST_F(OrgCardChecksTest, InnOfAStoredOrganizationInTwoEntitiesIsFoundByTheServer)
{
    // Sample organizations 20 and 21 share an INN, in the region and the city.
    TOrgDocumentForm& card = Open(With(With(Valid, "TAXCODE", "3525301243"), "ID", "601"));
    // Only the city is named: the card belongs to entity 1, the region, and the current entity is
    // covered by the opening of the question.
    ExpectMessage(std::string(STaxCodeInBothPpos) + "Городской округ город Вологда." + SSaveSuffix, vcl::IDOK);
    EXPECT_NO_THROW(card.Validate());
}

// Goes through the three questions a reply can lead to, on one card, so that each part starts from
// the parent and the branches the part before it left behind. Replies are scripted anew before
// each Validate.
TEST_F(OrgCardChecksTest, BranchLinksAskAndMayFillTheParentAndTheBranches)
{
    const std::string q = "\"";
    const std::string creator = q + "Учреждением, создавшим обособленное структурное подразделение" + q + ".";
    const std::string parentQ = "В организации \"Департамент здравоохранения Вологодской области\" указано, что "
                                "данная организация является ее филиалом/представительством. Установить значаение "
                                "поля \"Учреждение, создавшее обособленное структурное подразделение\" ?";
    const std::string otherParentQ =
        "В организации \"Департамент здравоохранения Вологодской области\" указано, что данная организация является "
        "ее филиалом/представительством,  в поле \"Учреждение, создавшее обособленное структурное подразделение\" "
        "указана другая организация. Продолжить?";
    // The list of organizations, one to a line. An ID that yields no name, here 999, is shown by
    // the bracketed text, and the blank entry in "7, ,999" adds no line.
    const std::string wrongQ = "В организациях :\r\nБУЗ ВО «Вологодская областная клиническая больница»\r\n"
                               "<нет доступа к организации>\r\n\r\nуказано, что данная организация не является ее " +
                               creator + "\r\n Продолжить?";
    const std::string addQ = "Для организаций \"УФК по Вологодской области\",\"Отделение Вологда\"указано, что данная "
                             "организация является их " +
                             creator + "\r\n Добавить организации в список филиалов/представительств?";

    // The branches list is sent; the parent is set on Yes.
    std::string branches = Valid;
    // The record ends in "/>"; its last two characters are replaced by ">", the two branches and
    // the closing tag, since a self-closed element cannot hold children.
    branches.replace(branches.size() - 2, 2,
                     R"(><ORG_SISTER><ORG_SISTER SISTER_ID="11"/><ORG_SISTER SISTER_ID="12"/></ORG_SISTER></ORG>)");
    TOrgDocumentForm& card = Open(branches);
    ASSERT_EQ(card.ndsOrgSister->GetRecordCount(), 2);
    server.Reply("ORG", "get_org_sister_link", R"(<RESULT PARENT_ORG_ID="5"/>)");
    ExpectMessage(parentQ, vcl::IDYES);
    EXPECT_NO_THROW(card.Validate());
    EXPECT_EQ(user.Messages().back().Text, parentQ);
    EXPECT_EQ(user.Messages().back().Flags, 0x24u);
    // Yes writes the parent into the card within the same Validate, which then goes on and passes.
    EXPECT_EQ(rtl::VarToStr(card.edtParentOrg->KeyValue()), "5");
    const std::vector<std::string> sent = RequestsTo("ORG", "get_org_sister_link");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(testsupport::RequestAttr(sent[0], "ID"), "501");
    // The branches on the card go out as one list joined by commas, in the order of the rows.
    EXPECT_EQ(testsupport::RequestAttr(sent[0], "SISTER_ID_LIST"), "11,12");

    // The same parent again asks nothing; another one asks, No stops.
    server.Reply("ORG", "get_org_sister_link", R"(<RESULT PARENT_ORG_ID="5"/>)");
    const std::size_t shown = user.Messages().size();
    EXPECT_NO_THROW(card.Validate());
    // The reply names 5 and the card already holds 5, so there is nothing to ask.
    EXPECT_EQ(user.Messages().size(), shown);
    card.edtParentOrg->SetKeyValue(rtl::Variant(6LL));
    server.Reply("ORG", "get_org_sister_link", R"(<RESULT PARENT_ORG_ID="5"/>)");
    // The card now holds 6 while the reply says 5, which makes it the other question. It does not
    // offer to replace the parent: it asks whether to go on, and No stops the save with 6 still
    // there.
    ExpectMessage(otherParentQ, vcl::IDNO);
    EXPECT_THROW(card.Validate(), rtl::EAbort);
    EXPECT_EQ(user.Messages().back().Text, otherParentQ);
    EXPECT_EQ(rtl::VarToStr(card.edtParentOrg->KeyValue()), "6");

    // Branches that name another creator; a parent accepted before stays.
    card.edtParentOrg->Clear();
    // One reply raises two questions, and the parent's comes first. Yes to it and No to the second
    // show what is left of the first answer when the save stops.
    server.Reply("ORG", "get_org_sister_link", R"(<RESULT PARENT_ORG_ID="5" ERROR_PARENT_ORG_ID_LIST="7, ,999"/>)");
    ExpectMessage(parentQ, vcl::IDYES);
    ExpectMessage(wrongQ, vcl::IDNO);
    EXPECT_THROW(card.Validate(), rtl::EAbort);
    EXPECT_EQ(user.Messages().back().Text, wrongQ);
    EXPECT_EQ(rtl::VarToStr(card.edtParentOrg->KeyValue()), "5");

    // Branches to add: only those not listed, once each.
    server.Reply("ORG", "get_org_sister_link", R"(<RESULT ADD_ORG_SISTER_ID_LIST="2,3,12,2"/>)");
    // The question and the list treat "2,3,12,2" differently. The text names all four entries in
    // the order sent, with 12 although it is already a branch and 2 twice; the list then gets only
    // 2 and 3, once each.
    ExpectMessage("Для организаций", vcl::IDYES);
    EXPECT_NO_THROW(card.Validate());
    EXPECT_EQ(user.Messages().back().Text,
              "Для организаций \"УФК по Вологодской области\",\"Отделение Вологда\",\"МБОУ «Средняя "
              "общеобразовательная школа № 5»\",\"УФК по Вологодской области\"указано, что данная организация "
              "является их " +
                  creator + "\r\n Добавить организации в список филиалов/представительств?");
    std::vector<std::string> sisters, types;
    for (int i = 0; i < card.ndsOrgSister->GetRecordCount(); ++i) {
        sisters.push_back(card.ndsOrgSister->GetAsString(i, "SISTER_ID"));
        types.push_back(card.ndsOrgSister->GetAsString(i, "TYPE_SISTER"));
    }
    EXPECT_THAT(sisters, ElementsAre("11", "12", "2", "3"));
    // Added branches get the type "0". The two that came with the record had no type and are left
    // without one.
    EXPECT_THAT(types, ElementsAre("", "", "0", "0"));
    // No adds nothing.
    server.Reply("ORG", "get_org_sister_link", R"(<RESULT ADD_ORG_SISTER_ID_LIST="2,3"/>)");
    (void)addQ;
    // No to this question does not stop the save, unlike No to the two before it. It is asked even
    // though 2 and 3 are in the list by now, and the list keeps its four rows.
    ExpectMessage("Для организаций", vcl::IDNO);
    EXPECT_NO_THROW(card.Validate());
    EXPECT_EQ(card.ndsOrgSister->GetRecordCount(), 4);
}

// The links come from the server's own reading of the sample records and not from scripted
// replies, so the card and the server are tested together, from the branch's side first and then
// from the parent's.
TEST_F(OrgCardChecksTest, ServerBranchLinksFollowTheStoredRecords)
{
    // Sample organization 16 lists 17 among its branches, 18 names 16 as
    // its creator without being listed, and 19 is listed by 16 but names 18.
    TOrgDocumentForm& card = Open(R"(<ORG DocAction="Edit"/>)");
    // The card is opened with an almost empty record and then filled by ID from the store; the
    // same window serves both organizations in turn.
    card.Load(17);
    ExpectMessage("В организации \"", vcl::IDYES);
    ASSERT_NO_THROW(card.Validate());
    EXPECT_EQ(rtl::VarToStr(card.edtParentOrg->KeyValue()), "16");

    // For 16 two questions follow each other: 19 is among its branches but names 18 as its
    // creator, and 18 names 16 without being listed. The branches with another creator are asked
    // about first.
    card.Load(16);
    ExpectMessage("В организациях :", vcl::IDYES);
    ExpectMessage("Для организаций", vcl::IDYES);
    ASSERT_NO_THROW(card.Validate());
    std::vector<std::string> sisters;
    for (int i = 0; i < card.ndsOrgSister->GetRecordCount(); ++i)
        sisters.push_back(card.ndsOrgSister->GetAsString(i, "SISTER_ID"));
    // Yes to the first question only lets the save go on, so 19 stays in the list. Yes to the
    // second adds 18 at the end.
    EXPECT_THAT(sisters, ElementsAre("17", "19", "18"));
}

// A negative ID marks a record that is not stored yet. Its links are not asked for, but the INN
// check is still made.
TEST_F(OrgCardChecksTest, NewOrganizationAsksNoBranchLinks)
{
    TOrgDocumentForm& card = Open(With(Valid, "ID", "-7"));
    ASSERT_TRUE(card.GetIsNew());
    EXPECT_NO_THROW(card.Validate());
    EXPECT_TRUE(RequestsTo("ORG", "get_org_sister_link").empty());
    EXPECT_EQ(RequestsTo("ORG", "check_taxcode_ppo").size(), 1u);
}

// Each of the three server checks is made to fail in turn. The error has to come out of Validate
// as an exception with its text, without a message box, and with the card as it was.
TEST_F(OrgCardChecksTest, FailingRequestEndsTheSaveWithTheServersTextAndTheCardUnchanged)
{
    struct TCase {
        const char* What;
        std::function<void(testsupport::TScriptedServer&)> Script;
        const char* Text;
    };
    const std::vector<TCase> cases = {
        {"uniqueness refused", [](auto& s) { s.Fail("ORG", "check_uniq_org", "Такая организация уже есть"); },
         "Такая организация уже есть"},
        {"INN check fails", [](auto& s) { s.Fail("ORG", "check_taxcode_ppo", "Нет связи с сервером"); },
         "Нет связи с сервером"},
        {"branch links fail", [](auto& s) { s.Fail("ORG", "get_org_sister_link", "Сервер недоступен"); },
         "Сервер недоступен"},
        {"branch links unreadable",
         [](auto& s) {
             // The parent is no number, yet the list beside it could be read. The branch count of
             // 0 below shows that nothing is taken from such a reply, not even its readable part.
             // The error text names the request.
             s.Reply("ORG", "get_org_sister_link", R"(<RESULT PARENT_ORG_ID="x" ADD_ORG_SISTER_ID_LIST="2"/>)");
         },
         "get_org_sister_link"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TOrgDocumentForm& card = Open(Valid);
        const std::string before = Input(card);
        c.Script(server);
        const std::size_t shown = user.Messages().size();
        try {
            card.Validate();
            // Reaching this line means the failure was swallowed. An EAbort is no better: it would
            // end the save without telling the user why, so its handler fails the test as well.
            ADD_FAILURE() << "passed";
        } catch (const rtl::EAbort&) {
            ADD_FAILURE() << "silent";
        } catch (const std::exception& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.Text));
        }
        // The card shows nothing itself; the text travels in the exception to whoever called
        // Validate.
        EXPECT_EQ(user.Messages().size(), shown);
        EXPECT_EQ(card.ndsOrgSister->GetRecordCount(), 0);
        EXPECT_TRUE(card.edtParentOrg->IsEmpty());
        EXPECT_EQ(Input(card), before);
        kernel->CloseAll();
        docs.clear();
    }
}

// ---- opening ------------------------------------------------------------------------------

TEST_F(OrgCardChecksTest, OpeningModeFollowsTheAccessTheChangeRequestAndTheInsert)
{
    // Mode is read only when the card opens; the rows with no access leave it at 0.
    struct TCase {
        const char* What;
        bool New;
        int Access;
        bool ChangeRequest;
        bool Opens;
        int Mode;
    };
    // Of the two rows that differ only in the change request, the one with view access is lifted
    // to editing, while without access the request does not help. A new record opens for editing
    // whatever the access is.
    const std::vector<TCase> cases = {
        {"stored, no access", false, 0, false, false, 0},
        {"stored, no access, change request", false, 0, true, false, 0},
        {"stored, view", false, 1, false, true, deskpack::cmView},
        {"stored, view, change request", false, 1, true, true, deskpack::cmEdit},
        {"stored, edit", false, 2, false, true, deskpack::cmEdit},
        {"new, no access", true, 0, false, true, deskpack::cmEdit},
        {"new, view", true, 1, false, true, deskpack::cmEdit},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // The right is set for the record itself and for "*" alike, so the row's level holds
        // whichever of the two is looked up. The new card has ID -501 and no right under that
        // number.
        server.AppServer().SetAccess("ORG.501", c.Access);
        server.AppServer().SetAccess("*", c.Access);
        deskpack::SysDM().Refresh();
        const std::string record = c.New ? With(Valid, "ID", "-501") : std::string(Valid);
        // Opened through the kernel and not through Open, because the test needs the result of
        // SetRecordXML: a refused record is an expected case here.
        auto doc = kernel->OpenDocument("ORG", c.ChangeRequest ? "CHANGE_REQUEST=1" : "");
        auto& card = dynamic_cast<TOrgDocumentForm&>(WindowOf(doc.Get()));
        const com::HRESULT hr = doc->SetRecordXML(record);
        if (!c.Opens) {
            EXPECT_TRUE(com::FAILED(hr));
            EXPECT_FALSE(card.Visible());
            // A refusal must come before the record reaches the controls, or data the user has no
            // access to would sit in the window.
            EXPECT_EQ(card.CaptionEdit->Text(), "");
        } else {
            ASSERT_TRUE(com::SUCCEEDED(hr));
            com::OleCheck(doc->Show());
            EXPECT_EQ(card.CurMode(), c.Mode);
            EXPECT_EQ(card.actOK->Enabled(), c.Mode == deskpack::cmEdit);
            // For a change request every role has to be open to choice, and so each item is
            // checked besides the box as a whole.
            if (c.ChangeRequest) {
                EXPECT_TRUE(card.RoleBox->Enabled());
                for (int i = 0; i < card.RoleBox->Items().Count(); ++i)
                    EXPECT_TRUE(card.RoleBox->ItemEnabled(i)) << i;
            }
        }
        kernel->CloseAll();
    }
    server.AppServer().SetAccess("*", 3);
    deskpack::SysDM().Refresh();
}

// The reason for the refusal has to survive the way through an HRESULT: OleCheck turns the failed
// result back into an exception, whose text must still name the missing access. The assertion
// before it makes sure that there is a failure to turn.
TEST_F(OrgCardChecksTest, StoredOrganizationWithoutAccessSaysSo)
{
    server.AppServer().SetAccess("ORG.501", 0);
    auto doc = kernel->OpenDocument("ORG");
    const com::HRESULT hr = doc->SetRecordXML(Valid);
    ASSERT_TRUE(com::FAILED(hr));
    try {
        com::OleCheck(hr);
    } catch (const std::exception& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr(SNoOrgAccess));
    }
}

// Each card differs from the first, a plain new one, in a single circumstance: stored, opened for
// a change request, or opened with the budget set to 0. The last one combines the budget and the
// change request.
TEST_F(OrgCardChecksTest, ShowingTheCardSetsItsPageActualityFocusAndPicker)
{
    TOrgDocumentForm& fresh = Open(R"(<ORG DocAction="Insert" INSPECTOR_ID="-1"/>)");
    EXPECT_EQ(fresh.PageControl->ActivePage(), fresh.InfoSheet);
    // A new organization starts ticked. The same INSPECTOR_ID on a stored record or in a change
    // request leaves the box clear.
    EXPECT_TRUE(fresh.cbContractor->Checked());
    EXPECT_EQ(fresh.ActiveControl(), fresh.TaxCodeEdit);
    // The picker is given the card's own ID, for a new card the one it has just received, so its
    // parameters can be set only once the card has its ID.
    EXPECT_EQ(fresh.OrgEdit->RefParams(), "MULTISELECT=1,SEC_ORG_ID=" + std::to_string(fresh.ID()));
    EXPECT_TRUE(fresh.OrgEdit->MultiSelect());

    TOrgDocumentForm& stored = Open(With(Valid, "INSPECTOR_ID", "-1"));
    EXPECT_FALSE(stored.cbContractor->Checked());
    EXPECT_EQ(stored.OrgEdit->RefParams(), "MULTISELECT=1,SEC_ORG_ID=501");

    TOrgDocumentForm& request = Open(R"(<ORG DocAction="Insert" INSPECTOR_ID="-1"/>)", "CHANGE_REQUEST=1");
    EXPECT_FALSE(request.cbContractor->Checked());

    // With the budget at 0 the box is disabled and clear on a new card, but a change request keeps
    // it enabled even then.
    server.AppServer().SetBudget(0);
    deskpack::SysDM().Refresh();
    TOrgDocumentForm& noBudget = Open(R"(<ORG DocAction="Insert" INSPECTOR_ID="-1"/>)");
    EXPECT_FALSE(noBudget.cbContractor->Enabled());
    EXPECT_FALSE(noBudget.cbContractor->Checked());
    TOrgDocumentForm& noBudgetRequest = Open(R"(<ORG DocAction="Insert"/>)", "CHANGE_REQUEST=1");
    EXPECT_TRUE(noBudgetRequest.cbContractor->Enabled());
}

// The value is compared as a number with 1: "01" counts, "2" does not, and text that is no number
// or a missing parameter simply means no change request, with no error.
TEST_F(OrgCardChecksTest, ChangeRequestIsReadAsANumber)
{
    for (const auto& [params, on] : std::vector<std::pair<std::string, bool>>{{"CHANGE_REQUEST=1", true},
                                                                              {"CHANGE_REQUEST=01", true},
                                                                              {"CHANGE_REQUEST=2", false},
                                                                              {"CHANGE_REQUEST=да", false},
                                                                              {"", false}}) {
        SCOPED_TRACE(params);
        EXPECT_EQ(Open(Valid, params).ChangeRequest(), on);
    }
}

// The click handler is called directly after each change of the entity, as setting the key alone
// does not move the territory. The steps build on one another: territory 2, then 3, then none,
// then 2 again.
TEST_F(OrgCardChecksTest, ChosenEntityBringsItsTerritoryAskingBeforeItReplacesAnother)
{
    TOrgDocumentForm& card = Open(Valid); // territory 2
    card.edtPpo->SetKeyValue(rtl::Variant(3LL));
    ExpectMessage(SChangeTerritory, vcl::IDNO);
    card.edtPpoClick(card.edtPpo);
    EXPECT_EQ(rtl::VarToStr(card.TerritoryEdit->KeyValue()), "2");
    EXPECT_EQ(user.Messages().back().Flags, 0x34u);
    ExpectMessage(SChangeTerritory, vcl::IDYES);
    card.edtPpoClick(card.edtPpo);
    EXPECT_EQ(rtl::VarToStr(card.TerritoryEdit->KeyValue()), "3");
    // The code in OkatoEdit follows the new territory. The expected value is looked up and not
    // written out, so it holds if the sample data change.
    EXPECT_EQ(card.OkatoEdit->Text(), product::ClientDM().LookupText("TERRITORY", 3, "OKATO"));
    // The same territory asks nothing; an entity without one clears it on Yes.
    const std::size_t shown = user.Messages().size();
    card.edtPpoClick(card.edtPpo);
    EXPECT_EQ(user.Messages().size(), shown);
    card.edtPpo->SetKeyValue(rtl::Variant(99LL));
    ExpectMessage(SChangeTerritory, vcl::IDYES);
    card.edtPpoClick(card.edtPpo);
    // An entity without a territory leaves "0" and not an empty value. The card then counts as
    // having no territory, which is why the next entity's is taken without a question.
    EXPECT_EQ(rtl::VarToStr(card.TerritoryEdit->KeyValue()), "0");
    // Without a territory the entity's is taken at once.
    card.edtPpo->SetKeyValue(rtl::Variant(2LL));
    card.edtPpoClick(card.edtPpo);
    EXPECT_EQ(rtl::VarToStr(card.TerritoryEdit->KeyValue()), "2");
    // One message more than before: the question for entity 99. Neither the repeated click nor the
    // last change asked anything.
    EXPECT_EQ(user.Messages().size(), shown + 1);
}

} // namespace

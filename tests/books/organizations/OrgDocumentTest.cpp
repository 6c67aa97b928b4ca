// The organization card: its record written and read back whole (attribute
// and container order, values, nested rows), the edge cases of single
// attributes, refused records, the role box, the main tab's handlers, paste,
// the detail lists kept or cleared between records, saving with its shared
// store refreshes, and the window's tabs and system menu.
#include "books/organizations/OrgDocument_Form.h"
#include "books/organizations/OrgList_Form.h"

#include "tests/support/BookSession.h"

#include "platform/deskpack/DataModules.h"
#include "platform/deskpack/StdDM.h"
#include "platform/deskpack/SysDM.h"
#include "platform/grid/CustomGrid.h"
#include "platform/nucpack/NDBGrid.h"
#include "platform/nucpack/NError.h"
#include "platform/nucpack/NucXML.h"
#include "platform/product/OrgStores.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/User.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using organizations::TOrgDocumentForm;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using testsupport::WindowOf;

using Ids = std::vector<std::int64_t>;

// A full organization as the card writes it: every attribute in the card's
// order and every container with rows, each row's attributes in the order
// of its store's fields.
const char* const FullRecord =
    R"(<ORG ID="1" VERSION="1" NUBP="2" PERSONAGE="1" CAPTION="Школа № 1" CAPTION_EMPTY="0")"
    R"( DESCRIPTION="Муниципальное бюджетное общеобразовательное учреждение «Школа № 1»" TAXCODE="3525000013")"
    R"( KPP="352501001" OKPO="00012345" OKONH="85.14" OKOPF="75403" OKATO="19701000" PHONE="(8172) 11-22-33")"
    R"( DOMEN_ID="1" PPO_ID="1" TERRITORY_ID="2" ORGSTATUS_ID="1" COUNTRY_ID="643")"
    R"( LAW_ADDRESS="160000, г. Вологда, ул. Мира, д. 1" POSTAL_ADDRESS="160000, г. Вологда, а/я 1" NAME="01001")"
    R"( PROP_FORM="муниципальная" ROLEMASK="1099511627785" CLOSE_DATE="" OPEN_DATE="01.01.2011" IS_LOCAL="1")"
    R"( ISCONTRACTOR="1" AUBU_KVR_EXP_FLAG="1" PIN="123456" EMAIL="school1@vologda.example")"
    R"( WEBSITE="school1.vologda.example" SHORT_NAME="МБОУ «Школа № 1»" BRAND_NAME="Школа № 1")"
    R"( UQ_REGISTRY_NUMBER="0123456789" ORGTYPE_ID="3" KADM_CODE="803" MANAGER_ID="5" PARENT_ORG_ID="6")"
    R"( CASHOPER_INC_ACCOUNT="77" INSPECTOR_ID="57" OKTMO="19401000000" OGRN="1023500000012" OKFS="14")"
    R"( LOCATION_SUBJECT="Вологодская область" LOCATION_SUBJECT_KLADR="3500000000000")"
    R"( LOCATION_REGION="Вологодский район" LOCATION_REGION_KLADR="3500500000000" LOCATION_CITY="Вологда")"
    R"( LOCATION_CITY_KLADR="3500000100000" LOCATION_PLACE="Вологда" LOCATION_PLACE_KLADR="3500000100000")"
    R"( LOCATION_STREET="ул. Мира" LOCATION_STREET_KLADR="35000001000012300" NUMBER_HOUSE="1" NUMBER_OFFICE="2")"
    R"( POST_INDEX="160000" OKOGU="4210007" OGS="1234567890123" CERT_ID="9" RISOU_SNILS="12345678901")"
    R"( RISOU_SURNAME="Иванов" RISOU_NAME="Иван" RISOU_PATRONYMIC="Иванович" RISOU_DOC_TYPE="22")"
    R"( RISOU_DOC_NUMBER="35АБ123456" RISOU_COUNTRY_ID="643" GISGMP_ADB_IDENT="ADB000001")"
    R"( GISGMP_ADB_DESCRIPTION="Система участника" GISGMP_IDENT="RKZN35001" GISGMP_DESCRIPTION="Казначейство России")"
    R"( MAIN_ADMIN_ID="2" MAIN_ADMIN_REQUESTS_ID="3" MAIN_ADMIN_PAYMENTS_ID="4" AGGREGATOR_ID="7">)"
    R"(<ACCOUNTS>)"
    R"(<ACCOUNT ID="101" BANK_ID="3" ACCOUNT_NUMBER="40102810445370000022" OPEN_DATE="01.01.2020" ORGACCTYPE_ID="2">)"
    R"(<BUDGACCOUNTS><BUDGACCOUNTS ACCOUNT_ID="501" ID="601"/><BUDGACCOUNTS ACCOUNT_ID="502" ID="602"/></BUDGACCOUNTS>)"
    R"(</ACCOUNT>)"
    R"(<ACCOUNT ID="102" BANK_ID="3" ACCOUNT_NUMBER="03234643190000003000" ORGACCTYPE_ID="3">)"
    R"(<BUDGACCOUNTS><BUDGACCOUNTS ACCOUNT_ID="503" ID="603"/></BUDGACCOUNTS></ACCOUNT>)"
    R"(<ACCOUNT ID="103" ACCOUNT_NUMBER="40701810000000000001"><BUDGACCOUNTS/></ACCOUNT>)"
    R"(</ACCOUNTS>)"
    R"(<LICENCES><ORGLICENCE LICTYPE_ID="1" ISSUER_NAME="Департамент образования" ISSUE_DATE="01.02.2020")"
    R"( LICENCE_NUMBER="Л-35-1"/></LICENCES>)"
    R"(<RESPPERSONS><RESPPERSON ID="201" VERSION="1" ORG_ID="1" FIO="Петрова А.А." ACTUAL_FLAG="1">)"
    R"(<RESPPERSONDOCS><RESPPERSONDOCS ID="301" RESPPERSON_ID="201" VERSION="1" NAME="Паспорт" SERIAL="1900")"
    R"( DOCNUMBER="123456"/></RESPPERSONDOCS></RESPPERSON>)"
    R"(<RESPPERSON ID="202" VERSION="2" ORG_ID="1" FIO="Сидоров Б.Б."><RESPPERSONDOCS/></RESPPERSON></RESPPERSONS>)"
    R"(<ORGKPPS><ORGKPP ID="401" VERSION="1" ORG_ID="1" KPP="352502001"/></ORGKPPS>)"
    R"(<ORGBUDGETDETS><ORGBUDGETDET BUDGET_ID="12" CODE_FK="01" KADM_CODE="803" ID="701" VERSION="1"/></ORGBUDGETDETS>)"
    R"(<ORG_LAWACT><ORG_LAWACT ID="801" VERSION="1" ACT_DATE="01.03.2020" ACT_NUMBER="12" CAPTION="Устав"/>)"
    R"(</ORG_LAWACT>)"
    R"(<ORG_SISTER><ORG_SISTER ORG_ID="1" SISTER_ID="5" TYPE_SISTER="1"/></ORG_SISTER>)"
    R"(<ORG_OKVED><ORG_OKVED CODE="85.14"/><ORG_OKVED CODE="85.41"/></ORG_OKVED>)"
    R"(<ORG_CREDENTIALS><ORG_CREDENTIALS ID="901" VERSION="1" ACCEPTED="1" CREDENTIALS_ID="3" CREDENTIALS_ORG_ID="2")"
    R"( BEGIN_DATE="01.01.2024"/></ORG_CREDENTIALS>)"
    R"(<ORG_PRIMARY><ORG_PRIMARY PRIMARY_ID="2"/><ORG_PRIMARY PRIMARY_ID="3"/></ORG_PRIMARY>)"
    R"(<ORGROLESGIS><ORGROLESGIS ORG_ID="1" ROLEGISGMP_ID="2" ROLEGISGMP_CODE="AB12" ID="1001" VERSION="1"/>)"
    R"(</ORGROLESGIS>)"
    R"(</ORG>)";

// The attribute names of an element, in order.
std::vector<std::string> AttributeNames(const xml::Element& e)
{
    // Attribute order is part of what the card promises, so the names are returned in the
    // element's own order and are not sorted.
    std::vector<std::string> names;
    for (const xml::Attribute& a : e.attributes())
        names.emplace_back(a.nameView());
    return names;
}

// Looks at direct children only. A nested container, such as the BUDGACCOUNTS inside an ACCOUNT,
// does not show up here.
std::vector<std::string> ChildNames(const xml::Element& e)
{
    std::vector<std::string> names;
    for (const xml::Element& c : e.children())
        names.push_back(c.nodeName());
    return names;
}

// The record with one attribute changed ("" value with remove: taken out).
std::string WithAttribute(const std::string& record, const std::string& name, const std::string& value,
                          bool remove = false)
{
    // The record is parsed, changed and written out again, so the result has the serializer's
    // layout. Compare it with other text that went through the same serializer, not with a raw
    // literal.
    xml::Document doc = xml::LoadXMLDocument(record);
    xml::Element root = doc.documentElement();
    // With remove set the value is ignored; callers pass "" for it. Setting an attribute to "" is
    // a different case, because the attribute then stays in the record with an empty value.
    if (remove)
        root.removeAttribute(name);
    else
        root.setAttribute(name, value);
    return root.xml();
}

// Takes out each direct child with the given name, so a container that occurs more than once is
// gone completely. A name that is not there leaves the record as it was.
std::string WithoutChild(const std::string& record, const std::string& name)
{
    xml::Document doc = xml::LoadXMLDocument(record);
    xml::Element root = doc.documentElement();
    // The child is looked up anew after each removal, so the loop never steps on from a node that
    // has just left the tree.
    for (xml::Element c = root.childByName(name); c; c = root.childByName(name))
        root.removeChild(c);
    return root.xml();
}

// A role's ID is its bit number in ROLEMASK: role 3 is 8 and role 40 is 1099511627776. The rows
// cover the cases the tests need: a gap at 1, role 5 with access mode 0, two roles above bit 31,
// and role 41 with no access mode at all.
const char* const RolesWith40 = R"(<DATA book="ORGROLE">
  <ROW ID="0" ACCESS_MODE="1" CAPTION="Получатель бюджетных средств"/>
  <ROW ID="2" ACCESS_MODE="1" CAPTION="Поставщик"/>
  <ROW ID="3" ACCESS_MODE="1" CAPTION="Казенное учреждение"/>
  <ROW ID="5" ACCESS_MODE="0" CAPTION="Орган Федерального казначейства"/>
  <ROW ID="18" ACCESS_MODE="1" CAPTION="Бюджетное учреждение"/>
  <ROW ID="19" ACCESS_MODE="1" CAPTION="Автономное учреждение"/>
  <ROW ID="40" ACCESS_MODE="1" CAPTION="Роль пользователя 40"/>
  <ROW ID="41" CAPTION="Роль без режима"/>
</DATA>)";

// A new organization that passes every check before saving.
const char* const NewValidRecord = R"(<ORG DocAction="Insert" PERSONAGE="1" TAXCODE="7707083893" KPP="773601001")"
                                   R"( CAPTION="Новая" DESCRIPTION="Новая организация" ROLEMASK="4"/>)";

// The book of administrative subordination codes behind the card's KADM
// edit: a reference that finds a row by its CODE among the codes given.
class TFakeKadmBook : public testfakes::TFakeClientObject<host::IReference> {
public:
    // These are the only codes Select reports as found. 803 is the code in FullRecord, and 804 is
    // the one a test picks by hand.
    std::vector<std::string> Codes = {"803", "804", "805", "925"};
    std::vector<std::string> Selected; // "FIELDS=VALUE" of each Select

    // The lookup is noted before it is judged, so Selected also holds the failed ones. A miss is
    // not an error: the call still returns S_OK, and the caller learns of the miss through found
    // alone. A field other than CODE never matches, even when the value is a known code.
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
    // The answer is Null for whatever field is asked, so a test cannot get a caption or another
    // column out of this book. It can only learn whether a code exists.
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

// Opens cards over record text and reads back what they would write. Most tests follow the same
// path: Open a record, act on the controls or stores, then check Written, which calls FormToXML
// without saving. The role book and the KADM book are set up before the test body, so cards opened
// through Open meet the same eight roles and four codes.
class OrgDocumentTest : public testsupport::TBookSession {
protected:
    void SetUp() override
    {
        // This has to be in place before a card opens, because the role box takes its items from
        // this book.
        server.AppServer().LoadDataText(RolesWith40, "orgroles.xml");
        kadm = com::MakeComObject<TFakeKadmBook>();
    }
    // The fixture lets go of its own document references, then closes what the kernel still has
    // open, and only then hands over to the base. The kernel is used here, so the base's TearDown
    // has to come last.
    void TearDown() override
    {
        docs.clear();
        kernel->CloseAll();
        TBookSession::TearDown();
    }

    // A card over the record (DocAction "Edit" unless it says otherwise).
    TOrgDocumentForm& Open(const std::string& record, const std::string& params = {})
    {
        // The reference is kept in docs, so the card returned below can be used until the test
        // clears docs or ends. A test may open several cards one after another and keep using the
        // earlier ones.
        docs.push_back(OpenDocument("ORG", record, params));
        AttachKadm(docs.back().Get());
        // The cast is to a reference, so a window of another class throws std::bad_cast here and
        // the test fails at once, not later on a null pointer.
        return dynamic_cast<TOrgDocumentForm&>(WindowOf(docs.back().Get()));
    }
    // The card's KADM edit finds its book as the document's child.
    void AttachKadm(host::IClientObject* doc) { com::OleCheck(doc->Set_Children("KADMEdit", kadm.Get())); }

    // What the card writes, as a fresh element.
    static xml::Element Written(TOrgDocumentForm& card)
    {
        // The element is returned when this local document variable has already gone, so the
        // helper relies on xml::Element keeping its tree alive by itself.
        xml::Document doc;
        xml::Element e = doc.appendChild(doc.createElement("ORG"));
        // FormToXML fills the element it is given. A fresh one for each call means that an
        // attribute found in the result was written by this call and is not left from an earlier
        // one.
        card.FormToXML(e);
        return e;
    }
    // Gives the value only. Where a test must tell a left-out attribute from an empty one, it
    // calls hasAttribute on the result of Written instead.
    static std::string WrittenAttr(TOrgDocumentForm& card, const std::string& name)
    {
        return Written(card).getAttribute(name);
    }

    // Returns role IDs, not item positions, in the order of the box. For mask 9 the result is {0,
    // 3}, although role 3 is the third item of the box.
    static Ids Ticked(TOrgDocumentForm& card)
    {
        Ids ids;
        for (int i = 0; i < card.RoleBox->Items().Count(); ++i)
            if (card.RoleBox->Checked(i))
                ids.push_back(card.RoleBox->Items().Tags(i));
        return ids;
    }
    // Turns a role ID into the item position that the box's own calls expect. With the fixture's
    // book role 3 is item 2 and role 40 is item 6.
    static int ItemOfRole(TOrgDocumentForm& card, std::int64_t role) { return card.RoleBox->Items().IndexOfTag(role); }

    // Values come as text in row order, so one matcher can check numbers and strings alike, and
    // the place of a row counts as well.
    static std::vector<std::string> Column(const nucpack::TNDataStore& store, const std::string& field)
    {
        std::vector<std::string> values;
        for (int i = 0; i < store.GetRecordCount(); ++i)
            values.push_back(store.GetAsString(i, field));
        return values;
    }

    // Tests that open their document through the kernel add it here themselves, so that TearDown
    // releases it with the others.
    std::vector<com::ComPtr<host::IDocument>> docs;
    // One book serves all cards of a test, and its Selected list therefore collects the lookups of
    // all of them.
    com::ComPtr<TFakeKadmBook> kadm;
};

// ---- the record ----------------------------------------------------------------------------

TEST_F(OrgDocumentTest, FullRecordTravelsInTheCardsOrderAndComesBackByteEqual)
{
    TOrgDocumentForm& card = Open(FullRecord);
    const xml::Element written = Written(card);
    // Spelled out by hand and not taken from FullRecord, so that a slip in the sample cannot
    // quietly change the expected order.
    const std::vector<std::string> order = {"ID",
                                            "VERSION",
                                            "NUBP",
                                            "PERSONAGE",
                                            "CAPTION",
                                            "CAPTION_EMPTY",
                                            "DESCRIPTION",
                                            "TAXCODE",
                                            "KPP",
                                            "OKPO",
                                            "OKONH",
                                            "OKOPF",
                                            "OKATO",
                                            "PHONE",
                                            "DOMEN_ID",
                                            "PPO_ID",
                                            "TERRITORY_ID",
                                            "ORGSTATUS_ID",
                                            "COUNTRY_ID",
                                            "LAW_ADDRESS",
                                            "POSTAL_ADDRESS",
                                            "NAME",
                                            "PROP_FORM",
                                            "ROLEMASK",
                                            "CLOSE_DATE",
                                            "OPEN_DATE",
                                            "IS_LOCAL",
                                            "ISCONTRACTOR",
                                            "AUBU_KVR_EXP_FLAG",
                                            "PIN",
                                            "EMAIL",
                                            "WEBSITE",
                                            "SHORT_NAME",
                                            "BRAND_NAME",
                                            "UQ_REGISTRY_NUMBER",
                                            "ORGTYPE_ID",
                                            "KADM_CODE",
                                            "MANAGER_ID",
                                            "PARENT_ORG_ID",
                                            "CASHOPER_INC_ACCOUNT",
                                            "INSPECTOR_ID",
                                            "OKTMO",
                                            "OGRN",
                                            "OKFS",
                                            "LOCATION_SUBJECT",
                                            "LOCATION_SUBJECT_KLADR",
                                            "LOCATION_REGION",
                                            "LOCATION_REGION_KLADR",
                                            "LOCATION_CITY",
                                            "LOCATION_CITY_KLADR",
                                            "LOCATION_PLACE",
                                            "LOCATION_PLACE_KLADR",
                                            "LOCATION_STREET",
                                            "LOCATION_STREET_KLADR",
                                            "NUMBER_HOUSE",
                                            "NUMBER_OFFICE",
                                            "POST_INDEX",
                                            "OKOGU",
                                            "OGS",
                                            "CERT_ID",
                                            "RISOU_SNILS",
                                            "RISOU_SURNAME",
                                            "RISOU_NAME",
                                            "RISOU_PATRONYMIC",
                                            "RISOU_DOC_TYPE",
                                            "RISOU_DOC_NUMBER",
                                            "RISOU_COUNTRY_ID",
                                            "GISGMP_ADB_IDENT",
                                            "GISGMP_ADB_DESCRIPTION",
                                            "GISGMP_IDENT",
                                            "GISGMP_DESCRIPTION",
                                            "MAIN_ADMIN_ID",
                                            "MAIN_ADMIN_REQUESTS_ID",
                                            "MAIN_ADMIN_PAYMENTS_ID",
                                            "AGGREGATOR_ID"};
    // ElementsAreArray checks order and completeness together: an extra, missing or moved
    // attribute fails.
    EXPECT_THAT(AttributeNames(written), ElementsAreArray(order));
    EXPECT_EQ(order.size(), 75u); // the card base's two and the card's 73
    EXPECT_THAT(ChildNames(written),
                ElementsAre("ACCOUNTS", "LICENCES", "RESPPERSONS", "ORGKPPS", "ORGBUDGETDETS", "ORG_LAWACT",
                            "ORG_SISTER", "ORG_OKVED", "ORG_CREDENTIALS", "ORG_PRIMARY", "ORGROLESGIS"));
    // FullRecord is parsed and written out again before the comparison, so both sides have the
    // serializer's layout and only a difference in content can fail.
    EXPECT_EQ(written.xml(), xml::LoadXMLDocument(FullRecord).documentElement().xml());

    // A second round through another card gives the same bytes.
    TOrgDocumentForm& again = Open(written.xml());
    // Feeding the card its own output shows that the written form is stable: a value that was
    // normalised on the first pass must not change again on the second.
    EXPECT_EQ(Written(again).xml(), written.xml());
}

// Nested rows lie in flat stores beside their owners, tied to them by an owner column. This test
// checks both directions: reading fills that column from the enclosing element, and writing puts
// the rows back by it.
TEST_F(OrgDocumentTest, BindingsAndDocumentsComeBackToTheirOwners)
{
    TOrgDocumentForm& card = Open(FullRecord);
    // ORGACCOUNT_ID does not occur in the record and is taken from the enclosing ACCOUNT. Account
    // 101 holds bindings 601 and 602, account 102 holds 603, and account 103 has an empty
    // container, which gives 101, 101, 102 and no row for 103.
    EXPECT_THAT(Column(*card.BudgAccountStore, "ORGACCOUNT_ID"), ElementsAre("101", "101", "102"));
    EXPECT_THAT(Column(*card.BudgAccountStore, "ACCOUNT_ID"), ElementsAre("501", "502", "503"));
    // Only person 201 has a document. The empty RESPPERSONDOCS of person 202 adds no row.
    EXPECT_THAT(Column(*card.RespPersonDocsStore, "RESPPERSON_ID"), ElementsAre("201"));
    // A binding added for the second account is written inside it.
    card.BudgAccountStore->AddRow({rtl::Variant(604LL), rtl::Variant(102LL), rtl::Variant(504LL)});
    // The new row gives ID 604, owner 102 and budget account 504, in the order of the store's
    // fields. It was appended at the end of the flat store, so only the owner column can place it
    // under the second account.
    const xml::Element accounts = Written(card).childByName("ACCOUNTS");
    const std::vector<xml::Element> rows = accounts.childNodes();
    // An assertion and not an expectation, because the next lines index into rows and would read
    // past the end if an account were missing.
    ASSERT_EQ(rows.size(), 3u);
    // Account 102 came with binding 603 and now also has 604.
    EXPECT_EQ(rows[1].childByName("BUDGACCOUNTS").childNodes().size(), 2u);
    EXPECT_EQ(rows[1].childByName("BUDGACCOUNTS").childNodes()[1].xml(),
              R"(<BUDGACCOUNTS ACCOUNT_ID="504" ID="604"/>)");
    // The owner is already given by the nesting, so the column that ties the row to its account
    // must stay out of the written record.
    EXPECT_FALSE(rows[1].childByName("BUDGACCOUNTS").childNodes()[1].hasAttribute("ORGACCOUNT_ID"));
}

TEST_F(OrgDocumentTest, SingleAttributesAtTheirEdges)
{
    // One row of the table: the record to read, an optional action, and one attribute of the
    // output. Written tells two outcomes apart: nullptr demands that the attribute is absent,
    // while "" demands that it is present and empty.
    struct TCase {
        const char* What;
        std::function<std::string()> Record;           // the record read
        std::function<void(TOrgDocumentForm&)> Change; // what the user does then (may be empty)
        const char* Name;
        const char* Written; // nullptr: the attribute is left out
    };
    const std::string full = FullRecord;
    // Returns a function, so the record is only built when its case runs. The inner lambda copies
    // the text and the two pointers, because it is called after this one has returned.
    const auto with = [&](const char* name, const char* value) {
        return [=] { return WithAttribute(full, name, value); };
    };
    // The "" passed here has no effect, since the last argument asks for removal.
    const auto without = [&](const char* name) { return [=] { return WithAttribute(full, name, "", true); }; };
    // Three rules are easy to get wrong here. IS_LOCAL is the reverse of its box: 1 shows unticked
    // and 0 or no attribute shows ticked. INSPECTOR_ID keeps its number while the box stays
    // ticked, but unticking gives -1 and ticking gives 0, so 57 is lost once the user unticks it.
    // Codes are looked up or padded, not copied: KADM "8" becomes "008", document type "1" becomes
    // "01", and the unknown type "23" becomes empty.
    const std::vector<TCase> cases = {
        {"no NUBP chosen", with("NUBP", "1"), [](TOrgDocumentForm& c) { c.cmbNUBP->SetItemIndex(-1); }, "NUBP",
         nullptr},
        {"NUBP absent reads as the empty item", without("NUBP"), {}, "NUBP", "0"},
        {"NUBP not a number", with("NUBP", "x"), {}, "NUBP", "0"},
        {"PERSONAGE outside 0..3", with("PERSONAGE", "7"), {}, "PERSONAGE", "-1"},
        {"PERSONAGE absent", without("PERSONAGE"), {}, "PERSONAGE", "0"},
        {"TERRITORY_ID 0", with("TERRITORY_ID", "0"), {}, "TERRITORY_ID", "0"},
        {"no territory", without("TERRITORY_ID"), {}, "TERRITORY_ID", "0"},
        {"no status", without("ORGSTATUS_ID"), {}, "ORGSTATUS_ID", ""},
        {"no country", without("COUNTRY_ID"), {}, "COUNTRY_ID", ""},
        {"INSPECTOR_ID 57 kept while ticked", with("INSPECTOR_ID", "57"), {}, "INSPECTOR_ID", "57"},
        {"INSPECTOR_ID 0", with("INSPECTOR_ID", "0"), {}, "INSPECTOR_ID", "0"},
        {"INSPECTOR_ID -1", with("INSPECTOR_ID", "-1"), {}, "INSPECTOR_ID", "-1"},
        {"INSPECTOR_ID absent", without("INSPECTOR_ID"), {}, "INSPECTOR_ID", "-1"},
        {"INSPECTOR_ID not a number", with("INSPECTOR_ID", "x"), {}, "INSPECTOR_ID", "-1"},
        {"INSPECTOR_ID -1 ticked by the user", with("INSPECTOR_ID", "-1"),
         [](TOrgDocumentForm& c) { vcl::user::Click(*c.cbContractor); }, "INSPECTOR_ID", "0"},
        {"INSPECTOR_ID 57 unticked by the user", with("INSPECTOR_ID", "57"),
         [](TOrgDocumentForm& c) { vcl::user::Click(*c.cbContractor); }, "INSPECTOR_ID", "-1"},
        {"IS_LOCAL 1: box unticked", with("IS_LOCAL", "1"), {}, "IS_LOCAL", "1"},
        {"IS_LOCAL 0: box ticked", with("IS_LOCAL", "0"), {}, "IS_LOCAL", "0"},
        {"IS_LOCAL absent: box ticked", without("IS_LOCAL"), {}, "IS_LOCAL", "0"},
        {"box ticked by the user", with("IS_LOCAL", "1"), [](TOrgDocumentForm& c) { vcl::user::Click(*c.cbLocalOrg); },
         "IS_LOCAL", "0"},
        {"CAPTION_EMPTY True", with("CAPTION_EMPTY", "True"), {}, "CAPTION_EMPTY", "1"},
        {"CAPTION_EMPTY 2", with("CAPTION_EMPTY", "2"), {}, "CAPTION_EMPTY", "1"},
        {"CAPTION_EMPTY garbage", with("CAPTION_EMPTY", "да"), {}, "CAPTION_EMPTY", "0"},
        {"names trimmed", with("CAPTION", "  Школа  "), {}, "CAPTION", "Школа"},
        {"KADM code laid out by its mask", with("KADM_CODE", "8"), {}, "KADM_CODE", "008"},
        {"KADM edit holding 0", without("KADM_CODE"), [](TOrgDocumentForm& c) { c.KADMEdit->SetText("0"); },
         "KADM_CODE", nullptr},
        {"KADM code picked in its book", without("KADM_CODE"),
         [](TOrgDocumentForm& c) { c.KADMEdit->SetValue(rtl::Variant("804"), "804"); }, "KADM_CODE", "804"},
        {"ROLEMASK not a number", with("ROLEMASK", "много"), {}, "ROLEMASK", "0"},
        {"CERT_ID not a number", with("CERT_ID", "x"), {}, "CERT_ID", "-1"},
        {"CERT_ID empty", with("CERT_ID", ""), {}, "CERT_ID", ""},
        {"CASHOPER_INC_ACCOUNT not a number", with("CASHOPER_INC_ACCOUNT", "x"), {}, "CASHOPER_INC_ACCOUNT", ""},
        {"CASHOPER_INC_ACCOUNT -1", with("CASHOPER_INC_ACCOUNT", "-1"), {}, "CASHOPER_INC_ACCOUNT", ""},
        {"DOMEN_ID absent on a stored card", without("DOMEN_ID"), {}, "DOMEN_ID", ""},
        {"DOMEN_ID 0", with("DOMEN_ID", "0"), {}, "DOMEN_ID", ""},
        {"PPO_ID not a number", with("PPO_ID", "x"), {}, "PPO_ID", ""},
        {"document type by its code", with("RISOU_DOC_TYPE", "1"), {}, "RISOU_DOC_TYPE", "01"},
        {"unknown document type", with("RISOU_DOC_TYPE", "23"), {}, "RISOU_DOC_TYPE", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TOrgDocumentForm& card = Open(c.Record());
        // An empty std::function throws when called, so the cases without a user action have to be
        // skipped here.
        if (c.Change)
            c.Change(card);
        const xml::Element written = Written(card);
        if (c.Written) {
            // A failed assertion leaves the whole test, so the cases after this one do not run.
            // The open card is then closed by TearDown.
            ASSERT_TRUE(written.hasAttribute(c.Name));
            EXPECT_EQ(written.getAttribute(c.Name), c.Written);
        } else {
            EXPECT_FALSE(written.hasAttribute(c.Name));
        }
        // The card is closed before the next case opens its own, so that no case can see controls
        // or stores that an earlier one has changed.
        kernel->CloseAll();
        docs.clear();
    }
}

// The same card reads two records in a row. The second has no code, so what the edit shows
// afterwards can only be a leftover of the first.
TEST_F(OrgDocumentTest, RecordWithoutAKadmCodeLeavesNoneOfTheOneReadBefore)
{
    TOrgDocumentForm& card = Open(FullRecord);
    ASSERT_EQ(WrittenAttr(card, "KADM_CODE"), "803");
    // The ID changes too, so the card takes this for another organization and not for the same one
    // read again.
    card.SetRecordXML(WithAttribute(WithAttribute(FullRecord, "ID", "2"), "KADM_CODE", "", true));
    EXPECT_EQ(card.KADMEdit->Text(), "");
    EXPECT_FALSE(Written(card).hasAttribute("KADM_CODE"));
}

// A container is written even when its list has no rows, so a reader of the record finds the same
// eleven children in the same order for a full and for an empty organization.
TEST_F(OrgDocumentTest, EmptyOrganizationStillCarriesElevenEmptyContainers)
{
    // The record has no containers at all, so the ones checked below come from the card and are
    // not copied from the input.
    TOrgDocumentForm& card = Open(R"(<ORG ID="30" VERSION="1" CAPTION="Пустая"/>)");
    const xml::Element written = Written(card);
    EXPECT_THAT(ChildNames(written),
                ElementsAre("ACCOUNTS", "LICENCES", "RESPPERSONS", "ORGKPPS", "ORGBUDGETDETS", "ORG_LAWACT",
                            "ORG_SISTER", "ORG_OKVED", "ORG_CREDENTIALS", "ORG_PRIMARY", "ORGROLESGIS"));
    for (const xml::Element& c : written.children())
        EXPECT_EQ(c.childCount(), 0u) << c.nodeName();
}

TEST_F(OrgDocumentTest, WithoutCurrentBudgetThePlainKadmEditServesAndNoCashAccountTravels)
{
    // Budget 0 stands for no current budget. Both this and the refresh come before Open, so the
    // card already finds no budget when it is set up.
    server.AppServer().SetBudget(0);
    deskpack::SysDM().Refresh();
    TOrgDocumentForm& card = Open(FullRecord);
    EXPECT_FALSE(card.KADMEdit->Visible());
    EXPECT_EQ(card.KADMEdit->RefName(), "");
    EXPECT_TRUE(card.KADMSimpleEdit->Visible());
    // In this mask each c is one optional character, the 0 keeps literals out of the text, and the
    // underscore marks the blank places. So up to three characters fit and a shorter code is
    // allowed.
    EXPECT_EQ(card.KADMSimpleEdit->EditMask(), "ccc;0;_");
    EXPECT_EQ(card.KadmRefName(), "KADM");
    EXPECT_EQ(card.KADMSimpleEdit->Text(), "803");
    // FullRecord has 77 for this account. Without a budget the card neither shows it nor writes
    // it, and the attribute is left out and not written empty.
    EXPECT_TRUE(card.CashOperIncAccEdit->IsEmpty());
    xml::Element written = Written(card);
    EXPECT_EQ(written.getAttribute("KADM_CODE"), "803");
    EXPECT_FALSE(written.hasAttribute("CASHOPER_INC_ACCOUNT"));
    // A code of 0 counts as no code in this edit, just as it does in the KADM edit that serves
    // when there is a budget.
    card.KADMSimpleEdit->SetText("0");
    EXPECT_FALSE(Written(card).hasAttribute("KADM_CODE"));
    // An organization without a code is written without one again.
    card.SetRecordXML(WithAttribute(FullRecord, "KADM_CODE", "", true));
    EXPECT_EQ(card.KADMSimpleEdit->Text(), "");
    EXPECT_FALSE(Written(card).hasAttribute("KADM_CODE"));
}

// Reading is all or nothing: a record with one bad key must leave the card exactly as it was. The
// five attributes here refuse the record, unlike PPO_ID or CERT_ID, where a value that is not a
// number falls back quietly.
TEST_F(OrgDocumentTest, KeyThatIsNotANumberRefusesTheRecordAndTheCardKeepsItsOwn)
{
    TOrgDocumentForm& card = Open(FullRecord);
    // Taken before the first bad record and compared after each one, so damage that builds up over
    // several refusals would show as well.
    const std::string before = Written(card).xml();
    for (const char* name : {"TERRITORY_ID", "MANAGER_ID", "AGGREGATOR_ID", "OPEN_DATE", "PIN"}) {
        SCOPED_TRACE(name);
        std::string bad = WithAttribute(FullRecord, name, "12x");
        // ID, caption and licences differ from the loaded record too. If the card took over some
        // parts before it met the bad key, one of the checks below would show it.
        bad = WithAttribute(bad, "ID", "2");
        bad = WithAttribute(bad, "CAPTION", "Другая");
        bad = WithoutChild(bad, "LICENCES");
        try {
            card.SetRecordXML(bad);
            // Reached only when the bad record was read without an exception, which would
            // otherwise go unnoticed.
            ADD_FAILURE() << "read";
        } catch (const rtl::EConvertError& e) {
            // The message names the attribute and quotes the value, so it also proves that the
            // refusal came from the attribute under test and not from another part of the record.
            EXPECT_EQ(std::string(e.what()), std::string("Неверное значение атрибута ") + name + ": \"12x\"");
        }
        EXPECT_EQ(card.ID(), 1);
        EXPECT_EQ(card.CaptionEdit->Text(), "Школа № 1");
        // The refused record had no licences, so a count of 1 means that the store was not cleared
        // on the way.
        EXPECT_EQ(card.LicStore->GetRecordCount(), 1);
        EXPECT_EQ(Written(card).xml(), before);
    }
}

// A list with a repeated row makes the card refuse the whole record, with the message of that
// list.
TEST_F(OrgDocumentTest, RepeatedDetailRowRefusesWithTheListsMessage)
{
    struct TCase {
        const char* Container;
        const char* Rows;
        const char* Message;
    };
    // In the first two cases the rows have different IDs and are still refused, so sameness is
    // judged by what the row says and not by its key. The other lists are tested with rows that
    // repeat the one reference they hold.
    const std::vector<TCase> cases = {
        {"ORG_LAWACT",
         R"(<ORG_LAWACT ID="1" ACT_DATE="01.03.2020" ACT_NUMBER="12" CAPTION="Устав"/>)"
         R"(<ORG_LAWACT ID="2" ACT_DATE="01.03.2020" ACT_NUMBER="12" CAPTION="Устав"/>)",
         organizations::SDupLawAct},
        {"ORG_CREDENTIALS",
         R"(<ORG_CREDENTIALS ID="1" CREDENTIALS_ID="3" CREDENTIALS_ORG_ID="2"/>)"
         R"(<ORG_CREDENTIALS ID="2" CREDENTIALS_ID="3" CREDENTIALS_ORG_ID="2"/>)",
         organizations::SDupCredential},
        {"ORG_SISTER", R"(<ORG_SISTER SISTER_ID="5"/><ORG_SISTER SISTER_ID="5"/>)", organizations::SDupSister},
        {"ORG_PRIMARY", R"(<ORG_PRIMARY PRIMARY_ID="2"/><ORG_PRIMARY PRIMARY_ID="2"/>)", organizations::SDupPrimary},
        {"ORGROLESGIS", R"(<ORGROLESGIS ROLEGISGMP_ID="2"/><ORGROLESGIS ROLEGISGMP_ID="2"/>)",
         organizations::SDupRoleGisGmp},
    };
    TOrgDocumentForm& card = Open(FullRecord);
    const std::string before = Written(card).xml();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Container);
        // The original container is taken out first, so the repeat is between the two rows of the
        // case and not with a row of FullRecord. The changed caption would give away a record that
        // was taken over in part.
        std::string bad = WithoutChild(WithAttribute(FullRecord, "CAPTION", "Другая"), c.Container);
        // The text ends in "</ORG>", six characters, so the new container goes in just before the
        // closing tag. This works because other children remain; a root without children could be
        // written without a closing tag.
        bad.insert(bad.size() - std::string("</ORG>").size(),
                   std::string("<") + c.Container + ">" + c.Rows + "</" + c.Container + ">");
        try {
            card.SetRecordXML(bad);
            ADD_FAILURE() << "read";
        } catch (const nucpack::ENError& e) {
            EXPECT_EQ(std::string(e.what()), c.Message);
            // The code is checked along with the text, so a refusal by another kind of ENError
            // does not pass.
            EXPECT_EQ(e.Code(), -1);
        }
        EXPECT_EQ(Written(card).xml(), before);
    }
    // A row added to a store that repeats one is refused the same way.
    xml::Document doc;
    // FullRecord already has sister 5, so this single row repeats one that is in the store and not
    // one that arrives with it.
    xml::Element row = doc.appendChild(doc.createElement("ORG_SISTER"));
    row.setAttribute("SISTER_ID", "5");
    try {
        card.ndsOrgSister->AddXMLRow(row);
        ADD_FAILURE() << "added";
    } catch (const nucpack::ENError& e) {
        EXPECT_EQ(std::string(e.what()), organizations::SDupSister);
    }
    // The count shows that the refused row was not left behind in the store.
    EXPECT_EQ(card.ndsOrgSister->GetRecordCount(), 1);
}

// When a container is missing from a record, the result depends on the list and on whether the ID
// is the same. Some lists keep their rows for the same organization, while the licences are
// emptied either way.
TEST_F(OrgDocumentTest, ListsReadFromAnywhereBelowKeepTheirRowsOnlyForTheSameOrganization)
{
    TOrgDocumentForm& card = Open(FullRecord);
    ASSERT_EQ(card.ndsLawAct->GetRecordCount(), 1);
    // The same organization again without legal acts and licences: the
    // legal acts stay, the licences go.
    card.SetRecordXML(WithoutChild(WithoutChild(FullRecord, "ORG_LAWACT"), "LICENCES"));
    EXPECT_EQ(card.ndsLawAct->GetRecordCount(), 1);
    EXPECT_EQ(card.LicStore->GetRecordCount(), 0);
    // Another organization without any of them starts empty.
    std::string other = WithAttribute(FullRecord, "ID", "2");
    // Six lists follow the keeping rule. They are taken out of a record with ID 2, so rows that
    // are still there afterwards would belong to organization 1.
    for (const char* name : {"ORG_LAWACT", "ORG_SISTER", "ORG_OKVED", "ORG_CREDENTIALS", "ORG_PRIMARY", "ORGROLESGIS"})
        other = WithoutChild(other, name);
    card.SetRecordXML(other);
    for (nucpack::TNDataStore* store : {card.ndsLawAct, card.ndsOrgSister, card.ndsOrgOkved, card.ndsCredentials,
                                        card.ndsOrgPrimary, card.ndsRolesGisGmp})
        EXPECT_EQ(store->GetRecordCount(), 0) << store->Name();
    // The primary organization box and its edit follow the ORG_PRIMARY list, so they have to be
    // emptied together with the store.
    EXPECT_FALSE(card.cbPrimaryOrg->Checked());
    EXPECT_TRUE(card.OrgEdit->IsEmpty());
}

// Pasting into a card that is not stored yet takes the lists over but drops accounts and their
// bindings. Every row that is taken over has to look like a new one, or saving would address the
// rows of the organization it was copied from.
TEST_F(OrgDocumentTest, PastedOrganizationTakesItsListsOverAsNewRowsWithoutAccounts)
{
    TOrgDocumentForm& card = Open(R"(<ORG DocAction="Insert"/>)");
    ASSERT_TRUE(card.GetIsNew());
    // Kept from before the paste, because the pasted record brings its own ID, 1, which must not
    // replace the card's.
    const std::int64_t id = card.ID();
    xml::Document doc = xml::LoadXMLDocument(FullRecord);
    xml::Element pasted = doc.documentElement();
    card.Paste(pasted);
    EXPECT_EQ(card.ID(), id);
    EXPECT_EQ(card.AccountStore->GetRecordCount(), 0);
    EXPECT_EQ(card.BudgAccountStore->GetRecordCount(), 0);
    ASSERT_EQ(card.Respperson->GetRecordCount(), 2);
    for (nucpack::TNDataStore* store : {card.Respperson, card.RespPersonDocsStore, card.KppStore, card.BudgetDetStore,
                                        card.ndsLawAct, card.ndsCredentials, card.ndsRolesGisGmp}) {
        SCOPED_TRACE(store->Name());
        // The loop below would pass without checking anything on an empty store, so rows have to
        // exist first.
        ASSERT_GT(store->GetRecordCount(), 0);
        for (int i = 0; i < store->GetRecordCount(); ++i) {
            // New rows carry a negative ID until they are stored. The default of 0 is not below
            // zero, so a missing or unreadable ID fails here too.
            EXPECT_LT(rtl::VarToInt64Def(store->GetValue(i, "ID"), 0), 0);
            // A null VERSION goes with the new ID: the row has not been stored yet, so it has no
            // version to compare.
            EXPECT_TRUE(store->IsNull(i, store->FieldIndexByName("VERSION")));
        }
    }
    for (nucpack::TNDataStore* store : {card.Respperson, card.KppStore, card.ndsOrgSister, card.ndsRolesGisGmp})
        for (int i = 0; i < store->GetRecordCount(); ++i)
            EXPECT_EQ(rtl::VarToInt64Def(store->GetValue(i, "ORG_ID"), 0), id) << store->Name();
    // Document 301 belonged to person 201. That person has a new ID now, and the document has to
    // follow it or it would lose its owner.
    EXPECT_EQ(card.RespPersonDocsStore->GetAsString(0, "RESPPERSON_ID"), card.Respperson->GetAsString(0, "ID"));
    // Licences and OKVED rows have no ID in the record, so there is nothing to renumber and only
    // their counts are checked.
    EXPECT_EQ(card.LicStore->GetRecordCount(), 1);
    EXPECT_EQ(card.ndsOrgOkved->GetRecordCount(), 2);
    EXPECT_EQ(card.CaptionEdit->Text(), "Школа № 1");
    // Written as the new organization's own rows.
    const xml::Element persons = Written(card).childByName("RESPPERSONS");
    // The document is found inside its person when written, which only happens if the owner column
    // was changed along with the person's ID.
    EXPECT_EQ(persons.childNodes()[0].childByName("RESPPERSONDOCS").childNodes().size(), 1u);
}

// In contrast to a paste into a new card, an organization that is already stored also takes the
// accounts over. They arrive as new rows, so the accounts of the source organization are not
// touched.
TEST_F(OrgDocumentTest, OrganizationPastedOverAStoredOneBringsItsRowsAsNewOnes)
{
    TOrgDocumentForm& card = Open(R"(<ORG ID="30" VERSION="4" CAPTION="Другая"/>)");
    xml::Document doc = xml::LoadXMLDocument(FullRecord);
    xml::Element pasted = doc.documentElement();
    card.Paste(pasted);
    // Only the content is pasted; the card stays the organization that was open.
    EXPECT_EQ(card.ID(), 30);
    ASSERT_EQ(card.AccountStore->GetRecordCount(), 3);
    for (int i = 0; i < card.AccountStore->GetRecordCount(); ++i)
        EXPECT_LT(rtl::VarToInt64Def(card.AccountStore->GetValue(i, "ID"), 0), 0);
    // The bindings stay with their accounts under the new IDs.
    const xml::Element accounts = Written(card).childByName("ACCOUNTS");
    // Accounts 101 and 102 had two and one bindings. The same counts under the renumbered accounts
    // show that ORGACCOUNT_ID was changed together with the account's ID.
    EXPECT_EQ(accounts.childNodes()[0].childByName("BUDGACCOUNTS").childCount(), 2u);
    EXPECT_EQ(accounts.childNodes()[1].childByName("BUDGACCOUNTS").childCount(), 1u);
    for (int i = 0; i < card.Respperson->GetRecordCount(); ++i)
        EXPECT_EQ(card.Respperson->GetAsString(i, "ORG_ID"), "30");
}

// A preset survives only when the attribute is missing. An attribute that is present replaces it,
// even when its value cannot be read.
TEST_F(OrgDocumentTest, NewCardKeepsDomainAndPpoPresetsWhenTheRecordHasNone)
{
    TOrgDocumentForm& card = Open(R"(<ORG DocAction="Insert"/>)");
    EXPECT_EQ(rtl::VarToStr(card.edtDomen->KeyValue()), "1"); // the user's domain
    EXPECT_EQ(card.edtDomen->Text(), "Вологодская область");
    EXPECT_EQ(rtl::VarToStr(card.edtPpo->KeyValue()), "1"); // the current budget's PPO
    EXPECT_EQ(card.Caption(), organizations::SNewOrg);
    TOrgDocumentForm& other = Open(R"(<ORG DocAction="Insert" DOMEN_ID="x" PPO_ID="2"/>)");
    // The value "x" is not a number, and it clears the preset domain instead of leaving it. The
    // readable PPO_ID of 2 replaces the preset 1.
    EXPECT_TRUE(other.edtDomen->IsEmpty());
    EXPECT_EQ(rtl::VarToStr(other.edtPpo->KeyValue()), "2");
}

// ---- the role box --------------------------------------------------------------------------

TEST_F(OrgDocumentTest, RoleMasksWithGapsAndHighBitsTickExactlyTheirRoles)
{
    // Mask is the text read, Ticked the role IDs expected in the box, and Written the mask that
    // comes back.
    struct TCase {
        const char* Mask;
        Ids Ticked;
        const char* Written;
    };
    // Each ticked role adds two to the power of its ID. 1099511627789 is 1 + 4 + 8 +
    // 1099511627776, so roles 0, 2, 3 and 40. Mask 3298534883328 is bits 40 and 41 together, which
    // arithmetic in 32 bits would lose. Mask 2 means role 1, which the book lacks, so nothing is
    // ticked and the bit is not written again.
    const std::vector<TCase> cases = {
        {"9", {0, 3}, "9"},
        {"1099511627776", {40}, "1099511627776"},
        {"1099511627789", {0, 2, 3, 40}, "1099511627789"},
        {"3298534883328", {40, 41}, "3298534883328"},
        {"32", {5}, "32"}, // a disabled role stays ticked and is written again
        {"2", {}, "0"},    // a role the book does not have
        {"", {}, "0"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Mask);
        TOrgDocumentForm& card = Open(WithAttribute(FullRecord, "ROLEMASK", c.Mask));
        EXPECT_THAT(Ticked(card), ElementsAreArray(c.Ticked));
        // The mask is built from the ticks and not kept from the record, which is why mask 2 comes
        // back as 0.
        EXPECT_EQ(WrittenAttr(card, "ROLEMASK"), c.Written);
        kernel->CloseAll();
        docs.clear();
    }
}

TEST_F(OrgDocumentTest, RoleBoxFollowsTheRoleBookAndItsAccessModes)
{
    TOrgDocumentForm& card = Open(WithAttribute(FullRecord, "ROLEMASK", "9"));
    // One item for each row of the book, including the two that the user may not change.
    ASSERT_EQ(card.RoleBox->Items().Count(), 8);
    EXPECT_EQ(card.RoleBox->Items().Strings(6), "Роль пользователя 40");
    EXPECT_TRUE(card.RoleBox->ItemEnabled(ItemOfRole(card, 0)));
    // Access mode 0 only locks the item against the user. It is still listed, and a record can
    // still tick it.
    EXPECT_FALSE(card.RoleBox->ItemEnabled(ItemOfRole(card, 5)));
    EXPECT_FALSE(card.RoleBox->ItemEnabled(ItemOfRole(card, 41))); // no access mode
    // The same organization read again without roles: no role stays ticked.
    card.SetRecordXML(WithAttribute(FullRecord, "ROLEMASK", "", true));
    // The organization is the same, so this shows that the mask is not one of the values kept when
    // a record leaves them out.
    EXPECT_THAT(Ticked(card), ElementsAre());
    EXPECT_EQ(WrittenAttr(card, "ROLEMASK"), "0");
    // The role book changes while the card is open: the box is rebuilt and
    // roles still in the book keep their ticks.
    card.SetRecordXML(WithAttribute(FullRecord, "ROLEMASK", "1099511627785"));
    server.AppServer().LoadDataText(R"(<DATA book="ORGROLE">
  <ROW ID="0" ACCESS_MODE="1" CAPTION="Получатель"/>
  <ROW ID="40" ACCESS_MODE="1" CAPTION="Роль пользователя 40"/>
  <ROW ID="7" ACCESS_MODE="1" CAPTION="Налоговый орган"/>
</DATA>)",
                                    "orgroles.xml");
    // Loading new text changes only the server. The shared store has to read it again before the
    // box is rebuilt.
    card.OrgRoleDs->DataStore()->Refresh();
    ASSERT_EQ(card.RoleBox->Items().Count(), 3);
    // The book lists role 7 last, yet it is the second item, so the box is ordered by role ID and
    // not by the order of the rows.
    EXPECT_EQ(card.RoleBox->Items().Tags(1), 7);
    // The mask was 1 + 8 + 1099511627776, roles 0, 3 and 40. Role 3 has left the book and loses
    // its tick, while role 7 is new and starts unticked.
    EXPECT_THAT(Ticked(card), ElementsAre(0, 40));
}

// Roles 0, 3, 18 and 19 tick the replication box when the user ticks them; roles 2 and 40 do not.
// The click goes through the control, so the handler runs as it does for a user.
TEST_F(OrgDocumentTest, TickingALocalRoleAloneTicksTheReplicationBox)
{
    struct TCase {
        std::int64_t Role;
        bool Ticks;
    };
    for (const TCase c :
         {TCase{0, true}, TCase{3, true}, TCase{18, true}, TCase{19, true}, TCase{2, false}, TCase{40, false}}) {
        SCOPED_TRACE(c.Role);
        // Mask 0 and IS_LOCAL 1 give a card with no role ticked and the replication box unticked,
        // so a tick seen later comes from the click.
        TOrgDocumentForm& card = Open(WithAttribute(WithAttribute(FullRecord, "ROLEMASK", "0"), "IS_LOCAL", "1"));
        ASSERT_FALSE(card.cbLocalOrg->Checked());
        vcl::user::ClickCheck(*card.RoleBox, ItemOfRole(card, c.Role));
        EXPECT_EQ(card.cbLocalOrg->Checked(), c.Ticks);
        kernel->CloseAll();
        docs.clear();
    }
    // Unticking role 3 leaves the box ticked; ticking role 3 while role 2 is
    // ticked is still one role just ticked.
    TOrgDocumentForm& card = Open(WithAttribute(WithAttribute(FullRecord, "ROLEMASK", "4"), "IS_LOCAL", "1"));
    // The record starts with mask 4, role 2. Ticking role 3 makes it 12, so the role just added is
    // 8, a local one, although the whole mask holds two roles.
    vcl::user::ClickCheck(*card.RoleBox, ItemOfRole(card, 3));
    EXPECT_TRUE(card.cbLocalOrg->Checked());
    vcl::user::ClickCheck(*card.RoleBox, ItemOfRole(card, 3));
    EXPECT_TRUE(card.cbLocalOrg->Checked());
    // Unticking role 3 brings the mask from 12 back to 4, and the remembered mask follows on
    // unticking as well as on ticking.
    EXPECT_EQ(card.LastRoleMask(), 4);
    // The function takes a mask and not a role ID: 9 is 1 + 8, roles 0 and 3. Both are local, yet
    // a mask of two roles is not accepted.
    EXPECT_FALSE(organizations::IsLocalRoleMask(9)); // two local roles at once
}

// ---- the main tab --------------------------------------------------------------------------

TEST_F(OrgDocumentTest, InnLengthFollowsThePersonageAndOnlyDigitsAreTyped)
{
    // The tax code is emptied so that typing further down starts from an empty edit.
    TOrgDocumentForm& card = Open(WithAttribute(FullRecord, "TAXCODE", ""));
    EXPECT_EQ(card.TaxCodeEdit->MaxLength(), 12); // reading changes no limit
    struct TStep {
        const char* Item;
        int Limit;
    };
    // The steps go up and down again, so the limit is shown to shrink after it has grown. The
    // empty item allows the longer length, 12.
    for (const TStep s :
         {TStep{"Юр.лицо", 10}, TStep{"Нерезидент", 10}, TStep{"", 12}, TStep{"Юр.лицо", 10}, TStep{"Физ.лицо", 12}}) {
        SCOPED_TRACE(s.Item);
        vcl::user::Choose(*card.cmpPersonage, s.Item);
        EXPECT_EQ(card.TaxCodeEdit->MaxLength(), s.Limit);
    }
    vcl::user::Choose(*card.cmpPersonage, "Юр.лицо");
    // Letters and the dash are dropped first and then the limit applies. The text has fourteen
    // digits, 35250000123456, of which the first ten remain.
    testsupport::TypeInto(card, "TaxCodeEdit", "35a25-0000123456");
    EXPECT_EQ(card.TaxCodeEdit->Text(), "3525000012");
    // Reading a record with another personage keeps the limit.
    card.SetRecordXML(WithAttribute(FullRecord, "PERSONAGE", "2"));
    // Only a choice by the user changes the limit, so the 10 set by the last choice is still there
    // after another record has been read.
    EXPECT_EQ(card.TaxCodeEdit->MaxLength(), 10);
}

// The list of primary organizations is compared item by item with the card's own ID, not as text.
TEST_F(OrgDocumentTest, OrganizationAmongItsOwnPrimariesIsRefusedItemByItem)
{
    TOrgDocumentForm& card = Open(WithAttribute(FullRecord, "ID", "12"));
    ASSERT_TRUE(card.cbPrimaryOrg->Checked());
    // The card's ID is 12, and "5,123" contains those characters without having 12 as an item. A
    // plain text search would refuse it wrongly.
    card.OrgEdit->SetValue(rtl::Variant("5,123"), "5,123");
    card.OrgEditClick(card.OrgEdit);
    EXPECT_EQ(rtl::VarToStr(card.OrgEdit->KeyValue()), "5,123");
    // The expected message is announced before the click that brings it up.
    ExpectMessage(organizations::SOrgIsOwnPrimary);
    card.OrgEdit->SetValue(rtl::Variant("5,12"), "5,12");
    card.OrgEditClick(card.OrgEdit);
    // The whole list is emptied, so 5 goes as well although it was a valid choice.
    EXPECT_TRUE(card.OrgEdit->IsEmpty());
    // Exactly one message in all, which also shows that the first list, "5,123", was accepted
    // without one.
    ASSERT_EQ(user.Messages().size(), 1u);
    EXPECT_EQ(user.Messages()[0].Flags, 0x10u);
    // Unticking "Первичная организация" clears the list and locks it.
    card.OrgEdit->SetValue(rtl::Variant("5"), "5");
    vcl::user::Click(*card.cbPrimaryOrg);
    EXPECT_TRUE(card.OrgEdit->IsEmpty());
    EXPECT_TRUE(card.OrgEdit->ReadOnly());
    // The stored rows go with the edit, so the cleared list is also what would be saved.
    EXPECT_EQ(Written(card).childByName("ORG_PRIMARY").childCount(), 0u);
}

TEST_F(OrgDocumentTest, NamesAreTrimmedWhenLeftAndKadmPickIsLaidOutByItsMask)
{
    TOrgDocumentForm& card = Open(FullRecord);
    card.CaptionEdit->SetText("  Школа  ");
    card.DescriptionEdit->SetText(" Полное ");
    // The sender passed is another edit, and CaptionEdit is trimmed all the same, so the handler
    // does not depend on who calls it.
    card.CaptionEditExit(card.edtShortName);
    card.DescriptionEditExit(card.DescriptionEdit);
    EXPECT_EQ(card.CaptionEdit->Text(), "Школа");
    EXPECT_EQ(card.DescriptionEdit->Text(), "Полное");
    // Setting the value does not run the pick handler, so it is called by hand on the next line.
    // The mask then pads 8 to 008.
    card.KADMEdit->SetValue(rtl::Variant("8"), "8");
    card.KADMEditRefToEdit(card.KADMEdit);
    EXPECT_EQ(card.KADMEdit->Text(), "008");
}

TEST_F(OrgDocumentTest, TerritoryPickFillsBothCodesUnderEachOthersNames)
{
    TOrgDocumentForm& card = Open(FullRecord);
    // FullRecord already has both codes, so they are cleared to make sure that what is seen later
    // was filled in by SetTerritory.
    card.OkatoEdit->SetText("");
    card.edtOKTMO->SetText("");
    // The expected codes are looked up in the same book the client uses, so the test does not
    // depend on the values in the sample data.
    const std::string okato = product::ClientDM().LookupText("TERRITORY", 2, "OKATO");
    const std::string oktmo = product::ClientDM().LookupText("TERRITORY", 2, "OKTMO");
    // If the book had no code for territory 2, the cleared edit would equal it and the comparison
    // would prove nothing.
    ASSERT_FALSE(okato.empty());
    card.SetTerritory(2);
    EXPECT_EQ(card.OkatoEdit->Text(), okato);
    EXPECT_EQ(card.edtOKTMO->Text(), oktmo);
    EXPECT_EQ(WrittenAttr(card, "OKATO"), okato);
    EXPECT_EQ(WrittenAttr(card, "OKTMO"), oktmo);
}

// ---- the window, saving ---------------------------------------------------------------------

TEST_F(OrgDocumentTest, WindowHasSixteenTabsTwoHiddenAndTheSetupItemsInItsSystemMenu)
{
    TOrgDocumentForm& card = Open(FullRecord);
    std::vector<std::string> captions;
    // PageCount covers hidden tabs too, so the sixteen captions below include the two that the
    // user does not see.
    for (int i = 0; i < card.PageControl->PageCount(); ++i)
        captions.push_back(card.PageControl->Pages(i)->Caption());
    EXPECT_THAT(captions, ElementsAre("Общая информация", "Счета", "Лицензии", "Бухгалтерия", "Характеристики", "WEB",
                                      "Ответственные лица", "Дополнительно", "Дополнительные КПП", "НПА",
                                      "Филиалы и представительства", "Иные ОКВЭД", "Местонахождение организации",
                                      "Потребитель услуг", "Реквизиты ГИС ГМП", "Полномочия"));
    EXPECT_FALSE(card.CatSheet->TabVisible());
    EXPECT_FALSE(card.WebSheet->TabVisible());
    EXPECT_EQ(card.PageControl->ActivePage(), card.InfoSheet);
    std::vector<unsigned> commands;
    // Only the command numbers are compared, so the captions of the menu items may change without
    // breaking the test.
    for (const vcl::TSystemMenuItem& item : card.SystemMenu())
        commands.push_back(item.Command);
    const auto licences = std::find(commands.begin(), commands.end(), organizations::SC_SETUP_LICENCES);
    const auto accounts = std::find(commands.begin(), commands.end(), organizations::SC_SETUP_ACCOUNTS);
    // Both searches have to succeed before their positions are compared, because an end iterator
    // has no meaningful neighbour.
    ASSERT_NE(licences, commands.end());
    ASSERT_NE(accounts, commands.end());
    // The accounts item comes directly after the licences item, with nothing between them.
    EXPECT_EQ(accounts, licences + 1);
    EXPECT_EQ(card.Caption(), "Редактирование организации \"Школа № 1\"");
    EXPECT_EQ(card.PswdEdit->PasswordChar(), U'*');
}

// A new account or licence needs an organization that is already stored. Accounts need one more
// condition: the organization must have no primary organizations.
TEST_F(OrgDocumentTest, NewAccountAndLicenceNeedAStoredEditableOrganization)
{
    TOrgDocumentForm& stored = Open(WithoutChild(FullRecord, "ORG_PRIMARY"));
    // The enabled states are worked out in UpdateActions, so it has to be called after each change
    // before they are read.
    stored.UpdateActions();
    EXPECT_TRUE(stored.NewAction->Enabled());
    EXPECT_TRUE(stored.NewLicAction->Enabled());
    stored.SetRecordXML(FullRecord); // with primary organizations
    stored.UpdateActions();
    EXPECT_FALSE(stored.NewAction->Enabled());
    // Having primary organizations blocks new accounts only; the licence action stays available.
    EXPECT_TRUE(stored.NewLicAction->Enabled());
    TOrgDocumentForm& fresh = Open(R"(<ORG DocAction="Insert"/>)");
    fresh.UpdateActions();
    EXPECT_FALSE(fresh.NewAction->Enabled());
    EXPECT_FALSE(fresh.NewLicAction->Enabled());
}

TEST_F(OrgDocumentTest, OrganizationTheUserMayOnlyViewOpensViewOnly)
{
    // Access is set before the card opens, since the card turns to view mode while it reads the
    // record.
    server.AppServer().SetAccess("ORG.1", 1);
    TOrgDocumentForm& card = Open(FullRecord);
    EXPECT_EQ(card.CurMode(), deskpack::cmView);
    EXPECT_TRUE(card.CashOperIncAccEdit->ReadOnly());
    EXPECT_FALSE(card.ApplyAction->Enabled()); // its lists loaded after the switch
    EXPECT_TRUE(card.cbPrimaryOrg->Checked());
    EXPECT_TRUE(card.OrgEdit->ReadOnly());
    EXPECT_FALSE(card.actOK->Enabled());
    // The states have to hold after a later update too: UpdateActions must not switch the actions
    // on again in a card that is only viewed.
    card.UpdateActions();
    EXPECT_FALSE(card.NewAction->Enabled());
    EXPECT_FALSE(card.NewLicAction->Enabled());

    // An organization the card has just inserted stays editable when read again.
    server.AppServer().SetAccess("ORG.1000000001", 1);
    // This organization is restricted in the same way as organization 1, but the card itself
    // inserts it, and that is what keeps it editable.
    TOrgDocumentForm& fresh = Open(NewValidRecord);
    testsupport::Press(fresh, "ApplyButton");
    // The access entry above is for exactly this ID. If the server gave another one, the entry
    // would not apply and the last check would pass for the wrong reason.
    ASSERT_EQ(fresh.ID(), 1000000001);
    // The card reads its own current record again, so the reading step that would switch to view
    // mode runs once more, this time for a stored organization.
    fresh.SetRecordXML(fresh.GetRecordXML());
    EXPECT_EQ(fresh.CurMode(), deskpack::cmEdit);
}

TEST_F(OrgDocumentTest, SavedOrganizationComesBackUnchangedFromTheServer)
{
    // The sample organization 1 as the server keeps it, every list filled.
    auto doc = kernel->OpenDocument("ORG");
    // The document was opened through the kernel and not through Open, so the KADM book has to be
    // attached by hand, before Load brings in a record with a code.
    AttachKadm(doc.Get());
    TOrgDocumentForm& card = dynamic_cast<TOrgDocumentForm&>(WindowOf(doc.Get()));
    docs.push_back(doc);
    card.Load(1);
    card.Show();
    const xml::Element before = Written(card);
    // An empty list would compare equal whatever saving did to it, so each container must have
    // content for the comparison below to mean something.
    for (const char* name : {"ACCOUNTS", "LICENCES", "RESPPERSONS", "ORGKPPS", "ORGBUDGETDETS", "ORG_LAWACT",
                             "ORG_SISTER", "ORG_OKVED", "ORG_CREDENTIALS", "ORG_PRIMARY", "ORGROLESGIS"})
        EXPECT_GT(before.childByName(name).childCount(), 0u) << name;
    // One small change makes the save a real one: role 2 is bit value 4 in the mask, and nothing
    // else is touched.
    vcl::user::ClickCheck(*card.RoleBox, ItemOfRole(card, 2));
    ASSERT_TRUE(card.ApplyClick());
    EXPECT_EQ(card.Version(), 2);
    // Loading again replaces what the card holds with what the server kept, so the comparison
    // covers the whole way there and back.
    card.Load(1);
    const xml::Element after = Written(card);
    EXPECT_EQ(after.getAttribute("VERSION"), "2");
    // The two expected differences are levelled out: the version is set back to 1 on one side, and
    // bit 4 is flipped in the mask on the other. Exclusive or works whether role 2 was ticked or
    // unticked before. The mask is read as a 64-bit number because roles can lie above bit 31.
    EXPECT_EQ(WithAttribute(after.xml(), "VERSION", "1"),
              WithAttribute(before.xml(), "ROLEMASK", std::to_string(std::stoll(before.getAttribute("ROLEMASK")) ^ 4)));
}

// After a refused save the card stays open with the user's input, and the shared stores are not
// loaded again.
TEST_F(OrgDocumentTest, SaveRefusedByTheServerKeepsTheInputAndRefreshesNoSharedStore)
{
    // Both shared stores are opened first. A store that is not open might make no request on a
    // refresh, and the empty request lists at the end would then prove nothing.
    nucpack::TNDataStore& orgs = product::OrgStore();
    orgs.Open();
    deskpack::StdDM().OrgAccount().Open();
    auto doc = kernel->OpenDocument("ORG");
    AttachKadm(doc.Get());
    docs.push_back(doc);
    TOrgDocumentForm& card = dynamic_cast<TOrgDocumentForm&>(WindowOf(doc.Get()));
    card.Load(1);
    card.Show();
    // With this flag a successful save would also refresh the accounts, so a refresh that runs in
    // spite of the refusal would show.
    card.AccountsChanged = true;
    vcl::user::ClickCheck(*card.RoleBox, ItemOfRole(card, 2)); // the test's role book lacks the sample's roles
    // Another user saves the organization first.
    xml::Document other = xml::LoadXMLDocument(card.GetRecordXML());
    // The card's own action mark is taken out, since this copy is sent as a plain update from
    // somebody else.
    other.documentElement().removeAttribute("DocAction");
    // The update goes straight to the server, past the card. The stored organization is now newer
    // than the one the card has loaded, so the card's save conflicts.
    server.Handle("<REFERENCE action=\"update\" ref_name=\"ORG\">" + other.documentElement().xml() + "</REFERENCE>");
    // Cleared after the preparation, so that only requests made by the save itself are counted.
    server.ClearRequests();
    testsupport::TypeInto(card, "PHoneEdit", "(8172) 00-00-00");
    ExpectMessage("Запись была изменена другим пользователем. Обновите данные.");
    // OK would close the card after a successful save, so the visible window below is a sign of
    // the refusal.
    testsupport::Press(card, "OKButton");
    EXPECT_TRUE(card.Visible());
    EXPECT_EQ(card.PHoneEdit->Text(), "(8172) 00-00-00");
    EXPECT_TRUE(RequestsTo("ORG", "load").empty());
    EXPECT_TRUE(RequestsTo("ORGACCOUNT", "load").empty());
}

// A save always refreshes the organizations. Accounts and persons are refreshed only when their
// cards have reported a change, which the two flags stand for.
TEST_F(OrgDocumentTest, SuccessfulSavesRefreshTheOrganizationsAndAccountsEveryTime)
{
    // The stores are opened beforehand so that a refresh reaches the server as a load request that
    // can be counted.
    product::OrgStore().Open();
    deskpack::StdDM().OrgAccount().Open();
    auto doc = kernel->OpenDocument("ORG");
    AttachKadm(doc.Get());
    docs.push_back(doc);
    TOrgDocumentForm& card = dynamic_cast<TOrgDocumentForm&>(WindowOf(doc.Get()));
    card.Load(2);
    card.Show();
    server.ClearRequests();
    testsupport::Press(card, "ApplyButton");
    EXPECT_EQ(RequestsTo("ORG", "load").size(), 1u);
    // No account was reported yet, so the account store is left alone by the first save.
    EXPECT_TRUE(RequestsTo("ORGACCOUNT", "load").empty());
    card.AccountsChanged = true; // an account card reported its account
    testsupport::Press(card, "ApplyButton");
    // The flag was set once and there are two saves. Two account loads below show that a save does
    // not reset it.
    testsupport::Press(card, "ApplyButton");
    EXPECT_EQ(RequestsTo("ORGACCOUNT", "load").size(), 2u);
    // Three presses of Apply since the requests were cleared, and each sent its own update, even
    // without a change in between.
    EXPECT_EQ(RequestsTo("REFERENCE", "update").size(), 3u);
    // A person card reported its person: the shared persons follow too.
    product::QEL2StdDM().Open("RESPPERSON");
    // Opening the persons store may load it as well, so the count starts again after that.
    server.ClearRequests();
    card.ResppersonsChanged = true;
    testsupport::Press(card, "ApplyButton");
    EXPECT_EQ(RequestsTo("RESPPERSON", "load").size(), 1u);
    // The accounts flag is still set from before, so this save refreshes the accounts along with
    // the persons.
    EXPECT_EQ(RequestsTo("ORGACCOUNT", "load").size(), 1u);
}

// A card opened for a change request goes through Apply without sending an update or an insert to
// the server.
TEST_F(OrgDocumentTest, ChangeRequestSavesNothingToTheServer)
{
    TOrgDocumentForm& card = Open(FullRecord, "CHANGE_REQUEST=1");
    EXPECT_TRUE(card.ChangeRequest());
    // Opening the card may send requests of its own, and they are dropped here so that only those
    // of the press are seen.
    server.ClearRequests();
    testsupport::Press(card, "ApplyButton");
    EXPECT_TRUE(RequestsTo("REFERENCE", "update").empty());
    EXPECT_TRUE(RequestsTo("REFERENCE", "insert").empty());
}

// The list shows rows, but the card it opens has to hold the complete organization with its detail
// lists.
TEST_F(OrgDocumentTest, ListOpensTheWholeRecordOfTheOrganization)
{
    auto module = OpenModule("ORG");
    auto& list = dynamic_cast<organizations::TOrgListForm&>(WindowOf(module.Get()));
    // The edit action works on the current row, so the row has to be found first; without it the
    // rest of the test makes no sense.
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(1LL)));
    testsupport::Press(list, "EditAction");
    // The list registers each card as a child of its module under a name made from the
    // organization's ID, which is how the test finds the window.
    auto child = testsupport::Child(module.Get(), organizations::TOrgListForm::EditChildName(1));
    auto& card = dynamic_cast<TOrgDocumentForm&>(WindowOf(child.Get()));
    // Legal acts and accounts are detail rows, so having them shows that the card loaded the
    // organization itself and did not just copy the list's row.
    EXPECT_GT(card.ndsLawAct->GetRecordCount(), 0);
    EXPECT_GT(card.AccountStore->GetRecordCount(), 0);
}

// Records the grids whose layouts are saved, loaded and restored.
class TRecordingLayouts : public nucpack::IGridLayoutStorage {
public:
    // Returning false says that no layout is stored, so the grids keep their own and the layout
    // text is not filled in. The request is noted all the same.
    bool LoadLayout(const nucpack::TGridLayoutKey& key, std::string&) override
    {
        Loaded.push_back(key.Grid);
        return false;
    }
    void SaveLayout(const nucpack::TGridLayoutKey& key, const std::string&) override { Saved.push_back(key.Grid); }
    // Names are kept in the order of the calls, because the test checks the order as well as the
    // set of grids.
    std::vector<std::string> Loaded, Saved;
};

// Loading and saving have to go through the five grids in the same order.
TEST_F(OrgDocumentTest, LayoutsOfTheFiveGridsAreKeptInTheirOrder)
{
    TRecordingLayouts layouts;
    // The storage is in place before the card opens, since the layouts are loaded while it opens.
    nucpack::SetGridLayoutStorage(&layouts);
    TOrgDocumentForm& card = Open(FullRecord);
    EXPECT_THAT(layouts.Loaded, ElementsAre("Grid", "LicGrid", "CatGrid", "ResppersonGrid", "BudgetDetGrid"));
    card.SaveParams();
    EXPECT_THAT(layouts.Saved, ElementsAre("Grid", "LicGrid", "CatGrid", "ResppersonGrid", "BudgetDetGrid"));
    // The storage is a local object and only its address was handed over, so it must be withdrawn
    // before the function ends. The checks above are expectations, because a failed assertion
    // would return early and skip this line.
    nucpack::SetGridLayoutStorage(nullptr);
}

TEST_F(OrgDocumentTest, SystemMenuCommandsSetUpTheirListsAndGoOnToTheWindow)
{
    TOrgDocumentForm& card = Open(FullRecord);
    std::vector<std::vector<std::string>> shown;
    // The handler answers the modal form in place of a user. It notes the fields offered and
    // returns mrCancel, so the grids' columns stay as they were.
    user.OnModal("GridColumnsSetupForm", [&](vcl::TCustomForm& form) {
        std::vector<std::string> fields;
        for (const grid::TColumnLayout& c : dynamic_cast<grid::TGridColumnsSetupForm&>(form).Layout())
            fields.push_back(c.FieldName);
        shown.push_back(fields);
        return vcl::mrCancel;
    });
    card.SysCommand(organizations::SC_SETUP_ACCOUNTS);
    card.SysCommand(organizations::SC_SETUP_LICENCES);
    // The entries are read by index next, so both forms must have been shown. The accounts come
    // first because their command was sent first.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_THAT(shown[0], ::testing::Contains("ACCOUNT_NUMBER"));
    EXPECT_THAT(shown[1], ::testing::Contains("LICENCE_NUMBER"));
    // Any command reaches the window as well.
    card.SysCommand(vcl::SC_CLOSE);
    // The close command is not one of the card's own, and the hidden window shows that it was
    // passed on and carried out.
    EXPECT_FALSE(card.Visible());
}

// The store holds only IDs; what the grid shows is worked out from other books when the text is
// asked for.
TEST_F(OrgDocumentTest, AccountingAccountIsShownByItsBooksMask)
{
    TOrgDocumentForm& card = Open(FullRecord);
    struct TCase {
        std::int64_t Account;
        const char* Shown;
    };
    // One field object serves the whole loop and shows the value of the row the dataset stands on,
    // so it does not have to be fetched again for each case.
    nucpack::TNField& field = card.cds->FieldByName("ACCOUNT_ID");
    // Accounts 1 and 3 get different layouts, so the mask belongs to the account's book and not to
    // the column. Account 99 is not known and shows empty text instead of its number.
    for (const TCase c : {TCase{1, "1 202 11 000"}, TCase{3, "17"}, TCase{99, ""}}) {
        SCOPED_TRACE(c.Account);
        // StoreIndex gives the store row behind the dataset's current row. The dataset is put on
        // its first row again before each change, so that writing and reading meet the same row.
        card.cds->First();
        card.AccountStore->SetValue(card.cds->StoreIndex(), "ACCOUNT_ID",
                                    rtl::Variant(static_cast<long long>(c.Account)));
        EXPECT_EQ(field.DisplayText(), c.Shown);
    }
    // The executer of an account is shown by its organization's caption.
    card.cds_TempOrgAccount->First();
    // The second dataset over the accounts has its own position, so the store row has to be taken
    // from it and not from card.cds.
    card.AccountStore->SetValue(card.cds_TempOrgAccount->StoreIndex(), "EXECUTER_ID", rtl::Variant(2LL));
    EXPECT_EQ(card.cds_TempOrgAccount->FieldByName("EXECUTER_ID").DisplayText(), "УФК по Вологодской области");
}

// After its first save a new card has to behave like one for a stored organization: it is no
// longer new, its title changes and its own ID becomes known.
TEST_F(OrgDocumentTest, NewOrganizationSavedIsCaptionedAsEdited)
{
    TOrgDocumentForm& card = Open(NewValidRecord);
    // The names are typed over those of the record, so the title checked below must come from the
    // current input and not from the text first read.
    testsupport::TypeInto(card, "CaptionEdit", "Гимназия № 2");
    testsupport::TypeInto(card, "DescriptionEdit", "МАОУ «Гимназия № 2»");
    testsupport::Press(card, "ApplyButton");
    EXPECT_FALSE(card.GetIsNew());
    EXPECT_EQ(card.Caption(), "Редактирование организации \"Гимназия № 2\"");
    // Once stored, the card refuses itself as its own primary organization.
    const std::string self = std::to_string(card.ID());
    // Announced ahead of the click on the edit, which is expected to bring it up.
    ExpectMessage(organizations::SOrgIsOwnPrimary);
    // The record had no primary organizations, so the box is unticked at first and has to be
    // ticked before the edit is used.
    vcl::user::Click(*card.cbPrimaryOrg);
    card.OrgEdit->SetValue(rtl::Variant(self), self);
    card.OrgEditClick(card.OrgEdit);
    // The comparison uses the ID the organization received when it was saved, and the edit is
    // emptied just as in a card that was loaded from the start.
    EXPECT_TRUE(card.OrgEdit->IsEmpty());
}

} // namespace

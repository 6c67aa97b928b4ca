// The cards of an organization's detail rows as the organization card opens
// them: each reads its row, checks it on OK and hands it back (event 0)
// without a server request; a refused check keeps the card open with its
// input and hands nothing back.
#include "books/organizations/OrgBudgetDetDocument_Form.h"
#include "books/organizations/OrgCredentialsDocument_Form.h"
#include "books/organizations/OrgKppDocument_Form.h"
#include "books/organizations/OrgLawactDocument_Form.h"
#include "books/organizations/OrgLicenceDocument_Form.h"
#include "books/organizations/OrgOkvedDocument_Form.h"
#include "books/organizations/OrgRolesGisDocument_Form.h"
#include "books/organizations/OrgSisterDocument_Form.h"

#include "tests/support/BookSession.h"

#include "platform/deskpack/SysDM.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Utf8.h"
#include "platform/vcl/User.h"
#include "platform/xml/XmlDom.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace organizations;
using testsupport::Find;
using testsupport::Press;
using testsupport::TypeInto;
using testsupport::WindowOf;

// Each test opens a card through the host, works it with simulated input, presses OK and looks at
// the XML the document returns. Open replaces both shared members, doc and recorder, so PressOK
// speaks only for the card opened last. A test that goes through several cards therefore has to
// finish with one before it opens the next.
class OrgSubRecordTest : public testsupport::TBookSession {
protected:
    // Opens the card the host serves under the object name with the row,
    // listening to what it hands back.
    template <class TForm>
    TForm& Open(const std::string& objName, const std::string& row)
    {
        // Assigning here releases the reference to the previous card's document; the loops below
        // cancel a refused card before they come back to this point.
        doc = OpenDocument(objName, row);
        // A new recorder for each card, so events of an earlier card cannot be counted for this
        // one.
        recorder = com::MakeComObject<testsupport::TEventRecorder>();
        EXPECT_EQ(doc->AddNotifySink(recorder.Get()), com::S_OK);
        // The cast is to a reference: a window of another class throws std::bad_cast here and no
        // test goes on with the wrong card.
        return dynamic_cast<TForm&>(WindowOf(doc.Get()));
    }
    // OK; the element handed back ("" when nothing was).
    std::string PressOK(vcl::TCustomForm& card)
    {
        // The count is compared with the one before the press, so an event raised earlier on the
        // same card is not taken for the result of this OK.
        const int before = recorder->Count(host::EVENT_SAVED);
        Press(card, "OKButton");
        // The record is read only after a new saved event. That keeps "" as the sign of a refusal,
        // which the callers test with empty().
        if (recorder->Count(host::EVENT_SAVED) == before)
            return {};
        std::string xml;
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot
        // stand in a function that returns a string.
        EXPECT_EQ(doc->GetRecordXML(&xml), com::S_OK);
        return xml;
    }
    // Parses the text again at each call and reads only the root element, so the row handed back
    // must itself be the root.
    static std::string Attr(const std::string& xml, const char* name)
    {
        xml::Document d = xml::LoadXMLDocument(xml);
        return d.documentElement().getAttribute(name);
    }
    // Nothing went to the server but loads of the lists the cards show.
    void ExpectNoSave()
    {
        for (const char* action : {"insert", "update"})
            EXPECT_TRUE(RequestsTo("REFERENCE", action).empty()) << action;
    }
    void LoadLicenceTypes()
    {
        // Type 1 has blanks around its issuer so that a test can see them trimmed once the type is
        // chosen. There is no type 99, which the refusal table relies on as an unknown key.
        server.AppServer().LoadDataText(R"(<DATA book="LICTYPE">
            <ROW ID="1" VERSION="1" CAPTION="Образовательная" ISSUER="  Министерство образования  "/>
            <ROW ID="2" VERSION="1" CAPTION="Медицинская" ISSUER="Минздрав"/></DATA>)",
                                        "lictypes");
    }

    // Held by the fixture because PressOK reads the record after the press, when an accepted card
    // is no longer visible.
    com::ComPtr<host::IDocument> doc;
    // The same object that is registered as the sink; PressOK reads its counts to tell an accepted
    // row from a refused one.
    com::ComPtr<testsupport::TEventRecorder> recorder;
};

// ---- the licence card ------------------------------------------------------------------

TEST_F(OrgSubRecordTest, TheLicenceCardReadsItsRowAndHandsItBackWithoutTheServer)
{
    LoadLicenceTypes();
    auto& card = Open<TOrgLicenceDocumentForm>(
        "ORGLICENCE", R"(<ORGLICENCE ID="7" VERSION="3" DocAction="Edit" Org_ID="30" Org_Name="Школа" LICTYPE_ID="2"
                         LICENCE_NUMBER="А-1" ISSUE_DATE="01.02.2020" ISSUER_NAME="  Минздрав  "/>)");
    EXPECT_EQ(card.RefName(), "ORGLICENCE");
    // The type's name comes from the loaded list by LICTYPE_ID 2, the organization's name from the
    // row's own Org_Name.
    EXPECT_EQ(card.Caption(), "Лицензия типа \"Медицинская\" организации \"Школа\"");
    EXPECT_EQ(card.IssuerEdit->RefParams(), "SEC_ORG_ID=30");
    EXPECT_EQ(card.ActiveControl(), card.LicTypeEdit);
    // The row holds this issuer with two blanks on each side; they are gone as soon as the card
    // shows it.
    EXPECT_EQ(card.IssuerEdit->Text(), "Минздрав");

    TypeInto(card, "NumberEdit", "Б-2");
    const std::string row = PressOK(card);
    ASSERT_FALSE(row.empty());
    // The row came in with Org_ID and goes back with ORG_ID, so whoever reads the result must use
    // the capitals.
    EXPECT_EQ(Attr(row, "ORG_ID"), "30");
    EXPECT_EQ(Attr(row, "LICTYPE_ID"), "2");
    EXPECT_EQ(Attr(row, "LICENCE_NUMBER"), "Б-2");
    EXPECT_EQ(Attr(row, "ISSUE_DATE"), "01.02.2020");
    EXPECT_EQ(Attr(row, "ISSUER_NAME"), "Минздрав");
    EXPECT_EQ(Attr(row, "ID"), "7");
    EXPECT_EQ(Attr(row, "VERSION"), "3");
    ExpectNoSave();
    EXPECT_FALSE(card.Visible());
}

TEST_F(OrgSubRecordTest, ANewLicenceWithoutItsOrganizationKeepsMinusOneAndChoosingATypeFillsTheIssuer)
{
    LoadLicenceTypes();
    auto& card = Open<TOrgLicenceDocumentForm>("ORGLICENCE", R"(<ORGLICENCE DocAction="Insert"/>)");
    EXPECT_EQ(card.Caption(), "Новая лицензия организации");
    // The row names no organization, and -1 takes its place both in the parameters of the issuer
    // list and in the row written back.
    EXPECT_EQ(card.IssuerEdit->RefParams(), "SEC_ORG_ID=-1");
    EXPECT_TRUE(card.LicTypeEdit->IsEmpty()) << "the absent type (-1) names no licence type";

    // The key is set by code, then the click handler is called directly in place of the user's
    // choice; the issuer expected next is that of type 1 without its blanks.
    card.LicTypeEdit->SetKeyValue(rtl::Variant(1LL));
    card.LicTypeEditClick(card.LicTypeEdit);
    EXPECT_EQ(card.IssuerEdit->Text(), "Министерство образования");
    // The issuer may be typed as well as chosen; blanks are written empty.
    TypeInto(card, "IssuerEdit", "   ");
    TypeInto(card, "NumberEdit", "   ");
    const std::string row = PressOK(card);
    ASSERT_FALSE(row.empty()) << "a number of blanks is a number";
    EXPECT_EQ(Attr(row, "ORG_ID"), "-1");
    // The number goes back exactly as typed, three blanks included, while the same three blanks in
    // the issuer become an empty value.
    EXPECT_EQ(Attr(row, "LICENCE_NUMBER"), "   ");
    EXPECT_EQ(Attr(row, "ISSUER_NAME"), "");
}

// ---- the validation tables -------------------------------------------------------------

template <class T>
bool IsA(vcl::TCustomForm& Form)
{
    // The pointer form of dynamic_cast gives nullptr for another class, so a mismatch is a failed
    // expectation and no exception. As a plain function, each instance can be stored in a table of
    // cases.
    return dynamic_cast<T*>(&Form) != nullptr;
}

// Shared by both refusal tables. The table of the plain base names a control in every case; the
// one of the one-row store leaves Focused empty once, and the focus is then not looked at.
struct TRefusal {
    const char* Row;     // the row opened
    const char* Message; // what the user is told
    const char* Focused; // the control that gets the focus ("" for none named)
};

TEST_F(OrgSubRecordTest, EachCardOfThePlainBaseRefusesInTheOrderOfItsChecks)
{
    LoadLicenceTypes();
    struct TCase {
        const char* ObjName;
        TRefusal Refusal;
    };
    // Rows that break two rules show the order. The first licence has neither type nor number and
    // is told of the type; 99 is not in the list and counts as no type; type 1 gets as far as the
    // number. A blank CODE_FK is reported before the missing budget, and "12" passes on to the
    // budget. A KPP of two blanks is refused as missing, without the question about its length.
    const TCase cases[] = {
        {"ORGLICENCE", {R"(<ORGLICENCE DocAction="Insert" LICENCE_NUMBER=""/>)", SNoLicenceType, "LicTypeEdit"}},
        {"ORGLICENCE", {R"(<ORGLICENCE DocAction="Insert" LICTYPE_ID="99"/>)", SNoLicenceType, "LicTypeEdit"}},
        {"ORGLICENCE", {R"(<ORGLICENCE DocAction="Insert" LICTYPE_ID="1"/>)", SNoLicenceNumber, "NumberEdit"}},
        {"ORGBUDGETDET", {R"(<ORGBUDGETDET DocAction="Insert" CODE_FK="   "/>)", SNoCodeFK, "edtCodeFK"}},
        {"ORGBUDGETDET", {R"(<ORGBUDGETDET DocAction="Insert" CODE_FK="12"/>)", SNoBudget, "edtBudget"}},
        {"ORGKPP", {R"(<ORGKPP DocAction="Insert" KPP="  " PERSONAGE="1"/>)", SNoOrgKpp, "edtKpp"}},
        {"ORGOKVED", {R"(<ORGOKVED DocAction="Insert" CODE=" "/>)", SNoOrgOkved, "edtOkved"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Refusal.Row);
        // The table mixes card classes, so the card is taken as their common base; the checks
        // below need no more than that.
        auto& card = Open<deskpack::TStdDocumentForm>(c.ObjName, c.Refusal.Row);
        // Announced before the press, since the message appears while OK is still being handled.
        ExpectMessage(c.Refusal.Message);
        EXPECT_EQ(PressOK(card), "");
        EXPECT_TRUE(card.Visible()) << "the card stays open";
        // ASSERT, because the next line dereferences the control.
        ASSERT_NE(card.ActiveControl(), nullptr);
        EXPECT_EQ(card.ActiveControl()->Name(), c.Refusal.Focused);
        user.Verify();
        // A refused card is still open and has to be closed here, before the next Open lets go of
        // its document.
        card.CancelClick();
    }
    ExpectNoSave();
}

TEST_F(OrgSubRecordTest, BudgetDetailsKeepTheirHiddenKeysAndTrimTheirCodes)
{
    auto& card = Open<TOrgBudgetDetDocumentForm>(
        "ORGBUDGETDET",
        R"(<ORGBUDGETDET ID="4" VERSION="1" DocAction="Edit" BUDGET_ID="1" CODE_FK=" 01 " CODE_FO="02" KADM_CODE="805" MANAGER_ID="12"/>)");
    // The reference name ends in S while the object name the host serves does not; on the licence
    // card the two are equal.
    EXPECT_EQ(card.RefName(), "ORGBUDGETDETS");
    EXPECT_EQ(card.Caption(), SEditOrgBudgetDet);
    // The two hidden edits still carry KADM_CODE and MANAGER_ID. Both must come back unchanged
    // below, or an OK on this card would lose values the user never saw.
    EXPECT_FALSE(card.edtKadm->Visible());
    EXPECT_FALSE(card.edtManager->Visible());
    EXPECT_EQ(card.edtManager->RefParams(), "ROLEMASK=32770");
    const std::string row = PressOK(card);
    ASSERT_FALSE(row.empty());
    EXPECT_EQ(Attr(row, "BUDGET_ID"), "1");
    // Read as " 01 " and written without the blanks.
    EXPECT_EQ(Attr(row, "CODE_FK"), "01");
    EXPECT_EQ(Attr(row, "KADM_CODE"), "805");
    EXPECT_EQ(Attr(row, "MANAGER_ID"), "12");
    ExpectNoSave();
}

// ---- the KPP length rule ---------------------------------------------------------------

TEST_F(OrgSubRecordTest, TheKppLengthRuleByPersonageLengthParameterAndAnswer)
{
    struct TCase {
        const char* Personage; // nullptr: the row has none
        const char* Kpp;
        const char* Param; // nullptr: not set
        int Answer;        // 0: no question
        bool Accepted;
    };
    // The parameter decides what happens to a length other than 9. Not set, "1" and "x" lead to
    // the question; "2" refuses 8 characters without asking; "0" and "3" let 4 and 10 characters
    // through without asking. Personage 2 is accepted with 8 characters although the parameter is
    // not set, while 1, -1 and a missing one come under the rule.
    const TCase cases[] = {
        {"2", "12345678", nullptr, 0, true},  // an individual: no rule
        {"1", "123456789", nullptr, 0, true}, // 9 characters
        {"1", "12345678", nullptr, vcl::IDYES, true},
        {"1", "12345678", nullptr, vcl::IDNO, false},
        {nullptr, "12345678", "1", vcl::IDYES, true}, // no PERSONAGE: 0, the rule applies
        {"-1", "12345678", "x", vcl::IDNO, false},    // not a number: as 1
        {"1", "12345678", "2", 0, false},
        {"1", "1234", "0", 0, true},
        {"3", "1234567890", "3", 0, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Kpp) + " personage " + (c.Personage ? c.Personage : "none") + " param " +
                     (c.Param ? c.Param : "none"));
        // Set in every case, to "" where the table has none, so that the value of an earlier case
        // does not stay in force.
        deskpack::SysDM().SetSysParam(SysParamControlKppLength, c.Param ? c.Param : "");
        std::string row = "<ORGKPP DocAction=\"Insert\" KPP=\"" + std::string(c.Kpp) + "\"";
        // The attribute is left out altogether when there is no personage, which is a different
        // input from an empty one.
        if (c.Personage)
            row += std::string(" PERSONAGE=\"") + c.Personage + "\"";
        auto& card = Open<TOrgKppDocumentForm>("ORGKPP", row + "/>");
        if (c.Answer)
            ExpectMessage(SKppLengthAsk, c.Answer);
        // A No brings two messages, first the question and then the refusal. With parameter "2"
        // only the refusal comes.
        if (!c.Accepted)
            ExpectMessage(SKppLength);
        // One comparison covers both directions: an accepted row must come back and a refused one
        // must not.
        EXPECT_EQ(PressOK(card).empty(), !c.Accepted);
        user.Verify();
        // Only a refused card is still open; an accepted one has closed itself on OK.
        if (!c.Accepted)
            card.CancelClick();
    }
}

TEST_F(OrgSubRecordTest, TheKppAgreementLastsForTheWindowAndANoAsksAgain)
{
    deskpack::SysDM().SetSysParam(SysParamControlKppLength, "");
    auto& card = Open<TOrgKppDocumentForm>("ORGKPP", R"(<ORGKPP DocAction="Insert" PERSONAGE="1" KPP="1234"/>)");
    EXPECT_EQ(card.Caption(), SNewOrgKpp);
    EXPECT_EQ(card.ActiveControl(), card.edtKpp);
    // 4 is the length of "1234".
    EXPECT_EQ(card.edtKpp->SelStart(), 4) << "the caret after the KPP";

    ExpectMessage(SKppLengthAsk, vcl::IDNO);
    ExpectMessage(SKppLength);
    EXPECT_EQ(PressOK(card), "");
    ExpectMessage(SKppLengthAsk, vcl::IDYES);
    // ApplyClick reports whether the checks passed and leaves the window in use, so one card can
    // go through them several times.
    EXPECT_TRUE(card.ApplyClick()) << "asked again after a No";
    EXPECT_TRUE(card.LengthAgreed());
    // The KPP is changed to another wrong length, 5 characters, to show that the Yes holds for the
    // window and not just for the value it was given for.
    TypeInto(card, "edtKpp", "12345");
    EXPECT_TRUE(card.ApplyClick()) << "not asked again after a Yes";
    const std::string row = PressOK(card);
    EXPECT_EQ(Attr(row, "KPP"), "12345");
    ExpectNoSave();
}

TEST_F(OrgSubRecordTest, TheOkvedCodeTakesDigitsPointsAndBackspaceOnly)
{
    auto& card = Open<TOrgOkvedDocumentForm>("ORGOKVED", R"(<ORGOKVED DocAction="Insert"/>)");
    EXPECT_EQ(card.Caption(), SNewOrgOkved);
    EXPECT_EQ(card.ActiveControl(), card.edtOkved);
    // Traced key by key: 8, 5, the point, 3, 2 and 1 stay; the letter, the hyphen, the comma and
    // the blank are dropped; 4 is taken and then removed by the backspace. That leaves "85.321".
    vcl::user::Type(*card.edtOkved, "8a5.3-2,1 4\b");
    EXPECT_EQ(card.edtOkved->Text(), "85.321");
    EXPECT_TRUE(Messages().empty()) << "other keys are dropped silently";
    EXPECT_EQ(Attr(PressOK(card), "CODE"), "85.321");
}

// ---- the cards over a one-row store ----------------------------------------------------

TEST_F(OrgSubRecordTest, TheOneRowStoreCardsServeTheirHostNamesAndShowTheirThreeCaptions)
{
    struct TCase {
        const char* ObjName;
        const char* New;
        const char* Edit;
        // A pointer to an instance of IsA, which lets the table name a C++ class for each object
        // name.
        bool (*IsCard)(vcl::TCustomForm&);
    };
    const TCase cases[] = {
        {"ORG_SISTER", SNewOrgSister, SEditOrgSister, IsA<TfrmOrgSisterDocument>},
        {"ORG_LAWACT", SNewOrgLawact, SEditOrgLawact, IsA<TfrmOrgLawactDocument>},
        {"ORGROLESGIS", SNewOrgRolesGis, SEditOrgRolesGis, IsA<TfrmOrgRolesGisDocument>},
        {"ORG_CREDENTIALS", SNewOrgCredential, SEditOrgCredential, IsA<TOrgCredentialsDocumentForm>},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.ObjName);
        // Opened as the common base, since the object name is known only at run time; the exact
        // class is checked next through the table.
        auto& fresh =
            Open<deskpack::TStdSimpleDocDBForm>(c.ObjName, "<" + std::string(c.ObjName) + " DocAction=\"Insert\"/>");
        EXPECT_TRUE(c.IsCard(fresh));
        EXPECT_EQ(fresh.RefName(), c.ObjName);
        EXPECT_EQ(fresh.Caption(), c.New);
        // This is how these cards keep their OK local: the row goes back to the opener and no
        // request is made.
        EXPECT_FALSE(fresh.SaveToServer());
        fresh.CancelClick();
        auto& stored = Open<deskpack::TStdSimpleDocDBForm>(
            c.ObjName, "<" + std::string(c.ObjName) + " ID=\"5\" VERSION=\"1\" DocAction=\"Edit\"/>");
        EXPECT_EQ(stored.Caption(), c.Edit);
        // The third caption has no column in the table: it must differ from the edit caption and
        // contain the word for viewing.
        stored.SetCurMode(deskpack::cmView);
        EXPECT_NE(stored.Caption(), c.Edit);
        EXPECT_NE(stored.Caption().find("Просмотр"), std::string::npos);
        stored.CancelClick();
    }
}

TEST_F(OrgSubRecordTest, EachCardOfTheOneRowStoreRefusesInTheOrderOfItsChecks)
{
    // The credential rows go through five rules: a code, a begin date, a counterpart once ACCEPTED
    // is 1, an end not before the begin (02.01 to 01.01 fails), and a counterpart other than the
    // row's own organization (30 and 30 fails). For the GIS GMP code the role is asked for first,
    // then a code, then its characters.
    const TRefusal cases[] = {
        {R"(<ORG_SISTER DocAction="Insert" ORG_ID="30"/>)",
         "Не заполнено обязательное поле \"Обособленное подразделение\"", "edtSister"},
        {R"(<ORG_LAWACT DocAction="Insert" TYPE_DOC="7" REORGTYPE="0"/>)", SNoReorgType, ""},
        {R"(<ORGROLESGIS DocAction="Insert" ROLEGISGMP_CODE="АБ12"/>)",
         "Не заполнено обязательное поле \"Роль участника\"", "edtRolesGis"},
        {R"(<ORGROLESGIS DocAction="Insert" ROLEGISGMP_ID="1"/>)",
         "Не заполнено обязательное поле \"Регистрационный код ГИС ГМП\"", "edtRolesCode"},
        {R"(<ORGROLESGIS DocAction="Insert" ROLEGISGMP_ID="1" ROLEGISGMP_CODE="АБ1Ё"/>)", SOnlyLettersOrDigits,
         "edtRolesCode"},
        {R"(<ORG_CREDENTIALS DocAction="Insert" ORG_ID="30" BEGIN_DATE="01.01.2024"/>)",
         "Не заполнено обязательное поле \"Код\"", "edtCredentials"},
        {R"(<ORG_CREDENTIALS DocAction="Insert" ORG_ID="30" CREDENTIALS_ID="1"/>)",
         "Не заполнено обязательное поле \"Дата начала\"", "edtBeginDate"},
        {R"(<ORG_CREDENTIALS DocAction="Insert" ORG_ID="30" CREDENTIALS_ID="1" ACCEPTED="1" BEGIN_DATE="01.01.2024"/>)",
         "Не заполнено обязательное поле \"Организация\"", "edtCredentialsOrg"},
        {R"(<ORG_CREDENTIALS DocAction="Insert" ORG_ID="30" CREDENTIALS_ID="1" BEGIN_DATE="02.01.2024" END_DATE="01.01.2024"/>)",
         SCredentialEndBeforeBegin, "edtEndDate"},
        {R"(<ORG_CREDENTIALS DocAction="Insert" ORG_ID="30" CREDENTIALS_ID="1" ACCEPTED="1" CREDENTIALS_ORG_ID="30" BEGIN_DATE="01.01.2024"/>)",
         SCredentialOwnOrg, "edtCredentialsOrg"},
    };
    for (const TRefusal& c : cases) {
        SCOPED_TRACE(c.Row);
        const std::string row = c.Row;
        // Takes the object name from the row: in "<ORG_SISTER DocAction" the blank is at 11, so
        // ten characters from position 1 are cut. Each row must therefore have a blank right after
        // its element name, and that name must be the one the host serves.
        const std::string objName = row.substr(1, row.find(' ') - 1);
        auto& card = Open<deskpack::TStdSimpleDocDBForm>(objName, row);
        ExpectMessage(c.Message);
        EXPECT_EQ(PressOK(card), "");
        EXPECT_TRUE(card.Visible());
        // An empty name means that the case says nothing about the focus, as with the missing form
        // of reorganization.
        if (*c.Focused) {
            ASSERT_NE(card.ActiveControl(), nullptr);
            EXPECT_EQ(card.ActiveControl()->Name(), c.Focused);
        }
        user.Verify();
        card.CancelClick();
    }
    ExpectNoSave();
}

TEST_F(OrgSubRecordTest, TheOneRowStoreCardsHandBackWhatTheirPartsAccept)
{
    struct TCase {
        const char* Row;
        // Only the attributes listed are compared; others in the row handed back are not looked
        // at.
        std::vector<std::pair<const char*, const char*>> Written;
    };
    // The Insert rows also show the defaults: a missing TYPE_SISTER is written as 0, a new act
    // gets TYPE_DOC 5 with REORGTYPE 0, a missing ACCEPTED becomes 0. TYPE_DOC 7 passes here with
    // REORGTYPE 3, whereas the refusal table has it with 0.
    const TCase cases[] = {
        // No kind: "филиал".
        {R"(<ORG_SISTER DocAction="Insert" ORG_ID="30" SISTER_ID="31"/>)",
         {{"TYPE_SISTER", "0"}, {"SISTER_ID", "31"}, {"ORG_ID", "30"}}},
        {R"(<ORG_SISTER ID="3" VERSION="2" DocAction="Edit" ORG_ID="30" SISTER_ID="31" TYPE_SISTER="2"/>)",
         {{"TYPE_SISTER", "2"}, {"ID", "3"}, {"VERSION", "2"}}},
        // A new act starts as "прочие документы"; other kinds may leave the form blank.
        {R"(<ORG_LAWACT DocAction="Insert" CAPTION="Устав" LAWACTTYPE="Приказ" LAWWRITER="Минфин"/>)",
         {{"TYPE_DOC", "5"},
          {"REORGTYPE", "0"},
          {"CAPTION", "Устав"},
          {"LAWACTTYPE", "Приказ"},
          {"LAWWRITER", "Минфин"}}},
        {R"(<ORG_LAWACT ID="8" VERSION="1" DocAction="Edit" TYPE_DOC="7" REORGTYPE="3"/>)",
         {{"TYPE_DOC", "7"}, {"REORGTYPE", "3"}}},
        {R"(<ORGROLESGIS DocAction="Insert" ORG_ID="30" ROLEGISGMP_ID="2" ROLEGISGMP_CODE="АЯ12"/>)",
         {{"ROLEGISGMP_CODE", "АЯ12"}, {"ROLEGISGMP_ID", "2"}, {"ORG_ID", "30"}}},
        {R"(<ORGROLESGIS DocAction="Insert" ROLEGISGMP_ID="2" ROLEGISGMP_CODE="aZ09я"/>)",
         {{"ROLEGISGMP_CODE", "aZ09я"}}},
        // Equal dates pass; a new row's LineRowId comes back unchanged.
        {R"(<ORG_CREDENTIALS DocAction="Insert" ORG_ID="30" LineRowId="0" CREDENTIALS_ID="1" BEGIN_DATE="01.01.2024" END_DATE="01.01.2024"/>)",
         {{"LineRowId", "0"}, {"ACCEPTED", "0"}, {"ORG_ID", "30"}, {"END_DATE", "01.01.2024"}}},
        {R"(<ORG_CREDENTIALS ID="9" VERSION="1" DocAction="Edit" ORG_ID="30" LineRowId="4" ACCEPTED="1" CREDENTIALS_ID="1" CREDENTIALS_ORG_ID="31" BEGIN_DATE="01.01.2024"/>)",
         {{"LineRowId", "4"}, {"ACCEPTED", "1"}, {"CREDENTIALS_ORG_ID", "31"}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Row);
        const std::string row = c.Row;
        auto& card = Open<deskpack::TStdSimpleDocDBForm>(row.substr(1, row.find(' ') - 1), row);
        const std::string back = PressOK(card);
        // Stops before Attr would try to parse an empty text.
        ASSERT_FALSE(back.empty());
        for (const auto& [name, value] : c.Written)
            EXPECT_EQ(Attr(back, name), value) << name;
    }
    ExpectNoSave();
}

TEST_F(OrgSubRecordTest, ARowOfAKindTheListDoesNotOfferIsRefusedAndTheCardKeepsItsRow)
{
    auto& card = Open<TfrmOrgSisterDocument>(
        "ORG_SISTER", R"(<ORG_SISTER ID="3" VERSION="2" DocAction="Edit" SISTER_ID="31" TYPE_SISTER="1"/>)");
    // Kind 9 is not in the list. ID, kind and sister all differ from the row already open, so a
    // row taken over in part would show in one of the three checks below.
    EXPECT_NE(doc->SetRecordXML(R"(<ORG_SISTER ID="4" VERSION="1" DocAction="Edit" SISTER_ID="32" TYPE_SISTER="9"/>)"),
              com::S_OK);
    EXPECT_EQ(card.ID(), 3);
    EXPECT_EQ(card.cbTypeSister->ItemIndex(), 1);
    EXPECT_EQ(card.DocField("SISTER_ID").AsString(), "31");
}

TEST_F(OrgSubRecordTest, TheGisGmpCodeRefusesEveryOtherCharacterTypedPastedOrLast)
{
    auto& card = Open<TfrmOrgRolesGisDocument>("ORGROLESGIS", R"(<ORGROLESGIS DocAction="Insert" ROLEGISGMP_ID="1"/>)");
    struct TCase {
        const char* Typed;
        bool Allowed;
    };
    // Ё and ё are letters but lie outside the Unicode run from А to я, so a code may not contain
    // them.
    const TCase keys[] = {{"А", true},  {"я", true},  {"Z", true},  {"q", true},  {"7", true},
                          {"Ё", false}, {"ё", false}, {"-", false}, {" ", false}, {"@", false}};
    for (const TCase& k : keys) {
        SCOPED_TRACE(k.Typed);
        // The rule is tested first as a function on the decoded character, then through the field
        // with the same key.
        EXPECT_TRUE(IsRolesGisCodeChar(rtl::utf8::Decode(k.Typed, 0).Code) == k.Allowed);
        // Emptied for each key, so the text afterwards shows what became of that key alone.
        card.edtRolesCode->SetText("");
        vcl::user::Focus(*card.edtRolesCode);
        if (k.Allowed) {
            vcl::user::Type(*card.edtRolesCode, k.Typed);
            EXPECT_EQ(card.edtRolesCode->Text(), k.Typed);
        } else {
            // A forbidden key raises an exception and leaves the field empty, unlike the OKVED
            // code, which drops such keys silently.
            EXPECT_THROW(vcl::user::Type(*card.edtRolesCode, k.Typed), rtl::Exception);
            EXPECT_EQ(card.edtRolesCode->Text(), "");
        }
    }
    // Pasted text is checked when the field is left and again on OK.
    card.edtRolesCode->SetText("АБ1-");
    // The field has had the focus since the loop. Pressing the button means leaving it, and that
    // check throws before OK gets its turn.
    EXPECT_THROW(Press(card, "OKButton"), rtl::Exception) << "leaving the field checks it";
    EXPECT_EQ(card.ActiveControl(), card.edtRolesCode);
    ExpectMessage(SOnlyLettersOrDigits);
    // Calling OKClick directly leaves the focus where it is, so the check made by OK itself is
    // reached; it answers with a message and false, not with an exception.
    EXPECT_FALSE(card.OKClick()) << "and so does OK";
    EXPECT_EQ(recorder->Count(host::EVENT_SAVED), 0);
    card.edtRolesCode->SetText("АБ12");
    EXPECT_EQ(Attr(PressOK(card), "ROLEGISGMP_CODE"), "АБ12");
}

TEST_F(OrgSubRecordTest, TheCredentialCounterpartIsChosenOnlyForACredentialHandedOver)
{
    server.AppServer().LoadDataText(
        R"(<DATA book="CREDENTIALS"><ROW ID="1" VERSION="1" CODE="01" CAPTION="Администратор доходов"/></DATA>)",
        "credentials");
    auto& card = Open<TOrgCredentialsDocumentForm>(
        "ORG_CREDENTIALS",
        R"(<ORG_CREDENTIALS DocAction="Insert" ORG_ID="30" CREDENTIALS_ID="1" BEGIN_DATE="01.01.2024"/>)");
    // The row holds only the key 1; the caption is looked up in the list, which is why the list is
    // loaded before the card opens.
    EXPECT_EQ(card.DocField("credentialsCaption").AsString(), "Администратор доходов");
    // A row without ACCEPTED counts as not handed over, so the counterpart starts locked.
    EXPECT_TRUE(card.edtCredentialsOrg->ReadOnly());
    vcl::user::SetChecked(*card.chkAccepted, true);
    EXPECT_FALSE(card.edtCredentialsOrg->ReadOnly());
    // Filled in only so that there is something for the unticking to clear; 31 must appear neither
    // in the field nor in the row handed back.
    card.edtCredentialsOrg->SetKeyValue(rtl::Variant(31LL));
    vcl::user::SetChecked(*card.chkAccepted, false);
    EXPECT_TRUE(card.edtCredentialsOrg->ReadOnly());
    EXPECT_TRUE(card.edtCredentialsOrg->IsEmpty()) << "unticking clears the counterpart";
    const std::string back = PressOK(card);
    EXPECT_EQ(Attr(back, "ACCEPTED"), "0");
    EXPECT_EQ(Attr(back, "CREDENTIALS_ORG_ID"), "");
}

} // namespace

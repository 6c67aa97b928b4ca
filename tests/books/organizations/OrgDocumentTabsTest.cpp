// The organization card's list tabs over the sample organizations: the
// elements handed to the rows' cards, the rows those cards hand back merged
// into the card's lists (or refused), deleting an account after the
// server's check, reloading the persons, actuality for all financial
// organs, the chief administrators locked by the participant roles, and the
// small handlers of the service-consumer, branches and accounts tabs.
#include "books/organizations/OrgDocument_Form.h"
#include "books/organizations/OrgLicenceDocument_Form.h"

#include "tests/support/BookSession.h"
#include "tests/support/FakeObjects.h"

#include "platform/deskpack/StdDM.h"
#include "platform/nucpack/NError.h"
#include "platform/nucpack/NucXML.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/User.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using organizations::TOrgDocumentForm;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using testsupport::Press;
using testsupport::WindowOf;

// A child card that will not close (its user keeps editing).
class TStubbornChild : public testfakes::TFakeClientObject<host::IClientObject> {
public:
    // Counts how often the card asked this child to close; the deletion test expects exactly one
    // question for each press of a delete action.
    int Asked = 0;
    // The refusal travels in canClose while the call itself returns S_OK, so the card sees a child
    // that answered "no" and not a call that failed.
    com::HRESULT CloseQuery(host::WordBool* canClose) override
    {
        ++Asked;
        *canClose = host::WordFalse;
        return com::S_OK;
    }
};

// The chosen row of a reference: one key.
class TChosenCountry : public testfakes::TFakeClientObject<host::IReference> {
public:
    // Set by the test before each TakeChoice and read only at that moment, so one object can stand
    // for several choices in turn.
    std::string Key;
    // Reports a row as chosen whatever it is asked for, so TakeChoice goes on to read the key
    // instead of treating the choice as cancelled.
    com::HRESULT Select(const std::string&, const rtl::Variant&, host::WordBool* found) override
    {
        *found = host::WordTrue;
        return com::S_OK;
    }
    com::HRESULT Get_FieldNames(std::string* names) override
    {
        *names = "ID";
        return com::S_OK;
    }
    // Answers with Key whichever names are asked for, which fits Get_FieldNames offering only
    // "ID". The key goes out as a string, so "40" reaches the edit as two characters and not as a
    // number.
    com::HRESULT Get_FieldValues(const std::string&, rtl::Variant* value) override
    {
        *value = rtl::Variant(Key);
        return com::S_OK;
    }
    com::HRESULT Get_ReadOnly(host::WordBool* readOnly) override
    {
        *readOnly = host::WordFalse;
        return com::S_OK;
    }
    com::HRESULT Set_ReadOnly(host::WordBool) override { return com::S_OK; }
};

// Fixture for a session with open organization cards. The helpers hand out plain references to the
// windows of documents held in docs, so a card stays usable for the rest of its test, also when
// the test opens a second one.
class OrgDocumentTabsTest : public testsupport::TBookSession {
protected:
    // The order matters: first the test's own references are dropped, then the kernel closes what
    // it still holds, and the base fixture goes last because the kernel is still needed until
    // then.
    void TearDown() override
    {
        docs.clear();
        kernel->CloseAll();
        TBookSession::TearDown();
    }

    // The sample organization of that ID, as the list opens it.
    TOrgDocumentForm& Load(std::int64_t id)
    {
        docs.push_back(kernel->OpenDocument("ORG"));
        // The cast is to a reference, so a window of another class throws std::bad_cast here
        // instead of giving a null pointer that would fail later.
        auto& card = dynamic_cast<TOrgDocumentForm&>(WindowOf(docs.back().Get()));
        card.Load(id);
        card.Show();
        return card;
    }
    // Opens a card from a record and neither loads nor shows it. The default record carries
    // nothing but the insert mark; a card opened this way has a negative ID, as the insert text
    // test asserts.
    TOrgDocumentForm& OpenNew(const std::string& record = R"(<ORG DocAction="Insert"/>)")
    {
        docs.push_back(OpenDocument("ORG", record));
        return dynamic_cast<TOrgDocumentForm&>(WindowOf(docs.back().Get()));
    }
    // Organization 1 with its primary organizations taken off, so that its
    // accounts may be changed.
    TOrgDocumentForm& LoadWithoutPrimary(std::int64_t id = 1)
    {
        TOrgDocumentForm& card = Load(id);
        // A click toggles the box, so this relies on the loaded organization having its primary
        // organizations switched on. The check that follows would catch sample data where the
        // click switches them on instead.
        vcl::user::Click(*card.cbPrimaryOrg);
        // An EXPECT and not an ASSERT, since the fatal form of GoogleTest returns without a value
        // and can't be used in a function that returns one.
        EXPECT_TRUE(card.OrgEdit->IsEmpty());
        return card;
    }
    host::IClientObject* Obj(TOrgDocumentForm& card) { return card.GetObj(); }
    // The result is empty when the card has no child of that name, so callers test it before they
    // look into the child's window.
    com::ComPtr<host::IClientObject> ChildOf(TOrgDocumentForm& card, const std::string& name)
    {
        return testsupport::FindChild(card.GetObj(), name);
    }
    // The record the child card was handed, as it holds it.
    std::string ChildRecordXml(TOrgDocumentForm& card, const std::string& name)
    {
        // A missing child gives an empty string, so a caller's HasSubstr fails with a readable
        // mismatch and no null pointer is followed.
        auto child = ChildOf(card, name);
        if (!child)
            return {};
        return dynamic_cast<deskpack::TStdObjectForm&>(WindowOf(child.Get())).Record().xml();
    }
    // Counts the creations the kernel recorded, across all cards of the test and not just the
    // children open now. A card that was closed and opened again would count twice, which is how
    // the tests tell "shown again" from "created again".
    std::size_t CreationsNamed(const std::string& name) const
    {
        std::size_t n = 0;
        for (const testsupport::TCreation& c : kernel->Creations())
            n += c.ChildName == name;
        return n;
    }
    static xml::Element Row(const std::string& text)
    {
        // The parsed documents stay in a static list, so a returned element doesn't depend on the
        // caller keeping its document.
        static std::vector<xml::Document> kept;
        kept.push_back(xml::LoadXMLDocument(text));
        return kept.back().documentElement();
    }
    // Runs a merge; gives the refusal's message ("" for none).
    static std::string Merge(TOrgDocumentForm& card, const std::string& name, const std::string& row,
                             std::int64_t childId = 0)
    {
        xml::Element r = Row(row);
        try {
            card.MergeChildRow(name, r, childId);
        } catch (const std::exception& e) {
            // Catches every standard exception and keeps only its text, so the class of the
            // refusal is lost here; the test on actual persons calls MergeChildRow itself for that
            // reason.
            return e.what();
        }
        return {};
    }
    // The field of all records as text, in record order, so it can be compared with a whole list
    // or searched for one value.
    static std::vector<std::string> Column(const nucpack::TNDataStore& store, const std::string& field)
    {
        std::vector<std::string> values;
        for (int i = 0; i < store.GetRecordCount(); ++i)
            values.push_back(store.GetAsString(i, field));
        return values;
    }
    // Gives the row ID of the first record with that value, or -1. A row ID isn't the record's
    // index: it is the number that follows the underscore in the name of a row's card, as in
    // "Licence_" plus the ID.
    static std::int64_t RowIdOf(const nucpack::TNDataStore& store, const std::string& field, const std::string& value)
    {
        for (int i = 0; i < store.GetRecordCount(); ++i)
            if (store.GetAsString(i, field) == value)
                return store.GetRowID(i);
        return -1;
    }

    std::vector<com::ComPtr<host::IDocument>> docs;
};

// ---- the elements handed to the rows' cards ------------------------------------------------

TEST_F(OrgDocumentTabsTest, InsertTextsAreTheTabsLiteralElementsWithTheirBlanks)
{
    TOrgDocumentForm& card = OpenNew();
    // The caption has a blank at each end and the characters quote, ampersand and angle brackets.
    // The blanks have to survive and the characters have to arrive escaped, as the expected name
    // below spells out.
    card.CaptionEdit->SetText(" Школа \"Радуга\" & <Ко> ");
    card.cmpPersonage->SetItemIndex(2);
    // The ID is taken from the card because it is generated; the next line only fixes its sign,
    // negative for an organization not stored yet.
    const std::string id = std::to_string(card.ID());
    ASSERT_LT(card.ID(), 0);
    const std::string name = " Школа &quot;Радуга&quot; &amp; &lt;Ко&gt; ";
    struct TCase {
        std::string Text, Expected;
    };
    // The texts are compared whole, so blanks count: three elements have two blanks before
    // FROM_ORG, the KPP element has PERSONAGE in that place, and M_ORGCATEGORY has a blank before
    // its closing slash.
    const TCase cases[] = {
        {card.LicenceInsertText(),
         "<ORGLICENCE DocAction=\"Insert\" Org_Name=\"" + name + "\" Org_ID=\"" + id + "\"/>"},
        {card.ResppersonInsertText(),
         "<RESPPERSON DocAction=\"Insert\" ReadOnly=\"False\"  FROM_ORG=\"True\" ORG_ID=\"" + id + "\"/>"},
        {card.BudgetDetInsertText(),
         "<ORGBUDGETDET DocAction=\"Insert\" ReadOnly=\"False\"  FROM_ORG=\"True\" ORG_ID=\"" + id + "\"/>"},
        {card.KppInsertText(),
         "<ORGKPP DocAction=\"Insert\" ReadOnly=\"False\" PERSONAGE=\"2\" FROM_ORG=\"True\" ORG_ID=\"" + id + "\"/>"},
        {card.OkvedInsertText(),
         "<ORGOKVED DocAction=\"Insert\" ReadOnly=\"False\"  FROM_ORG=\"True\" ORG_ID=\"" + id + "\"/>"},
        {card.CredentialsInsertText(), "<ORG_CREDENTIALS LineRowId=\"0\" DocAction=\"Insert\" ORG_ID=\"" + id + "\"/>"},
        {card.CategoryInsertText(), "<M_ORGCATEGORY DocAction=\"Insert\" Org_Name=\"" + name + "\" />"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.Text, c.Expected);
    // With nothing chosen the index is -1, and the attribute is written with that value and not
    // left out.
    card.cmpPersonage->SetItemIndex(-1);
    EXPECT_THAT(card.KppInsertText(), HasSubstr(" PERSONAGE=\"-1\" FROM_ORG"));

    // The account: a fresh ID each time; the budget flag from the role at
    // position 3 of the role list.
    const std::string account = card.AccountInsertText();
    // The name is matched loosely here because it is compared literally on the next line; the ID
    // must be a negative number.
    EXPECT_THAT(account, MatchesRegex("<ORGACCOUNT DocAction=\"Insert\" Org_Name=\".*\" ORG_ID=\"" + id +
                                      "\" BUDGET_FLAG=\"1\" ID=\"-[0-9]+\" />"));
    EXPECT_THAT(account, HasSubstr("Org_Name=\"" + name + "\""));
    // Two calls in a row must differ, and with nothing else changed on the card the ID is what
    // makes the difference.
    EXPECT_NE(card.AccountInsertText(), account);
    // Position 3 exists only with at least four roles, so a shorter list stops the test before
    // SetChecked.
    ASSERT_GT(card.RoleBox->Items().Count(), 3);
    // The flag runs against the box: "1" while the role is unchecked, as matched above, and "0"
    // once it is checked.
    card.RoleBox->SetChecked(3, true);
    EXPECT_THAT(card.AccountInsertText(), HasSubstr(" BUDGET_FLAG=\"0\" "));
}

// The card of a new row is registered under a fixed name without a row ID, so a second press of
// New finds the open card under the same name. The test proves it by counting creations.
TEST_F(OrgDocumentTabsTest, NewRowsOpenOneCardPerNameAndANewOrganizationMayAddAllButAccountsAndLicences)
{
    TOrgDocumentForm& fresh = OpenNew();
    // The enabled states are read only after UpdateActions has run, here and in the other tests
    // that check them.
    fresh.UpdateActions();
    EXPECT_FALSE(fresh.NewAction->Enabled());
    EXPECT_FALSE(fresh.NewLicAction->Enabled());
    struct TCase {
        const char* Action;
        const char* Child;
        const char* CoClassPart;
    };
    // The child's name and the class it is created from are spelled differently, ORGKPP against
    // OrgKpp, so each is given apart.
    const TCase cases[] = {
        {"RespperrsonNewAction", "Respperson", "Respperson"},
        {"BudgetDetNewAction", "ORGBUDGETDET", "OrgBudgetDet"},
        {"KppNewAction", "ORGKPP", "OrgKpp"},
    };
    for (const TCase& c : cases) {
        Press(fresh, c.Action);
        Press(fresh, c.Action); // the open card gets a fresh element, no second card
        EXPECT_EQ(CreationsNamed(c.Child), 1u) << c.Action;
        ASSERT_TRUE(ChildOf(fresh, c.Child)) << c.Action;
        // Looks at the last creation, which is this child's as long as the second press created
        // nothing.
        EXPECT_THAT(kernel->Creations().back().CoClass, HasSubstr(c.CoClassPart)) << c.Action;
        // Even before it is stored the organization passes on its ID, the negative one, so the
        // child's row is tied to it from the start.
        EXPECT_THAT(ChildRecordXml(fresh, c.Child), HasSubstr("ORG_ID=\"" + std::to_string(fresh.ID()) + "\""))
            << c.Action;
    }
    // These two lists sit in frames with a NewAction of their own. The press must go to the frame,
    // because the card's own NewAction is the one for accounts.
    Press(*fresh.fr_OrgOKVED, "NewAction");
    EXPECT_EQ(CreationsNamed("ORGOKVED"), 1u);
    Press(*fresh.fr_Credentials, "NewAction");
    EXPECT_EQ(CreationsNamed("ORG_CREDENTIALS"), 1u);
    // Zero in LineRowId stands for a line not yet in the list; the merge adds a row when it gets
    // that value back.
    EXPECT_THAT(ChildRecordXml(fresh, "ORG_CREDENTIALS"), HasSubstr("LineRowId=\"0\""));

    // A stored organization: a licence and an account card (once primary
    // organizations are off).
    TOrgDocumentForm& stored = LoadWithoutPrimary();
    Press(stored, "NewLicAction");
    ASSERT_TRUE(ChildOf(stored, "Licence"));
    EXPECT_THAT(ChildRecordXml(stored, "Licence"), HasSubstr("Org_ID=\"1\""));
    Press(stored, "NewAction");
    ASSERT_TRUE(ChildOf(stored, "Account"));
    EXPECT_THAT(ChildRecordXml(stored, "Account"), HasSubstr("ORG_ID=\"1\""));
}

// Each edit card is named by its prefix and the row ID of the current row. The test builds the
// same name from the list, presses Edit twice and expects one creation; in between it checks the
// element the child received.
TEST_F(OrgDocumentTabsTest, ExistingRowsOpenTheirRowWithTheTabsExtrasAndAnOpenCardIsOnlyShownAgain)
{
    TOrgDocumentForm& card = LoadWithoutPrimary();
    struct TCase {
        const char* Action;
        nucpack::TNDataSet* List;
        const char* Prefix;
        std::vector<std::string> Parts; // pieces of the element, each as written
    };
    const std::string org = "Департамент финансов Вологодской области";
    // Each part is searched on its own, so a part fixes the order of the attributes inside it but
    // not its place among the others. The account and the person also bring their nested rows,
    // bindings and documents.
    const TCase cases[] = {
        {"EditAction",
         card.cds,
         "Account",
         {"DESCRIPTION=\"Казначейский счет\" ACCOUNT_ID=\"1\" ORGACCTYPE_ID=\"3\"", // the row's own fields first
          "Org_Name=\"" + org + "\" ORG_ID=\"1\">",
          "<BUDGACCOUNTS><BUDGACCOUNTS ACCOUNT_ID=\"1\" ID=\"1001002\"/><BUDGACCOUNTS ACCOUNT_ID=\"2\" "
          "ID=\"1001003\"/></BUDGACCOUNTS>"}},
        {"EditLicAction", card.cdsLic, "Licence", {"LICENCE_NUMBER=\"35Л01-0001\" Org_Name=\"" + org + "\""}},
        {"ResppersonEditAction",
         card.cdsRespperson,
         "Respperson",
         {"<RESPPERSON ID=\"1001006\" VERSION=\"1\" ORG_ID=\"1\" ", "FROM_ORG=\"True\" ReadOnly=\"False\">",
          "<RESPPERSONDOCS><RESPPERSONDOCS ID=\"1001007\" RESPPERSON_ID=\"1001006\""}},
        {"BudgetDetEditAction",
         card.cdsBudgetDet,
         "ORGBUDGETDET",
         {"VERSION=\"1\" ORG_ID=\"1\" FROM_ORG=\"True\" ReadOnly=\"False\""}},
        {"KppEditAction",
         card.cdsKpp,
         "ORGKPP",
         {" ORG_ID=\"1\" KPP=\"352501002\"", "FROM_ORG=\"True\" ReadOnly=\"False\""}},
    };
    for (const TCase& c : cases) {
        // Makes the current row known before its row ID goes into the expected name; the action
        // then works on that same row.
        c.List->First();
        const std::string name = std::string(c.Prefix) + "_" + std::to_string(c.List->GetRowID());
        Press(card, c.Action);
        ASSERT_TRUE(ChildOf(card, name)) << name;
        // The record as the child's card holds it.
        auto child = ChildOf(card, name);
        const xml::Element record = dynamic_cast<deskpack::TStdObjectForm&>(WindowOf(child.Get())).Record();
        for (const std::string& part : c.Parts)
            EXPECT_THAT(record.xml(), HasSubstr(part)) << name;
        // These elements carry no DocAction, unlike the credential's below, which says "Edit".
        EXPECT_FALSE(record.hasAttribute("DocAction")) << name;
        Press(card, c.Action);
        EXPECT_EQ(CreationsNamed(name), 1u) << name;
    }
    EXPECT_THAT(ChildRecordXml(card, "Account_" + std::to_string(card.cds->GetRowID())),
                HasSubstr("Org_Name=\"Департамент финансов Вологодской области\" ORG_ID=\"1\""));

    // A credential: its row with DocAction, ORG_ID and the line's row ID.
    card.fr_Credentials->cds->First();
    // The credentials card has one fixed name for every line, so the row can't be told from the
    // name. LineRowId carries it instead, and the merge finds the row by that number.
    const std::int64_t line = card.fr_Credentials->cds->GetRowID();
    Press(*card.fr_Credentials, "EditAction");
    EXPECT_THAT(ChildRecordXml(card, "ORG_CREDENTIALS"),
                HasSubstr("DocAction=\"Edit\" ORG_ID=\"1\" LineRowId=\"" + std::to_string(line) + "\""));
}

// Follows one card through three states: primary organizations chosen, taken off, and view mode.
// UpdateActions is called after each change, because the enabled states are worked out there.
TEST_F(OrgDocumentTabsTest, RowActionsFollowTheModeTheRowsAndThePrimaryOrganizations)
{
    TOrgDocumentForm& card = Load(1);
    card.UpdateActions();
    EXPECT_FALSE(card.EditAction->Enabled()) << "primary organizations are chosen";
    EXPECT_FALSE(card.DeleteAction->Enabled());
    EXPECT_FALSE(card.RefreshAction->Enabled()) << "nothing is bound to it";
    vcl::user::Click(*card.cbPrimaryOrg);
    card.UpdateActions();
    EXPECT_TRUE(card.EditAction->Enabled());
    EXPECT_TRUE(card.NewAction->Enabled());

    // View mode doesn't switch off everything. The two lists that follow fix it action by action:
    // for KPP, for example, deleting is off while editing and New stay on, so one common mode
    // check for all the tabs would fail here.
    card.SetCurMode(deskpack::cmView);
    card.UpdateActions();
    for (vcl::TAction* off : {card.EditAction, card.DeleteAction, card.NewAction, card.EditLicAction,
                              card.ResppersonEditAction, card.BudgetDetEditAction, card.KppDeleteAction})
        EXPECT_FALSE(off->Enabled()) << off->Name();
    for (vcl::TAction* on : {card.KppEditAction, card.KppNewAction, card.BudgetDetNewAction, card.RespperrsonNewAction})
        EXPECT_TRUE(on->Enabled()) << on->Name();
    // The enabled action has to work as well: in view mode the press still opens the card of the
    // KPP row.
    Press(card, "KppEditAction");
    EXPECT_TRUE(ChildOf(card, "ORGKPP_" + std::to_string(card.cdsKpp->GetRowID())));
    // The hidden characteristics list is never opened: only New works.
    card.UpdateActions();
    EXPECT_FALSE(card.EditCatAction->Enabled());
    EXPECT_TRUE(card.NewCatAction->Enabled());

    // Each grid's menu: edit (the default), delete, new, refresh, set-up.
    for (nucpack::TNDBGrid* grid : {card.Grid, card.LicGrid, card.ResppersonGrid, card.BudgetDetGrid, card.KppGrid}) {
        // Fatal on purpose, as the menu is followed on the next lines.
        ASSERT_TRUE(grid->PopupMenu()) << grid->Name();
        std::vector<std::string> items;
        vcl::TMenuItem& root = grid->PopupMenu()->Items();
        for (int i = 0; i < root.Count(); ++i)
            items.push_back(root.Items(i)->Caption());
        EXPECT_EQ(items, (std::vector<std::string>{"Редактировать", "Удалить", "-", "Создать", "Обновить список", "-",
                                                   "Настроить список..."}))
            << grid->Name();
        EXPECT_TRUE(root.Items(0)->Default());
    }
}

// ---- merging the rows handed back -----------------------------------------------------------

TEST_F(OrgDocumentTabsTest, HandedBackRowsAreMergedByTheChildsNameOrRefusedWithTheListsMessage)
{
    // The primary organizations stay chosen here: they lock the account actions, while merging a
    // row that comes back isn't held up by them.
    TOrgDocumentForm& card = Load(1);
    // Row IDs are known only at run time, so names that need one are built here and put in Name2
    // of the table.
    const std::string lic = std::to_string(RowIdOf(*card.LicStore, "LICENCE_NUMBER", "35Л01-0001"));
    const std::string kpp = std::to_string(RowIdOf(*card.KppStore, "KPP", "352501002"));
    struct TCase {
        const char* Name;
        std::string Name2; // the name when it needs a row ID
        const char* Row;
        const char* Message; // "" when merged
        nucpack::TNDataStore* Store;
        int Added;
    };
    // All rows run on one card, so their order counts. The second repeats licence 35Л01-0001 and
    // is refused; the third changes that very row to 35Л01-0002, after which there would be
    // nothing left to repeat. A suffix that is no number ("77x", "abc") and a number without a row
    // (999) both end in the list's "not found" message. ORG_CREDENTIALS_Insert and Category are
    // accepted without a message and add nothing.
    const TCase cases[] = {
        {"Licence", "", R"(<ORGLICENCE LICTYPE_ID="2" LICENCE_NUMBER="Л-2"/>)", "", card.LicStore, 1},
        {"Licence", "", R"(<ORGLICENCE LICTYPE_ID="1" LICENCE_NUMBER="35Л01-0001"/>)", organizations::SDupLicence,
         card.LicStore, 0},
        {"", "Licence_" + lic, R"(<ORGLICENCE LICTYPE_ID="1" LICENCE_NUMBER="35Л01-0002"/>)", "", card.LicStore, 0},
        {"Licence_77x", "", R"(<ORGLICENCE LICTYPE_ID="1"/>)", organizations::SLicenceRowNotFound, card.LicStore, 0},
        {"ORGKPP", "", R"(<ORGKPP ORG_ID="1" KPP="352501001"/>)", organizations::SKppIsMainKpp, card.KppStore, 0},
        {"", "ORGKPP_" + kpp, R"(<ORGKPP ORG_ID="1" KPP="352501001"/>)", organizations::SKppIsMainKpp, card.KppStore,
         0},
        {"ORGKPP", "", R"(<ORGKPP ORG_ID="1" KPP="352501002"/>)", organizations::SDupKpp, card.KppStore, 0},
        {"ORGKPP", "", R"(<ORGKPP ORG_ID="1" KPP="352501003"/>)", "", card.KppStore, 1},
        {"ORGKPP_999", "", R"(<ORGKPP ORG_ID="1" KPP="352501004"/>)", organizations::SKppRowNotFound, card.KppStore, 0},
        {"ORGBUDGETDET", "", R"(<ORGBUDGETDET BUDGET_ID="12" CODE_FK="01"/>)", organizations::SDupBudgetDet,
         card.BudgetDetStore, 0},
        {"ORGBUDGETDET", "", R"(<ORGBUDGETDET BUDGET_ID="12" CODE_FK="02"/>)", "", card.BudgetDetStore, 1},
        {"ORGBUDGETDET_abc", "", R"(<ORGBUDGETDET BUDGET_ID="12"/>)", organizations::SBudgetDetRowNotFound,
         card.BudgetDetStore, 0},
        {"ORGOKVED", "", R"(<ORGOKVED CODE="84.11.21"/>)", organizations::SOkvedIsMainOkved, card.ndsOrgOkved, 0},
        {"ORGOKVED", "", R"(<ORGOKVED CODE="84.11.31"/>)", organizations::SDupOkved, card.ndsOrgOkved, 0},
        {"ORGOKVED", "", R"(<ORGOKVED CODE="85.11"/>)", "", card.ndsOrgOkved, 1},
        {"ORG_CREDENTIALS", "", R"(<ORG_CREDENTIALS LineRowId="0" CREDENTIALS_ID="2" CREDENTIALS_ORG_ID="2"/>)", "",
         card.ndsCredentials, 1},
        {"ORG_CREDENTIALS", "", R"(<ORG_CREDENTIALS LineRowId="999" CREDENTIALS_ID="3"/>)",
         organizations::SCredentialRowNotFound, card.ndsCredentials, 0},
        {"ORG_CREDENTIALS", "", R"(<ORG_CREDENTIALS LineRowId="x" CREDENTIALS_ID="3"/>)",
         organizations::SCredentialRowNotFound, card.ndsCredentials, 0},
        {"ORG_CREDENTIALS_Insert", "", R"(<ORG_CREDENTIALS LineRowId="0" CREDENTIALS_ID="4"/>)", "",
         card.ndsCredentials, 0},
        {"Category", "", R"(<M_ORGCATEGORY CATEGORY_ID="1"/>)", "", card.LicStore, 0},
    };
    for (const TCase& c : cases) {
        // Tests the first character: an empty Name means that the name with the row ID is in
        // Name2.
        const std::string name = *c.Name ? std::string(c.Name) : c.Name2;
        const int before = c.Store->GetRecordCount();
        // Cleared for each row, so that the flag seen afterwards comes from this merge and not
        // from an earlier one.
        card.SetIsModified(false);
        EXPECT_EQ(Merge(card, name, c.Row), c.Message) << name << " " << c.Row;
        EXPECT_EQ(c.Store->GetRecordCount(), before + c.Added) << name << " " << c.Row;
        // The flag is checked only where a row was added. Merged rows that add none include
        // Category, which leaves the list as it is, so nothing is claimed for them.
        if (!*c.Message && c.Added) {
            EXPECT_TRUE(card.IsModified()) << name;
        }
    }
    // An edited row doesn't change the count, so the new number in the column is the proof that
    // the edit arrived.
    EXPECT_THAT(Column(*card.LicStore, "LICENCE_NUMBER"), ::testing::Contains("35Л01-0002"));
    // A new credential gets an ID of its own.
    EXPECT_NE(card.ndsCredentials->GetAsString(card.ndsCredentials->GetRecordCount() - 1, "ID"), "");
}

// The flags go up although the row isn't found and the list stays as it was, so the refusal must
// not be taken as "nothing happened". For accounts the child may have stored its data before the
// card sees the row.
TEST_F(OrgDocumentTabsTest, AccountsAndPersonsRaiseTheirFlagsEvenWhenTheRowIsRefused)
{
    TOrgDocumentForm& card = Load(1);
    EXPECT_EQ(Merge(card, "Account_12", R"(<ACCOUNT ACCOUNT_NUMBER="1"/>)", 12), organizations::SAccountRowNotFound);
    EXPECT_TRUE(card.AccountsChanged);
    EXPECT_EQ(Merge(card, "Respperson_99", R"(<RESPPERSON FIO="Кто-то"/>)"), organizations::SPersonRowNotFound);
    EXPECT_TRUE(card.ResppersonsChanged);

    // A new account takes the ID its card stored it under.
    EXPECT_EQ(Merge(card, "Account", R"(<ORGACCOUNT ID="-5" ACCOUNT_NUMBER="40702810000000000099"/>)", 555), "");
    // The element said -5 and the child ID passed along was 555; the list must hold the latter.
    EXPECT_THAT(Column(*card.AccountStore, "ID"), ::testing::Contains("555"));
}

// The three rows are merged into the same account one after another, so each starts from the
// bindings the one before it left.
TEST_F(OrgDocumentTabsTest, AnEditedAccountKeepsItsBindingsUnlessItsCardSendsSome)
{
    TOrgDocumentForm& card = Load(1);
    const std::string name = "Account_" + std::to_string(RowIdOf(*card.AccountStore, "ID", "1001001"));
    // Gathers the ACCOUNT_ID of the bindings that belong to account 1001001, in store order;
    // bindings of other accounts share the same store and are skipped.
    const auto bindings = [&] {
        std::vector<std::string> ids;
        for (int i = 0; i < card.BudgAccountStore->GetRecordCount(); ++i)
            if (card.BudgAccountStore->GetAsString(i, "ORGACCOUNT_ID") == "1001001")
                ids.push_back(card.BudgAccountStore->GetAsString(i, "ACCOUNT_ID"));
        return ids;
    };
    struct TCase {
        const char* Row;
        std::vector<std::string> Bindings;
    };
    // A missing list and an empty one mean different things. Without a BUDGACCOUNTS element the
    // bindings 1 and 2 stay, with one inside they are replaced by 4, and with an empty element all
    // of them go.
    const TCase cases[] = {
        {R"(<ACCOUNT ID="1001001" ACCOUNT_NUMBER="03234643190000000001"/>)", {"1", "2"}},
        {R"(<ACCOUNT ID="1001001"><BUDGACCOUNTS><BUDGACCOUNTS ACCOUNT_ID="4" ID="9"/></BUDGACCOUNTS></ACCOUNT>)",
         {"4"}},
        {R"(<ACCOUNT ID="1001001"><BUDGACCOUNTS/></ACCOUNT>)", {}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Merge(card, name, c.Row, 1001001), "") << c.Row;
        EXPECT_EQ(bindings(), c.Bindings) << c.Row;
    }
    // The other account's bindings were never touched.
    EXPECT_THAT(Column(*card.BudgAccountStore, "ORGACCOUNT_ID"), ::testing::Contains("1001004"));
}

TEST_F(OrgDocumentTabsTest, OnlyOneActualPersonPerNegativeAppointment)
{
    TOrgDocumentForm& card = Load(1);
    // Numbers the documents: every call of person gives the next ID, -71, -72 and so on. Without
    // it the persons would repeat each other's documents and be refused for that and not for the
    // appointment.
    int doc = 0;
    const auto person = [&doc](const char* appointment, const char* actual) {
        return std::string("<RESPPERSON FIO=\"Лицо\" APPOINTMENT_ID=\"") + appointment + "\" ACTUAL_FLAG=\"" + actual +
               "\"><RESPPERSONDOCS><RESPPERSONDOCS ID=\"-7" + std::to_string(++doc) +
               "\" NAME=\"Паспорт\"/></RESPPERSONDOCS></RESPPERSON>";
    };
    ASSERT_EQ(Merge(card, "Respperson", person("-1", "1")), "");
    // The new person is the last record. Its element had no ID, so the one read on the next line
    // was given to it by the card.
    const int persons = card.Respperson->GetRecordCount();
    const std::string first = card.Respperson->GetAsString(persons - 1, "ID");
    // Its document follows it.
    EXPECT_THAT(Column(*card.RespPersonDocsStore, "RESPPERSON_ID"), ::testing::Contains(first));

    struct TCase {
        std::string Name;
        std::string Row;
        bool Refused;
    };
    // Built before the loop adds more persons, so it names the actual person merged above.
    const std::string own = "Respperson_" + std::to_string(card.Respperson->GetRowID(persons - 1));
    // With an actual person at appointment -1 in the list, a second actual one is refused and a
    // non-actual one is taken. Appointment 5 may have two actual persons. The last row is an edit
    // of the actual person, which must not be counted as its own rival.
    const TCase cases[] = {
        {"Respperson", person("-1", "1"), true},
        {"Respperson", person("-1", "0"), false},
        {"Respperson", person("5", "1"), false},
        {"Respperson", person("5", "1"), false}, // positive appointments are exempt
        {own, person("-1", "1"), false},         // the actual person itself, saved again
    };
    for (const TCase& c : cases) {
        const int before = card.Respperson->GetRecordCount();
        xml::Element r = Row(c.Row);
        bool plain = false;
        // ENError has its own handler in front of the general one, so an input error is reported
        // as a failure and can't pass for the plain exception expected here.
        try {
            card.MergeChildRow(c.Name, r, 0);
        } catch (const nucpack::ENError&) {
            ADD_FAILURE() << "an input error instead of a plain one";
        } catch (const rtl::Exception& e) {
            plain = true;
            EXPECT_EQ(std::string(e.what()), organizations::SSecondActualPerson);
        }
        EXPECT_EQ(plain, c.Refused) << c.Name << c.Row;
        // The list grows by one only for an accepted row under the bare name. A refused row adds
        // nothing, and a name with a row ID changes its row in place.
        EXPECT_EQ(card.Respperson->GetRecordCount(), before + (c.Refused || c.Name != "Respperson" ? 0 : 1));
    }

    // A person whose document repeats a stored one is refused whole: neither
    // the person nor any document changes.
    const int persons2 = card.Respperson->GetRecordCount(), docs = card.RespPersonDocsStore->GetRecordCount();
    // Document 1001007 already belongs to person 1001006. Only the fact of a refusal is checked,
    // not its wording; the counts below show that the person wasn't added ahead of the document
    // check.
    EXPECT_NE(Merge(card, "Respperson",
                    R"(<RESPPERSON FIO="Двойник"><RESPPERSONDOCS><RESPPERSONDOCS ID="1001007"/></RESPPERSONDOCS>)"
                    R"(</RESPPERSON>)"),
              "");
    EXPECT_EQ(card.Respperson->GetRecordCount(), persons2);
    EXPECT_EQ(card.RespPersonDocsStore->GetRecordCount(), docs);
    const std::string edited = "Respperson_" + std::to_string(RowIdOf(*card.Respperson, "ID", "1001006"));
    // The same rule for an edit: ID -71 stands twice in one row. The old name and the old document
    // must both be there afterwards, so the person's fields may not be written before all
    // documents are accepted.
    EXPECT_NE(Merge(card, edited,
                    R"(<RESPPERSON ID="1001006" FIO="Другая"><RESPPERSONDOCS><RESPPERSONDOCS ID="-71"/>)"
                    R"(<RESPPERSONDOCS ID="-71"/></RESPPERSONDOCS></RESPPERSON>)"),
              "");
    EXPECT_THAT(Column(*card.Respperson, "FIO"), ::testing::Contains("Иванова Мария Сергеевна"));
    EXPECT_EQ(card.RespPersonDocsStore->GetRecordCount(), docs);
    EXPECT_THAT(Column(*card.RespPersonDocsStore, "ID"), ::testing::Contains("1001007"));
}

// Goes the whole way through the child card: New, filling in, OK. The same number is sent twice,
// and the second pass has to end in the message and leave the list one row longer than at the
// start.
TEST_F(OrgDocumentTabsTest, ALicenceCardsAnswerIsMergedAndARepeatedLicenceIsRefusedOnItsCard)
{
    TOrgDocumentForm& card = Load(1);
    const int before = card.LicStore->GetRecordCount();
    for (const char* number : {"35Л01-0099", "35Л01-0099"}) {
        Press(card, "NewLicAction");
        auto child = ChildOf(card, "Licence");
        ASSERT_TRUE(child);
        auto& lic = dynamic_cast<organizations::TOrgLicenceDocumentForm&>(WindowOf(child.Get()));
        lic.LicTypeEdit->SetKeyValue(rtl::Variant(1LL));
        testsupport::TypeInto(lic, "NumberEdit", number);
        // On the first pass the count still equals before and no message is expected; on the
        // second it is one higher. The expectation has to be set before OK is pressed, because the
        // message comes up during the press.
        if (card.LicStore->GetRecordCount() > before)
            ExpectMessage(organizations::SDupLicence);
        Press(lic, "OKButton");
    }
    EXPECT_EQ(card.LicStore->GetRecordCount(), before + 1);
    EXPECT_TRUE(card.IsModified());
    EXPECT_TRUE(card.ApplyAction->Enabled());
}

// ---- deleting -------------------------------------------------------------------------------

TEST_F(OrgDocumentTabsTest, AnAccountIsDeletedOnlyWhenTheServerAllowsIt)
{
    struct TCase {
        const char* Account;
        const char* Fail;  // the check fails with this text ("" it does not)
        const char* Reply; // the check's reply ("" the server's own)
        const char* Message;
        bool Deleted;
    };
    // Account 1001001 is refused and 1001004 allowed by the server's own answer. The prepared
    // replies show that no_delete_account="1" refuses even an account otherwise allowed, that "0"
    // permits it, and that a failed check deletes nothing and shows the error. A null Message
    // means that nothing follows the question.
    const TCase cases[] = {
        {"1001001", "", "", organizations::SAccountUsedInDocs, false},
        {"1001004", "Нет связи с сервером", "", "Нет связи с сервером", false},
        {"1001004", "", R"(<RESULT no_delete_account="1"/>)", organizations::SAccountUsedInDocs, false},
        {"1001004", "", "", nullptr, true},
        {"1001004", "", R"(<RESULT no_delete_account="0"/>)", nullptr, true},
    };
    for (const TCase& c : cases) {
        // Each case loads the organization again. The deletion isn't saved, so account 1001004 is
        // back for the case after the one that removed it.
        TOrgDocumentForm& card = LoadWithoutPrimary();
        card.SetIsModified(false);
        ASSERT_TRUE(card.cds->Locate("ID", rtl::Variant(std::string(c.Account))));
        if (*c.Fail)
            server.Fail("ORG", "check_delete_account", c.Fail);
        if (*c.Reply)
            server.Reply("ORG", "check_delete_account", c.Reply);
        // The question comes first and the refusal, if there is one, second, since the server is
        // asked only after the user has agreed.
        ExpectMessage(organizations::SDeleteRecordQuery, vcl::IDOK);
        if (c.Message)
            ExpectMessage(c.Message);
        // Drops what loading the card sent, so the requests counted below come from the press
        // alone.
        server.ClearRequests();
        Press(card, "DeleteAction");
        user.Verify();
        const auto requests = RequestsTo("ORG", "check_delete_account");
        ASSERT_EQ(requests.size(), 1u) << c.Account;
        EXPECT_THAT(requests.front(),
                    HasSubstr(std::string("<REFERENCE ref_name=\"ORG\" action=\"check_delete_account\""
                                          " check_delete_account=\"1\" ID=\"") +
                              c.Account + "\""));
        // The account must be gone from the list exactly when Deleted is set: Value turns the
        // matcher into a bool, and the negation makes it "not found".
        EXPECT_EQ(!::testing::Value(Column(*card.AccountStore, "ID"), ::testing::Contains(c.Account)), c.Deleted)
            << c.Account << c.Reply << c.Fail;
        // A refused or failed deletion leaves the card unmodified, so it asks for no saving.
        EXPECT_EQ(card.IsModified(), c.Deleted);
    }
}

// The row's open card is asked first, before the user and before the server. When it won't close,
// the deletion ends there: no question is expected in the loop, and no check may have been sent by
// the end of it.
TEST_F(OrgDocumentTabsTest, ARowWhoseCardWillNotCloseIsNeitherAskedForNorDeleted)
{
    TOrgDocumentForm& card = LoadWithoutPrimary();
    struct TCase {
        const char* Action;
        nucpack::TNDataSet* List;
        const char* Prefix;
        nucpack::TNDataStore* Store;
    };
    const TCase cases[] = {
        {"DeleteAction", card.cds, "Account", card.AccountStore},
        {"DeleteLicAction", card.cdsLic, "Licence", card.LicStore},
        {"ResppersonDeleteAction", card.cdsRespperson, "Respperson", card.Respperson},
        {"BudgetDetDeleteAction", card.cdsBudgetDet, "ORGBUDGETDET", card.BudgetDetStore},
        {"KppDeleteAction", card.cdsKpp, "ORGKPP", card.KppStore},
    };
    for (const TCase& c : cases) {
        c.List->First();
        auto stubborn = com::MakeComObject<TStubbornChild>();
        const std::string name = std::string(c.Prefix) + "_" + std::to_string(c.List->GetRowID());
        // Puts the stub in under the name the row's own card would have, which is the name the
        // delete action looks for. OleCheck turns a failed result into an exception, so a stub
        // that wasn't accepted can't go unnoticed.
        com::OleCheck(Obj(card)->Set_Children(name, stubborn.Get()));
        const int before = c.Store->GetRecordCount();
        Press(card, c.Action);
        EXPECT_EQ(stubborn->Asked, 1) << c.Action;
        EXPECT_EQ(c.Store->GetRecordCount(), before) << c.Action;
    }
    EXPECT_TRUE(RequestsTo("ORG", "check_delete_account").empty());
    EXPECT_FALSE(card.ResppersonsChanged);

    // The KPP question has no blank before its mark; a deleted person marks
    // the persons changed.
    card.cdsKpp->First();
    // Takes the stubborn child away again, so the row counts as having no open card and the
    // deletion gets as far as the question.
    com::OleCheck(Obj(card)->Set_Children("ORGKPP_" + std::to_string(card.cdsKpp->GetRowID()), nullptr));
    user.ExpectExactMessage(organizations::SDeleteKppQuery, vcl::IDOK);
    Press(card, "KppDeleteAction");
    EXPECT_EQ(card.KppStore->GetRecordCount(), 0);
    card.cdsRespperson->First();
    com::OleCheck(Obj(card)->Set_Children("Respperson_" + std::to_string(card.cdsRespperson->GetRowID()), nullptr));
    // Cancel comes first to show that the flag follows the deletion and not the press; the same
    // action with OK then sets it.
    user.ExpectExactMessage(organizations::SDeleteRecordQuery, vcl::IDCANCEL);
    Press(card, "ResppersonDeleteAction");
    EXPECT_FALSE(card.ResppersonsChanged);
    user.ExpectExactMessage(organizations::SDeleteRecordQuery, vcl::IDOK);
    Press(card, "ResppersonDeleteAction");
    EXPECT_TRUE(card.ResppersonsChanged);
}

// ---- reloading the persons ------------------------------------------------------------------

TEST_F(OrgDocumentTabsTest, ReloadingThePersonsTakesTheServersOnlyWhenTheWholeLoadSucceeds)
{
    // One unsaved person is merged first, so each outcome can be read from the list: the count
    // stays when the reload doesn't take place, and the person disappears when it does.
    TOrgDocumentForm& card = Load(1);
    ASSERT_EQ(Merge(card, "Respperson", R"(<RESPPERSON FIO="Новое лицо" APPOINTMENT_ID="2"/>)"), "");
    const int changed = card.Respperson->GetRecordCount();
    ASSERT_TRUE(card.ResppersonsChanged);

    // No: nothing asked of the server.
    server.ClearRequests();
    ExpectMessage(organizations::SReloadPersonsQuery, vcl::IDNO);
    Press(card, "ResppersonRefreshAction");
    EXPECT_TRUE(RequestsTo("RESPPERSON", "load").empty());
    EXPECT_EQ(card.Respperson->GetRecordCount(), changed);
    EXPECT_TRUE(card.ResppersonsChanged);

    // The load fails: the list and the flag stay.
    server.Fail("RESPPERSON", "load", "Сервер недоступен");
    // Two messages in this order, the question and then the server's error, since the load starts
    // only after Yes.
    ExpectMessage(organizations::SReloadPersonsQuery, vcl::IDYES);
    ExpectMessage("Сервер недоступен");
    Press(card, "ResppersonRefreshAction");
    EXPECT_EQ(card.Respperson->GetRecordCount(), changed);
    EXPECT_TRUE(card.ResppersonsChanged);

    // Yes: the server's persons with their addresses, the flag clear.
    ExpectMessage(organizations::SReloadPersonsQuery, vcl::IDYES);
    Press(card, "ResppersonRefreshAction");
    const auto loads = RequestsTo("RESPPERSON", "load");
    // The log was last cleared before the "No" answer, so it also holds the failed load; the last
    // entry is the one that succeeded.
    ASSERT_FALSE(loads.empty());
    EXPECT_THAT(loads.back(), HasSubstr("ORG_ID"));
    // Compared as a whole list: the merged person is gone, so the reload replaces the rows and
    // doesn't add to them.
    EXPECT_EQ(Column(*card.Respperson, "FIO"), std::vector<std::string>{"Иванова Мария Сергеевна"});
    EXPECT_EQ(Column(*card.Respperson, "EMAIL"), std::vector<std::string>{"ivanova@findep.vologda.example"});
    EXPECT_FALSE(card.ResppersonsChanged);

    // A new organization only empties its list, without asking the server.
    TOrgDocumentForm& fresh = OpenNew();
    ASSERT_EQ(Merge(fresh, "Respperson", R"(<RESPPERSON FIO="Лицо"/>)"), "");
    // Cleared by hand because the merge above raised it. With the flag down the refresh asks no
    // question, and none is expected here.
    fresh.ResppersonsChanged = false;
    server.ClearRequests();
    Press(fresh, "ResppersonRefreshAction");
    EXPECT_EQ(fresh.Respperson->GetRecordCount(), 0);
    EXPECT_TRUE(RequestsTo("RESPPERSON", "load").empty());
}

// ---- actuality for all financial organs -----------------------------------------------------

TEST_F(OrgDocumentTabsTest, ActualityForAllFinancialOrgansSetsTheBoxOnlyWhenTheServerSucceeded)
{
    struct TCase {
        const char* Action;
        bool BoxBefore;
        const char* Reply; // "" the server's own
        const char* Fail;
        bool BoxAfter;
    };
    // The box follows the server's word. SUCCEED="0", a RESULT without the attribute and a failed
    // call all leave it as it was, whichever way the action would have turned it.
    const TCase cases[] = {
        {"SetActualAllAction", false, "", "", true},
        {"DisableActualAllAction", true, "", "", false},
        {"SetActualAllAction", false, R"(<RESULT SUCCEED="0"/>)", "", false},
        {"DisableActualAllAction", true, R"(<RESULT/>)", "", true},
        {"SetActualAllAction", false, "", "Отказано", false},
    };
    for (const TCase& c : cases) {
        TOrgDocumentForm& card = Load(1);
        card.cbContractor->SetChecked(c.BoxBefore);
        if (*c.Reply)
            server.Reply("ORG", "change_actual_for_all_fo", c.Reply);
        if (*c.Fail) {
            server.Fail("ORG", "change_actual_for_all_fo", c.Fail);
            ExpectMessage(c.Fail);
        }
        // Forgets the requests of loading, so exactly one has to remain after the press.
        server.ClearRequests();
        Press(card, c.Action);
        user.Verify();
        EXPECT_EQ(card.cbContractor->Checked(), c.BoxAfter) << c.Action << c.Reply << c.Fail;
        const auto requests = RequestsTo("ORG", "change_actual_for_all_fo");
        ASSERT_EQ(requests.size(), 1u);
        // Both actions send the same request for the organization and differ only in SUB_ACTION,
        // "set" or "disable".
        EXPECT_THAT(requests.front(), HasSubstr(std::string("<ORG ID=\"1\" SUB_ACTION=\"") +
                                                (std::string(c.Action) == "SetActualAllAction" ? "set" : "disable") +
                                                "\" action=\"change_actual_for_all_fo\""));
    }
    TOrgDocumentForm& fresh = OpenNew();
    fresh.UpdateActions();
    EXPECT_FALSE(fresh.SetActualAllAction->Enabled());
    EXPECT_FALSE(fresh.DisableActualAllAction->Enabled());
    EXPECT_EQ(fresh.cbContractor->PopupMenu(), fresh.ChangeActualMenu);
}

// ---- GIS GMP --------------------------------------------------------------------------------

TEST_F(OrgDocumentTabsTest, LockingRolesAskBeforeClearingAChiefAdministratorAndLockItOnceStored)
{
    TOrgDocumentForm& card = Load(1);
    // The code is the same "X" for every role, so the different behaviour of 14001 and 14002 below
    // can come only from the ID.
    const auto role = [](const char* id) {
        return Row(std::string("<ORGROLESGIS ROLEGISGMP_ID=\"") + id + "\" ROLEGISGMP_CODE=\"X\"/>");
    };
    // Plays the second half of a role change. RolesGisGmpChanged sees a role before it is in the
    // list and may refuse it; UpdateMainAdminEdits then works from the roles that are stored.
    const auto store = [&](const char* id) {
        card.ndsRolesGisGmp->AddXMLRow(role(id));
        card.UpdateMainAdminEdits();
    };
    EXPECT_FALSE(card.edtMainAdmin->ReadOnly()) << "the sample's role locks nothing";

    // The accruals field holds a value: asked; No keeps it, Yes clears it.
    card.edtMainAdmin->SetKeyValue(rtl::Variant(2LL));
    ExpectMessage(organizations::SClearMainAdmin, vcl::IDNO);
    xml::Element gan = role("14001");
    // EAbort is the silent exception of the runtime library: the user has already answered, so no
    // further message is due, and the caller is stopped before it stores the role.
    EXPECT_THROW(card.RolesGisGmpChanged(gan), rtl::EAbort);
    EXPECT_FALSE(card.edtMainAdmin->IsEmpty());
    ExpectMessage(organizations::SClearMainAdmin, vcl::IDYES);
    // With Yes the field is emptied at once, before the role is stored, while the lock comes only
    // with UpdateMainAdminEdits.
    card.RolesGisGmpChanged(gan);
    EXPECT_TRUE(card.edtMainAdmin->IsEmpty());
    store("14001");
    EXPECT_TRUE(card.edtMainAdmin->ReadOnly());

    // "Главный администратор платежей": no question, cleared and locked
    // once stored.
    card.edtMainAdminPayments->SetKeyValue(rtl::Variant(3LL));
    xml::Element payments = role("14002");
    // For this role the first half leaves the value alone; clearing and locking both happen when
    // the stored roles are applied.
    card.RolesGisGmpChanged(payments);
    EXPECT_FALSE(card.edtMainAdminPayments->IsEmpty());
    store("14002");
    EXPECT_TRUE(card.edtMainAdminPayments->IsEmpty());
    EXPECT_TRUE(card.edtMainAdminPayments->ReadOnly());
    // Each role locks its own field: with 14001 and 14002 both stored, the requests field is still
    // free.
    EXPECT_FALSE(card.edtMainAdminRequests->ReadOnly());

    // The last locking role gone: editable again, still empty.
    card.ndsRolesGisGmp->DeleteRow(card.ndsRolesGisGmp->GetRecordCount() - 1);
    // The locks are worked out anew from the remaining roles, so a lock is lifted as well as set.
    // The cleared value isn't brought back.
    card.UpdateMainAdminEdits();
    EXPECT_FALSE(card.edtMainAdminPayments->ReadOnly());
    EXPECT_TRUE(card.edtMainAdminPayments->IsEmpty());
}

// No role is involved here: view mode alone has to keep the three fields locked, so the update of
// the locks may not open them when it finds no locking role.
TEST_F(OrgDocumentTabsTest, AViewOnlyCardKeepsTheChiefAdministratorsReadOnly)
{
    // Set before the card is loaded; the ASSERT below makes sure that this access really led to
    // view mode before anything is concluded from it.
    server.AppServer().SetAccess("ORG.1", 1);
    TOrgDocumentForm& view = Load(1);
    ASSERT_EQ(view.CurMode(), deskpack::cmView);
    for (deskpack::TReferenceEdit* edit : {view.edtMainAdmin, view.edtMainAdminRequests, view.edtMainAdminPayments})
        EXPECT_TRUE(edit->ReadOnly()) << edit->Name();
}

// ---- the small handlers ---------------------------------------------------------------------

TEST_F(OrgDocumentTabsTest, ServiceConsumerFiltersKeysTakesCitizenship643AndPadsTheCountryCode)
{
    TOrgDocumentForm& card = Load(1);
    card.PageControl->SetActivePage(card.tsRisou);
    struct TCase {
        const char* Edit;
        const char* Typed;
        const char* Kept;
    };
    // The document number keeps digits and capital letters, Latin and Cyrillic, and drops small
    // letters and the hyphen: of "б-Z" only "Z" is left. The SNILS keeps the digits, so "12a3"
    // becomes "123".
    const TCase cases[] = {
        {"edtRISOU_DOC_NUMBER", "ab12", "12"},
        {"edtRISOU_DOC_NUMBER", "AБ12Ё", "AБ12Ё"},
        {"edtRISOU_DOC_NUMBER", "б-Z", "Z"},
        {"edtRISOU_SNILS", "12a3", "123"},
    };
    for (const TCase& c : cases) {
        testsupport::TypeInto(card, c.Edit, c.Typed);
        EXPECT_EQ(testsupport::Find<vcl::TCustomEdit>(card, c.Edit).Text(), c.Kept) << c.Edit << " " << c.Typed;
    }

    card.edtRISOU_COUNTRY_ID->SetKeyValue(rtl::Variant(std::string("112")));
    // Setting the index in code raises no change event in the VCL, so the handler is called by
    // hand on the next line.
    card.cmbRISOU_DOC_TYPE->SetItemIndex(card.SelectRisouDocType("22"));
    card.cmbRISOU_DOC_TYPEChange(card.cmbRISOU_DOC_TYPE);
    // Document type 22 overwrites the country 112 with 643; type 01 further down leaves 112 in
    // place.
    EXPECT_EQ(rtl::VarToStr(card.edtRISOU_COUNTRY_ID->KeyValue()), "643");
    card.edtRISOU_COUNTRY_ID->SetKeyValue(rtl::Variant(std::string("112")));
    card.cmbRISOU_DOC_TYPE->SetItemIndex(card.SelectRisouDocType("01"));
    card.cmbRISOU_DOC_TYPEChange(card.cmbRISOU_DOC_TYPE);
    EXPECT_EQ(rtl::VarToStr(card.edtRISOU_COUNTRY_ID->KeyValue()), "112");

    // A choice from the reference is padded with zeros to three characters: "40" becomes "040",
    // while "643" is long enough and stays as it is.
    auto chosen = com::MakeComObject<TChosenCountry>();
    chosen->Key = "40";
    card.edtRISOU_COUNTRY_ID->TakeChoice(chosen.Get());
    EXPECT_EQ(rtl::VarToStr(card.edtRISOU_COUNTRY_ID->KeyValue()), "040");
    chosen->Key = "643";
    card.edtRISOU_COUNTRY_ID->TakeChoice(chosen.Get());
    EXPECT_EQ(rtl::VarToStr(card.edtRISOU_COUNTRY_ID->KeyValue()), "643");
}

TEST_F(OrgDocumentTabsTest, AccountNumbersBranchTypesAndPagesShowAsTheirTabsSay)
{
    struct TNumber {
        int Type;
        const char* Stored;
        const char* Shown;
    };
    // Types 2 and 4 are cut into groups of 5, 3, 1, 4 and 7 characters, twenty in all: 40701, 810,
    // 0, 0000, 0000001. Types 3 and 5 are cut after 2, 2 and 1, with the rest in one piece,
    // letters included. Type 1 isn't grouped, and an empty number stays empty instead of becoming
    // a row of dots.
    const TNumber numbers[] = {
        {2, "40701810000000000001", "40701.810.0.0000.0000001"},
        {4, "40204810500000000103", "40204.810.5.0000.0000103"},
        {3, "03234643190", "03.23.4.643190"},
        {5, "0323464319a", "03.23.4.64319a"},
        {1, "40701810000000000001", "40701810000000000001"},
        {2, "", ""},
    };
    for (const TNumber& n : numbers)
        EXPECT_EQ(TOrgDocumentForm::AccountNumberText(n.Type, n.Stored), n.Shown) << n.Type << " " << n.Stored;

    struct TSister {
        const char* Value;
        const char* Text;
    };
    // No value and "0" mean the same type; a value outside the known ones gives an empty text and
    // no error.
    const TSister sisters[] = {{"", "филиал"},
                               {"0", "филиал"},
                               {"1", "представительство"},
                               {"2", "обособленное структурное подразделение"},
                               {"3", ""}};
    for (const TSister& s : sisters)
        EXPECT_EQ(TOrgDocumentForm::SisterTypeText(s.Value), s.Text) << s.Value;

    TOrgDocumentForm& card = Load(1);
    // The list shows the stored account of type 2 in its groups.
    ASSERT_TRUE(card.cds->Locate("ID", rtl::Variant(std::string("1001004"))));
    EXPECT_EQ(card.cds->FieldByName("ACCOUNT_NUMBER").DisplayText(), "40701.810.0.0000.0000001");
    // The grouping exists only in the display; the field itself keeps the bare digits.
    EXPECT_EQ(card.cds->FieldByName("ACCOUNT_NUMBER").AsString(), "40701810000000000001");

    // The page actions stop at both ends and don't wrap round: Prev on page 0 and Next on the last
    // page leave the page where it is.
    card.PageControl->SetActivePageIndex(0);
    Press(card, "PrevAction");
    EXPECT_EQ(card.PageControl->ActivePageIndex(), 0);
    Press(card, "NextAction");
    EXPECT_EQ(card.PageControl->ActivePageIndex(), 1);
    card.PageControl->SetActivePageIndex(card.PageControl->PageCount() - 1);
    Press(card, "NextAction");
    EXPECT_EQ(card.PageControl->ActivePageIndex(), card.PageControl->PageCount() - 1);
    Press(card, "PrevAction");
    EXPECT_EQ(card.PageControl->ActivePageIndex(), card.PageControl->PageCount() - 2);
}

TEST_F(OrgDocumentTabsTest, TheTabsGridsShowTheLookedUpAndComputedColumns)
{
    TOrgDocumentForm& card = Load(1);
    // A bank account names its bank as keeper; flags read "Да"/"Нет".
    card.AccountStore->SetValue(1, "DISTRIBUTIVE_FLAG", rtl::Variant(2LL));
    // Written straight to the second record of the store, before the rows are read, so rows[1]
    // below shows these values and rows[0] the sample's own.
    card.AccountStore->SetValue(1, "BUDGET_FLAG", rtl::Variant(1LL));
    // The order of the titles gives the column numbers used below: 4 is the budget column, 5 and 6
    // the bank, 12 the last one.
    EXPECT_EQ(card.Grid->DisplayTitles(),
              (std::vector<std::string>{"Тип", "Счет", "Название", "Тип актива", "Бюджетный", "БИК",
                                        "Кредитная организация", "Доп. офис", "Дата открытия", "Дата переоформления",
                                        "Дата закрытия/ блокировки", "Валюта", "Распорядительный"}));
    const auto rows = card.Grid->DisplayRows();
    // Must be fatal, since the lines below index into both rows.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], "Счет бюджета в УФК");
    EXPECT_EQ(rows[0][4], "Нет");
    EXPECT_EQ(rows[0][12], "Нет");
    EXPECT_EQ(rows[1][1], "40701.810.0.0000.0000001");
    EXPECT_EQ(rows[1][4], "Да");
    EXPECT_EQ(rows[1][5], "044525101");
    EXPECT_EQ(rows[1][6], "АКБ «Северный кредит» (ПАО)");
    EXPECT_EQ(rows[1][12], "Да");

    // Persons: only 1 is actual.
    for (const char* flag : {"2", ""}) {
        // An empty flag is written as Null and not as an empty string. Value 2 reads "Нет" here,
        // whereas the same 2 reads "Да" in the last account column, so the two flags can't share
        // one rule.
        card.Respperson->SetValue(0, "ACTUAL_FLAG", *flag ? rtl::Variant(std::string(flag)) : rtl::Variant::Null());
        EXPECT_EQ(card.ResppersonGrid->DisplayRows().at(0).at(3), "Нет") << flag;
    }
    EXPECT_EQ(card.ResppersonGrid->DisplayRows().at(0).at(0), "Руководитель");
    // Licences by type name, credentials and branches by their books.
    EXPECT_EQ(card.LicGrid->DisplayRows().at(0).at(0), "Медицинская деятельность");
    const auto credentials = card.fr_Credentials->Grid->DisplayRows().at(0);
    EXPECT_EQ(credentials.at(0), "[x]");
    EXPECT_EQ(credentials.at(3), "УФК по Вологодской области");
    EXPECT_FALSE(credentials.at(2).empty());
    const auto sister = card.fr_OrgSisters->Grid->DisplayRows().at(0);
    EXPECT_EQ(sister.at(0), "представительство");
    // The expected caption comes from the same data module the application uses, so the check
    // doesn't depend on the wording in the sample.
    EXPECT_EQ(sister.at(1), deskpack::StdDM().GetOrgCaption(10));
}

TEST_F(OrgDocumentTabsTest, ListChangesTurnApplyOnButNotThePersonsReloadNorInAChangeRequest)
{
    TOrgDocumentForm& card = Load(1);
    struct TCase {
        const char* Name;
        const char* Row;
    };
    const TCase cases[] = {
        {"Licence", R"(<ORGLICENCE LICTYPE_ID="2" LICENCE_NUMBER="Л-9"/>)"},
        {"Respperson", R"(<RESPPERSON FIO="Лицо" APPOINTMENT_ID="3"/>)"},
        {"ORGKPP", R"(<ORGKPP ORG_ID="1" KPP="352501009"/>)"},
        {"ORGBUDGETDET", R"(<ORGBUDGETDET BUDGET_ID="12" CODE_FK="09"/>)"},
    };
    for (const TCase& c : cases) {
        // Switched off before each merge, so an enabled action afterwards is the work of this
        // merge and the UpdateActions after it.
        card.ApplyAction->SetEnabled(false);
        ASSERT_EQ(Merge(card, c.Name, c.Row), "") << c.Name;
        card.UpdateActions();
        EXPECT_TRUE(card.ApplyAction->Enabled()) << c.Name;
    }
    // With the flag down the reload runs without its question. It brings back what the server
    // already has, so there is nothing to apply.
    card.ResppersonsChanged = false;
    card.ApplyAction->SetEnabled(false);
    Press(card, "ResppersonRefreshAction");
    EXPECT_FALSE(card.ApplyAction->Enabled());

    // The same organization opened with the change request parameter. The same licence row as
    // above is merged, so only the kind of card can explain why Apply stays off.
    docs.push_back(kernel->OpenDocument("ORG", "CHANGE_REQUEST=1"));
    auto& request = dynamic_cast<TOrgDocumentForm&>(WindowOf(docs.back().Get()));
    request.Load(1);
    request.Show();
    ASSERT_TRUE(request.ChangeRequest());
    ASSERT_EQ(Merge(request, "Licence", cases[0].Row), "");
    request.UpdateActions();
    EXPECT_FALSE(request.ApplyAction->Enabled());
}

TEST_F(OrgDocumentTabsTest, TheBookkeepingEditShowsItsAccountInTheMaskOfTheAccountsBook)
{
    TOrgDocumentForm& card = Load(1);
    // Without a lookup store the edit couldn't find its accounts, so the test stops here and
    // doesn't fail on the mask.
    ASSERT_TRUE(card.CashOperIncAccEdit->LookupStore()) << "the session has a current budget";
    card.PageControl->SetActivePage(card.BookSheet);
    struct TCase {
        std::int64_t Account; // 0: none
        const char* Mask;
        const char* Shown;
    };
    // In a VCL edit mask the 0 after the first semicolon keeps the blanks out of the stored value,
    // and the last part is the filler for empty places. Account 1 shows its digits in groups of 1,
    // 3, 2 and 3. Account 3 comes next without a mask, so the earlier one has to be removed for
    // "17" to show plainly.
    const TCase cases[] = {{1, "9 999 99 999;0;_", "1 202 11 000"}, {3, "", "17"}, {0, "", ""}};
    for (const TCase& c : cases) {
        if (c.Account)
            card.CashOperIncAccEdit->SetKeyValue(rtl::Variant(static_cast<long long>(c.Account)));
        else
            card.CashOperIncAccEdit->Clear();
        // The mask and text are read only after the click, so it is the click that has to bring
        // them in line with the account just set.
        vcl::user::Click(*card.CashOperIncAccEdit);
        EXPECT_EQ(card.CashOperIncAccMask(), c.Mask) << c.Account;
        EXPECT_EQ(card.CashOperIncAccEdit->Text(), c.Shown) << c.Account;
    }
}

} // namespace

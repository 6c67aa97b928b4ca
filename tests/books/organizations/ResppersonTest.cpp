// The responsible persons as a user works with them: the list by
// organization, the person card from the list and from the organization
// card, the identity document; and one set of persons shared with the
// organizations' records.
#include "books/organizations/OrgDocument_Form.h"
#include "books/organizations/ResppersonDocsDocument_Form.h"
#include "books/organizations/ResppersonDocument_Form.h"
#include "books/organizations/ResppersonList_Form.h"

#include "tests/support/BookSession.h"

#include "platform/vcl/User.h"
#include "platform/xml/XmlDom.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace organizations;
using testsupport::Press;
using testsupport::TypeInto;
using testsupport::WindowOf;

// Sample persons: one of each of the organizations 1, 7 and 12.
constexpr long long kPersonOf7 = 1007006;

// Fixture for the persons' tests. Each open helper keeps the COM object it opened in a member and
// returns the form behind it, so later steps can look up child windows under that member. Opening
// again through the same helper replaces the object held there. The casts are to references: a
// window of another class ends the test with std::bad_cast instead of passing a null on.
class ResppersonTest : public testsupport::TBookSession {
protected:
    // Opens the list in module mode. Empty parameters mean no organization is preset.
    TfrmResppersonList& OpenList(const std::string& params = {})
    {
        module = OpenModule("RESPPERSON", params);
        return dynamic_cast<TfrmResppersonList&>(WindowOf(module.Get()));
    }
    // Opens the list as a selection, which has to be shown before its window is used. The result
    // of Show goes through EXPECT because ASSERT works only in functions returning void.
    TfrmResppersonList& OpenSelection(const std::string& params)
    {
        reference = OpenReference("RESPPERSON", params);
        EXPECT_EQ(reference->Show(), com::S_OK);
        return dynamic_cast<TfrmResppersonList&>(WindowOf(reference.Get()));
    }
    // Gathers the organizations present in the rows the list holds now. Several persons of one
    // organization give one entry, and row order does not matter.
    static std::set<long long> Orgs(TfrmResppersonList& list)
    {
        std::set<long long> orgs;
        // This moves the list's own cursor and leaves it at the end, so a test that needs a
        // certain row must locate it after this call.
        for (list.cds->First(); !list.cds->Eof(); list.cds->Next())
            orgs.insert(list.cdsORG_ID->AsLargeInt());
        return orgs;
    }
    // A person card from the organization card: handed back, not saved.
    TfrmResppersonDocument& OpenFromOrg(const std::string& row)
    {
        doc = OpenDocument("RESPPERSON", row);
        // The recorder is attached before the card is handed to the test, so a save made by the
        // test is counted.
        recorder = com::MakeComObject<testsupport::TEventRecorder>();
        EXPECT_EQ(doc->AddNotifySink(recorder.Get()), com::S_OK);
        return dynamic_cast<TfrmResppersonDocument&>(WindowOf(doc.Get()));
    }
    // The identity document card the person card opened under the name.
    TResppersonDocsDocumentForm& DocCard(TfrmResppersonDocument& card, const std::string& name)
    {
        // The name decides which card is found: the bare child name for a new document, the name
        // with "_" and a row ID for an existing one.
        return dynamic_cast<TResppersonDocsDocumentForm&>(WindowOf(testsupport::Child(card.GetObj(), name).Get()));
    }
    // Fills the five fields the document card insists on, so the next OK is accepted. Only the
    // number varies between callers.
    static void FillDoc(TResppersonDocsDocumentForm& d, const char* number)
    {
        TypeInto(d, "EditNameDoc", "Паспорт");
        TypeInto(d, "EditSerialDoc", "1900");
        TypeInto(d, "EditNumberDoc", number);
        d.MemoGivenOrg->SetText("УМВД");
        TypeInto(d, "NDateEditGiven", "01.02.2020");
    }
    // The stored organization as XML, in which its persons are nested. A missing record gives an
    // empty string, so a search in it fails the check and does not dereference nothing.
    std::string OrgRecord(long long id)
    {
        const auto record = server.AppServer().FindRecord("ORG", id);
        return record ? record->Xml() : std::string();
    }

    // Parent of the person cards opened from a list in module mode.
    com::ComPtr<host::IClientObject> module;
    // The same for a list opened as a selection.
    com::ComPtr<host::IReference> reference;
    // The person card opened on its own, also asked for its record after OK.
    com::ComPtr<host::IDocument> doc;
    // Counts the events sent by the card in doc.
    com::ComPtr<testsupport::TEventRecorder> recorder;
};

// Runs one table through both modes. A bare number or SOFT together with ORG_ID presets the
// organization; ORG_ID alone presets nothing. A module leaves the filter open in each of its rows,
// while a selection leaves it open only for SOFT=1 or empty parameters.
TEST_F(ResppersonTest, TheCallParametersPresetTheOrganizationAndLockTheFilterOutsideModuleMode)
{
    struct TCase {
        bool Module;
        const char* Params;
        long long Preset; // -1: none
        // Whether the user may change the organization filter.
        bool Editable;
    };
    // The pair "ORG_ID=7" shows that preset and lock are separate: in a selection the filter is
    // locked although no organization was taken from the parameters.
    const TCase cases[] = {
        {true, "7", 7, true},
        {true, "ORG_ID=7", -1, true},
        {true, "SOFT=1,ORG_ID=7", 7, true},
        {true, "", -1, true},
        {false, "7", 7, false},
        {false, "ORG_ID=7", -1, false},
        {false, "SOFT=1,ORG_ID=7", 7, true},
        {false, "SOFT=0,ORG_ID=7", 7, false},
        {false, "", -1, true},
    };
    for (const TCase& c : cases) {
        // Names the mode and the parameters in a failure, since the cases share the same checks.
        SCOPED_TRACE(std::string(c.Module ? "module " : "selection ") + "\"" + c.Params + "\"");
        TfrmResppersonList& list = c.Module ? OpenList(c.Params) : OpenSelection(c.Params);
        EXPECT_EQ(list.ModuleMode(), c.Module);
        EXPECT_EQ(list.Caption(), SResppersonListCaption);
        if (c.Preset < 0) {
            EXPECT_TRUE(list.edtOrg->IsEmpty());
        } else {
            // The default of -1 stands for a key that is empty or not a number, so it cannot match
            // a preset of 7.
            EXPECT_EQ(rtl::VarToInt64Def(list.edtOrg->KeyValue(), -1), c.Preset);
            // The preset must already have narrowed the rows, not just filled the edit.
            EXPECT_EQ(Orgs(list), std::set<long long>{c.Preset});
        }
        EXPECT_EQ(list.OrgFilterEditable(), c.Editable);
        // The lock has to reach the controls too: the edit turns read-only and the filter action
        // disappears.
        EXPECT_EQ(list.edtOrg->ReadOnly(), !c.Editable);
        EXPECT_EQ(list.FilterPnlAction->Visible(), c.Editable);
        // The list is closed and pending messages are run before the next case opens another one
        // into the same member.
        list.Close();
        ProcessMessages();
    }
}

TEST_F(ResppersonTest, TheListShowsActualPersonsOfOrganizationsTheUserMaySeeInItsColumns)
{
    // Access is set before the list opens, so the first load already leaves out organization 12.
    server.AppServer().SetAccess("ORG.12", 0);
    TfrmResppersonList& list = OpenList();
    EXPECT_EQ(Orgs(list), (std::set<long long>{1, 7})) << "no access to the organization 12";
    // ASSERT, because the checks below read the current row and mean nothing if the person was not
    // found.
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(kPersonOf7)));
    EXPECT_EQ(list.cdsAPPOINTMENT_CAPTION->AsString(), "Руководитель");
    EXPECT_FALSE(list.cdsORG_CAPTION->AsString().empty());
    EXPECT_EQ(list.cdsACTUAL_FLAG->DisplayText(), "Да");
    const char* order[] = {"APPOINTMENT_CAPTION", "FIO", "PHONE", "ORG_CAPTION", "NOTE", "ACTUAL_FLAG"};
    const auto shown = list.Grid->ShownColumns();
    // Stops here on a wrong count, as the loop below indexes six columns.
    ASSERT_EQ(shown.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(shown[i]->FieldName(), order[i]);

    EXPECT_EQ(list.Grid->ColumnByName("ACTUAL_FLAG").Alignment(), grid::TColumnAlignment::taCenter);

    // The organization column sorts by the organization's key.
    list.Grid->SetOptions(list.Grid->Options().Include(grid::TGridOption::goAutoSortMarking));
    // Two clicks on the same title: the second turns the order to descending, so of the
    // organizations 1 and 7 the row of 7 comes first.
    list.Grid->TitleClick(list.Grid->ColumnByName("ORG_CAPTION"));
    list.Grid->TitleClick(list.Grid->ColumnByName("ORG_CAPTION"));
    EXPECT_EQ(list.Grid->MainIndex(), "ORG_ID");
    list.cds->First();
    EXPECT_EQ(list.cdsORG_ID->AsLargeInt(), 7) << "descending by key";

    // Setting the key refilters at once; clearing it below brings the other organization back.
    list.edtOrg->SetKeyValue(rtl::Variant(7LL));
    EXPECT_EQ(Orgs(list), std::set<long long>{7});
    list.edtOrg->Clear();
    vcl::user::SetChecked(*list.cbxActualFlag, true);
    // The set compares organizations, not persons: the flag must not lose either of them, and 12
    // stays hidden.
    EXPECT_EQ(Orgs(list), (std::set<long long>{1, 7}));
}

// Follows a new person through a refusal, the save, the organization's record, the refreshed list
// and the organization's card.
TEST_F(ResppersonTest, ANewPersonFromTheModuleChoosesItsOrganizationAndIsOnTheOrganizationsCard)
{
    TfrmResppersonList& list = OpenList();
    Press(list, "NewAction");
    // The card of a new record is the module's child named "Insert".
    auto& card = dynamic_cast<TfrmResppersonDocument&>(WindowOf(testsupport::Child(module.Get(), "Insert").Get()));
    EXPECT_TRUE(card.FromMenu());
    EXPECT_EQ(card.Caption(), SNewRespperson);
    EXPECT_FALSE(card.CompanyEdit->ReadOnly());
    EXPECT_EQ(card.ActiveControl(), card.CompanyEdit);

    card.CompanyEdit->SetKeyValue(rtl::Variant(7LL));
    TypeInto(card, "FIOEdit", "Петров Иван");
    // A message is announced before the action that raises it; here the organization and the name
    // are filled and only the appointment is lacking.
    ExpectMessage(SNoResppersonAppointment);
    EXPECT_FALSE(card.OKClick());
    EXPECT_EQ(card.ActiveControl(), card.AppointmentEdit);
    // The refusal happens in the card, before anything is sent.
    EXPECT_TRUE(RequestsTo("REFERENCE", "insert").empty());

    // Choosing the appointment also fills the empty appointment name.
    card.AppointmentEdit->SetKeyValue(rtl::Variant(2LL));
    EXPECT_EQ(card.edtAppName->Text(), "Главный бухгалтер") << "the appointment's name when there is none";
    EXPECT_TRUE(card.OKClick());
    ASSERT_EQ(RequestsTo("REFERENCE", "insert").size(), 1u);
    EXPECT_NE(OrgRecord(7).find("Петров Иван"), std::string::npos) << "the person is in the organization's record";
    // Lets the list take up the saved person before its rows are read.
    ProcessMessages();
    // Organization 12 appears because this test does not restrict access.
    EXPECT_EQ(Orgs(list), (std::set<long long>{1, 7, 12}));
    ASSERT_TRUE(list.cds->Locate("FIO", rtl::Variant("Петров Иван")));
    EXPECT_EQ(list.cdsORG_ID->AsLargeInt(), 7);

    // The organization's card shows him among its persons.
    auto orgDoc = kernel->OpenDocument("ORG");
    auto& orgCard = dynamic_cast<TOrgDocumentForm&>(WindowOf(orgDoc.Get()));
    // Loads the organization anew, so the person found below comes from the stored record and not
    // from the card just closed.
    orgCard.Load(7);
    bool found = false;
    for (int i = 0; i < orgCard.Respperson->GetRecordCount(); ++i)
        found = found || orgCard.Respperson->GetAsString(i, "FIO") == "Петров Иван";
    EXPECT_TRUE(found);
}

// Counterpart of the module case: with the selection bound to organization 7, the new person gets
// 7 and the user cannot change it.
TEST_F(ResppersonTest, ANewPersonFromASelectionKeepsTheListsOrganization)
{
    TfrmResppersonList& list = OpenSelection("7");
    Press(list, "NewAction");
    auto& card = dynamic_cast<TfrmResppersonDocument&>(WindowOf(testsupport::Child(reference.Get(), "Insert").Get()));
    EXPECT_FALSE(card.FromMenu());
    EXPECT_TRUE(card.CompanyEdit->ReadOnly());
    EXPECT_EQ(rtl::VarToInt64Def(card.CompanyEdit->KeyValue(), -1), 7);
}

// With FROM_ORG the card does not write to the server. OK raises the saved event, and the caller
// fetches the person with the document nested inside through GetRecordXML.
TEST_F(ResppersonTest, APersonFromTheOrganizationCardIsHandedBackWithItsDocumentAndNotSaved)
{
    auto& card = OpenFromOrg(R"(<RESPPERSON ID="-5" DocAction="Insert" FROM_ORG="True" FROM_MENU="False"/>)");
    EXPECT_TRUE(card.FromOrg());
    EXPECT_TRUE(card.cbxActualFlag->Checked()) << "no ACTUAL_FLAG: actual";
    card.AppointmentEdit->SetKeyValue(rtl::Variant(1LL));
    TypeInto(card, "FIOEdit", "Сидоров");

    Press(card, "ResppersonDocsNewAction");
    auto& docCard = DocCard(card, ResppersonDocsChild);
    EXPECT_EQ(docCard.Caption(), SNewResppersonDoc);
    // The document card is still empty, so its first check refuses.
    ExpectMessage(SNoDocName);
    EXPECT_FALSE(docCard.OKClick());
    FillDoc(docCard, "123456");
    EXPECT_TRUE(docCard.OKClick());
    EXPECT_EQ(card.ResppersonDocs->GetRecordCount(), 1);
    EXPECT_FALSE(card.ResppersonDocsNewAction->Enabled()) << "one document at most";

    Press(card, "OKButton");
    // Must hold before the record is read back; the two checks below prove that no request went
    // out.
    ASSERT_EQ(recorder->Count(host::EVENT_SAVED), 1);
    EXPECT_TRUE(RequestsTo("REFERENCE", "insert").empty());
    EXPECT_TRUE(RequestsTo("REFERENCE", "update").empty());
    std::string xml;
    ASSERT_EQ(doc->GetRecordXML(&xml), com::S_OK);
    const xml::Document back = xml::LoadXMLDocument(xml);
    const xml::Element person = back.documentElement();
    EXPECT_EQ(person.getAttribute("ORG_ID"), "") << "no organization passes from the organization card";
    EXPECT_EQ(person.getAttribute("ACTUAL_FLAG"), "1");
    EXPECT_EQ(person.getAttribute("FIO"), "Сидоров");
    // Counted because the loops would pass silently if the person came back without documents. The
    // outer RESPPERSONDOCS is the container, its children are the documents.
    int docs = 0;
    for (const xml::Element& c : person.childNodes())
        if (c.nodeName() == "RESPPERSONDOCS")
            for (const xml::Element& d : c.childNodes()) {
                EXPECT_EQ(d.getAttribute("DOCNUMBER"), "123456");
                ++docs;
            }
    EXPECT_EQ(docs, 1);
}

// Each round presses OK, expects the refusal for the first field still empty, then fills that
// field. The first round stops at the name; with the name filled, the second stops at the serial,
// and so on through the date.
TEST_F(ResppersonTest, TheDocumentCardChecksInOrder)
{
    auto& card = OpenFromOrg(R"(<RESPPERSON ID="-5" DocAction="Insert" FROM_ORG="True"/>)");
    Press(card, "ResppersonDocsNewAction");
    auto& d = DocCard(card, ResppersonDocsChild);
    struct TStep {
        const char* Control;
        const char* Text;
        const char* Refusal; // before the text is typed
    };
    const TStep steps[] = {{"EditNameDoc", "Паспорт", SNoDocName},
                           {"EditSerialDoc", " 19 ", SNoDocSerial},
                           {"EditNumberDoc", "1", SNoDocNumber},
                           {"MemoGivenOrg", "УМВД", SNoDocGivenOrg},
                           {"NDateEditGiven", "01.02.2020", SNoDocGivenDate}};
    for (const TStep& s : steps) {
        ExpectMessage(s.Refusal);
        EXPECT_FALSE(d.OKClick()) << s.Refusal;
        // Guards the call to Name() below.
        ASSERT_NE(d.ActiveControl(), nullptr);
        EXPECT_EQ(d.ActiveControl()->Name(), s.Control);
        if (std::string(s.Control) == "MemoGivenOrg")
            d.MemoGivenOrg->SetText(s.Text);
        else
            TypeInto(d, s.Control, s.Text);
    }
    // With the five fields filled nothing is left to refuse.
    EXPECT_TRUE(d.OKClick());
}

TEST_F(ResppersonTest, DeletingTheDocumentAsksUnlessItsOpenCardRefusesAndCountsAsAChange)
{
    // The record brings one document along, so adding another is disabled and nothing counts as
    // changed yet.
    auto& card = OpenFromOrg(R"(<RESPPERSON ID="-5" DocAction="Edit" FROM_ORG="True" APPOINTMENT_ID="1" FIO="Сидоров">
        <RESPPERSONDOCS><RESPPERSONDOCS ID="44" VERSION="1" NAME="Паспорт" SERIAL="1" DOCNUMBER="2" GIVEN_ORG="3" GIVEN_DATE="01.01.2020"/></RESPPERSONDOCS></RESPPERSON>)");
    EXPECT_EQ(card.Caption(), SEditRespperson);
    EXPECT_FALSE(card.ResppersonDocsNewAction->Enabled());
    EXPECT_FALSE(card.DocsChanged());

    Press(card, "ResppersonDocsEditAction");
    // The row ID is read while the cursor stands on the edited document; it is the dataset's row
    // ID that goes into the name.
    const std::string editName = std::string(ResppersonDocsChild) + "_" + std::to_string(card.cdsDocs->GetRowID());
    auto& d = DocCard(card, editName);
    EXPECT_EQ(d.Caption(), SEditResppersonDoc);
    TypeInto(d, "EditNumberDoc", "77");
    EXPECT_TRUE(d.OKClick());
    EXPECT_EQ(card.ResppersonDocs->GetAsString(0, "DOCNUMBER"), "77");
    EXPECT_TRUE(card.DocsChanged());

    // Cancel must leave the row in place; the same press answered with OK removes it.
    ExpectMessage(SDeleteResppersonDoc, vcl::IDCANCEL);
    Press(card, "ResppersonDocsDeleteAction");
    EXPECT_EQ(card.ResppersonDocs->GetRecordCount(), 1);
    ExpectMessage(SDeleteResppersonDoc, vcl::IDOK);
    Press(card, "ResppersonDocsDeleteAction");
    EXPECT_EQ(card.ResppersonDocs->GetRecordCount(), 0);
    EXPECT_TRUE(card.ResppersonDocsNewAction->Enabled()) << "a document may be added again";

    // The documents-only change makes the person modified.
    card.SetIsModified(false);
    ExpectMessage(SNoResppersonFio);
    // A blank name makes OK end in a refusal, which leaves the card there to be asked for its
    // flag.
    card.FIOEdit->SetText(" ");
    Press(card, "OKButton");
    EXPECT_TRUE(card.IsModified());
}

TEST_F(ResppersonTest, ADocumentWhoseRowVanishedIsRefusedAndTheStoreKept)
{
    auto& card = OpenFromOrg(R"(<RESPPERSON ID="-5" DocAction="Edit" FROM_ORG="True" APPOINTMENT_ID="1" FIO="Сидоров">
        <RESPPERSONDOCS><RESPPERSONDOCS ID="44" VERSION="1" NAME="Паспорт" SERIAL="1" DOCNUMBER="2" GIVEN_ORG="3" GIVEN_DATE="01.01.2020"/></RESPPERSONDOCS></RESPPERSON>)");
    Press(card, "ResppersonDocsEditAction");
    const std::string editName = std::string(ResppersonDocsChild) + "_" + std::to_string(card.cdsDocs->GetRowID());
    auto& d = DocCard(card, editName);
    // Removes the row behind the open document card, which still holds its data.
    card.ResppersonDocs->DeleteRow(0);
    ExpectMessage(SResppersonDocNotFound);
    EXPECT_FALSE(d.OKClick());
    // The refused card must not bring the deleted row back.
    EXPECT_EQ(card.ResppersonDocs->GetRecordCount(), 0);
}

// Pasting takes over the person's data but not the copied organization 12, even when the card has
// no organization of its own.
TEST_F(ResppersonTest, APersonPastedBeforeTheCardIsShownKeepsTheCardsOrganizationAndNoneStaysNone)
{
    doc = kernel->OpenDocument("RESPPERSON", "");
    ASSERT_EQ(doc->SetRecordXML(R"(<RESPPERSON DocAction="Insert" FROM_MENU="False"/>)"), com::S_OK);
    auto& card = dynamic_cast<TfrmResppersonDocument&>(WindowOf(doc.Get()));
    xml::Document pasted = xml::LoadXMLDocument(R"(<RESPPERSON ORG_ID="12" APPOINTMENT_ID="1" FIO="Копия"/>)");
    xml::Element e = pasted.documentElement();
    // Pasted before Show, so showing the card must not overwrite the pasted values.
    card.Paste(e);
    ASSERT_EQ(doc->Show(), com::S_OK);
    EXPECT_EQ(card.FIOEdit->Text(), "Копия");
    EXPECT_TRUE(card.CompanyEdit->IsEmpty()) << "the card's organization (none), not the copied one";
    ExpectMessage(SNoResppersonOrg);
    EXPECT_FALSE(card.OKClick());
    EXPECT_TRUE(RequestsTo("REFERENCE", "insert").empty());
}

TEST_F(ResppersonTest, APersonEditedFromTheListKeepsTheDocumentItHas)
{
    TfrmResppersonList& list = OpenList();
    // Edit works on the current row, hence the cursor goes to the person first.
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(kPersonOf7)));
    Press(list, "EditAction");
    auto& card = dynamic_cast<TfrmResppersonDocument&>(
        WindowOf(testsupport::Child(module.Get(), TfrmResppersonList::EditChildName(kPersonOf7)).Get()));
    EXPECT_EQ(card.ResppersonDocs->GetRecordCount(), 1) << "read from the stored person";
    // Only the phone changes; the document, which the user did not touch, has to survive the
    // update.
    TypeInto(card, "PhoneEdit", "555");
    EXPECT_TRUE(card.OKClick());
    ASSERT_EQ(RequestsTo("REFERENCE", "update").size(), 1u);
    // Read from the server after the save, so both searches look at what was really stored.
    const std::string org = OrgRecord(7);
    EXPECT_NE(org.find("PHONE=\"555\""), std::string::npos);
    EXPECT_NE(org.find("DOCNUMBER=\"100007\""), std::string::npos) << "the document is still there";
}

TEST_F(ResppersonTest, APersonOfAnOrganizationTheUserMayOnlySeeOpensForViewing)
{
    // Level 1 still lists the person, unlike level 0, but the same Edit action then yields a card
    // in view mode.
    server.AppServer().SetAccess("ORG.7", 1);
    TfrmResppersonList& list = OpenList();
    ASSERT_TRUE(list.cds->Locate("ID", rtl::Variant(kPersonOf7)));
    Press(list, "EditAction");
    auto& card = dynamic_cast<TfrmResppersonDocument&>(
        WindowOf(testsupport::Child(module.Get(), TfrmResppersonList::EditChildName(kPersonOf7)).Get()));
    EXPECT_EQ(card.CurMode(), deskpack::cmView);
}

} // namespace

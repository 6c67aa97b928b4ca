// The list window: loading with SetParamsDataStore first, filtering, New/
// Edit/Delete through the book's card, the card's answer, selection mode.
#include "WindowTestSupport.h"

#include "platform/deskpack/ReferenceEdit.h"
#include "platform/nucpack/NError.h"
#include "platform/vcl/User.h"

#include <gtest/gtest.h>

namespace {

using namespace wintest;

// The same three rows answer each load, whatever parameters were sent, so a shorter list in a test
// comes from the list's own filtering. Row 2 alone has VERSION 4 and KIND 2, which makes its
// values easy to tell from the others.
const char* const Rows = R"(<DATA RECORD_COUNT="3">
  <ROW ID="1" VERSION="1" NAME="Альфа" KIND="1"/>
  <ROW ID="2" VERSION="4" NAME="Бета" KIND="2"/>
  <ROW ID="3" VERSION="1" NAME="Гамма" KIND="1"/>
</DATA>)";

// A list with two filter controls that act by different routes. The text of edtName becomes
// FilterText and hides loaded rows locally; chkKind becomes the KIND parameter, which matters only
// to the next load. Calls records the order in which the base class runs the overridden steps.
class TTestList : public deskpack::TStdListForm {
public:
    explicit TTestList(nucpack::TNDataStore* store)
    {
        cds->SetDataStore(store);
        // The form owns both controls. Their names matter, since saved filter values are written
        // as name=value, and their parent matters, since the filter panel's controls are the ones
        // saved and cleared.
        edtName = new vcl::TEdit(this);
        edtName->SetName("edtName");
        edtName->SetParent(pnl_StdListFilter);
        chkKind = new vcl::TCheckBox(this);
        chkKind->SetName("chkKind");
        chkKind->SetParent(pnl_StdListFilter);
        // FilterText is read anew for each row. An empty text accepts every row; "мм" accepts only
        // "Гамма".
        cds->OnFilterRecord = [this](nucpack::TNDataSet* ds, bool& accept) {
            accept = FilterText.empty() || rtl::AnsiContainsText(ds->FieldByName("NAME").AsString(), FilterText);
        };
        cds->SetFiltered(true);
    }
    vcl::TEdit* edtName;
    vcl::TCheckBox* chkKind;
    std::string FilterText;
    std::string LockedName; // a value a call parameter fixed
    std::vector<std::string> Calls;
    std::function<bool(xml::Element&)> NewRecordHook;
    std::string ProcessorName; // the book's own processor name, when set

    // An empty ProcessorName falls back to the base class. The name has to be set before Init,
    // which OpenList takes care of.
    std::string GetProcessorName() override
    {
        return ProcessorName.empty() ? TStdListForm::GetProcessorName() : ProcessorName;
    }

    void SetParamsDataStore() override
    {
        TStdListForm::SetParamsDataStore();
        Calls.push_back("SetParamsDataStore");
        // FilterText changes only here, so text typed into edtName has no effect on the rows until
        // this step has run.
        FilterText = edtName->Text();
        // An unchecked box sends an empty value, so the two values a load can carry are "" and
        // "2".
        cds->DataStore()->GetParam("KIND").SetAsString(chkKind->Checked() ? "2" : "");
    }
    void InitFilterParams() override
    {
        TStdListForm::InitFilterParams();
        // The log tells a call made during a restore from an ordinary one, which is how a test
        // sees the restoring mark from inside.
        Calls.push_back(RestoringFilter() ? "InitFilterParams(restoring)" : "InitFilterParams");
        if (FailRestoring && RestoringFilter())
            throw rtl::Exception("restore refused");
        // A locked value is written over whatever the user typed or the restore cleared.
        // SetParamsDataStore runs afterwards and therefore picks it up: with "Ал" locked, only
        // "Альфа" remains.
        if (!LockedName.empty())
            edtName->SetText(LockedName);
    }
    bool FailRestoring = false;
    // KIND is set before the hook runs, so the hook sees the finished element. A false result
    // stops the new record before a card is opened.
    bool NewRecordXML(xml::Element& e) override
    {
        TStdListForm::NewRecordXML(e);
        e.setAttribute("KIND", "1");
        return NewRecordHook ? NewRecordHook(e) : true;
    }
    // chkKind keeps its state through a restore; for other controls the base class decides.
    bool IsControlClearable(vcl::TControl* c) override { return c != chkKind && TStdListForm::IsControlClearable(c); }
};

// A card for the list's book.
class TBookCard : public TOneFieldCard {
public:
    TBookCard() : TOneFieldCard("edtName", "NAME") {}
    // A second name for the base class's Edit. The base part is constructed before this member, so
    // Edit can be read here.
    vcl::TEdit* const edtName = Edit;
};

// The constructor prepares the store, the rows and a card for each new document; OpenList then
// shows the list in one of two modes. In plain mode the window belongs to module, in selection
// mode to reference, and list only borrows it.
class ListTest : public ::testing::Test, public TWindowTest {
protected:
    ListTest()
    {
        store->SetProviderName("BOOK");
        store->AddField("ID", nucpack::ftLargeint);
        store->AddField("VERSION", nucpack::ftLargeint);
        store->AddField("NAME", nucpack::ftString, 100);
        store->AddField("KIND", nucpack::ftInteger);
        store->SetKeyFields("ID");
        // The answer is a function so that each load leaves a trace. Loads and LoadParams grow
        // together: entry n of both describes the same load. Calls is copied, which freezes the
        // steps made up to that moment.
        Kernel.Answers["DATASTORE/BOOK"] = [this](const xml::Element& request) {
            Loads.push_back(list ? list->Calls : std::vector<std::string>{});
            LoadParams.push_back(request.selectString("PARAM[@NAME='KIND']/@VALUE"));
            return std::string(Rows);
        };
        // Each document the kernel creates gets its card at once, already initialised with that
        // document, so a test can type into it and press OK.
        Kernel.OnNewDocument = [](TFakeDocument& d) {
            auto card = vcl::CreateForm<TBookCard>();
            card->Init("BOOK", d.AsObject());
            d.Window = std::move(card);
        };
    }
    ~ListTest() override { Release(); }
    // The window goes first, while the store and kernel it uses still exist. list is then set to
    // null because the load handler above tests it and would otherwise follow a dangling pointer.
    void Release()
    {
        if (module)
            module->Window.reset();
        module = nullptr;
        list = nullptr;
    }

    void OpenList(bool selectMode = false, const std::string& params = {})
    {
        auto form = vcl::CreateForm<TTestList>(store.get());
        // Taken before the move; afterwards the form belongs to the module or the reference.
        list = form.get();
        // Access rights are worked out from this name, so it must be in place before Init.
        list->ProcessorName = processorName;
        if (selectMode) {
            reference = com::MakeComObject<TFakeReference>();
            // parentModule stands for the window that asked for a choice; the selection event
            // arrives in its Received list.
            reference->Init(&Kernel, parentModule->AsObject(), "BOOK", "BookRef", params);
            reference->Window = std::move(form);
            list->Init("BOOK", reference->AsObject(), params, true);
        } else {
            module = MakeModule();
            module->Window = std::move(form);
            list->Init("BOOK", module->AsObject(), params, false);
        }
    }
    // Returns the names in the order shown, without the rows the filter hides. The walk leaves the
    // data set at its end, so a test that needs a current row calls GoTo afterwards.
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (list->cds->First(); !list->cds->Eof(); list->cds->Next())
            names.push_back(list->cds->FieldByName("NAME").AsString());
        return names;
    }
    // ASSERT_TRUE returns from the function it stands in, which must be void. A row that is not
    // found is reported here, but the calling test runs on.
    void GoTo(std::int64_t id) { ASSERT_TRUE(list->cds->Locate("ID", rtl::Variant(static_cast<long long>(id)))); }

    vcl::TOwnedPtr<nucpack::TNDataStore> store = vcl::MakeComponent<nucpack::TNDataStore>();
    com::ComPtr<TFakeModule> module;
    com::ComPtr<TFakeModule> parentModule = MakeModule("OPENER");
    com::ComPtr<TFakeReference> reference;
    TTestList* list = nullptr;
    std::string processorName;
    std::vector<std::vector<std::string>> Loads; // the list's calls made before each load
    std::vector<std::string> LoadParams;
};

TEST_F(ListTest, InitAndRefreshRunSetParamsDataStoreBeforeEveryLoad)
{
    OpenList();
    ASSERT_EQ(Loads.size(), 1u);
    // The filter controls get their values before SetParamsDataStore copies them into the store;
    // in the opposite order the first load would miss them.
    EXPECT_EQ(Loads[0], (std::vector<std::string>{"InitFilterParams", "SetParamsDataStore"}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Альфа", "Бета", "Гамма"}));
    EXPECT_TRUE(list->Visible());
    EXPECT_FALSE(list->ReferencePanel->Visible());

    list->chkKind->SetChecked(true);
    vcl::user::Execute(*list->RefreshAction);
    ASSERT_EQ(Loads.size(), 2u);
    EXPECT_EQ(Loads[1].back(), "SetParamsDataStore");
    // Init made two calls and the refresh two more, so four were logged by the time of the second
    // load.
    EXPECT_EQ(Loads[1].size(), 4u) << "the refresh ran its own SetParamsDataStore";
    EXPECT_EQ(LoadParams, (std::vector<std::string>{"", "2"})) << "the value set there goes with the load";
}

TEST_F(ListTest, FilterControlClickFiltersTheLoadedRowsWithoutTheServer)
{
    OpenList();
    const std::size_t requests = Kernel.Requests.size();
    list->edtName->SetText("мм");
    // Setting the text alone filters nothing; this call runs both filter steps and then applies
    // the filter to the rows already loaded.
    list->FilterControlClick(list->edtName);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Гамма"}));
    EXPECT_EQ(Kernel.Requests.size(), requests);
    const std::vector<std::string> tail(list->Calls.end() - 2, list->Calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"InitFilterParams", "SetParamsDataStore"}));
}

TEST_F(ListTest, RestoreFilterClearsWhatMayBeClearedAndReimposesLockedValues)
{
    OpenList();
    list->edtName->SetText("Бе");
    list->chkKind->SetChecked(true);
    // The sender may be null: the filter is built from the controls' values, not from the one that
    // was clicked.
    list->FilterControlClick(nullptr);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Бета"}));
    list->LockedName = "Ал";
    vcl::user::Execute(*list->act_RestoreFilter);
    EXPECT_EQ(list->edtName->Text(), "Ал");
    EXPECT_TRUE(list->chkKind->Checked()) << "IsControlClearable said no";
    // "Альфа" has KIND 1 and shows although chkKind is checked, because KIND goes with a load and
    // does not filter the loaded rows.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Альфа"}));
}

TEST_F(ListTest, BooksSeeTheRestoreOnlyWhileItRunsAndAfterItFails)
{
    OpenList();
    // Drops the calls Init made, so the log starts with the first click.
    list->Calls.clear();
    list->FilterControlClick(nullptr);
    vcl::user::Execute(*list->act_RestoreFilter);
    list->FilterControlClick(nullptr);
    // Two calls for the click, three for the restore, two for the next click. InitFilterParams
    // runs twice within the restore, so an override has to give the same result when repeated. The
    // unmarked call after it shows that the mark is gone.
    EXPECT_EQ(list->Calls, (std::vector<std::string>{"InitFilterParams", "SetParamsDataStore",
                                                     "InitFilterParams(restoring)", "InitFilterParams(restoring)",
                                                     "SetParamsDataStore", "InitFilterParams", "SetParamsDataStore"}));
    // A restore that raises leaves no restoring mark behind.
    list->FailRestoring = true;
    EXPECT_THROW(list->RestoreFilter(), rtl::Exception);
    EXPECT_FALSE(list->RestoringFilter());
}

TEST_F(ListTest, FilterPanelActionShowsAndHidesThePanel)
{
    OpenList();
    EXPECT_TRUE(list->pnl_StdListFilter->Visible());
    vcl::user::Execute(*list->FilterPnlAction);
    EXPECT_FALSE(list->pnl_StdListFilter->Visible());
    EXPECT_FALSE(list->FilterPnlAction->Checked());
    vcl::user::Execute(*list->FilterPnlAction);
    EXPECT_TRUE(list->pnl_StdListFilter->Visible());
}

TEST_F(ListTest, FilterValuesAreSavedPerUserAndRestoredByTheNextList)
{
    OpenList();
    list->edtName->SetText("Гам");
    list->chkKind->SetChecked(true);
    // Closing is what saves the filter values, in a single request.
    list->Close();
    auto saves = Kernel.RequestsOf("SYSTEM/save_layout");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_NE(saves[0].getAttribute("VALUE").find("edtName=Гам"), std::string::npos);
    // The first window is gone before the second opens, so the values found there come from the
    // saved layout and not from the old controls.
    Release();

    OpenList();
    EXPECT_EQ(list->edtName->Text(), "Гам");
    EXPECT_TRUE(list->chkKind->Checked());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Гамма"}));
    EXPECT_EQ(store->GetParam("KIND").AsString(), "2") << "SetParamsDataStore ran with the restored values";
}

TEST_F(ListTest, NewOpensTheCardAsInsertChildWithTheNewRecordElement)
{
    OpenList();
    vcl::user::Execute(*list->NewAction);
    ASSERT_EQ(Kernel.Created.size(), 1u);
    EXPECT_EQ(Kernel.Created[0].ObjName, "BOOK");
    EXPECT_EQ(Kernel.Created[0].ChildName, "Insert");
    EXPECT_EQ(Kernel.Created[0].Parent, module->AsObject());
    xml::Element rec = xml::LoadXMLDocument(Kernel.LastDocument->Records.at(0)).documentElement();
    EXPECT_EQ(rec.nodeName(), "BOOK");
    // A record not yet saved carries a negative ID, which cannot collide with the positive ones in
    // the rows; the server's answer supplies the final one.
    EXPECT_LT(std::stoll(rec.getAttribute("ID")), 0);
    EXPECT_EQ(rec.getAttribute("DocAction"), "Insert");
    EXPECT_EQ(rec.getAttribute("KIND"), "1") << "NewRecordXML added it";

    list->NewRecordHook = [](xml::Element&) { return false; };
    vcl::user::Execute(*list->NewAction);
    // The refused attempt created no document, so LastDocument is still the first one, with its
    // single record.
    EXPECT_EQ(Kernel.LastDocument->Records.size(), 1u) << "NewRecordXML said no";
}

TEST_F(ListTest, CopyAsNewOpensANewCardWithTheCurrentRowsFields)
{
    OpenList();
    EXPECT_FALSE(list->CopyAction->Visible()) << "offered only where a book shows it";
    list->CopyAction->SetVisible(true);
    GoTo(2);
    // The saved row's identity is not copied: the ID is new and VERSION is left out, since both
    // belong to the row on the server.
    vcl::user::Execute(*list->CopyAction);
    ASSERT_EQ(Kernel.Created.size(), 1u);
    EXPECT_EQ(Kernel.Created[0].ChildName, "Insert");
    xml::Element rec = xml::LoadXMLDocument(Kernel.LastDocument->Records.at(0)).documentElement();
    EXPECT_EQ(rec.getAttribute("NAME"), "Бета");
    EXPECT_LT(std::stoll(rec.getAttribute("ID")), 0) << "a fresh ID";
    EXPECT_FALSE(rec.hasAttribute("VERSION"));
    EXPECT_EQ(rec.getAttribute("DocAction"), "Insert");
    EXPECT_EQ(rec.getAttribute("IsCopy"), "1");
    // Row 2 has KIND 2, yet the copy says 1: NewRecordXML runs after the row's fields were copied,
    // so its values win.
    EXPECT_EQ(rec.getAttribute("KIND"), "1") << "NewRecordXML ran";
}

TEST_F(ListTest, ActionsTheDescriptionKeepsOffStayOffWhateverTheRowsAndRights)
{
    OpenList();
    list->KeepActionsOff({list->NewAction, list->DeleteAction});
    // With a current row, Delete would normally be available, so its being off can only come from
    // KeepActionsOff.
    GoTo(1);
    list->UpdateActions();
    EXPECT_FALSE(list->NewAction->Enabled());
    EXPECT_FALSE(list->DeleteAction->Enabled());
    // Without the second argument the actions are switched off but stay in sight.
    EXPECT_TRUE(list->NewAction->Visible());
    EXPECT_TRUE(list->EditAction->Enabled());
    // A user cannot run a disabled action; the attempt raises and does not pass silently.
    EXPECT_THROW(vcl::user::Execute(*list->NewAction), rtl::EInvalidOperation);

    // This goes further than KeepActionsOff above: the three editing actions disappear, and
    // copying and the filter actions are switched off too. Reloading is left.
    list->KeepViewOnly();
    list->UpdateActions();
    for (vcl::TAction* a : {list->NewAction, list->EditAction, list->DeleteAction}) {
        EXPECT_FALSE(a->Visible()) << a->Name();
        EXPECT_FALSE(a->Enabled()) << a->Name();
    }
    for (vcl::TAction* a : {list->CopyAction, list->act_RestoreFilter, list->FilterPnlAction})
        EXPECT_FALSE(a->Enabled()) << a->Name();
    EXPECT_TRUE(list->RefreshAction->Enabled());
    EXPECT_TRUE(Kernel.Created.empty());
}

TEST_F(ListTest, CardAnswerAddsTheNewRowAndRefreshesAnEditedOne)
{
    OpenList();
    // The answer must be ready before OKClick, which is when the card sends its record.
    Kernel.Answer("REFERENCE/insert", R"(<RESULT ID="10" VERSION="1"/>)");
    vcl::user::Execute(*list->NewAction);
    auto* card = dynamic_cast<TBookCard*>(Kernel.LastDocument->Window.get());
    ASSERT_TRUE(card);
    card->edtName->SetText("Дельта");
    ASSERT_TRUE(card->OKClick());
    EXPECT_EQ(store->GetRecordCount(), 4);
    // The added row becomes the current one, so its fields can be read without a search. KIND 1
    // came from NewRecordXML and travelled through the card and back.
    EXPECT_EQ(list->cds->FieldByName("NAME").AsString(), "Дельта");
    EXPECT_EQ(list->cds->FieldByName("ID").AsLargeInt(), 10);
    EXPECT_EQ(list->cds->FieldByName("KIND").AsInteger(), 1);

    GoTo(2);
    Kernel.Answer("REFERENCE/update", R"(<RESULT ID="2" VERSION="5"/>)");
    vcl::user::Execute(*list->EditAction);
    // The row's ID is part of the child name, which gives the cards of different rows different
    // names.
    EXPECT_EQ(Kernel.Created.back().ChildName, "Edit_2");
    xml::Element rec = xml::LoadXMLDocument(Kernel.LastDocument->Records.at(0)).documentElement();
    EXPECT_EQ(rec.getAttribute("NAME"), "Бета");
    EXPECT_EQ(rec.getAttribute("VERSION"), "4");
    EXPECT_EQ(rec.getAttribute("DocAction"), "Edit");
    // LastDocument is now the document of the edited row, so its card has to be fetched again; the
    // earlier pointer belongs to the new record's card.
    card = dynamic_cast<TBookCard*>(Kernel.LastDocument->Window.get());
    card->edtName->SetText("Бета-2");
    ASSERT_TRUE(card->OKClick());
    // Still four rows: the answer for ID 2 matches an existing key and updates that row in place,
    // taking VERSION from 4 to 5.
    EXPECT_EQ(store->GetRecordCount(), 4);
    int index = -1;
    ASSERT_TRUE(store->FindKey("KEY", {rtl::Variant(2)}, index));
    EXPECT_EQ(store->GetAsString(index, "NAME"), "Бета-2");
    EXPECT_EQ(store->GetAsString(index, "VERSION"), "5");
}

TEST_F(ListTest, DeleteAsksSendsTheKeyAndVersionAndRemovesTheRow)
{
    OpenList();
    GoTo(2);
    Kernel.Answer("REFERENCE/delete", "<RESULT/>");
    User.ExpectMessage(deskpack::SDeleteRecordQuery, vcl::IDNO);
    vcl::user::Execute(*list->DeleteAction);
    // The question comes before the request, so a No leaves both server and store untouched.
    EXPECT_TRUE(Kernel.RequestsOf("REFERENCE/delete").empty());
    EXPECT_EQ(store->GetRecordCount(), 3);

    User.ExpectMessage(deskpack::SDeleteRecordQuery, vcl::IDYES);
    vcl::user::Execute(*list->DeleteAction);
    User.Verify();
    EXPECT_EQ(User.Messages().back().Flags, 0x24u);
    auto deletes = Kernel.RequestsOf("REFERENCE/delete");
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0].getAttribute("ref_name"), "BOOK");
    EXPECT_EQ(deletes[0].getAttribute("ID"), "2");
    // The version goes along with the key, so the server can tell whether the row has changed
    // since it was loaded.
    EXPECT_EQ(deletes[0].getAttribute("VERSION"), "4");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Альфа", "Гамма"}));
}

TEST_F(ListTest, RefusedDeleteKeepsTheRowAndShowsTheServersMessage)
{
    OpenList();
    GoTo(1);
    Kernel.Refuse("REFERENCE/delete", "Запись используется в документах");
    // Messages are expected in this order: first the question, then the server's refusal. The row
    // leaves the store only after a successful answer, so all three remain.
    User.ExpectMessage(deskpack::SDeleteRecordQuery, vcl::IDYES);
    User.ExpectMessage("Запись используется в документах");
    vcl::user::Execute(*list->DeleteAction);
    User.Verify();
    EXPECT_EQ(store->GetRecordCount(), 3);
}

TEST_F(ListTest, WithoutRightsTheListOnlyShows)
{
    deskpack::SysDM().Reset();
    // With the general right to references withdrawn, the level set for the single book decides.
    // Both are set before OpenList so that Init already finds them.
    deskpack::SysDM().SetSysRight(deskpack::RightReferencesAll, false);
    deskpack::SysDM().SetObjectAccessLevel("BOOK", 1);
    OpenList();
    EXPECT_EQ(list->Access() & (deskpack::laCreate | deskpack::laDelete), 0);
    list->UpdateActions();
    EXPECT_FALSE(list->NewAction->Enabled());
    EXPECT_FALSE(list->DeleteAction->Enabled());
    // Opening the card stays possible; without rights it is creating and deleting that are barred.
    EXPECT_TRUE(list->EditAction->Enabled());
    // Called directly, past the disabled actions: the methods check the rights themselves and
    // return without creating a document or sending a request.
    list->NewRecord();
    list->DeleteRecord();
    EXPECT_TRUE(Kernel.Created.empty());
    EXPECT_TRUE(Kernel.RequestsOf("REFERENCE/delete").empty());
}

TEST_F(ListTest, ProcessorNameGivesTheRightsAndIsSentAsRefName)
{
    deskpack::SysDM().Reset();
    deskpack::SysDM().SetSysRight(deskpack::RightReferencesAll, false);
    deskpack::SysDM().SetObjectAccessLevel("BOOK", 1);
    // BOOK is left at level 1 and BOOK_PROC gets 3. Create and delete are granted only by the
    // second, so the access found below shows which name was looked up.
    deskpack::SysDM().SetObjectAccessLevel("BOOK_PROC", 3);
    processorName = "BOOK_PROC";
    OpenList();
    // The exact value also shows that laSelect is absent in a list opened as a plain window.
    EXPECT_EQ(list->Access(), deskpack::laCreate | deskpack::laDelete);
    GoTo(3);
    Kernel.Answer("REFERENCE/delete", "<RESULT/>");
    User.ExpectMessage(deskpack::SDeleteRecordQuery, vcl::IDYES);
    vcl::user::Execute(*list->DeleteAction);
    User.Verify();
    auto deletes = Kernel.RequestsOf("REFERENCE/delete");
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0].getAttribute("ref_name"), "BOOK_PROC");
    // The card still opens the book's own document.
    vcl::user::Execute(*list->NewAction);
    ASSERT_EQ(Kernel.Created.size(), 1u);
    EXPECT_EQ(Kernel.Created[0].ObjName, "BOOK");
}

TEST_F(ListTest, SelectionModeHandsTheCurrentRowBackAndCloses)
{
    OpenList(true);
    EXPECT_TRUE(list->ReferencePanel->Visible());
    EXPECT_NE(list->Access() & deskpack::laSelect, 0);
    GoTo(3);
    vcl::user::Click(*list->SelectButton);
    ASSERT_EQ(parentModule->Received.size(), 1u);
    EXPECT_EQ(parentModule->Received[0].SenderName, "BookRef");
    EXPECT_EQ(parentModule->Received[0].Event, 0u);
    EXPECT_FALSE(list->Visible());
    rtl::Variant name, id;
    // The window is hidden by now, but the reference still reads the chosen row from it. An
    // unknown field name gives a failing result, which OleCheck turns into an exception.
    com::OleCheck(reference->Get_FieldValues("NAME", &name));
    com::OleCheck(reference->Get_FieldValues("ID", &id));
    EXPECT_EQ(rtl::VarToStr(name), "Гамма");
    EXPECT_EQ(id.AsInt64(), 3);
    EXPECT_THROW(com::OleCheck(reference->Get_FieldValues("NOFIELD", &id)), rtl::Exception);
}

TEST_F(ListTest, EnterAndDoubleClickSelectInSelectionModeAndCancelHandsNothing)
{
    OpenList(true);
    GoTo(2);
    vcl::user::PressKey(*list->Grid, vcl::VK_RETURN);
    EXPECT_EQ(parentModule->Received.size(), 1u);
    // Choosing a row hides the window, so it is shown again before the next attempt. Received
    // grows from 1 to 2 and stays there after Cancel.
    list->Show();
    vcl::user::DblClick(*list->Grid);
    EXPECT_EQ(parentModule->Received.size(), 2u);
    list->Show();
    vcl::user::Click(*list->RefCancelButton);
    EXPECT_FALSE(list->Visible());
    EXPECT_EQ(parentModule->Received.size(), 2u);
}

TEST_F(ListTest, MultiSelectPreselectsAndHandsBackCommaLists)
{
    OpenList(true, "MULTISELECT=1");
    EXPECT_TRUE(list->IsMultiselect());
    host::WordBool found = host::WordFalse;
    // The text is split at the comma into two keys, which are marked in the order given.
    com::OleCheck(reference->Select("ID", rtl::Variant("3,1"), &found));
    EXPECT_TRUE(found);
    vcl::user::Execute(*list->SelectAction);
    rtl::Variant ids, names;
    com::OleCheck(reference->Get_FieldValues("ID", &ids));
    com::OleCheck(reference->Get_FieldValues("NAME", &names));
    EXPECT_EQ(rtl::VarToStr(ids), "3,1") << "in marking order";
    // The names follow the same order as the IDs, so the entries of both lists pair up: 3 with
    // "Гамма", 1 with "Альфа".
    EXPECT_EQ(rtl::VarToStr(names), "Гамма,Альфа");
    const rtl::Variant keys = list->GetSelectedRows();
    ASSERT_TRUE(keys.IsArray());
    ASSERT_EQ(keys.AsArray().size(), 2u);
    EXPECT_EQ(keys.AsArray()[0].AsInt64(), 3);

    // Keys "0" and unknown keys are skipped; nothing found is false.
    EXPECT_FALSE(list->SelectRows(rtl::VarArrayOf({rtl::Variant(0), rtl::Variant(99)})));
    // Selecting replaces the marks and does not add to them: after rows 3 and 1, only row 2 is
    // marked.
    EXPECT_TRUE(list->SelectRows(rtl::VarArrayOf({rtl::Variant(2)})));
    EXPECT_EQ(list->Grid->GetSelection().size(), 1u) << "earlier marks were cleared";
}

TEST_F(ListTest, SingleSelectPreselectMovesTheCurrentRow)
{
    OpenList(true);
    host::WordBool found = host::WordFalse;
    com::OleCheck(reference->Select("ID", rtl::Variant(2), &found));
    EXPECT_TRUE(found);
    EXPECT_EQ(list->cds->FieldByName("NAME").AsString(), "Бета");
    // A key that matches nothing is not an error: the call succeeds, found is set to false and the
    // current row is not moved.
    com::OleCheck(reference->Select("ID", rtl::Variant("нет"), &found));
    EXPECT_FALSE(found);
    EXPECT_EQ(list->cds->FieldByName("NAME").AsString(), "Бета") << "the current row stays";
}

TEST_F(ListTest, ReadOnlyReferenceListOffersNoChanges)
{
    OpenList(true);
    // Read-only bars changes to the book, not the choice of a row, so Select stays enabled.
    list->SetRefReadOnly(true);
    list->UpdateActions();
    EXPECT_FALSE(list->NewAction->Enabled());
    EXPECT_FALSE(list->DeleteAction->Enabled());
    EXPECT_TRUE(list->SelectAction->Enabled());
}

TEST_F(ListTest, ActionsKeptOffAndHiddenLeaveThePopupMenuToo)
{
    OpenList();
    // The second argument also hides the actions, which takes their menu items away as well.
    list->KeepActionsOff({list->NewAction, list->EditAction, list->DeleteAction}, true);
    // The qualified name picks the menu declared in TStdRefWindowParts, the one holding the items
    // of these actions.
    vcl::TPopupMenu* menu = list->deskpack::TStdRefWindowParts::PopupMenu;
    // The first pass checks the state KeepActionsOff leaves behind, the second that
    // CheckActionsEnabled, which works out the states anew, does not bring the actions back.
    for (int pass = 0; pass < 2; ++pass) { // before and after the actions' update
        for (vcl::TAction* a : {list->NewAction, list->EditAction, list->DeleteAction}) {
            EXPECT_FALSE(a->Visible()) << a->Name();
            EXPECT_FALSE(a->Enabled()) << a->Name();
            EXPECT_FALSE(a->Execute()) << a->Name();
        }
        list->CheckActionsEnabled();
    }
    for (int i = 0; i < menu->Items().Count(); ++i) {
        vcl::TMenuItem* item = menu->Items().Items(i);
        // Each item must be visible exactly when its action is RefreshAction, so items without an
        // action, such as separators, have to be hidden too.
        EXPECT_EQ(item->Visible(), item->Action() == list->RefreshAction) << item->Caption();
    }
    EXPECT_TRUE(Kernel.Created.empty());
    EXPECT_TRUE(list->RefreshAction->Execute()) << "the rows may still be reloaded";
}

TEST_F(ListTest, AColumnSortsByTheFieldItNamesForSorting)
{
    OpenList();
    list->Grid->Columns().Clear();
    // The column shows NAME but sorts by VERSION, so a sort by the displayed field would give a
    // different order.
    list->Grid->Columns().Add("NAME", "Имя").SetSortFieldName("VERSION");
    list->Grid->SetOptions(grid::TGridOptions(list->Grid->Options()).Include(grid::TGridOption::goAutoSortMarking));
    list->Grid->TitleClick(list->Grid->ColumnByName("NAME"));
    EXPECT_EQ(list->Grid->MainIndex(), "VERSION");
    // The second click on the same title reverses the order. The versions are 1, 4 and 1, so
    // "Бета" comes first, and the two equal rows keep the order they had in the answer.
    list->Grid->TitleClick(list->Grid->ColumnByName("NAME"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Бета", "Альфа", "Гамма"})) << "VERSION 4 first, descending";
}

} // namespace

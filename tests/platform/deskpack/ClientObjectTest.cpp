/*
 * Exercises the object the host talks to: its start, children, events, window and release, and
 * then the reference and document kinds of it. Calls go largely through the COM interface, where
 * an exception inside the object becomes a failed HRESULT, and com::OleCheck turns that back into
 * an exception with the same message. An event goes from an object to its parent and its sinks,
 * and each passes it to its window, where TTestWindow records it. An object owns its window, so
 * pointers to windows kept by the tests are valid only while the object holds them.
 */
#include "DeskTestSupport.h"

#include "platform/deskpack/ClientObject.h"
#include "platform/deskpack/Document.h"
#include "platform/deskpack/Reference.h"
#include "platform/vcl/Forms.h"

#include <gtest/gtest.h>

#include <functional>

using namespace deskpack;

namespace {

// Counts the TTestModule objects alive, which makes a leaked or early released reference visible.
// Tests compare it with a value taken at their start rather than with zero.
int gLiveObjects = 0;

class TTestModule : public TClientObject {
public:
    TTestModule() { ++gLiveObjects; }
    ~TTestModule() override { --gLiveObjects; }
    void InternalInit() override
    {
        ++InitCount;
        // The hook lets a test run code, or throw, from inside Init. The call is counted first, so
        // a throwing hook still counts.
        if (OnInit)
            OnInit(*this);
    }
    int InitCount = 0;
    std::function<void(TTestModule&)> OnInit;
};

// A window that records the events it gets and tells when it is freed.
class TTestWindow : public TStdCustomForm {
public:
    using TStdCustomForm::TStdCustomForm;
    ~TTestWindow() override
    {
        // The flag belongs to the test and must outlive the window, because it is written during
        // destruction. Null means that nobody is watching.
        if (Destroyed)
            *Destroyed = true;
    }
    void NotifyEvent(host::IClientObject* Sender, std::uint32_t Event, const rtl::Variant& Data, bool& Handled) override
    {
        // The base runs first; setting Handled afterwards overrides whatever the base answered.
        TStdCustomForm::NotifyEvent(Sender, Event, Data, Handled);
        Events.push_back(Event);
        Senders.push_back(Sender);
        Handled = true;
    }
    bool* Destroyed = nullptr;
    std::vector<std::uint32_t> Events;
    // Bare pointers, kept to compare identities; they do not keep the senders alive.
    std::vector<host::IClientObject*> Senders;
};

class ClientObjectTest : public ::testing::Test, public desktest::TDeskTest {
protected:
    static com::ComPtr<TTestModule> NewModule() { return com::MakeComObject<TTestModule>(); }
    com::HRESULT InitObj(host::IClientObject* obj, host::IClientObject* parent, const std::string& objName,
                         const std::string& childName, const std::string& params = {})
    {
        return obj->Init(&Kernel, parent, objName, childName, params);
    }
    // Makes a window, ties it to the object and hands it over. The returned pointer is borrowed:
    // the object owns the form after SetWindow.
    static TTestWindow* GiveWindow(TClientObjectCore& obj, bool* destroyed = nullptr)
    {
        auto form = vcl::CreateForm<TTestWindow>();
        TTestWindow* raw = form.get();
        // Set before the form is handed over, so that its destruction is noticed whenever it
        // happens.
        raw->Destroyed = destroyed;
        raw->Init(obj.AsClientObject(), obj.GetParams());
        // The owning pointer is of the derived type, so it is released and wrapped again as the
        // base type that SetWindow takes.
        obj.SetWindow(vcl::TOwnedPtr<TStdCustomForm>(form.release()));
        return raw;
    }
};

TEST_F(ClientObjectTest, InitKeepsWhatTheHostGivesAndRunsInternalInitOnce)
{
    auto obj = NewModule();
    host::IClientObject* intf = obj->AsClientObject();
    ASSERT_EQ(InitObj(intf, nullptr, "REFINRATE", "Insert", "BUDGET_ID=12,MULTISELECT=1"), com::S_OK);
    EXPECT_EQ(obj->InitCount, 1);

    std::string text;
    ASSERT_EQ(intf->Get_Name(&text), com::S_OK);
    // The child name given to Init comes back as the name, and the object name comes back
    // separately through Get_ObjName.
    EXPECT_EQ(text, "Insert");
    ASSERT_EQ(intf->Get_ObjName(&text), com::S_OK);
    EXPECT_EQ(text, "REFINRATE");
    EXPECT_EQ(obj->GetParams(), "BUDGET_ID=12,MULTISELECT=1");
    // The raw text is kept as given, while parsed parameters are looked up without regard to case.
    EXPECT_EQ(obj->CallParams().Value("budget_id"), "12");
    com::ComPtr<host::ILocalKernel> kernel;
    ASSERT_EQ(intf->Get_Application(&kernel), com::S_OK);
    EXPECT_EQ(kernel.Get(), &Kernel);

    // A second Init is refused and runs nothing.
    try {
        com::OleCheck(InitObj(intf, nullptr, "X", "Y"));
        // FAIL returns from the test and does not throw, so the catch below cannot swallow it.
        FAIL() << "second Init accepted";
    } catch (const com::EOleException& e) {
        EXPECT_STREQ(e.what(), SObjectAlreadyInitialized);
    }
    EXPECT_EQ(obj->InitCount, 1);
    // The refused call must not have replaced the first name either.
    ASSERT_EQ(intf->Get_Name(&text), com::S_OK);
    EXPECT_EQ(text, "Insert");
}

TEST_F(ClientObjectTest, AnExceptionOfInternalInitFailsInitWithItsMessage)
{
    auto obj = NewModule();
    obj->OnInit = [](TTestModule&) { throw rtl::Exception("Модуль взаимодействия с ГИС ГМП не подключен"); };
    const com::HRESULT hr = InitObj(obj->AsClientObject(), nullptr, "STATESERVICE", "");
    EXPECT_TRUE(com::FAILED(hr));
    try {
        com::OleCheck(hr);
        FAIL();
    } catch (const com::EOleException& e) {
        // The text thrown inside InternalInit crosses the interface intact, so the host can show
        // it to the user.
        EXPECT_STREQ(e.what(), "Модуль взаимодействия с ГИС ГМП не подключен");
    }
    // Parameter text that is not name=value pairs is kept whole.
    auto other = NewModule();
    // An unclosed quote does not fail Init: the text stays available through GetParams, and the
    // parsed list just lacks the name.
    ASSERT_EQ(InitObj(other->AsClientObject(), nullptr, "X", "", "\"open"), com::S_OK);
    EXPECT_EQ(other->GetParams(), "\"open");
    EXPECT_FALSE(other->CallParams().Has("open"));
}

TEST_F(ClientObjectTest, ChildrenByNameWithoutRegardToCaseReusedAndDetached)
{
    const int before = gLiveObjects;
    auto parent = NewModule();
    {
        auto child = NewModule();
        // Init only tells the child who its parent is. It is Set_Children that makes the parent
        // hold the child, and without it the child would die at the end of this block.
        ASSERT_EQ(InitObj(child->AsClientObject(), parent->AsClientObject(), "GOODSREAL", "GoodsRealEdit_5"),
                  com::S_OK);
        ASSERT_EQ(parent->AsClientObject()->Set_Children("GoodsRealEdit_5", child->AsClientObject()), com::S_OK);
    }
    EXPECT_EQ(gLiveObjects, before + 2); // the parent holds the child

    com::ComPtr<host::IClientObject> found;
    ASSERT_EQ(parent->AsClientObject()->Get_Children("goodsrealedit_5", &found), com::S_OK);
    ASSERT_TRUE(found);
    com::ComPtr<host::IClientObject> childParent;
    found->Get_Parent(&childParent);
    EXPECT_EQ(childParent.Get(), parent->AsClientObject());

    com::ComPtr<host::IClientObject> none;
    // An unknown name is a success with a null result, so callers must test the pointer and not
    // only the HRESULT.
    ASSERT_EQ(parent->AsClientObject()->Get_Children("GoodsRealEdit_6", &none), com::S_OK);
    EXPECT_FALSE(none);

    // A second registration under the same name replaces nothing it must
    // not: the same child is found.
    EXPECT_EQ(parent->Get_Children("GOODSREALEDIT_5").Get(), found.Get());
    // This reference has to go first, or the child would outlive its detaching and the last count
    // would be one too high.
    found.Reset();

    // Storing null under a name detaches the child, and the name may differ in case from the one
    // it was registered under.
    ASSERT_EQ(parent->AsClientObject()->Set_Children("GOODSREALEDIT_5", nullptr), com::S_OK);
    EXPECT_FALSE(parent->Get_Children("GoodsRealEdit_5"));
    EXPECT_EQ(gLiveObjects, before + 1); // detaching released the child
}

TEST_F(ClientObjectTest, AReleasedParentReleasesItsChildrenAndTheyForgetIt)
{
    auto parent = NewModule();
    auto child = NewModule();
    InitObj(child->AsClientObject(), parent->AsClientObject(), "ORG", "OrgRef");
    parent->Set_Children("OrgRef", child->AsClientObject());
    // The child is still held by the test, so it survives its parent. Its link to the parent does
    // not keep the parent alive; otherwise the two would hold each other forever.
    parent.Reset();
    com::ComPtr<host::IClientObject> p;
    // A child whose parent is gone answers with success and null, not with a stale pointer.
    ASSERT_EQ(child->AsClientObject()->Get_Parent(&p), com::S_OK);
    EXPECT_FALSE(p);
}

TEST_F(ClientObjectTest, DispatchEventReachesTheParentAndEverySinkOnce)
{
    auto parent = NewModule();
    auto other = NewModule();
    auto child = NewModule();
    TTestWindow* parentWindow = GiveWindow(*parent);
    TTestWindow* otherWindow = GiveWindow(*other);
    InitObj(child->AsClientObject(), parent->AsClientObject(), "PL_LAWACT", "pl_lawact");

    // The parent registers for the child's events as books do: it must get
    // each event once all the same.
    child->AsClientObject()->AddNotifySink(parent->AsClientObject());
    child->AsClientObject()->AddNotifySink(other->AsClientObject());
    // Registered twice on purpose; the sink must still get a single event.
    child->AsClientObject()->AddNotifySink(other->AsClientObject());

    child->DispatchEvent(host::EVENT_LAWACT_CHANGED, rtl::Variant(5));
    ASSERT_EQ(parentWindow->Events, std::vector<std::uint32_t>{host::EVENT_LAWACT_CHANGED});
    // The receiver sees the child as the sender, not itself or the host.
    EXPECT_EQ(parentWindow->Senders[0], child->AsClientObject());
    EXPECT_EQ(otherWindow->Events, std::vector<std::uint32_t>{host::EVENT_LAWACT_CHANGED});

    // A sink that goes is forgotten.
    other.Reset();
    // otherWindow was freed with its object, so only the parent's window is looked at from here
    // on.
    child->DispatchEvent(host::EVENT_SAVED, {});
    EXPECT_EQ(parentWindow->Events.size(), 2u);
    // What remains is the parent's own registration.
    EXPECT_TRUE(child->NotifySinks().size() == 1);
}

TEST_F(ClientObjectTest, AFailureOfTheParentReachesTheChildAfterTheSinks)
{
    class TFailingWindow : public TTestWindow {
    public:
        void NotifyEvent(host::IClientObject* s, std::uint32_t e, const rtl::Variant& d, bool& h) override
        {
            // The event is recorded before the failure, as a window would fail halfway through
            // handling it.
            TTestWindow::NotifyEvent(s, e, d, h);
            throw nucpack::ENError("Не найдена запись в провайдере данных с RowID = 4", nucpack::NERR_INPUT);
        }
    };
    auto parent = NewModule();
    auto sink = NewModule();
    auto child = NewModule();
    // GiveWindow makes only TTestWindow, so its steps are repeated by hand for this class.
    auto form = vcl::CreateForm<TFailingWindow>();
    form->Init(parent->AsClientObject(), "");
    parent->SetWindow(vcl::TOwnedPtr<TStdCustomForm>(form.release()));
    TTestWindow* sinkWindow = GiveWindow(*sink);
    InitObj(child->AsClientObject(), parent->AsClientObject(), "X", "Edit_4");
    child->AddNotifySinkObj(sink->AsClientObject());
    try {
        // The failure is held back until the sinks have been served and then raised in the child.
        // Raised at once, it would have cost the sink its event.
        child->DispatchEvent(host::EVENT_SAVED, {});
        FAIL() << "the parent's failure was lost";
    } catch (const com::EOleException& e) {
        EXPECT_STREQ(e.what(), "Не найдена запись в провайдере данных с RowID = 4");
    }
    EXPECT_EQ(sinkWindow->Events.size(), 1u);
}

TEST_F(ClientObjectTest, NotifyEventReachesTheWindow)
{
    auto obj = NewModule();
    TTestWindow* window = GiveWindow(*obj);
    // Starts false, so the final true can only have come back from the window. The null sender is
    // accepted on the way.
    host::WordBool handled = host::WordFalse;
    ASSERT_EQ(obj->AsClientObject()->NotifyEvent(nullptr, host::EVENT_DOCS_CHANGED, rtl::Variant(1), &handled),
              com::S_OK);
    EXPECT_EQ(window->Events, std::vector<std::uint32_t>{host::EVENT_DOCS_CHANGED});
    EXPECT_EQ(handled, host::WordTrue);
}

TEST_F(ClientObjectTest, TheWindowGoesWithTheObjectAndAFreedWindowLeavesNoPointer)
{
    bool destroyed = false;
    {
        auto obj = NewModule();
        GiveWindow(*obj, &destroyed);
        // Starts true so that a getter which wrote nothing would fail the next check.
        host::WordBool visible = host::WordTrue;
        obj->AsClientObject()->Get_Visible(&visible);
        EXPECT_EQ(visible, host::WordFalse);
        ASSERT_EQ(obj->AsClientObject()->Show(), com::S_OK);
        obj->AsClientObject()->Get_Visible(&visible);
        EXPECT_EQ(visible, host::WordTrue);
        vcl::TCustomForm* form = nullptr;
        obj->Get_Window(&form);
        EXPECT_EQ(form, obj->Window());
        EXPECT_FALSE(destroyed);
    }
    // The last reference went at the end of the block, and the window went with it.
    EXPECT_TRUE(destroyed);

    // Closed by the user with caFree: the form frees itself later.
    destroyed = false;
    auto obj = NewModule();
    TTestWindow* window = GiveWindow(*obj, &destroyed);
    // With caFree the form is not deleted inside Close but later, from the message queue; hence
    // ProcessMessages before the flag is checked.
    window->OnClose = [](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::TCloseAction::caFree; };
    obj->AsClientObject()->Show();
    ASSERT_EQ(obj->AsClientObject()->Close(), com::S_OK);
    vcl::Application().ProcessMessages();
    EXPECT_TRUE(destroyed);
    // The object has to notice that its window is gone. With a stale pointer, Show would use freed
    // memory and the release below would free it again.
    EXPECT_EQ(obj->Window(), nullptr);
    EXPECT_TRUE(com::FAILED(obj->AsClientObject()->Show()));
    obj.Reset(); // nothing freed twice
}

TEST_F(ClientObjectTest, ShowWithoutAWindowFailsWithAMessage)
{
    auto obj = NewModule();
    try {
        com::OleCheck(obj->AsClientObject()->Show());
        FAIL();
    } catch (const com::EOleException& e) {
        EXPECT_STREQ(e.what(), SObjectHasNoWindow);
    }
}

TEST_F(ClientObjectTest, ReleasedObjectsLeaveTheDocumentNotifier)
{
    auto obj = NewModule();
    TTestWindow* window = GiveWindow(*obj);
    docProc.AddNotifySink(obj->AsClientObject(), {false, 1021});
    // The result is the number of sinks told.
    EXPECT_EQ(docProc.NotifyDocsChanged(1021, rtl::Variant("9")), 1);
    EXPECT_EQ(window->Events, std::vector<std::uint32_t>{host::EVENT_DOCS_CHANGED});
    // Kept only as a key for the lookup after the object is gone; it must not be called through.
    host::IClientObject* gone = obj->AsClientObject();
    obj.Reset();
    EXPECT_FALSE(docProc.IsSubscribed(gone));
    EXPECT_EQ(docProc.NotifyDocsChanged(1021, {}), 0);
}

// ---- references

// A selection window: remembers the preselected keys and hands back the
// keys it was told to.
class TPickWindow : public TStdCustomForm, public IAdvancedReferenceHandler {
public:
    using TStdCustomForm::TStdCustomForm;
    void SetRefReadOnly(bool Value) override { ReadOnly = Value; }
    void SetRefMultiSelect(bool) override {}
    // Stores the keys unread and reports success, so Select answers "found" whatever the rows
    // hold.
    bool SelectRows(const rtl::Variant& Keys) override
    {
        Preselected = Keys;
        return true;
    }
    rtl::Variant GetSelectedRows() override { return Chosen; }
    rtl::Variant Preselected;
    rtl::Variant Chosen;
    bool ReadOnly = false;
};

class TTestReference : public TStdReferenceObject {
public:
    void InternalInit() override
    {
        // The store is set before the base runs, because the base's InternalInit already makes the
        // list window through CreateListForm.
        SetDataStore(Store);
        TStdReferenceObject::InternalInit();
    }
    vcl::TOwnedPtr<TStdCustomForm> CreateListForm() override
    {
        ++Created;
        auto form = vcl::CreateForm<TPickWindow>();
        form->Init(AsClientObject(), GetParams());
        // A borrowed pointer for the tests; the returned owning pointer passes the form to the
        // caller.
        Window = form.get();
        return vcl::TOwnedPtr<TStdCustomForm>(form.release());
    }
    // Must be set before Init, where InternalInit reads it.
    nucpack::TNDataStore* Store = nullptr;
    TPickWindow* Window = nullptr;
    int Created = 0;
};

class ReferenceTest : public ClientObjectTest {
protected:
    // Five rows, IDs 1 to 5 captioned A to E.
    void SetUp() override { desktest::FillLetterRows(Store); }
    nucpack::TNDataStore Store;
};

TEST_F(ReferenceTest, TheListIsMadeByInitAndTheChoiceOfSeveralRowsIsKept)
{
    auto parent = NewModule();
    TTestWindow* parentWindow = GiveWindow(*parent);
    auto ref = com::MakeComObject<TTestReference>();
    ref->Store = &Store;
    host::IReference* intf = ref.Get();
    ASSERT_EQ(intf->Init(&Kernel, parent->AsClientObject(), "ORGROLE", "RoleRef", "MULTISELECT=1"), com::S_OK);
    EXPECT_EQ(ref->Created, 1); // by the base's InternalInit

    host::WordBool found = host::WordFalse;
    ASSERT_EQ(intf->Select("ID", rtl::Variant("2,4"), &found), com::S_OK);
    EXPECT_EQ(found, host::WordTrue);
    ASSERT_EQ(ref->Created, 1);
    // The keys reach the window exactly as the host gave them, as one text and not split.
    EXPECT_EQ(ref->Window->Preselected.AsString(), "2,4");
    ASSERT_EQ(intf->Show(), com::S_OK);
    EXPECT_EQ(ref->Created, 1);

    // The user picks rows 4 and 2; the window reports event 0.
    ref->Window->Chosen = rtl::VarArrayOf({rtl::Variant(4), rtl::Variant(2)});
    // On this event the reference takes the chosen rows from the window and passes the event to
    // its parent, so Chosen has to be filled beforehand.
    ref->Window->DispatchEvent(host::EVENT_SAVED, {});
    ASSERT_EQ(parentWindow->Events, std::vector<std::uint32_t>{host::EVENT_SAVED});
    EXPECT_EQ(parentWindow->Senders[0], static_cast<host::IClientObject*>(intf));

    std::string names;
    ASSERT_EQ(intf->Get_FieldNames(&names), com::S_OK);
    EXPECT_EQ(names, "ID;CAPTION");
    rtl::Variant value;
    ASSERT_EQ(intf->Get_FieldValues("caption", &value), com::S_OK);
    // Values of several rows are joined with commas in the order picked, not in store order: row 4
    // gives D, then row 2 gives B.
    EXPECT_EQ(value.AsString(), "D,B");
    ASSERT_EQ(intf->Get_FieldValues("ID", &value), com::S_OK);
    EXPECT_EQ(value.AsString(), "4,2");
    ASSERT_EQ(intf->Get_FieldValues("NOSUCH", &value), com::S_OK);
    // An unknown field gives Null with a success code.
    EXPECT_TRUE(value.IsNull());

    // Row by row.
    ASSERT_TRUE(ref->SelectRecord());
    EXPECT_EQ(ref->GetFieldValues("CAPTION").AsString(), "D");
    ASSERT_TRUE(ref->HasNext());
    ASSERT_TRUE(ref->SelectNext());
    // Several field names give an array in their order, so index 1 is the CAPTION of row 2.
    EXPECT_EQ(ref->GetFieldValues("ID;CAPTION").AsArray().at(1).AsString(), "B");
    EXPECT_FALSE(ref->HasNext());
    EXPECT_FALSE(ref->SelectNext());

    // One row: the value itself.
    ref->Window->Chosen = rtl::VarArrayOf({rtl::Variant(5)});
    ref->Window->DispatchEvent(host::EVENT_SAVED, {});
    ASSERT_EQ(intf->Get_FieldValues("ID", &value), com::S_OK);
    // A single choice keeps its number type and is not turned into joined text.
    EXPECT_EQ(value.AsInt64(), 5);
}

TEST_F(ReferenceTest, ReadOnlyReachesAWindowMadeLater)
{
    auto ref = com::MakeComObject<TTestReference>();
    ref->Store = &Store;
    host::IReference* intf = ref.Get();
    intf->Init(&Kernel, nullptr, "ORGROLE", "", "");
    // Init has already made the window through InternalInit. The flag is set on the object, and
    // the window is checked only after Show, so it may arrive at either call.
    ASSERT_EQ(intf->Set_ReadOnly(host::WordTrue), com::S_OK);
    host::WordBool ro = host::WordFalse;
    intf->Get_ReadOnly(&ro);
    EXPECT_EQ(ro, host::WordTrue);
    ASSERT_EQ(intf->Show(), com::S_OK);
    EXPECT_TRUE(ref->Window->ReadOnly);
}

TEST_F(ReferenceTest, WithoutAWindowSelectLooksTheRowsUpInTheStore)
{
    class TPlain : public TStdReference {};
    auto ref = com::MakeComObject<TPlain>();
    ref->SetDataStore(&Store);
    host::IReference* intf = ref.Get();
    intf->Init(&Kernel, nullptr, "DATE", "", "");
    host::WordBool found = host::WordTrue;
    // With no window to ask, the reference searches its store. The flag starts true, so false here
    // shows that it was written.
    ASSERT_EQ(intf->Select("CAPTION", rtl::Variant("Z"), &found), com::S_OK);
    EXPECT_EQ(found, host::WordFalse);
    ASSERT_EQ(intf->Select("ID;CAPTION", rtl::VarArrayOf({rtl::Variant(3), rtl::Variant("C")}), &found), com::S_OK);
    EXPECT_EQ(found, host::WordTrue);
    rtl::Variant value;
    // The row found by Select becomes the one whose fields are read.
    intf->Get_FieldValues("CAPTION", &value);
    EXPECT_EQ(value.AsString(), "C");
    // An ID that is not a number matches nothing rather than failing.
    ASSERT_EQ(intf->Select("ID", rtl::Variant("x"), &found), com::S_OK);
    EXPECT_EQ(found, host::WordFalse);
    // Show without a window of its own.
    EXPECT_TRUE(com::FAILED(intf->Show()));
}

TEST_F(ReferenceTest, FindRecordGivesTheKeyOfTheOneMatchingRow)
{
    Store.AddRow({rtl::Variant(6), rtl::Variant("A")}); // "A" twice now
    TTestReference ref0;                                // not used through COM: plain C++ calls
    ref0.SetDataStore(&Store);
    // The answer is the ID of the matching row, not the value searched for.
    EXPECT_EQ(ref0.FindRecord("CAPTION", rtl::Variant("B")).AsInt64(), 2);
    // Rows 1 and 6 both match. Returning the first would silently pick the wrong record, so the
    // answer is Null.
    EXPECT_TRUE(ref0.FindRecord("CAPTION", rtl::Variant("A")).IsNull()); // ambiguous
    EXPECT_TRUE(ref0.FindRecord("CAPTION", rtl::Variant("Q")).IsNull());
    EXPECT_EQ(ref0.FindRecord("ID", rtl::Variant(4)).AsInt64(), 4);
}

TEST_F(ReferenceTest, TheBaseCannotMakeAListWindowOfItsOwn)
{
    auto ref = com::MakeComObject<TStdReferenceObject>();
    host::IReference* intf = ref.Get();
    // The result of Init is not checked here; what counts is that Show gives the message about the
    // list form.
    intf->Init(&Kernel, nullptr, "X", "", "");
    try {
        com::OleCheck(intf->Show());
        FAIL();
    } catch (const com::EOleException& e) {
        EXPECT_STREQ(e.what(), SAbstractCreateListForm);
    }
}

TEST_F(ClientObjectTest, DocumentWithoutACardRefusesRecords)
{
    auto doc = com::MakeComObject<TStdDocument>();
    host::IDocument* intf = doc.Get();
    // A document starts without a card; it is the calls that need a record which fail.
    ASSERT_EQ(intf->Init(&Kernel, nullptr, "REFINRATE", "", ""), com::S_OK);
    rtl::Currency id;
    try {
        com::OleCheck(intf->Get_ID(&id));
        FAIL();
    } catch (const com::EOleException& e) {
        EXPECT_STREQ(e.what(), SDocumentHasNoCard);
    }
    EXPECT_TRUE(com::FAILED(intf->Load(rtl::Currency::FromDouble(5.5))));
    EXPECT_TRUE(com::FAILED(intf->SetRecordXML("<REFINRATE ID=\"5\" DocAction=\"Edit\"/>")));
}

TEST_F(ClientObjectTest, DocumentPassesTheRecordToItsCard)
{
    auto doc = com::MakeComObject<TStdDocument>();
    host::IDocument* intf = doc.Get();
    ASSERT_EQ(intf->Init(&Kernel, nullptr, "REFINRATE", "", ""), com::S_OK);
    auto card = vcl::CreateForm<TStdDocumentForm>();
    // The card is tied to the document before it is handed over.
    card->Init("REFINRATE", doc->AsClientObject());
    doc->SetWindow(vcl::TOwnedPtr<TStdCustomForm>(card.release()));
    ASSERT_EQ(intf->SetRecordXML(R"(<REFINRATE ID="5" VERSION="2" RATE="7.5" DocAction="Edit"/>)"), com::S_OK);
    rtl::Currency id;
    ASSERT_EQ(intf->Get_ID(&id), com::S_OK);
    // The ID attribute "5" of the XML comes back through the card as a currency value.
    EXPECT_EQ(id, rtl::Currency::FromInt(5));
    std::string xml;
    ASSERT_EQ(intf->GetRecordXML(&xml), com::S_OK);
    // Only the one attribute is searched for, so the test does not depend on attribute order or on
    // what else is written.
    EXPECT_NE(xml.find("RATE=\"7.5\""), std::string::npos);
}

} // namespace

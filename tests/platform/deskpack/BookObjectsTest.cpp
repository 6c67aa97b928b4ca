// A book's three objects made from its windows: what each hands its window,
// a window that refuses to open failing the host's Init, the reference's
// filter meeting the list's own, and FindRecord with and without the filter.
#include "DeskTestSupport.h"

#include "platform/deskpack/BookObjects.h"
#include "platform/deskpack/StdListForm.h"
#include "platform/vcl/Forms.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace deskpack;

namespace {

// A named constant is needed because this is passed as a template argument, which a string literal
// cannot be.
inline constexpr const char* TestRefName = "TESTBOOK";
inline constexpr const char* SBadCallParams = "Неверные параметры вызова";

// Points at the running test's store. The templates below take a function known at compile time,
// while the store is new for each test, so TestStore looks it up when called. It must not be
// called outside SetUp and TearDown, when the pointer is null.
nucpack::TNDataStore* gStore = nullptr;
nucpack::TNDataStore& TestStore()
{
    return *gStore;
}

// Keeps the rows whose ID is above a bound.
class TAboveFilter : public TFilter {
public:
    explicit TAboveFilter(std::int64_t min) : FMin(min) {}
    void Filter(nucpack::TNDataStore& Store, int Row, bool& Accept) override
    {
        // The bound itself is excluded: with 1, rows 2 and up are kept.
        Accept = Store.GetValue(Row, "ID").AsInt64() > FMin;
    }

private:
    std::int64_t FMin;
};

// Keeps the rows with an odd ID.
class TOddFilter : public TFilter {
public:
    void Filter(nucpack::TNDataStore& Store, int Row, bool& Accept) override
    {
        Accept = Store.GetValue(Row, "ID").AsInt64() % 2 != 0;
    }
};

// A book's list: it binds its store itself, reads its call parameters
// before anything else (BAD=1 is text it cannot read) and, with ODD=1, keeps
// a row filter of its own.
class TTestList : public TStdListForm {
public:
    // Binding here, before Init, lets the list show rows even for a reference that has no store of
    // its own.
    explicit TTestList(vcl::TComponent* AOwner = nullptr) : TStdListForm(AOwner) { cds->SetDataStore(gStore); }
    void Init(const std::string& RefName, host::IClientObject* Obj, const std::string& Params, bool SelectMode) override
    {
        // Refusing before the counter and the base's Init means that a failed list has recorded
        // nothing and has not been set up.
        if (Params.find("BAD=1") != std::string::npos)
            throw rtl::Exception(SBadCallParams);
        ++Inits;
        InitRefName = RefName;
        InitSelectMode = SelectMode;
        TStdListForm::Init(RefName, Obj, Params, SelectMode);
        if (Params.find("ODD=1") != std::string::npos)
            SetOwnRowFilter(&Odd);
    }
    using TStdListForm::Init;

    // Walks the dataset rather than the store, so it sees the rows left by whichever filter is in
    // force. It moves the cursor and leaves it at the end.
    std::vector<std::int64_t> ShownIDs()
    {
        std::vector<std::int64_t> ids;
        for (cds->First(); !cds->Eof(); cds->Next())
            ids.push_back(cds->FieldByName("ID").AsLargeInt());
        return ids;
    }

    // A member, because SetOwnRowFilter is handed a pointer to it; the filter must live as long as
    // the list does.
    TOddFilter Odd;
    int Inits = 0;
    std::string InitRefName;
    bool InitSelectMode = false;
};

class TTestCard : public TStdDocumentForm {
public:
    using TStdDocumentForm::TStdDocumentForm;
    void Init(const std::string& RefName, host::IClientObject* Obj) override
    {
        InitRefName = RefName;
        TStdDocumentForm::Init(RefName, Obj);
    }
    using TStdDocumentForm::Init;
    std::string InitRefName;
};

// A card that cannot read its call parameters.
class TFailingCard : public TStdDocumentForm {
public:
    using TStdDocumentForm::TStdDocumentForm;
    // This Init gets no parameter text, so it fails on every call, whether or not BAD=1 was passed
    // to the object.
    void Init(const std::string&, host::IClientObject*) override { throw rtl::Exception(SBadCallParams); }
    using TStdDocumentForm::Init;
};

using TTestModule = TListModule<TTestList, TestRefName>;
using TPassingModule = TListModule<TTestList, HostObjName>;
using TPlainReference = TListReference<TTestList, TestRefName, TestStore>;
using TOwnWindowReference = TListReference<TTestList, TestRefName, nullptr, TStdReference>;
using TTestDocument = TCardDocument<TTestCard, TestRefName>;
using TPassingDocument = TCardDocument<TTestCard, HostObjName>;

// A filtering book: MIN_ID bounds the rows; FindRecord under the filter for
// any field but ID.
class TFilteringReference : public TListReference<TTestList, TestRefName, TestStore> {
public:
    // Counts its calls so that tests can prove one filter is made and then reused. Without MIN_ID
    // the bound is -1, which lets every row of these tests through.
    std::unique_ptr<TFilter> CreateFilter() override
    {
        ++FiltersMade;
        return std::make_unique<TAboveFilter>(CallParams().Int64Def("MIN_ID", -1));
    }
    rtl::Variant FindRecord(const std::string& FieldNames, const rtl::Variant& Values) override
    {
        // A lookup by ID goes to the unfiltered search, so a key is found even when the filter
        // hides its row.
        return FieldNames == "ID" ? TListReference::FindRecord(FieldNames, Values)
                                  : FindFilteredRecord(FieldNames, Values);
    }
    int FiltersMade = 0;
};

// A new object of the class, as the host holds it.
template <class T>
com::ComPtr<host::IClientObject> NewObject()
{
    // The temporary from MakeComObject lives until the end of this expression, so the new pointer
    // takes hold of the object before the first one lets go.
    return com::ComPtr<host::IClientObject>(com::MakeComObject<T>()->AsClientObject());
}

// Each test gets a fresh store with IDs 1 to 5 captioned A to E. The objects are locals of the
// test body, so they are released before the fixture's store goes.
class BookObjectsTest : public ::testing::Test, public desktest::TDeskTest {
protected:
    void SetUp() override
    {
        // The right is granted before any object is made, since the tests open reference windows.
        SysDM().SetSysRight(RightReferencesAll);
        desktest::FillLetterRows(Store);
        gStore = &Store;
    }
    void TearDown() override { gStore = nullptr; }

    template <class T>
    com::HRESULT InitObj(T& obj, const std::string& objName, const std::string& params)
    {
        // Init is called through the interface, so a failure inside the object comes back as an
        // HRESULT and not as a C++ exception.
        return obj.AsClientObject()->Init(&Kernel, nullptr, objName, "", params);
    }
    template <class T>
    static TTestList& ListOf(T& obj)
    {
        // The helper returns a reference, so a null or foreign window is turned into an exception
        // that fails the test with a message instead of crashing it.
        auto* list = dynamic_cast<TTestList*>(obj.Window());
        if (!list)
            throw std::runtime_error("no list window");
        return *list;
    }

    nucpack::TNDataStore Store;
};

TEST_F(BookObjectsTest, EachObjectGivesItsWindowTheNameAndTheSelectionFlag)
{
    auto module = com::MakeComObject<TTestModule>();
    ASSERT_EQ(InitObj(*module, "OTHER", ""), com::S_OK);
    // The name fixed in the template wins over the "OTHER" given by the host. The HostObjName
    // variants below do the opposite.
    EXPECT_EQ(ListOf(*module).InitRefName, TestRefName);
    EXPECT_FALSE(ListOf(*module).InitSelectMode);
    // List() and Window() are two ways to the same form.
    EXPECT_EQ(module->List(), module->Window());

    auto passing = com::MakeComObject<TPassingModule>();
    ASSERT_EQ(InitObj(*passing, "KBK_EXPENSE", ""), com::S_OK);
    EXPECT_EQ(ListOf(*passing).InitRefName, "KBK_EXPENSE") << "the host's name passed on";

    auto ref = com::MakeComObject<TPlainReference>();
    ASSERT_EQ(InitObj(*ref, "OTHER", ""), com::S_OK);
    EXPECT_EQ(ref->DataStore(), &Store);
    ASSERT_NE(ref->Window(), nullptr) << "the window is made by Init, before any Show";
    EXPECT_EQ(ListOf(*ref).InitRefName, TestRefName);
    // The same list class gets true from a reference and false from a module; that flag is what
    // separates choosing from browsing.
    EXPECT_TRUE(ListOf(*ref).InitSelectMode);
    ASSERT_EQ(ref->AsClientObject()->Show(), com::S_OK);
    EXPECT_EQ(ListOf(*ref).Inits, 1) << "Show uses the window Init made";

    auto own = com::MakeComObject<TOwnWindowReference>();
    ASSERT_EQ(InitObj(*own, "DATE", ""), com::S_OK);
    EXPECT_EQ(own->DataStore(), nullptr) << "no store of its own";
    EXPECT_TRUE(ListOf(*own).InitSelectMode);
    host::WordBool found = host::WordFalse;
    // The reference has no store to search, so the row is found through its window, whose list
    // bound the store itself. The list's cursor ends up on that row.
    ASSERT_EQ(own->Select("ID", rtl::Variant(3), &found), com::S_OK);
    EXPECT_EQ(found, host::WordTrue);
    EXPECT_EQ(ListOf(*own).cds->FieldByName("ID").AsLargeInt(), 3);

    auto doc = com::MakeComObject<TTestDocument>();
    ASSERT_EQ(InitObj(*doc, "OTHER", ""), com::S_OK);
    ASSERT_NE(doc->Form(), nullptr);
    EXPECT_EQ(doc->Form()->InitRefName, TestRefName);
    // The card can reach back to the object that made it.
    EXPECT_EQ(doc->Form()->GetObj(), doc->AsClientObject());

    auto passingDoc = com::MakeComObject<TPassingDocument>();
    ASSERT_EQ(InitObj(*passingDoc, "ORGSISTER", ""), com::S_OK);
    EXPECT_EQ(passingDoc->Form()->InitRefName, "ORGSISTER");
}

TEST_F(BookObjectsTest, AWindowThatCannotOpenFailsInitWithItsMessage)
{
    struct TCase {
        const char* Name;
        // A plain function pointer lets one table make objects of unrelated classes.
        com::ComPtr<host::IClientObject> (*Make)();
    };
    const std::vector<TCase> cases = {
        {"module", NewObject<TTestModule>},
        {"reference", NewObject<TPlainReference>},
        {"reference over TStdReference", NewObject<TOwnWindowReference>},
        {"document", NewObject<TCardDocument<TFailingCard, TestRefName>>},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Error information outlives the call that set it. Without clearing it, a case could pass
        // on the message left by the one before.
        com::ClearErrorInfo();
        com::ComPtr<host::IClientObject> obj = c.Make();
        const com::HRESULT hr = obj->Init(&Kernel, nullptr, TestRefName, "", "BAD=1");
        EXPECT_TRUE(com::FAILED(hr));
        const std::optional<com::TErrorInfo> info = com::GetErrorInfo();
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->Description, SBadCallParams);
        // Nothing is left open: no window on the object, none on the screen.
        vcl::TCustomForm* window = reinterpret_cast<vcl::TCustomForm*>(1);
        // The pointer starts at a non-null dummy value, so reading null proves that the call wrote
        // it.
        ASSERT_EQ(com::ComPtr<host::IClientObject>(obj).As<host::IObjectWindow>()->Get_Window(&window), com::S_OK);
        EXPECT_EQ(window, nullptr);
        // Both window classes are looked for in every case, because the table mixes lists and
        // cards.
        EXPECT_EQ(vcl::Screen().FindForm<TTestList>(), nullptr);
        EXPECT_EQ(vcl::Screen().FindForm<TFailingCard>(), nullptr);
    }
}

TEST_F(BookObjectsTest, TheListsOwnFilterGovernsAndTheReferencesStandsInWithoutIt)
{
    auto ref = com::MakeComObject<TFilteringReference>();
    // MIN_ID=1 alone keeps 2 to 5 and ODD=1 alone keeps 1, 3 and 5. Seeing row 1 below proves that
    // the two are not combined, which would leave only 3 and 5.
    ASSERT_EQ(InitObj(*ref, TestRefName, "MIN_ID=1,ODD=1"), com::S_OK);
    EXPECT_EQ(ref->FiltersMade, 1);
    TTestList& list = ListOf(*ref);
    // The list knows the reference's filter even while its own is in force, so it can switch over
    // without asking the reference again.
    EXPECT_EQ(list.ReferenceRowFilter(), ref->Filter());
    EXPECT_EQ(list.ShownIDs(), (std::vector<std::int64_t>{1, 3, 5})) << "the list's own: odd";
    EXPECT_TRUE(ref->Filter() != nullptr);

    // The list drops its own filter: the reference's stands in.
    list.SetOwnRowFilter(nullptr);
    EXPECT_EQ(list.ShownIDs(), (std::vector<std::int64_t>{2, 3, 4, 5})) << "the reference's: above 1";
    list.SetOwnRowFilter(&list.Odd);
    EXPECT_EQ(list.ShownIDs(), (std::vector<std::int64_t>{1, 3, 5}));
    // A refresh of the list's own filtering keeps it.
    list.FilterControlClick(nullptr);
    EXPECT_EQ(list.ShownIDs(), (std::vector<std::int64_t>{1, 3, 5}));

    // The reference lets go of its filter: the list's own is left.
    ref->DestroyFilter();
    // The list's pointer must be cleared together with the filter, or it would be left pointing at
    // a freed object.
    EXPECT_EQ(list.ReferenceRowFilter(), nullptr);
    EXPECT_EQ(list.ShownIDs(), (std::vector<std::int64_t>{1, 3, 5}));

    // Released, the object frees the window before its filter.
    ref.Reset();
    // The list reference taken above is dead from here on and must not be used.
    EXPECT_EQ(vcl::Screen().FindForm<TTestList>(), nullptr);

    // A reference over TStdReference makes its window after the base's
    // InternalInit; its filter reaches that window as well.
    class TOwnWindowFiltering : public TListReference<TTestList, TestRefName, nullptr, TStdReference> {
    public:
        std::unique_ptr<TFilter> CreateFilter() override { return std::make_unique<TAboveFilter>(3); }
    };
    auto own = com::MakeComObject<TOwnWindowFiltering>();
    ASSERT_EQ(InitObj(*own, TestRefName, ""), com::S_OK);
    // The rows above 3 are 4 and 5, and no ODD is given, so the reference's filter is the one that
    // shows.
    EXPECT_EQ(ListOf(*own).ShownIDs(), (std::vector<std::int64_t>{4, 5}));
}

TEST_F(BookObjectsTest, FindRecordWithAndWithoutTheFilter)
{
    // With MIN_ID=2 the filter hides rows 1 and 2. "A" then matches only row 6, while the
    // unfiltered search finds rows 1 and 6 and gives Null because it cannot choose. "B" exists
    // only on the hidden row 2.
    Store.AddRow({rtl::Variant(6), rtl::Variant("A")}); // "A" on rows 1 and 6
    Store.AddRow({rtl::Variant(7), rtl::Variant("G")});
    auto ref = com::MakeComObject<TFilteringReference>();
    ASSERT_EQ(InitObj(*ref, TestRefName, "MIN_ID=2"), com::S_OK);
    struct TCase {
        const char* Name;
        const char* Fields;
        rtl::Variant Values;
        // Expected answers are the found row's ID as text, or "Null" when no single row matches.
        const char* Filtered;   // FindFilteredRecord
        const char* Unfiltered; // the base's FindRecord
    };
    // Values for several fields travel as an array in the order of the field names. Extra values
    // are ignored, but too few match nothing.
    const auto pair = [](rtl::Variant a, rtl::Variant b) { return rtl::Variant(rtl::VariantArray{a, b}); };
    const std::vector<TCase> cases = {
        {"the filter settles an ambiguity", "CAPTION", rtl::Variant("A"), "6", "Null"},
        {"a row the filter hides", "CAPTION", rtl::Variant("B"), "Null", "2"},
        {"a row it keeps", "CAPTION", rtl::Variant("G"), "7", "7"},
        {"no such row", "CAPTION", rtl::Variant("Q"), "Null", "Null"},
        {"two fields", "ID;CAPTION", pair(rtl::Variant(4), rtl::Variant("D")), "4", "4"},
        {"values beyond the fields are ignored", "CAPTION", pair(rtl::Variant("G"), rtl::Variant("x")), "7", "7"},
        {"fewer values than fields", "ID;CAPTION", rtl::Variant(4), "Null", "Null"},
        {"a field the store lacks", "NAME", rtl::Variant("A"), "Null", "Null"},
        {"a value the field cannot hold", "ID", rtl::Variant("x"), "Null", "Null"},
    };
    // Maps a cleared variant to the word "Null", so that both outcomes can be compared as strings.
    const auto text = [](const rtl::Variant& v) { return rtl::VarIsClear(v) ? std::string("Null") : rtl::VarToStr(v); };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(text(ref->FindFilteredRecord(c.Fields, c.Values)), c.Filtered);
        // The qualified name skips the override in TFilteringReference and runs the base's search,
        // which ignores the filter.
        EXPECT_EQ(text(ref->TStdAbstractReference::FindRecord(c.Fields, c.Values)), c.Unfiltered);
    }
    // The book's FindRecord: by ID whatever the filter, otherwise under it.
    EXPECT_EQ(text(ref->FindRecord("ID", rtl::Variant(1))), "1");
    EXPECT_EQ(text(ref->FindRecord("CAPTION", rtl::Variant("A"))), "6");
    // All the lookups above shared the one filter made during Init.
    EXPECT_EQ(ref->FiltersMade, 1);
}

TEST_F(BookObjectsTest, FindFilteredRecordMakesTheFilterWithoutAWindow)
{
    // A book whose window is its own to make (none here): the filter is
    // made for the first row tested.
    class TNoWindow : public TStdReference {
    public:
        std::unique_ptr<TFilter> CreateFilter() override { return std::make_unique<TAboveFilter>(4); }
    };
    auto ref = com::MakeComObject<TNoWindow>();
    // This class has no template to supply a store, so it is given one before Init.
    ref->SetDataStore(&Store);
    ASSERT_EQ(InitObj(*ref, "DATE", ""), com::S_OK);
    // Init makes no filter when there is no window to hand it to.
    EXPECT_EQ(ref->Filter(), nullptr);
    // "D" is row 4, which is not above 4, so it is hidden. This call is also the one that creates
    // the filter.
    EXPECT_TRUE(rtl::VarIsClear(ref->FindFilteredRecord("CAPTION", rtl::Variant("D"))));
    EXPECT_NE(ref->Filter(), nullptr);
    // "E" is row 5, the only row the filter keeps.
    EXPECT_EQ(ref->FindFilteredRecord("CAPTION", rtl::Variant("E")).AsInt64(), 5);
}

} // namespace

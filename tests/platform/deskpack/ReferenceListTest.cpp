// Reference objects over the framework's own list window: the filter the
// object makes limits the list, and the list's choice comes back through
// the object.
#include "DeskTestSupport.h"

#include "platform/deskpack/Reference.h"
#include "platform/deskpack/StdListForm.h"
#include "platform/vcl/Forms.h"

#include <gtest/gtest.h>

using namespace deskpack;

namespace {

// Runs a reference object from Init to release against a real list window and five in-memory rows.
// The object hands its store to the window it creates, and the filter it makes takes its limit
// from the call parameters. Choosing a row in the list travels back through the object, which
// tells the opener's window and serves the chosen row's fields. The store, the rights and the
// opener must be in place before Init.
class TAboveFilter : public TFilter {
public:
    explicit TAboveFilter(std::int64_t min) : FMin(min) {}
    void Filter(nucpack::TNDataStore& Store, int Row, bool& Accept) override
    {
        // Strictly greater: with MIN_ID=2 the row with ID 2 is left out and ID 3 is the first to
        // pass.
        Accept = Store.GetValue(Row, "ID").AsInt64() > FMin;
    }

private:
    std::int64_t FMin;
};

class TListReference : public TStdReferenceObject {
public:
    void InternalInit() override
    {
        // The test sets Store between construction and Init, so it is known by now; it goes to the
        // base before the base initialises itself.
        SetDataStore(Store);
        TStdReferenceObject::InternalInit();
    }
    vcl::TOwnedPtr<TStdCustomForm> CreateListForm() override
    {
        auto form = vcl::CreateForm<TStdListForm>();
        form->cds->SetDataStore(Store);
        form->Init(ObjName(), AsClientObject(), GetParams(), true);
        // List only observes the window. It is taken before release() empties form, and ownership
        // leaves with the returned pointer.
        List = form.get();
        return vcl::TOwnedPtr<TStdCustomForm>(form.release());
    }
    std::unique_ptr<TFilter> CreateFilter() override
    {
        ++FiltersMade;
        // Without MIN_ID the limit is -1, which admits ID 0 and everything above it.
        return std::make_unique<TAboveFilter>(CallParams().Int64Def("MIN_ID", -1));
    }
    nucpack::TNDataStore* Store = nullptr;
    TStdListForm* List = nullptr;
    int FiltersMade = 0;
};

// The parent's side: a plain window that counts event 0.
class TOpener : public TStdCustomForm {
public:
    using TStdCustomForm::TStdCustomForm;
    void NotifyEvent(host::IClientObject* s, std::uint32_t e, const rtl::Variant& d, bool& h) override
    {
        TStdCustomForm::NotifyEvent(s, e, d, h);
        if (e == host::EVENT_SAVED)
            ++Saved;
    }
    int Saved = 0;
};

class TOpenerObject : public TClientObject {};

class ReferenceListTest : public ::testing::Test, public desktest::TDeskTest {
protected:
    void SetUp() override
    {
        SysDM().SetSysRight(RightReferencesAll);
        desktest::FillLetterRows(Store);
    }
    nucpack::TNDataStore Store;
};

TEST_F(ReferenceListTest, TheObjectsFilterLimitsTheListAndTheChoiceComesBack)
{
    auto opener = com::MakeComObject<TOpenerObject>();
    auto openerForm = vcl::CreateForm<TOpener>();
    TOpener* openerWindow = openerForm.get();
    openerForm->Init(opener->AsClientObject(), "");
    opener->SetWindow(vcl::TOwnedPtr<TStdCustomForm>(openerForm.release()));

    auto ref = com::MakeComObject<TListReference>();
    ref->Store = &Store;
    host::IReference* intf = ref.Get();
    ASSERT_EQ(intf->Init(&Kernel, opener->AsClientObject(), "ORGROLE", "RoleRef", "MIN_ID=2"), com::S_OK);
    ASSERT_EQ(intf->Show(), com::S_OK);
    ASSERT_NE(ref->List, nullptr);
    EXPECT_EQ(ref->FiltersMade, 1);
    EXPECT_EQ(ref->List->cds->RecordCount(), 3); // IDs 3, 4, 5
    EXPECT_TRUE(ref->List->SelectMode());

    host::WordBool found = host::WordFalse;
    ASSERT_EQ(intf->Select("ID", rtl::Variant(4), &found), com::S_OK);
    EXPECT_EQ(found, host::WordTrue);
    ref->List->SelectRecord();
    EXPECT_EQ(openerWindow->Saved, 1);
    rtl::Variant value;
    ASSERT_EQ(intf->Get_FieldValues("CAPTION", &value), com::S_OK);
    EXPECT_EQ(rtl::VarToStr(value), "D");

    // Released: the list goes, and with it the filter.
    ref.Reset();
    EXPECT_EQ(vcl::Screen().FindForm<TStdListForm>(), nullptr);
}

} // namespace

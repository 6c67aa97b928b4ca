// The selection dialog of fixed values: its object hands it the caller's
// preselection whatever the field names, and OK hands its values back to the
// opener; Cancel hands back nothing.
#include "DeskTestSupport.h"

#include "platform/deskpack/Reference.h"
#include "platform/deskpack/StdReferenceForm.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/User.h"

#include <gtest/gtest.h>

using namespace deskpack;

namespace {

// A dialog of one value: Select takes any text, the fields are the value
// and its length.
class TValueDialog : public TStdReferenceForm {
public:
    using TStdReferenceForm::TStdReferenceForm;
    // An empty text is stored all the same but reported as not found, so a dialog can be confirmed
    // with an empty value.
    bool Select(const std::string& FieldName, const rtl::Variant& Value) override
    {
        LastField = FieldName;
        Value_ = rtl::VarToStr(Value);
        return !Value_.empty();
    }
    std::string GetFieldNames() override { return "VALUE;LENGTH"; }
    rtl::Variant GetFieldValues(const std::string& FieldNames) override
    {
        // One name is answered per call. The joined list "VALUE;LENGTH" matches neither branch and
        // would come back as Null.
        if (FieldNames == "VALUE")
            return rtl::Variant(Value_);
        if (FieldNames == "LENGTH")
            return rtl::Variant(static_cast<long long>(Value_.size()));
        return rtl::Variant::Null();
    }
    std::string LastField, Value_;
};

class TValueReference : public TStdReference {
public:
    void InternalInit() override
    {
        TStdReference::InternalInit();
        auto form = vcl::CreateForm<TValueDialog>();
        // The raw pointer has to be taken before the move, because form is empty afterwards.
        // Dialog only observes; the window belongs to the object.
        Dialog = form.get();
        SetWindow(std::move(form));
        Dialog->Init("", AsClientObject(), GetParams(), true);
    }
    TValueDialog* Dialog = nullptr;
};

class TOpener : public TStdCustomForm {
public:
    using TStdCustomForm::TStdCustomForm;
    void NotifyEvent(host::IClientObject* s, std::uint32_t e, const rtl::Variant& d, bool& h) override
    {
        // The base handles the event first. Only EVENT_SAVED is counted, so a cancelled dialog
        // must leave Saved as it was.
        TStdCustomForm::NotifyEvent(s, e, d, h);
        if (e == host::EVENT_SAVED)
            ++Saved;
    }
    int Saved = 0;
};

class TOpenerObject : public TClientObject {};

class StdReferenceFormTest : public ::testing::Test, public desktest::TDeskTest {};

TEST_F(StdReferenceFormTest, ThePreselectionReachesTheDialogAndOKHandsItsValuesBack)
{
    auto opener = com::MakeComObject<TOpenerObject>();
    auto openerForm = vcl::CreateForm<TOpener>();
    // Kept for reading the counter after release() has handed the form over to the opener object.
    TOpener* openerWindow = openerForm.get();
    openerForm->Init(opener->AsClientObject(), "");
    opener->SetWindow(vcl::TOwnedPtr<TStdCustomForm>(openerForm.release()));

    struct Case {
        const char* Fields;
        const char* Value;
        bool Found;
        bool Confirmed;
        // nullptr skips the reading back, while "" still runs it and expects an empty VALUE with
        // LENGTH 0. For "%A%" the expected LENGTH is 3.
        const char* Chosen; // VALUE handed back
    };
    const Case cases[] = {
        {"CODE", "%A%", true, true, "%A%"},
        {"", "%B%", true, true, "%B%"},
        {"CODE;CAPTION", "", false, true, ""},
        {"CODE", "%C%", true, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Fields) + "=" + c.Value);
        // Each case gets a new reference, so LastField and Value_ start empty. The opener is
        // shared between the cases, which is why its counter is compared with the number before
        // the action.
        auto ref = com::MakeComObject<TValueReference>();
        host::IReference* intf = ref.Get();
        ASSERT_EQ(intf->Init(&Kernel, opener->AsClientObject(), "VALUES", "ValuePicker", ""), com::S_OK);
        ASSERT_EQ(intf->Show(), com::S_OK);
        host::WordBool found = host::WordFalse;
        ASSERT_EQ(intf->Select(c.Fields, rtl::Variant(std::string(c.Value)), &found), com::S_OK);
        EXPECT_EQ(found != host::WordFalse, c.Found);
        EXPECT_EQ(ref->Dialog->LastField, c.Fields) << "the names as the caller gave them";
        const int before = openerWindow->Saved;
        vcl::user::Execute(c.Confirmed ? *ref->Dialog->OKAction : *ref->Dialog->CancelAction);
        EXPECT_EQ(openerWindow->Saved, before + (c.Confirmed ? 1 : 0));
        EXPECT_FALSE(ref->Dialog->Visible()) << "the dialog closes either way";
        if (c.Chosen) {
            std::string names;
            ASSERT_EQ(intf->Get_FieldNames(&names), com::S_OK);
            EXPECT_EQ(names, "VALUE;LENGTH");
            rtl::Variant value, length;
            // The values are read after the dialog has closed, so closing must hide the form
            // without destroying it or its chosen value.
            ASSERT_EQ(intf->Get_FieldValues("VALUE", &value), com::S_OK);
            ASSERT_EQ(intf->Get_FieldValues("LENGTH", &length), com::S_OK);
            EXPECT_EQ(rtl::VarToStr(value), c.Chosen);
            EXPECT_EQ(rtl::VarToStr(length), std::to_string(std::string(c.Chosen).size()));
        }
    }
}

} // namespace

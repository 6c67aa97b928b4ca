// The coordinate panel of a profile: its edits, typed codes in their kept
// form, and read-only coordinates.
#include "platform/product/CoordinateForm.h"

#include "tests/platform/product/ProductTestSupport.h"

#include "platform/nucpack/NDataSet.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/User.h"
#include "platform/vcl/UserAgent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

// The form owns the store, the data set and the panel, so the raw pointers are not deleted here.
// Members are built in the order they are declared: agent has to stand before scope, which takes
// it in the initializer list. On the way out form goes first, while agent and scope still exist.
class CoordinateFormTest : public ::testing::Test {
protected:
    CoordinateFormTest() : scope(agent)
    {
        product.ServeBudgetData();
        form = vcl::CreateForm<vcl::TForm>();
        store = new nucpack::TNDataStore(form.get());
        for (const char* field : {"KADM_CODE", "KFSR_CODE", "KCSR_CODE", "KVR_CODE"})
            store->AddField(field, nucpack::ftString, 20);
        // One row of empty codes gives the edits a record to write into.
        store->AddRow();
        dataSet = new nucpack::TNDataSet(form.get());
        dataSet->SetDataStore(store);
        for (const char* field : {"KADM_CODE", "KFSR_CODE", "KCSR_CODE", "KVR_CODE"})
            dataSet->AddField(field);
        dataSet->Open();
        frame = new product::TCoordinateForm(form.get());
        frame->SetParent(form.get());
        frame->SetDataSource(dataSet);
        form->Show();
    }
    std::string Value(const char* field) { return dataSet->FieldByName(field).AsString(); }

    producttest::TProductTest product;
    vcl::TScriptedUserAgent agent;
    vcl::TUserAgentScope scope;
    vcl::TOwnedPtr<vcl::TForm> form;
    nucpack::TNDataStore* store;
    nucpack::TNDataSet* dataSet;
    product::TCoordinateForm* frame;
};

TEST_F(CoordinateFormTest, OneReferenceEditPerCoordinateOfTheProfile)
{
    frame->SetProfile("EXPENSE_KBK");
    std::vector<std::string> fields, books;
    for (deskpack::TDBReferenceEdit* edit : frame->GetRefEditComponents()) {
        fields.push_back(edit->DataField());
        books.push_back(edit->RefName());
    }
    // ElementsAre checks the order too, so the edits must follow the coordinates as the profile
    // lists them.
    EXPECT_THAT(fields, ElementsAre("KADM_CODE", "KFSR_CODE", "KCSR_CODE", "KVR_CODE"));
    EXPECT_THAT(books, ElementsAre("KADM", "KFSR", "KCSR", "KVR"));
    auto* label = dynamic_cast<vcl::TLabel*>(form->FindComponent("lblKCSR_CODE"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption(), "ЦСР:");
    EXPECT_EQ(frame->EditOf("KCSR_CODE")->KeyFieldName(), "CODE");
    // Another profile replaces the edits; an unknown one keeps them.
    frame->SetProfile("#EXPENSE_LINE");
    EXPECT_EQ(frame->GetRefEditComponents().size(), 2u);
    // The replaced edits must leave the form itself, since their names are looked up there.
    EXPECT_EQ(form->FindComponent("edtKFSR_CODE"), nullptr);
    // The refusal has to come before the present edits are taken down, or the panel would be left
    // empty.
    EXPECT_THROW(frame->SetProfile("NO_SUCH"), std::exception);
    EXPECT_EQ(frame->GetRefEditComponents().size(), 2u);
}

TEST_F(CoordinateFormTest, ATypedCodeIsWrittenInItsKeptForm)
{
    frame->SetProfile("EXPENSE_KBK");
    // Each part between dots is padded with zeros to two digits: "1.2" gives "01" and "02", kept
    // as "0102".
    vcl::user::TypeInto(*frame->EditOf("KFSR_CODE"), "1.2");
    EXPECT_EQ(Value("KFSR_CODE"), "0102");
    vcl::user::TypeInto(*frame->EditOf("KADM_CODE"), "7");
    EXPECT_EQ(Value("KADM_CODE"), "007");
    vcl::user::TypeInto(*frame->EditOf("KADM_CODE"), "");
    // Emptied text is stored as null, not as an empty code.
    EXPECT_TRUE(dataSet->FieldByName("KADM_CODE").IsNull());
    // The field's value shows in the edit.
    dataSet->Edit();
    dataSet->FieldByName("KVR_CODE").SetAsString("244");
    EXPECT_EQ(frame->EditOf("KVR_CODE")->Text(), "244");
}

TEST_F(CoordinateFormTest, ReadOnlyCoordinatesKeepTheirValue)
{
    frame->SetProfile("EXPENSE_KBK");
    vcl::user::TypeInto(*frame->EditOf("KFSR_CODE"), "0102");
    frame->SetReadOnlyForReference("KFSR_CODE", true);
    // A field without an edit is passed over without an exception.
    frame->SetReadOnlyForReference("NO_FIELD", true);
    vcl::user::TypeInto(*frame->EditOf("KFSR_CODE"), "0909");
    EXPECT_EQ(Value("KFSR_CODE"), "0102");
    vcl::user::TypeInto(*frame->EditOf("KVR_CODE"), "111");
    EXPECT_EQ(Value("KVR_CODE"), "111");
    frame->SetReadOnly(true);
    // Setting the profile again must not lose the read-only state of the whole panel.
    frame->SetProfile("EXPENSE_KBK");
    for (deskpack::TDBReferenceEdit* edit : frame->GetRefEditComponents())
        EXPECT_TRUE(edit->ReadOnly());
    frame->SetReadOnly(false);
    vcl::user::TypeInto(*frame->EditOf("KFSR_CODE"), "0909");
    // KFSR_CODE was locked on its own earlier, yet it takes a code once the profile is set anew
    // and the panel is opened.
    EXPECT_EQ(Value("KFSR_CODE"), "0909");
}

} // namespace

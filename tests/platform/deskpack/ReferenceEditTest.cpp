// Reference edits: the key value, the button opening the book as a child of
// the window's object, the reference's answer, the data-aware variant.
#include "WindowTestSupport.h"

#include "platform/deskpack/ReferenceEdit.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/vcl/User.h"

#include <gtest/gtest.h>

namespace {

using namespace wintest;

// The smallest window with one reference edit. The edit is made with the form as owner, which
// frees it, so reOrg is a plain pointer and must not be deleted.
class TEditForm : public deskpack::TStdCustomForm {
public:
    TEditForm()
    {
        reOrg = new deskpack::TReferenceEdit(this);
        reOrg->SetName("reOrg");
        reOrg->SetParent(this);
        reOrg->SetRefName("ORG");
    }
    deskpack::TReferenceEdit* reOrg;
};

// Shows the form inside a fake CARD module, counts OnChange calls and supplies the answers of the
// opened book. A test usually sets choice, opens the reference, then sends event 0 as the book's
// answer.
class ReferenceEditTest : public ::testing::Test, public TWindowTest {
protected:
    ReferenceEditTest()
    {
        auto f = vcl::CreateForm<TEditForm>();
        // Kept before the move, after which the module is the owner and form is only a view of it.
        form = f.get();
        module->Window = std::move(f);
        form->Init(module->AsObject(), "");
        form->Show();
        edit = form->reOrg;
        edit->OnChange = [this](vcl::TObject*) { ++changes; };
        // Runs only when a reference is created, and copies choice as it is then. A test that
        // changes choice for a child already open has to set it on LastReference itself.
        Kernel.OnNewReference = [this](TFakeReference& r) { r.Choice = choice; };
    }
    // The window has to go here: module is declared first and so destroyed last, when the counter
    // that OnChange writes to would already be gone.
    ~ReferenceEditTest() override { module->Window.reset(); }

    com::ComPtr<TFakeModule> module = MakeModule("CARD");
    TEditForm* form = nullptr;
    deskpack::TReferenceEdit* edit = nullptr;
    int changes = 0;
    std::map<std::string, rtl::Variant> choice;
};

TEST_F(ReferenceEditTest, KeyValueIsNullWhenNothingIsChosen)
{
    EXPECT_TRUE(edit->KeyValue().IsNull());
    EXPECT_TRUE(edit->IsEmpty());
    struct TCase {
        rtl::Variant Value;
        bool Null;
    };
    // Empty and blank strings count as nothing chosen, but the number 0 is a real key. Code that
    // tests the key for zero would lose it.
    const TCase cases[] = {
        {rtl::Variant(), true},   {rtl::Variant::Null(), true}, {rtl::Variant(""), true}, {rtl::Variant("  "), true},
        {rtl::Variant(5), false}, {rtl::Variant("3,7"), false}, {rtl::Variant(0), false},
    };
    for (const TCase& tc : cases) {
        // Empty and filled values alternate through the loop, so a Null result after "3,7" also
        // shows that an old key does not linger.
        edit->SetKeyValue(tc.Value);
        EXPECT_EQ(edit->KeyValue().IsNull(), tc.Null) << rtl::VarToStr(tc.Value);
        EXPECT_EQ(edit->IsValueEmpty(), tc.Null);
    }
    edit->Clear();
    EXPECT_TRUE(edit->KeyValue().IsNull());
    EXPECT_EQ(edit->Text(), "");
}

TEST_F(ReferenceEditTest, OnChangeFiresOnceWhenTheKeyChanges)
{
    edit->SetValue(rtl::Variant(5), "Организация");
    EXPECT_EQ(changes, 1);
    // The key is now the string "5" instead of the number 5. They count as equal, so a value read
    // back as text raises no false change.
    edit->SetValue(rtl::Variant("5"), "Организация");
    EXPECT_EQ(changes, 1) << "the same key";
    edit->Clear();
    EXPECT_EQ(changes, 2);
    // The edit is already empty, so clearing it again is no change and the count stays at 2.
    edit->Clear();
    EXPECT_EQ(changes, 2);
}

TEST_F(ReferenceEditTest, LookupStoreGivesTheTextOfTheKeys)
{
    auto store = vcl::MakeComponent<nucpack::TNDataStore>();
    store->AddField("ID", nucpack::ftLargeint);
    store->AddField("CAPTION", nucpack::ftString, 50);
    store->SetKeyFields("ID");
    store->AddXMLRow(xml::LoadXMLDocument(R"(<R ID="3" CAPTION="Банк"/>)").documentElement());
    store->AddXMLRow(xml::LoadXMLDocument(R"(<R ID="7" CAPTION="Казна"/>)").documentElement());
    // With a store attached, setting a key alone is enough: the edit finds the row by the store's
    // key and takes its CAPTION.
    edit->SetLookupStore(store.get());
    edit->SetKeyValue(rtl::Variant(7));
    EXPECT_EQ(edit->Text(), "Казна");
    // A comma list is looked up key by key and the captions are joined in the same order.
    edit->SetKeyValue(rtl::Variant("3,7"));
    EXPECT_EQ(edit->Text(), "Банк,Казна");
    // A key without a row gives an empty text, not the caption left from the previous key.
    edit->SetKeyValue(rtl::Variant(99));
    EXPECT_EQ(edit->Text(), "");
    // The store is local to this test while the edit lives until the fixture is destroyed, so it
    // is detached before it goes.
    edit->SetLookupStore(nullptr);
}

TEST_F(ReferenceEditTest, ButtonOpensTheBookAsChildAndTakesTheChoice)
{
    // Has to be set before the click, because the fake reference takes its choice at the moment it
    // is created.
    choice = {{"ID", rtl::Variant(12)}, {"CAPTION", rtl::Variant("ООО Ромашка")}};
    bool closed = false;
    edit->OnCloseOK = [&](vcl::TObject* sender) { closed = sender == edit; };
    edit->SetRefParams("ORG_TYPE=2");
    vcl::user::Click(*edit->Button());
    ASSERT_EQ(Kernel.Created.size(), 1u);
    EXPECT_EQ(Kernel.Created[0].Kind, "reference");
    EXPECT_EQ(Kernel.Created[0].ObjName, "ORG");
    // The child is registered under the edit's own name, which is how a later opening finds it and
    // how its events are told from those of other children.
    EXPECT_EQ(Kernel.Created[0].ChildName, "reOrg");
    EXPECT_EQ(Kernel.Created[0].Params, "ORG_TYPE=2");
    EXPECT_EQ(Kernel.Created[0].Parent, module->AsObject());
    TFakeReference& ref = *Kernel.LastReference;
    EXPECT_TRUE(ref.Selects.empty()) << "nothing to preselect yet";
    EXPECT_EQ(edit->RefObject(), static_cast<host::IReference*>(&ref));

    // Event 0 is the book's confirmation: the edit then reads ID and CAPTION from the reference
    // and fires OnCloseOK.
    ref.DispatchEvent(0, rtl::Variant());
    EXPECT_EQ(edit->KeyValue().AsInt64(), 12);
    EXPECT_EQ(edit->Text(), "ООО Ромашка");
    EXPECT_TRUE(closed);
    // Key and text arrive together and still make one change, not two.
    EXPECT_EQ(changes, 1);

    // The second opening reuses the child and preselects the current key.
    vcl::user::Click(*edit->Button());
    EXPECT_EQ(Kernel.Created.size(), 1u);
    // One entry in all: the first opening had no key to select, and the second passes 12 under the
    // key field ID.
    ASSERT_EQ(ref.Selects.size(), 1u);
    EXPECT_EQ(ref.Selects[0], (std::pair<std::string, std::string>{"ID", "12"}));
}

TEST_F(ReferenceEditTest, MultiSelectTakesTheCommaListOfKeys)
{
    choice = {{"ID", rtl::Variant("3,7,12")}, {"DESCRIPTION", rtl::Variant("А,Б,В")}};
    // The parameter sent to the book also switches the edit itself to several keys, as MultiSelect
    // confirms below.
    edit->SetRefParams("MULTISELECT=1");
    // The display text now comes from DESCRIPTION, so the choice carries that name in place of
    // CAPTION.
    edit->SetResultFieldName("DESCRIPTION");
    EXPECT_TRUE(edit->MultiSelect());
    edit->OpenReference();
    Kernel.LastReference->DispatchEvent(0, rtl::Variant());
    EXPECT_EQ(rtl::VarToStr(edit->KeyValue()), "3,7,12");
    EXPECT_EQ(edit->Text(), "А,Б,В");

    // One row chosen, or the keys given as an array: still a comma list.
    struct Case {
        rtl::Variant Key, Text;
        const char* ExpectedKey;
        const char* ExpectedText;
    } cases[] = {
        {rtl::Variant(7), rtl::Variant("Г"), "7", "Г"},
        {rtl::VarArrayOf({rtl::Variant(3), rtl::Variant(7)}), rtl::VarArrayOf({rtl::Variant("А"), rtl::Variant("Б")}),
         "3,7", "А,Б"},
    };
    for (const Case& c : cases) {
        choice = {{"ID", c.Key}, {"DESCRIPTION", c.Text}};
        edit->OpenReference();
        // The child from the first opening is reused, so OnNewReference does not run again and the
        // new choice has to be placed on it directly.
        Kernel.LastReference->Choice = choice;
        Kernel.LastReference->DispatchEvent(0, rtl::Variant());
        // Even the single number 7 is kept as the string "7", and the array of 3 and 7 becomes
        // "3,7". Readers of a multi-select key can rely on getting a string.
        EXPECT_EQ(edit->KeyValue().Type(), rtl::VarType::String) << c.ExpectedKey;
        EXPECT_EQ(rtl::VarToStr(edit->KeyValue()), c.ExpectedKey);
        EXPECT_EQ(edit->Text(), c.ExpectedText);
    }

    // Nothing chosen: Null, as for a single-select edit.
    choice = {{"ID", rtl::Variant::Null()}, {"DESCRIPTION", rtl::Variant::Null()}};
    edit->OpenReference();
    Kernel.LastReference->Choice = choice;
    Kernel.LastReference->DispatchEvent(0, rtl::Variant());
    // The key before this was "3,7", so Null here means the answer emptied the edit and no empty
    // string was stored.
    EXPECT_TRUE(rtl::VarIsNull(edit->KeyValue()));
}

TEST_F(ReferenceEditTest, TheButtonsNameFollowsTheEditsSoTwoEditsNeverShareIt)
{
    EXPECT_EQ(edit->Button()->Name(), "reOrg_btn");
    // A second edit on the same window, named after it was made.
    auto* reAcc = new deskpack::TReferenceEdit(form);
    reAcc->SetRefName("ACCOUNT");
    // An edit without a name uses "Edit" as the base for its button's name.
    EXPECT_EQ(reAcc->Button()->Name(), "Edit_btn") << "no name yet";
    reAcc->SetName("reAcc");
    reAcc->SetParent(form);
    EXPECT_EQ(reAcc->Button()->Name(), "reAcc_btn");
    // Looked up by name, each edit's button is its own.
    EXPECT_EQ(edit->FindComponent("reOrg_btn"), edit->Button());
    EXPECT_EQ(reAcc->FindComponent("reAcc_btn"), reAcc->Button());
    // The button was renamed, not added again, so its former name finds nothing.
    EXPECT_EQ(reAcc->FindComponent("Edit_btn"), nullptr);

    // Buttons added later number on from the name; a rename takes them
    // along, and a button given a name of its own keeps it.
    vcl::TSpeedButton* clear = deskpack::AddButtonToEditExt(reAcc, deskpack::TEditButtonKind::ebkClear);
    // The first button has no number, and counting starts with 2 for the second.
    EXPECT_EQ(clear->Name(), "reAcc_btn2");
    vcl::TSpeedButton* own = deskpack::AddButtonToEditExt(reAcc, deskpack::TEditButtonKind::ebkCustom);
    own->SetName("btnOwn");
    // Only names derived from the edit's old name are rebuilt, which is why btnOwn stays as it is.
    reAcc->SetName("reAccount");
    EXPECT_EQ(reAcc->Button()->Name(), "reAccount_btn");
    EXPECT_EQ(clear->Name(), "reAccount_btn2");
    EXPECT_EQ(own->Name(), "btnOwn");
    // A name taken inside the edit: the next free number.
    reAcc->SetName("");
    EXPECT_EQ(reAcc->Button()->Name(), "Edit_btn");
    EXPECT_EQ(clear->Name(), "Edit_btn2");
    // Gives the custom button the very name the next rename would want for the first button.
    own->SetName("reBank_btn");
    // The name reBank_btn belongs to own, so the first button moves on to reBank_btn2 and the
    // clear button to reBank_btn3.
    reAcc->SetName("reBank");
    EXPECT_EQ(reAcc->Button()->Name(), "reBank_btn2") << "reBank_btn is taken";
    EXPECT_EQ(clear->Name(), "reBank_btn3");
    EXPECT_EQ(own->Name(), "reBank_btn");
    // A name the window already has stops the rename before the buttons.
    EXPECT_THROW(reAcc->SetName("reOrg"), rtl::EInvalidOperation);
    EXPECT_EQ(reAcc->Button()->Name(), "reBank_btn2");
    // The click is still the edit's.
    choice = {{"ID", rtl::Variant(3)}, {"CAPTION", rtl::Variant("Счёт")}};
    vcl::user::Click(*reAcc->Button());
    // The renames have not disturbed the click handler, and the child is opened under the edit's
    // current name.
    ASSERT_EQ(Kernel.Created.size(), 1u);
    EXPECT_EQ(Kernel.Created[0].ChildName, "reBank");
}

TEST_F(ReferenceEditTest, OnRefToEditMayFillTheEditItself)
{
    choice = {{"ID", rtl::Variant(1)}, {"CAPTION", rtl::Variant("x")}, {"INN", rtl::Variant("7701")}};
    // Setting handled stops the standard filling. Without it the edit would take CAPTION, and the
    // text would be "x".
    edit->OnRefToEdit = [](deskpack::TReferenceEdit* sender, host::IReference* ref, bool& handled) {
        rtl::Variant inn;
        com::OleCheck(ref->Get_FieldValues("INN", &inn));
        sender->SetValue(rtl::Variant(1), "ИНН " + rtl::VarToStr(inn));
        handled = true;
    };
    edit->OpenReference();
    Kernel.LastReference->DispatchEvent(0, rtl::Variant());
    EXPECT_EQ(edit->Text(), "ИНН 7701");
}

TEST_F(ReferenceEditTest, OtherChildrensEventsAndOtherEventsPass)
{
    choice = {{"ID", rtl::Variant(1)}, {"CAPTION", rtl::Variant("x")}};
    edit->OpenReference();
    // The right child but a different event: only event 0 carries a choice, so the edit stays
    // empty.
    Kernel.LastReference->DispatchEvent(4, rtl::Variant());
    EXPECT_TRUE(edit->IsEmpty());
    // Opens a second child of the same module directly, past the edit. LastReference now means
    // that child, whose event 0 must not reach reOrg.
    deskpack::OpenChildReference(module->AsObject(), "ORG", "other");
    Kernel.LastReference->Choice = choice;
    Kernel.LastReference->DispatchEvent(0, rtl::Variant());
    EXPECT_TRUE(edit->IsEmpty());
}

TEST_F(ReferenceEditTest, ReadOnlyEditKeepsItsValue)
{
    edit->SetValue(rtl::Variant(5), "Пять");
    edit->SetReadOnly(true);
    EXPECT_FALSE(edit->Button()->Enabled());
    // Calls the method directly and so gets round the disabled button: the edit has to check for
    // read-only itself.
    edit->ButtonClick();
    EXPECT_TRUE(Kernel.Created.empty());
    vcl::user::Focus(*edit);
    vcl::user::PressKey(*edit, vcl::VK_DELETE);
    EXPECT_EQ(edit->KeyValue().AsInt64(), 5);

    edit->SetReadOnly(false);
    vcl::user::Type(*edit, "abc");
    EXPECT_EQ(edit->Text(), "Пять") << "typing does not change the key";
    // In the default mode the text only mirrors the key, so Backspace clears the whole value and
    // not one character.
    vcl::user::PressKey(*edit, vcl::VK_BACK);
    EXPECT_TRUE(edit->IsEmpty());
}

TEST_F(ReferenceEditTest, TypedTextEditsTheTextAndKeepsTheKey)
{
    // Separates the text from the key: the user may reword the text while the key stays 5.
    edit->SetTypedText(true);
    edit->SetValue(rtl::Variant(5), "Пять");
    vcl::user::Focus(*edit);
    // Moves the caret behind the text, so that the typing is appended.
    vcl::user::PressKey(*edit, vcl::VK_END);
    vcl::user::Type(*edit, "ый");
    EXPECT_EQ(edit->Text(), "Пятьый");
    vcl::user::PressKey(*edit, vcl::VK_BACK);
    EXPECT_EQ(edit->Text(), "Пятьы") << "Backspace takes one character, not the value";
    EXPECT_EQ(edit->KeyValue().AsInt64(), 5);

    edit->SetReadOnly(true);
    vcl::user::Type(*edit, "x");
    vcl::user::PressKey(*edit, vcl::VK_BACK);
    EXPECT_EQ(edit->Text(), "Пятьы") << "a read-only edit takes no typing";
}

TEST_F(ReferenceEditTest, FailureToOpenIsShownAndLeavesNoChild)
{
    Kernel.FailCreate = true;
    // The expectation comes first because the failure is reported inside ButtonClick, as a message
    // and not as an exception.
    User.ExpectMessage("Объект не создан: ORG");
    edit->ButtonClick();
    User.Verify();
    // A half-made child left under this name would be found by the next opening, so both the
    // module and the edit must have let go of it.
    EXPECT_FALSE(module->HasChild("reOrg"));
    EXPECT_EQ(edit->RefObject(), nullptr);
}

TEST_F(ReferenceEditTest, DataAwareEditShowsAndWritesTheField)
{
    auto store = vcl::MakeComponent<nucpack::TNDataStore>();
    store->AddField("ORG_ID", nucpack::ftLargeint);
    store->AddField("ORG_NAME", nucpack::ftString, 100);
    store->AddXMLRow(xml::LoadXMLDocument(R"(<R ORG_ID="4" ORG_NAME="Четвёртая"/>)").documentElement());
    // An empty row, whose missing attributes are read as Null. It shows that moving the cursor
    // clears the edit.
    store->AddXMLRow(xml::LoadXMLDocument(R"(<R/>)").documentElement());
    auto ds = vcl::MakeComponent<nucpack::TNDataSet>();
    ds->SetDataStore(store.get());
    ds->Open();

    auto* db = new deskpack::TDBReferenceEdit(form);
    db->SetName("reDBOrg");
    db->SetParent(form);
    db->SetRefName("ORG");
    db->SetResultDataField("ORG_NAME");
    db->SetDataField("ORG_ID");
    // Set after both field names, so the edit can show the current row as soon as the source is
    // attached, as the next checks expect.
    db->SetDataSource(ds.get());
    EXPECT_EQ(db->KeyValue().AsInt64(), 4);
    EXPECT_EQ(db->Text(), "Четвёртая");
    ds->Next();
    EXPECT_TRUE(db->KeyValue().IsNull());
    EXPECT_EQ(db->Text(), "");

    choice = {{"ID", rtl::Variant(9)}, {"CAPTION", rtl::Variant("Девятая")}};
    db->OpenReference();
    Kernel.LastReference->DispatchEvent(0, rtl::Variant());
    // The answer changes both fields of the current row, which is row 1 after Next, and the store
    // is read only after Post.
    ds->Post();
    EXPECT_EQ(store->GetAsString(1, "ORG_ID"), "9");
    EXPECT_EQ(store->GetAsString(1, "ORG_NAME"), "Девятая");

    ds->First();
    db->Clear();
    ds->Post();
    // Row 0 and column 0, that is ORG_ID of the first row, since ORG_ID was the first field added.
    EXPECT_TRUE(store->IsNull(0, 0)) << "an emptied edit writes Null";
    // The form owns this edit and outlives the local data set and store, so the link is cut before
    // they are destroyed.
    db->SetDataSource(nullptr);
}

} // namespace

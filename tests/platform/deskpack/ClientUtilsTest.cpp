/*
 * Checks the guard RequireField on edits and on dataset fields, and the buttons that
 * AddButtonToEdit and AddButtonToEditExt put inside an edit. Each test starts from a shown form
 * with a labelled edit and an unlabelled one that holds the focus, so a focus move shows as a
 * change of ActiveControl. A refusal comes as a nucpack::ENError, which MessageOf turns into text,
 * plus a code on request, so that refusals and passes are compared in the same way.
 */
#include "platform/deskpack/ClientUtils.h"

#include "platform/controls/QzDBCtrls.h"
#include "platform/controls/QzNumEdit.h"

#include "platform/nucpack/NDataSet.h"
#include "platform/nucpack/NError.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <vector>

using namespace deskpack;

namespace {

class ClientUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form = vcl::CreateForm<vcl::TForm>();
        Edit = new vcl::TEdit(Form.get());
        Edit->SetName("edtName");
        Edit->SetParent(Form.get());
        Edit->SetBounds(0, 0, 200, 21);
        Other = new vcl::TEdit(Form.get());
        Other->SetName("edtOther");
        Other->SetParent(Form.get());
        // The caption carries an accelerator mark and a closing colon on purpose: the expected
        // messages have neither, so RequireField must strip both before it quotes the label.
        auto* label = new vcl::TLabel(Form.get());
        label->SetParent(Form.get());
        label->SetCaption("&Наименование:");
        // This link is what ties the label to Edit. Other gets no such label, which is why its
        // message falls back to the control's name.
        label->SetFocusControl(Edit);
        Form->Show();
        // Focus begins away from Edit; if it began there, a check that RequireField moved it would
        // pass without any move.
        Form->SetActiveControl(Other);
    }
    // Only ENError is turned into text; another exception type passes through and fails the test.
    // When fn returns normally, code keeps the value the caller gave it.
    static std::string MessageOf(const std::function<void()>& fn, int* code = nullptr)
    {
        try {
            fn();
        } catch (const nucpack::ENError& e) {
            if (code)
                *code = e.Code();
            return e.what();
        }
        return "(no error)";
    }
    // The edits are created with the form as their owner, so the two plain pointers below are good
    // only while Form lives and must not be deleted here.
    vcl::TOwnedPtr<vcl::TForm> Form;
    vcl::TEdit* Edit = nullptr;
    vcl::TEdit* Other = nullptr;
};

TEST_F(ClientUtilsTest, RequireFieldOnAnEditNamesItsLabelAndMovesTheFocus)
{
    int code = 0;
    EXPECT_EQ(MessageOf([&] { RequireField(Edit, true); }, &code), "Не заполнено обязательное поле \"Наименование\"");
    EXPECT_EQ(code, nucpack::NERR_INPUT);
    EXPECT_EQ(Form->ActiveControl(), Edit);

    // The call above moved the focus to Edit, so it is put back before the flag is tried as false.
    Form->SetActiveControl(Other);
    Edit->SetText("   "); // blanks hold no value
    EXPECT_EQ(MessageOf([&] { RequireField(Edit, "Бюджет", false); }), "Не заполнено обязательное поле \"Бюджет\"");
    EXPECT_EQ(Form->ActiveControl(), Other); // without the flag the focus stays

    // (control, caption): the caption given is named and the focus moves; a
    // literal caption is not taken for the focus flag.
    EXPECT_EQ(MessageOf([&] { RequireField(Edit, "Бюджет"); }), "Не заполнено обязательное поле \"Бюджет\"");
    EXPECT_EQ(Form->ActiveControl(), Edit);
    Form->SetActiveControl(Other);
    // A colon at the end is dropped from a caption passed in as well: "Бюджет:" is reported as
    // "Бюджет".
    EXPECT_EQ(MessageOf([&] { RequireField(Edit, std::string("Бюджет:")); }),
              "Не заполнено обязательное поле \"Бюджет\"");
    EXPECT_EQ(Form->ActiveControl(), Edit);
    Form->SetActiveControl(Other);

    Edit->SetText("Школа");
    EXPECT_EQ(MessageOf([&] { RequireField(Edit, true); }), "(no error)");
    EXPECT_EQ(MessageOf([&] { RequireField(Edit, "Бюджет"); }), "(no error)");
    // A control without a label is named by its name.
    EXPECT_EQ(MessageOf([&] { RequireField(Other, false); }), "Не заполнено обязательное поле \"edtOther\"");
}

TEST_F(ClientUtilsTest, RequireFieldOnAFieldNamesItsDisplayLabel)
{
    nucpack::TNDataStore store;
    store.AddField("CAPTION", nucpack::ftString, 255);
    store.AddField("KBK_ID", nucpack::ftLargeint);
    store.Open();
    // CAPTION is null and KBK_ID is 5, so the same row gives one field that is refused and one
    // that passes.
    store.AddRow({rtl::Variant::Null(), rtl::Variant(5)});
    nucpack::TNDataSet ds;
    ds.SetDataStore(&store);
    ds.Open();
    nucpack::TNField* caption = &ds.FieldByName("CAPTION");
    caption->SetDisplayLabel("Наименование");
    int code = 0;
    EXPECT_EQ(MessageOf([&] { RequireField(caption, false); }, &code),
              "Не заполнено обязательное поле \"Наименование\"");
    EXPECT_EQ(code, -1);
    // Without a label: the field name.
    EXPECT_EQ(MessageOf([&] { RequireField(&ds.FieldByName("KBK_ID"), true); }), "(no error)");
    // Clear changes the current record, so the dataset goes into edit state first. The same KBK_ID
    // field that passed with 5 is then refused.
    ds.Edit();
    ds.FieldByName("KBK_ID").Clear();
    EXPECT_EQ(MessageOf([&] { RequireField(&ds.FieldByName("KBK_ID"), true); }),
              "Не заполнено обязательное поле \"KBK_ID\"");
}

TEST_F(ClientUtilsTest, RequireFieldFocusesTheDataAwareEditOfTheField)
{
    nucpack::TNDataStore store;
    store.AddField("CAPTION", nucpack::ftString, 255);
    store.AddField("NOTE", nucpack::ftMemo);
    store.AddField("AMOUNT", nucpack::ftCurrency);
    store.Open();
    store.AddRow({rtl::Variant::Null(), rtl::Variant::Null(), rtl::Variant::Null()});
    // Here the form owns the dataset, as it does the source and the edits, since the controls stay
    // bound to them after the test body ends.
    auto* ds = new nucpack::TNDataSet(Form.get());
    ds->SetDataStore(&store);
    ds->Open();
    auto* source = new vcl::TDataSource(Form.get());
    source->SetDataSet(ds);
    // The parameter is auto because the three edit classes differ; each pointer comes back with
    // its own type and is widened to TWinControl only in the table below.
    auto bind = [&](auto* edit, const char* name, const char* field) {
        edit->SetName(name);
        edit->SetParent(Form.get());
        edit->SetDataSource(source);
        edit->SetDataField(field);
        return edit;
    };
    auto* caption = bind(new controls::TQzDBEdit(Form.get()), "edtCaption", "CAPTION");
    auto* note = bind(new controls::TQzDBMemo(Form.get()), "memNote", "NOTE");
    auto* amount = bind(new controls::TQzDBNumEdit(Form.get()), "neAmount", "AMOUNT");
    const std::vector<std::pair<const char*, vcl::TWinControl*>> cases = {
        {"CAPTION", caption}, {"NOTE", note}, {"AMOUNT", amount}};
    for (const auto& [field, edit] : cases) {
        SCOPED_TRACE(field);
        Form->SetActiveControl(Other);
        // RequireField receives just the field, so the control must be found through its data
        // source and field name. The message text is left to the other tests; here it matters only
        // that the call refuses.
        EXPECT_NE(MessageOf([&] { RequireField(&ds->FieldByName(field), true); }), "(no error)");
        EXPECT_EQ(Form->ActiveControl(), edit);
    }
}

TEST_F(ClientUtilsTest, ButtonsInsideAnEdit)
{
    int clicks = 0;
    vcl::TSpeedButton* button = AddButtonToEdit(Edit, [&](vcl::TObject*) { ++clicks; });
    // An assertion that stops the test, because the lines below dereference the pointer.
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Parent(), Edit);
    EXPECT_EQ(button->Owner(), Edit);
    // Left is relative to the edit, the button's parent, so this sum says that the button ends
    // flush with the edit's right side.
    EXPECT_EQ(button->Left() + button->Width(), Edit->Width());
    button->Click();
    EXPECT_EQ(clicks, 1);

    vcl::TAction action(Form.get());
    int executed = 0;
    action.OnExecute = [&](vcl::TObject*) { ++executed; };
    vcl::TSpeedButton* clear = AddButtonToEditExt(Edit, TEditButtonKind::ebkClear, &action, "Очистить");
    EXPECT_EQ(clear->Glyph(), "Clear");
    EXPECT_EQ(clear->Hint(), "Очистить");
    EXPECT_NE(clear->Name(), button->Name());
    EXPECT_LT(clear->Left(), button->Left()); // side by side
    // No click handler is given to this button; the click reaches the counter through the action's
    // OnExecute.
    clear->Click();
    EXPECT_EQ(executed, 1);
    EXPECT_EQ(EditButtons(Edit).size(), 2u);

    EXPECT_THROW(AddButtonToEditExt(nullptr, TEditButtonKind::ebkEllipsis), rtl::EInvalidOperation);
}

} // namespace

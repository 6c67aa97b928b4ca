/*
 * Runs data-aware controls on a complete chain of store, data set, data source and control, and
 * checks both directions: row and value changes appear in the control, and typed or assigned text
 * reaches the store after Post(). TCard builds that chain for each test with two rows, the first
 * filled and the second NULL in everything but its ID. Writes are confirmed by reading the store,
 * since the text in a control does not show what was saved. The mask edit test uses no data at
 * all.
 */
#include "platform/controls/QzCtrls.h"
#include "platform/controls/QzDBCtrls.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/User.h"

#include <gtest/gtest.h>

using controls::TQzDBEdit;
using controls::TQzDBMemo;
using controls::TQzFieldLabel;

namespace {

struct TCard {
    // Has to stay the first member: initializers run in declaration order, and the three below
    // pass this form as their owner. The owner also destroys them, hence the plain pointers.
    vcl::TOwnedPtr<vcl::TForm> Form = vcl::CreateForm<vcl::TForm>();
    nucpack::TNDataStore* Store = new nucpack::TNDataStore(Form.get());
    nucpack::TNDataSet* Set = new nucpack::TNDataSet(Form.get());
    vcl::TDataSource* Source = new vcl::TDataSource(Form.get());
    TCard()
    {
        Store->AddField("ID", nucpack::ftLargeint);
        // The size of 5 is the limit that cuts the typed text in the typing test.
        Store->AddField("CAPTION", nucpack::ftString, 5);
        Store->AddField("NOTE", nucpack::ftMemo);
        Store->AddField("CODE", nucpack::ftInteger);
        Store->AddRow({rtl::Variant(1), rtl::Variant("Один"), rtl::Variant("a\r\nb"), rtl::Variant(7)});
        Store->AddRow({rtl::Variant(2), rtl::Variant::Null(), rtl::Variant::Null(), rtl::Variant::Null()});
        Set->SetDataStore(Store);
        Set->Open();
        Source->SetDataSet(Set);
        Form->Show();
    }
    template <class T>
    T* Add(const std::string& field)
    {
        auto* c = new T(Form.get());
        c->SetParent(Form.get());
        c->SetDataSource(Source);
        c->SetDataField(field);
        return c;
    }
};

} // namespace

TEST(QzDBEdit, ShowsTheFieldAndFollowsTheRow)
{
    TCard card;
    auto* edit = card.Add<TQzDBEdit>("CAPTION");
    auto* code = card.Add<TQzDBEdit>("CODE");
    EXPECT_EQ(edit->Text(), "Один");
    EXPECT_EQ(code->Text(), "7");
    card.Set->Next();
    EXPECT_EQ(edit->Text(), "");
    card.Set->First();
    // Changes the store directly, without going through the data set; the edit has to follow
    // without any move to another row.
    card.Store->SetValue(0, "CAPTION", rtl::Variant("Два"));
    EXPECT_EQ(edit->Text(), "Два");
    card.Set->Close();
    EXPECT_EQ(edit->Text(), "");
}

TEST(QzDBEdit, TypingWritesTrimmedTextWithinTheFieldSize)
{
    TCard card;
    auto* edit = card.Add<TQzDBEdit>("CAPTION");
    // Four backspaces remove "Один", then the blank and four letters fill the five places. Counted
    // in UTF-8 bytes, with two for each Cyrillic letter, the limit would already be reached after
    // the blank and two letters.
    vcl::user::Type(*edit, "\b\b\b\b Пятьдесят"); // the caret comes after the text
    EXPECT_EQ(edit->Text(), " Пять") << "five characters, counted as characters";
    EXPECT_EQ(card.Set->State(), nucpack::TDataSetState::dsEdit);
    card.Set->Post();
    // The blank still visible in the edit is trimmed on the way to the field.
    EXPECT_EQ(card.Store->GetValue(0, "CAPTION").AsString(), "Пять");

    edit->SetAutoTrim(false);
    edit->SetText(" Ab ");
    card.Set->Post();
    EXPECT_EQ(card.Store->GetValue(0, "CAPTION").AsString(), " Ab ");

    edit->SetText("");
    card.Set->Post();
    EXPECT_TRUE(card.Store->GetValue(0, "CAPTION").IsNull());
}

TEST(QzDBEdit, NonTextFieldsTakeTheirValueOrRefuse)
{
    TCard card;
    auto* code = card.Add<TQzDBEdit>("CODE");
    code->SetText("12");
    card.Set->Post();
    EXPECT_EQ(card.Store->GetValue(0, "CODE").AsInt64(), 12);
    EXPECT_ANY_THROW(code->SetText("x"));
    // Drops whatever the refused text left pending; the 12 posted earlier must remain.
    card.Set->Cancel();
    EXPECT_EQ(card.Store->GetValue(0, "CODE").AsInt64(), 12);
}

TEST(QzDBEdit, NothingIsWrittenWithoutARowOrWhenReadOnly)
{
    TCard card;
    card.Store->Clear();
    auto* edit = card.Add<TQzDBEdit>("CAPTION");
    // With no current row, typing neither shows in the edit nor creates a record. The same keys
    // work below once Append() has supplied a row.
    vcl::user::Type(*edit, "abc");
    EXPECT_EQ(edit->Text(), "");
    EXPECT_EQ(card.Store->GetRecordCount(), 0);

    card.Set->Append();
    vcl::user::Type(*edit, "abc");
    card.Set->Post();
    ASSERT_EQ(card.Store->GetRecordCount(), 1);
    EXPECT_EQ(card.Store->GetValue(0, "CAPTION").AsString(), "abc");

    // The flag is set on the field, not on the edit, and still blocks typing.
    card.Set->FieldByName("CAPTION").SetReadOnly(true);
    vcl::user::Type(*edit, "d");
    EXPECT_EQ(edit->Text(), "abc");
}

TEST(QzDBMemo, KeepsLinesAndBlanks)
{
    TCard card;
    auto* memo = card.Add<TQzDBMemo>("NOTE");
    EXPECT_EQ(memo->Lines().Count(), 2);
    // Blanks around the text stay, unlike in TQzDBEdit with trimming on, and the new line is
    // joined with CR LF.
    memo->Lines().Add(" c ");
    card.Set->Post();
    EXPECT_EQ(card.Store->GetValue(0, "NOTE").AsString(), "a\r\nb\r\n c ");
}

TEST(QzFieldLabel, ShowsTheDisplayLabel)
{
    TCard card;
    card.Set->FieldByName("CAPTION").SetDisplayLabel("Наименование");
    auto* label = card.Add<TQzFieldLabel>("CAPTION");
    // The colon is the default suffix, added after the display label.
    EXPECT_EQ(label->Caption(), "Наименование:");
    label->SetSuffix("");
    EXPECT_EQ(label->Caption(), "Наименование");
    auto* none = new TQzFieldLabel(card.Form.get());
    none->SetCaption("Своя подпись");
    none->SetDataSource(card.Source);
    // A field name the data set does not know leaves the caption set by hand in place.
    none->SetDataField("NO_SUCH_FIELD");
    EXPECT_EQ(none->Caption(), "Своя подпись");
}

TEST(QzMaskEdit, InputTextOfACodeMask)
{
    auto form = vcl::CreateForm<vcl::TForm>();
    auto* edit = new controls::TQzMaskEdit(form.get());
    edit->SetEditMask("00.000;0;_");
    EXPECT_TRUE(edit->IsBlank());
    edit->SetEditText("1_.23_");
    // The dot belongs to the mask and is left out, and so is the blank at the end. The blank
    // between the digits takes the given character, so "1_.23_" gives "1023", or "1 23" with the
    // default.
    EXPECT_EQ(edit->InputText('0'), "1023");
    EXPECT_EQ(edit->InputText(), "1 23");
    edit->ChangeEditMask("000.00;0;_");
    // What was entered moves by input position, not by column: 1, blank, 2, 3, blank refill
    // "000.00" as "1_2.3_".
    EXPECT_EQ(edit->EditText(), "1_2.3_");
    edit->SetEditMask("");
    edit->SetText("  abc ");
    EXPECT_EQ(edit->InputText(), "abc");
}

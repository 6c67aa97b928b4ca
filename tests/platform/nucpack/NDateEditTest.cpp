/*
 * Checks the date edit from its static text conversions, through focus and typing on a form, to
 * the variant bound to a data set. Day numbers count from 30.12.1899, so that day is 0, the same
 * number that stands for no date. Text set from code stays in the control even when it is no date,
 * and is judged when the date is read, checked or left. The bound edit must carry values both ways
 * between its text and the store.
 */
#include "platform/nucpack/NDateEdit.h"

#include <gtest/gtest.h>

#include "platform/vcl/Forms.h"

using nucpack::TNDateEdit;

TEST(NDateEditText, ReadsDateTexts)
{
    // Two-digit years split between 49 and 50: "01.01.49" is 2049 (day 54424), but "01.01.50" is
    // 1950 (day 18264).
    struct Case {
        const char* Text;
        bool Ok;
        double Value;
    } cases[] = {
        {"", true, 0},
        {"  .  .    ", true, 0},
        {"__.__.____", true, 0},
        {"30.12.1899", true, 0},
        {"31.12.1899", true, 1},
        {"01.01.1900", true, 2},
        {"29.02.2000", true, 36585},
        {"01.01.2024", true, 45292},
        {"1.1.2024", true, 45292},
        {" 01/01/2024 ", true, 45292},
        {"2024-01-01", true, 45292},
        {"01.01.24", true, 45292},
        {"01.01.49", true, 54424},
        {"01.01.50", true, 18264},
        {"31.12.9999", true, 2958465},
        {"29.02.2023", false, 0},
        {"29.02.1900", false, 0},
        {"31.04.2024", false, 0},
        {"00.01.2024", false, 0},
        {"01.13.2024", false, 0},
        {"01.01.0000", false, 0},
        {"01.01.202", false, 0},
        {"01.01.20245", false, 0},
        {"01.01", false, 0},
        {"01.01.2024.1", false, 0},
        {"01.01/2024", false, 0},
        {"1a.01.2024", false, 0},
        {"01..2024", false, 0},
        {"сегодня", false, 0},
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that TextToDate writes its output even on failure: a refused text
        // must leave 0, not the old value.
        double v = -1;
        EXPECT_EQ(TNDateEdit::TextToDate(c.Text, v), c.Ok) << c.Text;
        EXPECT_EQ(v, c.Value) << c.Text;
    }
}

TEST(NDateEditText, WritesDaysAsDdMmYyyy)
{
    EXPECT_EQ(TNDateEdit::DateToText(0), "");
    EXPECT_EQ(TNDateEdit::DateToText(2), "01.01.1900");
    EXPECT_EQ(TNDateEdit::DateToText(45292.75), "01.01.2024"); // time dropped
    EXPECT_EQ(TNDateEdit::DateToText(-1), "29.12.1899");
    EXPECT_EQ(TNDateEdit::DateToText(36585), "29.02.2000");
    EXPECT_EQ(TNDateEdit::DateToText(-693593), "01.01.0001");
    EXPECT_EQ(TNDateEdit::DateToText(-693594), ""); // before year 1
    EXPECT_EQ(TNDateEdit::DateToText(2958466), ""); // after year 9999
    // 01.01.0001 to 31.12.9999
    for (double d = -693593; d < 2958466; d += 997) {
        // Steps of 997 days sample the whole range, about 3,660 dates, instead of trying each of
        // its 3.6 million days.
        double back = 0;
        std::string text = TNDateEdit::DateToText(d);
        if (d == 0)
            continue;
        ASSERT_TRUE(TNDateEdit::TextToDate(text, back)) << text;
        EXPECT_EQ(back, d) << text;
    }
}

TEST(NDateEdit, DateZeroIsEmptyAndInvalidTextReadsAsZero)
{
    auto edit = vcl::MakeComponent<TNDateEdit>();
    int changes = 0;
    edit->OnChange = [&](vcl::TObject*) { ++changes; };
    EXPECT_EQ(edit->GetDate(), 0);
    EXPECT_TRUE(edit->IsEmpty());
    edit->SetDate(45292);
    EXPECT_EQ(edit->Text(), "01.01.2024");
    EXPECT_EQ(edit->GetDate(), 45292);
    EXPECT_EQ(changes, 1);
    edit->SetDate(45292); // same text: no change event
    EXPECT_EQ(changes, 1);
    // Day 31 of February stays as text while GetDate gives 0, the same as for an empty edit.
    // IsValid and CheckDate tell the two apart.
    edit->SetText("31.02.2024");
    EXPECT_EQ(edit->GetDate(), 0);
    EXPECT_FALSE(edit->IsValid());
    EXPECT_THROW(edit->CheckDate(), rtl::EConvertError);
    edit->SetDate(0);
    EXPECT_EQ(edit->Text(), "");
    EXPECT_TRUE(edit->IsValid());
}

TEST(NDateEdit, LeavingWithBadTextKeepsTheFocus)
{
    auto form = vcl::CreateForm<vcl::TForm>();
    auto* date = new TNDateEdit(form.get());
    date->SetParent(form.get());
    auto* other = new vcl::TEdit(form.get());
    other->SetParent(form.get());
    form->Show();
    date->SetFocus();

    int exits = 0;
    date->OnExit = [&](vcl::TObject*) { ++exits; };
    date->SetText("32.01.2024");
    try {
        // The check runs inside the focus change, so the error comes out of the other control's
        // SetFocus.
        other->SetFocus();
        FAIL() << "no error for a bad date";
    } catch (const rtl::EConvertError& e) {
        EXPECT_NE(std::string(e.what()).find("32.01.2024"), std::string::npos);
    }
    // The refused exit must leave no trace: the focus is unmoved and OnExit has not fired.
    EXPECT_EQ(form->ActiveControl(), date);
    EXPECT_EQ(exits, 0);

    // A short but valid date lets the focus go and is rewritten in full form on the way out.
    date->SetText("5.3.24");
    other->SetFocus();
    EXPECT_EQ(form->ActiveControl(), other);
    EXPECT_EQ(date->Text(), "05.03.2024");
    EXPECT_EQ(exits, 1);
}

TEST(NDateEdit, TypingKeepsDigitsAndSeparators)
{
    auto form = vcl::CreateForm<vcl::TForm>();
    auto* date = new TNDateEdit(form.get());
    date->SetParent(form.get());
    form->Show();
    date->SetFocus();
    // The x, я and ! are dropped, which leaves the ten characters of "01.02.2024" before the final
    // 5. Char32_t passes the Cyrillic letter as one key press.
    for (char32_t c : std::u32string(U"0x1.0я2.2024!5"))
        date->DoKeyPress(c);
    EXPECT_EQ(date->Text(), "01.02.2024"); // the 11th character does not fit
    EXPECT_EQ(date->GetDate(), 45323);
}

TEST(NDBDateEdit, ShowsAndWritesTheBoundField)
{
    auto form = vcl::CreateForm<vcl::TForm>();
    auto* store = new nucpack::TNDataStore(form.get());
    store->AddField("ID", nucpack::ftLargeint);
    store->AddField("OPEN_DATE", nucpack::ftDate);
    store->AddRow({rtl::Variant(1), rtl::Variant::Date(45292)});
    store->AddRow({rtl::Variant(2), rtl::Variant::Null()});
    auto* set = new nucpack::TNDataSet(form.get());
    set->SetDataStore(store);
    set->Open();
    auto* edit = new nucpack::TNDBDateEdit(form.get());
    edit->SetDataSource(set);
    edit->SetDataField("OPEN_DATE");
    EXPECT_EQ(edit->Text(), "01.01.2024");

    set->Next(); // a Null date shows empty
    EXPECT_EQ(edit->Text(), "");
    EXPECT_EQ(edit->GetDate(), 0);

    edit->SetText("15.03.2024"); // a full date goes to the field at once
    // Setting the text alone moved the data set into edit state; the test never asks for it.
    EXPECT_EQ(set->State(), nucpack::TDataSetState::dsEdit);
    set->Post();
    EXPECT_EQ(store->GetValue(1, "OPEN_DATE").AsDate(), 45366);

    edit->SetText("15.03"); // not yet a date: the field keeps its value
    EXPECT_EQ(set->State(), nucpack::TDataSetState::dsBrowse);
    EXPECT_THROW(edit->UpdateRecord(), rtl::EConvertError);
    // Empty text counts as complete, so it reaches the field, and as Null rather than as day 0.
    edit->SetText("");
    set->Post();
    EXPECT_TRUE(store->IsNull(1, 1));

    set->First();
    EXPECT_EQ(edit->Text(), "01.01.2024");
    // This write bypasses both the data set and the edit, so the new text shows that store changes
    // reach the control.
    store->SetValue(0, "OPEN_DATE", rtl::Variant::Date(45300)); // changed elsewhere
    EXPECT_EQ(edit->Text(), "09.01.2024");
}

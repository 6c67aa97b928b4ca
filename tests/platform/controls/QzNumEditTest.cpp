/*
 * Checks the numeric edit controls by setting values and typing into them, then comparing the text
 * shown, the plain string form and the typed reads. Value tests use a bare component, while typing
 * and focus tests use TForm1, a shown form whose second edit can take the focus away. The bound
 * tests use TBound, where a store feeds a dataset, a data source and then the edit, and follow
 * changes in both directions. A test that picks a kind does so before entering a value of that
 * kind, since the kind decides which characters are taken.
 */
#include "platform/controls/QzNumEdit.h"

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/User.h"

#include <gtest/gtest.h>

using controls::TQzDBNumEdit;
using controls::TQzNumEdit;
using controls::TQzNumKind;

namespace {

// The edits are plain pointers because the form passed to their constructors owns them and frees
// them with itself.
struct TForm1 {
    vcl::TOwnedPtr<vcl::TForm> Form = vcl::CreateForm<vcl::TForm>();
    TQzNumEdit* Edit = nullptr;
    vcl::TEdit* Other = nullptr;
    explicit TForm1(TQzNumKind kind)
    {
        Edit = new TQzNumEdit(Form.get());
        Edit->SetParent(Form.get());
        Edit->SetKind(kind);
        Other = new vcl::TEdit(Form.get());
        Other->SetParent(Form.get());
        Form->Show();
    }
};

} // namespace

// A fresh edit holds zero rather than being empty, which is why the typing tests start with a
// backspace.
TEST(QzNumEdit, StartsAtZeroRightAligned)
{
    auto edit = vcl::MakeComponent<TQzNumEdit>();
    EXPECT_EQ(edit->Text(), "0");
    EXPECT_EQ(edit->GetAsString(), "0");
    EXPECT_EQ(edit->Value(), 0.0);
    EXPECT_EQ(edit->Alignment(), vcl::TAlignment::taRightJustify);
}

// The string form is canonical: blanks, leading zeros and trailing zeros go, and "-0" loses its
// sign, but empty text stays empty. The 1.005 row needs decimal rounding, because the nearest
// double lies just below 1.005 and would give 1.
TEST(QzNumEdit, AsStringRoundTripsByKind)
{
    struct Case {
        TQzNumKind Kind;
        // -1 leaves the kind's own decimals in place, as the loop calls SetDecimals only from zero
        // up.
        int Decimals;
        const char* In;
        const char* Out;
    } cases[] = {
        {TQzNumKind::nkMoney, -1, "12.5", "12.5"},
        {TQzNumKind::nkMoney, -1, "0012.34565", "12.3457"}, // four decimals, half away from zero
        {TQzNumKind::nkMoney, -1, "-0.00005", "-0.0001"},
        {TQzNumKind::nkMoney, 2, "1.005", "1.01"},
        {TQzNumKind::nkInteger, 0, "12345678901234567890", ""}, // out of the 64-bit range: refused below
        {TQzNumKind::nkInteger, 0, "-42", "-42"},
        {TQzNumKind::nkInteger, 0, "7.5", "8"},
        {TQzNumKind::nkFloat, -1, "3.14159265", "3.14159265"},
        {TQzNumKind::nkFloat, 3, "2.0004", "2"},
        {TQzNumKind::nkFloat, -1, "", ""},
        {TQzNumKind::nkFloat, -1, " 8.250 ", "8.25"},
        {TQzNumKind::nkFloat, -1, "-0", "0"},
    };
    for (const Case& c : cases) {
        auto edit = vcl::MakeComponent<TQzNumEdit>();
        edit->SetKind(c.Kind);
        if (c.Decimals >= 0)
            edit->SetDecimals(c.Decimals);
        edit->SetAsString(c.In);
        // The setter takes the twenty digits without raising. The range is checked on conversion,
        // since 64 bits end at 9223372036854775807. Out is not compared for this row.
        if (std::string(c.In) == "12345678901234567890") {
            EXPECT_THROW(edit->AsInteger(), rtl::EConvertError);
            continue;
        }
        EXPECT_EQ(edit->GetAsString(), c.Out) << c.In;
    }
}

TEST(QzNumEdit, ValuesOfEachKind)
{
    auto edit = vcl::MakeComponent<TQzNumEdit>();
    edit->SetKind(TQzNumKind::nkMoney);
    edit->SetAsCurrency(rtl::Currency::FromRaw(1234567)); // 123.4567
    EXPECT_EQ(edit->GetAsString(), "123.4567");
    EXPECT_EQ(edit->AsCurrency(), rtl::Currency::FromRaw(1234567));
    EXPECT_EQ(edit->AsInteger(), 123);
    edit->SetAsString("-2.5");
    // Halves go away from zero: -2.5 gives -3, where truncation or rounding to even would give -2.
    EXPECT_EQ(edit->AsInteger(), -3);

    edit->SetKind(TQzNumKind::nkInteger);
    // This is 2^53 + 1. A path through a double would return 9007199254740992, so whole numbers
    // must not pass through Value().
    edit->SetAsInteger(9007199254740993); // beyond a double's exact range
    EXPECT_EQ(edit->AsInteger(), 9007199254740993);
    EXPECT_EQ(edit->GetAsString(), "9007199254740993");
    EXPECT_EQ(edit->AsVariant(), rtl::Variant(9007199254740993LL));

    edit->SetAsString("");
    EXPECT_TRUE(edit->IsEmpty());
    // An empty edit is Null as a variant but 0 as an integer, so a caller who must tell empty from
    // zero needs IsEmpty or AsVariant.
    EXPECT_TRUE(edit->AsVariant().IsNull());
    EXPECT_EQ(edit->AsInteger(), 0);
}

TEST(QzNumEdit, SetAsStringRefusesWhatIsNotANumber)
{
    auto edit = vcl::MakeComponent<TQzNumEdit>();
    edit->SetAsString("5");
    // The text is checked before it is stored, so a refused one leaves "5" in place. "1,5" fails
    // here although a typed comma is accepted.
    for (const char* bad : {"abc", "1,5", "1.2.3", "--1", "1-", "12a", "-"}) {
        EXPECT_THROW(edit->SetAsString(bad), rtl::EConvertError) << bad;
        EXPECT_EQ(edit->GetAsString(), "5") << bad;
    }
}

TEST(QzNumEdit, ShowsTheProcessDecimalSeparator)
{
    rtl::TFormatSettingsScope scope;
    rtl::FormatSettings.DecimalSeparator = ',';
    auto edit = vcl::MakeComponent<TQzNumEdit>();
    edit->SetAsString("12.5");
    // The separator touches only the text shown. The string form keeps the point both ways, so
    // stored values do not depend on the settings.
    EXPECT_EQ(edit->Text(), "12,5");
    EXPECT_EQ(edit->GetAsString(), "12.5");
    EXPECT_DOUBLE_EQ(edit->Value(), 12.5);
}

TEST(QzNumEdit, TypingTakesOnlyANumber)
{
    // Refused keys are dropped one at a time and never rounded in: for "-12a.3,4x5678" the a, the
    // second separator and the x go, and once 3456 fills the four decimals 7 and 8 go too.
    struct Case {
        TQzNumKind Kind;
        const char* Typed;
        const char* Text;
    } cases[] = {
        {TQzNumKind::nkMoney, "-12a.3,4x5678", "-12.3456"}, // one separator, four decimals
        {TQzNumKind::nkMoney, "1-2", "12"},                 // a minus only in front
        {TQzNumKind::nkInteger, "3.7", "37"},               // no separator for whole numbers
        {TQzNumKind::nkFloat, "2,5", "2.5"},                // a comma becomes the separator
        {TQzNumKind::nkFloat, "1e5", "15"},
    };
    for (const Case& c : cases) {
        TForm1 f(c.Kind);
        vcl::user::Type(*f.Edit, std::string("\b") + c.Typed); // the initial "0" is selected on entry
        EXPECT_EQ(f.Edit->Text(), c.Text) << c.Typed;
    }
}

TEST(QzNumEdit, KeyPressHandlerSeesTheKeyFirst)
{
    TForm1 f(TQzNumKind::nkInteger);
    f.Edit->OnKeyPress = [](vcl::TObject*, vcl::TKeyChar& key) {
        if (key == U'x')
            key = U'9';
    };
    // If the edit filtered before the handler ran, x would be dropped and the text would be "12".
    vcl::user::Type(*f.Edit, "\b1x2");
    EXPECT_EQ(f.Edit->Text(), "192");
}

TEST(QzNumEdit, MinimumAndMaximumLength)
{
    TForm1 f(TQzNumKind::nkInteger);
    f.Edit->SetMaxLength(3);
    f.Edit->SetMinValue(0);
    f.Edit->SetMaxValue(99);
    vcl::user::Type(*f.Edit, "\b-1234");
    EXPECT_EQ(f.Edit->Text(), "123"); // no minus with minimum 0, three characters
    // The maximum is not enforced while typing, so 123 could be entered against 99. It is checked
    // on leaving, where the exception keeps the focus in the edit.
    EXPECT_THROW(f.Other->SetFocus(), controls::ENumEditError);
    EXPECT_EQ(f.Form->ActiveControl(), f.Edit);
    // The edit still has the focus, so nothing is selected again and the backspace removes only
    // the 3.
    vcl::user::Type(*f.Edit, "\b");
    f.Other->SetFocus();
    EXPECT_EQ(f.Form->ActiveControl(), f.Other);
    EXPECT_EQ(f.Edit->AsInteger(), 12);
}

// The limit counts whole digits only: with 2, "-123,45" takes the sign, 1 and 2, drops 3, and
// still takes the separator and 45.
TEST(QzNumEdit, DigitsLimitTheWholePartTyped)
{
    struct Case {
        TQzNumKind Kind;
        int Digits;
        const char* Typed;
        const char* Text;
    } cases[] = {
        {TQzNumKind::nkInteger, 2, "123", "12"},
        {TQzNumKind::nkInteger, 13, "12345678901234", "1234567890123"},
        {TQzNumKind::nkFloat, 2, "-123,45", "-12.45"}, // the fraction is not counted
        {TQzNumKind::nkInteger, 0, "12345", "12345"},  // no limit
    };
    for (const Case& c : cases) {
        TForm1 f(c.Kind);
        f.Edit->SetDigits(c.Digits);
        vcl::user::Type(*f.Edit, std::string("\b") + c.Typed);
        EXPECT_EQ(f.Edit->Text(), c.Text) << c.Typed;
    }
}

TEST(QzNumEdit, DisplayFormatWhileNotFocused)
{
    TForm1 f(TQzNumKind::nkMoney);
    // The display format applies only without the focus, so the focus must be elsewhere before the
    // text is checked.
    f.Other->SetFocus();
    f.Edit->SetDisplayFormat("#,##0.00");
    f.Edit->SetAsString("1234567.891");
    EXPECT_EQ(f.Edit->Text(), "1 234 567.89");
    EXPECT_EQ(f.Edit->GetAsString(), "1234567.891"); // the value keeps its four decimals

    int changes = 0;
    f.Edit->OnChange = [&](vcl::TObject*) { ++changes; };
    f.Edit->SetFocus();
    // Entering shows the full value. Editing the rounded text instead would lose the last .001.
    EXPECT_EQ(f.Edit->Text(), "1234567.891");
    vcl::user::Type(*f.Edit, "\b5");
    EXPECT_EQ(f.Edit->Text(), "5");
    f.Other->SetFocus();
    EXPECT_EQ(f.Edit->Text(), "5.00");
    EXPECT_EQ(f.Edit->AsCurrency(), rtl::Currency::FromInt(5));
    // The two changes are the backspace and the 5.
    EXPECT_EQ(changes, 2) << "entering and leaving only reformat";

    f.Edit->SetShowZero(false);
    f.Edit->SetAsString("0");
    EXPECT_EQ(f.Edit->Text(), "");
    EXPECT_EQ(f.Edit->GetAsString(), "0") << "the value stays zero";
}

TEST(QzNumEdit, ReadOnlyRefusesTyping)
{
    TForm1 f(TQzNumKind::nkMoney);
    f.Edit->SetReadOnly(true);
    f.Edit->SetColor(vcl::clBtnFace);
    vcl::user::Type(*f.Edit, "5");
    EXPECT_EQ(f.Edit->Text(), "0");
    EXPECT_EQ(f.Edit->Color(), vcl::clBtnFace);
}

// ------------------------------------------------------------- TQzDBNumEdit

namespace {

// Form is declared first because the other members take it as their owner while being initialised.
// Row 0 has values and row 1 has Nulls; tests address rows by index, not by ID.
struct TBound {
    vcl::TOwnedPtr<vcl::TForm> Form = vcl::CreateForm<vcl::TForm>();
    nucpack::TNDataStore* Store = new nucpack::TNDataStore(Form.get());
    nucpack::TNDataSet* Set = new nucpack::TNDataSet(Form.get());
    vcl::TDataSource* Source = new vcl::TDataSource(Form.get());
    TQzDBNumEdit* Edit = new TQzDBNumEdit(Form.get());
    TBound()
    {
        Store->AddField("ID", nucpack::ftLargeint);
        Store->AddField("RATE", nucpack::ftFloat);
        Store->AddField("SUM", nucpack::ftCurrency);
        Store->AddRow({rtl::Variant(1), rtl::Variant(8.25), rtl::Variant(rtl::Currency::FromInt(10))});
        Store->AddRow({rtl::Variant(2), rtl::Variant::Null(), rtl::Variant::Null()});
        Set->SetDataStore(Store);
        Set->Open();
        Source->SetDataSet(Set);
        Edit->SetParent(Form.get());
        Edit->SetDataSource(Source);
        Form->Show();
    }
};

} // namespace

TEST(QzDBNumEdit, ShowsAndWritesTheField)
{
    TBound b;
    b.Edit->SetDataField("RATE");
    EXPECT_EQ(b.Edit->Text(), "8.25");
    b.Set->Next();
    EXPECT_EQ(b.Edit->Text(), "") << "Null shows empty";

    // The first key puts the dataset into edit state, and the unfinished "7." must stay as typed:
    // rewritten from the field as 7, it would turn into 75 on the next key.
    vcl::user::Type(*b.Edit, "7.");
    EXPECT_EQ(b.Set->State(), nucpack::TDataSetState::dsEdit);
    vcl::user::Type(*b.Edit, "5");
    EXPECT_EQ(b.Edit->Text(), "7.5");
    // The edit still has the focus, so Post itself has to collect the pending text.
    b.Set->Post();
    EXPECT_DOUBLE_EQ(b.Store->GetValue(1, "RATE").AsDouble(), 7.5);

    // No Edit call is made, so the assignment must start the edit itself. Empty text is stored as
    // Null, not as zero.
    b.Edit->SetAsString("");
    b.Set->Post();
    EXPECT_TRUE(b.Store->GetValue(1, "RATE").IsNull());

    b.Set->First();
    b.Store->SetValue(0, "RATE", rtl::Variant(9.5)); // changed elsewhere
    EXPECT_EQ(b.Edit->Text(), "9.5");
}

TEST(QzDBNumEdit, MoneyFieldKeepsItsDecimals)
{
    TBound b;
    b.Edit->SetKind(TQzNumKind::nkMoney);
    b.Edit->SetDataField("SUM");
    EXPECT_EQ(b.Edit->Text(), "10");
    b.Edit->SetAsString("10.1235");
    b.Set->Post();
    // Raw currency counts ten-thousandths, so 10.1235 is 101235.
    EXPECT_EQ(b.Store->GetValue(0, "SUM").AsCurrency(), rtl::Currency::FromRaw(101235));
}

TEST(QzDBNumEdit, RefusesTypingWhenTheFieldCannotChange)
{
    TBound b;
    b.Edit->SetDataField("RATE");
    // Without AutoEdit a key cannot start an edit, so even the backspace is refused.
    b.Source->SetAutoEdit(false);
    vcl::user::Type(*b.Edit, "\b1");
    EXPECT_EQ(b.Edit->Text(), "8.25");
    EXPECT_EQ(b.Set->State(), nucpack::TDataSetState::dsBrowse);

    b.Source->SetAutoEdit(true);
    b.Set->FieldByName("RATE").SetReadOnly(true);
    vcl::user::Type(*b.Edit, "1");
    EXPECT_DOUBLE_EQ(b.Store->GetValue(0, "RATE").AsDouble(), 8.25);
}

TEST(QzDBNumEdit, FollowsTheSourceAndSurvivesItsRemoval)
{
    TBound b;
    b.Edit->SetDataField("RATE");
    b.Source->SetDataSet(nullptr);
    EXPECT_EQ(b.Edit->Text(), "");
    b.Source->SetDataSet(b.Set);
    // The edit keeps its field name while the dataset is away, so the value returns without
    // another SetDataField.
    EXPECT_EQ(b.Edit->Text(), "8.25");
    delete b.Source; // the edit forgets the freed source
    b.Source = nullptr;
    EXPECT_EQ(b.Edit->DataSource(), nullptr);
    EXPECT_EQ(b.Edit->Text(), "");
}

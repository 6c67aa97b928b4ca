// Masked edits: typing follows the mask; Text with and without literals.
#include "VclTestSupport.h"

#include "platform/vcl/Mask.h"

namespace vcl::test {
namespace {

// Each test gives the shared edit a mask, fills it by typing or from code, and compares two views
// of the result: EditText, what is shown with literals and blanks, and Text, what the program
// reads. A second edit gives the focus somewhere to go, which the tests of leaving an entry need.
class MaskEdit : public FormFixture {
protected:
    TMaskEdit* edit = nullptr;
    void SetUp() override
    {
        FormFixture::SetUp();
        edit = Add<TMaskEdit>("edtCode");
        Add<TEdit>("edtOther");
        form->Show();
    }
    // A mask, what goes in, and what the edit then shows and gives as Text.
    struct MaskCase {
        const char* mask;
        const char* input;
        const char* editText;
        const char* text;
    };
    void ExpectShown(const MaskCase& c) const
    {
        EXPECT_EQ(edit->EditText(), c.editText) << c.mask << " given " << c.input;
        EXPECT_EQ(edit->Text(), c.text) << c.mask << " given " << c.input;
    }
};

TEST_F(MaskEdit, TypedKeysFillThePositionsTheMaskAccepts)
{
    // A mask has up to three parts: the pattern, 1 or 0 for keeping literals in Text, and the
    // blank character. So "123" in 000-000-000 00;0;_ shows 123-___-___ __ and reads 123, while
    // "0102" in the date mask reads "01.02." with four spaces for the blanks. A key its position
    // refuses is dropped: in >LL the 1 of "1ж" is ignored and the letter goes first, in upper
    // case.
    const MaskCase cases[] = {
        {"!99/99/0000;1;_", "01022024", "01.02.2024", "01.02.2024"},
        {"!99/99/0000;1;_", "0102", "01.02.____", "01.02.    "},
        {"!99/99/0000;1;_", "01.02.2024", "01.02.2024", "01.02.2024"},
        {"000-000-000 00;0;_", "12345678901", "123-456-789 01", "12345678901"},
        {"000-000-000 00;0;_", "123", "123-___-___ __", "123"},
        {"000-000-000 00;0;_", "12a-3", "123-___-___ __", "123"},
        {">LL", "ab", "AB", "AB"},
        {">LL", "1ж", "Ж_", "Ж "},
        {"<LL", "ЖК", "жк", "жк"},
        {"\\+7(999)000-00-00;1;_", "9161234567", "+7(916)123-45-67", "+7(916)123-45-67"},
        {"\\+7(999)000-00-00;0;_", "916", "+7(916)___-__-__", "916"},
        {"#99;1;_", "-5", "-5_", "-5 "},
        {"AAA-aaa;0;*", "a1b", "a1b-***", "a1b"},
        {"AAA-aaa;0;*", "a1b2", "a1b-2**", "a1b2"},
        {"cccc;0;_", "a b!", "a b!", "a b!"},
        {"00:00;1;_", "1230", "12:30", "12:30"},
        {"999;0;_", "12345", "123", "123"},
    };
    for (const auto& c : cases) {
        edit->SetEditMask(c.mask);
        // The edit is reused, so the previous case's entry is cleared under the new mask before
        // typing.
        edit->SetText("");
        user::Focus(*edit);
        user::Type(*edit, c.input);
        ExpectShown(c);
        // Leave without the incomplete-entry check getting in the way.
        edit->SetModified(false);
    }
}

TEST_F(MaskEdit, BackspaceAndDeleteClearPositionsAndSkipLiterals)
{
    edit->SetEditMask("000-000;0;_");
    user::Type(*edit, "1234");
    ASSERT_EQ(edit->EditText(), "123-4__");
    user::Type(*edit, "\b");
    EXPECT_EQ(edit->EditText(), "123-___");
    user::Type(*edit, "\b");
    EXPECT_EQ(edit->EditText(), "12_-___") << "the literal is stepped over";
    // From the start, Delete blanks the first position without pulling the rest left: 12_ becomes
    // _2_, not 2__.
    edit->SetSelStart(0);
    user::PressKey(*form, VK_DELETE);
    EXPECT_EQ(edit->EditText(), "_2_-___");
    EXPECT_EQ(edit->Text(), " 2") << "inner blanks are spaces, trailing ones dropped";
}

TEST_F(MaskEdit, TextFromCodeIsLaidOutByTheMaskAndFiresOnChange)
{
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    // The exclamation mark fills from the right: "12" shows as _12 under !999 but as 12_ under
    // 999, and both read back as 12.
    const MaskCase cases[] = {
        {"000-000-000 00;0;_", "12345678901", "123-456-789 01", "12345678901"},
        {"!99/99/0000;1;_", "01.02.2024", "01.02.2024", "01.02.2024"},
        {"!999;0;_", "12", "_12", "12"},
        {"999;0;_", "12", "12_", "12"},
        {">LLL;0;_", "abc", "ABC", "ABC"},
    };
    for (const auto& c : cases) {
        edit->SetEditMask(c.mask);
        edit->SetText("");
        // Clearing the text may itself count as a change, so the counter restarts just before the
        // call under test.
        changes = 0;
        edit->SetText(c.input);
        ExpectShown(c);
        EXPECT_EQ(changes, 1) << c.mask;
    }
    // The same layout without a control; an empty mask returns the text as it is.
    EXPECT_EQ(FormatMaskText("000-000-000 00;0;_", "12345678901"), "123-456-789 01");
    EXPECT_EQ(FormatMaskText("", "as is"), "as is");
}

TEST_F(MaskEdit, LeavingAnIncompleteEntryRaisesAndKeepsTheFocus)
{
    auto* other = form->Find<TEdit>("edtOther");
    edit->SetEditMask("000-000;0;_");
    user::Focus(*edit);
    user::Focus(*other);
    EXPECT_TRUE(other->Focused()) << "an untouched empty edit may be left";

    // The other edit has the focus here, so typing first brings it back to the masked one.
    user::Type(*edit, "12");
    EXPECT_FALSE(edit->IsComplete());
    EXPECT_THROW(user::Focus(*other), EMaskError);
    EXPECT_TRUE(edit->Focused());
    // With "12" in 000-000 the first gap is position 2, so the typing below goes on from there and
    // completes 123456.
    EXPECT_EQ(edit->SelStart(), 2) << "the caret goes to the missing position";
    user::Type(*edit, "3456");
    EXPECT_NO_THROW(user::Focus(*other));
    EXPECT_EQ(edit->Text(), "123456");

    // Optional positions may stay blank.
    edit->SetEditMask("999;0;_");
    edit->SetText("");
    // A 9 marks an optional position and a 0 a required one, so a single digit is enough to leave
    // this mask.
    user::Type(*edit, "1");
    EXPECT_NO_THROW(user::Focus(*other));
}

TEST_F(MaskEdit, ReadOnlyAndMasklessEditsBehaveAsPlainEdits)
{
    edit->SetEditMask("000;0;_");
    edit->SetReadOnly(true);
    user::Type(*edit, "12");
    // The typed digits are refused and only the blanks of the mask show.
    EXPECT_EQ(edit->EditText(), "___");
    edit->SetReadOnly(false);
    // An empty mask turns masking off, so letters are taken as in a plain edit.
    edit->SetEditMask("");
    user::Type(*edit, "abc");
    EXPECT_EQ(edit->Text(), "abc");
}

} // namespace
} // namespace vcl::test

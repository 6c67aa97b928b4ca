// The user's typing into edits: OnKeyPress, MaxLength in characters, caret.
#include "VclTestSupport.h"

namespace vcl::test {
namespace {

// The edit is the form's first control and the form is already visible when a test body starts.
// That matters because the user:: helpers throw for a control on a form that isn't shown. The
// count of changes starts at zero for every test, since gtest builds a new fixture object each
// time.
class Typing : public FormFixture {
protected:
    TEdit* edit = nullptr;
    int changes = 0;
    void SetUp() override
    {
        // Must come first: it creates the form that Add uses as owner and parent.
        FormFixture::SetUp();
        edit = Add<TEdit>("edtName");
        edit->OnChange = [this](TObject*) { ++changes; };
        form->Show();
    }
};

TEST_F(Typing, OnKeyPressMayDropOrChangeEachKey)
{
    // The key comes by reference, so the handler can replace it, and zero drops it. Of "ё1ж2" the
    // ё arrives as е, both digits vanish and ж passes, which leaves "еж" after two changes.
    edit->OnKeyPress = [](TObject*, TKeyChar& key) {
        if (key >= U'0' && key <= U'9')
            key = 0;
        else if (key == U'ё')
            key = U'е';
    };
    user::Type(*edit, "ё1ж2");
    EXPECT_EQ(edit->Text(), "еж");
    EXPECT_EQ(changes, 2) << "only accepted keys change the text";
}

TEST_F(Typing, MaxLengthCountsCharactersNotBytes)
{
    edit->SetMaxLength(5);
    // Ten characters are typed and the first five fit. Those five take ten bytes in UTF-8, so a
    // byte limit would have stopped after two letters. The refused keys raise no OnChange.
    user::Type(*edit, "Привет мир");
    EXPECT_EQ(edit->Text(), "Приве");
    EXPECT_EQ(changes, 5);
    // Code is not limited, as the window's own text setting is not.
    edit->SetText("Длинное название");
    EXPECT_EQ(edit->Text(), "Длинное название");
}

TEST_F(Typing, TheCaretSelectionBackspaceAndDelete)
{
    user::Type(*edit, "abc\b");
    EXPECT_EQ(edit->Text(), "ab");
    edit->SetSelStart(0);
    edit->SetSelLength(1);
    EXPECT_EQ(edit->SelText(), "a");
    // Typing over the selected "a" replaces it. The caret then stands at 1, counted in characters,
    // although Я takes two bytes.
    user::Type(*edit, "Я");
    EXPECT_EQ(edit->Text(), "Яb");
    EXPECT_EQ(edit->SelStart(), 1);
    // The key is sent to the form and reaches the focused edit, where it removes the "b" after the
    // caret.
    user::PressKey(*form, VK_DELETE);
    EXPECT_EQ(edit->Text(), "Я");
    user::ClearText(*edit);
    EXPECT_EQ(edit->Text(), "");
}

TEST_F(Typing, CharCaseReadOnlyAndPasswordChar)
{
    edit->SetCharCase(TEditCharCase::ecUpperCase);
    user::Type(*edit, "иванов");
    EXPECT_EQ(edit->Text(), "ИВАНОВ");
    edit->SetReadOnly(true);
    // Typing the name has already raised changes, so the count restarts to show that a read-only
    // edit raises none.
    changes = 0;
    user::Type(*edit, "x\b");
    EXPECT_EQ(edit->Text(), "ИВАНОВ");
    EXPECT_EQ(changes, 0);
    // One mask character stands for each character, not each byte: six Cyrillic letters give six
    // stars.
    edit->SetPasswordChar(U'*');
    EXPECT_EQ(edit->DisplayText(), "******");
}

TEST_F(Typing, TheFormPreviewsKeysBeforeTheControl)
{
    std::vector<std::string> seen;
    form->SetKeyPreview(true);
    form->OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState) {
        seen.push_back("form.down " + std::to_string(key));
        // Zeroing the key here keeps it from the edit, so F2 (113) is logged by the form alone.
        if (key == VK_F2)
            key = 0;
    };
    form->OnKeyPress = [&](TObject*, TKeyChar& key) {
        // The press comes after both key-down events, so "x" is still logged twice as 88 but never
        // enters the text.
        if (key == U'x')
            key = 0;
    };
    edit->OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState) {
        seen.push_back("edit.down " + std::to_string(key));
    };
    user::Type(*edit, "xy");
    EXPECT_EQ(edit->Text(), "y");
    user::PressKey(*form, VK_F2);
    EXPECT_EQ(seen, (std::vector<std::string>{"form.down 88", "edit.down 88", "form.down 89", "edit.down 89",
                                              "form.down 113"}));
}

TEST_F(Typing, ClipboardGoesThroughTheUserAgent)
{
    user::Type(*edit, "копия");
    edit->SelectAll();
    edit->CopyToClipboard();
    EXPECT_EQ(agent.ClipboardText(), "копия");
    agent.SetClipboardText("вставка\r\nвторая строка");
    // With the caret at the start the pasted line lands before the old text, and everything from
    // the line break on is left out.
    edit->SetSelStart(0);
    edit->PasteFromClipboard();
    EXPECT_EQ(edit->Text(), "вставкакопия") << "a one-line edit takes the first line";
}

TEST_F(Typing, HiddenDisabledOrUnshownControlsRefuseTheUser)
{
    auto* other = Add<TEdit>("edtOther");
    other->SetEnabled(false);
    EXPECT_THROW(user::Type(*other, "a"), rtl::EInvalidOperation);
    // Enabled again before it is hidden, so the next throw can only come from the visibility.
    other->SetEnabled(true);
    other->SetVisible(false);
    EXPECT_THROW(user::Type(*other, "a"), rtl::EInvalidOperation);
    form->Hide();
    // This edit is itself enabled and visible; the hidden form is reason enough to refuse.
    EXPECT_THROW(user::Type(*edit, "a"), rtl::EInvalidOperation);
}

TEST_F(Typing, TypeIntoReplacesTheTextAndLeavesTheFieldOnce)
{
    // Gives the focus somewhere to go when the first edit is left.
    auto* next = Add<TEdit>("edtNext");
    edit->SetText("старое");
    int exits = 0;
    edit->OnExit = [&](TObject*) {
        // Counted before the check, so an exit that is refused by the exception counts too, which
        // is why the last total is 3.
        ++exits;
        if (edit->Text() == "плохо")
            throw rtl::EConvertError("Неверное имя");
    };
    user::TypeInto(*edit, "Иванов");
    EXPECT_EQ(edit->Text(), "Иванов");
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(form->ActiveControl(), next);
    // A Tab in the text already leaves the field: no second exit.
    user::TypeInto(*edit, "Петров\t");
    EXPECT_EQ(exits, 2);
    EXPECT_EQ(form->ActiveControl(), next);
    // A check on leaving that refuses keeps the focus in the field.
    EXPECT_THROW(user::TypeInto(*edit, "плохо"), rtl::EConvertError);
    EXPECT_EQ(exits, 3);
    EXPECT_EQ(form->ActiveControl(), edit);
}

} // namespace
} // namespace vcl::test

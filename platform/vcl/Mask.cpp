/*
 * Parses an edit mask into a list of positions and runs a masked edit on top of it. The layout
 * works both ways: EditTextFor spreads a value over the positions, and TextOf reads a value back
 * out of them. The edit stores the full edit text, one character per position, as its control
 * text, so caret indexes and layout indexes are the same numbers and Text() is worked out on each
 * read. Typing and deleting overwrite positions in place and end in StoreEdit, while SetText and
 * SetEditText lay out a whole new text.
 */
#include "platform/vcl/Mask.h"

#include <algorithm>

#include "platform/rtl/FormatSettings.h"

namespace vcl {

using detail::ToU32;
using detail::ToUtf8;

// ---- TEditMaskLayout ----

bool TEditMaskLayout::TPosition::Required() const
{
    // Kind has to be tested as well as Char, because an escaped mask character is a literal with
    // the same Char: in "\00" the first position is a literal '0' and only the second asks for a
    // digit.
    return Kind == TKind::Input && (Char == U'0' || Char == U'L' || Char == U'A' || Char == U'C');
}

bool TEditMaskLayout::TPosition::Accepts(char32_t ch) const
{
    // Control characters are refused here for all classes, since C and c accept whatever gets past
    // this test.
    if (Kind != TKind::Input || ch < 0x20)
        return false;
    switch (Char) {
    case U'0':
    case U'9': return detail::IsDigit(ch);
    case U'#': return detail::IsDigit(ch) || ch == U'+' || ch == U'-';
    case U'L':
    case U'l': return detail::IsLetter(ch);
    case U'A':
    case U'a': return detail::IsLetter(ch) || detail::IsDigit(ch);
    default: // C c
        return true;
    }
}

TEditMaskLayout::TEditMaskLayout(std::string_view editMask)
{
    std::u32string m = ToU32(editMask);
    // The mask ends at the first ';' that is not escaped.
    std::size_t end = m.size();
    // Stepping over the character after a backslash keeps "\;" inside the mask. For "00\;00;0;*"
    // the loop stops at index 6, rest becomes "0;*", the literals are not saved and the blank is
    // '*'.
    for (std::size_t i = 0; i < m.size(); ++i) {
        if (m[i] == U'\\') {
            ++i;
            continue;
        }
        if (m[i] == U';') {
            end = i;
            break;
        }
    }
    if (end < m.size()) {
        std::u32string rest = m.substr(end + 1);
        auto semi = rest.find(U';');
        std::u32string save = rest.substr(0, semi);
        // Only the first character of the field counts, and an empty field keeps the literals.
        FSaveLiterals = !(save.size() >= 1 && save[0] == U'0');
        // An empty third field leaves the default blank in place; of a longer one only the first
        // character is used.
        if (semi != std::u32string::npos && semi + 1 < rest.size())
            FBlank = rest[semi + 1];
    }
    // The case mode is copied into each input position as it is added, so a mark affects the
    // positions after it: ">L<l" gives one upper and one lower case letter.
    TCase mode = TCase::None;
    for (std::size_t i = 0; i < end; ++i) {
        char32_t c = m[i];
        switch (c) {
        // The mark may stand anywhere in the mask; it takes up no position and applies to the
        // whole layout.
        case U'!': FLeadingBlanks = true; continue;
        case U'>':
            if (i + 1 < end && m[i + 1] == U'<') {
                mode = TCase::None;
                ++i;
            } else
                mode = TCase::Upper;
            continue;
        case U'<': mode = TCase::Lower; continue;
        case U'\\':
            // A backslash that ends the mask has nothing to escape and adds no position.
            if (i + 1 < end)
                FPositions.push_back({TKind::Literal, m[++i], TCase::None});
            continue;
        case U'L':
        case U'l':
        case U'A':
        case U'a':
        case U'C':
        case U'c':
        case U'0':
        case U'9':
        case U'#': FPositions.push_back({TKind::Input, c, mode}); continue;
        case U':':
            // The separators are read while parsing, so a later change of the format settings does
            // not reach a layout that already exists.
            FPositions.push_back(
                {TKind::Literal, static_cast<char32_t>(rtl::FormatSettings.TimeSeparator), TCase::None});
            continue;
        case U'/':
            FPositions.push_back(
                {TKind::Literal, static_cast<char32_t>(rtl::FormatSettings.DateSeparator), TCase::None});
            continue;
        case U'_': FPositions.push_back({TKind::Literal, U' ', TCase::None}); continue;
        default: FPositions.push_back({TKind::Literal, c, TCase::None});
        }
    }
}

int TEditMaskLayout::InputCount() const
{
    return static_cast<int>(
        std::count_if(FPositions.begin(), FPositions.end(), [](const TPosition& p) { return p.Kind == TKind::Input; }));
}

namespace {
char32_t ApplyCase(const TEditMaskLayout::TPosition& p, char32_t ch)
{
    if (p.Case == TEditMaskLayout::TCase::Upper)
        return detail::UpperChar(ch);
    if (p.Case == TEditMaskLayout::TCase::Lower)
        return detail::LowerChar(ch);
    return ch;
}
} // namespace

std::u32string TEditMaskLayout::EditTextFor(std::u32string_view value, bool valueHasLiterals) const
{
    // Starting from blanks means that a value too short for the mask leaves its remaining input
    // positions unfilled.
    std::u32string edit(FPositions.size(), FBlank);
    std::u32string v(value);
    if (!valueHasLiterals && FLeadingBlanks) {
        // Missing optional characters are at the start of such a value.
        std::size_t inputs = static_cast<std::size_t>(InputCount());
        // Padding on the left moves a short value to the right end: "5" under "!999;0" becomes "
        // 5" and is shown as "__5".
        if (v.size() < inputs)
            v.insert(0, inputs - v.size(), U' ');
    }
    std::size_t k = 0;
    for (std::size_t i = 0; i < FPositions.size(); ++i) {
        const TPosition& p = FPositions[i];
        if (p.Kind == TKind::Literal) {
            edit[i] = p.Char;
            // A literal uses up a value character only if the two are equal, so "1234" and "12-34"
            // both give "12-34" under "00-00". Without this step the '-' of the second value would
            // land in an input position.
            if (k < v.size() && v[k] == p.Char)
                ++k;
            continue;
        }
        if (k >= v.size())
            continue;
        // Characters are placed without asking Accepts, which only user input goes through. Those
        // beyond the last position are dropped.
        char32_t c = v[k++];
        edit[i] = (c == U' ' || c == FBlank) ? FBlank : ApplyCase(p, c);
    }
    return edit;
}

std::u32string TEditMaskLayout::TextOf(std::u32string_view editText, bool withLiterals) const
{
    std::u32string out;
    // The shorter length bounds the loops, so an edit text that does not fit the layout is not
    // read past its end.
    std::size_t n = std::min(editText.size(), FPositions.size());
    if (withLiterals) {
        for (std::size_t i = 0; i < n; ++i)
            out.push_back(FPositions[i].Kind == TKind::Input && editText[i] == FBlank ? U' ' : editText[i]);
        return out;
    }
    std::u32string inputs;
    for (std::size_t i = 0; i < n; ++i)
        if (FPositions[i].Kind == TKind::Input)
            inputs.push_back(editText[i]);
    if (FLeadingBlanks) {
        // An all-blank entry gives npos, which substr would answer with an exception, so it is
        // turned into an empty text first.
        std::size_t first = inputs.find_first_not_of(FBlank);
        inputs = first == std::u32string::npos ? std::u32string() : inputs.substr(first);
    } else {
        // Blanks inside the value survive as spaces, because dropping them would shift later
        // characters: "_5_" under "999;0" gives " 5".
        std::size_t last = inputs.find_last_not_of(FBlank);
        inputs = last == std::u32string::npos ? std::u32string() : inputs.substr(0, last + 1);
    }
    for (char32_t& c : inputs)
        if (c == FBlank)
            c = U' ';
    return inputs;
}

int TEditMaskLayout::FirstMissing(std::u32string_view editText) const
{
    // A position beyond the end of the text counts as blank.
    for (std::size_t i = 0; i < FPositions.size(); ++i)
        if (FPositions[i].Required() && (i >= editText.size() || editText[i] == FBlank))
            return static_cast<int>(i);
    return -1;
}

int TEditMaskLayout::NextInput(int index) const
{
    for (int i = std::max(index, 0); i < Size(); ++i)
        if (At(i).Kind == TKind::Input)
            return i;
    return Size();
}

int TEditMaskLayout::PrevInput(int index) const
{
    // The search starts one to the left of index, so passing the caret finds the input position
    // that Backspace should clear, with any literals between skipped.
    for (int i = std::min(index, Size()) - 1; i >= 0; --i)
        if (At(i).Kind == TKind::Input)
            return i;
    return -1;
}

std::string FormatMaskText(std::string_view editMask, std::string_view value)
{
    TEditMaskLayout layout(editMask);
    // A mask without positions, such as an empty one or a lone "!", leaves the value as it is.
    if (layout.Empty())
        return std::string(value);
    return ToUtf8(layout.EditTextFor(ToU32(value), layout.SaveLiterals()));
}

// ---- TCustomMaskEdit ----

TCustomMaskEdit::TCustomMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

void TCustomMaskEdit::SetEditMask(const std::string& mask)
{
    if (mask == FEditMask)
        return;
    // The text must be read before FLayout is replaced, because Text() decodes the stored edit
    // text with the current layout. A "1234" entered under "00-00;0" is then laid out again as "12
    // 34" under "00 00;0".
    std::string text = Text();
    FEditMask = mask;
    FLayout = TEditMaskLayout(mask);
    if (!IsMasked()) {
        StoreText(text);
        return;
    }
    StoreText(ToUtf8(FLayout.EditTextFor(ToU32(text), FLayout.SaveLiterals())));
    FSelStart = 0;
    FSelLength = 0;
}

std::string TCustomMaskEdit::Text() const
{
    if (!IsMasked())
        return TCustomEdit::Text();
    return ToUtf8(FLayout.TextOf(ToU32(TControl::Text()), FLayout.SaveLiterals()));
}

std::string TCustomMaskEdit::EditText() const
{
    return TControl::Text();
}

void TCustomMaskEdit::SetText(const std::string& value)
{
    if (!IsMasked()) {
        TCustomEdit::SetText(value);
        return;
    }
    std::string edit = ToUtf8(FLayout.EditTextFor(ToU32(value), FLayout.SaveLiterals()));
    // Edit texts are compared, not values, so a value that is laid out the same way neither moves
    // the caret nor calls Change.
    if (edit == TControl::Text())
        return;
    StoreText(edit);
    FSelStart = 0;
    FSelLength = 0;
    Change();
}

void TCustomMaskEdit::SetEditText(const std::string& value)
{
    if (!IsMasked()) {
        TCustomEdit::SetText(value);
        return;
    }
    // The value is read as an edit text whatever the mask's literal field says, so it is not
    // padded on the left: under "!999;0" a "5" gives "5__" here but "__5" through SetText.
    std::string edit = ToUtf8(FLayout.EditTextFor(ToU32(value), true));
    if (edit == TControl::Text())
        return;
    StoreText(edit);
    FSelStart = 0;
    FSelLength = 0;
    Change();
}

bool TCustomMaskEdit::IsComplete() const
{
    return !IsMasked() || FLayout.FirstMissing(ToU32(TControl::Text())) < 0;
}

void TCustomMaskEdit::ValidateEdit()
{
    if (!IsMasked() || !Modified())
        return;
    int missing = FLayout.FirstMissing(ToU32(TControl::Text()));
    if (missing < 0)
        return;
    // The position index can serve as the caret because the edit text has one character per
    // position.
    FSelStart = missing;
    FSelLength = 0;
    throw EMaskError(SMaskEditErr);
}

void TCustomMaskEdit::DoExit()
{
    // An incomplete entry keeps the focus: the exception stops the move.
    ValidateEdit();
    // Reached only when validation did not throw, so the base class does no exit work for an edit
    // that keeps the focus.
    TCustomEdit::DoExit();
}

int TCustomMaskEdit::FirstBlank() const
{
    if (!IsMasked())
        return detail::CharCount(TControl::Text());
    std::u32string edit = ToU32(TControl::Text());
    // The text is indexed without a length check, which relies on the stored text having exactly
    // one character per position. Code that stores text under a mask must keep to that.
    for (int i = 0; i < FLayout.Size(); ++i)
        if (FLayout.At(i).Kind == TEditMaskLayout::TKind::Input && edit[static_cast<std::size_t>(i)] == FLayout.Blank())
            return i;
    return FLayout.Size();
}

void TCustomMaskEdit::StoreEdit(const std::u32string& edit, int caret)
{
    // SetTextAndCaret marks the edit modified and calls Change only when the text differs, so
    // stepping over a literal just moves the caret.
    SetTextAndCaret(ToUtf8(edit), caret);
}

void TCustomMaskEdit::ClearSelectionPositions(std::u32string& edit) const
{
    // Literals inside the selection stay, and nothing after it shifts to the left.
    for (int i = FSelStart; i < FSelStart + FSelLength && i < FLayout.Size(); ++i)
        if (FLayout.At(i).Kind == TEditMaskLayout::TKind::Input)
            edit[static_cast<std::size_t>(i)] = FLayout.Blank();
}

bool TCustomMaskEdit::UserInsert(const std::u32string& text)
{
    if (!IsMasked())
        return TCustomEdit::UserInsert(text);
    if (ReadOnly())
        return false;
    ClampSelection();
    std::u32string edit = ToU32(TControl::Text());
    int caret = FSelStart;
    bool any = false;
    if (FSelLength > 0) {
        ClearSelectionPositions(edit);
        // Clearing a selection counts as a change even when text is empty; this is how
        // SetSelText("") blanks the selected positions for a cut.
        any = true;
    }
    for (char32_t ch : text) {
        int p = caret;
        if (p < FLayout.Size() && FLayout.At(p).Kind == TEditMaskLayout::TKind::Literal) {
            // Typing the literal itself steps over it.
            if (ch == FLayout.At(p).Char) {
                caret = p + 1;
                continue;
            }
            // Any other character moves on to the next input position: with "00-00" and the caret
            // at 2, typing '5' fills position 3 and puts the caret at 4.
            p = FLayout.NextInput(p);
        }
        // The first refused character ends the insertion, but what came before it is kept: "12a4"
        // typed into "0000" stores "12".
        if (p >= FLayout.Size() || !FLayout.At(p).Accepts(ch))
            break; // the window refuses the key
        edit[static_cast<std::size_t>(p)] = ApplyCase(FLayout.At(p), ch);
        caret = FLayout.NextInput(p + 1);
        any = true;
    }
    // Nothing was written and the caret did not move, so there is nothing to store. A caret that
    // only stepped over a literal is still stored, though the result is then false.
    if (!any && caret == FSelStart)
        return false;
    StoreEdit(edit, caret);
    return any;
}

void TCustomMaskEdit::UserBackspace()
{
    if (!IsMasked())
        TCustomEdit::UserBackspace();
    else
        ClearInputKey(true);
}

void TCustomMaskEdit::UserDelete()
{
    if (!IsMasked())
        TCustomEdit::UserDelete();
    else
        ClearInputKey(false);
}

void TCustomMaskEdit::ClearInputKey(bool backward)
{
    if (ReadOnly())
        return;
    ClampSelection();
    std::u32string edit = ToU32(TControl::Text());
    if (FSelLength > 0) {
        ClearSelectionPositions(edit);
        StoreEdit(edit, FSelStart);
        return;
    }
    // With "00-00", Backspace at caret 3 skips the '-' and clears position 1, and Delete at caret
    // 2 clears position 3.
    const int p = backward ? FLayout.PrevInput(FSelStart) : FLayout.NextInput(FSelStart);
    // PrevInput answers -1 and NextInput answers Size() when there is no input position on that
    // side.
    if (p < 0 || p >= FLayout.Size())
        return;
    edit[static_cast<std::size_t>(p)] = FLayout.Blank();
    // Backspace leaves the caret on the cleared position, Delete where it was.
    StoreEdit(edit, backward ? p : FSelStart);
}

void TCustomMaskEdit::SetSelText(const std::string& value)
{
    if (!IsMasked()) {
        TCustomEdit::SetSelText(value);
        return;
    }
    // Going through UserInsert applies the mask to text set by the program too, and a read-only
    // edit ignores it.
    UserInsert(ToU32(value));
}

void TCustomMaskEdit::KeyPressDefault(TKeyChar key)
{
    // Control keys go to the base class, whose handling of Backspace comes back through the
    // virtual UserBackspace.
    if (!IsMasked() || key < 0x20) {
        TCustomEdit::KeyPressDefault(key);
        return;
    }
    UserInsert(std::u32string(1, key));
}

void TCustomMaskEdit::KeyDownDefault(std::uint16_t key, TShiftState shift)
{
    TCustomEdit::KeyDownDefault(key, shift);
}

} // namespace vcl

/*
 * Splits code masks into groups of position characters and lays out, checks and filters codes
 * against those groups. The layout and checking functions parse the mask again on each call and
 * take a result without groups as "no mask". Text is widened to UTF-32 for this work, so that one
 * element is one position, and goes back as UTF-8. Masks and code book rows come from the stores
 * of BudgetDM, opened here when they are not yet active. The reference-edit handlers read the
 * chosen row, lay its text out where a mask applies, and set their handled flag last.
 */
#include "platform/product/Budgetcodeutils.h"

#include "platform/com/SafeCall.h"
#include "platform/deskpack/ReferenceEdit.h"
#include "platform/host/MainController.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/VclUtils.h"

#include <optional>
#include <vector>

namespace product::Budgetcodeutils {

namespace {

using vcl::detail::ToU32;
using vcl::detail::ToUtf8;

// A mask character outside this set is skipped by Groups without ending the group: "99-9" is one
// group of three positions.
bool IsPositionChar(char32_t c)
{
    switch (c) {
    case U'9':
    case U'0':
    case U'A':
    case U'a':
    case U'L':
    case U'l':
    case U'C':
    case U'c':
    case U'X':
    case U'x': return true;
    default: return false;
    }
}

// The mask's groups, each a row of position characters.
std::vector<std::u32string> Groups(std::string_view codeMask)
{
    // One empty group to begin with, so that back() is valid before the first dot.
    std::vector<std::u32string> groups(1);
    for (char32_t c : ToU32(codeMask)) {
        if (c == U'.')
            groups.emplace_back();
        else if (IsPositionChar(c))
            groups.back() += c;
    }
    // Empty groups are dropped, so "99..9" and "99.9." both give the groups of "99.9". Callers
    // rely on this: a returned group has at least one position, and an empty result means there is
    // nothing to lay out by.
    std::vector<std::u32string> out;
    for (auto& g : groups)
        if (!g.empty())
            out.push_back(std::move(g));
    return out;
}

bool IsUnfilled(char32_t c)
{
    return c == U'_' || c == U' ';
}

// Callers test IsUnfilled first, since "_" and a blank would fail at digit and letter positions.
// The default case serves "C" and "X": whatever is not a control character, except the dot, which
// is kept for separating groups.
bool Accepts(char32_t position, char32_t c)
{
    const bool digit = c >= U'0' && c <= U'9';
    switch (position) {
    case U'9':
    case U'0': return digit;
    case U'A':
    case U'a': return digit || vcl::detail::IsLetter(c);
    case U'L':
    case U'l': return vcl::detail::IsLetter(c);
    default: return c >= U' ' && c != U'.';
    }
}

// Upper case is applied at "A" and "L" positions; "C" and "X" positions keep the case as typed.
char32_t Shown(char32_t position, char32_t c)
{
    return position == U'A' || position == U'a' || position == U'L' || position == U'l' ? vcl::detail::UpperChar(c) : c;
}

// Without dots the result is the flat row of positions, which can be indexed by a character's
// place in an undotted code.
std::u32string Join(const std::vector<std::u32string>& parts, bool withDots)
{
    std::u32string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0 && withDots)
            out += U'.';
        out += parts[i];
    }
    return out;
}

} // namespace

std::string GetCodeMask(const std::string& codeBookOrField)
{
    nucpack::TNDataStore& masks = BudgetDM().CodeMasks();
    if (!masks.Active())
        masks.Open();
    // The optional tells a row with an empty mask, which ends the search, from no row at all,
    // which lets the next name be tried.
    const auto find = [&](const std::string& name) -> std::optional<std::string> {
        int index = -1;
        if (!name.empty() && masks.FindKey("NAME", {rtl::Variant(name)}, index))
            return masks.GetAsString(index, "MASK");
        return std::nullopt;
    };
    const std::string name = rtl::Trim(codeBookOrField);
    if (auto mask = find(name))
        return *mask;
    // The full name has been tried first, so a book listed under a name that itself ends in
    // "_CODE" or "_ID" wins over the shortened one. A name that is nothing but the suffix shortens
    // to "", which find refuses.
    const std::string upper = rtl::UpperCase(name);
    for (const char* suffix : {"_CODE", "_ID"})
        if (rtl::AnsiEndsText(suffix, upper))
            if (auto mask = find(name.substr(0, name.size() - std::string(suffix).size())))
                return *mask;
    return {};
}

// Separators are not counted: "99.9.99.99999" gives 10.
int CodeLength(std::string_view codeMask)
{
    int n = 0;
    for (const auto& g : Groups(codeMask))
        n += static_cast<int>(g.size());
    return n;
}

// With the default arguments "999.99" becomes "000.00;0;_".
std::string MakeCodeEditMask(std::string_view codeMask, char positionChar, char blank, bool saveLiterals)
{
    const auto groups = Groups(codeMask);
    if (groups.empty())
        return {};
    std::string body;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (i > 0)
            body += '.';
        body.append(groups[i].size(), positionChar);
    }
    return body + ";" + (saveLiterals ? "1" : "0") + ";" + blank;
}

std::string FormatCode(std::string_view code, std::string_view codeMask, char blank, bool withDots)
{
    const std::string trimmed = rtl::Trim(code);
    const auto groups = Groups(codeMask);
    if (groups.empty())
        return withDots ? trimmed : RemoveDots(trimmed);
    // The cast through unsigned char keeps a blank above 127 from being sign-extended into a huge
    // code point.
    const char32_t fill = static_cast<char32_t>(static_cast<unsigned char>(blank));
    const std::u32string text = ToU32(trimmed);
    std::vector<std::u32string> parts;
    std::u32string excess;

    // The length of the last part is the index of the next position, so a part must have been
    // added before the call and must still be shorter than its group.
    const auto put = [&](const std::u32string& group, char32_t c) {
        const char32_t position = group[parts.back().size()];
        parts.back() += IsUnfilled(c) ? fill : Shown(position, c);
    };

    if (text.find(U'.') != std::u32string::npos) {
        std::vector<std::u32string> given(1);
        for (char32_t c : text) {
            if (c == U'.')
                given.emplace_back();
            else
                given.back() += c;
        }
        // Driven by the mask's groups, not the given ones: a group the text lacks comes out as all
        // blanks, so "5" followed by a dot gives "05.00" by "99.99".
        for (std::size_t i = 0; i < groups.size(); ++i) {
            parts.emplace_back();
            std::u32string g = i < given.size() ? given[i] : std::u32string();
            // An overlong part is copied as typed, with no upper-casing and no blanks put in, and
            // the later groups still line up with their own parts: "1234.5" by "999.99" gives
            // "1234.05".
            if (g.size() > groups[i].size()) {
                // Too long for its group: the part stays whole.
                parts.back() = g;
                continue;
            }
            const std::size_t pad = groups[i].size() - g.size();
            for (std::size_t k = 0; k < pad; ++k)
                parts.back() += fill;
            for (char32_t c : g)
                put(groups[i], c);
        }
        // Groups beyond the mask follow unpadded, each with its dot: "1.2.3" by "99.99" gives
        // "01.02.3".
        for (std::size_t i = groups.size(); i < given.size(); ++i)
            excess += U'.' + given[i];
    } else {
        std::u32string chars = text;
        const int length = CodeLength(codeMask);
        // A one-group code is padded in front before the positions are filled; with several groups
        // the loop below adds the blanks at the end instead.
        if (groups.size() == 1 && static_cast<int>(chars.size()) < length)
            chars.insert(chars.begin(), static_cast<std::size_t>(length) - chars.size(), fill);
        std::size_t next = 0;
        for (const auto& group : groups) {
            parts.emplace_back();
            while (parts.back().size() < group.size())
                put(group, next < chars.size() ? chars[next++] : fill);
        }
        // "12345" by "99.9" fills "12" and "3" and leaves "45", giving "12.345".
        if (next < chars.size())
            excess = chars.substr(next);
    }
    std::u32string out = Join(parts, withDots) + excess;
    // Join has left out the dots between parts, but the excess of a dotted text still carries its
    // own, so they are removed here.
    if (!withDots)
        out = ToU32(RemoveDots(ToUtf8(out)));
    return ToUtf8(out);
}

std::string FormatCodeNoDots(std::string_view code, std::string_view codeMask, char blank)
{
    return FormatCode(code, codeMask, blank, false);
}

// The mask comes first here, unlike in FormatCode. Both parameters have the same type, so the
// compiler accepts swapped arguments.
std::string NormalizeCode(std::string_view codeMask, std::string_view code, char blank)
{
    return FormatCode(code, codeMask, blank, false);
}

// Going byte by byte is enough for UTF-8, where the byte of "." does not occur inside a longer
// character.
std::string RemoveDots(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '.')
            out += c;
    return out;
}

// An empty code leaves all positions to the blank; without a mask the result is "".
std::string GetZeroCode(std::string_view codeMask, char blank, bool withDots)
{
    return FormatCode("", codeMask, blank, withDots);
}

// Stricter than FormatCode for dotted text, where each group must have its full width: by "999.99"
// the text "1.2" fails and "__1._2" passes. Undotted text may be shorter than the mask, even
// empty, and is compared from the first position on.
bool ValidateCharCode(std::string_view text, std::string_view codeMask)
{
    const auto groups = Groups(codeMask);
    if (groups.empty())
        return true;
    const std::u32string t = ToU32(text);
    if (t.find(U'.') != std::u32string::npos) {
        // Laid out: group by group, each of its exact width.
        std::size_t i = 0;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (g > 0) {
                if (i >= t.size() || t[i] != U'.')
                    return false;
                ++i;
            }
            for (char32_t position : groups[g]) {
                if (i >= t.size() || t[i] == U'.')
                    return false;
                if (!IsUnfilled(t[i]) && !Accepts(position, t[i]))
                    return false;
                ++i;
            }
        }
        // Characters left over after the last group make the text invalid.
        return i == t.size();
    }
    std::u32string positions = Join(groups, false);
    if (t.size() > positions.size())
        return false;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (!IsUnfilled(t[i]) && !Accepts(positions[i], t[i]))
            return false;
    return true;
}

std::string ClearBadCharFromFormatCode(std::string_view text, std::string_view codeMask)
{
    const auto groups = Groups(codeMask);
    if (groups.empty())
        return std::string(text);
    const std::u32string positions = Join(groups, false);
    std::u32string kept;
    std::size_t position = 0;
    for (char32_t c : ToU32(text)) {
        if (c == U'.') {
            kept += c;
            continue;
        }
        // A dropped character does not advance the position, so the next one is tested against the
        // same place: "1a2" by "99" gives "12".
        if (position < positions.size() && !IsUnfilled(c) && !Accepts(positions[position], c))
            continue;
        kept += c;
        ++position;
    }
    return ToUtf8(kept);
}

// Searches from the most direct match to the loosest: CODE equal to the text without dots, then
// CODE equal to the text completed by the book's mask ("7" by "999" finds "007"), then ID equal to
// the trimmed text as given.
std::string GetCodeDescription(const std::string& codeBookName, const std::string& code)
{
    const std::string c = rtl::Trim(code);
    if (c.empty() || c == "-1")
        return {};
    nucpack::TNDataStore& book = BudgetDM().CodeBook(codeBookName);
    if (!book.Active())
        book.Open();
    // CAPTION is preferred; a book with neither column gives "" before a row is looked for.
    int textField = book.GetFieldIndex("CAPTION");
    if (textField < 0)
        textField = book.GetFieldIndex("DESCRIPTION");
    if (textField < 0)
        return {};
    const auto rowOf = [&](const char* fieldName, const std::string& value,
                           bool caseInsensitive = true) -> nucpack::TNRowHandle {
        const int field = book.GetFieldIndex(fieldName);
        if (field < 0)
            return nucpack::NoRowHandle;
        rtl::Variant key;
        // A text that cannot be converted to the field's type, such as letters against a numeric
        // ID, counts as no match, so the remaining searches still run.
        try {
            key = book.ConvertValue(field, rtl::Variant(value));
        } catch (const rtl::Exception&) {
            return nucpack::NoRowHandle;
        }
        return book.EnsureIndex({field}, caseInsensitive && book.FieldDefs(field).DataType == nucpack::ftString)
            .FindFirst(nucpack::TNRow{key});
    };
    nucpack::TNRowHandle row = rowOf("CODE", RemoveDots(c));
    if (row == nucpack::NoRowHandle) {
        const std::string mask = GetCodeMask(codeBookName);
        if (!mask.empty())
            row = rowOf("CODE", NormalizeCode(mask, c, '0'));
    }
    if (row == nucpack::NoRowHandle)
        row = rowOf("ID", c, false);
    return row == nucpack::NoRowHandle ? std::string() : book.HandleAsString(row, textField);
}

// "7, ,12" by "999" gives "007,012".
std::string FormatCodeList(std::string_view codes, std::string_view codeMask, char blank)
{
    std::string out;
    std::size_t from = 0;
    while (from <= codes.size()) {
        // A missing comma is clamped to the end of the text, so the last item is handled like the
        // others and the step past it ends the loop.
        const std::size_t comma = std::min(codes.find(',', from), codes.size());
        std::string_view item = codes.substr(from, comma - from);
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1);
        if (!item.empty()) {
            if (!out.empty())
                out += ',';
            // Without a mask the item is copied directly, because FormatCodeNoDots would strip its
            // dots even then.
            out += codeMask.empty() ? std::string(item) : FormatCodeNoDots(item, codeMask, blank);
        }
        from = comma + 1;
    }
    return out;
}

// Unlike the single-code handlers, the key itself is laid out here, and key and text are the same
// list.
void CODEListRefToEdit(deskpack::TReferenceEdit* edit, host::IReference* reference, const std::string& codeMask,
                       bool& handled)
{
    if (!edit || !reference)
        return;
    rtl::Variant key;
    // A failed call raises an exception here, before the edit or the handled flag has been
    // touched.
    com::OleCheck(reference->Get_FieldValues(edit->KeyFieldName(), &key));
    std::string text;
    // An array of keys is joined into a comma list, so both forms go through FormatCodeList.
    if (rtl::VarIsArray(key)) {
        for (const rtl::Variant& item : key.AsArray())
            text += (text.empty() ? "" : ",") + rtl::VarToStr(item);
    } else {
        text = rtl::VarToStr(key);
    }
    const std::string codes = FormatCodeList(text, codeMask);
    if (codes.empty())
        edit->Clear();
    else
        edit->SetValue(rtl::Variant(codes), codes);
    handled = true;
}

// Codes below 0x20 pass so that Backspace and Ctrl shortcuts keep working.
void FSRKeyPress(vcl::TKeyChar& key)
{
    if ((key >= U'0' && key <= U'9') || key == U',' || key < 0x20)
        return;
    key = 0;
}

// The key is stored as the row gives it; the layout affects the shown text alone.
void CODERefToEdit(deskpack::TReferenceEdit* Sender, host::IReference* Reference, bool& Handled,
                   const std::string& CodeMask)
{
    if (!Sender || !Reference)
        return;
    rtl::Variant key;
    com::OleCheck(Reference->Get_FieldValues(Sender->KeyFieldName(), &key));
    rtl::Variant shown;
    com::OleCheck(Reference->Get_FieldValues(Sender->ResultFieldName(), &shown));
    Sender->SetValue(key, FormatCode(rtl::VarToStr(shown), CodeMask));
    Handled = true;
}

// The mask is looked up by the edit's RefName on each choice, so the caller needs no mask of its
// own.
void CodeEditRefToEditDots(deskpack::TReferenceEdit* Sender, host::IReference* Reference, bool& Handled, bool WithDots)
{
    if (!Sender || !Reference)
        return;
    rtl::Variant key;
    com::OleCheck(Reference->Get_FieldValues(Sender->KeyFieldName(), &key));
    rtl::Variant shown;
    com::OleCheck(Reference->Get_FieldValues(Sender->ResultFieldName(), &shown));
    Sender->SetValue(key, FormatCode(rtl::VarToStr(shown), GetCodeMask(Sender->RefName()), '0', WithDots));
    Handled = true;
}

void EditRefToEdit(deskpack::TReferenceEdit* Sender, host::IReference* Reference, bool& Handled)
{
    if (!Sender || !Reference)
        return;
    rtl::Variant key;
    com::OleCheck(Reference->Get_FieldValues(Sender->KeyFieldName(), &key));
    rtl::Variant shown;
    com::OleCheck(Reference->Get_FieldValues(Sender->ResultFieldName(), &shown));
    Sender->SetValue(key, rtl::VarToStr(shown));
    Handled = true;
}

// Null is answered before the layout, which would otherwise turn the empty text into a zero code
// such as "000". An empty text that is not Null does get that zero code when there is a mask.
std::string FormatCodeFieldEx(const nucpack::TNField* Field, bool DisplayText, char Blank)
{
    if (!Field || Field->IsNull())
        return {};
    return FormatCode(Field->AsString(), GetCodeMask(Field->FieldName()), Blank, DisplayText);
}

} // namespace product::Budgetcodeutils

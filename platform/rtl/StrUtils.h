// String functions over UTF-8 std::string. Positions and lengths count
// characters (code points) and are 1-based as in Delphi; case rules come from
// ICU, so Cyrillic (Ё included) folds like Latin.
//
// A byte that does not start a valid UTF-8 sequence counts as one character
// of its own and is kept as it is by every function here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {

// ---- characters ---------------------------------------------------------

// Number of characters (code points).
std::size_t UTF8Length(std::string_view s);
// Delphi's Length over UTF-8 text: characters, not bytes.
inline int Length(std::string_view s)
{
    return static_cast<int>(UTF8Length(s));
}
// True when every byte is below 0x80.
bool IsAscii(std::string_view s);

// 1-based position of the first occurrence of sub in s at or after the
// character offset, 0 when absent (or when sub is empty).
int Pos(std::string_view sub, std::string_view s, int offset = 1);
inline int PosEx(std::string_view sub, std::string_view s, int offset = 1)
{
    return Pos(sub, s, offset);
}
// Case-sensitive, as Pos.
inline int AnsiPos(std::string_view sub, std::string_view s)
{
    return Pos(sub, s, 1);
}
// count characters from the 1-based index; out-of-range parts are clipped
// (index < 1 reads as 1, as Delphi does).
std::string Copy(std::string_view s, int index, int count = 0x7fffffff);
// Removes count characters from the 1-based index.
void Delete(std::string& s, int index, int count);
// Inserts sub before the 1-based character index (appends past the end).
void Insert(std::string_view sub, std::string& s, int index);
std::string LeftStr(std::string_view s, int count);
std::string RightStr(std::string_view s, int count);
std::string StringOfChar(char c, int count);

// ---- blanks --------------------------------------------------------------

// Remove the leading and/or trailing characters <= ' ' (blanks and control
// characters).
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// ---- lists ---------------------------------------------------------------

// How SplitList treats the items of a list.
enum TSplitOptions : unsigned {
    // Every item as it stands, empty ones included (so "" is one empty item
    // and "a;;b" three).
    soKeepAll = 0,
    // Blanks and control characters removed at both ends of each item (Trim).
    soTrim = 1,
    // Items that are empty (after trimming) left out.
    soSkipEmpty = 2,
    // Each character of the delimiter splits ("; ," for either), instead of
    // the delimiter text as a whole.
    soAnyDelimiter = 4,
    // Names and keys: trimmed, empty ones left out ("ID; NAME;" gives two).
    soNames = soTrim | soSkipEmpty,
};
constexpr TSplitOptions operator|(TSplitOptions a, TSplitOptions b)
{
    return static_cast<TSplitOptions>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// The items of a delimited list ("ID;NAME", "3, 7,12"), without quoting:
// the one splitter for field lists, key lists and comma lists of IDs. An
// empty delimiter does not split.
std::vector<std::string> SplitList(std::string_view text, std::string_view delimiter, TSplitOptions options = soNames);
inline std::vector<std::string> SplitList(std::string_view text, char delimiter, TSplitOptions options = soNames)
{
    return SplitList(text, std::string_view(&delimiter, 1), options);
}

// ---- case ----------------------------------------------------------------

// Upper / lower case by the Unicode simple case mapping (one character to
// one character). ASCII-only text takes a fast path without ICU.
std::string AnsiUpperCase(std::string_view s);
std::string AnsiLowerCase(std::string_view s);
// ASCII letters only, as Delphi's UpperCase/LowerCase.
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
// The upper-case form, computed once, for filters that compare one value
// against many rows: UpperKey(a) == UpperKey(b) for texts that differ in case.
inline std::string UpperKey(std::string_view s)
{
    return AnsiUpperCase(s);
}
// The case-folded form that SameText compares: SameText(a, b) holds exactly
// when FoldKey(a) == FoldKey(b), and for valid UTF-8 AnsiContainsText(t, s)
// exactly when FoldKey(t) contains FoldKey(s). Fold a filter's value once
// and compare it against the folded rows.
std::string FoldKey(std::string_view s);

// Case-insensitive equality (Unicode case folding).
bool SameText(std::string_view a, std::string_view b);
inline bool AnsiSameText(std::string_view a, std::string_view b)
{
    return SameText(a, b);
}
inline bool SameStr(std::string_view a, std::string_view b)
{
    return a == b;
}
inline bool AnsiSameStr(std::string_view a, std::string_view b)
{
    return a == b;
}
// Order of texts by the Russian collation of ICU (the order lists sort in):
// < 0, 0 or > 0. The Text form ignores case, the Str form does not.
int AnsiCompareText(std::string_view a, std::string_view b);
int AnsiCompareStr(std::string_view a, std::string_view b);
// Code-point order of the folded texts / of the texts.
int CompareText(std::string_view a, std::string_view b);
int CompareStr(std::string_view a, std::string_view b);

// Containment tests; the Text forms ignore case. Argument order as Delphi:
// the sub-text first for Starts/Ends, the text first for Contains.
bool AnsiContainsText(std::string_view text, std::string_view sub);
bool AnsiContainsStr(std::string_view text, std::string_view sub);
bool AnsiStartsText(std::string_view sub, std::string_view text);
bool AnsiStartsStr(std::string_view sub, std::string_view text);
bool AnsiEndsText(std::string_view sub, std::string_view text);
bool AnsiEndsStr(std::string_view sub, std::string_view text);
// Case-insensitive Pos (1-based character position, 0 when absent).
int PosText(std::string_view sub, std::string_view s);

// ---- replace -------------------------------------------------------------

enum TReplaceFlags : unsigned { rfNone = 0, rfReplaceAll = 1, rfIgnoreCase = 2 };
constexpr TReplaceFlags operator|(TReplaceFlags a, TReplaceFlags b)
{
    return static_cast<TReplaceFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
// Replaces the first (or, with rfReplaceAll, every) occurrence of oldPattern.
// An empty pattern replaces nothing.
std::string StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                          TReplaceFlags flags = rfNone);

// ---- integers ------------------------------------------------------------

std::string IntToStr(std::int64_t value);
// Upper-case hexadecimal, zero-padded to at least digits.
std::string IntToHex(std::int64_t value, int digits = 1);
// Leading blanks are allowed, a sign, decimal digits, or hexadecimal after
// "$" or "0x". Anything else, or a value out of range, raises EConvertError
// "'<text>' is not a valid integer value".
int StrToInt(std::string_view s);
std::int64_t StrToInt64(std::string_view s);
int StrToIntDef(std::string_view s, int def);
std::int64_t StrToInt64Def(std::string_view s, std::int64_t def);
bool TryStrToInt(std::string_view s, int& value);
bool TryStrToInt64(std::string_view s, std::int64_t& value);

// "True"/"False"; StrToBool reads those (any case), "0" as false and any
// other integer as true, else raises EConvertError.
std::string BoolToStr(bool value, bool useBoolStrs = true);
bool StrToBool(std::string_view s);
bool TryStrToBool(std::string_view s, bool& value);

// ---- quoting -------------------------------------------------------------

// 'text' with inner single quotes doubled.
std::string QuotedStr(std::string_view s);
// The same with the given quote character.
std::string AnsiQuotedStr(std::string_view s, char quote);
// Reads a quoted text: when s begins with the quote, the text up to the
// closing quote with doubled quotes made single (an unterminated quote takes
// the rest of s; anything after the closing quote is dropped); otherwise s
// unchanged.
std::string AnsiDequotedStr(std::string_view s, char quote);

} // namespace rtl

/*
 * Works on UTF-8 bytes but counts in characters: positions become byte offsets through the utf8
 * helpers, and the bytes are then cut, searched or copied. Case-insensitive work runs on folded
 * characters, with an ASCII shortcut in several places that has to agree with the ICU path.
 * Ordering for display goes through a Russian collator cached per thread, the only state kept
 * between calls. The integer readers share one parser that reports failure as false; the raising
 * and defaulting forms are wrappers around it.
 */
#include "platform/rtl/StrUtils.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Utf8.h"

namespace rtl {

namespace {

using utf8::Decode;
using utf8::Next;

// The cast matters where char is signed: bytes from 0x80 up would be negative there, and trimming
// would eat into Cyrillic text.
bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Rebuilds the text one character at a time, since a mapped character may take a different number
// of bytes than its source.
template <class Map>
std::string MapChars(std::string_view s, Map map)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto ch = Decode(s, i);
        // A raw byte is no code point, so its bytes are copied without going through map.
        if (ch.Code >= utf8::RawByteBase)
            out.append(s.substr(i, ch.End - i));
        else
            utf8::Append(out, static_cast<char32_t>(map(static_cast<UChar32>(ch.Code))));
        i = ch.End;
    }
    return out;
}

char32_t FoldChar(char32_t c)
{
    if (c < 0x80)
        return static_cast<char32_t>(AsciiLower(static_cast<char>(c)));
    // Raw bytes have no case and are not valid input for ICU, so they compare only as themselves.
    if (c >= utf8::RawByteBase)
        return c;
    return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

// Text decoded into folded characters with the byte offset of each.
struct TFolded {
    // Character k occupies the source bytes from Offsets[k] up to Offsets[k + 1].
    std::vector<char32_t> Codes;
    std::vector<std::size_t> Offsets; // one more than Codes: the end
};

// Offsets refer to the source text, not to a folded one. "Ёж" gives two codes and the offsets 0,
// 2, 4.
TFolded FoldWithOffsets(std::string_view s)
{
    TFolded f;
    f.Codes.reserve(s.size());
    f.Offsets.reserve(s.size() + 1);
    for (std::size_t i = 0; i < s.size();) {
        const auto ch = Decode(s, i);
        f.Codes.push_back(FoldChar(ch.Code));
        f.Offsets.push_back(i);
        i = ch.End;
    }
    // The closing entry lets a match that ends with the text look up its end like any other.
    f.Offsets.push_back(s.size());
    return f;
}

std::vector<char32_t> FoldCodes(std::string_view s)
{
    return FoldWithOffsets(s).Codes;
}

// Character index (0-based) of the first occurrence of sub in text at or
// after character from, or -1.
long FindFolded(const std::vector<char32_t>& text, const std::vector<char32_t>& sub, std::size_t from)
{
    // An empty sub counts as not found here; callers that want it to match must test for it first.
    if (sub.empty() || sub.size() > text.size())
        return -1;
    // Clamping from keeps the start iterator within the vector; a start at the end simply finds
    // nothing.
    auto it =
        std::search(text.begin() + static_cast<long>(std::min(from, text.size())), text.end(), sub.begin(), sub.end());
    return it == text.end() ? -1 : static_cast<long>(it - text.begin());
}

// One collator per thread and strength (ICU collators are not shared
// between threads here).
icu::Collator& RussianCollator(bool ignoreCase)
{
    // Slot 0 regards case and slot 1 ignores it. The returned reference belongs to the calling
    // thread and must not be handed to another.
    thread_local std::unique_ptr<icu::Collator> collators[2];
    auto& c = collators[ignoreCase ? 1 : 0];
    if (!c) {
        UErrorCode status = U_ZERO_ERROR;
        c.reset(icu::Collator::createInstance(icu::Locale("ru", "RU"), status));
        if (U_FAILURE(status) || !c)
            throw Exception("The Unicode collation for Russian is not available");
        // Secondary strength drops case differences but keeps accents; tertiary also tells upper
        // from lower case.
        c->setStrength(ignoreCase ? icu::Collator::SECONDARY : icu::Collator::TERTIARY);
    }
    return *c;
}

int Collate(std::string_view a, std::string_view b, bool ignoreCase)
{
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = RussianCollator(ignoreCase)
                                   .compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                                icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    // If ICU fails on these texts, code-point order still gives the caller a usable answer instead
    // of an exception.
    if (U_FAILURE(status))
        return CompareStr(a, b);
    if (r != UCOL_EQUAL)
        return r == UCOL_LESS ? -1 : 1;
    return 0;
}

[[noreturn]] void RaiseInvalidInteger(std::string_view s)
{
    throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
}

// Leading blanks, sign, "$"/"0x" hexadecimal or decimal digits, nothing after.
// Hexadecimal of up to hexBits bits wraps to negative as a two's complement.
bool ParseInteger(std::string_view s, std::int64_t minValue, std::int64_t maxValue, int hexBits, std::int64_t& out)
{
    // Only leading blanks are skipped; a trailing blank reaches the digit loops and makes the text
    // invalid. On any failure out keeps its old value.
    std::size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    // The sign comes before the prefix, so "-$10" reads as -16, while "$-10" fails at the minus.
    bool hex = false;
    if (i < s.size() && s[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Catches empty text, a lone sign and a prefix without digits.
    if (i >= s.size())
        return false;
    std::uint64_t value = 0;
    if (hex) {
        int digits = 0;
        for (; i < s.size(); ++i) {
            const char c = s[i];
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return false;
            // Leading zeros do not use up the digit allowance: with hexBits 32, "$00000000FF" is
            // still 255.
            if (value == 0 && d == 0)
                continue; // leading zeros
            if (++digits > hexBits / 4)
                return false;
            value = (value << 4) | static_cast<std::uint64_t>(d);
        }
        // With 32 bits, "$FFFFFFFF" is 4294967295, above maxValue, so 2^32 is subtracted and the
        // result is -1. The 64-bit case needs its own branch because shifting by 64 is undefined;
        // the cast does the wrapping there.
        std::int64_t v;
        if (hexBits == 64)
            v = static_cast<std::int64_t>(value);
        else if (value > static_cast<std::uint64_t>(maxValue))
            v = static_cast<std::int64_t>(value) - (std::int64_t{1} << hexBits);
        else
            v = static_cast<std::int64_t>(value);
        // The minus applies after wrapping, so "-$FFFFFFFF" gives 1 for 32 bits. The smallest
        // 64-bit value has no positive counterpart and is refused before the negation could
        // overflow.
        if (negative) {
            if (v == std::numeric_limits<std::int64_t>::min())
                return false;
            v = -v;
        }
        if (v < minValue || v > maxValue)
            return false;
        out = v;
        return true;
    }
    // The limit is the largest magnitude allowed. Adding 1 before negating minValue avoids
    // overflow, as the magnitude of the smallest 64-bit value does not fit in int64_t.
    const std::uint64_t limit =
        negative ? static_cast<std::uint64_t>(-(minValue + 1)) + 1 : static_cast<std::uint64_t>(maxValue);
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c < '0' || c > '9')
            return false;
        const auto d = static_cast<std::uint64_t>(c - '0');
        // Tests value * 10 + d > limit without computing it, so nothing can wrap. For limit
        // 2147483647 and value 214748364, digit 7 passes, but digit 8 lowers the quotient to
        // 214748363 and fails.
        if (value > (limit - d) / 10)
            return false;
        value = value * 10 + d;
    }
    // Negates in unsigned arithmetic, so a magnitude of 2^63 becomes the smallest int64_t without
    // signed overflow.
    if (negative)
        out = value == 0 ? 0 : static_cast<std::int64_t>(~(value - 1));
    else
        out = static_cast<std::int64_t>(value);
    return true;
}

} // namespace

// ---- characters -------------------------------------------------------------

bool IsAscii(std::string_view s)
{
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// ASCII bytes are stepped over directly; Next is called just for the others. The whole text is
// walked, so the cost grows with its length.
std::size_t UTF8Length(std::string_view s)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++count)
        i = static_cast<unsigned char>(s[i]) < 0x80 ? i + 1 : Next(s, i);
    return count;
}

// Searches by bytes, then walks characters up to the hit to turn its byte offset into a character
// index. For "ж" in "Ёж" the hit is at byte 2, one step of walk, so the result is 2.
int Pos(std::string_view sub, std::string_view s, int offset)
{
    if (sub.empty() || offset < 1)
        return 0;
    std::size_t at = utf8::OffsetOfChar(s, offset);
    int index = offset; // character index of byte offset at
    std::size_t walk = at;
    while (at <= s.size()) {
        const std::size_t found = s.find(sub, at);
        if (found == std::string_view::npos)
            return 0;
        while (walk < found) {
            walk = Next(s, walk);
            ++index;
        }
        // Equality means the hit starts on a character boundary; a walk that has gone past it
        // landed inside a character.
        if (walk == found)
            return index;
        at = walk; // the match began inside a character: search on from its end
    }
    return 0;
}

std::string Copy(std::string_view s, int index, int count)
{
    if (index < 1)
        index = 1;
    if (count <= 0)
        return {};
    const std::size_t from = utf8::OffsetOfChar(s, index);
    std::size_t to = from;
    // Stopping at the end of the text makes the very large default count mean "the rest".
    for (int k = 0; k < count && to < s.size(); ++k)
        to = Next(s, to);
    return std::string(s.substr(from, to - from));
}

void Delete(std::string& s, int index, int count)
{
    // Unlike Copy and Insert, an index below 1 is not read as 1: nothing is removed.
    if (index < 1 || count <= 0)
        return;
    const std::size_t from = utf8::OffsetOfChar(s, index);
    if (from >= s.size())
        return;
    std::size_t to = from;
    for (int k = 0; k < count && to < s.size(); ++k)
        to = Next(s, to);
    s.erase(from, to - from);
}

void Insert(std::string_view sub, std::string& s, int index)
{
    if (index < 1)
        index = 1;
    s.insert(utf8::OffsetOfChar(s, index), sub);
}

std::string LeftStr(std::string_view s, int count)
{
    return Copy(s, 1, count);
}

std::string RightStr(std::string_view s, int count)
{
    const int length = Length(s);
    // Past this test the start index is at least 2. For four characters and count 2, Copy starts
    // at 3; a count of zero or less yields an empty text from Copy.
    if (count >= length)
        return std::string(s);
    return Copy(s, length - count + 1, count);
}

// c is a single byte, so this can repeat ASCII characters but not a Cyrillic letter. The test
// keeps a negative count from turning into a huge size.
std::string StringOfChar(char c, int count)
{
    return count > 0 ? std::string(static_cast<std::size_t>(count), c) : std::string();
}

// ---- blanks ---------------------------------------------------------------

std::string Trim(std::string_view s)
{
    return TrimRight(TrimLeft(s));
}

std::vector<std::string> SplitList(std::string_view text, std::string_view delimiter, TSplitOptions options)
{
    // The search is by bytes, so with soAnyDelimiter the delimiter characters must be ASCII; a
    // multi-byte one would be taken as several separators.
    const bool anyOf = (options & soAnyDelimiter) != 0;
    std::vector<std::string> items;
    auto add = [&](std::string_view item) {
        std::string s = (options & soTrim) ? Trim(item) : std::string(item);
        // Emptiness is judged after trimming, so an item of blanks alone is dropped when both
        // options are set.
        if (!s.empty() || !(options & soSkipEmpty))
            items.push_back(std::move(s));
    };
    // Searching for an empty delimiter would match at start again and again without moving on.
    if (delimiter.empty()) {
        add(text);
        return items;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = anyOf ? text.find_first_of(delimiter, start) : text.find(delimiter, start);
        // The part after the last delimiter is an item too: "ID;" ends with an empty one, which
        // soSkipEmpty leaves out.
        if (at == std::string_view::npos) {
            add(text.substr(start));
            return items;
        }
        add(text.substr(start, at - start));
        start = at + (anyOf ? 1 : delimiter.size());
    }
}

// Going byte by byte is enough, as no byte of a multi-byte UTF-8 character is as low as a blank.
std::string TrimLeft(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s)
{
    std::size_t n = s.size();
    while (n > 0 && IsBlank(s[n - 1]))
        --n;
    return std::string(s.substr(0, n));
}

// ---- case -------------------------------------------------------------------

std::string UpperCase(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = AsciiUpper(c);
    return out;
}

std::string LowerCase(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = AsciiLower(c);
    return out;
}

std::string AnsiUpperCase(std::string_view s)
{
    if (IsAscii(s))
        return UpperCase(s);
    return MapChars(s, [](UChar32 c) { return u_toupper(c); });
}

std::string AnsiLowerCase(std::string_view s)
{
    if (IsAscii(s))
        return LowerCase(s);
    return MapChars(s, [](UChar32 c) { return u_tolower(c); });
}

// Must fold just as FoldChar does, in the ASCII branch too, or keys would stop agreeing with
// SameText.
std::string FoldKey(std::string_view s)
{
    if (IsAscii(s))
        return LowerCase(s);
    return MapChars(s, [](UChar32 c) { return u_foldCase(c, U_FOLD_CASE_DEFAULT); });
}

// Walks both texts folding one character at a time; true when b is a prefix
// of a (whole: and a has nothing more).
bool FoldedPrefix(std::string_view a, std::string_view b, bool whole)
{
    std::size_t i = 0, j = 0;
    while (j < b.size()) {
        if (i >= a.size())
            return false;
        const auto ca = Decode(a, i);
        const auto cb = Decode(b, j);
        if (FoldChar(ca.Code) != FoldChar(cb.Code))
            return false;
        i = ca.End;
        j = cb.End;
    }
    // An empty b is a prefix of any text, but with whole set it matches only an empty a.
    return !whole || i == a.size();
}

bool SameText(std::string_view a, std::string_view b)
{
    // Comparing sizes is valid for ASCII only. The Kelvin sign takes three bytes yet folds to the
    // one-byte "k", so other texts go character by character.
    if (IsAscii(a) && IsAscii(b)) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (AsciiLower(a[i]) != AsciiLower(b[i]))
                return false;
        return true;
    }
    return FoldedPrefix(a, b, true);
}

int AnsiCompareText(std::string_view a, std::string_view b)
{
    return Collate(a, b, true);
}
int AnsiCompareStr(std::string_view a, std::string_view b)
{
    return Collate(a, b, false);
}

int CompareStr(std::string_view a, std::string_view b)
{
    // Byte order of UTF-8 is code-point order.
    const int r = a.compare(b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Not the order of AnsiCompareText: ё (U+0451) comes after я (U+044F) here, while the Russian
// collation puts it before. Both keys are built anew at each call.
int CompareText(std::string_view a, std::string_view b)
{
    return CompareStr(FoldKey(a), FoldKey(b));
}

bool AnsiContainsStr(std::string_view text, std::string_view sub)
{
    return text.find(sub) != std::string_view::npos;
}
bool AnsiStartsStr(std::string_view sub, std::string_view text)
{
    return text.substr(0, sub.size()) == sub;
}
bool AnsiEndsStr(std::string_view sub, std::string_view text)
{
    // The size test must come first, or the subtraction would wrap and substr would throw.
    return text.size() >= sub.size() && text.substr(text.size() - sub.size()) == sub;
}

bool AnsiContainsText(std::string_view text, std::string_view sub)
{
    // An empty sub is contained in any text; FindFolded would report it as absent.
    if (sub.empty())
        return true;
    if (IsAscii(text) && IsAscii(sub)) {
        const auto it = std::search(text.begin(), text.end(), sub.begin(), sub.end(),
                                    [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
        return it != text.end();
    }
    return FindFolded(FoldCodes(text), FoldCodes(sub), 0) >= 0;
}

bool AnsiStartsText(std::string_view sub, std::string_view text)
{
    return FoldedPrefix(text, sub, false);
}

bool AnsiEndsText(std::string_view sub, std::string_view text)
{
    const auto t = FoldCodes(text);
    const auto s = FoldCodes(sub);
    // Compares folded characters from the back; the size test keeps the iterator inside t. An
    // empty sub gives true.
    return s.size() <= t.size() && std::equal(s.begin(), s.end(), t.end() - static_cast<long>(s.size()));
}

int PosText(std::string_view sub, std::string_view s)
{
    const long at = FindFolded(FoldCodes(s), FoldCodes(sub), 0);
    // Turns the 0-based index into a 1-based one and -1 into 0. An empty sub gives 0, as in Pos.
    return at < 0 ? 0 : static_cast<int>(at) + 1;
}

// ---- replace ------------------------------------------------------------------

std::string StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                          TReplaceFlags flags)
{
    // An empty pattern would match at every step without advancing, so the loops below would not
    // end.
    if (oldPattern.empty())
        return std::string(s);
    const bool all = (flags & rfReplaceAll) != 0;
    std::string out;
    out.reserve(s.size());
    if ((flags & rfIgnoreCase) == 0) {
        std::size_t at = 0;
        while (true) {
            const std::size_t found = s.find(oldPattern, at);
            if (found == std::string_view::npos)
                break;
            out.append(s.substr(at, found - at));
            out.append(newPattern);
            // Continues behind the match in the source, so inserted text is not searched again and
            // matches do not overlap: "aaa" with "aa" replaced by "b" gives "ba".
            at = found + oldPattern.size();
            if (!all)
                break;
        }
        out.append(s.substr(at));
        return out;
    }
    // Matches are found among folded characters but cut from the original bytes, so untouched
    // parts keep their case. In "Ёж ёж" the pattern "ЁЖ" matches characters 0 and 3, which are
    // bytes 0 to 4 and 5 to 9; only the blank between them is copied.
    const TFolded text = FoldWithOffsets(s);
    const std::vector<char32_t> sub = FoldCodes(oldPattern);
    std::size_t from = 0;   // character index
    std::size_t copied = 0; // byte offset copied so far
    while (true) {
        const long found = FindFolded(text.Codes, sub, from);
        if (found < 0)
            break;
        const std::size_t begin = text.Offsets[static_cast<std::size_t>(found)];
        const std::size_t end = text.Offsets[static_cast<std::size_t>(found) + sub.size()];
        out.append(s.substr(copied, begin - copied));
        out.append(newPattern);
        copied = end;
        from = static_cast<std::size_t>(found) + sub.size();
        if (!all)
            break;
    }
    out.append(s.substr(copied));
    return out;
}

// ---- integers -------------------------------------------------------------------

std::string IntToStr(std::int64_t value)
{
    return std::to_string(value);
}

std::string IntToHex(std::int64_t value, int digits)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so the shift brings in zeros and the loop ends; -1 gives sixteen F digits.
    auto u = static_cast<std::uint64_t>(value);
    do {
        out += hex[u & 0xF];
        u >>= 4;
    } while (u != 0);
    // Digits are collected lowest first, so padding goes at the end before the reversal: 255 with
    // four digits runs "FF", "FF00", "00FF".
    while (static_cast<int>(out.size()) < digits)
        out += '0';
    std::reverse(out.begin(), out.end());
    return out;
}

bool TryStrToInt64(std::string_view s, std::int64_t& value)
{
    return ParseInteger(s, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), 64,
                        value);
}

bool TryStrToInt(std::string_view s, int& value)
{
    std::int64_t v = 0;
    // The 32-bit width decides how hexadecimal wraps: "$FFFFFFFF" is -1 here but 4294967295 in
    // TryStrToInt64.
    if (!ParseInteger(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 32, v))
        return false;
    value = static_cast<int>(v);
    return true;
}

std::int64_t StrToInt64(std::string_view s)
{
    std::int64_t v = 0;
    if (!TryStrToInt64(s, v))
        RaiseInvalidInteger(s);
    return v;
}

int StrToInt(std::string_view s)
{
    int v = 0;
    if (!TryStrToInt(s, v))
        RaiseInvalidInteger(s);
    return v;
}

// def stands in for malformed and out-of-range text alike.
int StrToIntDef(std::string_view s, int def)
{
    int v = 0;
    return TryStrToInt(s, v) ? v : def;
}

std::int64_t StrToInt64Def(std::string_view s, std::int64_t def)
{
    std::int64_t v = 0;
    return TryStrToInt64(s, v) ? v : def;
}

std::string BoolToStr(bool value, bool useBoolStrs)
{
    if (useBoolStrs)
        return value ? "True" : "False";
    // Both forms read back through TryStrToBool, which takes the non-zero -1 as true.
    return value ? "-1" : "0";
}

bool TryStrToBool(std::string_view s, bool& value)
{
    // Trimming also allows trailing blanks, which the integer parser alone would refuse.
    const std::string t = Trim(s);
    if (SameText(t, "True")) {
        value = true;
        return true;
    }
    if (SameText(t, "False")) {
        value = false;
        return true;
    }
    std::int64_t n = 0;
    if (TryStrToInt64(t, n)) {
        value = n != 0;
        return true;
    }
    return false;
}

bool StrToBool(std::string_view s)
{
    bool v = false;
    if (!TryStrToBool(s, v))
        throw EConvertError("'" + std::string(s) + "' is not a valid boolean value");
    return v;
}

// ---- quoting ----------------------------------------------------------------------

std::string QuotedStr(std::string_view s)
{
    return AnsiQuotedStr(s, '\'');
}

// Works on bytes, so quote has to be an ASCII character. With a single quote, it's becomes
// 'it''s'.
std::string AnsiQuotedStr(std::string_view s, char quote)
{
    std::string out;
    out.reserve(s.size() + 2);
    out += quote;
    for (const char c : s) {
        out += c;
        if (c == quote)
            out += quote;
    }
    out += quote;
    return out;
}

std::string AnsiDequotedStr(std::string_view s, char quote)
{
    if (s.empty() || s[0] != quote)
        return std::string(s);
    std::string out;
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i] == quote) {
            // Two quotes in a row stand for one inside the text, and the extra step skips the
            // second; a quote on its own closes the text.
            if (i + 1 < s.size() && s[i + 1] == quote) {
                out += quote;
                ++i;
                continue;
            }
            break;
        }
        out += s[i];
    }
    return out;
}

} // namespace rtl

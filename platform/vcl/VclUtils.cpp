/*
 * Converts between UTF-8 and code points and builds the case and counting helpers on top of that.
 * Text is decoded with ToU32, changed or counted one code point at a time, and encoded again with
 * ToUtf8. Malformed input does not fail; it turns into U+FFFD on the way. The functions share no
 * state.
 */
#include "platform/vcl/VclUtils.h"

#include <unicode/uchar.h>

namespace vcl::detail {

// Folds A to Z only. Bytes of non-ASCII characters must be identical, so two cases of an accented
// letter differ here.
bool SameTextAscii(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

std::u32string ToU32(std::string_view s)
{
    std::u32string out;
    // A code point takes at least one byte, so the byte count is an upper bound.
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int extra;
        // The lead byte's high bits give the number of continuation bytes, its low bits the top of
        // the value. E2 82 AC: 0x2, then 0x82, then 0x20AC.
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + static_cast<std::size_t>(k) >= s.size()) {
                ok = false;
                break;
            }
            unsigned char n = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((n & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (n & 0x3F);
        }
        if (!ok) {
            // Skips one byte, not the whole sequence, so decoding picks up again at the next
            // possible lead byte. A text cut off after E2 82 gives two U+FFFD.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::string ToUtf8(char32_t cp)
{
    std::string out;
    // Surrogates and values above 0x10FFFF have no UTF-8 form and are replaced.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // Example: U+00E9 gives C3 (0xC0 | 3) and A9 (0x80 | 0x29).
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return out;
}

std::string ToUtf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text)
        out += ToUtf8(c);
    return out;
}

int CharCount(std::string_view text)
{
    // A malformed byte counts as one character, as in ToU32.
    return static_cast<int>(ToU32(text).size());
}

char32_t UpperChar(char32_t ch)
{
    // ICU's simple mapping, one code point to one: a sharp s stays as it is instead of becoming
    // SS.
    return static_cast<char32_t>(u_toupper(static_cast<UChar32>(ch)));
}
char32_t LowerChar(char32_t ch)
{
    return static_cast<char32_t>(u_tolower(static_cast<UChar32>(ch)));
}
bool IsLetter(char32_t ch)
{
    return u_isalpha(static_cast<UChar32>(ch)) != 0;
}
bool IsDigit(char32_t ch)
{
    // ASCII digits only, unlike IsLetter, which accepts letters of any script.
    return ch >= U'0' && ch <= U'9';
}

std::string UpperText(std::string_view text)
{
    // The number of code points is kept, but the byte length may change.
    std::u32string u = ToU32(text);
    for (char32_t& c : u)
        c = UpperChar(c);
    return ToUtf8(u);
}

std::string LowerText(std::string_view text)
{
    std::u32string u = ToU32(text);
    for (char32_t& c : u)
        c = LowerChar(c);
    return ToUtf8(u);
}

} // namespace vcl::detail

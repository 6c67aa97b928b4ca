/*
 * Converts field texts to typed values and back, and upper-cases, compares, searches and measures
 * UTF-8 text. The parsers trim the text, want all of it to fit, and answer false otherwise; the
 * output may have been written by then, so it means nothing after false. The Append functions add
 * to the end of `out` without clearing it. Money is an int64 of 1/10000 units, and a moment is a
 * day number plus a fraction of a day, rounded to whole seconds. All upper-casing ends in
 * UpperInto, and the one state kept between calls is a scratch buffer per thread.
 */
#include "platform/nucpack/NDText.h"

#include "platform/nucpack/NCalendar.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <charconv>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nucpack::nd {

namespace {

// Strips spaces and tabs only; a line break stays and makes the parsers refuse the text.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Takes digits off the front of `s`, which moves only on success. Digits beyond `maxDigits` stay
// in `s`, so the caller's next check meets them: "123" read with a maximum of 2 gives 12 and
// leaves "3". Callers ask for at most 9 digits, which fit an unsigned.
bool ReadNumber(std::string_view& s, std::size_t minDigits, std::size_t maxDigits, unsigned& value)
{
    std::size_t n = 0;
    value = 0;
    while (n < s.size() && n < maxDigits && s[n] >= '0' && s[n] <= '9') {
        value = value * 10 + static_cast<unsigned>(s[n] - '0');
        ++n;
    }
    if (n < minDigits)
        return false;
    s.remove_prefix(n);
    return true;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Leaves `s` alone when the character differs, so callers can try one separator after another.
bool Expect(std::string_view& s, char c)
{
    if (s.empty() || s.front() != c)
        return false;
    s.remove_prefix(1);
    return true;
}

bool ValidDate(unsigned y, unsigned m, unsigned d)
{
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1)
        return false;
    // The month must be known to be 1 to 12 before DaysInMonth is asked.
    return d <= calendar::DaysInMonth(y, m);
}

// Writes the last two decimal digits with a leading zero: 7 gives "07".
void Append2(std::string& out, unsigned v)
{
    out.push_back(static_cast<char>('0' + v / 10 % 10));
    out.push_back(static_cast<char>('0' + v % 10));
}

} // namespace

bool ParseInt64(std::string_view text, std::int64_t& value)
{
    text = Trim(text);
    // from_chars takes a minus but no plus, so the plus is removed here; without the check after
    // it "+-5" would read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return false; // one sign only
    }
    if (text.empty())
        return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: `ec` reports overflow or no digits at all, the pointer catches
    // trailing characters as in "12x".
    return ec == std::errc() && p == text.data() + text.size();
}

bool ParseDouble(std::string_view text, double& value)
{
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return false; // one sign only
    }
    if (text.empty())
        return false;
    // A decimal comma is accepted by turning the first one into a point in a copy. A second comma
    // stays and stops the conversion, so "1,234,5" is refused.
    const char* comma = static_cast<const char*>(std::memchr(text.data(), ',', text.size()));
    if (comma) {
        std::string copy(text);
        copy[static_cast<std::size_t>(comma - text.data())] = '.';
        auto [p, ec] = std::from_chars(copy.data(), copy.data() + copy.size(), value);
        return ec == std::errc() && p == copy.data() + copy.size() && std::isfinite(value);
    }
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan"; isfinite turns them away.
    return ec == std::errc() && p == text.data() + text.size() && std::isfinite(value);
}

// Works in integers, so no binary rounding touches an amount; only the exponent form goes through
// double. Example: "-1.23456" gives whole 1, frac 2345 and a fifth digit 6 that rounds up, so raw
// is -12346.
bool ParseCurrency(std::string_view text, std::int64_t& raw)
{
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // One sign only: "--5e0" is no amount.
    if (text.empty() || !(IsDigit(text.front()) || text.front() == '.' || text.front() == ','))
        return false;
    if (text.find_first_of("eE") != std::string_view::npos) {
        double d;
        // The sign is already off, and the limit keeps d * 10000 at 9.2e18 or less, inside int64,
        // so llround cannot overflow.
        if (!ParseDouble(text, d) || std::fabs(d) > 9.2e14)
            return false;
        raw = static_cast<std::int64_t>(std::llround(d * 10000.0)) * (negative ? -1 : 1);
        return true;
    }
    // The whole range of the 1/10000 units: -922337203685477.5808 ..
    // 922337203685477.5807, as the amounts are written.
    constexpr std::uint64_t maxWhole = static_cast<std::uint64_t>(INT64_MAX) / 10000;
    std::uint64_t whole = 0;
    std::size_t i = 0;
    bool digits = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        whole = whole * 10 + static_cast<std::uint64_t>(text[i] - '0');
        // Tested after every digit, so `whole` never grows far enough to wrap, however long the
        // text is.
        if (whole > maxWhole)
            return false;
        digits = true;
    }
    std::uint64_t frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        ++i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            digits = true;
            if (fracDigits < 4) {
                frac = frac * 10 + static_cast<std::uint64_t>(text[i] - '0');
                ++fracDigits;
            } else if (fracDigits == 4) {
                // Only the fifth decimal decides the rounding; later digits are checked to be
                // digits and otherwise ignored. As the sign is applied last, halves round away
                // from zero.
                roundUp = text[i] >= '5';
                ++fracDigits;
            }
        }
    }
    // At least one digit is needed on either side of the point: ".5" and "5." pass, "." does not.
    if (!digits || i != text.size())
        return false;
    // Scales a short fraction to four places: "1.5" has frac 5, which becomes 5000.
    for (int k = fracDigits; k < 4; ++k)
        frac *= 10;
    const std::uint64_t magnitude = whole * 10000 + frac + (roundUp ? 1 : 0);
    // The negative side reaches one unit further than the positive one, as int64 does.
    if (magnitude > static_cast<std::uint64_t>(INT64_MAX) + (negative ? 1 : 0))
        return false;
    // Negated while unsigned, because the lowest amount has no positive int64 counterpart.
    raw = static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
    return true;
}

// Besides 1 and 0, -1 counts as true, and the words match in any case. Anything else, an empty
// text included, is refused and leaves `value` unchanged.
bool ParseBoolean(std::string_view text, bool& value)
{
    text = Trim(text);
    if (text == "1" || text == "-1" || SameText(text, "true")) {
        value = true;
        return true;
    }
    if (text == "0" || SameText(text, "false")) {
        value = false;
        return true;
    }
    return false;
}

// Reads year-month-day or day.month.year, each with an optional time; a date alone means midnight.
// The time is added to the day number, also for days below zero: 06:00 on day -1 is -0.75.
bool ParseDateTime(std::string_view text, double& value)
{
    std::string_view s = Trim(text);
    unsigned y = 0, m = 0, d = 0, hh = 0, nn = 0, ss = 0;
    // The length is tested first, so s[4] exists. A dash there selects the year-first form;
    // everything else must be in the dotted form.
    if (s.size() >= 10 && s[4] == '-') {
        if (!ReadNumber(s, 4, 4, y) || !Expect(s, '-') || !ReadNumber(s, 1, 2, m) || !Expect(s, '-') ||
            !ReadNumber(s, 1, 2, d))
            return false;
        if (!s.empty() && !Expect(s, 'T') && !Expect(s, ' '))
            return false;
    } else {
        if (!ReadNumber(s, 1, 2, d) || !Expect(s, '.') || !ReadNumber(s, 1, 2, m) || !Expect(s, '.') ||
            !ReadNumber(s, 4, 4, y))
            return false;
        if (!s.empty() && !Expect(s, ' '))
            return false;
    }
    if (!s.empty()) {
        if (!ReadNumber(s, 1, 2, hh) || !Expect(s, ':') || !ReadNumber(s, 2, 2, nn))
            return false;
        if (!s.empty() && (!Expect(s, ':') || !ReadNumber(s, 2, 2, ss)))
            return false;
        if (!s.empty() && s.front() == '.') { // fractions of a second are dropped
            s.remove_prefix(1);
            unsigned ms;
            if (!ReadNumber(s, 1, 9, ms))
                return false;
        }
        // Anything still left after the time makes the text invalid, and 24:00 or a 60th second is
        // refused.
        if (!s.empty() || hh > 23 || nn > 59 || ss > 59)
            return false;
    }
    if (!ValidDate(y, m, d))
        return false;
    value = static_cast<double>(calendar::DayOfCivil(y, m, d)) + (hh * 3600.0 + nn * 60.0 + ss) / 86400.0;
    return true;
}

void AppendInt64(std::string& out, std::int64_t value)
{
    char buf[24];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, p);
}

// to_chars without a precision writes the shortest text that reads back as the same double, at
// most 24 characters.
void AppendDouble(std::string& out, double value)
{
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, p);
}

// Writes only the decimals that are needed: raw -12500 gives whole 1 and frac 2500, so "-1.25";
// raw 20000 gives "2".
void AppendCurrency(std::string& out, std::int64_t raw)
{
    // The magnitude is taken in unsigned arithmetic, since negating the lowest int64 would
    // overflow.
    std::uint64_t a = raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
    if (raw < 0)
        out.push_back('-');
    char buf[24];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, a / 10000);
    out.append(buf, p);
    unsigned frac = static_cast<unsigned>(a % 10000);
    if (frac) {
        char f[5] = {char('0' + frac / 1000), char('0' + frac / 100 % 10), char('0' + frac / 10 % 10),
                     char('0' + frac % 10), 0};
        int len = 4;
        // Drops trailing zeros; it must stop because `frac` is not zero here.
        while (f[len - 1] == '0')
            --len;
        out.push_back('.');
        out.append(f, static_cast<std::size_t>(len));
    }
}

// Rounds to the second before comparing, as AppendDateTime does, so a value that would round up
// into year 10000 is already out of range.
bool IsDateTimeInRange(double value)
{
    constexpr double first = static_cast<double>(calendar::DayOfCivil(1, 1, 1)) * 86400.0;
    constexpr double end = static_cast<double>(calendar::DayOfCivil(9999, 12, 31) + 1) * 86400.0;
    const double seconds = std::round(value * 86400.0);
    return seconds >= first && seconds < end; // false for NaN and infinities too
}

// Example: 1.99999999 days is 172799.999 seconds, which rounds to 172800 and gives exactly day 2.
// No range is checked here.
double NormalizeDateTime(double value, bool dateOnly)
{
    // The same sum ParseDateTime makes, so that a text and its value agree.
    const double seconds = std::round(value * 86400.0);
    const double days = std::floor(seconds / 86400.0);
    // + 0.0: a moment just before day 0 is day 0, not -0 (which reads back as 0).
    return (dateOnly ? days : days + (seconds - days * 86400.0) / 86400.0) + 0.0;
}

void AppendDateTime(std::string& out, double value, bool dateOnly)
{
    // A value outside years 1 to 9999 is written as a plain number. The test also keeps NaN and
    // huge values from the integer casts below, where they would be undefined.
    if (!IsDateTimeInRange(value)) {
        AppendDouble(out, value);
        return;
    }
    // Round to the second first so that 23:59:59.9 does not print as 24:00.
    double secondsTotal = std::round(value * 86400.0);
    // floor, not truncation, so that days below zero keep a time counted forward: -0.75 gives day
    // -1 and 21600 seconds, which is 06:00.
    std::int64_t days = static_cast<std::int64_t>(std::floor(secondsTotal / 86400.0));
    std::int64_t secs = static_cast<std::int64_t>(secondsTotal - static_cast<double>(days) * 86400.0);
    std::int64_t y;
    unsigned m, d;
    calendar::CivilOfDay(days, y, m, d);
    Append2(out, d);
    out.push_back('.');
    Append2(out, m);
    out.push_back('.');
    char buf[8];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, y);
    // Pads the year to four digits, which ParseDateTime insists on.
    for (std::ptrdiff_t k = p - buf; k < 4; ++k)
        out.push_back('0');
    out.append(buf, p);
    // Midnight is written as the date alone, which reads back as the same value. Otherwise 45296
    // seconds print as 12:34:56.
    if (!dateOnly && secs != 0) {
        out.push_back(' ');
        Append2(out, static_cast<unsigned>(secs / 3600));
        out.push_back(':');
        Append2(out, static_cast<unsigned>(secs / 60 % 60));
        out.push_back(':');
        Append2(out, static_cast<unsigned>(secs % 60));
    }
}

bool NeedsUpper(std::string_view text)
{
    bool nonAscii = false;
    for (unsigned char c : text) {
        if (c >= 'a' && c <= 'z')
            return true;
        nonAscii = nonAscii || c >= 0x80;
    }
    // Only a text with non-ASCII characters and no lower-case ASCII letter pays for a full
    // conversion.
    return nonAscii && UpperText(text) != text;
}

namespace {
bool UpperInto(std::string_view text, std::string& out);
} // namespace

// False means the text is its own upper case and `upper` was left untouched, so a caller need not
// store a second copy.
bool UpperIfChanged(std::string_view text, std::string& upper)
{
    // The leading part that is already upper-case ASCII is passed over
    // without writing anything.
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80 || (c >= 'a' && c <= 'z'))
            break;
        ++i;
    }
    if (i == text.size())
        return false;
    // Written into a buffer kept between calls: `upper` changes only when
    // the text does.
    thread_local std::string scratch;
    if (!UpperInto(text, scratch))
        return false;
    // The swap hands over the result and keeps the old buffer of `upper` for the next call, so no
    // text is copied.
    upper.swap(scratch);
    return true;
}

// Byte offset of the first match, or npos; an empty needle is found at 0. Two bytes of the needle
// are compared first, and memcmp runs only where both agree.
std::size_t FindBytes(std::string_view text, std::string_view needle)
{
    const std::size_t n = needle.size(), m = text.size();
    if (n == 0)
        return 0;
    if (n > m)
        return std::string_view::npos;
    const char* p = text.data();
    if (n == 1) {
        const void* at = std::memchr(p, needle[0], m);
        return at ? static_cast<std::size_t>(static_cast<const char*>(at) - p) : std::string_view::npos;
    }
    // The first byte, or the second when the first leads a multi-byte
    // character (every Cyrillic letter begins with 0xD0 or 0xD1), and the last.
    const std::size_t k1 = (static_cast<unsigned char>(needle[0]) >= 0xC0 && n > 2) ? 1 : 0;
    const std::size_t k2 = n - 1;
    const char b1 = needle[k1], b2 = needle[k2];
    const std::size_t last = m - n; // last start position
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i v1 = _mm_set1_epi8(b1), v2 = _mm_set1_epi8(b2);
    // Tests 16 start positions at once, i to i + 15, all of them at most `last`. The load at k2
    // therefore ends within the text: its last byte is at most last + n - 1, which is m - 1.
    for (; i + 16 <= last + 1; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + k1));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + k2));
        unsigned mask =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, v1), _mm_cmpeq_epi8(b, v2))));
        while (mask != 0) {
            // The lowest set bit is the earliest candidate, so the first hit returned is the
            // leftmost; clearing that bit moves on to the next.
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
            if (std::memcmp(p + at, needle.data(), n) == 0)
                return at;
            mask &= mask - 1;
        }
    }
#endif
    // Takes the starts left after the last full block, or all of them without SSE2. With 20 bytes
    // of text and a needle of 3, the block covers 0 to 15 and this loop 16 and 17.
    for (; i <= last; ++i)
        if (p[i + k1] == b1 && p[i + k2] == b2 && std::memcmp(p + i, needle.data(), n) == 0)
            return i;
    return std::string_view::npos;
}

namespace {

// The two bytes of the upper case of each character U+0400..U+047F, by its
// lead byte (D0, D1) and the low six bits of the second.
struct TCyrillicUpper {
    std::uint16_t Of[2][64] = {};
    constexpr TCyrillicUpper()
    {
        for (std::uint32_t lead = 0; lead < 2; ++lead)
            for (std::uint32_t low = 0; low < 64; ++low) {
                // Example: D1 8F has lead 1 and low 0x0F, so U+044F; less 0x20 it is U+042F,
                // stored as 0xD0AF. The lead byte sits in the high half, as UpperInto builds its
                // `in`. From U+0460 on, an odd code is the lower case of the even one before it.
                std::uint32_t cp = 0x400 + (lead << 6) + low;
                if (cp >= 0x430 && cp <= 0x44F)
                    cp -= 0x20;
                else if (cp >= 0x450 && cp <= 0x45F)
                    cp -= 0x50;
                else if (cp >= 0x460 && (cp & 1))
                    cp -= 1;
                Of[lead][low] = static_cast<std::uint16_t>(((0xC0 | (cp >> 6)) << 8) | (0x80 | (cp & 0x3F)));
            }
    }
};
constexpr TCyrillicUpper kCyrillicUpper;

// The upper case of `text` into `out` (replacing what it held); true when it
// differs from the text.
bool UpperInto(std::string_view text, std::string& out)
{
    // ASCII and the Cyrillic block keep their byte lengths: written in place
    // into a text of the same size. The first other character goes on
    // through ICU, appending.
    out.resize(text.size());
    char* d = out.data();
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::int32_t length = static_cast<std::int32_t>(text.size());
    std::int32_t i = 0;
    bool changed = false;
    while (i < length) {
        const std::uint8_t c = s[i];
        if (c < 0x80) {
            const bool lower = c >= 'a' && c <= 'z';
            changed |= lower;
            d[i] = lower ? static_cast<char>(c - 32) : static_cast<char>(c);
            ++i;
            continue;
        }
        // Cyrillic U+0400..U+047F, two bytes: the simple case mapping of the block.
        if ((c == 0xD0 || c == 0xD1) && i + 1 < length && (s[i + 1] & 0xC0) == 0x80) {
            const std::uint16_t in = static_cast<std::uint16_t>((c << 8) | s[i + 1]);
            const std::uint16_t up = kCyrillicUpper.Of[c & 1][s[i + 1] & 0x3F];
            d[i] = static_cast<char>(up >> 8);
            d[i + 1] = static_cast<char>(up & 0xFF);
            changed |= up != in;
            i += 2;
            continue;
        }
        // Any other character whose upper case is as long (« », №, Latin
        // letters with marks) stays in place too.
        const std::int32_t start = i;
        UChar32 cp;
        U8_NEXT(s, i, length, cp);
        // Malformed UTF-8: step back to its first byte and leave it to the appending loop, which
        // copies such bytes as they are.
        if (cp < 0) {
            i = start;
            break;
        }
        const UChar32 up = u_toupper(cp);
        // An upper case of another length cannot stay in place: U+0131 takes two bytes but its
        // upper case "I" takes one. u_toupper maps one character to one, so "ß" remains "ß".
        if (U8_LENGTH(up) != i - start) {
            i = start;
            break;
        }
        if (up != cp) {
            std::int32_t n = start;
            UBool err = false;
            U8_APPEND(reinterpret_cast<std::uint8_t*>(d), n, length, up, err);
            (void)err;
            changed = true;
        } else {
            std::memcpy(d + start, s + start, static_cast<std::size_t>(i - start));
        }
    }
    // Everything fitted in place, so `changed` is exact and no comparison of the whole text is
    // needed.
    if (i == length)
        return changed;
    // Keeps only the finished part; the loop below appends from byte i on, so `out` may end up
    // shorter or longer than the text.
    out.resize(static_cast<std::size_t>(i));
    while (i < length) {
        std::uint8_t c = s[i];
        if (c < 0x80) {
            out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : static_cast<char>(c));
            ++i;
            continue;
        }
        // The same mapping as kCyrillicUpper. The two must stay alike, or a letter's upper case
        // would depend on whether an earlier character had ended the in-place loop.
        if ((c == 0xD0 || c == 0xD1) && i + 1 < length && (s[i + 1] & 0xC0) == 0x80) {
            std::uint32_t cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
            if (cp >= 0x430 && cp <= 0x44F)
                cp -= 0x20;
            else if (cp >= 0x450 && cp <= 0x45F)
                cp -= 0x50;
            else if (cp >= 0x460 && (cp & 1))
                cp -= 1;
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
            i += 2;
            continue;
        }
        std::int32_t start = i;
        UChar32 cp;
        U8_NEXT(s, i, length, cp);
        if (cp < 0) {
            out.append(text.data() + start, static_cast<std::size_t>(i - start));
            continue;
        }
        UChar32 up = u_toupper(cp);
        char buf[4];
        std::int32_t n = 0;
        UBool err = false;
        U8_APPEND(reinterpret_cast<std::uint8_t*>(buf), n, 4, up, err);
        (void)err;
        out.append(buf, static_cast<std::size_t>(n));
    }
    // Past the fast part a character may change its length: compare whole.
    return out != text;
}

} // namespace

std::string UpperText(std::string_view text)
{
    std::string out;
    UpperInto(text, out);
    return out;
}

// Compares without regard to case, building upper-case copies only when non-ASCII bytes make it
// necessary.
bool SameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        bool ascii = true;
        for (unsigned char c : a)
            ascii = ascii && c < 0x80;
        for (unsigned char c : b)
            ascii = ascii && c < 0x80;
        // ASCII letters keep their length in either case, so ASCII texts of different sizes cannot
        // match; other characters may change length.
        if (ascii)
            return false;
        return UpperText(a) == UpperText(b);
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x == y)
            continue;
        // The differing byte may lie in the middle of a character, so both texts are compared
        // again from the start.
        if (x >= 0x80 || y >= 0x80)
            return UpperText(a) == UpperText(b);
        if (x >= 'a' && x <= 'z')
            x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z')
            y = static_cast<unsigned char>(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx): "№5" is four bytes and gives
// 2.
std::size_t CharLength(std::string_view text)
{
    std::size_t n = 0;
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return n;
}

} // namespace nucpack::nd

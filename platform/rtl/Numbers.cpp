/*
 * Converts doubles and Currency values to text and back, and carries out Currency multiplication,
 * division and rounding. Conversions meet in TDecimal, a sign and a digit string worth 0.Digits
 * times ten to the power Point. For output, a value is turned into such digits, rounded where the
 * form asks for it, and then laid out by a text builder or a parsed pattern; the builders cut
 * rather than round, so rounding has to come first. For input, ParseDecimal produces the digits,
 * which then become a double or a count of ten-thousandths. Overloads without settings read the
 * global FormatSettings at the time of the call.
 */
#include "platform/rtl/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/rtl/Decimal.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"

namespace rtl {

// A plain global without locking; a change affects each later conversion that is not given its own
// settings.
TFormatSettings FormatSettings;

namespace detail {

// Uses the shortest digits that read back as the same double, so later rounding sees what a person
// would write: 1.005 gives "1005" and rounds to 1.01 at two decimals, although the binary value
// lies slightly below 1.005. The value must be finite, as the text of an infinity or NaN has no
// exponent to find; callers test for that first.
TDecimal TDecimal::FromDouble(double value)
{
    TDecimal d;
    d.Negative = std::signbit(value);
    value = std::fabs(value);
    if (value == 0)
        return TDecimal{};
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            d.Digits += text[i];
    int exponent = 0;
    // from_chars accepts a leading minus but not a plus, so the plus is skipped by hand.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    // Scientific text has one digit before its point, while Point counts from in front of the
    // first digit: 1.25e+02 becomes Digits "125" with Point 3.
    d.Point = exponent + 1;
    d.Normalize();
    return d;
}

// Exact, as the stored integer counts ten-thousandths: 12.5 is held as 125000, giving six digits
// and Point 2, and Normalize then leaves "125".
TDecimal TDecimal::FromCurrency(Currency value)
{
    TDecimal d;
    d.Negative = value.Value < 0;
    std::uint64_t u =
        d.Negative ? ~static_cast<std::uint64_t>(value.Value) + 1 : static_cast<std::uint64_t>(value.Value);
    if (u == 0)
        return TDecimal{};
    d.Digits = std::to_string(u);
    d.Point = static_cast<int>(d.Digits.size()) - 4;
    d.Normalize();
    return d;
}

// Brings equal values to one form. Point stays put when trailing zeros go, because it counts from
// the left. Empty Digits stand for zero, which carries neither a sign nor a Point. Leading zeros
// are not removed, so whoever fills Digits must leave them out.
void TDecimal::Normalize()
{
    while (!Digits.empty() && Digits.back() == '0')
        Digits.pop_back();
    if (Digits.empty()) {
        Point = 0;
        Negative = false;
    }
}

// Rounds half away from zero, judged by the first dropped digit alone. That suffices because
// Digits are exact decimals. The count must not be negative, since it serves as an index.
void TDecimal::RoundToSignificant(int count)
{
    if (static_cast<int>(Digits.size()) <= count)
        return;
    const bool up = Digits[static_cast<std::size_t>(count)] >= '5';
    Digits.resize(static_cast<std::size_t>(count));
    if (up) {
        int i = count - 1;
        // Carries through trailing nines. 9.996 at three digits is "9996" with Point 1: it is cut
        // to "999", turns to "000", gains a leading 1 and Point 2, and normalizes to "1", which is
        // 10.
        while (i >= 0 && Digits[static_cast<std::size_t>(i)] == '9') {
            Digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0) {
            Digits.insert(Digits.begin(), '1');
            ++Point;
        } else {
            ++Digits[static_cast<std::size_t>(i)];
        }
    }
    const bool negative = Negative;
    Normalize();
    if (!Digits.empty())
        Negative = negative;
}

void TDecimal::RoundToDecimals(int decimals)
{
    // For 0.00123 (Digits "123", Point -2) and four decimals, keep is 2, leaving "12", or 0.0012.
    const int keep = Point + decimals; // digits that stay
    if (keep >= static_cast<int>(Digits.size()))
        return;
    // The value is below a tenth of the last kept place, so it cannot round up: 0.004 at one
    // decimal has keep -1 and becomes zero.
    if (keep < 0) {
        *this = TDecimal{};
        return;
    }
    // No digit stays, but the value may still round up to one unit of the last place: 0.07 at one
    // decimal has Point -1 and becomes "1" with Point 0, which is 0.1.
    if (keep == 0) {
        // Only the first digit decides: 0.5 -> 1, 0.4 -> 0.
        if (!Digits.empty() && Digits[0] >= '5') {
            Digits = "1";
            Point = Point + 1;
        } else {
            *this = TDecimal{};
        }
        return;
    }
    RoundToSignificant(keep);
}

// Drops the fraction without rounding and puts back the zeros Normalize removed: "12" with Point 4
// gives "1200". Values below one give "0", not an empty string.
std::string TDecimal::IntegerDigits() const
{
    if (Point <= 0)
        return "0";
    std::string out = Digits.substr(0, static_cast<std::size_t>(std::min<int>(Point, static_cast<int>(Digits.size()))));
    if (Point > static_cast<int>(Digits.size()))
        out.append(static_cast<std::size_t>(Point - static_cast<int>(Digits.size())), '0');
    return out;
}

// Returns exactly count digits, cut and not rounded. Positions before the first stored digit are
// zeros, as are those after the last: "12" with Point -2 and count 4 gives "0012".
std::string TDecimal::FractionDigits(int count) const
{
    std::string out;
    out.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int k = 0; k < count; ++k) {
        const int idx = Point + k; // index into Digits of the k-th fraction digit
        out += (idx >= 0 && idx < static_cast<int>(Digits.size())) ? Digits[static_cast<std::size_t>(idx)] : '0';
    }
    return out;
}

// The number of decimals that prints the value in full, zeros after the point included: "12" with
// Point -2 needs 4.
int TDecimal::FractionLength() const
{
    return std::max(0, static_cast<int>(Digits.size()) - Point);
}

// Puts a separator wherever a multiple of three digits remains, so "1234567" splits after the 1
// and after the 4. It expects bare digits, as a sign would be counted like a digit; PlainText adds
// the sign separately.
std::string GroupThousands(const std::string& digits, char separator)
{
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

} // namespace detail

using detail::TDecimal;

namespace {

[[noreturn]] void RaiseInvalidFloat(std::string_view s)
{
    throw EConvertError("'" + std::string(s) + "' is not a valid floating point value");
}

// Control characters such as tabs and line ends count as blanks too. The unsigned cast keeps bytes
// above 127, as in UTF-8 text, from comparing as negative and passing for blanks.
bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

// Reads the number text into exact decimal digits. Accepts blanks, sign,
// digits, one decimal separator, an exponent, blanks.
bool ParseDecimal(std::string_view s, char decimalSeparator, TDecimal& out)
{
    // The result is built in locals and assigned to out at the very end, so a failed parse leaves
    // the caller's value as it was.
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n && IsBlank(s[i]))
        ++i;
    TDecimal d;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        d.Negative = s[i] == '-';
        ++i;
    }
    int digitsSeen = 0;
    int point = 0;
    bool afterPoint = false;
    std::string digits;
    for (; i < n; ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            ++digitsSeen;
            // Leading zeros are not stored, as Digits must start with a nonzero digit. In "0.005"
            // the two zeros after the separator take point to -2 and the 5 is stored, giving 0.5
            // times ten to the power -2.
            if (digits.empty() && c == '0') {
                if (afterPoint)
                    --point; // leading zeros of the fraction move the point
                continue;
            }
            // Counted even for digits beyond the storage limit below, so a very long integer keeps
            // its magnitude.
            if (!afterPoint)
                ++point;
            if (digits.size() < 200) // beyond that no double or money tells them apart
                digits += c;
        } else if (c == decimalSeparator && !afterPoint) {
            afterPoint = true;
        } else {
            break;
        }
    }
    // A lone sign or separator fails here, while ".5" and "5." pass.
    if (digitsSeen == 0)
        return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negExp = false;
        if (i < n && (s[i] == '+' || s[i] == '-')) {
            negExp = s[i] == '-';
            ++i;
        }
        int exp = 0;
        int expDigits = 0;
        for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i) {
            // Stops growing before int can overflow, yet the loop still consumes the remaining
            // digits, so a huge exponent is well-formed text and its range is judged by the
            // caller.
            if (exp < 100000)
                exp = exp * 10 + (s[i] - '0');
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
        point += negExp ? -exp : exp;
    }
    while (i < n && IsBlank(s[i]))
        ++i;
    // Anything left over makes the text invalid, including a second decimal separator or a blank
    // between digit groups.
    if (i != n)
        return false;
    d.Digits = std::move(digits);
    d.Point = point;
    d.Normalize();
    if (d.Digits.empty())
        d.Negative = false;
    out = std::move(d);
    return true;
}

// Exact money from decimal digits; false when out of range.
bool DecimalToCurrency(TDecimal d, Currency& out)
{
    // Digits beyond the fourth decimal round half away from zero here. When the function returns
    // false, out is untouched.
    d.RoundToDecimals(4);
    if (d.IsZero()) {
        out = Currency{};
        return true;
    }
    // Fifteen integer digits plus four decimals make 19, the length of the largest Int64, so a
    // longer number cannot fit. The test also stops a huge Point from creating an equally long run
    // of zeros below.
    if (d.Point > 15)
        return false;
    // Joining the two parts yields the scaled integer directly: 12.5 gives "12" and "5000", hence
    // 125000.
    const std::string whole = d.IntegerDigits() + d.FractionDigits(4);
    unsigned __int128 v = 0;
    for (const char c : whole)
        v = v * 10 + static_cast<unsigned>(c - '0');
    // The negative side reaches one unit further than the positive one. The sign is applied while
    // still in 128 bits, so that extreme value converts without overflow.
    const unsigned __int128 limit = d.Negative ? (static_cast<unsigned __int128>(INT64_MAX) + 1) : INT64_MAX;
    if (v > limit)
        return false;
    out.Value = d.Negative ? static_cast<std::int64_t>(-static_cast<__int128>(v)) : static_cast<std::int64_t>(v);
    return true;
}

// Plain digits with the decimal separator.
std::string PlainText(const TDecimal& d, int decimals, bool thousands, const TFormatSettings& fs)
{
    // Expects d already rounded to the given decimals. Rounding turns -0.001 at two decimals into
    // an unsigned zero, which is why no "-0.00" appears.
    std::string out;
    if (d.Negative && !d.IsZero())
        out += '-';
    const std::string integer = d.IntegerDigits();
    out += thousands ? detail::GroupThousands(integer, fs.ThousandSeparator) : integer;
    if (decimals > 0) {
        out += fs.DecimalSeparator;
        out += d.FractionDigits(decimals);
    }
    return out;
}

// Shortest general text: plain for decimal exponents -4..precision-1,
// scientific otherwise ("1.5E20", "1E-5").
std::string GeneralText(const TDecimal& d, int precision, const TFormatSettings& fs)
{
    // The precision decides between plain and scientific form but does not shorten the digits; a
    // caller wanting fewer must round first. With 15, an exponent of 14 still prints plainly and
    // 1E15 does not.
    if (d.IsZero())
        return "0";
    const int exponent = d.Point - 1;
    if (exponent >= -4 && exponent < precision)
        return PlainText(d, d.FractionLength(), false, fs);
    std::string out;
    if (d.Negative)
        out += '-';
    out += d.Digits[0];
    if (d.Digits.size() > 1) {
        out += fs.DecimalSeparator;
        out += d.Digits.substr(1);
    }
    out += 'E';
    out += std::to_string(exponent);
    return out;
}

std::string ExponentText(TDecimal d, int precision, int expDigits, const TFormatSettings& fs)
{
    // Precision counts all significant digits, the one before the separator included, and missing
    // ones are filled with zeros.
    precision = std::clamp(precision, 1, 18);
    d.RoundToSignificant(precision);
    std::string out;
    if (d.Negative && !d.IsZero())
        out += '-';
    const std::string digits = d.IsZero() ? std::string(1, '0') : d.Digits;
    out += digits[0];
    if (precision > 1) {
        out += fs.DecimalSeparator;
        for (int k = 1; k < precision; ++k)
            out += k < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(k)] : '0';
    }
    // Read after rounding, because a carry moves Point: 9.99 at two digits becomes 1.0 with
    // exponent 1.
    const int exponent = d.IsZero() ? 0 : d.Point - 1;
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    std::string e = std::to_string(std::abs(exponent));
    while (static_cast<int>(e.size()) < expDigits)
        e.insert(e.begin(), '0');
    out += e;
    return out;
}

// The fixed-point forms of a number (ffFixed, ffNumber with thousands
// separators, ffCurrency with them and the currency string) at the digits.
std::string FixedPointText(TDecimal d, TFloatFormat format, int digits, const TFormatSettings& fs)
{
    d.RoundToDecimals(digits);
    std::string text = PlainText(d, digits, format != ffFixed, fs);
    if (format == ffCurrency && !fs.CurrencyString.empty())
        text += " " + fs.CurrencyString;
    return text;
}

// These words do not depend on the settings, and TryStrToFloat does not read them back, as they
// contain no digit.
std::string NonFinite(double value)
{
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

// ---- FormatFloat patterns ----------------------------------------------------------------

std::vector<std::string> SplitSections(std::string_view pattern)
{
    // Starts with one section, so even an empty pattern gives callers a first entry. Semicolons
    // inside quotes do not split, and the quotes stay in the text for ParsePattern to interpret.
    // Text after a third separator is dropped.
    std::vector<std::string> sections(1);
    char quote = 0;
    for (const char c : pattern) {
        if (quote) {
            if (c == quote)
                quote = 0;
            sections.back() += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            sections.back() += c;
        } else if (c == ';') {
            if (sections.size() == 3)
                break;
            sections.emplace_back();
        } else {
            sections.back() += c;
        }
    }
    return sections;
}

// Pattern tokens: a digit placeholder, the decimal point, a literal text.
struct TToken {
    enum Kind { Zero, Hash, Point, Literal, Exponent } Type;
    std::string Text;  // literal text; for Exponent: "+" or "-"
    int ExpDigits = 0; // Exponent: minimum digits
};

// The tokens keep the pattern's order, and the counts let RenderPattern size the number before it
// walks them. "#,##0.0#" gives IntPlaces 4, MinInt 1, MaxDec 2, MinDec 1 and Thousands set.
struct TPattern {
    std::vector<TToken> Tokens;
    bool Thousands = false;
    int MinInt = 0;    // '0' placeholders from the first '0' to the point
    int MaxDec = 0;    // placeholders after the point
    int MinDec = 0;    // up to the last '0' after the point
    int IntPlaces = 0; // placeholders before the point
    bool Scientific = false;
};

TPattern ParsePattern(std::string_view s)
{
    TPattern p;
    bool afterPoint = false;
    bool seenZero = false;
    bool done = false; // after the exponent: the rest is literal
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (done) {
            if (c == '"' || c == '\'') {
                const std::size_t end = s.find(c, i + 1);
                const std::size_t stop = end == std::string_view::npos ? s.size() : end;
                p.Tokens.push_back({TToken::Literal, std::string(s.substr(i + 1, stop - i - 1))});
                i = stop;
            } else {
                p.Tokens.push_back({TToken::Literal, std::string(1, c)});
            }
            continue;
        }
        if (c == '"' || c == '\'') {
            // An unclosed quote runs to the end of the pattern. Otherwise i lands on the closing
            // quote, which the loop's own increment then skips.
            const std::size_t end = s.find(c, i + 1);
            const std::size_t stop = end == std::string_view::npos ? s.size() : end;
            p.Tokens.push_back({TToken::Literal, std::string(s.substr(i + 1, stop - i - 1))});
            i = stop;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                ++p.MaxDec;
                // A zero makes all decimals up to its own place mandatory, so "0.0#0" has MinDec
                // 3.
                if (c == '0')
                    p.MinDec = p.MaxDec;
            } else {
                ++p.IntPlaces;
                if (c == '0')
                    seenZero = true;
                // Once a "0" has been seen, each later integer placeholder demands a digit, even a
                // "#": "#0#" has MinInt 2.
                if (seenZero)
                    ++p.MinInt;
            }
            p.Tokens.push_back({c == '0' ? TToken::Zero : TToken::Hash, {}});
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
            p.Tokens.push_back({TToken::Point, {}});
        } else if (c == ',' && !afterPoint) {
            p.Thousands = true;
        } else if ((c == 'E' || c == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) {
            // The letter counts as an exponent only with a sign right after it; otherwise it is
            // ordinary literal text.
            TToken t{TToken::Exponent, std::string(1, s[i + 1])};
            i += 2;
            while (i < s.size() && s[i] == '0') {
                ++t.ExpDigits;
                ++i;
            }
            // The scan stopped one character past the zeros; stepping back lets the loop's
            // increment land on that character instead of skipping it.
            --i;
            p.Tokens.push_back(t);
            p.Scientific = true;
            done = true;
        } else {
            p.Tokens.push_back({TToken::Literal, std::string(1, c)});
        }
    }
    return p;
}

// Fills the pattern with the (already rounded) digits. exponent is used when
// the pattern is scientific.
std::string RenderPattern(const TPattern& p, const TDecimal& d, int exponent, const TFormatSettings& fs)
{
    // Integer digits: all of them, at least MinInt (leading zeros), none when
    // the integer part is zero and no '0' asks for one.
    std::string integer = d.IntegerDigits();
    if (integer == "0")
        integer.clear();
    while (static_cast<int>(integer.size()) < p.MinInt)
        integer.insert(integer.begin(), '0');
    // Grouping follows the zero fill, so the added zeros are grouped as well: 5 under "0,000"
    // gives "0", the separator and "005".
    if (p.Thousands)
        integer = detail::GroupThousands(integer, fs.ThousandSeparator);
    // Fraction digits: MaxDec, trailing zeros cut down to MinDec.
    std::string fraction = d.FractionDigits(p.MaxDec);
    // Optional decimals vanish from the right: 1.5 under "0.0#" has fraction "50", which is cut to
    // "5".
    while (static_cast<int>(fraction.size()) > p.MinDec && fraction.back() == '0')
        fraction.pop_back();

    // Integer digits go to the integer placeholders from the right, the
    // leftmost taking all that remain; with grouping, or without literals
    // between the placeholders, the first placeholder takes them all.
    std::vector<std::string> slots(static_cast<std::size_t>(p.IntPlaces));
    // Set only by a literal with integer placeholders on both sides, as in "00-00"; text before or
    // after the number does not count.
    bool literalInside = false;
    {
        int seen = 0;
        for (const TToken& t : p.Tokens) {
            if (t.Type == TToken::Point || t.Type == TToken::Exponent)
                break;
            if (t.Type == TToken::Zero || t.Type == TToken::Hash)
                ++seen;
            else if (t.Type == TToken::Literal && seen > 0 && seen < p.IntPlaces)
                literalInside = true;
        }
    }
    if (!slots.empty()) {
        if (p.Thousands || !literalInside) {
            slots[0] = integer;
        } else {
            std::size_t end = integer.size();
            // One digit per placeholder from the right, the rest to the first: 12345 under "00-00"
            // fills the slots with "12", "3", "4" and "5" and prints "123-45".
            for (std::size_t k = slots.size(); k-- > 1 && end > 0;) {
                slots[k] = integer.substr(end - 1, 1);
                --end;
            }
            slots[0] = integer.substr(0, end);
        }
    }
    std::string out;
    std::size_t intSlot = 0;
    std::size_t fracTaken = 0;
    bool afterPoint = false;
    // False only when no placeholder stands before the point. The integer part is then written as
    // soon as the point, a placeholder or the exponent is met, so 12.5 under ".00" still shows its
    // 12.
    bool integerDone = slots.empty() ? false : true;
    const auto flushInteger = [&] {
        if (!integerDone) {
            out += integer;
            integerDone = true;
        }
    };
    for (const TToken& t : p.Tokens) {
        switch (t.Type) {
        case TToken::Literal: out += t.Text; break;
        case TToken::Zero:
        case TToken::Hash:
            if (!afterPoint && intSlot < slots.size()) {
                out += slots[intSlot++];
            } else {
                flushInteger();
                // The fraction was trimmed above, so the surplus "#" placeholders print nothing.
                if (fracTaken < fraction.size())
                    out += fraction[fracTaken++];
            }
            break;
        case TToken::Point:
            flushInteger();
            afterPoint = true;
            // Without remaining decimals the separator is dropped too: 5 under "0.##" prints "5".
            if (!fraction.empty())
                out += fs.DecimalSeparator;
            break;
        case TToken::Exponent: {
            flushInteger();
            out += 'E';
            // A negative exponent shows its minus with either sign in the pattern; the pattern's
            // sign decides only whether a plus is written.
            if (exponent < 0)
                out += '-';
            else if (t.Text == "+")
                out += '+';
            std::string e = std::to_string(std::abs(exponent));
            while (static_cast<int>(e.size()) < t.ExpDigits)
                e.insert(e.begin(), '0');
            out += e;
            break;
        }
        }
    }
    flushInteger();
    return out;
}

// Sections apply to positive, negative and zero values in that order. A negative value without a
// section of its own uses the first one and gets a minus in front, and an empty section counts as
// absent.
std::string FormatDecimal(std::string_view pattern, TDecimal value, const TFormatSettings& fs)
{
    const std::vector<std::string> sections = SplitSections(pattern);
    const bool negative = value.Negative && !value.IsZero();
    std::size_t which = 0;
    if (negative && sections.size() >= 2 && !sections[1].empty())
        which = 1;
    TPattern p = ParsePattern(sections[which]);

    // For scientific patterns, moves Point so that as many digits stand before it as the pattern
    // has integer placeholders, then rounds. 12345 under "0.00E+00" becomes 1.2345 with exponent
    // 4, then 1.23.
    const auto prepare = [](const TPattern& pat, TDecimal& d, int& exponent) {
        exponent = 0;
        if (pat.Scientific && !d.IsZero()) {
            const int intPlaces = std::max(pat.IntPlaces, 1);
            exponent = d.Point - intPlaces;
            d.Point = intPlaces;
            d.RoundToDecimals(pat.MaxDec);
            // 9.999 under "0.00E+00" rounds to 10, so Point goes back to 1 and the exponent rises
            // to 1, giving "1.00E+01". No digit is lost, as a carry this far leaves a single 1.
            if (d.Point > intPlaces) { // rounding carried into a new digit
                ++exponent;
                d.Point = intPlaces;
            }
        } else {
            d.RoundToDecimals(pat.MaxDec);
        }
    };
    int exponent = 0;
    TDecimal d = value;
    prepare(p, d, exponent);
    // Tested after rounding, so a value that would merely display as zero takes the zero section:
    // 0.004 under "0.00;;nil" prints "nil".
    if (d.IsZero() && sections.size() >= 3 && !sections[2].empty()) {
        p = ParsePattern(sections[2]);
        d = TDecimal{};
        prepare(p, d, exponent);
        return RenderPattern(p, d, exponent, fs);
    }
    std::string body = RenderPattern(p, d, exponent, fs);
    bool anyDigit = std::any_of(body.begin(), body.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Requires a placeholder in the pattern, so a section made purely of text stays as written.
    if (!anyDigit && p.IntPlaces + p.MaxDec > 0 && d.IsZero()) {
        // "#.##" of 0: at least a zero.
        TPattern q = p;
        q.MinInt = std::max(q.MinInt, 1);
        body = RenderPattern(q, d, exponent, fs);
    }
    // A negative section supplies its own sign marks, so the minus belongs to the first section
    // alone. A value rounded to zero gets none.
    if (which == 0 && negative && !d.IsZero())
        body.insert(body.begin(), '-');
    return body;
}

} // namespace

namespace detail {
// Makes PlainText, which is local to its unnamed namespace, available to Format. The same
// condition applies: d must already be rounded.
std::string FixedText(const TDecimal& d, int decimals, bool thousands, const TFormatSettings& fs)
{
    return PlainText(d, decimals, thousands, fs);
}
} // namespace detail

// ---- floating point ---------------------------------------------------------------------

std::string FloatToStr(double value)
{
    return FloatToStr(value, FormatSettings);
}

std::string FloatToStr(double value, const TFormatSettings& fs)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    // The 15 sets only where scientific notation starts; the digits stay those FromDouble found.
    return GeneralText(TDecimal::FromDouble(value), 15, fs);
}

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits)
{
    return FloatToStrF(value, format, precision, digits, FormatSettings);
}

// The meaning of the two numbers depends on the format: precision is the count of significant
// digits for ffGeneral and ffExponent, while digits is the number of decimals for the fixed forms
// and the minimum exponent length for ffExponent.
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& fs)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    TDecimal d = TDecimal::FromDouble(value);
    precision = std::clamp(precision, 1, 18);
    digits = std::clamp(digits, 0, 18);
    switch (format) {
    case ffGeneral: d.RoundToSignificant(precision); return GeneralText(d, precision, fs);
    case ffExponent: return ExponentText(d, precision, std::clamp(digits, 0, 4), fs);
    case ffFixed:
    case ffNumber:
    case ffCurrency: return FixedPointText(std::move(d), format, digits, fs);
    }
    return {};
}

bool TryStrToFloat(std::string_view s, double& value)
{
    return TryStrToFloat(s, value, FormatSettings);
}

bool TryStrToFloat(std::string_view s, double& value, const TFormatSettings& fs)
{
    TDecimal d;
    if (!ParseDecimal(s, fs.DecimalSeparator, d))
        return false;
    if (d.IsZero()) {
        value = 0;
        return true;
    }
    // Far outside the range of a double on either side, so the outcome is settled without
    // converting: too large fails, too small becomes a zero that keeps its sign.
    if (d.Point > 400)
        return false;
    if (d.Point < -400) {
        value = d.Negative ? -0.0 : 0.0;
        return true;
    }
    // Rebuilt in the one notation from_chars reads, whatever separator the settings use: "12,5"
    // read with a comma as separator becomes "0.125e2".
    const std::string text = (d.Negative ? "-0." : "0.") + d.Digits + "e" + std::to_string(d.Point);
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars reports overflow and underflow with the same code, so the sign of Point tells
    // them apart. As above, overflow fails and underflow gives a signed zero.
    if (r.ec == std::errc::result_out_of_range) {
        if (d.Point > 0)
            return false;
        v = d.Negative ? -0.0 : 0.0;
    } else if (r.ec != std::errc()) {
        return false;
    }
    if (!std::isfinite(v))
        return false;
    value = v;
    return true;
}

double StrToFloat(std::string_view s)
{
    return StrToFloat(s, FormatSettings);
}

double StrToFloat(std::string_view s, const TFormatSettings& fs)
{
    double v = 0;
    if (!TryStrToFloat(s, v, fs))
        RaiseInvalidFloat(s);
    return v;
}

double StrToFloatDef(std::string_view s, double def)
{
    double v = 0;
    return TryStrToFloat(s, v) ? v : def;
}

std::string FormatFloat(std::string_view pattern, double value)
{
    return FormatFloat(pattern, value, FormatSettings);
}

std::string FormatFloat(std::string_view pattern, double value, const TFormatSettings& fs)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    if (pattern.empty())
        return FloatToStr(value, fs);
    return FormatDecimal(pattern, TDecimal::FromDouble(value), fs);
}

std::string FormatCurr(std::string_view pattern, Currency value)
{
    return FormatCurr(pattern, value, FormatSettings);
}

std::string FormatCurr(std::string_view pattern, Currency value, const TFormatSettings& fs)
{
    if (pattern.empty())
        return CurrToStr(value, fs);
    return FormatDecimal(pattern, TDecimal::FromCurrency(value), fs);
}

// ---- money --------------------------------------------------------------------------------

std::string CurrToStr(Currency value)
{
    return CurrToStr(value, FormatSettings);
}

// Shows as many decimals as the value needs, up to four and without trailing zeros: 12.50 prints
// as 12.5 and 12 without a separator.
std::string CurrToStr(Currency value, const TFormatSettings& fs)
{
    const TDecimal d = TDecimal::FromCurrency(value);
    return PlainText(d, d.FractionLength(), false, fs);
}

std::string CurrToStrF(Currency value, TFloatFormat format, int digits)
{
    return CurrToStrF(value, format, digits, FormatSettings);
}

std::string CurrToStrF(Currency value, TFloatFormat format, int digits, const TFormatSettings& fs)
{
    TDecimal d = TDecimal::FromCurrency(value);
    digits = std::clamp(digits, 0, 4);
    switch (format) {
    case ffGeneral: return CurrToStr(value, fs);
    // Here digits is the count of significant digits, at least one, and the exponent is not
    // zero-filled: 12.5 with 3 gives "1.25E+1".
    case ffExponent: return ExponentText(d, std::max(digits, 1), 0, fs);
    case ffFixed:
    case ffNumber:
    case ffCurrency: return FixedPointText(std::move(d), format, digits, fs);
    }
    return {};
}

bool TryStrToCurr(std::string_view s, Currency& value)
{
    return TryStrToCurr(s, value, FormatSettings);
}

// Goes from text to money without passing through a double, so "900000000000000.0001" keeps its
// last digit. Further decimals are rounded: "0.00005" becomes 0.0001. On failure value keeps its
// content.
bool TryStrToCurr(std::string_view s, Currency& value, const TFormatSettings& fs)
{
    TDecimal d;
    if (!ParseDecimal(s, fs.DecimalSeparator, d))
        return false;
    return DecimalToCurrency(std::move(d), value);
}

Currency StrToCurr(std::string_view s)
{
    return StrToCurr(s, FormatSettings);
}

Currency StrToCurr(std::string_view s, const TFormatSettings& fs)
{
    Currency v;
    if (!TryStrToCurr(s, v, fs))
        RaiseInvalidFloat(s);
    return v;
}

Currency StrToCurrDef(std::string_view s, Currency def)
{
    Currency v;
    return TryStrToCurr(s, v) ? v : def;
}

// ---- Currency arithmetic -------------------------------------------------------------------

void Currency::RaiseOverflow()
{
    throw EOverflow("Currency value out of range");
}

namespace {

// The multiplication and division operators below all end here, so a result that does not fit
// raises instead of wrapping.
Currency FromWide(__int128 v)
{
    if (v > INT64_MAX || v < INT64_MIN)
        Currency::RaiseOverflow();
    return Currency::FromRaw(static_cast<std::int64_t>(v));
}

// num / den rounded half away from zero.
__int128 DivRound(__int128 num, __int128 den)
{
    // Integer division truncates toward zero, so the remainder's magnitude decides whether to step
    // one further out. The direction comes from the operands, because q may be 0 and carry no
    // sign. -7 / 2 gives q -3 and remainder 1, hence -4. The divisor must not be zero.
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0)
        r = -r;
    const __int128 d = den < 0 ? -den : den;
    if (r * 2 >= d)
        q += ((num < 0) != (den < 0)) ? -1 : 1;
    return q;
}

} // namespace

// Rounds the shortest decimal digits, not the binary value, so 1.00005 becomes 1.0001. NaN and
// infinities raise the overflow error too.
Currency Currency::FromDouble(double value)
{
    if (!std::isfinite(value))
        RaiseOverflow();
    Currency c;
    if (!DecimalToCurrency(TDecimal::FromDouble(value), c))
        RaiseOverflow();
    return c;
}

std::int64_t Currency::Round() const
{
    std::int64_t q = Value / Scale;
    const std::int64_t r = Value % Scale;
    const std::int64_t ar = r < 0 ? -r : r;
    // An exact half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -3.5 gives -4.
    // DivRound, by contrast, takes halves away from zero.
    if (ar * 2 > Scale || (ar * 2 == Scale && (q % 2) != 0))
        q += Value < 0 ? -1 : 1;
    return q;
}

Currency operator*(Currency a, Currency b)
{
    // Both factors carry Scale, so their product carries it twice and is divided by it once: 1.5 *
    // 2 is 15000 * 20000 / 10000 = 30000. The product needs 128 bits even when the result fits 64.
    return FromWide(DivRound(static_cast<__int128>(a.Value) * b.Value, Currency::Scale));
}

Currency operator/(Currency a, Currency b)
{
    if (b.Value == 0)
        throw EZeroDivide("Division by zero");
    // Scaling the dividend first keeps the four decimals the division would otherwise cancel: 1 /
    // 3 is 100000000 / 30000, which rounds to 3333, or 0.3333.
    return FromWide(DivRound(static_cast<__int128>(a.Value) * Currency::Scale, b.Value));
}

Currency operator*(Currency a, std::int64_t n)
{
    // The factor is a plain integer without Scale, so nothing is divided back and the result is
    // exact.
    return FromWide(static_cast<__int128>(a.Value) * n);
}

Currency operator/(Currency a, std::int64_t n)
{
    if (n == 0)
        throw EZeroDivide("Division by zero");
    // Scale stays in the dividend, so no rescaling is needed: 0.0005 / 2 is 5 / 2, rounded to 3,
    // or 0.0003.
    return FromWide(DivRound(a.Value, n));
}

} // namespace rtl

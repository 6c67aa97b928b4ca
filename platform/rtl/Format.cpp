/*
 * Expands a percent-style format string over an array of variants, copying literal runs as they
 * are and turning each specifier into one piece of text. FormatV walks the string once, while a
 * shared cursor into the arguments moves on with each value taken, including those that "*" takes
 * for an index, a width or a precision. Integers are printed directly, fixed and money forms go
 * through exact decimal digits, and scientific and general forms go through a double. Failures
 * leave by exception, so a partly built text is not returned.
 */
#include "platform/rtl/Format.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/rtl/Decimal.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/StrUtils.h"

namespace rtl {

namespace {

// Quotes the whole format string, not just the failing specifier. Being noreturn, it can end the
// switch branches of NumberOf and DoubleOf without a return value.
[[noreturn]] void RaiseFormat(std::string_view format)
{
    throw EConvertError("Format '" + std::string(format) + "' invalid or incompatible with argument");
}

// A width of -1 (none given) or one below the text's length leaves the text unchanged; nothing is
// cut here. The length comes from Length rather than s.size(), because widths count characters,
// not bytes.
std::string PadTo(std::string s, int width, bool left)
{
    const int length = Length(s);
    if (width > length) {
        const std::string pad(static_cast<std::size_t>(width - length), ' ');
        s = left ? s + pad : pad + s;
    }
    return s;
}

// Digits zero-padded to precision, the sign in front.
std::string WithMinDigits(std::string digits, bool negative, int precision)
{
    // The sign goes on after the zeros and does not count as a digit: 7 with negative set and
    // precision 3 gives "-007". A precision of -1 adds nothing.
    while (static_cast<int>(digits.size()) < precision)
        digits.insert(digits.begin(), '0');
    return negative ? "-" + digits : digits;
}

detail::TDecimal NumberOf(const Variant& v, std::string_view format)
{
    switch (v.Type()) {
    case VarType::Int64: {
        const std::int64_t n = v.AsInt64();
        detail::TDecimal d;
        d.Negative = n < 0;
        // Negating in unsigned arithmetic keeps the smallest Int64 defined, as its magnitude
        // 9223372036854775808 does not fit a signed 64-bit integer.
        const auto u = d.Negative ? ~static_cast<std::uint64_t>(n) + 1 : static_cast<std::uint64_t>(n);
        if (u != 0) {
            d.Digits = std::to_string(u);
            // Point counts the digits before the decimal point, so it must be set before Normalize
            // cuts trailing zeros: 1200 ends as Digits "12" with Point 4.
            d.Point = static_cast<int>(d.Digits.size());
            d.Normalize();
        } else {
            d = detail::TDecimal{};
        }
        return d;
    }
    case VarType::Currency: return detail::TDecimal::FromCurrency(v.AsCurrency());
    case VarType::Double:
    case VarType::Date: {
        const double x = v.AsDouble();
        // NaN and infinities have no decimal digits, so "f", "n" and "m" raise for them, while "e"
        // and "g" get the words FloatToStrF and FloatToStr return.
        if (!std::isfinite(x))
            RaiseFormat(format);
        return detail::TDecimal::FromDouble(x);
    }
    default: RaiseFormat(format);
    }
}

// Accepts the same types as NumberOf but yields a binary double, so an Int64 with more digits than
// a double holds loses its last ones in "e" and "g".
double DoubleOf(const Variant& v, std::string_view format)
{
    switch (v.Type()) {
    case VarType::Int64:
    case VarType::Currency:
    case VarType::Double:
    case VarType::Date: return v.AsDouble();
    default: RaiseFormat(format);
    }
}

} // namespace

std::string FormatV(std::string_view format, const VariantArray& args)
{
    return FormatV(format, args, FormatSettings);
}

std::string FormatV(std::string_view format, const VariantArray& args, const TFormatSettings& fs)
{
    std::string out;
    std::size_t next = 0; // next argument
    // The one place where the cursor is checked, so an explicit index past the end raises here,
    // when its value is taken.
    const auto takeArg = [&]() -> const Variant& {
        if (next >= args.size())
            RaiseFormat(format);
        return args[next++];
    };
    // A negative "*" width raises; it does not switch to left alignment.
    const auto takeInt = [&]() -> int {
        const Variant& v = takeArg();
        if (v.Type() != VarType::Int64)
            RaiseFormat(format);
        const std::int64_t n = v.AsInt64();
        if (n < 0 || n > 100000)
            RaiseFormat(format);
        return static_cast<int>(n);
    };
    // Moves i past the digits and returns 0 when there are none, so "%.f" means precision 0.
    // Checking the limit after each digit keeps n from overflowing.
    const auto readNumber = [&](std::size_t& i) {
        int n = 0;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
            n = n * 10 + (format[i] - '0');
            if (n > 100000)
                RaiseFormat(format);
            ++i;
        }
        return n;
    };

    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (c != '%') {
            const std::size_t p = format.find('%', i);
            const std::size_t end = p == std::string_view::npos ? format.size() : p;
            out.append(format.substr(i, end - i));
            i = end;
            continue;
        }
        ++i;
        if (i >= format.size())
            RaiseFormat(format);
        if (format[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // [index ":"]
        {
            // Looks ahead with j and moves i only once a ":" is found, so the digits of "%5d" are
            // read again below as a width. An index resets the shared cursor: after "%1:d" the
            // next plain specifier takes argument 2.
            std::size_t j = i;
            if (j < format.size() && format[j] == '*') {
                ++j;
                if (j < format.size() && format[j] == ':') {
                    next = static_cast<std::size_t>(takeInt());
                    i = j + 1;
                }
            } else if (j < format.size() && format[j] >= '0' && format[j] <= '9') {
                const int n = readNumber(j);
                if (j < format.size() && format[j] == ':') {
                    next = static_cast<std::size_t>(n);
                    i = j + 1;
                }
            }
        }
        bool left = false;
        if (i < format.size() && format[i] == '-') {
            left = true;
            ++i;
        }
        int width = -1;
        if (i < format.size() && format[i] == '*') {
            width = takeInt();
            ++i;
        } else if (i < format.size() && format[i] >= '0' && format[i] <= '9') {
            width = readNumber(i);
        }
        int precision = -1;
        if (i < format.size() && format[i] == '.') {
            ++i;
            if (i < format.size() && format[i] == '*') {
                precision = takeInt();
                ++i;
            } else {
                precision = readNumber(i);
            }
        }
        if (i >= format.size())
            RaiseFormat(format);
        // Setting this bit lowers ASCII letters, so "%D" and "%d" are the same.
        const char type = static_cast<char>(format[i] | 0x20); // lower case
        ++i;
        // Taken after width and precision, so "%*.*f" expects its arguments in the order width,
        // precision, value.
        const Variant& arg = takeArg();
        std::string piece;
        switch (type) {
        case 'd':
        case 'u':
        case 'x': {
            if (arg.Type() != VarType::Int64)
                RaiseFormat(format);
            const std::int64_t n = arg.AsInt64();
            if (type == 'd') {
                const auto u = n < 0 ? ~static_cast<std::uint64_t>(n) + 1 : static_cast<std::uint64_t>(n);
                piece = WithMinDigits(fmt::format("{}", u), n < 0, precision);
            } else if (type == 'u') {
                // Negative values show their 64-bit two's complement pattern: -1 gives
                // 18446744073709551615 here and sixteen F digits in the hexadecimal branch.
                piece = WithMinDigits(fmt::format("{}", static_cast<std::uint64_t>(n)), false, precision);
            } else {
                piece = WithMinDigits(fmt::format("{:X}", static_cast<std::uint64_t>(n)), false, precision);
            }
            break;
        }
        case 'f':
        case 'n':
        case 'm': {
            detail::TDecimal d = NumberOf(arg, format);
            const int decimals = precision >= 0 ? std::min(precision, 18) : (type == 'm' ? fs.CurrencyDecimals : 2);
            // Must come before FixedText, which cuts surplus digits instead of rounding: 1.999
            // with two decimals has to become 2.00, not 1.99.
            d.RoundToDecimals(decimals);
            piece = detail::FixedText(d, decimals, type != 'f', fs);
            if (type == 'm' && !fs.CurrencyString.empty())
                piece += " " + fs.CurrencyString;
            break;
        }
        // The 3 is the minimum number of exponent digits: 1234.5 with precision 3 gives
        // "1.23E+003".
        case 'e': piece = FloatToStrF(DoubleOf(arg, format), ffExponent, precision >= 0 ? precision : 15, 3, fs); break;
        case 'g': {
            const double x = DoubleOf(arg, format);
            piece = precision >= 0 ? FloatToStrF(x, ffGeneral, std::max(precision, 1), 3, fs) : FloatToStr(x, fs);
            break;
        }
        case 's':
            piece = VarToStr(arg);
            // Cut before padding, so "%5.2s" of "abc" gives three blanks and "ab".
            if (precision >= 0)
                piece = Copy(piece, 1, precision);
            break;
        default: RaiseFormat(format);
        }
        out += PadTo(std::move(piece), width, left);
    }
    return out;
}

} // namespace rtl

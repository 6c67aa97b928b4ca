// Texts of floating point numbers and money, by FormatSettings.
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Variant.h"

namespace rtl {

enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
using enum TFloatFormat;

// Shortest text that reads back to the same double, with the decimal
// separator of the settings: 0.1 -> "0.1", 1e20 -> "1E20", 1e-7 -> "1E-7".
// Plain notation for decimal exponents -4..14, else scientific. NaN and the
// infinities give "NAN", "INF", "-INF".
std::string FloatToStr(double value);
std::string FloatToStr(double value, const TFormatSettings& fs);
// ffGeneral: up to precision significant digits; ffExponent: d.ddddE+ddd
// with precision digits; ffFixed: digits decimals; ffNumber: the same with
// thousand separators; ffCurrency: as ffNumber followed by " " and
// CurrencyString. Halves round away from zero.
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& fs);

// Reads blanks, a sign, digits with the decimal separator of the settings,
// an optional exponent, blanks. Raises EConvertError
// "'<text>' is not a valid floating point value".
double StrToFloat(std::string_view s);
double StrToFloat(std::string_view s, const TFormatSettings& fs);
bool TryStrToFloat(std::string_view s, double& value);
bool TryStrToFloat(std::string_view s, double& value, const TFormatSettings& fs);
double StrToFloatDef(std::string_view s, double def);

// Delphi format patterns: '0' digit, '#' optional digit, '.' the decimal
// separator, ',' thousand grouping, "E+"/"E-" exponent, quoted literal text,
// up to three sections "positive;negative;zero". "#,##0.00" -> "1 234.50".
std::string FormatFloat(std::string_view pattern, double value);
std::string FormatFloat(std::string_view pattern, double value, const TFormatSettings& fs);
// The same, exact for money.
std::string FormatCurr(std::string_view pattern, Currency value);
std::string FormatCurr(std::string_view pattern, Currency value, const TFormatSettings& fs);

// Money: shortest exact text, up to four decimals: 12.5 -> "12.5".
std::string CurrToStr(Currency value);
std::string CurrToStr(Currency value, const TFormatSettings& fs);
// ffFixed / ffNumber / ffCurrency / ffGeneral with digits decimals (0..4),
// halves away from zero, exact.
std::string CurrToStrF(Currency value, TFloatFormat format, int digits);
std::string CurrToStrF(Currency value, TFloatFormat format, int digits, const TFormatSettings& fs);
// Reads money exactly (no double on the way): blanks, sign, digits, the
// decimal separator, more digits (rounded half away from zero to four
// decimals), optional exponent. Raises EConvertError
// "'<text>' is not a valid floating point value", also when out of range.
Currency StrToCurr(std::string_view s);
Currency StrToCurr(std::string_view s, const TFormatSettings& fs);
bool TryStrToCurr(std::string_view s, Currency& value);
bool TryStrToCurr(std::string_view s, Currency& value, const TFormatSettings& fs);
Currency StrToCurrDef(std::string_view s, Currency def);

} // namespace rtl

// Delphi's Format over variants.
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Variant.h"

namespace rtl {

// Specifiers: "%" [index ":"] ["-"] [width] ["." precision] type, with width
// and precision as digits or "*" (taken from the arguments), and type:
//   d  integer (precision: minimum digits, zero padded)     u  unsigned
//   x  upper-case hexadecimal (precision as for d)
//   f  fixed, precision decimals (default 2)                n  as f with thousand separators
//   e  scientific d.ddE+ddd (precision significant digits, default 15)
//   g  shortest general (precision significant digits, default 15)
//   m  money: as n with CurrencyDecimals, then " " and CurrencyString
//   s  text of any variant (precision: at most that many characters)
//   %% a percent sign
// Widths pad with blanks on the left ("-": on the right), counted in
// characters. Numbers use DecimalSeparator and ThousandSeparator of the
// settings. A specifier without an argument, an integer specifier given a
// non-integral number or text, a number specifier given text that is not a
// number, or a malformed specifier raises EConvertError
// "Format '<format>' invalid or incompatible with argument".
std::string FormatV(std::string_view format, const VariantArray& args);
std::string FormatV(std::string_view format, const VariantArray& args, const TFormatSettings& fs);

inline std::string Format(std::string_view format, const VariantArray& args)
{
    return FormatV(format, args);
}

template <class... Args>
std::string Format(std::string_view format, const Args&... args)
{
    return FormatV(format, VariantArray{Variant(args)...});
}

} // namespace rtl

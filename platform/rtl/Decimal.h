// A decimal digit string with the place of its decimal point: the exact
// intermediate of number and money texts, so that rounding happens on the
// digits a person reads and never on binary fractions.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Variant.h"

namespace rtl::detail {

struct TDecimal {
    bool Negative = false;
    // Significant digits without leading zeros; empty for zero.
    std::string Digits;
    // Digits before the decimal point: value = 0.Digits * 10^Point.
    int Point = 0;

    bool IsZero() const { return Digits.empty(); }
    // Shortest digits that read back to the same double (finite values only).
    static TDecimal FromDouble(double value);
    static TDecimal FromCurrency(Currency value);
    // Rounds half away from zero to the given number of decimals (may be
    // negative: tens, hundreds...).
    void RoundToDecimals(int decimals);
    // Rounds half away from zero to count significant digits (count >= 1).
    void RoundToSignificant(int count);
    // Drops trailing zero digits (value unchanged).
    void Normalize();
    // Digits of the integer part ("0" when there are none).
    std::string IntegerDigits() const;
    // Exactly count digits of the fraction (zero padded / cut).
    std::string FractionDigits(int count) const;
    // Number of fraction digits held.
    int FractionLength() const;
};

// Plain text with exactly decimals fraction digits (d already rounded),
// optionally with thousand separators: "-1 234.50".
std::string FixedText(const TDecimal& d, int decimals, bool thousands, const TFormatSettings& fs);

// Groups integer digits by three with the separator.
std::string GroupThousands(const std::string& digits, char separator);

} // namespace rtl::detail

// Variant, Currency and TDateTime: the value types of the run-time library.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace rtl {

// Days since 1899-12-30; the fraction is the time of day. 0 reads as "empty"
// in date edits.
using TDateTime = double;

// Fixed point money: a 64-bit count of ten-thousandths.
struct Currency {
    std::int64_t Value = 0; // units of 1/10000

    static constexpr std::int64_t Scale = 10000;
    static constexpr Currency FromRaw(std::int64_t raw) { return Currency{raw}; }
    // Raises EOverflow beyond +-922337203685477.
    static constexpr Currency FromInt(std::int64_t whole)
    {
        std::int64_t r = 0;
        if (__builtin_mul_overflow(whole, Scale, &r))
            RaiseOverflow();
        return Currency{r};
    }
    // Rounds half away from zero to four decimals.
    static Currency FromDouble(double value);

    double ToDouble() const { return static_cast<double>(Value) / Scale; }
    // Truncates toward zero (Delphi's Trunc).
    std::int64_t Trunc() const { return Value / Scale; }
    // Rounds half to even (Delphi's Round of a Currency).
    std::int64_t Round() const;

    friend constexpr bool operator==(Currency a, Currency b) { return a.Value == b.Value; }
    friend constexpr auto operator<=>(Currency a, Currency b) { return a.Value <=> b.Value; }
    // Sums and differences out of range raise EOverflow.
    friend constexpr Currency operator+(Currency a, Currency b)
    {
        std::int64_t r = 0;
        if (__builtin_add_overflow(a.Value, b.Value, &r))
            RaiseOverflow();
        return Currency{r};
    }
    friend constexpr Currency operator-(Currency a, Currency b)
    {
        std::int64_t r = 0;
        if (__builtin_sub_overflow(a.Value, b.Value, &r))
            RaiseOverflow();
        return Currency{r};
    }
    friend constexpr Currency operator-(Currency a)
    {
        if (a.Value == INT64_MIN)
            RaiseOverflow();
        return Currency{-a.Value};
    }
    // Products and quotients are exact (128-bit intermediates) and round half
    // away from zero to four decimals; out of range raises EOverflow, a zero
    // divisor EZeroDivide.
    friend Currency operator*(Currency a, Currency b);
    friend Currency operator/(Currency a, Currency b);
    friend Currency operator*(Currency a, std::int64_t n);
    friend Currency operator*(std::int64_t n, Currency a) { return a * n; }
    friend Currency operator/(Currency a, std::int64_t n);
    Currency& operator+=(Currency b) { return *this = *this + b; }
    Currency& operator-=(Currency b) { return *this = *this - b; }
    Currency& operator*=(Currency b) { return *this = *this * b; }
    Currency& operator/=(Currency b) { return *this = *this / b; }

    [[noreturn]] static void RaiseOverflow();
};

// Largest and smallest Currency: +-922337203685477.5807.
constexpr Currency MaxCurrency = Currency::FromRaw(INT64_MAX);
constexpr Currency MinCurrency = Currency::FromRaw(INT64_MIN);

class Variant;
using VariantArray = std::vector<Variant>;

enum class VarType { Empty, Null, Boolean, Int64, Double, Currency, String, Date, Array };

// The OLE-style variant: Empty, Null, Boolean, 64-bit integer, double,
// Currency, UTF-8 text, date, or an array of variants.
class Variant {
public:
    Variant() = default; // Empty
    Variant(bool v) : FType(VarType::Boolean), FValue(v) {}
    Variant(int v) : FType(VarType::Int64), FValue(static_cast<std::int64_t>(v)) {}
    Variant(unsigned v) : FType(VarType::Int64), FValue(static_cast<std::int64_t>(v)) {}
    Variant(long v) : FType(VarType::Int64), FValue(static_cast<std::int64_t>(v)) {}
    Variant(long long v) : FType(VarType::Int64), FValue(static_cast<std::int64_t>(v)) {}
    // Values above INT64_MAX become doubles.
    Variant(unsigned long v);
    Variant(unsigned long long v);
    Variant(double v) : FType(VarType::Double), FValue(v) {}
    Variant(Currency v) : FType(VarType::Currency), FValue(v) {}
    Variant(std::string v) : FType(VarType::String), FValue(std::move(v)) {}
    Variant(const char* v) : FType(VarType::String), FValue(std::string(v ? v : "")) {}
    Variant(std::string_view v) : FType(VarType::String), FValue(std::string(v)) {}
    Variant(VariantArray items);

    static Variant Null();
    static Variant Date(TDateTime value);

    VarType Type() const { return FType; }
    bool IsEmpty() const { return FType == VarType::Empty; }
    bool IsNull() const { return FType == VarType::Null; }
    bool IsArray() const { return FType == VarType::Array; }

    // Conversions; raise EConvertError (or EVariantError-like EConvertError)
    // when the value cannot be converted. Empty converts to 0 / "" / false;
    // Null raises, as the OLE rules do.
    bool AsBoolean() const;
    std::int64_t AsInt64() const;
    double AsDouble() const;
    Currency AsCurrency() const;
    TDateTime AsDate() const;
    std::string AsString() const;
    const VariantArray& AsArray() const; // raises unless IsArray()

    // Same kind and value. Int64, Double, Currency and Date compare by
    // numeric value with each other; texts compare byte for byte; Empty
    // equals only Empty, Null only Null; other kinds never equal.
    bool operator==(const Variant& other) const;
    bool operator!=(const Variant& other) const { return !(*this == other); }

private:
    VarType FType = VarType::Empty;
    std::variant<std::monostate, bool, std::int64_t, double, Currency, std::string, std::shared_ptr<const VariantArray>>
        FValue;
};

// "Empty", "Null", "Boolean", "Int64", "Double", "Currency", "String", "Date", "Array".
const char* VarTypeName(VarType type);

// Text of a variant; Null and Empty give "". Booleans give "True"/"False",
// doubles FloatToStr, money CurrToStr, dates DateTimeToStr, arrays their
// items joined by ",".
std::string VarToStr(const Variant& v);
// The text, or def when the variant is Null or Empty.
std::string VarToStrDef(const Variant& v, const std::string& def);
// Null reads as 0 here (a cleared date).
TDateTime VarToDateTime(const Variant& v);
bool VarIsNull(const Variant& v);
bool VarIsEmpty(const Variant& v);
// Null or Empty.
bool VarIsClear(const Variant& v);
bool VarIsArray(const Variant& v);
// The value as a 64-bit integer, or the default when it is Null, Empty or
// does not convert.
std::int64_t VarToInt64Def(const Variant& v, std::int64_t def);
int VarToIntDef(const Variant& v, int def);
double VarToDoubleDef(const Variant& v, double def);
Variant VarArrayOf(VariantArray items);

} // namespace rtl

// Variant, Currency and TDateTime: the value types of the run-time library.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace rtl {

// Days since 1899-12-30; the fraction is the time of day. 0 reads as "empty"
// in date edits.
using TDateTime = double;

// Fixed point money: a 64-bit count of ten-thousandths.
struct Currency {
    std::int64_t Value = 0; // units of 1/10000

    static constexpr std::int64_t Scale = 10000;
    static constexpr Currency FromRaw(std::int64_t raw) { return Currency{raw}; }
    static constexpr Currency FromInt(std::int64_t whole) { return Currency{whole * Scale}; }
    // Rounds half away from zero to four decimals.
    static Currency FromDouble(double value);

    double ToDouble() const { return static_cast<double>(Value) / Scale; }
    // Truncates toward zero (Delphi's Trunc).
    std::int64_t Trunc() const { return Value / Scale; }
    // Rounds half to even (Delphi's Round of a Currency).
    std::int64_t Round() const;

    friend constexpr bool operator==(Currency a, Currency b) { return a.Value == b.Value; }
    friend constexpr auto operator<=>(Currency a, Currency b) { return a.Value <=> b.Value; }
    friend constexpr Currency operator+(Currency a, Currency b) { return Currency{a.Value + b.Value}; }
    friend constexpr Currency operator-(Currency a, Currency b) { return Currency{a.Value - b.Value}; }
    friend constexpr Currency operator-(Currency a) { return Currency{-a.Value}; }
    // Products and quotients round half away from zero to four decimals.
    friend Currency operator*(Currency a, Currency b);
    friend Currency operator/(Currency a, Currency b);
    Currency& operator+=(Currency b) { Value += b.Value; return *this; }
    Currency& operator-=(Currency b) { Value -= b.Value; return *this; }
};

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
    Variant(double v) : FType(VarType::Double), FValue(v) {}
    Variant(Currency v) : FType(VarType::Currency), FValue(v) {}
    Variant(std::string v) : FType(VarType::String), FValue(std::move(v)) {}
    Variant(const char* v) : FType(VarType::String), FValue(std::string(v ? v : "")) {}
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

    bool operator==(const Variant& other) const;
    bool operator!=(const Variant& other) const { return !(*this == other); }

private:
    VarType FType = VarType::Empty;
    std::variant<std::monostate, bool, std::int64_t, double, Currency, std::string,
                 std::shared_ptr<const VariantArray>>
        FValue;
};

// Text of a variant; Null and Empty give "".
std::string VarToStr(const Variant& v);
bool VarIsNull(const Variant& v);
bool VarIsEmpty(const Variant& v);
// Null or Empty.
bool VarIsClear(const Variant& v);
bool VarIsArray(const Variant& v);
// The value as a 64-bit integer, or the default when it is Null, Empty or
// does not convert.
std::int64_t VarToInt64Def(const Variant& v, std::int64_t def);
Variant VarArrayOf(VariantArray items);

} // namespace rtl

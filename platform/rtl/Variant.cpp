/*
 * Converts a tagged value between the OLE-style kinds and compares two such values. The methods
 * switch on FType and read the matching alternative of FValue, so tag and alternative must change
 * together: Double and Date both hold a double, Null and Empty both hold no value. A conversion
 * without a rule for the kind ends in RaiseCast, and a double outside the 64-bit integer range in
 * RaiseOverflow. The free functions at the end build on these methods and put blanks or defaults
 * where the methods would raise.
 */
#include "platform/rtl/Variant.h"

#include <cmath>
#include <limits>

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/StrUtils.h"

namespace rtl {

namespace {

[[noreturn]] void RaiseCast(VarType from, const char* to)
{
    throw EVariantTypeCastError(std::string("Could not convert variant of type (") + VarTypeName(from) +
                                ") into type (" + to + ")");
}

[[noreturn]] void RaiseOverflow(const char* to)
{
    throw EOverflow(std::string("Variant value out of range for type (") + to + ")");
}

// Halves to even, as OLE converts floating values to integers.
std::int64_t RoundToInt64(double v, const char* to)
{
    // The range is tested before the cast because casting a NaN or an out-of-range double to an
    // integer is undefined behaviour. The bounds are -2^63 inclusive and 2^63 exclusive, both
    // exact as doubles.
    if (!std::isfinite(v) || v >= 9223372036854775808.0 || v < -9223372036854775808.0)
        RaiseOverflow(to);
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(v); // default rounding mode: to nearest, ties to even
    if (r >= 9223372036854775808.0)
        RaiseOverflow(to);
    return static_cast<std::int64_t>(r);
}

// Names the kinds that operator== compares by value across types. Boolean is left out, so True
// does not equal -1 although AsInt64 turns it into -1.
bool IsNumeric(VarType t)
{
    return t == VarType::Int64 || t == VarType::Double || t == VarType::Currency || t == VarType::Date;
}

} // namespace

const char* VarTypeName(VarType type)
{
    switch (type) {
    case VarType::Empty: return "Empty";
    case VarType::Null: return "Null";
    case VarType::Boolean: return "Boolean";
    case VarType::Int64: return "Int64";
    case VarType::Double: return "Double";
    case VarType::Currency: return "Currency";
    case VarType::String: return "String";
    case VarType::Date: return "Date";
    case VarType::Array: return "Array";
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return "Unknown";
}

// The array is held as a shared pointer to const, so copies of the variant share one array and
// none of them can change it.
Variant::Variant(VariantArray items)
    : FType(VarType::Array), FValue(std::make_shared<const VariantArray>(std::move(items)))
{}

Variant::Variant(unsigned long v) : Variant(static_cast<unsigned long long>(v)) {}

Variant::Variant(unsigned long long v)
{
    // 9223372036854775807 is still stored as Int64; 9223372036854775808 becomes a Double, which
    // keeps only about 53 significant bits.
    if (v > static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max())) {
        FType = VarType::Double;
        FValue = static_cast<double>(v);
    } else {
        FType = VarType::Int64;
        FValue = static_cast<std::int64_t>(v);
    }
}

Variant Variant::Null()
{
    Variant v;
    // FValue stays without a value, as in an Empty variant; the tag alone tells the two apart.
    v.FType = VarType::Null;
    return v;
}

Variant Variant::Date(TDateTime value)
{
    // The double constructor fills FValue, then the tag is changed. Without the second step the
    // value would print as a plain number in AsString.
    Variant v(value);
    v.FType = VarType::Date;
    return v;
}

bool Variant::AsBoolean() const
{
    switch (FType) {
    case VarType::Empty: return false;
    case VarType::Boolean: return std::get<bool>(FValue);
    case VarType::Int64: return std::get<std::int64_t>(FValue) != 0;
    case VarType::Double:
    case VarType::Date: return std::get<double>(FValue) != 0;
    case VarType::Currency: return std::get<Currency>(FValue).Value != 0;
    case VarType::String: {
        bool b = false;
        // Text is tried as a boolean first and then as a number, where anything but zero is true.
        // Text that is neither falls through to RaiseCast, as Null and Array do.
        if (TryStrToBool(std::get<std::string>(FValue), b))
            return b;
        double d = 0;
        if (TryStrToFloat(Trim(std::get<std::string>(FValue)), d))
            return d != 0;
        break;
    }
    default: break;
    }
    RaiseCast(FType, "Boolean");
}

std::int64_t Variant::AsInt64() const
{
    switch (FType) {
    case VarType::Empty: return 0;
    // True converts to -1, the OLE value of a true boolean; AsDouble and AsCurrency follow the
    // same rule.
    case VarType::Boolean: return std::get<bool>(FValue) ? -1 : 0;
    case VarType::Int64: return std::get<std::int64_t>(FValue);
    case VarType::Double:
    case VarType::Date: return RoundToInt64(std::get<double>(FValue), "Int64");
    case VarType::Currency: return std::get<Currency>(FValue).Round();
    case VarType::String: {
        const std::string& s = std::get<std::string>(FValue);
        std::int64_t n = 0;
        // The integer parser goes first because it keeps all 64 bits. By way of a double,
        // 9007199254740993 would come out as 9007199254740992.
        if (TryStrToInt64(Trim(s), n))
            return n;
        double d = 0;
        // Text with a fraction is rounded like a Double, so two and a half gives 2. A number too
        // large for 64 bits raises the overflow error, not the cast error.
        if (TryStrToFloat(s, d))
            return RoundToInt64(d, "Int64");
        break;
    }
    default: break;
    }
    RaiseCast(FType, "Int64");
}

double Variant::AsDouble() const
{
    switch (FType) {
    case VarType::Empty: return 0;
    case VarType::Boolean: return std::get<bool>(FValue) ? -1.0 : 0.0;
    case VarType::Int64: return static_cast<double>(std::get<std::int64_t>(FValue));
    case VarType::Double:
    case VarType::Date: return std::get<double>(FValue);
    case VarType::Currency: return std::get<Currency>(FValue).ToDouble();
    case VarType::String: {
        const std::string& s = std::get<std::string>(FValue);
        double d = 0;
        // The order is the reverse of AsInt64: the integer parser only serves texts that the
        // floating-point parser refuses.
        if (TryStrToFloat(s, d))
            return d;
        std::int64_t n = 0;
        if (TryStrToInt64(Trim(s), n))
            return static_cast<double>(n);
        break;
    }
    default: break;
    }
    RaiseCast(FType, "Double");
}

Currency Variant::AsCurrency() const
{
    switch (FType) {
    case VarType::Empty: return Currency{};
    case VarType::Boolean: return Currency::FromInt(std::get<bool>(FValue) ? -1 : 0);
    // Whole numbers are scaled by 10000 and raise EOverflow when the product does not fit, while
    // doubles are rounded to four decimals.
    case VarType::Int64: return Currency::FromInt(std::get<std::int64_t>(FValue));
    case VarType::Double:
    case VarType::Date: return Currency::FromDouble(std::get<double>(FValue));
    case VarType::Currency: return std::get<Currency>(FValue);
    case VarType::String: {
        Currency c;
        if (TryStrToCurr(std::get<std::string>(FValue), c))
            return c;
        break;
    }
    default: break;
    }
    RaiseCast(FType, "Currency");
}

TDateTime Variant::AsDate() const
{
    // Numbers are taken as a count of days from 1899-12-30, so Int64 2 is 1900-01-01. Boolean has
    // no case here and raises, unlike in the other numeric conversions.
    switch (FType) {
    case VarType::Empty: return 0;
    case VarType::Int64: return static_cast<double>(std::get<std::int64_t>(FValue));
    case VarType::Double:
    case VarType::Date: return std::get<double>(FValue);
    case VarType::Currency: return std::get<Currency>(FValue).ToDouble();
    case VarType::String: {
        TDateTime d = 0;
        if (TryStrToDateTime(std::get<std::string>(FValue), d))
            return d;
        break;
    }
    default: break;
    }
    RaiseCast(FType, "Date");
}

std::string Variant::AsString() const
{
    // Null and Array raise here; VarToStr deals with both before it calls this method.
    switch (FType) {
    case VarType::Empty: return {};
    case VarType::Boolean: return std::get<bool>(FValue) ? "True" : "False";
    case VarType::Int64: return IntToStr(std::get<std::int64_t>(FValue));
    case VarType::Double: return FloatToStr(std::get<double>(FValue));
    case VarType::Date: return DateTimeToStr(std::get<double>(FValue));
    case VarType::Currency: return CurrToStr(std::get<Currency>(FValue));
    case VarType::String: return std::get<std::string>(FValue);
    default: break;
    }
    RaiseCast(FType, "String");
}

const VariantArray& Variant::AsArray() const
{
    if (FType != VarType::Array)
        RaiseCast(FType, "Array");
    // The reference stays valid only while some variant still holds this array.
    return *std::get<std::shared_ptr<const VariantArray>>(FValue);
}

bool Variant::operator==(const Variant& other) const
{
    if (IsNumeric(FType) && IsNumeric(other.FType)) {
        // Equal tags are compared in their own type, so two Int64 or two Currency values never
        // pass through floating point.
        if (FType == other.FType) {
            if (FType == VarType::Int64)
                return std::get<std::int64_t>(FValue) == std::get<std::int64_t>(other.FValue);
            if (FType == VarType::Currency)
                return std::get<Currency>(FValue) == std::get<Currency>(other.FValue);
            return std::get<double>(FValue) == std::get<double>(other.FValue);
        }
        // Brings mixed numeric kinds to one type; the default branch serves Double and Date, which
        // both store a double.
        const auto wide = [](const Variant& v) -> long double {
            switch (v.FType) {
            case VarType::Int64: return static_cast<long double>(std::get<std::int64_t>(v.FValue));
            case VarType::Currency: return static_cast<long double>(std::get<Currency>(v.FValue).Value) / 10000.0L;
            default: return static_cast<long double>(std::get<double>(v.FValue));
            }
        };
        if ((FType == VarType::Int64 && other.FType == VarType::Currency) ||
            (FType == VarType::Currency && other.FType == VarType::Int64)) {
            const std::int64_t n =
                FType == VarType::Int64 ? std::get<std::int64_t>(FValue) : std::get<std::int64_t>(other.FValue);
            const Currency c =
                FType == VarType::Currency ? std::get<Currency>(FValue) : std::get<Currency>(other.FValue);
            // Scaling the integer up avoids a division and its rounding: 5 matches a Currency
            // whose Value is 50000. The 128-bit product cannot overflow for any 64-bit n.
            return static_cast<__int128>(n) * Currency::Scale == c.Value;
        }
        return wide(*this) == wide(other);
    }
    if (FType != other.FType)
        return false;
    switch (FType) {
    case VarType::Empty:
    case VarType::Null: return true;
    case VarType::Boolean: return std::get<bool>(FValue) == std::get<bool>(other.FValue);
    case VarType::String: return std::get<std::string>(FValue) == std::get<std::string>(other.FValue);
    // Compares length and then item by item through this same operator, so nested arrays are
    // followed down.
    case VarType::Array: return AsArray() == other.AsArray();
    default: return false;
    }
}

std::string VarToStr(const Variant& v)
{
    // Tested first because AsString raises on Null.
    if (v.IsNull() || v.IsEmpty())
        return {};
    if (v.IsArray()) {
        std::string out;
        bool first = true;
        for (const Variant& item : v.AsArray()) {
            if (!first)
                out += ',';
            first = false;
            // The call is recursive and blank items keep their place: 1, Null, 3 gives "1,,3". A
            // nested array adds its items without brackets.
            out += VarToStr(item);
        }
        return out;
    }
    return v.AsString();
}

std::string VarToStrDef(const Variant& v, const std::string& def)
{
    // An empty string is not clear, so it is returned as it is and def is not used.
    return VarIsClear(v) ? def : VarToStr(v);
}

TDateTime VarToDateTime(const Variant& v)
{
    // Only Null needs a test, since AsDate already gives 0 for Empty.
    return v.IsNull() ? 0 : v.AsDate();
}

bool VarIsNull(const Variant& v)
{
    return v.IsNull();
}
bool VarIsEmpty(const Variant& v)
{
    return v.IsEmpty();
}
bool VarIsClear(const Variant& v)
{
    return v.IsNull() || v.IsEmpty();
}
bool VarIsArray(const Variant& v)
{
    return v.IsArray();
}

std::int64_t VarToInt64Def(const Variant& v, std::int64_t def)
{
    // The test for Empty is needed for the result: AsInt64 would return 0 for it, not def.
    if (VarIsClear(v) || v.IsArray())
        return def;
    try {
        return v.AsInt64();
    } catch (const Exception&) {
        return def;
    }
}

int VarToIntDef(const Variant& v, int def)
{
    const std::int64_t n = VarToInt64Def(v, def);
    // A value outside the int range gives def and is not cut down: 5000000000 with def 7 returns
    // 7.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return def;
    return static_cast<int>(n);
}

double VarToDoubleDef(const Variant& v, double def)
{
    // As in VarToInt64Def, Empty has to be caught here, or AsDouble would turn it into 0.
    if (VarIsClear(v) || v.IsArray())
        return def;
    try {
        return v.AsDouble();
    } catch (const Exception&) {
        return def;
    }
}

Variant VarArrayOf(VariantArray items)
{
    return Variant(std::move(items));
}

} // namespace rtl

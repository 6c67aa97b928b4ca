/*
 * Keeps a number as canonical text in FValue and treats the edit's own text as a view of it.
 * Typing goes through UserInsert, which tests the text as it would become, then Change, which
 * parses that text into FValue. Values set from code go through SetAsString and ShowValue, whose
 * flag keeps Change from reading the shown text back. TextValueChanged follows, and the bound edit
 * uses it to write its field, while FShowing and FWriting keep field and edit from answering each
 * other's updates.
 */
#include "platform/controls/QzNumEdit.h"

#include "platform/rtl/Decimal.h"
#include "platform/rtl/Numbers.h"

#include <charconv>
#include <cmath>

namespace controls {

namespace {

using vcl::detail::ToU32;
using vcl::detail::ToUtf8;

// A copy of the process settings with "." forced in, so that converting canonical text does not
// depend on the separator the user sees.
rtl::TFormatSettings DotSettings()
{
    rtl::TFormatSettings fs = rtl::FormatSettings;
    fs.DecimalSeparator = '.';
    return fs;
}

bool IsDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// A blank of any kind or the thousand separator: ignored in number texts.
bool IsIgnorable(char32_t c)
{
    // "." and "," are not skipped as thousand separators, because IsSeparator reads both as the
    // decimal separator: "1,234" means 1.234.
    return c == U' ' || c == U'\u00A0' || c == U'\u202F' ||
           (rtl::FormatSettings.ThousandSeparator != '.' && rtl::FormatSettings.ThousandSeparator != ',' &&
            c == static_cast<char32_t>(static_cast<unsigned char>(rtl::FormatSettings.ThousandSeparator)));
}

bool IsSeparator(char32_t c)
{
    return c == U'.' || c == U',' ||
           c == static_cast<char32_t>(static_cast<unsigned char>(rtl::FormatSettings.DecimalSeparator));
}

// Fraction digits of a canonical number.
int FractionDigits(const std::string& canonical)
{
    const auto dot = canonical.find('.');
    return dot == std::string::npos ? 0 : static_cast<int>(canonical.size() - dot - 1);
}

std::string RangeText(double v)
{
    return rtl::FloatToStr(v);
}

} // namespace

// ---------------------------------------------------------------- TQzNumEdit

TQzNumEdit::TQzNumEdit(vcl::TComponent* AOwner) : vcl::TCustomEdit(AOwner)
{
    SetTabStop(true);
    StoreText("0");
}

// One pass splits the text into whole and fraction digits, then zeros that carry no value are cut:
// "-007,50" gives "-7.5" and ".5" gives "0.5". Equal numbers thus get equal texts, which lets
// callers compare them as strings.
std::optional<std::string> TQzNumEdit::CanonicalNumber(std::string_view text)
{
    bool negative = false, seenSep = false, seenDigit = false;
    std::string whole, fraction;
    std::size_t n = 0;
    for (char32_t c : ToU32(text)) {
        ++n;
        if (IsIgnorable(c))
            continue;
        if (c == U'-') {
            // A minus counts only before the first digit or separator, so "1-2" is refused.
            if (negative || seenDigit || seenSep)
                return std::nullopt;
            negative = true;
        } else if (IsSeparator(c)) {
            if (seenSep)
                return std::nullopt;
            seenSep = true;
        } else if (IsDigit(c)) {
            seenDigit = true;
            (seenSep ? fraction : whole) += static_cast<char>(c);
        } else {
            return std::nullopt;
        }
    }
    if (!seenDigit)
        return std::string();
    const auto firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? "0" : whole.substr(firstNonZero);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    std::string out = whole;
    if (!fraction.empty())
        out += "." + fraction;
    // Tested on the finished text so that "-0,00" becomes "0"; ShownText relies on this single
    // form of zero.
    if (negative && out != "0")
        out.insert(out.begin(), '-');
    return out;
}

int TQzNumEdit::Decimals() const
{
    switch (FKind) {
    case TQzNumKind::nkInteger: return 0;
    // Money falls back to 4 for an unset or larger setting. FDecimals itself is kept and applies
    // again when the kind goes back to float.
    case TQzNumKind::nkMoney: return FDecimals < 0 || FDecimals > 4 ? 4 : FDecimals;
    case TQzNumKind::nkFloat: break;
    }
    return FDecimals;
}

void TQzNumEdit::SetDecimals(int value)
{
    FDecimals = value < -1 ? -1 : value;
    const std::string v = GetAsString();
    // The rounding is stored, not just shown: 1.239 at two decimals becomes 1.24, and raising the
    // setting later does not bring the digits back.
    ShowValue(Rounded(v));
}

void TQzNumEdit::SetKind(TQzNumKind value)
{
    if (value == FKind)
        return;
    const std::string v = GetAsString();
    // The kind must change before Rounded runs, since Rounded asks Decimals, which depends on it:
    // 2.5 turned into a whole number becomes 3.
    FKind = value;
    ShowValue(Rounded(v));
}

void TQzNumEdit::SetDisplayFormat(const std::string& value)
{
    FDisplayFormat = value;
    StoreText(ShownText(GetAsString(), Focused()));
}

void TQzNumEdit::SetShowZero(bool value)
{
    FShowZero = value;
    StoreText(ShownText(GetAsString(), Focused()));
}

std::string TQzNumEdit::Rounded(const std::string& canonical) const
{
    if (canonical.empty())
        return canonical;
    const int decimals = Decimals();
    if (decimals < 0 || FractionDigits(canonical) <= decimals)
        return canonical;
    // Rounds the digits a person reads, half away from zero.
    rtl::detail::TDecimal d;
    // The digits go in without their dot, and Point says where it stood: "12.345" gives 12345 with
    // Point 2. Leading zeros move Point down, so "0.056" gives 56 with Point -1. A dot is sure to
    // be there, because the check above found more fraction digits than are kept.
    d.Negative = canonical[0] == '-';
    const std::string digits = canonical.substr(d.Negative ? 1 : 0);
    const auto dot = digits.find('.');
    std::string all = digits.substr(0, dot) + digits.substr(dot + 1);
    int point = static_cast<int>(dot);
    const auto lead = all.find_first_not_of('0');
    if (lead == std::string::npos)
        return "0";
    all = all.substr(lead);
    point -= static_cast<int>(lead);
    d.Digits = all;
    d.Point = point;
    d.Normalize();
    d.RoundToDecimals(decimals);
    const rtl::TFormatSettings fs = DotSettings();
    // Passing the fixed text through CanonicalNumber again drops zeros at its end and a minus left
    // on a zero.
    return CanonicalNumber(rtl::detail::FixedText(d, decimals, false, fs)).value_or(std::string());
}

std::string TQzNumEdit::ShownText(const std::string& canonical, bool focused) const
{
    if (canonical.empty())
        return {};
    if (!focused && !FShowZero && canonical == "0")
        return {};
    // The pattern shapes only the view; FValue keeps its digits, so entering the edit can show
    // them all again.
    if (!focused && !FDisplayFormat.empty()) {
        if (FKind == TQzNumKind::nkFloat)
            return rtl::FormatFloat(FDisplayFormat, rtl::StrToFloat(canonical, DotSettings()));
        return rtl::FormatCurr(FDisplayFormat, rtl::StrToCurr(canonical, DotSettings()));
    }
    std::string out = canonical;
    if (rtl::FormatSettings.DecimalSeparator != '.')
        for (char& c : out)
            if (c == '.')
                c = rtl::FormatSettings.DecimalSeparator;
    return out;
}

void TQzNumEdit::ShowValue(const std::string& canonical)
{
    // The value is set first and the flag raised before SetText, because SetText can run Change.
    // Without the flag, 1.239 shown as "1.24" by a display pattern would be read back as 1.24.
    FValue = canonical;
    FShowingValue = true;
    try {
        SetText(ShownText(canonical, Focused()));
    } catch (...) {
        // A flag left on would make Change ignore later typing.
        FShowingValue = false;
        throw;
    }
    FShowingValue = false;
}

std::string TQzNumEdit::GetAsString() const
{
    return FValue;
}

void TQzNumEdit::Change()
{
    if (!FShowingValue) {
        std::string text = Text();
        if (!FDisplayFormat.empty() && !Focused()) {
            // A display pattern may add text of its own: keep only what
            // makes the number.
            std::string kept;
            for (char32_t c : ToU32(text))
                if (IsDigit(c) || IsSeparator(c) || c == U'-')
                    kept += static_cast<char>(c);
            text = kept;
        }
        // Text that is no number yet, such as "-", leaves the value empty instead of keeping the
        // previous one.
        FValue = Rounded(CanonicalNumber(text).value_or(std::string()));
    }
    // Runs before the inherited Change, so that derived classes have dealt with the new value by
    // the time OnChange handlers see it.
    TextValueChanged(FShowingValue);
    vcl::TCustomEdit::Change();
}

void TQzNumEdit::SetAsString(const std::string& value)
{
    const std::string trimmed = rtl::Trim(value);
    bool ok = true;
    // Stricter than typing: "1,5" is refused here although CanonicalNumber would take it, so text
    // set from code does not depend on the process's separators.
    for (char c : trimmed)
        if (!(IsDigit(static_cast<unsigned char>(c)) || c == '.' || c == '-'))
            ok = false;
    std::optional<std::string> canonical = ok ? CanonicalNumber(trimmed) : std::nullopt;
    if (!canonical || (canonical->empty() && !trimmed.empty()))
        throw rtl::EConvertError("'" + value + "' is not a valid number");
    std::string v = *canonical;
    if (FKind == TQzNumKind::nkInteger && v.find('.') != std::string::npos)
        v = std::to_string(std::llround(rtl::StrToFloat(v, DotSettings())));
    else if (FKind == TQzNumKind::nkMoney && !v.empty())
        rtl::StrToCurr(v, DotSettings()); // raises when out of range
    ShowValue(Rounded(v));
}

double TQzNumEdit::Value() const
{
    const std::string v = GetAsString();
    return v.empty() ? 0.0 : rtl::StrToFloat(v, DotSettings());
}

void TQzNumEdit::SetValue(double value)
{
    // Infinity and NaN have no canonical text, so they stop here, before the current value is
    // touched.
    if (!std::isfinite(value))
        throw rtl::EConvertError("'" + rtl::FloatToStr(value) + "' is not a valid number");
    SetAsString(rtl::FloatToStr(value, DotSettings()));
}

rtl::Currency TQzNumEdit::AsCurrency() const
{
    const std::string v = GetAsString();
    return v.empty() ? rtl::Currency{} : rtl::StrToCurr(v, DotSettings());
}

void TQzNumEdit::SetAsCurrency(rtl::Currency value)
{
    SetAsString(rtl::CurrToStr(value, DotSettings()));
}

std::int64_t TQzNumEdit::AsInteger() const
{
    const std::string v = GetAsString();
    if (v.empty())
        return 0;
    // Without a fraction the digits are read straight into 64 bits, since a double would lose some
    // above 2^53. A number too large for 64 bits raises.
    if (v.find('.') == std::string::npos) {
        std::int64_t out = 0;
        const auto r = std::from_chars(v.data(), v.data() + v.size(), out);
        if (r.ec == std::errc())
            return out;
        throw rtl::EConvertError("'" + v + "' is not a valid integer value");
    }
    if (FKind == TQzNumKind::nkMoney) {
        // Value counts ten-thousandths and the division drops the remainder, so half a unit is
        // added away from zero first: 2.5 is 25000, plus 5000 makes 30000, giving 3, and -2.5
        // gives -3.
        const std::int64_t raw = rtl::StrToCurr(v, DotSettings()).Value;
        return raw >= 0 ? (raw + 5000) / 10000 : (raw - 5000) / 10000;
    }
    return std::llround(rtl::StrToFloat(v, DotSettings()));
}

void TQzNumEdit::SetAsInteger(std::int64_t value)
{
    SetAsString(std::to_string(value));
}

rtl::Variant TQzNumEdit::AsVariant() const
{
    if (IsEmpty())
        return rtl::Variant::Null();
    switch (FKind) {
    case TQzNumKind::nkInteger: return rtl::Variant(static_cast<long long>(AsInteger()));
    case TQzNumKind::nkMoney: return rtl::Variant(AsCurrency());
    case TQzNumKind::nkFloat: break;
    }
    return rtl::Variant(Value());
}

void TQzNumEdit::CheckRange() const
{
    if (IsEmpty() || (!FMinValue && !FMaxValue))
        return;
    const double v = Value();
    // The limits themselves are allowed, and a limit that is not set cannot fail.
    const bool low = FMinValue && v < *FMinValue;
    const bool high = FMaxValue && v > *FMaxValue;
    if (!low && !high)
        return;
    if (FMinValue && FMaxValue)
        throw ENumEditError("Значение должно быть в пределах от " + RangeText(*FMinValue) + " до " +
                            RangeText(*FMaxValue));
    if (low)
        throw ENumEditError("Значение должно быть не меньше " + RangeText(*FMinValue));
    throw ENumEditError("Значение должно быть не больше " + RangeText(*FMaxValue));
}

void TQzNumEdit::DoEnter()
{
    // The plain number while editing (the value does not change: no OnChange).
    StoreText(ShownText(FValue, true));
    vcl::TCustomEdit::DoEnter();
}

void TQzNumEdit::DoExit()
{
    // Comes first so that an exception leaves before the inherited exit runs and before the text
    // is laid out again; the user goes on with the plain number.
    CheckRange();
    vcl::TCustomEdit::DoExit();
    StoreText(ShownText(FValue, false));
}

// Judges the whole text, not one key, so it must let unfinished input such as "-" or "1," through.
// With Decimals 2, "1,25" passes and "1,257" fails at the third fraction digit. Ignorable
// characters do not count towards the limits.
bool TQzNumEdit::AcceptsEditText(const std::u32string& text) const
{
    bool negative = false, sep = false, digit = false;
    int fraction = 0, whole = 0;
    const int decimals = Decimals();
    const bool allowMinus = !(FMinValue && *FMinValue >= 0);
    for (char32_t c : text) {
        if (IsIgnorable(c))
            continue;
        if (c == U'-') {
            if (!allowMinus || negative || digit || sep)
                return false;
            negative = true;
        } else if (IsSeparator(c)) {
            if (sep || decimals == 0)
                return false;
            sep = true;
        } else if (IsDigit(c)) {
            digit = true;
            if (sep && decimals >= 0 && ++fraction > decimals)
                return false;
            if (!sep && FDigits > 0 && ++whole > FDigits)
                return false;
        } else {
            return false;
        }
    }
    return true;
}

bool TQzNumEdit::UserInsert(const std::u32string& text)
{
    if (ReadOnly())
        return false;
    std::u32string mapped = text;
    const char32_t decimal = static_cast<char32_t>(static_cast<unsigned char>(rtl::FormatSettings.DecimalSeparator));
    for (char32_t& c : mapped)
        if (c == U'.' || c == U',')
            c = decimal;
    // The selection is used as an index into the candidate, and replace throws when the start lies
    // past the end.
    ClampSelection();
    std::u32string candidate = ToU32(Text());
    candidate.replace(static_cast<std::size_t>(SelStart()), static_cast<std::size_t>(SelLength()), mapped);
    // The inserted text is taken whole or not at all: one character that does not fit refuses the
    // rest with it.
    if (!AcceptsEditText(candidate))
        return false;
    return vcl::TCustomEdit::UserInsert(mapped);
}

// -------------------------------------------------------------- TQzDBNumEdit

TQzDBNumEdit::TQzDBNumEdit(vcl::TComponent* AOwner) : TQzNumEdit(AOwner)
{
    FLink.OnDataChange = [this] { ShowField(); };
    FLink.OnUpdateData = [this] { UpdateRecord(); };
    ShowValue(""); // a field that is not there shows empty
}

TQzDBNumEdit::~TQzDBNumEdit()
{
    // The callbacks hold a pointer to this edit, so they are stopped before its members are
    // destroyed.
    FLink.Detach();
}

void TQzDBNumEdit::SetDataSource(vcl::TDataSource* source)
{
    FLink.SetDataSource(source);
}

void TQzDBNumEdit::ShowField()
{
    // Writing the field causes a change notice. Answering it would replace the text while the user
    // types, for example turning "01" into "1".
    if (FWriting || Destroying())
        return;
    std::string value;
    nucpack::TNField* field = FLink.Field();
    if (field && FLink.HasRecord() && !field->IsNull())
        value = field->AsString();
    // Keeps TextValueChanged from writing back what is only being shown. With two decimals a field
    // of 1.239 shows as 1.24, and without the flag scrolling to its row could store 1.24.
    FShowing = true;
    try {
        SetAsString(value);
    } catch (...) {
        FShowing = false;
        throw;
    }
    FShowing = false;
    SetModified(false);
}

void TQzDBNumEdit::UpdateRecord()
{
    nucpack::TNField* field = FLink.Field();
    if (!field || !FLink.HasRecord())
        return;
    const std::string v = GetAsString();
    // Both sides are compared in canonical form, so a field text of "1.50" equals "1.5" and the
    // data set is not put into edit mode for nothing.
    const bool same = v.empty() ? field->IsNull() : (!field->IsNull() && CanonicalNumber(field->AsString()) == v);
    if (same)
        return;
    FLink.WriteField(FWriting, [&](nucpack::TNField& f) {
        if (v.empty())
            f.Clear();
        else
            f.SetAsString(v);
    });
}

void TQzDBNumEdit::TextValueChanged(bool)
{
    if (FShowing)
        return;
    // "-" or "1," are numbers still being typed: the field waits.
    const bool partial = !Text().empty() && GetAsString().empty();
    if (!partial)
        UpdateRecord();
}

bool TQzDBNumEdit::UserInsert(const std::u32string& text)
{
    // Asked before the inherited insert, so a refused key changes neither the text nor the field.
    if (!FLink.CanModify())
        return false;
    return TQzNumEdit::UserInsert(text);
}

void TQzDBNumEdit::UserBackspace()
{
    if (FLink.CanModify())
        TQzNumEdit::UserBackspace();
}

void TQzDBNumEdit::UserDelete()
{
    if (FLink.CanModify())
        TQzNumEdit::UserDelete();
}

} // namespace controls

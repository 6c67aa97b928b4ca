// Number edits of the control library.
//
// TQzNumEdit holds a number as its text: a whole number (nkInteger, 64-bit),
// a floating-point number (nkFloat) or money (nkMoney, four decimals, exact).
// A new edit shows "0" and is right-aligned.
//
// The value as text (GetAsString/SetAsString) always uses "." as decimal
// separator and may be empty; the edit itself shows the process's decimal
// separator (rtl::FormatSettings). While the user types, only digits, one
// decimal separator (not for whole numbers or Decimals 0; a typed "." or ","
// becomes the decimal separator) and a leading minus (not when MinValue is
// at least 0) are taken, and no more than Digits whole and Decimals fraction
// digits; every other character is dropped, after the control's OnKeyPress.
//
// DisplayFormat (a FormatFloat pattern such as "#,##0.00") lays the value out
// while the edit does not have the focus; with the focus the edit shows the
// plain number. Leaving the edit checks MinValue and MaxValue (when set):
// a value outside raises ENumEditError and the focus stays.
#pragma once

#include "platform/controls/QzDBLink.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variant.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace controls {

enum class TQzNumKind { nkInteger, nkFloat, nkMoney };

class ENumEditError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

class TQzNumEdit : public vcl::TCustomEdit {
public:
    explicit TQzNumEdit(vcl::TComponent* AOwner = nullptr);

    TQzNumKind Kind() const { return FKind; }
    // Changing the kind keeps the value as far as the new kind holds it.
    void SetKind(TQzNumKind value);
    // Fraction digits taken and kept: 0 for whole numbers, 4 at most for
    // money, -1 (any) by default for floats.
    int Decimals() const;
    void SetDecimals(int value);
    // Digits of the whole part the user may type (0: no limit).
    int Digits() const { return FDigits; }
    void SetDigits(int value) { FDigits = value < 0 ? 0 : value; }
    const std::string& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const std::string& value);
    // Zero shows as "0" (on) or as an empty edit (off) while not focused.
    bool ShowZero() const { return FShowZero; }
    void SetShowZero(bool value);
    vcl::TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(vcl::TAlignment value) { FAlignment = value; }

    std::optional<double> MinValue() const { return FMinValue; }
    void SetMinValue(std::optional<double> value) { FMinValue = value; }
    std::optional<double> MaxValue() const { return FMaxValue; }
    void SetMaxValue(std::optional<double> value) { FMaxValue = value; }

    // ---- the value
    // The number with "." as separator and no leading zeros ("-12.5"); ""
    // when the edit is empty or holds no number yet ("-").
    std::string GetAsString() const;
    // Takes "" (empties the edit) or a number with "." as separator (blanks
    // around allowed), rounded to Decimals; raises rtl::EConvertError for
    // anything else, the text unchanged.
    void SetAsString(const std::string& value);
    bool IsEmpty() const { return GetAsString().empty(); }
    // 0 when empty.
    double Value() const;
    void SetValue(double value);
    rtl::Currency AsCurrency() const;
    void SetAsCurrency(rtl::Currency value);
    // Whole numbers exactly; other kinds rounded half away from zero.
    std::int64_t AsInteger() const;
    void SetAsInteger(std::int64_t value);
    // Null when empty; otherwise Int64, Double or Currency by the kind.
    rtl::Variant AsVariant() const;

    // Raises ENumEditError when the value is outside MinValue..MaxValue.
    void CheckRange() const;

    void DoEnter() override;
    void DoExit() override;

    // Reads a number text: digits, a separator ("." , "," or the process's
    // decimal separator), a leading minus, blanks and thousand separators
    // ignored; gives the canonical form ("" for none, "-" and "." alone
    // included), or nullopt when it is not a number.
    static std::optional<std::string> CanonicalNumber(std::string_view text);

protected:
    bool UserInsert(const std::u32string& text) override;
    // The text to show for a canonical value.
    std::string ShownText(const std::string& canonical, bool focused) const;
    // Keeps the value and shows it (OnChange when the text differs).
    void ShowValue(const std::string& canonical);
    // A change of the text from outside ShowValue (typing, SetText) gives
    // the value; then TextValueChanged, then OnChange.
    void Change() override;
    // The value follows the text now (also for a value set from code).
    virtual void TextValueChanged(bool fromCode) {}

private:
    bool AcceptsEditText(const std::u32string& text) const;
    std::string Rounded(const std::string& canonical) const;

    TQzNumKind FKind = TQzNumKind::nkFloat;
    int FDecimals = -1;
    int FDigits = 0;
    std::string FDisplayFormat;
    bool FShowZero = true;
    vcl::TAlignment FAlignment = vcl::TAlignment::taRightJustify;
    std::optional<double> FMinValue, FMaxValue;
    // The value in full ("" when none): the text may show less of it.
    std::string FValue = "0";
    bool FShowingValue = false;
};

// The number edit bound to a field (DataSource + DataField): it shows the
// field of the current row (Null as an empty edit) and writes every change
// that reads as a number (or an emptied edit, as Null) to the field at once,
// putting a browsing data set into edit mode. Typing is refused when the
// field may not be modified (see TQzFieldDataLink::CanModify).
class TQzDBNumEdit : public TQzNumEdit {
public:
    explicit TQzDBNumEdit(vcl::TComponent* AOwner = nullptr);
    ~TQzDBNumEdit() override;

    vcl::TDataSource* DataSource() const { return FLink.DataSource(); }
    void SetDataSource(vcl::TDataSource* source);
    const std::string& DataField() const { return FLink.FieldName(); }
    void SetDataField(const std::string& name) { FLink.SetFieldName(name); }
    nucpack::TNField* Field() const { return FLink.Field(); }
    TQzFieldDataLink& DataLink() { return FLink; }

    // Writes the edit's value to the field now.
    void UpdateRecord();

protected:
    void TextValueChanged(bool fromCode) override;
    bool UserInsert(const std::u32string& text) override;
    void UserBackspace() override;
    void UserDelete() override;

private:
    void ShowField();
    TQzFieldDataLink FLink;
    bool FShowing = false;
    bool FWriting = false;
};

} // namespace controls

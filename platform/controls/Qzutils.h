// Utilities of the control library: message boxes, name=value lists, the
// required flags of a data set's fields, and focusing.
#pragma once

#include "platform/nucpack/NDataSet.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Variant.h"
#include "platform/vcl/Controls.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace controls::Qzutils {

// Shows a message box through the application's user agent, titled with the
// application's title, and gives the button pressed. Flags and results are
// those of the Windows API (vcl/UserAgent.h): 0x24 question Yes/No, 0x30
// warning, 0x40 information, 0x31 OK/Cancel...; IDOK 1, IDCANCEL 2, IDYES 6,
// IDNO 7.
int MsgBox(const std::string& text, unsigned flags = 0);
// The same with a caption of its own.
int MsgBox(const std::string& text, const std::string& caption, unsigned flags);
// The text made by rtl::Format (format, arguments), then MsgBox. A format
// that does not fit its arguments raises rtl::EConvertError and shows
// nothing.
int MsgBoxFmt(const std::string& format, const rtl::VariantArray& args, unsigned flags = 0);

// A list of name=value pairs read from and written as comma text: a pair
// whose text holds a comma, a blank or a quote is enclosed in double quotes
// as a whole (A=1,"IDS=3,7",B=x). Names compare without regard to case.
// Unlike TStrings::SetValues, SetValue keeps a pair with an empty value.
class TStringValueList : public rtl::TStringList {
public:
    TStringValueList();
    // Reads the comma text (see SetCommaText).
    explicit TStringValueList(std::string_view commaText);

    bool HasName(std::string_view name) const { return IndexOfName(name) >= 0; }
    // The value, or def when there is no pair of that name.
    std::string Value(std::string_view name, const std::string& def = {}) const;
    // The value read as a decimal integer, def when absent, empty or not one.
    std::int64_t ValueAsInt64(std::string_view name, std::int64_t def = 0) const;
    // Sets the pair's value, adding the pair when absent; "" stays a pair.
    void SetValue(std::string_view name, const std::string& value);
    // Removes the pair; true when there was one.
    bool RemoveName(std::string_view name);
};

// The required flags of a data set's fields, saved so that they can be put
// back after a post that must not check them.
struct TRequiredFieldInfo {
    std::vector<std::string> Fields; // the fields that were required
    bool CheckRequired = true;       // the data set's own check (store fields)
};

// Saves which fields of the data set are required and clears their flags;
// the data set's check of fields its store requires is switched off too.
TRequiredFieldInfo ClearAndGetRequiredFieldInfo(nucpack::TNDataSet& dataSet);
// Makes the saved fields required again (fields gone since are skipped).
void RestoreRequiredField(nucpack::TNDataSet& dataSet, const TRequiredFieldInfo& info);

// Clears the flags for the lifetime of the guard and restores them after,
// also when an exception leaves the scope.
class TRequiredFieldsOff {
public:
    explicit TRequiredFieldsOff(nucpack::TNDataSet& dataSet)
        : FDataSet(dataSet), FInfo(ClearAndGetRequiredFieldInfo(dataSet))
    {}
    ~TRequiredFieldsOff() { RestoreRequiredField(FDataSet, FInfo); }
    TRequiredFieldsOff(const TRequiredFieldsOff&) = delete;
    TRequiredFieldsOff& operator=(const TRequiredFieldsOff&) = delete;

private:
    nucpack::TNDataSet& FDataSet;
    TRequiredFieldInfo FInfo;
};

// Moves the focus to the control (activating its tab sheet). When it cannot
// take the focus: raises with raiseError, else gives false.
bool SetFocusAlways(vcl::TWinControl* control, bool raiseError = false);

} // namespace controls::Qzutils

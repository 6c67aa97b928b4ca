/*
 * Helpers around the application's message box, name=value lists, the required flags of a data set
 * and focusing. Required flags work as a pair: ClearAndGetRequiredFieldInfo returns what
 * RestoreRequiredField later needs to put them back.
 */
#include "platform/controls/Qzutils.h"

#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"

#include <charconv>

namespace controls::Qzutils {

int MsgBox(const std::string& text, unsigned flags)
{
    vcl::TApplication& app = vcl::Application();
    return app.MessageBox(text, app.Title(), flags);
}

int MsgBox(const std::string& text, const std::string& caption, unsigned flags)
{
    return vcl::Application().MessageBox(text, caption, flags);
}

int MsgBoxFmt(const std::string& format, const rtl::VariantArray& args, unsigned flags)
{
    return MsgBox(rtl::FormatV(format, args), flags);
}

// ----------------------------------------------------------- TStringValueList

TStringValueList::TStringValueList()
{
    SetCaseSensitive(false);
}

TStringValueList::TStringValueList(std::string_view commaText) : TStringValueList()
{
    SetCommaText(commaText);
}

std::string TStringValueList::Value(std::string_view name, const std::string& def) const
{
    const int i = IndexOfName(name);
    return i < 0 ? def : ValueFromIndex(i);
}

std::int64_t TStringValueList::ValueAsInt64(std::string_view name, std::int64_t def) const
{
    const std::string v = Value(name);
    std::int64_t out = 0;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), out);
    // The whole text must be the number: "12x" stops early, "+5" is not taken by from_chars, and a
    // number beyond 64 bits sets an error, so each gives def.
    if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size())
        return def;
    return out;
}

void TStringValueList::SetValue(std::string_view name, const std::string& value)
{
    // The pair is built as text and stored whole, so an empty value stays as "name=", and an
    // existing pair keeps its place in the list.
    const std::string pair = std::string(name) + NameValueSeparator + value;
    const int i = IndexOfName(name);
    if (i < 0)
        Add(pair);
    else
        Put(i, pair);
}

bool TStringValueList::RemoveName(std::string_view name)
{
    const int i = IndexOfName(name);
    if (i < 0)
        return false;
    Delete(i);
    return true;
}

// ------------------------------------------------------------ required fields

TRequiredFieldInfo ClearAndGetRequiredFieldInfo(nucpack::TNDataSet& dataSet)
{
    TRequiredFieldInfo info;
    // Saved before it is switched off, or the old setting would be lost.
    info.CheckRequired = dataSet.CheckRequired();
    dataSet.SetCheckRequired(false);
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        nucpack::TNField* field = dataSet.Fields(i);
        if (field->Required()) {
            // Names are kept, not pointers, so a field made anew in the meantime is still found on
            // restoring.
            info.Fields.push_back(field->FieldName());
            field->SetRequired(false);
        }
    }
    return info;
}

void RestoreRequiredField(nucpack::TNDataSet& dataSet, const TRequiredFieldInfo& info)
{
    // Flags are only switched on here: a field made required since the saving stays required.
    dataSet.SetCheckRequired(info.CheckRequired);
    for (const std::string& name : info.Fields) {
        for (int i = 0; i < dataSet.FieldCount(); ++i) {
            nucpack::TNField* field = dataSet.Fields(i);
            if (rtl::SameText(field->FieldName(), name))
                field->SetRequired(true);
        }
    }
}

bool SetFocusAlways(vcl::TWinControl* control, bool raiseError)
{
    // A null control gives false even with raiseError.
    if (!control)
        return false;
    if (raiseError) {
        control->SetFocus();
        return true;
    }
    // Only exceptions of the rtl family count as a refused focus; others still reach the caller.
    try {
        control->SetFocus();
        return true;
    } catch (const rtl::Exception&) {
        return false;
    }
}

} // namespace controls::Qzutils

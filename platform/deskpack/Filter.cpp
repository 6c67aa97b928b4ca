/*
 * Attaches a filter object to a data set and reads the key lists and parameter texts that filters
 * work with. Lists are framed with commas, so that testing a key becomes a plain substring search.
 */
#include "platform/deskpack/Filter.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/StrUtils.h"

#include <cstdio>

namespace deskpack {

nucpack::TNFilterEvent TFilter::AsFilterEvent()
{
    // The function holds a bare pointer to this filter, so the filter must outlive each data set
    // that may still call it.
    return [this](nucpack::TNDataStore& store, int row, bool& accept) { Filter(store, row, accept); };
}

void TFilter::InstallOn(nucpack::TNDataSet& DataSet)
{
    DataSet.SetOnFilter(AsFilterEvent());
    DataSet.SetFilterVersion([this] { return Version(); });
    if (DataSet.Active())
        DataSet.SoftRefresh();
}

namespace {

// Whether the text is read by name: its first item is a name=value pair.
// Otherwise the whole text is the value (a bare number or list), so that a
// text like "5,KEY=7" is no pair list and limits nothing.
bool FirstItemHasName(const rtl::TStringList& items)
{
    return items.Count() > 0 && items.At(0).find('=') != std::string::npos;
}

std::int64_t NumberOr(std::string_view text, std::int64_t def)
{
    std::int64_t value = 0;
    return rtl::TryStrToInt64(rtl::Trim(text), value) ? value : def;
}

} // namespace

std::string FrameCommaList(std::string_view List)
{
    // "1, 25" becomes ",1,25,". Looking for 5 then means looking for ",5,", which does not match
    // inside 25.
    std::string out = ",";
    for (const std::string& item : rtl::SplitList(List, ',', rtl::soTrim)) {
        out += item;
        out += ',';
    }
    return out;
}

bool IsInFramedList(std::string_view Framed, std::string_view Key)
{
    const std::string key = rtl::Trim(Key);
    if (key.empty())
        return false;
    return Framed.find("," + key + ",") != std::string_view::npos;
}

bool IsInFramedList(std::string_view Framed, std::int64_t Key)
{
    char key[24];
    // The longest 64-bit number takes 20 characters with its sign; two commas and the terminator
    // make 23, so the buffer is never too short.
    const int n = std::snprintf(key, sizeof key, ",%lld,", static_cast<long long>(Key));
    return Framed.find(std::string_view(key, static_cast<std::size_t>(n))) != std::string_view::npos;
}

bool IsInCommaList(std::string_view List, std::string_view Key)
{
    return IsInFramedList(FrameCommaList(List), Key);
}

bool IsInCommaList(std::string_view List, std::int64_t Key)
{
    return IsInFramedList(FrameCommaList(List), Key);
}

std::string RestoreFilterText(std::string_view Params, std::string_view KeyName)
{
    const std::string text = rtl::Trim(Params);
    if (text.empty())
        return {};
    rtl::TStringList items;
    try {
        items = rtl::ParseCallParams(text);
    } catch (const rtl::Exception&) {
        // Not call-parameter text: the whole text is the value.
        return text;
    }
    return FirstItemHasName(items) ? rtl::Trim(items.Values(KeyName)) : text;
}

std::int64_t RestoreFilterKey(std::string_view Params, std::string_view KeyName)
{
    const std::string text = rtl::Trim(Params);
    if (text.empty())
        return -1;
    rtl::TStringList items;
    try {
        items = rtl::ParseCallParams(text);
    } catch (const rtl::Exception&) {
        return NumberOr(text, -1);
    }
    // With key name "ID", "ID=12" gives 12, while pairs without that name give -1. Text without a
    // leading pair must be one number as a whole: "5" gives 5 and "5,6" gives -1. A stored key of
    // -1 therefore cannot be told from no key.
    if (FirstItemHasName(items))
        return items.IndexOfName(KeyName) >= 0 ? NumberOr(items.Values(KeyName), -1) : -1;
    return NumberOr(text, -1);
}

} // namespace deskpack

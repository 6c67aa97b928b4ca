#include "platform/deskpack/Filter.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/StrUtils.h"

namespace deskpack {

nucpack::TNFilterEvent TFilter::AsFilterEvent()
{
    return [this](nucpack::TNDataStore& store, int row, bool& accept) { Filter(store, row, accept); };
}

void TFilter::InstallOn(nucpack::TNDataSet& DataSet)
{
    DataSet.SetOnFilter(AsFilterEvent());
    if (DataSet.Active())
        DataSet.SoftRefresh();
}

namespace {

// The list with blanks around its items removed, framed by commas.
std::string Framed(std::string_view list)
{
    std::string out = ",";
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        if (comma == std::string_view::npos)
            comma = list.size();
        out += rtl::Trim(list.substr(start, comma - start));
        out += ',';
        start = comma + 1;
    }
    return out;
}

// Whether the text holds at least one name=value item.
bool HasNamedItem(const rtl::TStringList& items)
{
    for (int i = 0; i < items.Count(); ++i)
        if (items.At(i).find('=') != std::string::npos)
            return true;
    return false;
}

std::int64_t NumberOr(std::string_view text, std::int64_t def)
{
    std::int64_t value = 0;
    return rtl::TryStrToInt64(rtl::Trim(text), value) ? value : def;
}

} // namespace

bool IsInCommaList(std::string_view List, std::string_view Key)
{
    const std::string key = rtl::Trim(Key);
    if (key.empty())
        return false;
    return Framed(List).find("," + key + ",") != std::string::npos;
}

bool IsInCommaList(std::string_view List, std::int64_t Key)
{
    return IsInCommaList(List, std::to_string(Key));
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
    return HasNamedItem(items) ? rtl::Trim(items.Values(KeyName)) : text;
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
    if (HasNamedItem(items))
        return items.IndexOfName(KeyName) >= 0 ? NumberOr(items.Values(KeyName), -1) : -1;
    return NumberOr(text, -1);
}

} // namespace deskpack

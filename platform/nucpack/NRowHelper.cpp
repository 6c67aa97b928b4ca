/*
 * Reads rows of a store as text, going through a row handle where fields are taken by number and
 * through the field's index where one is asked for by name.
 */
#include "platform/nucpack/NRowHelper.h"

namespace nucpack {

std::vector<std::string> TNRowHelper::ToStringArray(const TNDataStore& store, int row)
{
    // The handle is looked up once and serves every field of the row.
    const TNRowHandle h = store.HandleOf(row);
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(store.FieldCount()));
    for (int f = 0; f < store.FieldCount(); ++f)
        out.push_back(store.HandleAsString(h, f));
    return out;
}

std::string TNRowHelper::GetValue(const TNDataStore& store, int row, std::string_view fieldName)
{
    return store.GetAsString(row, store.FieldIndexByName(fieldName));
}

std::string_view TNRowHelper::GetUpperText(const TNDataStore& store, int row, int field)
{
    store.FieldDefs(field);
    return store.HandleUpperText(store.HandleOf(row), field);
}

} // namespace nucpack

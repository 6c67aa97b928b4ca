// Store rows as text, for row filters.
#pragma once

#include "platform/nucpack/NDataStore.h"

#include <string>
#include <string_view>
#include <vector>

namespace nucpack {

// Rows as text for filters.
class TNRowHelper {
public:
    // The field texts of a store row, indexed by GetFieldIndex; Null gives "".
    static std::vector<std::string> ToStringArray(const TNDataStore& store, int row);
    // One field of the row as text ("" for Null); raises for an unknown field.
    static std::string GetValue(const TNDataStore& store, int row, std::string_view fieldName);
    // Upper-case text of a text field, without a copy when the field keeps
    // its upper-case texts (TNDataStore::EnableUpperCache).
    static std::string_view GetUpperText(const TNDataStore& store, int row, int field);
};

} // namespace nucpack

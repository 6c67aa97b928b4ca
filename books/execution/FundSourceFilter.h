// The row filter of the fund sources: the sources of one permission type,
// or all.
//
// Call parameters: PERMISSION_TYPE_ID=<the type's ID>, or the bare ID;
// absent or not a number: every source.
#pragma once

#include "platform/deskpack/Filter.h"
#include "platform/nucpack/NDataStore.h"

#include <cstdint>
#include <string>

namespace execution {

// No permission type chosen: every source is shown.
inline constexpr std::int64_t AllPermissionTypes = -1;

class TFundSourceFilter : public deskpack::TFilter {
public:
    TFundSourceFilter() = default;
    explicit TFundSourceFilter(const std::string& Params) { Restore(Params); }

    // The type of PERMISSION_TYPE_ID, or of the whole text when it holds no
    // name=value pairs; AllPermissionTypes when absent or not a number.
    void Restore(const std::string& Params);

    // With a type chosen, only the sources whose PERMISSION_TYPE_ID (0 when
    // not a number) is that type.
    void Filter(nucpack::TNDataStore& Store, int Row, bool& Accept) override;

    std::int64_t PermissionTypeID = AllPermissionTypes;
};

} // namespace execution

/*
 * Decides row by row whether a fund source belongs to the chosen permission type.
 */
#include "books/execution/FundSourceFilter.h"

#include "platform/nucpack/NDText.h"
#include "platform/rtl/StrUtils.h"

namespace execution {

void TFundSourceFilter::Restore(const std::string& Params)
{
    PermissionTypeID = deskpack::RestoreFilterKey(Params, "PERMISSION_TYPE_ID");
}

void TFundSourceFilter::Filter(nucpack::TNDataStore& Store, int Row, bool& Accept)
{
    // Accept is left as the caller set it.
    if (PermissionTypeID == AllPermissionTypes)
        return;
    const int field = Store.GetFieldIndex("PERMISSION_TYPE_ID");
    std::int64_t type = 0;
    // A missing field or unreadable value counts as type 0, so with type 5 chosen such a row is
    // hidden.
    if (field < 0 || !nucpack::nd::ParseInt64(rtl::Trim(Store.HandleAsString(Store.HandleOf(Row), field)), type))
        type = 0;
    Accept = type == PermissionTypeID;
}

} // namespace execution

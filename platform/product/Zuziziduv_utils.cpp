/*
 * Looks up an organization account's type as text in the shared store and turns blank or
 * non-numeric text into 0.
 */
#include "platform/product/Zuziziduv_utils.h"

#include "platform/deskpack/StdDM.h"
#include "platform/rtl/StrUtils.h"

namespace product::Zuziziduv_utils {

int GetOrgAccType(std::int64_t AccountID)
{
    deskpack::TStdDM& dm = deskpack::StdDM();
    const std::string type = rtl::Trim(dm.LookupText(dm.OrgAccount(), AccountID, "ORGACCTYPE_ID"));
    return static_cast<int>(rtl::StrToInt64Def(type, 0));
}

} // namespace product::Zuziziduv_utils

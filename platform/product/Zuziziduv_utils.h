// Small questions about organization accounts that several books ask.
#pragma once

#include <cstdint>

namespace product::Zuziziduv_utils {

// The type number (ORGACCTYPE_ID) of the organization account, from the
// shared accounts store (loaded when closed); 0 when the account is not
// there or has no type.
int GetOrgAccType(std::int64_t AccountID);

} // namespace product::Zuziziduv_utils

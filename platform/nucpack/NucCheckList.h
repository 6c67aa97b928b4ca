// Check lists ticked from a 64-bit mask: each item carries its number (a
// role ID, say) as the item's object, and bit n of the mask reaches the item
// whose number is n, wherever it stands in the list.
#pragma once

#include <cstdint>

#include "platform/vcl/CheckLst.h"

namespace nucpack {

// Ticks each item whose number n (0..63) has bit n set in the mask and
// unticks the others of that range; items with a number outside 0..63 are
// left as they are. Fires nothing, as setting Checked from code does not.
void SetCheckedBitMask(vcl::TCheckListBox& list, std::uint64_t mask);
// The mask of the ticked items numbered 0..63.
std::uint64_t GetCheckedBitMask(const vcl::TCheckListBox& list);

} // namespace nucpack

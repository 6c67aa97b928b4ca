/*
 * Carries ticks between a check list and a 64-bit mask in both directions, matching item and bit
 * by the item's tag.
 */
#include "platform/nucpack/NucCheckList.h"

namespace nucpack {

void SetCheckedBitMask(vcl::TCheckListBox& list, std::uint64_t mask)
{
    const int n = list.Items().Count();
    for (int i = 0; i < n; ++i) {
        std::int64_t bit = list.Items().Tags(i);
        // Shifting a 64-bit value by a negative count or by 64 and more is undefined, so such tags
        // never reach the shift.
        if (bit < 0 || bit > 63)
            continue;
        list.SetChecked(i, (mask >> bit) & 1u);
    }
}

std::uint64_t GetCheckedBitMask(const vcl::TCheckListBox& list)
{
    std::uint64_t mask = 0;
    const int n = list.Items().Count();
    for (int i = 0; i < n; ++i) {
        std::int64_t bit = list.Items().Tags(i);
        if (bit >= 0 && bit <= 63 && list.Checked(i))
            mask |= std::uint64_t{1} << bit;
    }
    return mask;
}

} // namespace nucpack

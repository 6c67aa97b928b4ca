/*
 * Checks that a 64-bit mask ticks list items by the ID in their tag, where bit n belongs to ID n,
 * and that the mask can be read back. Items with IDs outside 0 to 63 take no part in either
 * direction.
 */
#include "platform/nucpack/NucCheckList.h"

#include <gtest/gtest.h>

using namespace nucpack;

namespace {

// Items listed out of ID order, as role lists sorted by caption are.
vcl::TOwnedPtr<vcl::TCheckListBox> RoleBox()
{
    auto box = vcl::MakeComponent<vcl::TCheckListBox>();
    // IDs 0 and 63 are the ends of the mask; 64 and -1 lie just outside it.
    const std::pair<const char*, std::int64_t> roles[] = {
        {"Бюджет", 5},     {"Банк", 0},      {"Получатель", 40},  {"Прочие", 63},
        {"Вне маски", 64}, {"Без роли", -1}, {"Казначейство", 1},
    };
    for (auto [caption, id] : roles) {
        int i = box->Items().Add(caption);
        box->Items().SetTags(i, id);
    }
    return box;
}

std::vector<bool> Ticks(const vcl::TCheckListBox& box)
{
    std::vector<bool> out;
    for (int i = 0; i < box.Items().Count(); ++i)
        out.push_back(box.Checked(i));
    return out;
}

} // namespace

TEST(NucCheckList, BitsReachItemsByTheirIdNotPosition)
{
    auto box = RoleBox();
    int clicks = 0;
    box->OnClickCheck = [&](vcl::TObject*) { ++clicks; };
    box->SetChecked(4, true); // ID 64: outside the mask, keeps its tick
    SetCheckedBitMask(*box, (1ull << 5) | (1ull << 40) | (1ull << 63));
    // IDs 5, 40 and 63 sit at positions 0, 2 and 3; position 4 keeps its earlier tick.
    EXPECT_EQ(Ticks(*box), (std::vector<bool>{true, false, true, true, true, false, false}));
    EXPECT_EQ(GetCheckedBitMask(*box), (1ull << 5) | (1ull << 40) | (1ull << 63));

    SetCheckedBitMask(*box, 0b11); // unticks the others of the range
    EXPECT_EQ(Ticks(*box), (std::vector<bool>{false, true, false, false, true, false, true}));
    SetCheckedBitMask(*box, ~0ull);
    EXPECT_EQ(Ticks(*box), (std::vector<bool>{true, true, true, true, true, false, true}));
    // Ticking from code must not raise the click event.
    EXPECT_EQ(clicks, 0);
}

/*
 * Checks a helper that ties a check list box to a 64-bit mask, one bit to an item. Its constructor
 * fills the list from two tables of controls, the second one used when its module is on. SetMask
 * ticks the items and GetMask builds the mask back from the ticks, whether they came from code or
 * from the user. Bits without an item are carried through or dropped, as the last constructor
 * argument says.
 */
#include "platform/product/ExBudgConstraintCheckHelper.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using product::PurposefulGrantConstraints;
using product::PurposefulGrantLimConstraints;
using product::TExBudgConstraintCheckHelper;

TEST(ExBudgConstraintCheckHelper, TheListShowsTheControlsAndTheLimitOnesOnlyWithTheirModule)
{
    for (const bool module : {false, true}) {
        vcl::TCheckListBox list;
        TExBudgConstraintCheckHelper helper(&list, PurposefulGrantConstraints, PurposefulGrantLimConstraints, module,
                                            true, true);
        EXPECT_EQ(list.Items().Count(), module ? 9 : 8);
        EXPECT_EQ(list.Items()[0], PurposefulGrantConstraints[0].Caption);
        if (module) {
            // The limit control comes after the eight ordinary ones, hence index 8.
            EXPECT_EQ(list.Items()[8], PurposefulGrantLimConstraints[0].Caption);
        }
        EXPECT_EQ(helper.GetMask(), 0);
    }
}

TEST(ExBudgConstraintCheckHelper, AMaskTicksItsItemsAndComesBack)
{
    struct TCase {
        std::int64_t Mask;
        bool Module, KeepHidden;
        std::int64_t Back;
        int Ticked;
    };
    const std::int64_t lim = PurposefulGrantLimConstraints[0].Bit;
    // 5 is bits 0 and 2, so two ticks. With lim added there are three while the module is on, and
    // two while it is off. For -1 without hidden bits only the nine shown controls answer: 0x1FF.
    const TCase cases[] = {
        {0, true, true, 0, 0},
        {5, true, true, 5, 2},
        {0xFF, false, true, 0xFF, 8},
        {5 | lim, true, true, 5 | lim, 3},
        {5 | lim, false, true, 5 | lim, 2},                            // the limit control kept while its module is off
        {5 | lim, false, false, 5, 2},                                 // or dropped
        {std::int64_t{1} << 40, true, true, std::int64_t{1} << 40, 0}, // a bit no control has
        {-1, true, false, 0x1FF, 9},
    };
    for (const TCase& c : cases) {
        vcl::TCheckListBox list;
        TExBudgConstraintCheckHelper helper(&list, PurposefulGrantConstraints, PurposefulGrantLimConstraints, c.Module,
                                            true, c.KeepHidden);
        helper.SetMask(c.Mask);
        EXPECT_EQ(list.CheckedCount(), c.Ticked) << c.Mask;
        EXPECT_EQ(helper.GetMask(), c.Back) << c.Mask;
    }
}

TEST(ExBudgConstraintCheckHelper, TheUsersTicksMakeTheMaskAndANewMaskReplacesThem)
{
    vcl::TCheckListBox list;
    TExBudgConstraintCheckHelper helper(&list, PurposefulGrantConstraints, PurposefulGrantLimConstraints, false, true,
                                        true);
    list.UserToggle(1);
    list.UserToggle(3);
    EXPECT_EQ(helper.GetMask(), PurposefulGrantConstraints[1].Bit | PurposefulGrantConstraints[3].Bit);
    // SetMask also unticks: items 1 and 3, ticked by the user, do not survive a mask that lacks
    // their bits.
    helper.SetMask(PurposefulGrantConstraints[0].Bit);
    EXPECT_TRUE(list.Checked(0));
    EXPECT_FALSE(list.Checked(1));
    EXPECT_EQ(helper.GetMask(), PurposefulGrantConstraints[0].Bit);

    vcl::TCheckListBox locked;
    TExBudgConstraintCheckHelper readOnly(&locked, PurposefulGrantConstraints, PurposefulGrantLimConstraints, false,
                                          false, true);
    EXPECT_FALSE(locked.ItemEnabled(0)) << "items of a list that may not be changed";
    // The list itself refuses the click on a disabled item, so the mask stays 0.
    EXPECT_THROW(locked.UserToggle(0), rtl::EInvalidOperation);
    EXPECT_EQ(readOnly.GetMask(), 0);
}

} // namespace

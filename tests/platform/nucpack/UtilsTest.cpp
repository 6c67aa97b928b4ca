// The window utilities: the controls of a hidden page shown on a panel and
// given back, and locked edits.
#include "platform/nucpack/Utils.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

#include <gtest/gtest.h>

namespace {

// A form with a hidden page control of two pages and a visible panel that has an edit of its own.
// The components are created with the form as owner, and their parents, which the tests watch, are
// set separately in the constructor.
struct TPages {
    vcl::TForm Form;
    // Must stay the first member: members are initialised in declaration order, and the others
    // pass the form to their constructors.
    vcl::TPageControl* Pages = new vcl::TPageControl(&Form);
    vcl::TPanel* Panel = new vcl::TPanel(&Form);
    vcl::TTabSheet* First = new vcl::TTabSheet(&Form);
    vcl::TTabSheet* Second = new vcl::TTabSheet(&Form);
    vcl::TGroupBox* FirstGroup = new vcl::TGroupBox(&Form);
    vcl::TEdit* FirstEdit = new vcl::TEdit(&Form);
    vcl::TGroupBox* SecondGroup = new vcl::TGroupBox(&Form);
    vcl::TEdit* PanelsOwn = new vcl::TEdit(&Form);

    TPages()
    {
        Pages->SetParent(&Form);
        Pages->SetVisible(false);
        Panel->SetParent(&Form);
        First->SetPageControl(Pages);
        Second->SetPageControl(Pages);
        FirstGroup->SetParent(First);
        FirstGroup->SetBounds(4, 8, 300, 100);
        FirstEdit->SetParent(First);
        SecondGroup->SetParent(Second);
        PanelsOwn->SetParent(Panel);
    }
};

} // namespace

TEST(KernelUtils, APagesControlsMoveToTheParentAndBack)
{
    TPages t;
    nucpack::Utils::TShownSheet shown;
    // The shown record carries the current page from call to call, so the same one must be passed
    // each time. It starts out empty, which means there is nothing to give back yet.
    nucpack::Utils::ShowSheetOnParent(t.Pages, t.Panel, shown, t.First);
    EXPECT_EQ(shown.Sheet, t.First);
    EXPECT_EQ(t.FirstGroup->Parent(), t.Panel);
    EXPECT_EQ(t.FirstEdit->Parent(), t.Panel);
    EXPECT_EQ(t.FirstGroup->Left(), 4) << "bounds kept";
    EXPECT_EQ(t.First->ControlCount(), 0);

    // Another page: the first page's controls go home, the panel's own stay.
    nucpack::Utils::ShowSheetOnParent(t.Pages, t.Panel, shown, t.Second);
    EXPECT_EQ(t.FirstGroup->Parent(), t.First);
    EXPECT_EQ(t.FirstEdit->Parent(), t.First);
    EXPECT_EQ(t.SecondGroup->Parent(), t.Panel);
    EXPECT_EQ(t.PanelsOwn->Parent(), t.Panel);
    EXPECT_EQ(shown.Sheet, t.Second);

    // The same page again changes nothing; no page gives everything back.
    nucpack::Utils::ShowSheetOnParent(t.Pages, t.Panel, shown, t.Second);
    EXPECT_EQ(t.SecondGroup->Parent(), t.Panel);
    nucpack::Utils::ShowSheetOnParent(t.Pages, t.Panel, shown, nullptr);
    EXPECT_EQ(t.SecondGroup->Parent(), t.Second);
    EXPECT_EQ(shown.Sheet, nullptr);
    // Only PanelsOwn is left, so returning a page's controls must not sweep up what the panel held
    // before.
    EXPECT_EQ(t.Panel->ControlCount(), 1);

    // A page of another page control is refused and nothing moves.
    vcl::TPageControl other(&t.Form);
    // First belongs to t.Pages and not to other, and this mismatch is what raises.
    EXPECT_THROW(nucpack::Utils::ShowSheetOnParent(&other, t.Panel, shown, t.First), rtl::EInvalidOperation);
    EXPECT_EQ(t.FirstGroup->Parent(), t.First);
}

TEST(KernelUtils, ALockedEditIsReadOnlyGreyAndOutOfTheTabOrder)
{
    vcl::TForm form;
    auto* edit = new vcl::TEdit(&form);
    edit->SetParent(&form);
    nucpack::Utils::SetLockEditControl(edit, true);
    EXPECT_TRUE(edit->ReadOnly());
    EXPECT_EQ(edit->Color(), vcl::clBtnFace);
    EXPECT_FALSE(edit->TabStop());
    // Unlocking must undo all three properties, colour included, or the edit would look locked
    // while accepting text.
    nucpack::Utils::SetLockEditControl(edit, false);
    EXPECT_FALSE(edit->ReadOnly());
    EXPECT_EQ(edit->Color(), vcl::clWindow);
    EXPECT_TRUE(edit->TabStop());
}

/*
 * Exercises the helpers that switch form controls on and off, and the flag read from the system
 * parameters. The table test drives one control at a time and compares its enabled state,
 * read-only state and colour with the row's expectations. The panel tests work on a fixture and
 * follow the module-wide list of controls that a disabling call remembers and an enabling call
 * releases. Because that list outlives a test, counts are taken relative to a starting value and
 * the fixture empties its own entries on destruction.
 */
#include "frame/PlanningUtils.h"

#include "platform/deskpack/ReferenceEdit.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NDateEdit.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <memory>
#include <string>

using frame::SetChildControlsEnabled;
using frame::SetControlEnabledLook;

namespace {

// Differs from both clBtnFace and clWindow, so a control whose colour was left alone can be told
// from one that was given either look.
constexpr vcl::TColor Untouched = vcl::clRed;

// The read-only state as the control's own class reports it.
bool ReadOnlyOf(vcl::TControl* c)
{
    // Asked first, so that a reference edit answers through its own ReadOnly even if it would also
    // pass the cast below.
    if (auto* r = dynamic_cast<deskpack::TReferenceEdit*>(c))
        return r->ReadOnly();
    if (auto* e = dynamic_cast<vcl::TCustomEdit*>(c))
        return e->ReadOnly();
    return false;
}

// One control class with the parts of the disabled look it is expected to take on.
struct TLookCase {
    const char* Name;
    // A factory instead of a control: rows are built and copied at test registration, while the
    // control should live for one test body.
    std::function<vcl::TOwnedPtr<vcl::TControl>()> Make;
    bool TakesReadOnly;
    // True expects clBtnFace when disabled and clWindow when enabled; false expects the preset
    // colour to survive both calls.
    bool TakesColor;
};

// Cases print as their names (test listings, failure messages).
void PrintTo(const TLookCase& c, std::ostream* os)
{
    *os << c.Name;
}

template <class T>
std::function<vcl::TOwnedPtr<vcl::TControl>()> Maker()
{
    // The typed owner gives up its pointer to a TControl owner, which lets rows for different
    // classes share one function type.
    return [] { return vcl::TOwnedPtr<vcl::TControl>(vcl::MakeComponent<T>().release()); };
}

class SetControlEnabledLookTable : public testing::TestWithParam<TLookCase> {};

TEST_P(SetControlEnabledLookTable, DisablesAndEnablesWithItsLook)
{
    const TLookCase& c = GetParam();
    auto control = c.Make();
    control->SetColor(Untouched);

    SetControlEnabledLook(control.get(), false);
    EXPECT_FALSE(control->Enabled());
    EXPECT_EQ(ReadOnlyOf(control.get()), c.TakesReadOnly);
    EXPECT_EQ(control->Color(), c.TakesColor ? vcl::clBtnFace : Untouched);

    SetControlEnabledLook(control.get(), true);
    EXPECT_TRUE(control->Enabled());
    EXPECT_FALSE(ReadOnlyOf(control.get()));
    // Enabling sets clWindow and does not bring back the earlier colour: an edit goes from red to
    // clBtnFace to clWindow.
    EXPECT_EQ(control->Color(), c.TakesColor ? vcl::clWindow : Untouched);
}

// The two flags vary independently: a reference edit turns read-only but keeps its colour, a combo
// box does the reverse, and a memo changes nothing but its enabled state. The row name becomes
// part of the test name, so it has to be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(Controls, SetControlEnabledLookTable,
                         testing::Values(TLookCase{"Edit", Maker<vcl::TEdit>(), true, true},
                                         TLookCase{"DBDateEdit", Maker<nucpack::TNDBDateEdit>(), true, true},
                                         TLookCase{"ReferenceEdit", Maker<deskpack::TReferenceEdit>(), true, false},
                                         TLookCase{"DBReferenceEdit", Maker<deskpack::TDBReferenceEdit>(), true, false},
                                         TLookCase{"ComboBox", Maker<vcl::TComboBox>(), false, true},
                                         TLookCase{"Memo", Maker<vcl::TMemo>(), false, false},
                                         TLookCase{"Button", Maker<vcl::TButton>(), false, false}),
                         [](const testing::TestParamInfo<TLookCase>& info) { return std::string(info.param.Name); });

TEST(SetControlEnabledLook, NullControlIsLeftAlone)
{
    EXPECT_NO_THROW(SetControlEnabledLook(nullptr, false));
}

// A panel with: an enabled edit, an edit disabled beforehand, an excluded
// edit, a combo box and an inner panel holding an edit of its own.
struct TPanelFixture {
    // Must stay the first member: the initialisers below run in declaration order and Add uses
    // Panel as the owner. Inner has to precede InnerEdit for the same reason.
    vcl::TOwnedPtr<vcl::TPanel> Panel = vcl::MakeComponent<vcl::TPanel>();
    vcl::TEdit* Edit = Add<vcl::TEdit>(Panel.get());
    vcl::TEdit* WasDisabled = Add<vcl::TEdit>(Panel.get());
    vcl::TEdit* Excluded = Add<vcl::TEdit>(Panel.get());
    vcl::TComboBox* Combo = Add<vcl::TComboBox>(Panel.get());
    vcl::TPanel* Inner = Add<vcl::TPanel>(Panel.get());
    vcl::TEdit* InnerEdit = Add<vcl::TEdit>(Inner);

    // Disabled directly and not through the helper, so this edit is not on the remembered list.
    TPanelFixture() { WasDisabled->SetEnabled(false); }
    // Runs while the members still exist. The empty exclusion list also releases a child that a
    // test left remembered, such as Excluded.
    ~TPanelFixture()
    {
        // Leave the module-wide list as it was found.
        SetChildControlsEnabled(Panel.get(), true, {});
        // The call above reaches direct children only, so InnerEdit needs one for its own parent.
        SetChildControlsEnabled(Inner, true, {});
    }

    // The owner frees the control, while the parent decides whose child it is. InnerEdit is owned
    // by Panel but sits in Inner, so a call on Panel does not visit it.
    template <class T>
    T* Add(vcl::TWinControl* parent)
    {
        auto* c = new T(Panel.get()); // owned by the panel
        c->SetParent(parent);
        return c;
    }
};

TEST(SetChildControlsEnabled, DisablingTwiceAndEnablingOnceRestoresWhatTheFirstCallDisabled)
{
    TPanelFixture f;
    const int before = frame::RememberedDisabledCount();
    SetChildControlsEnabled(f.Panel.get(), false, {f.Excluded});
    EXPECT_FALSE(f.Edit->Enabled());
    EXPECT_TRUE(f.Edit->ReadOnly());
    EXPECT_EQ(f.Edit->Color(), vcl::clBtnFace);
    EXPECT_FALSE(f.Combo->Enabled());
    EXPECT_FALSE(f.Inner->Enabled());
    EXPECT_TRUE(f.InnerEdit->Enabled()) << "grandchildren are not visited";
    EXPECT_TRUE(f.Excluded->Enabled());
    EXPECT_FALSE(f.WasDisabled->ReadOnly()) << "a child disabled by someone else is left alone";
    EXPECT_FALSE(frame::IsRememberedDisabled(f.WasDisabled));
    // The three are Edit, Combo and Inner; Excluded was skipped and WasDisabled was already off.
    EXPECT_EQ(frame::RememberedDisabledCount(), before + 3);

    // The second call finds its own controls disabled and keeps them once.
    f.Edit->SetColor(vcl::clRed);
    // Without the red set just before, the colour check would pass even if this call skipped Edit.
    SetChildControlsEnabled(f.Panel.get(), false, {f.Excluded});
    EXPECT_EQ(f.Edit->Color(), vcl::clBtnFace) << "a remembered child gets the disabled look again";
    EXPECT_EQ(frame::RememberedDisabledCount(), before + 3);
    EXPECT_FALSE(frame::IsRememberedDisabled(f.WasDisabled));

    // One enabling call undoes two disabling calls, as a control is listed once and the calls are
    // not counted.
    SetChildControlsEnabled(f.Panel.get(), true, {f.Excluded});
    EXPECT_TRUE(f.Edit->Enabled());
    EXPECT_FALSE(f.Edit->ReadOnly());
    EXPECT_EQ(f.Edit->Color(), vcl::clWindow);
    EXPECT_TRUE(f.Combo->Enabled());
    EXPECT_TRUE(f.Inner->Enabled());
    EXPECT_FALSE(f.WasDisabled->Enabled()) << "disabled before the first call, disabled after";
    EXPECT_EQ(frame::RememberedDisabledCount(), before);
}

// Edit is disabled directly here, so it is not remembered and keeps both its state and its colour.
TEST(SetChildControlsEnabled, EnablingTouchesOnlyRememberedChildren)
{
    TPanelFixture f;
    f.Edit->SetEnabled(false);
    f.Edit->SetColor(vcl::clRed);
    SetChildControlsEnabled(f.Panel.get(), true, {});
    EXPECT_FALSE(f.Edit->Enabled());
    EXPECT_EQ(f.Edit->Color(), vcl::clRed);
    EXPECT_FALSE(f.WasDisabled->Enabled());
}

// An exclusion during enabling leaves the child disabled and still remembered, so a later call
// without the exclusion can release it.
TEST(SetChildControlsEnabled, ExcludedChildIsSkippedWhenEnablingToo)
{
    TPanelFixture f;
    SetChildControlsEnabled(f.Panel.get(), false, {});
    EXPECT_FALSE(f.Excluded->Enabled());
    SetChildControlsEnabled(f.Panel.get(), true, {f.Excluded});
    EXPECT_TRUE(f.Edit->Enabled());
    EXPECT_FALSE(f.Excluded->Enabled());
    EXPECT_TRUE(frame::IsRememberedDisabled(f.Excluded));
}

TEST(SetChildControlsEnabled, ArgumentsInEitherOrder)
{
    TPanelFixture f;
    SetChildControlsEnabled(false, {f.Excluded}, f.Panel.get());
    EXPECT_FALSE(f.Edit->Enabled());
    EXPECT_TRUE(f.Excluded->Enabled());
    SetChildControlsEnabled(true, {}, f.Panel.get());
    EXPECT_TRUE(f.Edit->Enabled());
    EXPECT_NO_THROW(SetChildControlsEnabled(false, {}, nullptr));
}

TEST(SetChildControlsEnabled, RememberedControlFreedBeforeEnablingLeavesTheList)
{
    TPanelFixture f;
    const int before = frame::RememberedDisabledCount();
    SetChildControlsEnabled(f.Panel.get(), false, {});
    ASSERT_TRUE(frame::IsRememberedDisabled(f.Edit));
    // Kept purely as an address to look up; it must not be dereferenced after the delete.
    vcl::TControl* freed = f.Edit;
    delete f.Edit;
    f.Edit = nullptr;
    EXPECT_FALSE(frame::IsRememberedDisabled(freed));
    // Four children were remembered (Edit, Excluded, Combo, Inner), and freeing Edit leaves three.
    EXPECT_EQ(frame::RememberedDisabledCount(), before + 3);

    // A whole panel freed while its children are remembered.
    {
        auto other = vcl::MakeComponent<vcl::TPanel>();
        auto* edit = new vcl::TEdit(other.get());
        edit->SetParent(other.get());
        SetChildControlsEnabled(other.get(), false, {});
        EXPECT_TRUE(frame::IsRememberedDisabled(edit));
    }
    EXPECT_EQ(frame::RememberedDisabledCount(), before + 3);

    SetChildControlsEnabled(f.Panel.get(), true, {});
    EXPECT_TRUE(f.Combo->Enabled());
    EXPECT_EQ(frame::RememberedDisabledCount(), before);
}

// The value has to equal "1" exactly, so a leading blank or "11" counts as not full. The parameter
// name is matched without regard to case.
TEST(IsPlanningFull, TrueOnlyForOne)
{
    // Shared by the whole program, hence a Reset before each value and another at the end.
    auto& sys = deskpack::SysDM();
    const struct {
        const char* Value;
        bool Full;
    } cases[] = {{"1", true}, {"0", false}, {"", false}, {" 1", false}, {"11", false}, {"true", false}};
    for (const auto& c : cases) {
        sys.Reset();
        sys.SetSysParam("planning.full", c.Value);
        EXPECT_EQ(frame::IsPlanningFull(), c.Full) << '"' << c.Value << '"';
    }
    sys.Reset();
    sys.SetSysParam("other.param", "1");
    EXPECT_FALSE(frame::IsPlanningFull()) << "absent";
    // Read anew on each call.
    sys.SetSysParam("PLANNING.FULL", "1");
    EXPECT_TRUE(frame::IsPlanningFull());
    sys.Reset();
}

} // namespace

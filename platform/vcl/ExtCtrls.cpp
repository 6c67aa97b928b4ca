/*
 * Keeps the selection of a radio group in step with its item list, and fires timers from the
 * application clock. The group's OnChange hook repairs the flags and the index whenever the items
 * change, and SetItemIndex is the common path for code and user. A timer stores its next due time,
 * which CheckDue compares with the clock.
 */
#include "platform/vcl/ExtCtrls.h"

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"

namespace vcl {

TCustomPanel::TCustomPanel(TComponent* AOwner) : TWinControl(AOwner)
{
    SetColor(clBtnFace);
}

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner)
{
    SetAlign(TAlign::alLeft);
}

// ---- TCustomRadioGroup ----

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner) : TWinControl(AOwner)
{
    SetTabStop(true);
    // Flags go by position: new places start enabled, and an index past the new end becomes -1
    // without a click.
    FItems.OnChange = [this](rtl::TStrings&) {
        FItemEnabled.resize(static_cast<std::size_t>(FItems.Count()), true);
        if (FItemIndex >= FItems.Count())
            FItemIndex = -1;
    };
}

void TCustomRadioGroup::SetItemIndex(int v)
{
    if (v < -1)
        v = -1;
    // With three items 7 becomes 2; with no items any index ends as -1.
    if (v >= FItems.Count())
        v = FItems.Count() - 1;
    if (v == FItemIndex)
        return;
    FItemIndex = v;
    if (v >= 0)
        Click();
}

bool TCustomRadioGroup::ItemEnabled(int index) const
{
    if (index < 0 || index >= FItems.Count())
        throw rtl::EInvalidOperation("List index out of bounds (" + std::to_string(index) + ")");
    return static_cast<std::size_t>(index) >= FItemEnabled.size() || FItemEnabled[static_cast<std::size_t>(index)];
}

void TCustomRadioGroup::SetItemEnabled(int index, bool v)
{
    // Called for its range check; the answer is not used.
    ItemEnabled(index);
    FItemEnabled.resize(static_cast<std::size_t>(FItems.Count()), true);
    FItemEnabled[static_cast<std::size_t>(index)] = v;
}

void TCustomRadioGroup::UserSelect(int index)
{
    if (!ItemEnabled(index))
        throw rtl::EInvalidOperation("The item " + FItems.At(index) + " of " + Name() + " is disabled");
    SetItemIndex(index);
}

// ---- TTimer ----

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner)
{
    // CheckDue can be reached from the clock subscription and from the application's timer list.
    // The due time keeps the second call from firing again.
    Application().RegisterTimer(this);
    FClockSubscription = rtl::TApplicationClock::Instance().Subscribe([this](std::int64_t) { CheckDue(); });
    Restart();
}

TTimer::~TTimer()
{
    rtl::TApplicationClock::Instance().Unsubscribe(FClockSubscription);
    Application().UnregisterTimer(this);
}

void TTimer::Restart()
{
    FDueMs = rtl::TApplicationClock::Instance().NowMs() + static_cast<std::int64_t>(FInterval);
}

void TTimer::SetEnabled(bool v)
{
    if (v == FEnabled)
        return;
    FEnabled = v;
    if (v)
        Restart();
}

void TTimer::SetInterval(unsigned v)
{
    if (v == FInterval)
        return;
    FInterval = v;
    Restart();
}

void TTimer::CheckDue()
{
    // FFiring stops a handler that advances the clock or processes messages from entering itself.
    if (!FEnabled || FInterval == 0 || !OnTimer || FFiring || Destroying())
        return;
    std::int64_t now = rtl::TApplicationClock::Instance().NowMs();
    if (now < FDueMs)
        return;
    // Set before the handler and counted from now, not from the missed time: with interval 1000
    // and due time 1000, a check at 3500 fires once and sets 4500.
    FDueMs = now + static_cast<std::int64_t>(FInterval);
    FFiring = true;
    try {
        OnTimer(this);
    } catch (...) {
        FFiring = false;
        throw;
    }
    FFiring = false;
}

void TCustomRadioGroup::Describe(TControlDescription& description) const
{
    description.Caption = Caption();
    const int index = ItemIndex();
    // No selection gives an empty value.
    description.Value = index >= 0 && index < Items().Count() ? Items()[index] : std::string();
}

} // namespace vcl

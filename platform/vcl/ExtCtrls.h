// Panels, bevels, images, splitters, radio groups, scroll boxes and timers.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rtl/Classes.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/StdCtrls.h"

namespace vcl {

enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TCustomPanel : public TWinControl {
public:
    explicit TCustomPanel(TComponent* AOwner = nullptr);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut v) { FBevelOuter = v; }
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut v) { FBevelInner = v; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment v) { FAlignment = v; }

private:
    TBevelCut FBevelOuter = TBevelCut::bvRaised, FBevelInner = TBevelCut::bvNone;
    TAlignment FAlignment = TAlignment::taCenter;
};
class TPanel : public TCustomPanel {
public:
    using TCustomPanel::TCustomPanel;
};

class TScrollBox : public TWinControl {
public:
    using TWinControl::TWinControl;
};

enum class TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
class TBevel : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    TBevelShape Shape() const { return FShape; }
    void SetShape(TBevelShape v) { FShape = v; }

private:
    TBevelShape FShape = TBevelShape::bsBox;
};

// Picture state only: the file it was loaded from, its size and stretching.
class TImage : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    const std::string& PictureFile() const { return FPictureFile; }
    void SetPictureFile(const std::string& v) { FPictureFile = v; }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool v) { FStretch = v; }
    bool Center() const { return FCenter; }
    void SetCenter(bool v) { FCenter = v; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int v) { FImageIndex = v; }

private:
    std::string FPictureFile;
    bool FStretch = false, FCenter = false;
    int FImageIndex = -1;
};

class TSplitter : public TGraphicControl {
public:
    explicit TSplitter(TComponent* AOwner = nullptr);
    int MinSize() const { return FMinSize; }
    void SetMinSize(int v) { FMinSize = v; }
    TNotifyEvent OnMoved;

private:
    int FMinSize = 30;
};

// One radio button per item. Setting ItemIndex from code to an item fires
// OnClick, as checking its button does; the user's choice does the same.
class TCustomRadioGroup : public TWinControl {
public:
    explicit TCustomRadioGroup(TComponent* AOwner = nullptr);
    void Describe(TControlDescription& description) const override;
    rtl::TStringList& Items() { return FItems; }
    const rtl::TStringList& Items() const { return FItems; }
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int v);
    int Columns() const { return FColumns; }
    void SetColumns(int v) { FColumns = v < 1 ? 1 : v; }
    // Per-item enabling (the group's own Enabled covers all).
    bool ItemEnabled(int index) const;
    void SetItemEnabled(int index, bool v);
    // The user's click on an item.
    void UserSelect(int index);

private:
    rtl::TStringList FItems;
    std::vector<bool> FItemEnabled;
    int FItemIndex = -1;
    int FColumns = 1;
};
class TRadioGroup : public TCustomRadioGroup {
public:
    using TCustomRadioGroup::TCustomRadioGroup;
};

// A timer on the application clock (rtl::TApplicationClock): with a manual
// clock it fires as tests advance the clock; with real time it fires from
// Application.ProcessMessages. Setting Enabled or Interval restarts the
// wait; a timer due several times over fires once (the ticks coalesce).
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner = nullptr);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v);
    unsigned Interval() const { return FInterval; }
    void SetInterval(unsigned v);
    // Milliseconds on the application clock when the timer fires next
    // (meaningful while enabled).
    std::int64_t DueMs() const { return FDueMs; }

    TNotifyEvent OnTimer;

    // Fires when due (the application calls it).
    void CheckDue();

private:
    void Restart();
    bool FEnabled = true;
    unsigned FInterval = 1000;
    std::int64_t FDueMs = 0;
    int FClockSubscription = 0;
    bool FFiring = false;
};

} // namespace vcl

// Bitmap buttons and speed buttons.
#pragma once

#include <string>

#include "platform/vcl/StdCtrls.h"

namespace vcl {

enum class TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };

// A push button with a glyph; its Kind sets the modal result (and
// Default/Cancel) as the toolkit does.
class TBitBtn : public TButton {
public:
    using TButton::TButton;
    TBitBtnKind Kind() const { return FKind; }
    void SetKind(TBitBtnKind v);
    const std::string& Glyph() const { return FGlyph; }
    void SetGlyph(const std::string& v) { FGlyph = v; }

private:
    TBitBtnKind FKind = TBitBtnKind::bkCustom;
    std::string FGlyph;
};

// A speed button never takes the focus: a click runs OnClick or the action
// while the focus stays (no OnExit fires). Buttons of one GroupIndex > 0 on
// the same parent stay down one at a time.
class TSpeedButton : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    void Describe(TControlDescription& description) const override;
    bool Down() const { return FDown; }
    void SetDown(bool v);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int v) { FGroupIndex = v; }
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool v) { FAllowAllUp = v; }
    bool Flat() const { return FFlat; }
    void SetFlat(bool v) { FFlat = v; }
    const std::string& Glyph() const { return FGlyph; }
    void SetGlyph(const std::string& v) { FGlyph = v; }
    void Click() override;

protected:
    void ApplyActionChecked(bool checked) override { SetDown(checked); }

private:
    bool FDown = false, FAllowAllUp = false, FFlat = false;
    int FGroupIndex = 0;
    std::string FGlyph;
};

} // namespace vcl

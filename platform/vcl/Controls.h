// Controls: the parent tree, visibility, focus and keyboard events.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/VclUtils.h"

namespace vcl {

class TWinControl;
class TCustomForm;
class TPopupMenu;
class TBasicAction;

// Virtual key codes, as the keyboard reports them.
enum : std::uint16_t {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_F1 = 0x70,
    VK_F2,
    VK_F3,
    VK_F4,
    VK_F5,
    VK_F6,
    VK_F7,
    VK_F8,
    VK_F9,
    VK_F10,
    VK_F11,
    VK_F12,
};

using TShiftState = unsigned;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4;
// Mouse buttons held down.
constexpr TShiftState ssLeft = 8, ssRight = 16, ssMiddle = 32;

// A point in pixels: of a control's client area, or of the screen.
struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint& a, const TPoint& b) { return a.X == b.X && a.Y == b.Y; }
    friend bool operator!=(const TPoint& a, const TPoint& b) { return !(a == b); }
};

using TKeyEvent = std::function<void(TObject* Sender, std::uint16_t& Key, TShiftState Shift)>;
// Key = 0 drops the character; another value replaces it.
using TKeyPressEvent = std::function<void(TObject* Sender, TKeyChar& Key)>;
// The mouse moved to (X, Y) of the control's client area, with the keys
// and buttons of Shift held down.
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

// Colours as 0x00BBGGRR; system colours have the high bit set.
using TColor = std::int32_t;
constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clNavy = 0x800000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF, clBlue = 0xFF0000,
                 clWhite = 0xFFFFFF;
constexpr TColor clBtnFace = static_cast<TColor>(0x8000000F);
constexpr TColor clWindow = static_cast<TColor>(0x80000005);
constexpr TColor clWindowText = static_cast<TColor>(0x80000008);
constexpr TColor clInfoBk = static_cast<TColor>(0x80000018);
constexpr TColor clGrayText = static_cast<TColor>(0x80000011);
constexpr TColor cl3DLight = static_cast<TColor>(0x80000016);

struct TFont {
    TColor Color = clWindowText;
    std::string Name = "Tahoma";
    int Size = 8;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
};

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
using TAnchors = unsigned;
constexpr TAnchors akLeft = 1, akTop = 2, akRight = 4, akBottom = 8;

// Something that follows an action's properties (controls, menu items).
class IActionClient {
public:
    virtual void ActionChanged(TBasicAction* action) = 0;
    virtual void ActionFreed(TBasicAction* action) = 0;

protected:
    ~IActionClient() = default;
    // Links this client to `action` in place of the one held in `slot` and
    // takes the new action's state.
    void SwitchAction(TBasicAction*& slot, TBasicAction* action);
};

// The message text when a control cannot take the focus.
inline constexpr const char* SCannotFocus = "Cannot focus a disabled or invisible window";

// What a person sees of a control, as each kind of control tells it: its
// caption, its value, whether it is read-only and further items ("rows=12",
// "down", columns="A | B"). The host's form dump writes it as
//     <Kind> <Name> "<caption>" = "<value>" <items>... [read-only]
struct TControlDescription {
    struct TItem {
        std::string Name;
        std::optional<std::string> Value; // none: the name alone
        bool Quoted = false;              // the value is a text (shown in quotes)
    };
    std::optional<std::string> Caption;
    std::optional<std::string> Value;
    bool ReadOnly = false;
    std::vector<TItem> Items;

    void AddFlag(std::string name) { Items.push_back({std::move(name), std::nullopt, false}); }
    void Add(std::string name, std::string value) { Items.push_back({std::move(name), std::move(value), false}); }
    void Add(std::string name, long long value) { Add(std::move(name), std::to_string(value)); }
    void AddText(std::string name, std::string text) { Items.push_back({std::move(name), std::move(text), true}); }
};

class TControl : public TComponent, public IActionClient {
public:
    explicit TControl(TComponent* AOwner = nullptr);
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* value);
    // The form this control sits on (walking the parents), or nullptr.
    TCustomForm* ParentForm() const;

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool value);
    // Visible itself and every parent up to the form, and not on a tab sheet
    // that is not the active page.
    virtual bool IsShowing() const;
    // Enabled itself and every parent.
    bool IsEnabledChain() const;

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int v) { SetBounds(v, FTop, FWidth, FHeight); }
    void SetTop(int v) { SetBounds(FLeft, v, FWidth, FHeight); }
    void SetWidth(int v) { SetBounds(FLeft, FTop, v, FHeight); }
    void SetHeight(int v) { SetBounds(FLeft, FTop, FWidth, v); }
    virtual void SetBounds(int left, int top, int width, int height);
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign v) { FAlign = v; }
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors v) { FAnchors = v; }

    // Screen coordinates. A control's client area starts at its Left, Top
    // within its parent's client area; a window without a parent (a form)
    // has its Left, Top on the screen, and windows have no frame here, so a
    // form's client area starts there too.
    TPoint ClientOrigin() const;
    TPoint ClientToScreen(const TPoint& point) const;
    TPoint ScreenToClient(const TPoint& point) const;

    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& v) { FHint = v; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool v) { FShowHint = v; }
    TColor Color() const { return FColor; }
    void SetColor(TColor v) { FColor = v; }
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }

    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* menu);

    // Caption and Text are the same window text, as in the toolkit it copies.
    virtual std::string Text() const { return FText; }
    virtual void SetText(const std::string& value);
    std::string Caption() const { return Text(); }
    void SetCaption(const std::string& value) { SetText(value); }

    // The linked action: its Caption, Hint, Enabled, Visible (and Checked for
    // controls that have it) show here, and a click executes it.
    TBasicAction* Action() const { return FAction; }
    void SetAction(TBasicAction* action);

    // A click from code or from the user: OnClick, or the action's Execute
    // when an action is linked and OnClick is not set.
    virtual void Click();
    virtual void DblClick();

    // False for controls that never take the focus (labels, speed buttons).
    virtual bool IsWinControl() const { return false; }

    // What a person sees of the control; a kind with a value of its own
    // overrides it. Here: the caption, when there is one.
    virtual void Describe(TControlDescription& description) const;

    // The mouse moved over the control (vcl::user::MouseMove): OnMouseMove.
    virtual void MouseMove(TShiftState shift, int x, int y);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnResize;
    TMouseMoveEvent OnMouseMove;

    void ActionChanged(TBasicAction* action) override;
    void ActionFreed(TBasicAction* action) override;
    void Notification(TComponent* component, TOperation operation) override;

protected:
    // Check-like controls follow the action's Checked.
    virtual void ApplyActionChecked(bool checked) {}
    // Called when the window text changed (after the new value is stored).
    virtual void TextChanged() {}
    virtual void VisibleChanged() {}
    virtual void EnabledChanged() {}
    // Sets the window text without TextChanged.
    void StoreText(const std::string& value) { FText = value; }
    bool CanFireEvents() const { return !Destroying(); }
    friend class TWinControl;

private:
    TWinControl* FParent = nullptr;
    bool FVisible = true;
    bool FEnabled = true;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TAlign FAlign = TAlign::alNone;
    TAnchors FAnchors = akLeft | akTop;
    std::string FHint;
    bool FShowHint = false;
    TColor FColor = clWindow;
    TFont FFont;
    TPopupMenu* FPopupMenu = nullptr;
    std::string FText;
    TBasicAction* FAction = nullptr;
};

// A control that can hold other controls and take the keyboard focus.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner = nullptr);
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int index) const;
    bool ContainsControl(const TControl* control) const;

    int TabOrder() const;
    void SetTabOrder(int value);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool v) { FTabStop = v; }
    // The focusable children in tab order, depth first.
    std::vector<TWinControl*> TabOrderList() const;

    // Visible and enabled up the parent chain to its form, and not on a tab
    // sheet that is not active.
    virtual bool CanFocus() const;
    // Moves the focus here (OnExit of the control that had it, then OnEnter).
    // A control on an inactive tab sheet of a page control first activates
    // its sheet (from code, without OnChanging/OnChange). Raises
    // rtl::EInvalidOperation "Cannot focus a disabled or invisible window"
    // when this control or a parent is hidden or disabled, when a sheet on
    // the way has no visible tab, or when the form is not shown.
    virtual void SetFocus();
    bool Focused() const;
    bool IsWinControl() const override { return true; }
    // Whether the control takes the focus when the user clicks it.
    virtual bool TakesFocusOnClick() const { return true; }

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

    // Keyboard entry points (used by vcl::user and the form's key routing):
    // each fires the control's event and then does the control's own work.
    virtual void DoEnter();
    virtual void DoExit();
    bool DoKeyDown(std::uint16_t& key, TShiftState shift);
    bool DoKeyPress(TKeyChar& key);
    bool DoKeyUp(std::uint16_t& key, TShiftState shift);
    // What the control does with a key nobody dropped (edits: Delete).
    virtual void KeyDownDefault(std::uint16_t key, TShiftState shift) {}
    // What the control does with a typed character nobody dropped.
    virtual void KeyPressDefault(TKeyChar key) {}
    // Whether Enter/Escape/Tab/arrows go to the control rather than to the
    // form's dialog handling (default and cancel buttons, tab moves).
    virtual bool WantsKey(std::uint16_t key) const { return false; }

    // Containers that show their children only at times (tab sheets): whether
    // the children show now, and a way to show them for a focus move.
    virtual bool ShowsChildren() const { return true; }
    virtual bool CanShowChildrenForFocus() const { return false; }
    virtual void ShowChildrenForFocus() {}

protected:
    void VisibleChanged() override;
    void EnabledChanged() override;

private:
    friend class TControl;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);

    std::vector<TControl*> FControls;
    std::vector<TWinControl*> FTabList;
    bool FTabStop = false;
};

// A control without a window of its own: never focused.
class TGraphicControl : public TControl {
public:
    using TControl::TControl;
};

} // namespace vcl

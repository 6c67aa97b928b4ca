// Standard controls: labels, edits, memos, buttons, check boxes, radio
// buttons, group boxes, combo boxes and list boxes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/Classes.h"
#include "platform/vcl/Controls.h"

namespace vcl {

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* AOwner = nullptr);
    // The control a click on the label (or its accelerator) focuses.
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* c);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool v) { FWordWrap = v; }
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool v) { FAutoSize = v; }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool v) { FTransparent = v; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment v) { FAlignment = v; }
    void Notification(TComponent* component, TOperation operation) override;

private:
    TWinControl* FFocusControl = nullptr;
    bool FWordWrap = false, FAutoSize = true, FTransparent = false;
    TAlignment FAlignment = TAlignment::taLeftJustify;
};

// One-line edit. Positions (SelStart, SelLength) and MaxLength count
// characters. Setting Text from code fires OnChange when the text changes
// (MaxLength limits only what the user types, as the window does).
class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* AOwner = nullptr);
    void Describe(TControlDescription& description) const override;

    void SetText(const std::string& value) override;
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int v) { FMaxLength = v < 0 ? 0 : v; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v) { FReadOnly = v; }
    TKeyChar PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(TKeyChar v) { FPasswordChar = v; }
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase v);
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool v) { FAutoSelect = v; }
    bool Modified() const { return FModified; }
    void SetModified(bool v) { FModified = v; }

    int SelStart() const { return FSelStart; }
    void SetSelStart(int v);
    int SelLength() const { return FSelLength; }
    void SetSelLength(int v);
    std::string SelText() const;
    // Replaces the selection as typing or pasting would (fires OnChange;
    // respects neither ReadOnly nor MaxLength, as the window's own call).
    virtual void SetSelText(const std::string& value);
    void SelectAll();
    void Clear() { SetText(""); }
    void ClearSelection() { SetSelText(""); }
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();

    TNotifyEvent OnChange;

    // The text as the user sees it (PasswordChar hides each character).
    std::string DisplayText() const;

    bool WantsKey(std::uint16_t key) const override { return false; }
    void KeyDownDefault(std::uint16_t key, TShiftState shift) override;
    void KeyPressDefault(TKeyChar key) override;
    void DoEnter() override;

protected:
    virtual void Change();
    // Inserts typed text at the caret as the user's typing does: ReadOnly
    // refuses; MaxLength refuses what does not fit. True when inserted.
    virtual bool UserInsert(const std::u32string& text);
    virtual void UserBackspace();
    virtual void UserDelete();
    std::string ApplyCharCase(const std::string& text) const;
    void SetTextAndCaret(const std::string& text, int caret);
    void ClampSelection();

    int FMaxLength = 0;
    bool FReadOnly = false;
    TKeyChar FPasswordChar = 0;
    TEditCharCase FCharCase = TEditCharCase::ecNormal;
    bool FAutoSelect = true;
    bool FModified = false;
    int FSelStart = 0;
    int FSelLength = 0;
};

class TEdit : public TCustomEdit {
public:
    using TCustomEdit::TCustomEdit;
};

// Multi-line edit: Lines and Text are two views of one text; lines are
// joined by "\r\n" in Text.
class TCustomMemo : public TCustomEdit {
public:
    explicit TCustomMemo(TComponent* AOwner = nullptr);

    rtl::TStringList& Lines() { return FLines; }
    const rtl::TStringList& Lines() const { return FLines; }
    void SetText(const std::string& value) override;
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool v) { FWordWrap = v; }
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle v) { FScrollBars = v; }
    bool WantReturns() const { return FWantReturns; }
    void SetWantReturns(bool v) { FWantReturns = v; }
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool v) { FWantTabs = v; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment v) { FAlignment = v; }

    bool WantsKey(std::uint16_t key) const override;
    void KeyPressDefault(TKeyChar key) override;

protected:
    void Change() override;

private:
    void LinesChanged();
    rtl::TStringList FLines;
    bool FSyncing = false;
    bool FWordWrap = true, FWantReturns = true, FWantTabs = false;
    TScrollStyle FScrollBars = TScrollStyle::ssNone;
    TAlignment FAlignment = TAlignment::taLeftJustify;
};

class TMemo : public TCustomMemo {
public:
    using TCustomMemo::TCustomMemo;
};

// Buttons and check-like controls.
class TButtonControl : public TWinControl {
public:
    explicit TButtonControl(TComponent* AOwner = nullptr);
    // Push buttons take Enter when focused.
    virtual bool IsPushButton() const { return false; }
    virtual bool Default() const { return false; }
    virtual bool Cancel() const { return false; }
};

class TButton : public TButtonControl {
public:
    explicit TButton(TComponent* AOwner = nullptr);
    bool IsPushButton() const override { return true; }
    bool Default() const override { return FDefault; }
    void SetDefault(bool v) { FDefault = v; }
    bool Cancel() const override { return FCancel; }
    void SetCancel(bool v) { FCancel = v; }
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int v) { FModalResult = v; }
    // Sets the form's ModalResult to the button's, then OnClick (or the
    // action).
    void Click() override;

private:
    bool FDefault = false, FCancel = false;
    int FModalResult = 0;
};

enum class TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

// Setting Checked or State from code fires OnClick when it changes, as the
// toolkit does.
class TCheckBox : public TButtonControl {
public:
    explicit TCheckBox(TComponent* AOwner = nullptr);
    void Describe(TControlDescription& description) const override;
    bool Checked() const { return FState == TCheckBoxState::cbChecked; }
    void SetChecked(bool v) { SetState(v ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked); }
    TCheckBoxState State() const { return FState; }
    void SetState(TCheckBoxState v);
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool v) { FAllowGrayed = v; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment v) { FAlignment = v; }
    // The user's click: unchecked -> checked (or grayed when AllowGrayed) ->
    // unchecked; grayed -> checked.
    void Toggle();
    void KeyPressDefault(TKeyChar key) override;

protected:
    // Following the action does not click (that would run the action).
    void ApplyActionChecked(bool checked) override
    {
        FState = checked ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked;
    }

private:
    TCheckBoxState FState = TCheckBoxState::cbUnchecked;
    bool FAllowGrayed = false;
    TAlignment FAlignment = TAlignment::taRightJustify;
};

// Checking one unchecks the radio buttons of the same parent; becoming
// checked (from code or by the user) fires OnClick.
class TRadioButton : public TButtonControl {
public:
    explicit TRadioButton(TComponent* AOwner = nullptr);
    void Describe(TControlDescription& description) const override;
    bool Checked() const { return FChecked; }
    void SetChecked(bool v);

protected:
    void ApplyActionChecked(bool checked) override;

private:
    void UncheckSiblings();
    bool FChecked = false;
};

class TCustomGroupBox : public TWinControl {
public:
    using TWinControl::TWinControl;
};
class TGroupBox : public TCustomGroupBox {
public:
    using TCustomGroupBox::TCustomGroupBox;
};

enum class TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

// Items keep an object tag (pointer or 64-bit value) per item.
// From code: setting ItemIndex fires nothing; setting Text fires nothing
// (with csDropDownList it selects the item of that text, or none).
// The user's choice (vcl::user::Choose): Text and ItemIndex change, then
// OnClick, then OnSelect when set, otherwise OnChange, then OnCloseUp.
// The user's typing into a csDropDown box fires OnChange per key.
class TComboBox : public TCustomEdit {
public:
    explicit TComboBox(TComponent* AOwner = nullptr);
    void Describe(TControlDescription& description) const override;

    rtl::TStringList& Items() { return FItems; }
    const rtl::TStringList& Items() const { return FItems; }
    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle v) { FStyle = v; }
    bool Sorted() const { return FItems.Sorted(); }
    void SetSorted(bool v);
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int v);
    std::string Text() const override;
    void SetText(const std::string& value) override;
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int v) { FDropDownCount = v; }
    bool DroppedDown() const { return FDroppedDown; }
    void SetDroppedDown(bool v);
    void AddItem(const std::string& text, void* object) { FItems.AddObject(text, object); }
    void Clear();

    // The user's choice of an item (see the class comment for the events).
    void UserSelect(int index);

    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

    void KeyPressDefault(TKeyChar key) override;
    void KeyDownDefault(std::uint16_t key, TShiftState shift) override;

private:
    void ItemsChanged();
    rtl::TStringList FItems;
    TComboBoxStyle FStyle = TComboBoxStyle::csDropDown;
    int FItemIndex = -1;
    int FDropDownCount = 8;
    bool FDroppedDown = false;
};

enum class TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual, lbVirtualOwnerDraw };
using TLBGetDataEvent = std::function<void(TWinControl* Control, int Index, std::string& Data)>;

// From code, ItemIndex and Selected fire nothing; the user's click
// (vcl::user::Choose) selects and fires OnClick. In virtual style the
// items come from OnData for indexes below Count.
class TCustomListBox : public TWinControl {
public:
    explicit TCustomListBox(TComponent* AOwner = nullptr);
    void Describe(TControlDescription& description) const override;

    rtl::TStringList& Items() { return FItems; }
    const rtl::TStringList& Items() const { return FItems; }
    TListBoxStyle Style() const { return FStyle; }
    void SetStyle(TListBoxStyle v) { FStyle = v; }
    bool Sorted() const { return FItems.Sorted(); }
    void SetSorted(bool v);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool v);
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int v);
    bool Selected(int index) const;
    void SetSelected(int index, bool value);
    int SelCount() const;
    int Count() const;
    void SetCount(int v);
    // The text of an item (OnData in virtual style).
    std::string ItemText(int index) const;
    int IndexOf(std::string_view text) const;
    void ClearSelection();
    void SelectAll();
    void Clear();

    // The user's click on an item.
    virtual void UserClickItem(int index, TShiftState shift = 0);

    TLBGetDataEvent OnData;

protected:
    virtual void ItemsChanged();
    void CheckIndex(int index) const;
    rtl::TStringList FItems;
    std::vector<bool> FSelected;

private:
    TListBoxStyle FStyle = TListBoxStyle::lbStandard;
    bool FMultiSelect = false;
    int FItemIndex = -1;
    int FVirtualCount = 0;
};

class TListBox : public TCustomListBox {
public:
    using TCustomListBox::TCustomListBox;
};

} // namespace vcl

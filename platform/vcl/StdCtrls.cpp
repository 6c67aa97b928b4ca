/*
 * Implements the standard controls: label, edit, memo, buttons, combo box and list box. An edit
 * keeps its selection in characters, so user edits widen the UTF-8 text, change it and hand it to
 * SetTextAndCaret, which clamps the caret, marks the edit modified and calls Change. The default
 * key handlers work through virtual methods such as UserInsert and UserDelete, so a derived edit
 * can change what a key does. The memo, combo box and list box also listen to their string lists,
 * to keep text, item index and selection flags in step with them.
 */
#include "platform/vcl/StdCtrls.h"

#include <algorithm>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"

namespace vcl {

using detail::ToU32;
using detail::ToUtf8;

// ---- TLabel ----

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    SetColor(clBtnFace);
}

void TLabel::SetFocusControl(TWinControl* c)
{
    // The free notification is what lets Notification clear the pointer when the linked control is
    // destroyed. The old link is dropped first so that only the current control reports here.
    if (FFocusControl)
        FFocusControl->RemoveFreeNotification(this);
    FFocusControl = c;
    if (FFocusControl)
        FFocusControl->FreeNotification(this);
}

void TLabel::Notification(TComponent* component, TOperation operation)
{
    TGraphicControl::Notification(component, operation);
    if (operation == TOperation::opRemove && component == FFocusControl)
        FFocusControl = nullptr;
}

// ---- TCustomEdit ----

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner)
{
    SetTabStop(true);
}

std::string TCustomEdit::ApplyCharCase(const std::string& text) const
{
    switch (FCharCase) {
    case TEditCharCase::ecUpperCase: return detail::UpperText(text);
    case TEditCharCase::ecLowerCase: return detail::LowerText(text);
    default: return text;
    }
}

void TCustomEdit::SetCharCase(TEditCharCase v)
{
    // The new case must be stored first, because SetText applies it again. Text that already has
    // the right case causes no Change.
    FCharCase = v;
    std::string t = ApplyCharCase(TWinControl::Text());
    if (t != TWinControl::Text())
        SetText(t);
}

void TCustomEdit::ClampSelection()
{
    int len = detail::CharCount(TWinControl::Text());
    // The start is clamped before the length, whose limit depends on it: in a text of 5
    // characters, start 3 and length 9 become 3 and 2.
    FSelStart = std::clamp(FSelStart, 0, len);
    FSelLength = std::clamp(FSelLength, 0, len - FSelStart);
}

void TCustomEdit::SetText(const std::string& value)
{
    std::string t = ApplyCharCase(value);
    // Setting the same text keeps the caret and calls no Change, which also ends the loop when an
    // OnChange handler sets the text it was called for.
    if (t == TWinControl::Text())
        return;
    StoreText(t);
    // The window puts the caret at the start after a new text.
    FSelStart = 0;
    FSelLength = 0;
    Change();
}

void TCustomEdit::SetTextAndCaret(const std::string& text, int caret)
{
    // The comparison has to come before StoreText, after which the two texts would be equal.
    bool changed = text != TWinControl::Text();
    StoreText(text);
    // The caret and selection are settled before Change, so a handler sees the final position.
    FSelStart = caret;
    FSelLength = 0;
    ClampSelection();
    if (changed) {
        FModified = true;
        Change();
    }
}

void TCustomEdit::Change()
{
    if (OnChange && CanFireEvents())
        OnChange(this);
}

void TCustomEdit::SetSelStart(int v)
{
    // Moving the start drops the selection, so a caller who wants to select a range sets the start
    // first and the length second.
    FSelStart = v;
    FSelLength = 0;
    ClampSelection();
}

void TCustomEdit::SetSelLength(int v)
{
    FSelLength = v;
    ClampSelection();
}

std::string TCustomEdit::SelText() const
{
    std::u32string u = ToU32(TWinControl::Text());
    // This method is const and cannot call ClampSelection, so it clamps copies and leaves the
    // stored selection alone.
    int start = std::clamp(FSelStart, 0, static_cast<int>(u.size()));
    int len = std::clamp(FSelLength, 0, static_cast<int>(u.size()) - start);
    return ToUtf8(std::u32string_view(u).substr(static_cast<std::size_t>(start), static_cast<std::size_t>(len)));
}

void TCustomEdit::SetSelText(const std::string& value)
{
    ClampSelection();
    // The selection counts characters, not UTF-8 bytes; replacing in the byte string could cut a
    // multi-byte character in two.
    std::u32string u = ToU32(TWinControl::Text());
    std::u32string ins = ToU32(ApplyCharCase(value));
    u.replace(static_cast<std::size_t>(FSelStart), static_cast<std::size_t>(FSelLength), ins);
    SetTextAndCaret(ToUtf8(u), FSelStart + static_cast<int>(ins.size()));
}

void TCustomEdit::SelectAll()
{
    FSelStart = 0;
    FSelLength = detail::CharCount(TWinControl::Text());
}

void TCustomEdit::CopyToClipboard()
{
    // A password edit does not give its text away.
    if (FPasswordChar == 0 && FSelLength > 0)
        Application().SetClipboardText(SelText());
}

void TCustomEdit::CutToClipboard()
{
    // A password edit refuses to cut as well, since CopyToClipboard would copy nothing and the
    // text would just be lost.
    if (FReadOnly || FPasswordChar != 0 || FSelLength == 0)
        return;
    // The copy reads the selected text, so it must come before the selection is replaced.
    CopyToClipboard();
    SetSelText("");
}

void TCustomEdit::PasteFromClipboard()
{
    if (FReadOnly)
        return;
    std::string text = Application().ClipboardText();
    // A one-line edit keeps the first line only.
    if (!dynamic_cast<TCustomMemo*>(this)) {
        auto eol = text.find_first_of("\r\n");
        if (eol != std::string::npos)
            text.resize(eol);
    }
    // Pasting takes the same path as typing, so read-only state, the length limit and a derived
    // edit's own rules apply to it.
    UserInsert(ToU32(text));
}

std::string TCustomEdit::DisplayText() const
{
    if (FPasswordChar == 0)
        return TWinControl::Text();
    // One password character stands for each character of the text, not for each byte.
    return ToUtf8(std::u32string(static_cast<std::size_t>(detail::CharCount(TWinControl::Text())), FPasswordChar));
}

bool TCustomEdit::UserInsert(const std::u32string& text)
{
    if (FReadOnly)
        return false;
    ClampSelection();
    std::u32string u = ToU32(TWinControl::Text());
    std::u32string ins = ToU32(ApplyCharCase(ToUtf8(text)));
    if (FMaxLength > 0) {
        // The selected text is about to be replaced, so its space counts as free: with a limit of
        // 10, 9 characters and 2 of them selected, room is 10 - 7 = 3. The inner min keeps the
        // unsigned subtraction from wrapping when the text is already longer than the limit.
        std::size_t room = static_cast<std::size_t>(FMaxLength) -
                           std::min<std::size_t>(static_cast<std::size_t>(FMaxLength),
                                                 u.size() - static_cast<std::size_t>(FSelLength));
        if (room == 0)
            return false;
        // A paste is cut to what fits, as the window does.
        if (ins.size() > room)
            ins.resize(room);
    }
    u.replace(static_cast<std::size_t>(FSelStart), static_cast<std::size_t>(FSelLength), ins);
    SetTextAndCaret(ToUtf8(u), FSelStart + static_cast<int>(ins.size()));
    return true;
}

void TCustomEdit::UserBackspace()
{
    if (FReadOnly)
        return;
    ClampSelection();
    // With a selection, Backspace and Delete do the same thing.
    if (FSelLength > 0) {
        UserDelete();
        return;
    }
    if (FSelStart == 0)
        return;
    std::u32string u = ToU32(TWinControl::Text());
    u.erase(static_cast<std::size_t>(FSelStart - 1), 1);
    SetTextAndCaret(ToUtf8(u), FSelStart - 1);
}

void TCustomEdit::UserDelete()
{
    if (FReadOnly)
        return;
    ClampSelection();
    std::u32string u = ToU32(TWinControl::Text());
    int len = FSelLength > 0 ? FSelLength : 1;
    // At the end of the text there is nothing to delete. After ClampSelection a non-empty
    // selection starts before the end, so it passes this test.
    if (FSelStart >= static_cast<int>(u.size()))
        return;
    u.erase(static_cast<std::size_t>(FSelStart), static_cast<std::size_t>(len));
    SetTextAndCaret(ToUtf8(u), FSelStart);
}

void TCustomEdit::KeyDownDefault(std::uint16_t key, TShiftState shift)
{
    int len = detail::CharCount(TWinControl::Text());
    switch (key) {
    case VK_DELETE:
        if (shift & ssShift)
            CutToClipboard();
        else
            UserDelete();
        break;
    case VK_INSERT:
        if (shift & ssShift)
            PasteFromClipboard();
        else if (shift & ssCtrl)
            CopyToClipboard();
        break;
    case VK_HOME: SetSelStart(0); break;
    case VK_END: SetSelStart(len); break;
    // With a selection, the arrows collapse it to one of its ends instead of moving by one: start
    // 1 and length 2 put the caret at 1 for Left and at 3 for Right. SetSelStart clamps the -1 and
    // the past-the-end values that arise at the borders.
    case VK_LEFT: SetSelStart(FSelLength > 0 ? FSelStart : FSelStart - 1); break;
    case VK_RIGHT: SetSelStart(FSelLength > 0 ? FSelStart + FSelLength : FSelStart + 1); break;
    default: break;
    }
}

void TCustomEdit::KeyPressDefault(TKeyChar key)
{
    switch (key) {
    case 0x08: UserBackspace(); return;
    case 0x01: // Ctrl+A
        SelectAll();
        return;
    case 0x03: // Ctrl+C
        CopyToClipboard();
        return;
    case 0x16: // Ctrl+V
        PasteFromClipboard();
        return;
    case 0x18: // Ctrl+X
        CutToClipboard();
        return;
    default: break;
    }
    if (key < 0x20)
        return; // Enter, Escape, Tab and other controls type nothing here
    UserInsert(std::u32string(1, key));
}

void TCustomEdit::DoEnter()
{
    // Entering an edit selects all of its text when AutoSelect is on; the
    // user's click then puts the caret (vcl::user sets it after focusing).
    if (FAutoSelect)
        SelectAll();
    TWinControl::DoEnter();
}

// ---- TCustomMemo ----

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner)
{
    // Entering a memo leaves the selection as it was instead of selecting the whole text.
    FAutoSelect = false;
    FLines.OnChange = [this](rtl::TStrings&) { LinesChanged(); };
}

void TCustomMemo::LinesChanged()
{
    // Change() is filling the lines from the text at this moment; building the text from them
    // again would be circular.
    if (FSyncing)
        return;
    std::string text;
    for (int i = 0; i < FLines.Count(); ++i) {
        // The separator goes between lines and not after the last one: "a" and "b" give "a\r\nb".
        if (i > 0)
            text += "\r\n";
        text += FLines.At(i);
    }
    if (text == TWinControl::Text())
        return;
    StoreText(text);
    FSelStart = 0;
    FSelLength = 0;
    // The base version is called on purpose. The memo's own Change would set the lines again while
    // they are still reporting this change.
    TCustomEdit::Change();
}

void TCustomMemo::SetText(const std::string& value)
{
    // The edit's rule; its Change call reaches the memo's, which takes the
    // new text into the lines.
    TCustomEdit::SetText(value);
}

void TCustomMemo::Change()
{
    // Keep the lines in step with the text, then tell the handler.
    FSyncing = true;
    try {
        FLines.SetText(TWinControl::Text());
    } catch (...) {
        // The flag must be reset on failure too; if it stayed set, LinesChanged would ignore later
        // edits of the lines.
        FSyncing = false;
        throw;
    }
    FSyncing = false;
    TCustomEdit::Change();
}

bool TCustomMemo::WantsKey(std::uint16_t key) const
{
    if (key == VK_RETURN)
        return FWantReturns;
    if (key == VK_TAB)
        return FWantTabs;
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

void TCustomMemo::KeyPressDefault(TKeyChar key)
{
    // Enter and Tab are handled before the base class, which drops keys below 0x20. Enter inserts
    // the same two-character break that LinesChanged puts between lines; with the matching option
    // off, the key does nothing.
    if (key == U'\r') {
        if (FWantReturns)
            UserInsert(U"\r\n");
        return;
    }
    if (key == U'\t') {
        if (FWantTabs)
            UserInsert(U"\t");
        return;
    }
    TCustomEdit::KeyPressDefault(key);
}

// ---- buttons ----

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner)
{
    SetTabStop(true);
    SetColor(clBtnFace);
}

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {}

void TButton::Click()
{
    if (!CanFireEvents())
        return;
    // The modal result is set before the click is passed on, so code run by the click can still
    // replace it.
    if (TCustomForm* form = ParentForm())
        form->SetModalResult(FModalResult);
    TButtonControl::Click();
}

TCheckBox::TCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {}

void TCheckBox::SetState(TCheckBoxState v)
{
    if (v == FState)
        return;
    // A change made by the program also ends in Click, as the user's does. The state is stored
    // first so that a handler reads the new value.
    FState = v;
    Click();
}

void TCheckBox::Toggle()
{
    // With FAllowGrayed the cycle is unchecked, grayed, checked and back to unchecked. Without it
    // the grayed state is skipped, but a box that is already grayed still moves on to checked.
    switch (FState) {
    case TCheckBoxState::cbUnchecked:
        SetState(FAllowGrayed ? TCheckBoxState::cbGrayed : TCheckBoxState::cbChecked);
        break;
    case TCheckBoxState::cbChecked: SetState(TCheckBoxState::cbUnchecked); break;
    case TCheckBoxState::cbGrayed: SetState(TCheckBoxState::cbChecked); break;
    }
}

void TCheckBox::KeyPressDefault(TKeyChar key)
{
    if (key == U' ')
        Toggle();
}

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {}

void TRadioButton::SetChecked(bool v)
{
    if (v == FChecked)
        return;
    FChecked = v;
    // Only checking clears the siblings and clicks; unchecking is silent.
    if (!v)
        return;
    // The siblings are cleared before Click, so a handler finds only this button of the group
    // checked.
    UncheckSiblings();
    Click();
}

void TRadioButton::UncheckSiblings()
{
    // The radio buttons directly under one parent form a group. Their field is written directly,
    // so losing the check causes no click on them.
    if (Parent())
        for (int i = 0; i < Parent()->ControlCount(); ++i)
            if (auto* other = dynamic_cast<TRadioButton*>(Parent()->Controls(i)); other && other != this)
                other->FChecked = false;
}

void TRadioButton::ApplyActionChecked(bool checked)
{
    // This takes over the action's state without calling Click, unlike SetChecked.
    FChecked = checked;
    if (checked)
        UncheckSiblings();
}

// ---- TComboBox ----

TComboBox::TComboBox(TComponent* AOwner) : TCustomEdit(AOwner)
{
    FAutoSelect = true;
    FItems.OnChange = [this](rtl::TStrings&) { ItemsChanged(); };
}

void TComboBox::ItemsChanged()
{
    // An index that no longer points at an item becomes -1, which in a list-only box also empties
    // the text below.
    if (FItemIndex >= FItems.Count())
        FItemIndex = -1;
    // A list-only box shows the selected item's text.
    if (FStyle == TComboBoxStyle::csDropDownList)
        StoreText(FItemIndex >= 0 ? FItems.At(FItemIndex) : std::string());
}

void TComboBox::SetSorted(bool v)
{
    bool had = FItemIndex >= 0;
    // Sorting moves the items, so the index alone would afterwards name a different one. The text
    // and tag identify the selected item, the tag telling equal texts apart: with "b" selected in
    // "b", "a", the index goes from 0 to 1.
    std::string current = had ? FItems.At(FItemIndex) : std::string();
    std::int64_t tag = had ? FItems.GetObjectTag(FItemIndex) : 0;
    FItems.SetSorted(v);
    if (!had)
        return;
    // The selected item is found again at its new place.
    int found = -1;
    for (int i = 0; i < FItems.Count(); ++i)
        if (FItems.At(i) == current && FItems.GetObjectTag(i) == tag) {
            found = i;
            break;
        }
    FItemIndex = found;
    if (FStyle == TComboBoxStyle::csDropDownList || found >= 0)
        StoreText(found >= 0 ? FItems.At(found) : TCustomEdit::Text());
}

void TComboBox::SetItemIndex(int v)
{
    // Any index out of range means no selection, and the text is then emptied. Change and OnSelect
    // are not called here, unlike in UserSelect.
    if (v < -1 || v >= FItems.Count())
        v = -1;
    FItemIndex = v;
    StoreText(v >= 0 ? FItems.At(v) : std::string());
    FSelStart = 0;
    FSelLength = 0;
}

std::string TComboBox::Text() const
{
    return TCustomEdit::Text();
}

void TComboBox::SetText(const std::string& value)
{
    int index = FItems.IndexOf(value);
    if (FStyle == TComboBoxStyle::csDropDownList) {
        // A list-only box can show only its own items, so a text that is not found clears the
        // selection.
        SetItemIndex(index);
        return;
    }
    StoreText(ApplyCharCase(value));
    // The texts must be identical for the item to count as selected, whatever IndexOf treats as
    // equal.
    FItemIndex = index >= 0 && FItems.At(index) == value ? index : -1;
    FSelStart = 0;
    FSelLength = 0;
}

void TComboBox::SetDroppedDown(bool v)
{
    if (v == FDroppedDown)
        return;
    // The flag changes even when events cannot fire, and before the handlers run, so they read the
    // new state.
    FDroppedDown = v;
    if (!CanFireEvents())
        return;
    if (v && OnDropDown)
        OnDropDown(this);
    if (!v && OnCloseUp)
        OnCloseUp(this);
}

void TComboBox::Clear()
{
    FItems.Clear();
    FItemIndex = -1;
    StoreText("");
}

void TComboBox::UserSelect(int index)
{
    if (index < 0 || index >= FItems.Count())
        throw rtl::EInvalidOperation("Combo box index out of range (" + std::to_string(index) + ")");
    // The events follow the order of a real choice: drop down, click, select or change, close up.
    // A list that was already open does not report OnDropDown again, but it is closed at the end
    // in both cases.
    bool wasDropped = FDroppedDown;
    if (!wasDropped) {
        FDroppedDown = true;
        if (OnDropDown && CanFireEvents())
            OnDropDown(this);
    }
    FItemIndex = index;
    StoreText(FItems.At(index));
    FSelStart = 0;
    FSelLength = detail::CharCount(FItems.At(index));
    FModified = true;
    TControl::Click();
    if (CanFireEvents()) {
        // OnSelect takes the place of Change, so OnChange hears of a choice only when no OnSelect
        // handler is set.
        if (OnSelect)
            OnSelect(this);
        else
            Change();
    }
    FDroppedDown = false;
    if (OnCloseUp && CanFireEvents())
        OnCloseUp(this);
}

void TComboBox::KeyPressDefault(TKeyChar key)
{
    if (FStyle == TComboBoxStyle::csDropDownList) {
        // Typing a letter picks the next item starting with it.
        if (key < 0x20)
            return;
        std::string prefix = detail::UpperText(ToUtf8(key));
        int n = FItems.Count();
        for (int k = 1; k <= n; ++k) {
            // The search starts after the current item and wraps round, reaching the current one
            // last. Adding n keeps the sum from going negative: with no selection (-1) and 3
            // items, k = 1 gives index 0.
            int i = (FItemIndex + k + n) % n;
            std::string item = detail::UpperText(FItems.At(i));
            if (item.rfind(prefix, 0) == 0) {
                UserSelect(i);
                return;
            }
        }
        return;
    }
    TCustomEdit::KeyPressDefault(key);
    // The key may have changed the text, so the old index is dropped and set again only if the
    // text now equals an item exactly.
    FItemIndex = -1;
    int index = FItems.IndexOf(TCustomEdit::Text());
    if (index >= 0 && FItems.At(index) == TCustomEdit::Text())
        FItemIndex = index;
}

void TComboBox::KeyDownDefault(std::uint16_t key, TShiftState shift)
{
    if (key == VK_DOWN || key == VK_UP) {
        int n = FItems.Count();
        if (n == 0)
            return;
        // With nothing selected, either arrow picks the first item. At the ends the clamp gives
        // the current index back and no selection event follows.
        int i = FItemIndex < 0 ? 0 : std::clamp(FItemIndex + (key == VK_DOWN ? 1 : -1), 0, n - 1);
        if (i != FItemIndex)
            UserSelect(i);
        return;
    }
    // A list-only box ignores the editing keys, which could otherwise leave a text that is not one
    // of its items.
    if (FStyle != TComboBoxStyle::csDropDownList)
        TCustomEdit::KeyDownDefault(key, shift);
}

// ---- TCustomListBox ----

TCustomListBox::TCustomListBox(TComponent* AOwner) : TWinControl(AOwner)
{
    SetTabStop(true);
    FItems.OnChange = [this](rtl::TStrings&) { ItemsChanged(); };
}

void TCustomListBox::ItemsChanged()
{
    // The flags belong to positions, not to items, so any change of the list discards them; only
    // the current item is marked again.
    FSelected.assign(static_cast<std::size_t>(FItems.Count()), false);
    if (FItemIndex >= Count())
        FItemIndex = -1;
    if (FItemIndex >= 0 && !FSelected.empty())
        FSelected[static_cast<std::size_t>(FItemIndex)] = true;
}

void TCustomListBox::SetSorted(bool v)
{
    FItems.SetSorted(v);
}

void TCustomListBox::SetMultiSelect(bool v)
{
    FMultiSelect = v;
    if (!v) {
        // Leaving multi-select keeps at most the current item selected.
        std::fill(FSelected.begin(), FSelected.end(), false);
        if (FItemIndex >= 0 && FItemIndex < static_cast<int>(FSelected.size()))
            FSelected[static_cast<std::size_t>(FItemIndex)] = true;
    }
}

int TCustomListBox::Count() const
{
    return FStyle == TListBoxStyle::lbVirtual || FStyle == TListBoxStyle::lbVirtualOwnerDraw ? FVirtualCount
                                                                                             : FItems.Count();
}

void TCustomListBox::SetCount(int v)
{
    if (FStyle != TListBoxStyle::lbVirtual && FStyle != TListBoxStyle::lbVirtualOwnerDraw)
        throw rtl::EInvalidOperation("Count can be set only in virtual style");
    // A negative count is taken as zero, and all selection flags are cleared even if the count
    // stays the same.
    FVirtualCount = std::max(0, v);
    FSelected.assign(static_cast<std::size_t>(FVirtualCount), false);
    if (FItemIndex >= FVirtualCount)
        FItemIndex = -1;
}

void TCustomListBox::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw rtl::EInvalidOperation("List index out of bounds (" + std::to_string(index) + ")");
}

std::string TCustomListBox::ItemText(int index) const
{
    CheckIndex(index);
    if (FStyle == TListBoxStyle::lbVirtual || FStyle == TListBoxStyle::lbVirtualOwnerDraw) {
        // In the virtual styles the text comes from OnData on each call; without a handler it is
        // empty.
        std::string data;
        if (OnData)
            OnData(const_cast<TCustomListBox*>(this), index, data);
        return data;
    }
    return FItems.At(index);
}

int TCustomListBox::IndexOf(std::string_view text) const
{
    // In a virtual style this asks OnData for one row after another until a text matches exactly,
    // which can be slow for a large count.
    for (int i = 0; i < Count(); ++i)
        if (ItemText(i) == text)
            return i;
    return -1;
}

void TCustomListBox::SetItemIndex(int v)
{
    if (v < -1 || v >= Count())
        v = -1;
    // The flags are indexed below, so there must first be one for each item. Resizing them also
    // clears them.
    if (FSelected.size() != static_cast<std::size_t>(Count()))
        FSelected.assign(static_cast<std::size_t>(Count()), false);
    // In multi-select mode the other flags stay, so passing -1 clears the current item but not the
    // selection.
    if (!FMultiSelect)
        std::fill(FSelected.begin(), FSelected.end(), false);
    FItemIndex = v;
    if (v >= 0)
        FSelected[static_cast<std::size_t>(v)] = true;
}

bool TCustomListBox::Selected(int index) const
{
    CheckIndex(index);
    return static_cast<std::size_t>(index) < FSelected.size() && FSelected[static_cast<std::size_t>(index)];
}

void TCustomListBox::SetSelected(int index, bool value)
{
    CheckIndex(index);
    if (FSelected.size() != static_cast<std::size_t>(Count()))
        FSelected.assign(static_cast<std::size_t>(Count()), false);
    // In single-select mode the flag and the item index must agree, so both change through
    // SetItemIndex. Deselecting a row that is not the current one does nothing.
    if (!FMultiSelect) {
        if (value)
            SetItemIndex(index);
        else if (index == FItemIndex)
            SetItemIndex(-1);
        return;
    }
    // In multi-select mode the current item stays where it is.
    FSelected[static_cast<std::size_t>(index)] = value;
}

int TCustomListBox::SelCount() const
{
    // A single-select box answers -1, so callers must not take the result as a plain count.
    if (!FMultiSelect)
        return -1;
    return static_cast<int>(std::count(FSelected.begin(), FSelected.end(), true));
}

void TCustomListBox::ClearSelection()
{
    std::fill(FSelected.begin(), FSelected.end(), false);
    FItemIndex = -1;
}

void TCustomListBox::SelectAll()
{
    if (FMultiSelect)
        FSelected.assign(static_cast<std::size_t>(Count()), true);
}

void TCustomListBox::Clear()
{
    FItems.Clear();
    FVirtualCount = 0;
    FSelected.clear();
    FItemIndex = -1;
}

void TCustomListBox::UserClickItem(int index, TShiftState shift)
{
    CheckIndex(index);
    if (FMultiSelect && (shift & ssCtrl)) {
        if (FSelected.size() != static_cast<std::size_t>(Count()))
            FSelected.assign(static_cast<std::size_t>(Count()), false);
        // Ctrl turns just this row on or off, and the row becomes the current item either way.
        // With rows 0 and 2 selected, Ctrl on 2 leaves 0, while a plain click on 1 leaves only 1.
        FSelected[static_cast<std::size_t>(index)] = !FSelected[static_cast<std::size_t>(index)];
        FItemIndex = index;
    } else {
        // SetItemIndex keeps the other flags in multi-select mode, so they have to be cleared here
        // first.
        if (FMultiSelect)
            std::fill(FSelected.begin(), FSelected.end(), false);
        SetItemIndex(index);
    }
    TControl::Click();
}

void TCustomEdit::Describe(TControlDescription& description) const
{
    // DisplayText is used so that a password edit is described by its password characters and not
    // by its text.
    description.Value = DisplayText();
    description.ReadOnly = ReadOnly();
}

namespace {
const char* CheckStateText(TCheckBoxState state)
{
    switch (state) {
    case TCheckBoxState::cbChecked: return "on";
    case TCheckBoxState::cbGrayed: return "grayed";
    case TCheckBoxState::cbUnchecked: break;
    }
    return "off";
}
} // namespace

void TCheckBox::Describe(TControlDescription& description) const
{
    description.Caption = Caption();
    description.Value = CheckStateText(State());
}

void TRadioButton::Describe(TControlDescription& description) const
{
    description.Caption = Caption();
    description.Value = Checked() ? "on" : "off";
}

void TComboBox::Describe(TControlDescription& description) const
{
    description.Value = Text();
    description.ReadOnly = ReadOnly();
}

void TCustomListBox::Describe(TControlDescription& description) const
{
    std::string chosen;
    for (int i = 0; i < Count(); ++i) {
        // The chosen rows are joined in list order: with rows 0 and 2 of "a", "b", "c" selected
        // and row 2 current, the value is "a; c" and the item count is 3.
        if (Selected(i) || i == ItemIndex()) {
            if (!chosen.empty())
                chosen += "; ";
            chosen += ItemText(i);
        }
    }
    description.Value = chosen;
    description.Add("items", Count());
}

} // namespace vcl

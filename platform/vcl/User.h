// The user's side: what a person does to the controls, for tests and the
// host alike. Every call acts as the person would and fires the events the
// toolkit fires for it; it refuses (rtl::EInvalidOperation) what a person
// could not do: acting on a hidden or disabled control, or on a form that
// is not shown. After each action a modal form whose ModalResult was set
// ends its modal state.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/vcl/ActnList.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

namespace vcl::user {

// Clicks into a control: the focus moves there (OnExit of the control that
// had it, then OnEnter); an edit gets the caret after its text (a masked
// edit: at its first blank position).
void Focus(TWinControl& control);

// Types text into a control one character at a time (focusing it first if
// needed): for each character the form's KeyPreview OnKeyPress, then the
// control's OnKeyPress (either may drop it with 0 or change it), then the
// control takes it (an edit inserts at the caret within MaxLength, a masked
// edit follows its mask) and fires OnChange. ASCII letters, digits and
// blanks also give OnKeyDown/OnKeyUp with their key codes. "\b" is
// Backspace, "\n" Enter, "\t" Tab.
void Type(TWinControl& control, std::string_view text);
// Selects all the text of an edit (as Ctrl+A) and deletes it.
void ClearText(TCustomEdit& edit);
// Fills in a field as a person does: clicks into it, clears an edit's text
// (ClearText), types the text key by key (Type), then leaves the field with
// Tab, so that its OnExit (the field's own checks) runs. An exception from
// OnExit reaches the caller and the focus stays in the field. When a key of
// the text already moved the focus on, the field has been left.
void TypeInto(TWinControl& control, std::string_view text);

// Presses a key on the focused control of the form (or on the given
// control, focusing it first). Order: the form's shortcuts (popup menus of
// the focused control, main menu, action lists), then Tab/Enter/Escape for
// the form (tab moves, default and cancel buttons) unless the control wants
// them, then OnKeyDown (the form first with KeyPreview), the key's
// character through OnKeyPress, and OnKeyUp. The focus does not move for a
// shortcut, nor for Enter/Escape pressing the default/cancel button, so no
// OnExit fires then (as in the toolkit).
void PressKey(TCustomForm& form, std::uint16_t key, TShiftState shift = 0);
void PressKey(TWinControl& control, std::uint16_t key, TShiftState shift = 0);
// A shortcut by its text, such as "F4", "Ctrl+Enter", "Ins", "Del".
void PressShortCut(TCustomForm& form, std::string_view shortCut);

// Clicks a control. One that takes the focus (buttons, check boxes, radio
// buttons, edits) gets it first, so the control that had it fires OnExit
// (an exception there stops the click). Speed and tool buttons do not take
// the focus. A check box toggles, a radio button becomes checked, a button
// sets its form's ModalResult and fires OnClick (or runs its action).
void Click(TControl& control);
void DblClick(TControl& control);
// Moves the mouse over a control to (x, y) of its client area with the
// keys and buttons of shift held down: the control becomes the one under
// the mouse (a hint shown for another control goes) and fires OnMouseMove.
// A disabled control (or one inside a disabled parent) gets no mouse
// events, as in the toolkit; the move itself is refused only over a hidden
// control or a form that is not shown.
void MouseMove(TControl& control, int x, int y, TShiftState shift = 0);

// Ticks or unticks a check box as the user clicking it (only if its state
// differs).
void SetChecked(TCheckBox& box, bool checked);

// Runs an action as pressing its tool button or menu item: the form's
// action update pass runs first; a disabled or hidden action refuses.
// The focus does not move.
void Execute(TBasicAction& action);
// Clicks a menu item (it and its parents must be visible and enabled).
void Click(TMenuItem& item);
// Opens a popup menu for a control (OnPopup) and clicks the item.
void PopupClick(TPopupMenu& menu, TMenuItem& item, TControl* forControl = nullptr);

// Chooses an item by its exact text (or index): the control is focused
// first, then the item is chosen with the events of a mouse choice.
void Choose(TComboBox& combo, std::string_view text);
void Choose(TComboBox& combo, int index);
void Choose(TCustomListBox& list, std::string_view text, TShiftState shift = 0);
void Choose(TCustomListBox& list, int index, TShiftState shift = 0);
void Choose(TCustomRadioGroup& group, std::string_view text);
void Choose(TCustomRadioGroup& group, int index);
// Toggles the check box of a check-list item (fires OnClickCheck).
void ClickCheck(TCheckListBox& list, int index);
void ClickCheck(TCheckListBox& list, std::string_view text);
// Clicks a tab (OnChanging may refuse, then OnChange).
void ChooseTab(TPageControl& pages, TTabSheet& sheet);
void ChooseTab(TPageControl& pages, std::string_view caption);
// Clicks a tree node (OnChanging, OnChange, OnClick).
void Select(TCustomTreeView& tree, TTreeNode& node);

// Ends every finished modal state (called after each action above).
void AfterInput();

} // namespace vcl::user

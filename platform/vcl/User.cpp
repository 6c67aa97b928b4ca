#include "platform/vcl/User.h"

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Mask.h"

namespace vcl::user {

namespace {

std::string NameOf(const TComponent& c)
{
    return c.Name().empty() ? std::string("the control") : c.Name();
}

// The form of a control, which must be shown; the control must be showing
// and enabled.
TCustomForm& RequireReachable(const TControl& control)
{
    TCustomForm* form = control.ParentForm();
    if (!form)
        throw rtl::EInvalidOperation(NameOf(control) + " is not on a form");
    if (!form->Visible())
        throw rtl::EInvalidOperation("The form " + NameOf(*form) + " of " + NameOf(control) + " is not shown");
    if (!control.IsShowing())
        throw rtl::EInvalidOperation(NameOf(control) + " is not visible");
    if (!control.IsEnabledChain())
        throw rtl::EInvalidOperation(NameOf(control) + " is disabled");
    return *form;
}

// RAII: ends finished modal states however the action ends.
struct TAfterInput {
    ~TAfterInput() noexcept(false)
    {
        if (std::uncaught_exceptions() == 0)
            AfterInput();
    }
};

void FocusIfNeeded(TWinControl& control)
{
    RequireReachable(control);
    if (!control.Focused())
        Focus(control);
}

std::uint16_t KeyOfChar(char32_t ch, TShiftState& shift)
{
    shift = 0;
    if (ch >= U'a' && ch <= U'z')
        return static_cast<std::uint16_t>(ch - U'a' + 'A');
    if (ch >= U'A' && ch <= U'Z') {
        shift = ssShift;
        return static_cast<std::uint16_t>(ch);
    }
    if ((ch >= U'0' && ch <= U'9') || ch == U' ')
        return static_cast<std::uint16_t>(ch);
    return 0;
}

TKeyChar CharOfKey(std::uint16_t key, TShiftState shift)
{
    if (shift & ssAlt)
        return 0;
    if (shift & ssCtrl) {
        if (key >= 'A' && key <= 'Z')
            return static_cast<TKeyChar>(key - 'A' + 1);
        return 0;
    }
    switch (key) {
    case VK_RETURN: return U'\r';
    case VK_ESCAPE: return 0x1B;
    case VK_BACK: return 0x08;
    case VK_TAB: return U'\t';
    case VK_SPACE: return U' ';
    default: break;
    }
    if (key >= '0' && key <= '9')
        return key;
    if (key >= 'A' && key <= 'Z')
        return (shift & ssShift) ? key : static_cast<TKeyChar>(key - 'A' + 'a');
    return 0;
}

// One key on the focused control (or the form when nothing has the focus).
void RouteKey(TCustomForm& form, std::uint16_t key, TShiftState shift)
{
    TWinControl* target = form.ActiveControl() ? form.ActiveControl() : &form;
    if (form.IsShortCut(ShortCut(key, shift)))
        return;
    if ((key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE) && (shift & (ssCtrl | ssAlt)) == 0 &&
        !target->WantsKey(key) && form.DialogKey(key, shift))
        return;
    std::uint16_t k = key;
    if (target->DoKeyDown(k, shift))
        return;
    if (TKeyChar ch = CharOfKey(k, shift)) {
        if (target == &form) {
            if (form.OnKeyPress)
                form.OnKeyPress(&form, ch);
        } else {
            target->DoKeyPress(ch);
        }
    }
    std::uint16_t up = k;
    target->DoKeyUp(up, shift);
}

void TypeChar(TWinControl& control, char32_t ch)
{
    TShiftState shift = 0;
    std::uint16_t key = KeyOfChar(ch, shift);
    if (key) {
        std::uint16_t k = key;
        if (control.DoKeyDown(k, shift))
            return;
    }
    TKeyChar c = ch;
    control.DoKeyPress(c);
    if (key) {
        std::uint16_t k = key;
        control.DoKeyUp(k, shift);
    }
}

} // namespace

void AfterInput()
{
    for (int i = 0; i < Screen().FormCount(); ++i) {
        TCustomForm* f = Screen().Forms(i);
        if (f->Modal())
            f->CheckModalEnd();
    }
}

void Focus(TWinControl& control)
{
    TAfterInput after;
    RequireReachable(control);
    control.SetFocus();
    if (auto* mask = dynamic_cast<TCustomMaskEdit*>(&control); mask && mask->IsMasked())
        mask->SetSelStart(mask->FirstBlank());
    else if (auto* edit = dynamic_cast<TCustomEdit*>(&control))
        edit->SetSelStart(detail::CharCount(edit->TControl::Text()));
}

void Type(TWinControl& control, std::string_view text)
{
    TAfterInput after;
    FocusIfNeeded(control);
    for (char32_t ch : detail::ToU32(text)) {
        if (!control.Focused()) {
            // A handler moved the focus (or the Tab key did): typing goes on
            // into the control that now has it, as it would for a person.
            TCustomForm* form = control.ParentForm();
            if (!form || !form->ActiveControl())
                return;
            if (ch == U'\n')
                RouteKey(*form, VK_RETURN, 0);
            else if (ch == U'\t')
                RouteKey(*form, VK_TAB, 0);
            else if (ch == U'\b')
                RouteKey(*form, VK_BACK, 0);
            else
                TypeChar(*form->ActiveControl(), ch);
            continue;
        }
        TCustomForm& form = *control.ParentForm();
        if (ch == U'\n')
            RouteKey(form, VK_RETURN, 0);
        else if (ch == U'\t')
            RouteKey(form, VK_TAB, 0);
        else if (ch == U'\b')
            RouteKey(form, VK_BACK, 0);
        else
            TypeChar(control, ch);
    }
}

void ClearText(TCustomEdit& edit)
{
    TAfterInput after;
    FocusIfNeeded(edit);
    edit.SelectAll();
    RouteKey(*edit.ParentForm(), VK_DELETE, 0);
}

void TypeInto(TWinControl& control, std::string_view text)
{
    TAfterInput after;
    Focus(control);
    if (auto* edit = dynamic_cast<TCustomEdit*>(&control))
        ClearText(*edit);
    Type(control, text);
    if (control.Focused())
        control.ParentForm()->SelectNext(true);
}

void PressKey(TCustomForm& form, std::uint16_t key, TShiftState shift)
{
    TAfterInput after;
    if (!form.Visible())
        throw rtl::EInvalidOperation("The form " + NameOf(form) + " is not shown");
    RouteKey(form, key, shift);
}

void PressKey(TWinControl& control, std::uint16_t key, TShiftState shift)
{
    TAfterInput after;
    FocusIfNeeded(control);
    RouteKey(*control.ParentForm(), key, shift);
}

void PressShortCut(TCustomForm& form, std::string_view shortCut)
{
    TShortCut sc = TextToShortCut(shortCut);
    if (sc == scNone)
        throw rtl::EInvalidOperation("Unknown shortcut " + std::string(shortCut));
    TShiftState shift = 0;
    if (sc & scShift)
        shift |= ssShift;
    if (sc & scCtrl)
        shift |= ssCtrl;
    if (sc & scAlt)
        shift |= ssAlt;
    PressKey(form, static_cast<std::uint16_t>(sc & 0x0FFF), shift);
}

void Click(TControl& control)
{
    TAfterInput after;
    RequireReachable(control);
    auto* win = dynamic_cast<TWinControl*>(&control);
    if (win && win->TakesFocusOnClick() && !win->Focused())
        Focus(*win);
    if (auto* box = dynamic_cast<TCheckBox*>(&control)) {
        box->Toggle();
        return;
    }
    if (auto* radio = dynamic_cast<TRadioButton*>(&control)) {
        radio->SetChecked(true);
        return;
    }
    if (auto* label = dynamic_cast<TLabel*>(&control)) {
        label->Click();
        return;
    }
    control.Click();
}

void DblClick(TControl& control)
{
    TAfterInput after;
    Click(control);
    RequireReachable(control);
    control.DblClick();
}

void MouseMove(TControl& control, int x, int y, TShiftState shift)
{
    TAfterInput after;
    TCustomForm* form = control.ParentForm();
    if (!form)
        throw rtl::EInvalidOperation(NameOf(control) + " is not on a form");
    if (!form->Visible())
        throw rtl::EInvalidOperation("The form " + NameOf(*form) + " of " + NameOf(control) + " is not shown");
    if (!control.IsShowing())
        throw rtl::EInvalidOperation(NameOf(control) + " is not visible");
    Application().SetMouseControl(&control);
    if (control.IsEnabledChain())
        control.MouseMove(shift, x, y);
}

void SetChecked(TCheckBox& box, bool checked)
{
    if (box.Checked() != checked)
        Click(box);
}

void Execute(TBasicAction& action)
{
    TAfterInput after;
    TCustomForm* form = nullptr;
    for (TComponent* o = action.Owner(); o && !form; o = o->Owner())
        form = dynamic_cast<TCustomForm*>(o);
    if (form && !form->Visible())
        throw rtl::EInvalidOperation("The form " + NameOf(*form) + " of " + NameOf(action) + " is not shown");
    if (form)
        form->UpdateActions();
    else
        action.Update();
    if (auto* a = dynamic_cast<TCustomAction*>(&action)) {
        if (!a->Visible())
            throw rtl::EInvalidOperation("The action " + NameOf(action) + " is hidden");
        if (!a->Enabled())
            throw rtl::EInvalidOperation("The action " + NameOf(action) + " is disabled");
    }
    action.Execute();
}

void Click(TMenuItem& item)
{
    TAfterInput after;
    for (TMenuItem* i = &item; i; i = i->Parent()) {
        if (!i->Visible())
            throw rtl::EInvalidOperation("The menu item " + NameOf(item) + " is not visible");
        if (!i->Enabled())
            throw rtl::EInvalidOperation("The menu item " + NameOf(item) + " is disabled");
    }
    if (auto* a = dynamic_cast<TCustomAction*>(item.Action())) {
        a->Update();
        if (!a->Enabled() || !a->Visible())
            throw rtl::EInvalidOperation("The action of the menu item " + NameOf(item) + " is disabled");
    }
    item.Click();
}

void PopupClick(TPopupMenu& menu, TMenuItem& item, TControl* forControl)
{
    TAfterInput after;
    if (forControl)
        RequireReachable(*forControl);
    menu.SetPopupComponent(forControl);
    // The action update runs on the menu's items before it opens.
    for (int i = 0; i < menu.Items().Count(); ++i)
        if (auto* a = dynamic_cast<TCustomAction*>(menu.Items().Items(i)->Action()))
            a->Update();
    menu.Popup();
    Click(item);
}

void Choose(TComboBox& combo, std::string_view text)
{
    int index = -1;
    for (int i = 0; i < combo.Items().Count(); ++i)
        if (combo.Items().At(i) == text) {
            index = i;
            break;
        }
    if (index < 0)
        throw rtl::EInvalidOperation("The combo box " + NameOf(combo) + " has no item \"" + std::string(text) + "\"");
    Choose(combo, index);
}

void Choose(TComboBox& combo, int index)
{
    TAfterInput after;
    FocusIfNeeded(combo);
    combo.UserSelect(index);
}

void Choose(TCustomListBox& list, std::string_view text, TShiftState shift)
{
    int index = list.IndexOf(text);
    if (index < 0)
        throw rtl::EInvalidOperation("The list " + NameOf(list) + " has no item \"" + std::string(text) + "\"");
    Choose(list, index, shift);
}

void Choose(TCustomListBox& list, int index, TShiftState shift)
{
    TAfterInput after;
    FocusIfNeeded(list);
    list.UserClickItem(index, shift);
}

void Choose(TCustomRadioGroup& group, std::string_view text)
{
    int index = -1;
    for (int i = 0; i < group.Items().Count(); ++i)
        if (group.Items().At(i) == text) {
            index = i;
            break;
        }
    if (index < 0)
        throw rtl::EInvalidOperation("The radio group " + NameOf(group) + " has no item \"" + std::string(text) + "\"");
    Choose(group, index);
}

void Choose(TCustomRadioGroup& group, int index)
{
    TAfterInput after;
    FocusIfNeeded(group);
    group.UserSelect(index);
}

void ClickCheck(TCheckListBox& list, int index)
{
    TAfterInput after;
    FocusIfNeeded(list);
    list.UserToggle(index);
}

void ClickCheck(TCheckListBox& list, std::string_view text)
{
    int index = list.IndexOf(text);
    if (index < 0)
        throw rtl::EInvalidOperation("The list " + NameOf(list) + " has no item \"" + std::string(text) + "\"");
    ClickCheck(list, index);
}

void ChooseTab(TPageControl& pages, TTabSheet& sheet)
{
    TAfterInput after;
    FocusIfNeeded(pages);
    pages.UserSelectPage(&sheet);
}

void ChooseTab(TPageControl& pages, std::string_view caption)
{
    for (int i = 0; i < pages.PageCount(); ++i)
        if (pages.Pages(i)->Caption() == caption) {
            ChooseTab(pages, *pages.Pages(i));
            return;
        }
    throw rtl::EInvalidOperation("The page control " + NameOf(pages) + " has no tab \"" + std::string(caption) + "\"");
}

void Select(TCustomTreeView& tree, TTreeNode& node)
{
    TAfterInput after;
    if (node.TreeView() != &tree)
        throw rtl::EInvalidOperation("The node is not in the tree " + NameOf(tree));
    FocusIfNeeded(tree);
    tree.UserSelect(&node);
}

} // namespace vcl::user

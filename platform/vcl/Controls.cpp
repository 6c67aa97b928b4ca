/*
 * Implements the parent tree that controls sit in, and on top of it visibility, enabling,
 * coordinates, linked actions, focus and key dispatch. A control points up through FParent while
 * its parent lists it in FControls, and windowed children also in FTabList; SetParent and the
 * destructors keep both directions in step. Questions such as IsShowing, CanFocus or ClientOrigin
 * are answered by walking up the parents on demand, so nothing is cached. Focus itself is held by
 * the form, so code that hides, disables, moves or destroys a control tells the form to let go of
 * it first or right after.
 */
#include "platform/vcl/Controls.h"

#include <algorithm>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

namespace vcl {

// ---- TControl ----

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

// Undoes the links others hold to this control. The form is asked to drop the focus before
// RemoveControl, because ParentForm finds it by walking FParent.
TControl::~TControl()
{
    detail::ControlGone(this);
    if (FAction)
        FAction->UnRegisterClient(this);
    FAction = nullptr;
    if (FPopupMenu)
        FPopupMenu->RemoveFreeNotification(this);
    if (FParent) {
        if (TCustomForm* form = ParentForm())
            form->DefocusControl(this);
        FParent->RemoveControl(this);
        FParent = nullptr;
    }
}

// Both checks run before anything changes, so a refused parent leaves the tree as it was. The walk
// up from the new parent stops a cycle, which would make every loop over FParent endless.
void TControl::SetParent(TWinControl* value)
{
    if (value == FParent)
        return;
    if (value == this)
        throw rtl::EInvalidOperation("A control cannot have itself as its parent");
    for (TWinControl* p = value; p; p = p->Parent())
        if (p == this)
            throw rtl::EInvalidOperation("A control cannot be parented to its own child");
    if (FParent) {
        if (TCustomForm* form = ParentForm())
            form->DefocusControl(this);
        FParent->RemoveControl(this);
    }
    FParent = value;
    if (FParent)
        FParent->InsertControl(this);
}

// Only the topmost ancestor is tested: the result is null when that is not a form, and a form
// without a parent returns itself.
TCustomForm* TControl::ParentForm() const
{
    const TControl* c = this;
    while (c->FParent)
        c = c->FParent;
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

void TControl::SetVisible(bool value)
{
    if (value == FVisible)
        return;
    // The new value is stored before the hook runs, since VisibleChanged overrides read Visible()
    // to learn which way it went.
    FVisible = value;
    VisibleChanged();
}

void TControl::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    EnabledChanged();
}

// Unlike CanFocus, the walk goes through the root itself, so a hidden form hides its contents. No
// form is required: a visible control without a parent counts as showing.
bool TControl::IsShowing() const
{
    for (const TControl* c = this; c; c = c->FParent) {
        if (!c->FVisible)
            return false;
        if (c->FParent && !c->FParent->ShowsChildren())
            return false;
    }
    return true;
}

bool TControl::IsEnabledChain() const
{
    for (const TControl* c = this; c; c = c->FParent)
        if (!c->FEnabled)
            return false;
    return true;
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    bool resized = width != FWidth || height != FHeight;
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    // A pure move fires nothing. The handler runs after all four values are stored, so it reads
    // the new bounds.
    if (resized && OnResize && CanFireEvents())
        OnResize(this);
}

TPoint TControl::ClientOrigin() const
{
    TPoint origin;
    // Offsets add up to the root: a button at (5, 5) on a panel at (10, 20) in a form at (100, 50)
    // gives (115, 75).
    for (const TControl* c = this; c; c = c->FParent) {
        origin.X += c->FLeft;
        origin.Y += c->FTop;
    }
    return origin;
}

TPoint TControl::ClientToScreen(const TPoint& point) const
{
    const TPoint origin = ClientOrigin();
    return {point.X + origin.X, point.Y + origin.Y};
}

TPoint TControl::ScreenToClient(const TPoint& point) const
{
    const TPoint origin = ClientOrigin();
    return {point.X - origin.X, point.Y - origin.Y};
}

void TControl::MouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove && CanFireEvents())
        OnMouseMove(this, shift, x, y);
}

void TControl::SetPopupMenu(TPopupMenu* menu)
{
    if (menu == FPopupMenu)
        return;
    if (FPopupMenu)
        FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = menu;
    if (FPopupMenu)
        FPopupMenu->FreeNotification(this);
}

// Clears the menu pointer when the menu is removed; SetPopupMenu asked for this notice through
// FreeNotification.
void TControl::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == FPopupMenu)
        FPopupMenu = nullptr;
}

void TControl::SetText(const std::string& value)
{
    if (value == FText)
        return;
    FText = value;
    TextChanged();
}

void IActionClient::SwitchAction(TBasicAction*& slot, TBasicAction* action)
{
    if (action == slot)
        return;
    if (slot)
        slot->UnRegisterClient(this);
    // The slot must be set before ActionChanged, which ignores an action that is not the one held
    // in FAction.
    slot = action;
    if (slot) {
        slot->RegisterClient(this);
        ActionChanged(slot);
    }
}

void TControl::SetAction(TBasicAction* action)
{
    SwitchAction(FAction, action);
}

// Copies the action's state through the ordinary setters, so disabling or hiding an action also
// makes its focused control give up the focus. An action that is not a TCustomAction is ignored.
void TControl::ActionChanged(TBasicAction* action)
{
    auto* a = dynamic_cast<TCustomAction*>(action);
    if (!a || action != FAction)
        return;
    SetCaption(a->Caption());
    SetHint(a->Hint());
    SetEnabled(a->Enabled());
    SetVisible(a->Visible());
    ApplyActionChecked(a->Checked());
}

void TControl::ActionFreed(TBasicAction* action)
{
    if (action == FAction)
        FAction = nullptr;
}

void TControl::Click()
{
    if (!CanFireEvents())
        return;
    if (OnClick)
        OnClick(this);
    else if (FAction)
        FAction->Execute();
}

void TControl::DblClick()
{
    if (OnDblClick && CanFireEvents())
        OnDblClick(this);
}

// ---- TWinControl ----

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl()
{
    // The owned components go first, while this control is whole; children
    // owned elsewhere are only detached (the parent tree does not own).
    BeginDestroy();
    // Owned controls parented here take themselves out of FControls as they die, so the loop below
    // meets only those that outlive this one. Clearing their FParent keeps their destructors from
    // calling into a freed parent.
    DestroyComponents();
    for (TControl* c : FControls)
        c->FParent = nullptr;
    FControls.clear();
    FTabList.clear();
}

TControl* TWinControl::Controls(int index) const
{
    if (index < 0 || index >= ControlCount())
        throw rtl::EInvalidOperation("Control index out of bounds (" + std::to_string(index) + ")");
    return FControls[static_cast<std::size_t>(index)];
}

bool TWinControl::ContainsControl(const TControl* control) const
{
    for (const TControl* c = control; c; c = c->Parent())
        if (c == this)
            return true;
    return false;
}

void TWinControl::InsertControl(TControl* control)
{
    FControls.push_back(control);
    if (auto* w = dynamic_cast<TWinControl*>(control))
        FTabList.push_back(w);
}

// Searches both lists by address without a cast: when ~TControl calls this, a dynamic_cast to
// TWinControl would already fail and leave a dead entry in FTabList.
void TWinControl::RemoveControl(TControl* control)
{
    FControls.erase(std::remove(FControls.begin(), FControls.end(), control), FControls.end());
    FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), control), FTabList.end());
}

int TWinControl::TabOrder() const
{
    if (!Parent())
        return -1;
    const auto& list = Parent()->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int value)
{
    if (!Parent())
        return;
    auto& list = Parent()->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end())
        return;
    list.erase(it);
    // The position counts in the list without this control: in A, B, C, moving A to 1 gives B, A,
    // C. A negative or too large value puts it last.
    std::size_t pos = value < 0 ? list.size() : std::min<std::size_t>(static_cast<std::size_t>(value), list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(pos), this);
}

// Parents come before their own children: A holding A1, followed by B, gives A, A1, B. Visibility,
// Enabled and TabStop are not looked at here.
std::vector<TWinControl*> TWinControl::TabOrderList() const
{
    std::vector<TWinControl*> out;
    for (TWinControl* w : FTabList) {
        out.push_back(w);
        auto inner = w->TabOrderList();
        out.insert(out.end(), inner.begin(), inner.end());
    }
    return out;
}

bool TWinControl::CanFocus() const
{
    TCustomForm* form = ParentForm();
    if (!form)
        return false;
    // The loop stops short of the form, so the form's own Visible and Enabled do not count here;
    // SetFocus tests them separately.
    for (const TControl* c = this; c && c != form; c = c->Parent()) {
        if (!c->Visible() || !c->Enabled())
            return false;
        if (c->Parent() && !c->Parent()->ShowsChildren())
            return false;
    }
    return true;
}

void TWinControl::SetFocus()
{
    TCustomForm* form = ParentForm();
    if (!form)
        throw rtl::EInvalidOperation(SCannotFocus);
    // Containers to open are only collected on the way up, so a failed check throws before any
    // page has been switched.
    std::vector<TWinControl*> toShow;
    for (const TControl* c = this; c && c != form; c = c->Parent()) {
        if (!c->Visible() || !c->Enabled())
            throw rtl::EInvalidOperation(SCannotFocus);
        TWinControl* p = c->Parent();
        if (p && !p->ShowsChildren()) {
            if (!p->CanShowChildrenForFocus())
                throw rtl::EInvalidOperation(SCannotFocus);
            toShow.push_back(p);
        }
    }
    if (!form->Visible() || !form->Enabled())
        throw rtl::EInvalidOperation(SCannotFocus);
    // Outer sheets first, so that the inner ones are shown in turn.
    for (auto it = toShow.rbegin(); it != toShow.rend(); ++it)
        (*it)->ShowChildrenForFocus();
    form->FocusControl(this);
}

bool TWinControl::Focused() const
{
    TCustomForm* form = ParentForm();
    return form && form->Visible() && form->ActiveControl() == this;
}

void TWinControl::DoEnter()
{
    if (OnEnter && CanFireEvents())
        OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit && CanFireEvents())
        OnExit(this);
}

// Returns true when a handler set the key to 0, which skips the later steps. The key is passed by
// reference, so a preview handler on the form that replaces it changes what the control's handler
// and KeyDownDefault receive. The form != this test keeps a form from running its own handler
// twice.
bool TWinControl::DoKeyDown(std::uint16_t& key, TShiftState shift)
{
    TCustomForm* form = ParentForm();
    if (form && form != this && form->KeyPreview() && form->OnKeyDown) {
        form->OnKeyDown(form, key, shift);
        if (key == 0)
            return true;
    }
    if (OnKeyDown) {
        OnKeyDown(this, key, shift);
        if (key == 0)
            return true;
    }
    KeyDownDefault(key, shift);
    return false;
}

bool TWinControl::DoKeyPress(TKeyChar& key)
{
    TCustomForm* form = ParentForm();
    if (form && form != this && form->KeyPreview() && form->OnKeyPress) {
        form->OnKeyPress(form, key);
        if (key == 0)
            return true;
    }
    if (OnKeyPress) {
        OnKeyPress(this, key);
        if (key == 0)
            return true;
    }
    KeyPressDefault(key);
    return false;
}

// Same order as DoKeyDown, but there is no default step after the handlers.
bool TWinControl::DoKeyUp(std::uint16_t& key, TShiftState shift)
{
    TCustomForm* form = ParentForm();
    if (form && form != this && form->KeyPreview() && form->OnKeyUp) {
        form->OnKeyUp(form, key, shift);
        if (key == 0)
            return true;
    }
    if (OnKeyUp) {
        OnKeyUp(this, key, shift);
        if (key == 0)
            return true;
    }
    return false;
}

// Only hiding matters, as showing a control does not move the focus. A form is left out, since it
// would be defocusing itself.
void TWinControl::VisibleChanged()
{
    if (!Visible())
        if (TCustomForm* form = ParentForm(); form && form != this)
            form->DefocusControl(this);
}

void TWinControl::EnabledChanged()
{
    if (!Enabled())
        if (TCustomForm* form = ParentForm(); form && form != this)
            form->DefocusControl(this);
}

// An empty caption leaves the description's Caption as it was, so no empty text is reported.
void TControl::Describe(TControlDescription& description) const
{
    if (!Caption().empty())
        description.Caption = Caption();
}

} // namespace vcl

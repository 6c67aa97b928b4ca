/*
 * Runs the life of forms: showing, focus, modal closing, messages and keys, along with the
 * screen's form lists and the application's queues. Forms enter the screen's list when constructed
 * and its shown list when visible, and the last one shown is the active form. Posted messages,
 * posted calls, released forms and due timers wait until ProcessMessages handles them in that
 * order. Handlers can hide forms or move the focus, so the code checks its state again after
 * calling them. Another thread may only add input lines, through a locked queue.
 */
#include "platform/vcl/Forms.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/UserAgent.h"

namespace vcl {

// ---- TCustomForm ----

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner)
{
    // Sets the flag in the base class, so no show or hide event fires.
    TControl::SetVisible(false);
    SetColor(clBtnFace);
    Screen().FForms.push_back(this);
    FSystemMenu = {{SC_RESTORE, "Восстановить"}, {SC_MOVE, "Переместить"},    {SC_SIZE, "Размер"},
                   {SC_MINIMIZE, "Свернуть"},    {SC_MAXIMIZE, "Развернуть"}, {0, ""},
                   {SC_CLOSE, "Закрыть"}};
}

TCustomForm::~TCustomForm()
{
    BeginDestroy();
    // Owned components go while this object is still a form; after this destructor body their
    // notifications would no longer reach the overrides here.
    DestroyComponents();
    FActiveControl = nullptr;
    // The screen's two lists and the application's queues hold plain pointers, so the form must
    // leave them all before its memory goes.
    auto& forms = Screen().FForms;
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    auto& shown = Screen().FShown;
    shown.erase(std::remove(shown.begin(), shown.end(), this), shown.end());
    Application().DropForm(this);
}

void TCustomForm::AfterConstruction()
{
    // The flag makes OnCreate fire once, even if this is called again.
    if (FCreated)
        return;
    FCreated = true;
    if (OnCreate)
        OnCreate(this);
}

void TCustomForm::BeforeDestruction()
{
    if (!FDestroyFired) {
        FDestroyFired = true;
        if (OnDestroy && !Destroying())
            OnDestroy(this);
    }
    TWinControl::BeforeDestruction();
}

void TCustomForm::Notification(TComponent* component, TOperation operation)
{
    TWinControl::Notification(component, operation);
    // The menu may be freed before the form; without this FMenu would dangle.
    if (operation == TOperation::opRemove && component == FMenu)
        FMenu = nullptr;
}

void TCustomForm::SetMenu(TMainMenu* menu)
{
    // The old menu must stop notifying this form before the pointer to it is replaced.
    if (FMenu)
        FMenu->RemoveFreeNotification(this);
    FMenu = menu;
    if (FMenu)
        FMenu->FreeNotification(this);
}

void TCustomForm::SetActiveControl(TWinControl* control)
{
    if (control == FActiveControl)
        return;
    // The control must lie inside this form and be able to take the focus. Null passes and means
    // no active control.
    if (control && (control == this || control->ParentForm() != this || !control->CanFocus()))
        throw rtl::EInvalidOperation(SCannotFocus);
    // A hidden form just records the control; SetVisible moves the focus there, with its enter
    // events, when the form is shown.
    if (Visible() && !Destroying())
        SetFocusedControl(control);
    else
        FActiveControl = control;
}

void TCustomForm::FocusControl(TWinControl* control)
{
    // Null and the form itself both mean that no control has the focus.
    if (!control || control == this) {
        SetFocusedControl(nullptr);
        return;
    }
    if (control->ParentForm() != this)
        throw rtl::EInvalidOperation(SCannotFocus);
    SetFocusedControl(control);
}

namespace {
// The chain from a control up to (not including) the form.
std::vector<TWinControl*> ChainToForm(TWinControl* control, const TCustomForm* form)
{
    // Innermost first: an edit in a panel gives edit, panel.
    std::vector<TWinControl*> chain;
    for (TWinControl* w = control; w && w != form; w = w->Parent())
        chain.push_back(w);
    return chain;
}
} // namespace

void TCustomForm::SetFocusedControl(TWinControl* control)
{
    if (Destroying())
        return;
    TWinControl* old = FActiveControl;
    // Both fields must match. On a form being shown the active control is recorded but not yet
    // focused, and its enter events are still due.
    if (old == control && FFocusedControl == control)
        return;
    old = FFocusedControl;
    // Each move takes a new number. If the number differs after a handler returns, that handler
    // moved the focus or lost it, and this older move stops.
    std::uint64_t generation = ++FFocusGeneration;
    // Exit from the old control up to the first container that also holds
    // the new one; an exception in OnExit keeps the focus where it was.
    std::vector<TWinControl*> oldChain = ChainToForm(old, this);
    std::vector<TWinControl*> newChain = ChainToForm(control, this);
    // Containers shared by both controls are left alone. Between two edits in one panel just the
    // edits exit and enter; between edits in separate panels the first edit and its panel exit,
    // then the second panel and its edit enter.
    for (TWinControl* w : oldChain) {
        if (std::find(newChain.begin(), newChain.end(), w) != newChain.end())
            break;
        w->DoExit();
        // A handler moved the focus itself: that move stands.
        if (generation != FFocusGeneration)
            return;
    }
    // Set after the last exit and before the first enter, so an exit handler still sees the old
    // control and an enter handler the new one.
    FFocusedControl = control;
    FActiveControl = control;
    std::vector<TWinControl*> enter;
    for (TWinControl* w : newChain) {
        if (std::find(oldChain.begin(), oldChain.end(), w) != oldChain.end())
            break;
        enter.push_back(w);
    }
    // The list runs from inside out, so it is walked backwards to enter the outer container first.
    for (auto it = enter.rbegin(); it != enter.rend(); ++it) {
        (*it)->DoEnter();
        if (generation != FFocusGeneration)
            return;
    }
}

void TCustomForm::DefocusControl(TControl* control)
{
    // Pointer walks only: the control may be half destroyed.
    auto inside = [control](const TControl* c) {
        // Starts at the focused control itself, so it matches both that control and any container
        // around it.
        for (; c; c = c->Parent())
            if (c == control)
                return true;
        return false;
    };
    if (FActiveControl && inside(FActiveControl))
        FActiveControl = nullptr;
    if (FFocusedControl && inside(FFocusedControl)) {
        FFocusedControl = nullptr;
        // Makes a focus move that is under way stop, since its chains may hold the control that is
        // leaving. No exit event fires here.
        ++FFocusGeneration;
    }
}

std::vector<TWinControl*> TCustomForm::FocusableControls() const
{
    std::vector<TWinControl*> out;
    for (TWinControl* w : TabOrderList())
        if (w->TabStop() && w->CanFocus() && w->TakesFocusOnClick())
            out.push_back(w);
    return out;
}

void TCustomForm::SelectFirst()
{
    auto list = FocusableControls();
    if (!list.empty())
        SetFocusedControl(list.front());
}

void TCustomForm::SelectNext(bool forward)
{
    auto list = FocusableControls();
    if (list.empty())
        return;
    // If the active control is not in the list, forward starts at the first entry and backward at
    // the last.
    auto it = std::find(list.begin(), list.end(), FActiveControl);
    std::size_t index;
    if (it == list.end())
        index = forward ? 0 : list.size() - 1;
    else {
        std::size_t cur = static_cast<std::size_t>(it - list.begin());
        // The size is added before subtracting because the index is unsigned: from 0 among three
        // controls, backward gives (0 + 3 - 1) % 3 = 2.
        index = forward ? (cur + 1) % list.size() : (cur + list.size() - 1) % list.size();
    }
    SetFocusedControl(list[index]);
}

void TCustomForm::SetVisible(bool value)
{
    if (value == Visible())
        return;
    auto& shown = Screen().FShown;
    if (value) {
        TControl::SetVisible(true);
        // Removed and added again so that the form stands once, at the end, which makes it the
        // active form.
        shown.erase(std::remove(shown.begin(), shown.end(), this), shown.end());
        shown.push_back(this);
        if (!Destroying()) {
            if (OnShow)
                OnShow(this);
            // OnShow may have hidden the form again, so visibility is tested anew here and before
            // the focus moves.
            if (OnActivate && Visible())
                OnActivate(this);
            if (Visible()) {
                // The focus goes to the recorded active control, else to the
                // first control in tab order.
                if (FActiveControl && FActiveControl->CanFocus())
                    SetFocusedControl(FActiveControl);
                else if (!FActiveControl)
                    SelectFirst();
            }
        }
    } else {
        TControl::SetVisible(false);
        shown.erase(std::remove(shown.begin(), shown.end(), this), shown.end());
        // FActiveControl is kept, so the next show returns the focus to the same control. Hiding
        // runs no exit handlers.
        FFocusedControl = nullptr;
        ++FFocusGeneration;
        if (!Destroying()) {
            if (OnDeactivate)
                OnDeactivate(this);
            if (OnHide)
                OnHide(this);
        }
    }
}

void TCustomForm::Show()
{
    SetVisible(true);
}

void TCustomForm::Hide()
{
    SetVisible(false);
}

bool TCustomForm::Active() const
{
    return Screen().ActiveForm() == this;
}

bool TCustomForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery && !Destroying())
        OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Close()
{
    // A modal form closes by getting a result. CheckModalEnd asks the close handlers, and
    // ShowModal hides the form afterwards.
    if (FModal) {
        FModalResult = mrCancel;
        CheckModalEnd();
        return;
    }
    if (!CloseQuery())
        return;
    // Hiding is the default; OnClose may choose another action.
    TCloseAction action = TCloseAction::caHide;
    if (OnClose && !Destroying())
        OnClose(this, action);
    switch (action) {
    case TCloseAction::caNone: break;
    case TCloseAction::caHide: Hide(); break;
    case TCloseAction::caMinimize: FWindowState = TWindowState::wsMinimized; break;
    case TCloseAction::caFree:
        Hide();
        // Release puts the deletion off, because Close may be running inside one of the form's own
        // handlers.
        Release();
        break;
    }
}

void TCustomForm::CheckModalEnd()
{
    // Once an end is accepted the close handlers are not asked again.
    if (!FModal || FModalEnded || FModalResult == mrNone || Destroying())
        return;
    if (!CloseQuery()) {
        // A refusal clears the result, so the form stays open and a later result is judged afresh.
        FModalResult = mrNone;
        return;
    }
    TCloseAction action = TCloseAction::caHide;
    if (OnClose)
        OnClose(this, action);
    if (action == TCloseAction::caNone) {
        FModalResult = mrNone;
        return;
    }
    // Just marks the end; hiding and releasing are left to ShowModal.
    FModalEnded = true;
    FFreeAfterModal = action == TCloseAction::caFree;
}

TModalResult TCustomForm::ShowModal()
{
    if (FModal || Visible())
        throw rtl::EInvalidOperation("Cannot make a visible window modal");
    FModal = true;
    FModalEnded = false;
    FFreeAfterModal = false;
    FModalResult = mrNone;
    // The destructor runs on a normal return and on an exception alike, so the form does not stay
    // modal or visible when a handler or the agent throws.
    struct TModalGuard {
        TCustomForm& Form;
        ~TModalGuard()
        {
            Form.FModal = false;
            if (Form.Visible())
                Form.Hide();
        }
    } guard{*this};
    Show();
    int answer = Application().UserAgent().ShowModal(*this);
    // Picks up a result set while the agent ran. If the end was accepted, that result stands and
    // the agent's answer is ignored; otherwise a nonzero answer gets its own try below.
    CheckModalEnd();
    if (!FModalEnded) {
        if (answer != mrNone) {
            FModalResult = answer;
            CheckModalEnd();
        }
        if (!FModalEnded) {
            // The agent left without an accepted result: the window is
            // closed as cancelled.
            FModalResult = mrCancel;
            // Set directly, without asking CloseQuery or OnClose again, so a form that refuses
            // every close cannot keep ShowModal from returning.
            FModalEnded = true;
        }
    }
    TModalResult result = FModalResult;
    if (FFreeAfterModal)
        Release();
    return result;
}

void TCustomForm::Release()
{
    // Only queued: the form remains usable until ProcessMessages frees it, and queueing it twice
    // is allowed.
    Application().FReleased.push_back(this);
}

void TCustomForm::SetBounds(int left, int top, int width, int height)
{
    // A limit of zero or less means none. With a minimum of 200, a width of 150 becomes 200. The
    // maximum is applied second, so it wins if the two conflict.
    if (FConstraints.MinWidth > 0 && width < FConstraints.MinWidth)
        width = FConstraints.MinWidth;
    if (FConstraints.MaxWidth > 0 && width > FConstraints.MaxWidth)
        width = FConstraints.MaxWidth;
    if (FConstraints.MinHeight > 0 && height < FConstraints.MinHeight)
        height = FConstraints.MinHeight;
    if (FConstraints.MaxHeight > 0 && height > FConstraints.MaxHeight)
        height = FConstraints.MaxHeight;
    TWinControl::SetBounds(left, top, width, height);
}

void TCustomForm::InsertSystemMenuItem(unsigned beforeCommand, unsigned command, const std::string& caption)
{
    // An unknown command finds the end, so the item is appended. Zero is kept from matching the
    // entry whose command is 0, and appends too.
    auto it = std::find_if(FSystemMenu.begin(), FSystemMenu.end(),
                           [&](const TSystemMenuItem& i) { return i.Command == beforeCommand && beforeCommand != 0; });
    FSystemMenu.insert(it, TSystemMenuItem{command, caption});
}

void TCustomForm::SysCommand(unsigned command)
{
    Perform(WM_SYSCOMMAND, static_cast<std::intptr_t>(command));
}

std::intptr_t TCustomForm::Perform(unsigned msg, std::intptr_t wparam, std::intptr_t lparam)
{
    // Handled at once, and the caller gets the result; PostMessage queues instead and returns
    // none.
    TMessage m{msg, wparam, lparam, 0};
    Dispatch(m);
    return m.Result;
}

void TCustomForm::PostMessage(unsigned msg, std::intptr_t wparam, std::intptr_t lparam)
{
    Application().Post(this, TMessage{msg, wparam, lparam, 0});
}

void TCustomForm::Dispatch(TMessage& message)
{
    if (Destroying())
        return;
    bool handled = false;
    // A handler that sets handled stops the built-in treatment below, including the closing.
    if (OnMessage)
        OnMessage(this, message, handled);
    if (handled)
        return;
    if (message.Msg == WM_SYSCOMMAND) {
        // The low four bits are dropped for the comparison, so 0xF063 is treated as 0xF060.
        // OnSysCommand still gets the full value.
        unsigned command = static_cast<unsigned>(message.WParam) & 0xFFF0u;
        if (OnSysCommand)
            OnSysCommand(this, static_cast<unsigned>(message.WParam));
        switch (command) {
        case SC_CLOSE: Close(); break;
        case SC_MINIMIZE: FWindowState = TWindowState::wsMinimized; break;
        case SC_MAXIMIZE: FWindowState = TWindowState::wsMaximized; break;
        case SC_RESTORE: FWindowState = TWindowState::wsNormal; break;
        default: break;
        }
    } else if (message.Msg == WM_CLOSE) {
        Close();
    }
}

namespace {
void CollectActionLists(const TComponent* c, std::vector<TActionList*>& out)
{
    for (int i = 0; i < c->ComponentCount(); ++i) {
        TComponent* child = c->Components(i);
        // The search goes down through owned components but stops at another form, whose action
        // lists are its own.
        if (auto* list = dynamic_cast<TActionList*>(child))
            out.push_back(list);
        else if (!dynamic_cast<TCustomForm*>(child))
            CollectActionLists(child, out);
    }
}
} // namespace

std::vector<TActionList*> TCustomForm::ActionLists() const
{
    std::vector<TActionList*> out;
    CollectActionLists(this, out);
    return out;
}

void TCustomForm::UpdateActions()
{
    if (Destroying())
        return;
    for (TActionList* list : ActionLists())
        list->UpdateActions();
}

bool TCustomForm::IsShortCut(std::uint16_t shortCut)
{
    if (shortCut == scNone || Destroying())
        return false;
    // The first taker wins: popup menus from the active control outward, then the main menu, then
    // the action lists.
    for (TControl* c = FActiveControl; c; c = c->Parent())
        if (c->PopupMenu() && c->PopupMenu()->IsShortCut(shortCut))
            return true;
    if (FMenu && FMenu->IsShortCut(shortCut))
        return true;
    for (TActionList* list : ActionLists())
        if (list->IsShortCut(shortCut))
            return true;
    return false;
}

bool TCustomForm::DialogKey(std::uint16_t key, TShiftState shift)
{
    if (key == VK_TAB) {
        // Tab counts as handled even when there is nothing to focus.
        SelectNext((shift & ssShift) == 0);
        return true;
    }
    if (key != VK_RETURN && key != VK_ESCAPE)
        return false;
    // Enter presses the focused button, else the default button; Escape
    // presses the cancel button. The focus does not move.
    if (key == VK_RETURN)
        if (auto* focused = dynamic_cast<TButtonControl*>(FActiveControl); focused && focused->IsPushButton()) {
            focused->Click();
            return true;
        }
    for (TWinControl* w : TabOrderList()) {
        auto* b = dynamic_cast<TButtonControl*>(w);
        // A hidden or disabled button is passed over, so a later default or cancel button can
        // still answer the key.
        if (!b || !b->IsShowing() || !b->IsEnabledChain())
            continue;
        if ((key == VK_RETURN && b->Default()) || (key == VK_ESCAPE && b->Cancel())) {
            b->Click();
            return true;
        }
    }
    return false;
}

// ---- TScreen ----

TCustomForm* TScreen::Forms(int index) const
{
    if (index < 0 || index >= FormCount())
        throw rtl::EInvalidOperation("Form index out of bounds (" + std::to_string(index) + ")");
    return FForms[static_cast<std::size_t>(index)];
}

TCustomForm* TScreen::FindForm(std::string_view name) const
{
    // Letter case is ignored, and of several forms with the same name the one created first is
    // found.
    for (TCustomForm* f : FForms)
        if (detail::SameTextAscii(f->Name(), name))
            return f;
    return nullptr;
}

TCustomForm* TScreen::ActiveForm() const
{
    return FShown.empty() ? nullptr : FShown.back();
}

TWinControl* TScreen::ActiveControl() const
{
    TCustomForm* f = ActiveForm();
    return f ? f->ActiveControl() : nullptr;
}

// ---- TApplication ----

namespace {
// The application while it exists: controls freed after it (static
// storage going away) have nobody to tell.
TApplication* gLiveApplication = nullptr;
} // namespace

// Lines another thread queues for the main thread.
struct TApplication::TInputQueue {
    // Lock guards Lines and Ended. Count repeats the number of lines and is stored under the lock
    // after each change, so InputPending can read it without locking.
    mutable std::mutex Lock;
    std::condition_variable Came;
    std::deque<std::string> Lines;
    std::atomic<std::size_t> Count{0};
    bool Ended = false;
};

TApplication::TApplication()
    : FDefaultAgent(std::make_unique<TDefaultUserAgent>()), FInput(std::make_unique<TInputQueue>())
{
    gLiveApplication = this;
}

TApplication::~TApplication()
{
    if (gLiveApplication == this)
        gLiveApplication = nullptr;
}

void detail::ControlGone(const TControl* control)
{
    // Controls in static storage may be destroyed after the application. Calling Application()
    // then would reach a dead object, so this pointer is asked instead.
    if (gLiveApplication)
        gLiveApplication->ControlGone(control);
}

void TApplication::ControlGone(const TControl* control)
{
    // Only addresses are compared, so the control may be partly destroyed already.
    if (FMouseControl == control)
        FMouseControl = nullptr;
    if (FHintControl == control)
        CancelHint();
}

void TApplication::SetMouseControl(TControl* control)
{
    if (control == FMouseControl)
        return;
    FMouseControl = control;
    // A hint belongs to one control, so it goes when the mouse moves to another or to none.
    if (FHintControl && FHintControl != control)
        CancelHint();
}

void TApplication::ActivateHint(const TPoint& cursorPos)
{
    if (!FShowHint || !FMouseControl || FMouseControl->Hint().empty()) {
        CancelHint();
        return;
    }
    FHintControl = FMouseControl;
    FHintText = FMouseControl->Hint();
    FHintPos = cursorPos;
}

void TApplication::CancelHint()
{
    FHintControl = nullptr;
    FHintText.clear();
    FHintPos = {};
}

void TApplication::SetShowHint(bool value)
{
    FShowHint = value;
    if (!value)
        CancelHint();
}

IUserAgent& TApplication::UserAgent()
{
    // Setting a null agent brings the default one back.
    return FAgent ? *FAgent : *FDefaultAgent;
}

void TApplication::SetUserAgent(IUserAgent* agent)
{
    FAgent = agent;
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags)
{
    // An empty caption is replaced by the application title.
    return UserAgent().MessageBox(text, caption.empty() ? FTitle : caption, flags);
}

bool TApplication::ShellOpen(const std::string& path)
{
    return UserAgent().ShellOpen(path);
}

std::string TApplication::ClipboardText()
{
    return UserAgent().ClipboardText();
}

void TApplication::SetClipboardText(const std::string& text)
{
    UserAgent().SetClipboardText(text);
}

void TApplication::Post(TCustomForm* form, const TMessage& message)
{
    FPosted.push_back(TPosted{form, message});
}

void TApplication::DropForm(TCustomForm* form)
{
    // Without this, ProcessMessages would dispatch to a form that no longer exists, or free it a
    // second time.
    FPosted.erase(std::remove_if(FPosted.begin(), FPosted.end(), [form](const TPosted& p) { return p.Form == form; }),
                  FPosted.end());
    FReleased.erase(std::remove(FReleased.begin(), FReleased.end(), form), FReleased.end());
}

void TApplication::ProcessMessages()
{
    // Messages posted while these are handled wait for the next call, so a
    // handler that posts again cannot keep this loop busy forever.
    std::size_t pending = FPosted.size();
    // A handler may destroy a form and so shrink the queue, hence the test for empty besides the
    // count.
    while (pending-- > 0 && !FPosted.empty()) {
        // Copied and removed before the dispatch, because the handler may change the queue.
        TPosted p = FPosted.front();
        FPosted.pop_front();
        p.Form->Dispatch(p.Message);
    }
    std::size_t calls = FPostedCalls.size();
    // The same limit applies: a call posted by one of these calls waits for the next round.
    while (calls-- > 0 && !FPostedCalls.empty()) {
        const std::function<void()> call = std::move(FPostedCalls.front());
        FPostedCalls.pop_front();
        call();
    }
    // Runs until the list is empty, so a form released while another is being freed goes in the
    // same round.
    while (!FReleased.empty()) {
        TCustomForm* form = FReleased.front();
        FReleased.erase(FReleased.begin());
        // Drop duplicates before freeing (Release may have been called twice).
        FReleased.erase(std::remove(FReleased.begin(), FReleased.end(), form), FReleased.end());
        TComponentDeleter{}(form);
    }
    RunDueTimers();
}

void TApplication::PostCall(std::function<void()> call)
{
    // An empty function is dropped here, since calling it later would throw.
    if (call)
        FPostedCalls.push_back(std::move(call));
}

// ---- input from another thread

void TApplication::QueueInput(std::string line)
{
    {
        const std::lock_guard<std::mutex> hold(FInput->Lock);
        FInput->Lines.push_back(std::move(line));
        FInput->Count.store(FInput->Lines.size());
    }
    // Notified after the lock is released, so the woken thread does not have to wait for it.
    FInput->Came.notify_all();
}

void TApplication::EndInput()
{
    {
        const std::lock_guard<std::mutex> hold(FInput->Lock);
        // Lines already queued can still be taken after the end is marked.
        FInput->Ended = true;
    }
    FInput->Came.notify_all();
}

bool TApplication::InputPending() const
{
    // A cheap test that may lag a moment behind the other thread; the lines themselves are read
    // under the lock.
    return FInput->Count.load(std::memory_order_relaxed) > 0;
}

std::optional<std::string> TApplication::TakeInput(int waitMs)
{
    std::unique_lock<std::mutex> hold(FInput->Lock);
    // Zero or less does not wait. Otherwise the wait ends with a line, the end of input or the
    // timeout, and the condition guards against waking for nothing.
    if (waitMs > 0)
        FInput->Came.wait_for(hold, std::chrono::milliseconds(waitMs),
                              [this] { return !FInput->Lines.empty() || FInput->Ended; });
    if (FInput->Lines.empty())
        return std::nullopt;
    std::string line = std::move(FInput->Lines.front());
    FInput->Lines.pop_front();
    FInput->Count.store(FInput->Lines.size());
    return line;
}

bool TApplication::InputEnded() const
{
    const std::lock_guard<std::mutex> hold(FInput->Lock);
    // True once the end is marked and the last line has been taken.
    return FInput->Ended && FInput->Lines.empty();
}

void TApplication::SetSafePointHandler(std::function<bool(const std::string&)> handler)
{
    FSafePointHandler = std::move(handler);
}

void TApplication::SafePoint()
{
    // FInSafePoint keeps a handler that reaches a safe point itself from starting over with the
    // same line.
    if (!FSafePointHandler || FInSafePoint || !InputPending())
        return;
    FInSafePoint = true;
    // Resets the flag on every way out, including an exception from the handler.
    struct Leave {
        bool& F;
        ~Leave() { F = false; }
    } leave{FInSafePoint};
    for (;;) {
        std::string line;
        {
            const std::lock_guard<std::mutex> hold(FInput->Lock);
            if (FInput->Lines.empty())
                return;
            // Copied, not removed: a line the handler declines stays at the front for TakeInput.
            line = FInput->Lines.front();
        }
        // The handler runs without the lock: the other thread queues on.
        if (!FSafePointHandler(line))
            return;
        const std::lock_guard<std::mutex> hold(FInput->Lock);
        // QueueInput adds at the back, so the front is still the line just handled, provided the
        // handler took none itself.
        FInput->Lines.pop_front();
        FInput->Count.store(FInput->Lines.size());
    }
}

void TApplication::RegisterTimer(TTimer* timer)
{
    // A timer registered twice is listed once.
    if (std::find(FTimers.begin(), FTimers.end(), timer) == FTimers.end())
        FTimers.push_back(timer);
}

void TApplication::UnregisterTimer(TTimer* timer)
{
    FTimers.erase(std::remove(FTimers.begin(), FTimers.end(), timer), FTimers.end());
}

void TApplication::RunDueTimers()
{
    // OnTimer may create or free timers. The copy keeps the loop valid, and the lookup skips
    // timers freed meanwhile; new ones wait for the next round.
    auto timers = FTimers;
    for (TTimer* t : timers)
        if (std::find(FTimers.begin(), FTimers.end(), t) != FTimers.end())
            t->CheckDue();
}

TScreen& Screen()
{
    static TScreen screen;
    return screen;
}

TApplication& Application()
{
    // Built at the first call and destroyed at program exit, which is why ControlGone goes through
    // gLiveApplication.
    static TApplication application;
    return application;
}

} // namespace vcl

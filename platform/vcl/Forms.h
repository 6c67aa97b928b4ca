// Forms, the screen and the application.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/vcl/Controls.h"

namespace vcl {

class TMainMenu;
class TActionList;
class TBasicAction;
class IUserAgent;
class TTimer;

using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
                       mrAll = 8, mrNoToAll = 9, mrYesToAll = 10;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TSysCommandEvent = std::function<void(TObject* Sender, unsigned Command)>;
// A message handler: Handled = true stops the default dispatch.
struct TMessage {
    unsigned Msg = 0;
    std::intptr_t WParam = 0;
    std::intptr_t LParam = 0;
    std::intptr_t Result = 0;
};
using TMessageEvent = std::function<void(TObject* Sender, TMessage& Message, bool& Handled)>;

constexpr unsigned WM_SYSCOMMAND = 0x0112;
constexpr unsigned WM_CLOSE = 0x0010;
constexpr unsigned WM_USER = 0x0400;
constexpr unsigned SC_CLOSE = 0xF060, SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030, SC_RESTORE = 0xF120, SC_MOVE = 0xF010,
                   SC_SIZE = 0xF000;

struct TSizeConstraints {
    int MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0; // 0 = no limit
};

struct TSystemMenuItem {
    unsigned Command = 0;
    std::string Caption; // empty for a separator
};

class TCustomForm : public TWinControl {
public:
    explicit TCustomForm(TComponent* AOwner = nullptr);
    ~TCustomForm() override;

    void AfterConstruction() override; // fires OnCreate once
    void BeforeDestruction() override; // fires OnDestroy once

    // The focused control of this form; setting it moves the focus
    // (OnExit/OnEnter) when the form is shown. Raises EInvalidOperation for
    // a control that cannot take the focus.
    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* control);
    // Focus moves inside the form, with the exit and enter chains.
    void FocusControl(TWinControl* control);
    // Drops the focus from a control that goes hidden, disabled or away.
    void DefocusControl(TControl* control);
    // Focuses the first focusable control in tab order.
    void SelectFirst();
    // Moves the focus to the next (or previous) control in tab order.
    void SelectNext(bool forward = true);

    void SetVisible(bool value) override;
    void Show();
    void Hide();
    // OnCloseQuery (may refuse), then OnClose with its action: caHide hides,
    // caFree frees the form later (in ProcessMessages), caMinimize
    // minimises, caNone keeps it. While modal, Close sets mrCancel.
    void Close();
    bool CloseQuery();
    // Shows the form modally through the application's user agent and gives
    // its modal result; the agent acts on the form.
    TModalResult ShowModal();
    bool Modal() const { return FModal; }
    TModalResult ModalResult() const { return FModalResult; }
    // A value other than mrNone set while modal ends the modal state once the
    // handler that set it has returned (a button's OnClick may still reset
    // it to mrNone): the user's actions and ShowModal call CheckModalEnd.
    void SetModalResult(TModalResult value) { FModalResult = value; }
    // Ends the modal state when ModalResult is set: OnCloseQuery may refuse
    // and OnClose may answer caNone (both put ModalResult back to mrNone).
    void CheckModalEnd();
    bool ModalEnded() const { return FModalEnded; }
    // Frees the form from the message queue (as Release does).
    void Release();

    bool Active() const;
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState v) { FWindowState = v; }
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle v) { FBorderStyle = v; }
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition v) { FPosition = v; }
    TSizeConstraints& Constraints() { return FConstraints; }
    void SetBounds(int left, int top, int width, int height) override;
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool v) { FKeyPreview = v; }
    TMainMenu* Menu() const { return FMenu; }
    void SetMenu(TMainMenu* menu);

    // The system menu: items inserted before a command; commands dispatched
    // as WM_SYSCOMMAND to OnSysCommand (SC_CLOSE closes the form).
    const std::vector<TSystemMenuItem>& SystemMenu() const { return FSystemMenu; }
    void InsertSystemMenuItem(unsigned beforeCommand, unsigned command, const std::string& caption);
    void SysCommand(unsigned command);

    // Messages: Perform dispatches now; PostMessage queues for
    // Application.ProcessMessages.
    std::intptr_t Perform(unsigned msg, std::intptr_t wparam = 0, std::intptr_t lparam = 0);
    void PostMessage(unsigned msg, std::intptr_t wparam = 0, std::intptr_t lparam = 0);
    virtual void Dispatch(TMessage& message);

    // Every OnUpdate of the actions of this form's action lists (the idle pass).
    void UpdateActions();
    // The action lists this form and what it owns hold.
    std::vector<TActionList*> ActionLists() const;
    // A shortcut pressed on the form: the focused control's popup menus, the
    // main menu, then the action lists. True when something ran.
    bool IsShortCut(std::uint16_t shortCut);
    // Enter and Escape for the default and cancel buttons, Tab moves.
    bool DialogKey(std::uint16_t key, TShiftState shift);

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnDestroy;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TSysCommandEvent OnSysCommand;
    TMessageEvent OnMessage;

    void Notification(TComponent* component, TOperation operation) override;

private:
    void SetFocusedControl(TWinControl* control);
    std::vector<TWinControl*> FocusableControls() const;

    TWinControl* FActiveControl = nullptr;
    // The control that got OnEnter; differs from FActiveControl while hidden.
    TWinControl* FFocusedControl = nullptr;
    std::uint64_t FFocusGeneration = 0;
    bool FModalEnded = false;
    bool FFreeAfterModal = false;
    TMainMenu* FMenu = nullptr;
    bool FCreated = false;
    bool FDestroyFired = false;
    bool FModal = false;
    bool FKeyPreview = false;
    TModalResult FModalResult = mrNone;
    TWindowState FWindowState = TWindowState::wsNormal;
    TFormBorderStyle FBorderStyle = TFormBorderStyle::bsSizeable;
    TPosition FPosition = TPosition::poDesigned;
    TSizeConstraints FConstraints;
    std::vector<TSystemMenuItem> FSystemMenu;
};

class TForm : public TCustomForm {
public:
    using TCustomForm::TCustomForm;
};

// Frames: a container of controls owned and built like a form, placed on one.
class TFrame : public TWinControl {
public:
    using TWinControl::TWinControl;
};

// Creates a form (of any constructor arguments), fires its OnCreate and
// hands it over: held by the caller, freed with OnDestroy.
template <class T, class... Args>
TOwnedPtr<T> CreateForm(Args&&... args)
{
    return MakeComponent<T>(std::forward<Args>(args)...);
}

// The same for a form with an owner, which frees it: gives a plain pointer.
template <class T, class... Args>
T* CreateOwnedForm(TComponent* owner, Args&&... args)
{
    T* form = new T(owner, std::forward<Args>(args)...);
    form->AfterConstruction();
    return form;
}

// The open forms.
class TScreen {
public:
    int FormCount() const { return static_cast<int>(FForms.size()); }
    TCustomForm* Forms(int index) const;
    TCustomForm* FindForm(std::string_view name) const;
    template <class T>
    T* FindForm() const
    {
        for (TCustomForm* f : FForms)
            if (auto* t = dynamic_cast<T*>(f))
                return t;
        return nullptr;
    }
    // The visible forms, in the order they were shown (the last is active).
    TCustomForm* ActiveForm() const;
    TWinControl* ActiveControl() const;

private:
    friend class TCustomForm;
    std::vector<TCustomForm*> FForms;
    std::vector<TCustomForm*> FShown;
};

class TApplication {
public:
    TApplication();
    ~TApplication();

    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& v) { FTitle = v; }

    // Delivers the posted messages and calls, frees released forms and runs
    // the timers that are due on the application clock.
    void ProcessMessages();
    // Queues a call for the next ProcessMessages (after the messages posted
    // before it); a call posted while the calls run waits for the next one.
    void PostCall(std::function<void()> call);

    // The user agent that answers whatever waits for a person. The
    // application starts with a default agent that answers Cancel/No.
    IUserAgent& UserAgent();
    // Installs an agent (not owned); nullptr returns to the default one.
    void SetUserAgent(IUserAgent* agent);
    IUserAgent* InstalledUserAgent() const { return FAgent; }

    // A message box through the user agent (flags and results as Windows).
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags);

    // The shell's "open" of a document, through the user agent.
    bool ShellOpen(const std::string& path);

    // Text clipboard, through the user agent.
    std::string ClipboardText();
    void SetClipboardText(const std::string& text);

    // The control the mouse is over (the last one vcl::user::MouseMove
    // moved it to), or nullptr. Moving to another control takes down a
    // hint shown for the previous one.
    TControl* MouseControl() const { return FMouseControl; }
    void SetMouseControl(TControl* control);

    // The hint window. ActivateHint shows the hint of the control the mouse
    // is over at a point of the screen: the control's Hint as it reads at
    // that moment, whole; a control without hint text shows none (and
    // takes down the one shown). CancelHint takes it down; so do a move to
    // another control and freeing the control. With ShowHint off (the
    // application's switch, on by default) no hint shows.
    void ActivateHint(const TPoint& cursorPos);
    void CancelHint();
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool value);
    // What the hint window shows now.
    bool HintShown() const { return FHintControl != nullptr; }
    TControl* HintControl() const { return FHintControl; }
    const std::string& HintText() const { return FHintText; }
    TPoint HintPos() const { return FHintPos; }

    // ---- Input read on another thread (the terminal, while the main thread
    // works): queued here in the order it came, taken on the main thread.
    // Any thread:
    void QueueInput(std::string line);
    // No more input will come.
    void EndInput();
    bool InputPending() const;
    // The main thread: the next line, waiting up to `waitMs` for one;
    // nullopt when none came in that time or the input has ended.
    std::optional<std::string> TakeInput(int waitMs);
    // Ended, and every line taken.
    bool InputEnded() const;
    // A long pass of the main thread (a re-filter over many rows) offers a
    // safe point: the line at the head of the queue goes to the handler,
    // which runs it there when it may (a change of an edit's text) and
    // answers true, or answers false and the line waits for the main loop.
    // Lines are taken in order: the first that waits stops the others.
    void SetSafePointHandler(std::function<bool(const std::string&)> handler);
    void SafePoint();

    // Timers register themselves here.
    void RegisterTimer(TTimer* timer);
    void UnregisterTimer(TTimer* timer);
    void RunDueTimers();

    // A control is being freed: it is no longer under the mouse nor hinted.
    void ControlGone(const TControl* control);

private:
    friend class TCustomForm;
    struct TPosted {
        TCustomForm* Form;
        TMessage Message;
    };
    void Post(TCustomForm* form, const TMessage& message);
    void DropForm(TCustomForm* form);

    std::string FTitle;
    std::deque<TPosted> FPosted;
    std::deque<std::function<void()>> FPostedCalls;
    std::vector<TCustomForm*> FReleased;
    std::unique_ptr<IUserAgent> FDefaultAgent;
    IUserAgent* FAgent = nullptr;
    std::vector<TTimer*> FTimers;
    TControl* FMouseControl = nullptr;
    TControl* FHintControl = nullptr;
    std::string FHintText;
    TPoint FHintPos;
    bool FShowHint = true;

    struct TInputQueue;
    std::unique_ptr<TInputQueue> FInput;
    std::function<bool(const std::string&)> FSafePointHandler;
    bool FInSafePoint = false;
};

TScreen& Screen();
TApplication& Application();

namespace detail {
// Tells the application (while it exists) that a control is being freed.
void ControlGone(const TControl* control);
} // namespace detail

} // namespace vcl

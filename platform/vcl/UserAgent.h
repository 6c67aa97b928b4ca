// The user agent: everything that waits for a person goes through it.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vcl {

class TCustomForm;
class TOpenDialog;

// Message box flags and results, with the values of the Windows API.
constexpr unsigned MB_OK = 0x00, MB_OKCANCEL = 0x01, MB_ABORTRETRYIGNORE = 0x02, MB_YESNOCANCEL = 0x03, MB_YESNO = 0x04,
                   MB_RETRYCANCEL = 0x05;
constexpr unsigned MB_ICONERROR = 0x10, MB_ICONHAND = 0x10, MB_ICONSTOP = 0x10, MB_ICONQUESTION = 0x20,
                   MB_ICONWARNING = 0x30, MB_ICONEXCLAMATION = 0x30, MB_ICONINFORMATION = 0x40, MB_ICONASTERISK = 0x40;
constexpr unsigned MB_DEFBUTTON1 = 0x000, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200;
constexpr unsigned MB_TASKMODAL = 0x2000; // modal to every window of the application
constexpr unsigned MB_TYPEMASK = 0x0F, MB_ICONMASK = 0xF0;
constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;

// The buttons a box of these flags offers, in order.
std::vector<int> MessageBoxButtons(unsigned flags);

class IUserAgent {
public:
    virtual ~IUserAgent() = default;
    // Shows a message box and gives the button pressed (IDOK, IDYES ...).
    virtual int MessageBox(const std::string& text, const std::string& caption, unsigned flags) = 0;
    // Acts on a form shown modally and gives its modal result. The form is
    // visible and modal while this runs; the agent ends it by setting the
    // form's ModalResult (pressing a button with a ModalResult, closing it)
    // or by returning a result.
    virtual int ShowModal(TCustomForm& form) = 0;
    // File dialogs: true and the chosen name, or false when cancelled.
    virtual std::optional<std::string> OpenFile(const TOpenDialog& dialog) = 0;
    virtual std::optional<std::string> SaveFile(const TOpenDialog& dialog) = 0;
    // The shell's "open" of a document with its associated program.
    virtual bool ShellOpen(const std::string& path) = 0;
    virtual std::string ClipboardText() = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
};

// One box as the agent saw it.
struct TMessageRecord {
    std::string Text;
    std::string Caption;
    unsigned Flags = 0;
    int Answer = 0;
};

// The agent with no script: answers Cancel (or No, or OK for a box with only
// OK), cancels modal forms and file dialogs, refuses shell opens, and
// records what it saw. The clipboard lives in memory.
class TDefaultUserAgent : public IUserAgent {
public:
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
    int ShowModal(TCustomForm& form) override;
    std::optional<std::string> OpenFile(const TOpenDialog& dialog) override;
    std::optional<std::string> SaveFile(const TOpenDialog& dialog) override;
    bool ShellOpen(const std::string& path) override;
    std::string ClipboardText() override { return FClipboard; }
    void SetClipboardText(const std::string& text) override { FClipboard = text; }

    const std::vector<TMessageRecord>& Messages() const { return FMessages; }
    const std::vector<std::string>& ModalForms() const { return FModalForms; }
    const std::vector<std::string>& ShellOpened() const { return FShellOpened; }

    // The answer of the default agent to a box of these flags.
    static int DefaultAnswer(unsigned flags);

protected:
    std::vector<TMessageRecord> FMessages;
    std::vector<std::string> FModalForms;
    std::vector<std::string> FShellOpened;
    std::string FClipboard;
};

// Raised by the scripted agent on a box, a modal form or a dialog that the
// script did not expect; also kept for Verify().
class EUnexpectedUserAction : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The agent tests install: every box must be expected in turn. A box that
// does not match the next expectation is recorded as a failure and raises
// EUnexpectedUserAction so the code path stops there. Verify() raises when
// any failure was recorded or an expected box never came.
class TScriptedUserAgent : public IUserAgent {
public:
    // The next box must contain `text` (or equal it with ExpectExactMessage)
    // and is answered with `button`.
    TScriptedUserAgent& ExpectMessage(const std::string& text, int button = IDOK);
    TScriptedUserAgent& ExpectExactMessage(const std::string& text, int button = IDOK);
    // A modal form by name: the handler acts on it and gives the modal result
    // (mrNone keeps whatever ModalResult the handler set on the form, and
    // Cancel if none). Handlers stay until replaced and may serve many times.
    TScriptedUserAgent& OnModal(const std::string& formName, std::function<int(TCustomForm&)> handler);
    // The next open/save dialog gives this name (std::nullopt: cancelled).
    TScriptedUserAgent& ExpectOpenFile(std::optional<std::string> fileName);
    TScriptedUserAgent& ExpectSaveFile(std::optional<std::string> fileName);
    // Shell opens succeed unless this says otherwise.
    TScriptedUserAgent& SetShellOpenResult(bool result);

    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
    int ShowModal(TCustomForm& form) override;
    std::optional<std::string> OpenFile(const TOpenDialog& dialog) override;
    std::optional<std::string> SaveFile(const TOpenDialog& dialog) override;
    bool ShellOpen(const std::string& path) override;
    std::string ClipboardText() override { return FClipboard; }
    void SetClipboardText(const std::string& text) override { FClipboard = text; }

    // Raises EUnexpectedUserAction listing the failures and the expectations
    // still pending; does nothing when all went as scripted.
    void Verify() const;
    bool AllDone() const;
    const std::vector<std::string>& Failures() const { return FFailures; }
    const std::vector<TMessageRecord>& Messages() const { return FMessages; }
    const std::vector<std::string>& ModalForms() const { return FModalForms; }
    const std::vector<std::string>& ShellOpened() const { return FShellOpened; }
    // Drops pending expectations and recorded failures.
    void Reset();

private:
    struct TExpectedBox {
        std::string Text;
        bool Exact = false;
        int Button = IDOK;
    };
    [[noreturn]] void Fail(const std::string& what);

    std::vector<TExpectedBox> FBoxes;
    std::size_t FNextBox = 0;
    std::map<std::string, std::function<int(TCustomForm&)>> FModalHandlers;
    std::vector<std::optional<std::string>> FOpenFiles, FSaveFiles;
    std::size_t FNextOpen = 0, FNextSave = 0;
    bool FShellOpenResult = true;
    std::vector<std::string> FFailures;
    std::vector<TMessageRecord> FMessages;
    std::vector<std::string> FModalForms;
    std::vector<std::string> FShellOpened;
    std::string FClipboard;
};

// Installs an agent on the application for the lifetime of this guard.
class TUserAgentScope {
public:
    explicit TUserAgentScope(IUserAgent& agent);
    ~TUserAgentScope();
    TUserAgentScope(const TUserAgentScope&) = delete;
    TUserAgentScope& operator=(const TUserAgentScope&) = delete;

private:
    IUserAgent* FPrevious;
};

} // namespace vcl

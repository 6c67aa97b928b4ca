/*
 * Answers message boxes, modal forms, file dialogs and shell opens in place of a person. The
 * default agent backs out of each request and records what it saw, except file dialogs, which it
 * just cancels. The scripted agent keeps queues of expected boxes and file names, each with a
 * cursor that moves on only when a request is accepted. Anything unexpected goes through Fail,
 * which records the failure and throws. A test queues its expectations, installs the agent through
 * the scope guard, runs the code and then calls Verify.
 */
#include "platform/vcl/UserAgent.h"

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"

namespace vcl {

// The mask drops icon and default-button bits: 0x24 (question icon, yes/no) becomes 0x04 and gives
// {IDYES, IDNO}. An unknown type falls back to OK, so the list is never empty; DefaultAnswer
// relies on that.
std::vector<int> MessageBoxButtons(unsigned flags)
{
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

namespace {
std::string DescribeBox(const std::string& text, const std::string& caption, unsigned flags)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", flags);
    return "message box \"" + text + "\" (caption \"" + caption + "\", flags " + buf + ")";
}
} // namespace

// ---- TDefaultUserAgent ----

int TDefaultUserAgent::DefaultAnswer(unsigned flags)
{
    // The outer loop sets the preference, not the order of the buttons: yes/no/cancel gives
    // Cancel, yes/no gives No, abort/retry/ignore gives Abort. A box with just OK matches none and
    // takes its front button.
    auto buttons = MessageBoxButtons(flags);
    for (int b : {IDCANCEL, IDNO, IDABORT})
        for (int offered : buttons)
            if (offered == b)
                return b;
    return buttons.front();
}

int TDefaultUserAgent::MessageBox(const std::string& text, const std::string& caption, unsigned flags)
{
    int answer = DefaultAnswer(flags);
    FMessages.push_back({text, caption, flags, answer});
    return answer;
}

int TDefaultUserAgent::ShowModal(TCustomForm& form)
{
    FModalForms.push_back(form.Name());
    return mrCancel;
}

std::optional<std::string> TDefaultUserAgent::OpenFile(const TOpenDialog&)
{
    return std::nullopt;
}
std::optional<std::string> TDefaultUserAgent::SaveFile(const TOpenDialog&)
{
    return std::nullopt;
}

bool TDefaultUserAgent::ShellOpen(const std::string& path)
{
    FShellOpened.push_back(path);
    return false;
}

// ---- TScriptedUserAgent ----

TScriptedUserAgent& TScriptedUserAgent::ExpectMessage(const std::string& text, int button)
{
    FBoxes.push_back({text, false, button});
    return *this;
}

TScriptedUserAgent& TScriptedUserAgent::ExpectExactMessage(const std::string& text, int button)
{
    FBoxes.push_back({text, true, button});
    return *this;
}

TScriptedUserAgent& TScriptedUserAgent::OnModal(const std::string& formName, std::function<int(TCustomForm&)> handler)
{
    // Assignment replaces an earlier handler for the same form name.
    FModalHandlers[formName] = std::move(handler);
    return *this;
}

TScriptedUserAgent& TScriptedUserAgent::ExpectOpenFile(std::optional<std::string> fileName)
{
    FOpenFiles.push_back(std::move(fileName));
    return *this;
}

TScriptedUserAgent& TScriptedUserAgent::ExpectSaveFile(std::optional<std::string> fileName)
{
    FSaveFiles.push_back(std::move(fileName));
    return *this;
}

TScriptedUserAgent& TScriptedUserAgent::SetShellOpenResult(bool result)
{
    FShellOpenResult = result;
    return *this;
}

void TScriptedUserAgent::Fail(const std::string& what)
{
    // Recorded before the throw, so Verify still reports the failure when the code under test
    // swallows the exception.
    FFailures.push_back(what);
    throw EUnexpectedUserAction(what);
}

int TScriptedUserAgent::MessageBox(const std::string& text, const std::string& caption, unsigned flags)
{
    // Fail does not return, so the indexing below is reached only with an expectation left. A
    // refused box is logged with answer 0, which is no button value.
    if (FNextBox >= FBoxes.size()) {
        FMessages.push_back({text, caption, flags, 0});
        Fail("unexpected " + DescribeBox(text, caption, flags));
    }
    const TExpectedBox& e = FBoxes[FNextBox];
    bool matches = e.Exact ? text == e.Text : text.find(e.Text) != std::string::npos;
    if (!matches) {
        FMessages.push_back({text, caption, flags, 0});
        Fail("unexpected " + DescribeBox(text, caption, flags) + " while expecting \"" + e.Text + "\"");
    }
    auto buttons = MessageBoxButtons(flags);
    bool offered = false;
    for (int b : buttons)
        offered = offered || b == e.Button;
    // An answer the box does not offer fails too: IDOK scripted for a yes/no box is refused. The
    // cursor stays put, so this expectation remains pending.
    if (!offered) {
        FMessages.push_back({text, caption, flags, 0});
        Fail("the scripted answer " + std::to_string(e.Button) + " is not a button of " +
             DescribeBox(text, caption, flags));
    }
    ++FNextBox;
    FMessages.push_back({text, caption, flags, e.Button});
    return e.Button;
}

int TScriptedUserAgent::ShowModal(TCustomForm& form)
{
    FModalForms.push_back(form.Name());
    auto it = FModalHandlers.find(form.Name());
    if (it == FModalHandlers.end())
        Fail("unexpected modal form " + form.Name());
    auto handler = it->second; // the handler may replace itself
    int result = handler(form);
    // A nonzero handler result wins over the form's own ModalResult, which is read only after
    // mrNone.
    if (result == mrNone)
        return form.ModalResult() != mrNone ? form.ModalResult() : mrCancel;
    return result;
}

std::optional<std::string> TScriptedUserAgent::OpenFile(const TOpenDialog& dialog)
{
    if (FNextOpen >= FOpenFiles.size())
        Fail("unexpected open dialog (filter \"" + dialog.Filter() + "\")");
    // An entry holding std::nullopt also uses up its turn; it stands for a cancelled dialog, not
    // for a missing expectation.
    return FOpenFiles[FNextOpen++];
}

std::optional<std::string> TScriptedUserAgent::SaveFile(const TOpenDialog& dialog)
{
    if (FNextSave >= FSaveFiles.size())
        Fail("unexpected save dialog (filter \"" + dialog.Filter() + "\")");
    return FSaveFiles[FNextSave++];
}

bool TScriptedUserAgent::ShellOpen(const std::string& path)
{
    FShellOpened.push_back(path);
    return FShellOpenResult;
}

bool TScriptedUserAgent::AllDone() const
{
    // Modal handlers that never ran do not count as pending.
    return FFailures.empty() && FNextBox == FBoxes.size() && FNextOpen == FOpenFiles.size() &&
           FNextSave == FSaveFiles.size();
}

void TScriptedUserAgent::Verify() const
{
    if (AllDone())
        return;
    std::string report;
    for (const auto& f : FFailures)
        report += f + "\n";
    for (std::size_t i = FNextBox; i < FBoxes.size(); ++i)
        report += "expected message box \"" + FBoxes[i].Text + "\" never came\n";
    if (FNextOpen < FOpenFiles.size())
        report += "an expected open dialog never came\n";
    if (FNextSave < FSaveFiles.size())
        report += "an expected save dialog never came\n";
    throw EUnexpectedUserAction(report);
}

void TScriptedUserAgent::Reset()
{
    // Modal handlers, the shell result, the clipboard and the records of boxes, forms and shell
    // opens stay.
    FBoxes.clear();
    FNextBox = 0;
    FOpenFiles.clear();
    FSaveFiles.clear();
    FNextOpen = FNextSave = 0;
    FFailures.clear();
}

// ---- TUserAgentScope ----

TUserAgentScope::TUserAgentScope(IUserAgent& agent) : FPrevious(Application().InstalledUserAgent())
{
    // The previous agent was read in the initializer, before this call replaces it. Only pointers
    // are kept, so the agent must outlive the guard, and nested guards must end in reverse order.
    Application().SetUserAgent(&agent);
}

TUserAgentScope::~TUserAgentScope()
{
    Application().SetUserAgent(FPrevious);
}

} // namespace vcl

/*
 * Answers the user interface's requests from a terminal, so a program can run with nobody
 * clicking. A message box takes its answer from a queue first, then from a typed reply, and
 * otherwise from the default for its flags. Modal forms go to a runner if one is set; without one
 * they are cancelled, as file dialogs are, and documents are not opened. Apart from forms given to
 * the runner, each request leaves one output line with its outcome. Queued answers that do not fit
 * are collected until the caller takes them.
 */
#include "host/Agent.h"

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"

#include <algorithm>
#include <cctype>
#include <iostream>

namespace hostapp {

namespace {

struct TButtonName {
    int Button;
    const char* Name;
};
// Searched in both directions, by name and by number; a button missing here can be shown only as
// its number and cannot be typed.
constexpr TButtonName kButtons[] = {
    {vcl::IDOK, "OK"},       {vcl::IDCANCEL, "Cancel"}, {vcl::IDYES, "Yes"},       {vcl::IDNO, "No"},
    {vcl::IDABORT, "Abort"}, {vcl::IDRETRY, "Retry"},   {vcl::IDIGNORE, "Ignore"},
};

bool SameAscii(std::string_view a, std::string_view b)
{
    // The size test comes first because std::equal reads as many characters of b as a has. The
    // casts matter since tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string ButtonList(const std::vector<int>& buttons)
{
    std::string text;
    for (int button : buttons) {
        if (!text.empty())
            text += '/';
        text += TTerminalUserAgent::ButtonName(button);
    }
    return text;
}

// Text made only of spaces comes back empty, which Ask treats as a bare Enter.
std::string Trim(std::string text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    return text.substr(start);
}

} // namespace

// Keeps a logged request on one line. A CR LF pair becomes a single space, so a CR LF b LF c turns
// into "a b c".
std::string OneLine(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            result += ' ';
        } else if (c == '\n') {
            result += ' ';
        } else {
            result += c;
        }
    }
    return result;
}

// Ignores case and looks at every known button, so the caller must still check that the box offers
// the one found.
std::optional<int> TTerminalUserAgent::ButtonFromName(std::string_view name)
{
    for (const TButtonName& button : kButtons)
        if (SameAscii(name, button.Name))
            return button.Button;
    return std::nullopt;
}

std::string TTerminalUserAgent::ButtonName(int button)
{
    for (const TButtonName& known : kButtons)
        if (known.Button == button)
            return known.Name;
    return std::to_string(button);
}

std::vector<std::string> TTerminalUserAgent::TakeFailures()
{
    std::vector<std::string> failures;
    // The swap leaves the member empty, so each failure is handed out once.
    failures.swap(FFailures);
    return failures;
}

// Repeats until the reply names an offered button. An empty result means there is no way to ask or
// the input has ended, and the caller then keeps its default.
std::optional<int> TTerminalUserAgent::Ask(const std::string& prompt, const std::vector<int>& buttons)
{
    if (!FAsk)
        return std::nullopt;
    for (;;) {
        std::cout << prompt << " ? " << std::flush;
        const std::optional<std::string> typed = FAsk();
        if (!typed)
            return std::nullopt;
        const std::string line = Trim(*typed);
        // A bare Enter is enough when there is only one choice; with several it asks again.
        if (line.empty() && buttons.size() == 1)
            return buttons.front();
        if (const auto button = ButtonFromName(line);
            button && std::find(buttons.begin(), buttons.end(), *button) != buttons.end())
            return button;
        std::cout << "answer one of: " << ButtonList(buttons) << '\n';
    }
}

int TTerminalUserAgent::MessageBox(const std::string& text, const std::string& caption, unsigned flags)
{
    const std::vector<int> buttons = vcl::MessageBoxButtons(flags);
    const std::string shown = "message: " + OneLine(text) + " [" + ButtonList(buttons) + "]";
    // Stays in force unless a fitting queued answer or a typed one replaces it.
    int answer = vcl::TDefaultUserAgent::DefaultAnswer(flags);
    if (!FAnswers.empty()) {
        const int queued = FAnswers.front();
        // Removed even if it does not fit, so one wrong entry is not tried again on the next box.
        // That box then gets the default and a recorded failure, without a prompt.
        FAnswers.pop_front();
        if (std::find(buttons.begin(), buttons.end(), queued) != buttons.end())
            answer = queued;
        else
            FFailures.push_back("the answer " + ButtonName(queued) + " does not fit the message \"" + OneLine(text) +
                                "\" [" + ButtonList(buttons) + "]");
    } else if (const auto asked = Ask(shown, buttons)) {
        answer = *asked;
    }
    FOutput.Line(shown + " -> " + ButtonName(answer));
    return answer;
}

int TTerminalUserAgent::ShowModal(vcl::TCustomForm& form)
{
    // The runner's result is returned as it is, and no line is written here.
    if (FModalRunner)
        return FModalRunner(form);
    FOutput.Line("modal: " + OneLine(form.Caption()) + " -> Cancel");
    return vcl::mrCancel;
}

std::optional<std::string> TTerminalUserAgent::OpenFile(const vcl::TOpenDialog& dialog)
{
    FOutput.Line("dialog: open file \"" + OneLine(dialog.Title()) + "\" -> Cancel");
    return std::nullopt;
}

std::optional<std::string> TTerminalUserAgent::SaveFile(const vcl::TOpenDialog& dialog)
{
    FOutput.Line("dialog: save file \"" + OneLine(dialog.Title()) + "\" -> Cancel");
    return std::nullopt;
}

bool TTerminalUserAgent::ShellOpen(const std::string& path)
{
    // A terminal has no program to show a document with.
    FOutput.Line("open: " + path + " -> not opened");
    return false;
}

} // namespace hostapp

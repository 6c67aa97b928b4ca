// The user on the terminal: message boxes print as
//     message: <text> [<buttons>] -> <answer>
// and take their answer from the queue the script fills (`answer Yes`); a
// box with nothing queued takes Cancel or No (OK when it offers only OK),
// or asks on an interactive terminal. Modal windows are handed to the
// modal runner, which drives them with the next script commands.
#pragma once

#include "host/Output.h"
#include "platform/vcl/UserAgent.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hostapp {

class TTerminalUserAgent : public vcl::IUserAgent {
public:
    // Runs a modal form until it closes; gives its modal result.
    using TModalRunner = std::function<int(vcl::TCustomForm& form)>;

    // Gives the next line a person types, nullopt at the end of the input.
    using TAskLine = std::function<std::optional<std::string>()>;

    // ask: where to read answers when nothing is queued (empty: never ask).
    explicit TTerminalUserAgent(TOutput& output, TAskLine ask = {}) : FOutput(output), FAsk(std::move(ask)) {}

    void QueueAnswer(int button) { FAnswers.push_back(button); }
    std::size_t PendingAnswers() const { return FAnswers.size(); }
    void SetModalRunner(TModalRunner runner) { FModalRunner = std::move(runner); }
    void SetAsk(TAskLine ask) { FAsk = std::move(ask); }

    // Answers that did not fit their box since the last call ("Yes" queued
    // for a box offering only OK); the script fails on them.
    std::vector<std::string> TakeFailures();

    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
    int ShowModal(vcl::TCustomForm& form) override;
    std::optional<std::string> OpenFile(const vcl::TOpenDialog& dialog) override;
    std::optional<std::string> SaveFile(const vcl::TOpenDialog& dialog) override;
    bool ShellOpen(const std::string& path) override;
    std::string ClipboardText() override { return FClipboard; }
    void SetClipboardText(const std::string& text) override { FClipboard = text; }

    // "OK", "Cancel", "Yes", "No", "Abort", "Retry", "Ignore" (any case) and back.
    static std::optional<int> ButtonFromName(std::string_view name);
    static std::string ButtonName(int button);

private:
    std::optional<int> Ask(const std::string& prompt, const std::vector<int>& buttons);

    TOutput& FOutput;
    TAskLine FAsk;
    std::deque<int> FAnswers;
    TModalRunner FModalRunner;
    std::vector<std::string> FFailures;
    std::string FClipboard;
};

// The text on one line: line breaks become blanks.
std::string OneLine(std::string_view text);

} // namespace hostapp

// Script lines: one command a line, arguments split at blanks, double
// quotes around an argument keep its blanks ("" inside quotes is one
// quote), a line whose first non-blank character is `#` is a comment.
#pragma once

#include <atomic>
#include <functional>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace hostapp {

// A script line or a command the host cannot run as written (exit code 2).
class EUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The arguments of a line; empty for a blank line or a comment. Raises
// EUsageError for an unterminated quote.
std::vector<std::string> SplitArguments(std::string_view line);

// Where the commands come from.
class ICommandSource {
public:
    virtual ~ICommandSource() = default;
    // The next line, or nullopt at the end. `prompt` is shown on a terminal.
    virtual std::optional<std::string> NextLine(const std::string& prompt) = 0;
    // A person types the commands: failures do not stop the session.
    virtual bool Interactive() const = 0;
    // The number of the line last read (1-based).
    virtual int LineNumber() const = 0;
    // What the lines come from (a file name, "-", "tour").
    virtual std::string Name() const = 0;
};

// Lines of a stream (a file, stdin, a text).
class TStreamSource : public ICommandSource {
public:
    TStreamSource(std::istream& in, std::string name, bool interactive)
        : FIn(in), FName(std::move(name)), FInteractive(interactive)
    {}
    std::optional<std::string> NextLine(const std::string& prompt) override;
    bool Interactive() const override { return FInteractive; }
    int LineNumber() const override { return FLine; }
    std::string Name() const override { return FName; }
    // While an interactive source waits for a line on the standard input,
    // `idle` runs every few milliseconds (the host's event loop: timers).
    void SetIdle(std::function<void()> idle) { FIdle = std::move(idle); }

private:
    // Waits until a line can be read, running the idle step meanwhile.
    void WaitForInput();

    std::istream& FIn;
    std::function<void()> FIdle;
    std::string FName;
    bool FInteractive;
    int FLine = 0;
};

// The terminal's lines, read on a thread of their own into the
// application's input queue: a line typed while the main thread works (a
// long re-filter of a list) waits there, and a change of an edit's text is
// taken at the work's next safe point.
class TTerminalSource : public ICommandSource {
public:
    explicit TTerminalSource(int fd);
    ~TTerminalSource() override;
    TTerminalSource(const TTerminalSource&) = delete;
    TTerminalSource& operator=(const TTerminalSource&) = delete;

    std::optional<std::string> NextLine(const std::string& prompt) override;
    bool Interactive() const override { return true; }
    int LineNumber() const override { return FLine; }
    std::string Name() const override { return "terminal"; }
    // Runs every few milliseconds while the source waits for a line.
    void SetIdle(std::function<void()> idle) { FIdle = std::move(idle); }
    // The next line as the answer to a question (nothing runs meanwhile);
    // nullopt at the end of the input.
    std::optional<std::string> Answer();

private:
    void Read();

    int FFd;
    std::atomic<bool> FStop{false};
    std::function<void()> FIdle;
    int FLine = 0;
    std::thread FReader; // last: it starts when the rest is made
};

} // namespace hostapp

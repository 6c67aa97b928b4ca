// What the host prints: every line goes to the terminal and into the text of
// the command that is running, which `expect` looks at.
#pragma once

#include <ostream>
#include <string>

namespace hostapp {

class TOutput {
public:
    explicit TOutput(std::ostream& out) : FOut(out) {}

    // Prints one line (line breaks inside are kept) and keeps it.
    void Line(const std::string& text);
    // "error: <text>".
    void Error(const std::string& text) { Line("error: " + text); }
    // A new command starts: what the one before printed is dropped.
    void BeginCommand() { FCaptured.clear(); }
    // Everything printed since the command began.
    const std::string& Captured() const { return FCaptured; }

private:
    std::ostream& FOut;
    std::string FCaptured;
};

} // namespace hostapp

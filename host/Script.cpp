#include "host/Script.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

namespace hostapp {

std::vector<std::string> SplitArguments(std::string_view line)
{
    std::vector<std::string> args;
    std::size_t i = 0;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (i < line.size() && blank(line[i]))
        ++i;
    if (i < line.size() && line[i] == '#')
        return args;
    while (i < line.size()) {
        while (i < line.size() && blank(line[i]))
            ++i;
        if (i >= line.size())
            break;
        std::string arg;
        bool quoted = false;
        while (i < line.size() && (quoted || !blank(line[i]))) {
            const char c = line[i++];
            if (c != '"') {
                arg += c;
            } else if (quoted && i < line.size() && line[i] == '"') {
                arg += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
        }
        if (quoted)
            throw EUsageError("unterminated quote");
        args.push_back(std::move(arg));
    }
    return args;
}

void TStreamSource::WaitForInput()
{
    if (!FIdle || &FIn != &std::cin)
        return;
    for (;;) {
        // Text the stream has read ahead (lines pasted at once) is there already.
        if (FIn.rdbuf()->in_avail() > 0)
            return;
        pollfd fd{STDIN_FILENO, POLLIN, 0};
        const int ready = ::poll(&fd, 1, 20);
        if (ready > 0 || (ready < 0 && errno != EINTR))
            return;
        FIdle();
    }
}

std::optional<std::string> TStreamSource::NextLine(const std::string& prompt)
{
    if (FInteractive)
        std::cout << prompt << std::flush;
    if (FInteractive)
        WaitForInput();
    std::string line;
    if (!std::getline(FIn, line)) {
        if (FInteractive)
            std::cout << '\n';
        return std::nullopt;
    }
    ++FLine;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

} // namespace hostapp

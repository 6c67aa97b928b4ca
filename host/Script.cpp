/*
 * Reads command lines and cuts them into arguments. TStreamSource reads its stream on the calling
 * thread, while TTerminalSource has a reader thread that fills the application's input queue, from
 * which NextLine and Answer take. While waiting, both NextLine methods can run an idle step, so
 * timers go on.
 */
#include "host/Script.h"

#include "platform/vcl/Forms.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

namespace hostapp {

// Quotes may open and close inside an argument: a"b c"d gives one argument, ab cd. A pair of
// quotes alone gives an empty argument, which is kept.
std::vector<std::string> SplitArguments(std::string_view line)
{
    std::vector<std::string> args;
    std::size_t i = 0;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (i < line.size() && blank(line[i]))
        ++i;
    // A # counts as a comment mark only here, at the start; later in the line it is ordinary text.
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
                // Two quotes inside quotes add one and stay quoted: "say ""hi""" gives say "hi".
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
    // Other streams are not polled, since the poll below watches standard input's descriptor.
    if (!FIdle || &FIn != &std::cin)
        return;
    for (;;) {
        // Text the stream has read ahead (lines pasted at once) is there already.
        if (FIn.rdbuf()->in_avail() > 0)
            return;
        pollfd fd{STDIN_FILENO, POLLIN, 0};
        const int ready = ::poll(&fd, 1, 20);
        // An error other than an interrupted call ends the wait too; getline then finds out what
        // is wrong.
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
    // Lines ending in CR LF lose the CR.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

TTerminalSource::TTerminalSource(int fd) : FFd(fd), FReader([this] { Read(); }) {}

TTerminalSource::~TTerminalSource()
{
    // The reader polls for at most 50 ms at a time, so the join waits briefly for it to see FStop.
    FStop = true;
    FReader.join();
}

void TTerminalSource::Read()
{
    // Holds the start of a line whose end has not been read yet, across reads.
    std::string pending;
    char buffer[4096];
    while (!FStop) {
        pollfd fd{FFd, POLLIN, 0};
        const int ready = ::poll(&fd, 1, 50);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            continue;
        const ssize_t got = ready > 0 ? ::read(FFd, buffer, sizeof buffer) : -1;
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // End of input or a read error: a last line without a newline is still queued, and before
        // EndInput, so the waiting side gets it first.
        if (got <= 0) {
            if (!pending.empty())
                vcl::Application().QueueInput(std::move(pending));
            vcl::Application().EndInput();
            return;
        }
        pending.append(buffer, static_cast<std::size_t>(got));
        // One read may bring several lines; each is queued by itself.
        for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            vcl::Application().QueueInput(std::move(line));
        }
    }
}

std::optional<std::string> TTerminalSource::NextLine(const std::string& prompt)
{
    std::cout << prompt << std::flush;
    for (;;) {
        // Queued lines are taken before the end of input is looked at, so lines typed ahead of the
        // end still run.
        if (std::optional<std::string> line = vcl::Application().TakeInput(20)) {
            ++FLine;
            return line;
        }
        if (vcl::Application().InputEnded()) {
            std::cout << '\n';
            return std::nullopt;
        }
        if (FIdle)
            FIdle();
    }
}

// Takes from the same queue as NextLine, but runs no idle step and leaves the line number alone.
std::optional<std::string> TTerminalSource::Answer()
{
    for (;;) {
        if (std::optional<std::string> line = vcl::Application().TakeInput(50))
            return line;
        if (vcl::Application().InputEnded())
            return std::nullopt;
    }
}

} // namespace hostapp

// kadref-host: loads the reference-book module through the registry, serves
// its objects as the client shell does, answers its requests with the
// embedded application server and lets a script or a person drive its
// windows.
#include "host/Agent.h"
#include "host/Kernel.h"
#include "host/Module.h"
#include "host/Output.h"
#include "host/Script.h"
#include "host/Session.h"
#include "host/Tour.h"
#include "host/server/AppServer.h"
#include "host/server/Generators.h"
#include "platform/com/Registry.h"
#include "platform/com/SafeCall.h"
#include "platform/deskpack/DataModules.h"
#include "platform/deskpack/DocProc.h"
#include "platform/deskpack/StdDM.h"
#include "platform/deskpack/SysDM.h"
#include "platform/deskpack/UserSettings.h"
#include "platform/nucpack/NucXML.h"
#include "platform/rtl/DateUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/UserAgent.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The books `generate` knows are the registered generators.
std::string Usage()
{
    return "usage: kadref-host [--db PATH] [--data DIR] [--registry PATH] [--module PATH] [--tour | SCRIPT | -]\n"
           "       kadref-host help | --help                      (the usage and the script commands)\n"
           "       kadref-host register [--registry PATH] [--module PATH]\n"
           "       kadref-host generate BOOK=COUNT... --db FILE     (books: " +
           appserver::GeneratorNames() +
           ")\n"
           "Without a script on a terminal the host offers a prompt (help lists the commands);\n"
           "otherwise it runs the script (- reads it from the standard input).\n";
}

// What the command line asked for. An empty string means the option was not given; the defaults
// are chosen later, where each value is used.
struct TOptions {
    std::string Db, Data, Registry, Module, Script;
    bool Tour = false;
    bool Help = false;
    std::string Command; // "", "register", "generate"
    // The BOOK=COUNT items as typed; Generate() splits and checks them.
    std::vector<std::string> Generate;
};

// A mistake in how the host was called. main answers it with the usage text and exit code 2, any
// other exception with code 1.
struct EUsage : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Options may stand before, between or after the other words: the loop only collects those words,
// and their meaning is settled after it. A lone - is collected as a word too and ends up as the
// script.
TOptions ParseOptions(int argc, char** argv)
{
    TOptions options;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Steps i past the value, so the loop does not read it again as an argument. The next
        // argument is taken as it is, even when it starts with a dash.
        auto value = [&](const char* name) {
            if (i + 1 >= argc)
                throw EUsage(std::string(name) + " needs a value");
            return std::string(argv[++i]);
        };
        if (arg == "--db")
            options.Db = value("--db");
        else if (arg == "--data")
            options.Data = value("--data");
        else if (arg == "--registry")
            options.Registry = value("--registry");
        else if (arg == "--module")
            options.Module = value("--module");
        else if (arg == "--tour")
            options.Tour = true;
        else if (arg == "-h" || arg == "--help")
            options.Help = true;
        else if (arg.size() > 1 && arg[0] == '-' && arg != "-")
            throw EUsage("unknown option " + arg);
        else
            positional.push_back(arg);
    }
    // `kadref-host help` as `--help`: a script named help is given as ./help.
    if (positional.size() == 1 && positional.front() == "help") {
        options.Help = true;
        return options;
    }
    // Only the first word can name a command, so a script called register has to be given with a
    // path, as ./register.
    if (!positional.empty() && (positional.front() == "register" || positional.front() == "generate")) {
        options.Command = positional.front();
        positional.erase(positional.begin());
        if (options.Command == "register" && !positional.empty())
            throw EUsage("register takes no arguments");
        if (options.Command == "generate") {
            if (positional.empty())
                throw EUsage("generate needs BOOK=COUNT");
            options.Generate = positional;
        }
        if (options.Tour)
            throw EUsage("--tour runs no " + options.Command);
        // Leaves before the one-script check below, which several BOOK=COUNT items would fail.
        return options;
    }
    if (positional.size() > 1)
        throw EUsage("one script at most");
    if (!positional.empty())
        options.Script = positional.front();
    if (options.Tour && !options.Script.empty())
        throw EUsage("--tour or a script, not both");
    return options;
}

// Gives the canonical path, so registering and the later registry check work with the same
// spelling. A missing module is a runtime error, not a usage error: exit code 1 without the usage
// text.
std::string ModulePath(const TOptions& options)
{
    const std::string path = options.Module.empty() ? hostapp::DefaultModulePath() : options.Module;
    if (path.empty())
        throw std::runtime_error("libkadref.so is not found beside the host (../lib/libkadref.so); give --module PATH");
    if (!std::filesystem::is_regular_file(path))
        throw std::runtime_error("the module file is missing: " + path);
    return hostapp::CanonicalPath(path);
}

int Register(const TOptions& options)
{
    const std::string module = ModulePath(options);
    hostapp::RegisterModule(module);
    std::cout << "registered: " << module << " in " << com::TRegistryFile::DefaultPath() << '\n';
    return 0;
}

int Generate(const TOptions& options)
{
    // RunHost accepts an empty path and passes it to the server; here a file is required for the
    // records.
    if (options.Db.empty())
        throw EUsage("generate writes into a database file: give --db FILE");
    appserver::TAppServer server(options.Db, true);
    // On a terminal the count of records written so far, on one line.
    const bool terminal = ::isatty(STDOUT_FILENO);
    // The progress callback holds this string by reference, so assigning it before each run
    // changes the name shown.
    std::string book;
    if (terminal) {
        server.SetGenerateProgress([&book](std::int64_t done, std::int64_t total) {
            // The carriage return rewrites the same line and the escape sequence wipes what a
            // longer text left behind. Without a newline the flush is what makes it appear. 50 of
            // 200 shows 25%, and a total of 0 shows 100% instead of dividing by zero.
            std::cout << "\rgenerating " << book << ": " << done << " of " << total << " ("
                      << (total > 0 ? done * 100 / total : 100) << "%)\x1b[K" << std::flush;
        });
    }
    // Items are checked one at a time, just before they run: with A=5 B=x, A is generated before B
    // is refused.
    for (const std::string& item : options.Generate) {
        const std::size_t eq = item.find('=');
        // Refuses an item without = and one with nothing before it, such as =5.
        if (eq == std::string::npos || eq == 0)
            throw EUsage("BOOK=COUNT expected, not " + item);
        std::int64_t count = 0;
        try {
            std::size_t used = 0;
            count = std::stoll(item.substr(eq + 1), &used);
            // The number must fill all the text after the equals sign. For A=12x that text has 3
            // characters (5 - 1 - 1) but stoll uses 2, so it is refused. Zero passes, a negative
            // count does not.
            if (used != item.size() - eq - 1 || count < 0)
                throw std::invalid_argument(item);
        } catch (const std::logic_error&) {
            // stoll throws invalid_argument when there are no digits and out_of_range on overflow;
            // both are logic errors, like the one thrown above, so all three cases arrive here.
            throw EUsage("a count of records expected in " + item);
        }
        book = item.substr(0, eq);
        // The number reported is the one the server returns, not the one asked for.
        const std::int64_t written = server.Generate(book, count);
        // Wipes the progress line, so that the report does not start on top of it.
        if (terminal)
            std::cout << "\r\x1b[K";
        std::cout << "generated: " << written << " " << item.substr(0, eq) << " into " << options.Db << '\n';
    }
    return 0;
}

// Lets go of everything the framework keeps between objects, while the
// module is still loaded.
void ResetFramework()
{
    deskpack::docProc.Clear();
    deskpack::StdDM().Reset();
    deskpack::TDataModuleStores::Instance().Reset();
    deskpack::SysDM().Reset();
    deskpack::UserSettings().Clear();
    // Comes last, so that messages still queued after the resets are handled here.
    vcl::Application().ProcessMessages();
}

// Prepares module, server, input and kernel in that order, runs one session and gives its exit
// code. The locals are destroyed in reverse order, so a thing must be declared after whatever it
// refers to.
int RunHost(const TOptions& options)
{
    // Checked separately because opening a directory as a file stream can succeed on Linux. The
    // error code form does not throw: a path that does not exist passes here and is refused when
    // it is opened.
    if (std::error_code error; !options.Script.empty() && std::filesystem::is_directory(options.Script, error))
        throw EUsage("the script " + options.Script + " is a directory, not a file");
    const std::string module = ModulePath(options);
    const com::TTypeLibInfo lib = hostapp::ReadModuleTypeLib(module);
    if (!hostapp::IsModuleRegistered(module, lib)) {
        hostapp::RegisterModule(module);
        // Asks the registry again instead of relying on the registration call, so a run never goes
        // on with a module the registry does not know.
        if (!hostapp::IsModuleRegistered(module, lib))
            throw std::runtime_error("the registry does not know the module after registering it: " + module);
        // Goes to the error stream, which keeps the script's own output free of it.
        std::cerr << "kadref-host: registered " << module << " in " << com::TRegistryFile::DefaultPath() << '\n';
    }

    appserver::TAppServer server(options.Db, true);
    if (!options.Data.empty())
        server.LoadDataDir(options.Data);

    // Both streams live as long as the function, because the source reads through a pointer to one
    // of them.
    std::ifstream file;
    std::istringstream tour;
    std::istream* in = &std::cin;
    std::string name = "-";
    bool interactive = false;
    // The tour comes first, then a script file, then the prompt. What remains, a lone - or no
    // script with input that is not a terminal, reads standard input as a script under the name
    // "-".
    if (options.Tour) {
        tour.str(hostapp::kTourScript);
        in = &tour;
        name = "tour";
    } else if (!options.Script.empty() && options.Script != "-") {
        file.open(options.Script);
        if (!file)
            throw EUsage("cannot read the script " + options.Script);
        in = &file;
        name = options.Script;
    } else if (options.Script.empty() && ::isatty(STDIN_FILENO)) {
        interactive = true;
        name = "terminal";
    }

    // Timers run on a clock the script moves (`tick`); at the prompt the
    // clock runs in real time and timers fire while the prompt waits.
    std::optional<rtl::TManualClockScope> clock;
    // The optional keeps the manual clock in force until the function returns, past the end of the
    // session and the resets. It starts at the present time.
    if (!interactive)
        clock.emplace(rtl::Now());
    hostapp::TOutput output(std::cout);
    // At the prompt the terminal is read on a thread of its own from here on.
    std::optional<hostapp::TTerminalSource> terminal;
    if (interactive)
        terminal.emplace(STDIN_FILENO);
    hostapp::TTerminalUserAgent agent(output);
    // Questions are answered through the same reader that delivers the commands, so the two do not
    // compete for the input. The reader is declared before the agent and so outlives it.
    if (terminal)
        agent.SetAsk([&terminal] { return terminal->Answer(); });
    vcl::TUserAgentScope agentScope(agent);
    com::ComPtr<hostapp::THostKernel> kernel =
        com::MakeComObject<hostapp::THostKernel>(server, hostapp::TClassTable(lib));
    nucpack::TKernelScope kernelScope(kernel.Get());

    // The inner block ends the session before the kernel drops its objects, since the session
    // holds references to kernel, agent and output.
    int code = 0;
    {
        hostapp::THostSession session(server, *kernel, agent, output);
        if (interactive)
            std::cout << "Kadref host: " << module << "\nhelp lists the commands, quit ends.\n";
        if (terminal) {
            // The clock ticks first, so that messages its timers post can be handled in the same
            // pass.
            terminal->SetIdle([] {
                rtl::TApplicationClock::Instance().Tick();
                vcl::Application().ProcessMessages();
            });
            code = session.Run(*terminal);
        } else {
            hostapp::TStreamSource source(*in, name, false);
            code = session.Run(source);
        }
    }
    // Objects go before the framework's shared stores, while the kernel, its scope and the server
    // still exist.
    kernel->DropAll();
    ResetFramework();
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    // Large blocks (a load's batches, a sort's keys) are mapped and unmapped
    // by themselves: freed, they go back to the system at once instead of
    // staying in the heap for whatever is made next.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    TOptions options;
    try {
        options = ParseOptions(argc, argv);
    } catch (const EUsage& error) {
        std::cerr << "kadref-host: " << error.what() << '\n' << Usage();
        return 2;
    }
    // Answered before the module, registry or database is touched, so help works without them.
    if (options.Help) {
        std::cout << Usage() << '\n' << hostapp::THostSession::HelpText();
        return 0;
    }
    // Must come before the commands below, which use the registry. The last argument lets the
    // option replace a value already in the environment.
    if (!options.Registry.empty())
        ::setenv("KADREF_REGISTRY", options.Registry.c_str(), 1);
    try {
        if (options.Command == "register")
            return Register(options);
        if (options.Command == "generate")
            return Generate(options);
        // The script's exit code becomes the program's. A usage error found only now, such as an
        // unreadable script, still ends with 2.
        return RunHost(options);
    } catch (const EUsage& error) {
        // This handler has to stand before the general one, which would also catch EUsage and turn
        // it into exit code 1.
        std::cerr << "kadref-host: " << error.what() << '\n' << Usage();
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "kadref-host: error: " << error.what() << '\n';
        return 1;
    }
}

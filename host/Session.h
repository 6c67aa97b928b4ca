// A session of the host: runs script commands against the module's objects,
// the embedded application server and the user on the terminal.
//
// Exit codes: 0 when the script ran through, 1 when a command failed (and
// the next command was not an `expect` that matched its output), an
// expectation did not hold or a queued answer (`answer`, `processor`) was
// left unused, 2 for a line the host cannot run as written.
//
// `expect TEXT` looks at what the command before it printed (message boxes
// and errors included); several expects in a row look at the same output.
// A window shown modally runs the next commands of the source until it
// closes; what its opener prints after that joins the output of the last
// of those commands. An interactive session never stops on a failure.
#pragma once

#include "host/Agent.h"
#include "host/Kernel.h"
#include "host/Output.h"
#include "host/Script.h"
#include "host/server/AppServer.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vcl {
class TCustomForm;
}

namespace hostapp {

class THostSession {
public:
    THostSession(appserver::TAppServer& server, THostKernel& kernel, TTerminalUserAgent& agent, TOutput& output);
    ~THostSession();
    THostSession(const THostSession&) = delete;
    THostSession& operator=(const THostSession&) = delete;

    // Runs the commands of the source to its end (or until the script
    // stops); gives the exit code.
    int Run(ICommandSource& source);

    // The commands and their arguments, one a line.
    static std::string HelpText();

private:
    struct TTarget {
        std::string Path;
        com::ComPtr<host::IClientObject> Obj; // null for a modal window without an object
        vcl::TCustomForm* Form = nullptr;
    };
    enum class TLineResult { Done, Failed, Stop };

    TLineResult RunLine(const std::string& line, bool queued = false);
    void Execute(const std::vector<std::string>& args);
    int RunModal(vcl::TCustomForm& form);
    void Fail(const std::string& text);

    TTarget Target(const std::string& name);
    vcl::TCustomForm& WindowOf(const std::string& name);
    template <class I>
    com::ComPtr<I> Interface(const std::string& name);
    void SessionChanged();

    // ---- commands
    void CmdCreate(const std::vector<std::string>& a);
    void CmdChild(const std::vector<std::string>& a);
    void CmdClose(const std::vector<std::string>& a);
    void CmdType(const std::vector<std::string>& a);
    void CmdPick(const std::vector<std::string>& a);
    void CmdMouseMove(const std::vector<std::string>& a);
    void CmdPress(const std::vector<std::string>& a);
    // The queued presses go to the application's next message processing.
    void PostPresses();
    // Lines a script queued (`queue`) that no safe point took, in order.
    void RunQueuedLines();
    // A queued line offered at a safe point of a long pass: true when it ran.
    bool TypeAtSafePoint(const std::string& line);
    void CmdPopup(const std::vector<std::string>& a);
    void CmdPreselect(const std::vector<std::string>& a);
    void CmdFind(const std::vector<std::string>& a);
    void CmdSelect(const std::vector<std::string>& a, bool mark);
    void CmdObjects();
    void CmdChosen(const std::vector<std::string>& a);
    void CmdExpect(const std::vector<std::string>& a);

    appserver::TAppServer& FServer;
    THostKernel& FKernel;
    TTerminalUserAgent& FAgent;
    TOutput& FOutput;
    ICommandSource* FSource = nullptr;
    std::map<std::string, std::string> FAliases; // upper-case name -> path
    std::vector<vcl::TCustomForm*> FModal;       // innermost last; null when freed
    bool FPendingFailure = false;
    // Presses the script queued with `post` (NAME, CONTROL), handed to the
    // application when the next command runs.
    std::vector<std::vector<std::string>> FPostedPresses;
    bool FRunningQueued = false;
    bool FStopped = false;
    int FExitCode = 0;
};

} // namespace hostapp

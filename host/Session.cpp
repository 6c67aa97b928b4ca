/*
 * Runs a script or a terminal session: each line becomes a command on the host's objects, windows
 * or server. RunLine splits the line, settles the failure of the command before it, releases held
 * presses and calls Execute, which checks the arguments against kCommands and dispatches. Target
 * turns a name into an object and its window. A modal window reads the lines that follow from the
 * same source through RunModal, inside the command that opened it. A failed command only marks
 * FPendingFailure, so that an `expect` can accept it; otherwise the script stops at its next
 * command.
 */
#include "host/Session.h"

#include "host/Dump.h"
#include "host/Tour.h"
#include "platform/com/SafeCall.h"
#include "platform/deskpack/Reference.h"
#include "platform/deskpack/SysDM.h"
#include "platform/grid/CustomGrid.h"
#include "platform/nucpack/NDBGrid.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variant.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/User.h"
#include "platform/controls/QzTreeView.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <deque>
#include <filesystem>
#include <iostream>
#include <typeinfo>

namespace hostapp {

namespace {

// The folder of the script a source reads ("-" and the terminal: the
// working folder; the tour: the host's source folder).
std::string ScriptFolder(const std::string& sourceName)
{
    if (sourceName == "tour")
        return kTourFolder;
    if (sourceName.empty() || sourceName == "-" || sourceName == "terminal")
        return ".";
    // "tests/a.txt" gives "tests"; a bare "a.txt" has no parent folder and gives ".".
    const std::filesystem::path folder = std::filesystem::path(sourceName).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

// Counts and positions leave out the command word. Min and Max apply after the rest has been
// joined, so a command with a free text counts that text as one argument.
struct TCommandInfo {
    const char* Name;
    int Min;
    int Max;      // -1: any number
    int RestFrom; // the arguments from here on are one text (joined by blanks); -1: none
    const char* Usage;
};

// The latest requests the server keeps for the "requests" command: enough
// for any script's steps, bounded for a long session or a large import.
constexpr std::size_t kKeptRequests = 10000;

// The table serves the lookup, the argument check and the help, but it does not dispatch. A new
// entry needs its branch in Execute as well; without one the command passes the checks and does
// nothing.
constexpr TCommandInfo kCommands[] = {
    {"create", 2, 3, 2, "create NAME PROGID|SHAREDBOOK [PARAMS]"},
    {"child", 4, 5, 4, "child NAME PARENT [module:|reference:|document:|processor:]REFNAME CHILDNAME [PARAMS]"},
    {"record", 2, 2, 1, "record NAME XML"},
    {"load", 2, 2, -1, "load NAME ID"},
    {"show", 1, 1, -1, "show NAME"},
    {"showmodal", 1, 1, -1, "showmodal NAME"},
    {"close", 1, 1, -1, "close NAME"},
    {"type", 3, 3, 2, "type NAME CONTROL TEXT"},
    {"pick", 3, 3, 2, "pick NAME CONTROL ITEM"},
    {"press", 2, 2, -1, "press NAME ACTION|BUTTON|SHORTCUT"},
    {"queue", 1, 1, 0,
     "queue COMMAND  (as typed while the next command works: a `type` into a plain edit is taken at the first safe "
     "point of a re-filter, anything else runs after the command)"},
    {"post", 2, 2, -1,
     "post NAME ACTION|BUTTON  (pressed when the next command but answer first lets messages through)"},
    {"popup", 3, 3, 2, "popup NAME CONTROL ITEM  (an item of the control's pop-up menu)"},
    {"mousemove", 4, 4, -1,
     "mousemove NAME CONTROL X Y  (the mouse moves over the control to X, Y of it; dump shows a hint it brings up)"},
    {"select", 2, 2, -1, "select NAME ROW"},
    {"mark", 2, -1, -1, "mark NAME ROW..."},
    {"preselect", 3, 3, 2, "preselect NAME FIELD[;FIELD...] VALUE[;VALUE...]  (the reference's Select)"},
    {"find", 3, 3, 2, "find NAME FIELD[;FIELD...] VALUE[;VALUE...]  (FindRecord: the key of the one matching row)"},
    {"objects", 0, 0, -1, "objects"},
    {"answer", 1, 1, -1, "answer OK|Cancel|Yes|No|Abort|Retry|Ignore"},
    {"tick", 1, 1, -1, "tick MS"},
    {"dump", 1, 1, -1, "dump NAME"},
    {"rows", 1, 2, -1,
     "rows NAME [GRID|TREE]  (a tree's nodes, indented by level: the tree named, or the only tree of a window without "
     "a grid; [grey] cannot be chosen)"},
    {"chosen", 1, 1, -1, "chosen NAME"},
    {"xml", 1, 1, -1, "xml NAME"},
    {"param", 2, 2, 1, "param NAME VALUE"},
    {"right", 2, 2, -1, "right NAME on|off"},
    {"ability", 2, 2, -1, "ability NAME on|off"},
    {"budget", 1, 1, -1, "budget ID"},
    {"date", 1, 1, -1, "date YYYY-MM-DD"},
    {"user", 1, 1, -1, "user ID"},
    {"requests", 0, 0, -1, "requests  (the server's requests since the last call: the latest 10000)"},
    {"reply", 3, 3, 2, "reply ELEMENT ACTION XML"},
    {"fail", 3, 3, 2, "fail ELEMENT ACTION TEXT"},
    {"exec", 1, 1, 0, "exec XML"},
    {"processor", 2, 2, 1, "processor NAME XML|cancel  (the next answer of the host's processor NAME)"},
    {"expect", 1, 1, 0, "expect TEXT"},
    {"echo", 0, 1, 0, "echo [TEXT]  (prints the text: headings of a script)"},
    {"clipboard", 0, 1, 0, "clipboard [TEXT]  (puts the text on the clipboard; prints what it holds)"},
    {"help", 0, 0, -1, "help"},
    {"quit", 0, 0, -1, "quit"},
};

std::string Lower(std::string_view text)
{
    std::string result(text);
    // tolower takes a value in the range of unsigned char; the bytes of Russian text would be
    // negative where char is signed.
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

const TCommandInfo* FindCommand(std::string_view name)
{
    const std::string key = Lower(name);
    for (const TCommandInfo& info : kCommands)
        if (key == info.Name)
            return &info;
    // "exit" is a second name for "quit" and has no line in the help.
    if (key == "exit")
        return FindCommand("quit");
    return nullptr;
}

// The whole text must be a decimal number: "12a", " 12", "+12" and an empty text are refused. The
// exception is an ordinary failure, which an `expect` can accept, not a usage error.
std::int64_t ParseInt64(const std::string& text, const char* what)
{
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || ptr != end)
        throw rtl::EConvertError(std::string("Неверное значение ") + what + ": \"" + text + "\"");
    return value;
}

bool ParseOnOff(const std::string& text)
{
    const std::string value = Lower(text);
    if (value == "on" || value == "1" || value == "yes" || value == "true")
        return true;
    if (value == "off" || value == "0" || value == "no" || value == "false")
        return false;
    // A usage error, which ends a script with exit code 2.
    throw EUsageError("on or off expected, not \"" + text + "\"");
}

// Gives null for an object that offers no window, which callers treat as a normal case.
vcl::TCustomForm* FindWindow(host::IClientObject* obj)
{
    if (!obj)
        return nullptr;
    com::ComPtr<host::IObjectWindow> window;
    if (com::FAILED(
            obj->QueryInterface(host::IID_IObjectWindow, reinterpret_cast<void**>(window.ReleaseAndGetAddressOf())))) {
        // The refusal is an expected answer here, so its error information is dropped and cannot
        // be mistaken for that of a later call.
        com::ClearErrorInfo();
        return nullptr;
    }
    vcl::TCustomForm* form = nullptr;
    if (window)
        com::OleCheck(window->Get_Window(&form));
    return form;
}

// A component of the form by name: owned by the form, or by something the
// form owns (frames); "frame.control" names one inside a frame.
vcl::TComponent* FindComponentDeep(const vcl::TComponent& root, std::string_view name)
{
    // Each dot goes one owner deeper: "a.b.c" finds a, then b owned within a, then c within b.
    if (const std::size_t dot = name.find('.'); dot != std::string_view::npos) {
        vcl::TComponent* owner = FindComponentDeep(root, name.substr(0, dot));
        return owner ? FindComponentDeep(*owner, name.substr(dot + 1)) : nullptr;
    }
    // The search goes level by level, so a component owned by the form itself is found before one
    // of the same name inside a frame.
    std::deque<const vcl::TComponent*> queue{&root};
    while (!queue.empty()) {
        const vcl::TComponent* owner = queue.front();
        queue.pop_front();
        if (vcl::TComponent* found = owner->FindComponent(name))
            return found;
        // Components that own nothing are not queued, as there is nothing to look up in them.
        for (int i = 0; i < owner->ComponentCount(); ++i)
            if (owner->Components(i)->ComponentCount() > 0)
                queue.push_back(owner->Components(i));
    }
    return nullptr;
}

// Gathers the visible controls of a type, depth first in the order of the parents' control lists.
// Callers that need one take the front, so that order decides which grid or tree is the default.
template <class T>
void CollectShowing(vcl::TWinControl& parent, std::vector<T*>& out)
{
    for (int i = 0; i < parent.ControlCount(); ++i) {
        vcl::TControl* control = parent.Controls(i);
        if (auto* typed = dynamic_cast<T*>(control); typed && typed->IsShowing())
            out.push_back(typed);
        // The search also goes below a control that matched or is hidden.
        if (auto* win = dynamic_cast<vcl::TWinControl*>(control))
            CollectShowing(*win, out);
    }
}

// The display row of the record with that ID: through the grid's ID
// column, else through its data set.
int RowOfRecord(grid::TCustomGrid& grid, const std::string& id)
{
    // Once there is an ID column, its cell texts decide alone: a miss returns -1 without trying
    // the data set. Texts are compared as they stand, so "07" does not find "7".
    for (int c = 0; c < grid.Columns().Count(); ++c) {
        const grid::TGridColumn& column = grid.Columns()[c];
        if (!grid::SameFieldName(column.FieldName(), "ID"))
            continue;
        for (int row = 0; row < grid.RowCount(); ++row)
            if (grid.CellValueText(row, column) == id)
                return row;
        return -1;
    }
    if (auto* dbGrid = dynamic_cast<nucpack::TNDBGrid*>(&grid); dbGrid && dbGrid->DataSet()) {
        // Locate moves the data set to the record, and the grid's current row is then the one
        // asked for. An ID that is not a number raises here.
        if (dbGrid->DataSet()->Locate("ID", rtl::Variant(static_cast<long long>(ParseInt64(id, "ID")))))
            return dbGrid->CurrentRow();
    }
    return -1;
}

} // namespace

// Installs callbacks that capture this session in the agent, the kernel and the application. The
// application's safe point handler is a single global one, so two sessions alive at once would
// replace each other's.
THostSession::THostSession(appserver::TAppServer& server, THostKernel& kernel, TTerminalUserAgent& agent,
                           TOutput& output)
    : FServer(server), FKernel(kernel), FAgent(agent), FOutput(output)
{
    FServer.KeepRequests(kKeptRequests);
    FAgent.SetModalRunner([this](vcl::TCustomForm& form) { return RunModal(form); });
    FKernel.SetProcessorReport([this](const std::string& line) { FOutput.Line(OneLine(line)); });
    vcl::Application().SetSafePointHandler([this](const std::string& line) { return TypeAtSafePoint(line); });
}

// Takes the callbacks out again. The agent, the kernel and the application are not owned by the
// session, and a callback left behind would call into a destroyed object.
THostSession::~THostSession()
{
    vcl::Application().SetSafePointHandler({});
    FKernel.SetProcessorReport(nullptr);
    FAgent.SetModalRunner(nullptr);
}

std::string THostSession::HelpText()
{
    std::string text = "Commands (NAME is an object of `create`, PARENT/CHILD a child a book created, or modal):\n";
    for (const TCommandInfo& info : kCommands)
        text += std::string("  ") + info.Usage + "\n";
    return text;
}

int THostSession::Run(ICommandSource& source)
{
    // The former source is put back at the end, so a run started inside another leaves the outer
    // one reading its own lines.
    ICommandSource* previous = std::exchange(FSource, &source);
    while (!FStopped) {
        std::optional<std::string> line = source.NextLine("kadref> ");
        if (!line)
            break;
        RunLine(*line);
    }
    // RunLine does not run queued lines right after a `queue` command, so a script that ends with
    // one still has them waiting here.
    if (!source.Interactive())
        RunQueuedLines();
    // A script that reaches its end must leave nothing open: a failure no `expect` accepted, or an
    // answer no message box or processor took, gives exit code 1. After `quit` these checks are
    // skipped.
    if (!source.Interactive() && !FStopped) {
        if (FPendingFailure) {
            FExitCode = 1;
        } else if (FAgent.PendingAnswers() > 0) {
            FOutput.Error(std::to_string(FAgent.PendingAnswers()) + " queued answer(s) found no message box");
            FExitCode = 1;
        } else if (FKernel.ProcessorAnswers().Pending() > 0) {
            FOutput.Error(std::to_string(FKernel.ProcessorAnswers().Pending()) +
                          " queued processor answer(s) found no processor");
            FExitCode = 1;
        }
    }
    FSource = previous;
    return FExitCode;
}

// Reports a failure without stopping. The next command stops a script because of it, unless a
// matching `expect` comes first; in an interactive session the next command just clears it.
void THostSession::Fail(const std::string& text)
{
    FOutput.Error(text);
    FPendingFailure = true;
}

// Hands the held presses to the application, which runs them when it next lets messages through.
// That can be in the middle of the coming command, for instance while it has a window open.
void THostSession::PostPresses()
{
    for (std::vector<std::string>& press : FPostedPresses)
        vcl::Application().PostCall([this, press = std::move(press)] {
            FOutput.Line("posted: press " + press[0] + " " + press[1]);
            // The press runs from the message loop, so its exception becomes a failure here and
            // does not travel up through whatever code is letting the messages through.
            try {
                CmdPress(press);
            } catch (const std::exception& error) {
                Fail(OneLine(error.what()));
            }
        });
    FPostedPresses.clear();
}

void THostSession::RunQueuedLines()
{
    // RunLine calls back into this method. The guard keeps the lines in one flat loop, in the
    // order they were queued, and Leave clears it even when an exception passes.
    if (FRunningQueued)
        return;
    FRunningQueued = true;
    struct Leave {
        bool& F;
        ~Leave() { F = false; }
    } leave{FRunningQueued};
    while (!FStopped) {
        // A wait of 0 takes what is there and does not block when the queue is empty.
        const std::optional<std::string> line = vcl::Application().TakeInput(0);
        if (!line)
            return;
        FOutput.Line("queued: " + *line);
        RunLine(*line, true);
    }
}

// Called by the application with a queued line while long work is going on. True means the line
// has been dealt with here; false leaves it to run as a command later.
bool THostSession::TypeAtSafePoint(const std::string& line)
{
    // Only a text typed into a plain edit runs in the middle of the work
    // (its change handler notes the new text); anything else waits.
    std::vector<std::string> args;
    try {
        args = SplitArguments(line);
    } catch (const EUsageError&) {
        // Nothing is reported for a bad line here; it gets its error message when it is run as a
        // command.
        return false;
    }
    // The command word, the window, the control and at least one word of text make four arguments.
    if (args.size() < 4 || Lower(args[0]) != "type")
        return false;
    // Joins the words as Execute does for `type`, so the edit gets the same text whichever way the
    // line is run.
    std::string text = args[3];
    for (std::size_t i = 4; i < args.size(); ++i)
        text += " " + args[i];
    vcl::TEdit* edit = nullptr;
    try {
        edit = dynamic_cast<vcl::TEdit*>(FindComponentDeep(WindowOf(args[1]), args[2]));
    } catch (const std::exception&) {
        // A window that is not there is no failure yet, since the command still at work may create
        // it before the line is run.
        return false;
    }
    // ...into a window that is open for typing (not one still opening).
    if (!edit || typeid(*edit) != typeid(vcl::TEdit) || !edit->CanFocus() || !edit->ParentForm() ||
        !edit->ParentForm()->Visible())
        return false;
    FOutput.Line("queued: " + line + "  (taken while the rows were filtered)");
    // The exception must not reach the work that was interrupted. The line counts as taken even
    // when typing failed, so it is not run a second time.
    try {
        vcl::user::TypeInto(*edit, text);
    } catch (const std::exception& error) {
        Fail(OneLine(error.what()));
    }
    return true;
}

// Runs one line and tells whether the session goes on. Exit code 2 stands for a line that cannot
// be run as written, 1 for a failure left standing; neither stops an interactive session. `queued`
// marks a line from the application's input queue.
THostSession::TLineResult THostSession::RunLine(const std::string& line, bool queued)
{
    const bool interactive = FSource && FSource->Interactive();
    // FSource may be null when no source is being read, hence the substitutes in the message.
    auto stop = [&](int code) {
        FStopped = true;
        FExitCode = code;
        std::cerr << "kadref-host: " << (FSource ? FSource->Name() : std::string("script")) << ":"
                  << (FSource ? FSource->LineNumber() : 0) << ": the script stops here\n";
        return TLineResult::Stop;
    };
    std::vector<std::string> args;
    try {
        // The line is split before $SCRIPTDIR is replaced, so a folder name with blanks or quotes
        // in it stays within its argument.
        args = SplitArguments(line);
    } catch (const EUsageError& error) {
        FOutput.Error(std::string("usage: ") + error.what());
        return interactive ? TLineResult::Failed : stop(2);
    }
    // Blank lines and comments return before the failure check, so they may stand between a
    // failing command and its `expect`.
    if (args.empty())
        return TLineResult::Done;
    // $SCRIPTDIR: the folder of the script (of the host's sources for the
    // tour), so that a script names the files beside it.
    for (std::string& arg : args)
        for (std::size_t at = arg.find("$SCRIPTDIR"); at != std::string::npos; at = arg.find("$SCRIPTDIR", at))
            arg.replace(at, 10, ScriptFolder(FSource ? FSource->Name() : std::string()));
    // `expect` looks at the command before it: it must neither trip over that command's failure
    // nor begin a new capture, which would lose the output it is to search. Several can follow one
    // command.
    const bool isExpect = Lower(args[0]) == "expect";
    if (!isExpect) {
        // The failure was not accepted by an `expect`, so the script ends before this command does
        // anything.
        if (FPendingFailure && !interactive)
            return stop(1);
        FPendingFailure = false;
        // A queued line's output counts as the command's it ran after.
        if (!queued)
            FOutput.BeginCommand();
    }
    try {
        // Commands that only queue answers leave the presses waiting for
        // the command that does something.
        const std::string name = Lower(args[0]);
        // The presses are posted before the command is executed, because a command that opens a
        // modal window does not return until the window is closed.
        if (name != "post" && name != "answer" && name != "processor" && name != "echo" && name != "queue")
            PostPresses();
        Execute(args);
        // Work the command has posted is done before the line ends, so its output and its failures
        // belong to this command.
        vcl::Application().ProcessMessages();
        // After `queue` the lines are left waiting, since they are meant for the command that
        // follows.
        if (name != "queue" && !interactive)
            RunQueuedLines();
    } catch (const EUsageError& error) {
        FOutput.Error(std::string("usage: ") + error.what());
        return interactive ? TLineResult::Failed : stop(2);
    } catch (const rtl::EAbort&) {
        // EAbort is the framework's silent way of giving up an operation. It is printed but is no
        // failure, so the script goes on.
        FOutput.Line("aborted");
    } catch (const std::exception& error) {
        Fail(OneLine(error.what()));
    }
    // Failures the agent gathered during the command did not arrive as exceptions; they are added
    // here and count the same.
    for (const std::string& failure : FAgent.TakeFailures())
        Fail(failure);
    if (FStopped)
        return TLineResult::Stop;
    return FPendingFailure ? TLineResult::Failed : TLineResult::Done;
}

// Checks the arguments against the command's entry, then runs its branch. What a command raises is
// left to RunLine.
void THostSession::Execute(const std::vector<std::string>& line)
{
    const TCommandInfo* info = FindCommand(line[0]);
    if (!info)
        throw EUsageError("unknown command \"" + line[0] + "\" (help lists the commands)");
    std::vector<std::string> a(line.begin() + 1, line.end());
    // For `type W E a b` the four arguments exceed RestFrom + 1 = 3, so the last two become "a b"
    // and three remain. Words are joined by one blank; wider gaps survive only inside quotes.
    if (info->RestFrom >= 0 && static_cast<int>(a.size()) > info->RestFrom + 1) {
        std::string rest;
        for (std::size_t i = static_cast<std::size_t>(info->RestFrom); i < a.size(); ++i)
            rest += (rest.empty() ? "" : " ") + a[i];
        a.resize(static_cast<std::size_t>(info->RestFrom));
        a.push_back(rest);
    }
    const int count = static_cast<int>(a.size());
    // Checked after the joining, or a text of several words would exceed Max.
    if (count < info->Min || (info->Max >= 0 && count > info->Max))
        throw EUsageError(info->Usage);

    // The name comes from the table, so the comparisons below need no care for case and "exit"
    // arrives as "quit".
    const std::string command = info->Name;
    if (command == "create")
        return CmdCreate(a);
    if (command == "child")
        return CmdChild(a);
    if (command == "record") {
        com::OleCheck(Interface<host::IDocument>(a[0])->SetRecordXML(a[1]));
        return;
    }
    if (command == "load") {
        com::OleCheck(Interface<host::IDocument>(a[0])->Load(rtl::Currency::FromInt(ParseInt64(a[1], "ID"))));
        return;
    }
    if (command == "show") {
        TTarget target = Target(a[0]);
        // A target has an object, a window or both. The modal window may belong to no open object,
        // and then the window itself is shown.
        if (target.Obj)
            com::OleCheck(target.Obj->Show());
        else
            target.Form->Show();
        return;
    }
    // The call returns when the window has closed. Until then the lines that follow are read by
    // RunModal, so the result is printed after their output.
    if (command == "showmodal") {
        TTarget target = Target(a[0]);
        std::int32_t result = vcl::mrNone;
        if (target.Obj)
            com::OleCheck(target.Obj->ShowModal(&result));
        else
            throw rtl::EInvalidOperation("Окно " + a[0] + " уже модальное");
        FOutput.Line("modal result: " + std::to_string(result));
        return;
    }
    if (command == "close")
        return CmdClose(a);
    if (command == "type")
        return CmdType(a);
    if (command == "pick")
        return CmdPick(a);
    if (command == "press")
        return CmdPress(a);
    if (command == "post") {
        // Kept until PostPresses; the window and the button are looked up when the press runs, so
        // neither has to exist yet.
        FPostedPresses.push_back(a);
        return;
    }
    if (command == "queue") {
        // The line goes into the queue that also holds what is typed at a terminal, so a script
        // can try out typing during long work.
        vcl::Application().QueueInput(a[0]);
        return;
    }
    if (command == "popup")
        return CmdPopup(a);
    if (command == "mousemove")
        return CmdMouseMove(a);
    if (command == "preselect")
        return CmdPreselect(a);
    if (command == "find")
        return CmdFind(a);
    if (command == "processor") {
        // The word cancel, in any case, queues a refusal; other text is queued as the answer's
        // XML.
        if (Lower(a[1]) == "cancel")
            FKernel.QueueProcessorAnswer(a[0], std::nullopt);
        else
            FKernel.QueueProcessorAnswer(a[0], a[1]);
        return;
    }
    if (command == "echo") {
        FOutput.Line(a.empty() ? std::string() : a[0]);
        return;
    }
    if (command == "clipboard") {
        if (!a.empty())
            vcl::Application().SetClipboardText(a[0]);
        FOutput.Line("clipboard: " + vcl::Application().ClipboardText());
        return;
    }
    if (command == "select")
        return CmdSelect(a, false);
    if (command == "mark")
        return CmdSelect(a, true);
    if (command == "objects")
        return CmdObjects();
    if (command == "answer") {
        const std::optional<int> button = TTerminalUserAgent::ButtonFromName(a[0]);
        if (!button)
            throw EUsageError("answer OK, Cancel, Yes, No, Abort, Retry or Ignore, not \"" + a[0] + "\"");
        // The answer waits for a message box to take it. One that is left over at the end of a
        // script gives exit code 1.
        FAgent.QueueAnswer(*button);
        return;
    }
    if (command == "tick") {
        // With a clock that runs by itself there is nothing to advance.
        if (!rtl::TApplicationClock::Instance().IsManual())
            throw rtl::EInvalidOperation("Часы идут сами: таймеры срабатывают, пока ждёт приглашение");
        const std::int64_t ms = ParseInt64(a[0], "MS");
        if (ms < 0)
            throw rtl::EConvertError("Время не может быть отрицательным: " + a[0]);
        // The clock stays within the calendar (and its millisecond count far from overflowing).
        if (static_cast<double>(ms) / rtl::MSecsPerDay > rtl::EncodeDate(9999, 12, 31) - rtl::Now())
            throw rtl::EConvertError("Время выходит за 31.12.9999: " + a[0]);
        rtl::TApplicationClock::Instance().Advance(ms);
        // Timers that the new time makes due get their turn within this command.
        vcl::Application().ProcessMessages();
        return;
    }
    if (command == "dump") {
        std::string text = DumpForm(WindowOf(a[0]));
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        FOutput.Line(text);
        return;
    }
    if (command == "rows") {
        vcl::TCustomForm& form = WindowOf(a[0]);
        // A tree window without a grid: its nodes, each indented by its level.
        std::vector<grid::TCustomGrid*> grids;
        std::vector<vcl::TCustomTreeView*> trees;
        // Visible grids and trees are gathered apart: without a name, a tree is printed only when
        // the window shows no grid.
        CollectShowing(form, grids);
        CollectShowing(form, trees);
        // A tree named in place of a grid likewise.
        vcl::TCustomTreeView* tree = a.size() == 1 && grids.empty() && !trees.empty() ? trees.front() : nullptr;
        // A given name is compared exactly. If no visible tree bears it, it is passed on as a
        // grid's name below.
        for (vcl::TCustomTreeView* t : trees)
            if (a.size() > 1 && t->Name() == a[1])
                tree = t;
        if (tree) {
            // GetNext walks on into child nodes too. A node of level 2 is indented by four blanks,
            // and a font colour unlike the tree's own marks it grey.
            for (vcl::TTreeNode* n = tree->Items().GetFirstNode(); n; n = n->GetNext())
                FOutput.Line(std::string(2 * static_cast<std::size_t>(n->Level()), ' ') + n->Text() +
                             (tree->NodeFontColor(n) != tree->Font().Color ? " [grey]" : ""));
            return;
        }
        for (const std::string& row : GridRows(FindGrid(form, a.size() > 1 ? a[1] : std::string())))
            FOutput.Line(row);
        return;
    }
    if (command == "chosen")
        return CmdChosen(a);
    if (command == "xml") {
        std::string xml;
        com::OleCheck(Interface<host::IDocument>(a[0])->GetRecordXML(&xml));
        FOutput.Line(xml);
        return;
    }
    if (command == "param") {
        FServer.SetParam(a[0], a[1]);
        return SessionChanged();
    }
    if (command == "right") {
        // The server is changed first and the framework refreshed after it, as in the other
        // commands that change the session; in the opposite order the framework would read the old
        // state again.
        FServer.SetRight(a[0], ParseOnOff(a[1]));
        return SessionChanged();
    }
    if (command == "ability") {
        FServer.SetAbility(a[0], ParseOnOff(a[1]));
        return SessionChanged();
    }
    if (command == "budget") {
        FServer.SetBudget(ParseInt64(a[0], "ID"));
        return SessionChanged();
    }
    if (command == "date") {
        FServer.SetWorkDate(a[0]);
        return SessionChanged();
    }
    if (command == "user") {
        FServer.SetUser(ParseInt64(a[0], "ID"));
        return SessionChanged();
    }
    if (command == "requests") {
        // The server keeps no more than kKeptRequests. The number it dropped is printed first, so
        // that a shortened list is not taken for a complete one.
        if (const std::size_t dropped = FServer.DroppedRequests())
            FOutput.Line("(" + std::to_string(dropped) + " earlier requests not kept)");
        for (const std::string& request : FServer.TakeRequests())
            FOutput.Line(OneLine(request));
        return;
    }
    if (command == "reply")
        return FServer.ReplyOnce(a[0], a[1], a[2]);
    if (command == "fail")
        return FServer.FailOnce(a[0], a[1], a[2]);
    if (command == "exec") {
        // A request as a book sends it, through the kernel.
        std::string reply;
        com::OleCheck(FKernel.ExecXML(a[0], &reply));
        FOutput.Line(OneLine(reply));
        return;
    }
    if (command == "expect")
        return CmdExpect(a);
    if (command == "help") {
        std::string text = HelpText();
        // HelpText ends in a newline, which would show as an empty line here.
        text.pop_back();
        FOutput.Line(text);
        return;
    }
    if (command == "quit") {
        // Ends the loops of Run and RunModal as well, and leaves the exit code as it is. A modal
        // window still open counts as cancelled.
        FStopped = true;
        return;
    }
}

void THostSession::SessionChanged()
{
    // The framework keeps what it read of the session; it reads again.
    deskpack::SysDM().Refresh();
}

// ---- targets -----------------------------------------------------------------

THostSession::TTarget THostSession::Target(const std::string& name)
{
    // Finds what a command's NAME stands for and raises when there is nothing. For "modal" the
    // window is certain and the object may be missing; for other names it is the other way round.
    TTarget target;
    if (Lower(name) == "modal") {
        // The innermost modal window that is still there.
        for (auto it = FModal.rbegin(); it != FModal.rend() && !target.Form; ++it)
            target.Form = *it;
        if (!target.Form)
            throw rtl::EInvalidOperation("Нет модального окна");
        target.Path = "modal";
        // Looks for the open object whose window this is, so that commands needing an object or
        // its path work on "modal" too.
        for (const THostKernel::TOpenObject& open : FKernel.OpenObjects()) {
            if (FindWindow(open.Obj.Get()) == target.Form) {
                target.Obj = open.Obj;
                target.Path = open.Path;
                break;
            }
        }
        return target;
    }
    std::string path = name;
    // An alias is the name a `child` command gave, and it wins. A name without one is taken as a
    // path itself, so an open object can be named by the path that `objects` prints.
    if (auto alias = FAliases.find(UpperAscii(name)); alias != FAliases.end())
        path = alias->second;
    target.Obj = FKernel.Resolve(path);
    if (!target.Obj)
        throw rtl::EInvalidOperation("Нет открытого объекта " + name);
    target.Path = path;
    // Null for an object without a window; WindowOf turns that into an error, while other commands
    // can still use the object.
    target.Form = FindWindow(target.Obj.Get());
    return target;
}

// Raises where there is no window, so callers can use the result without a check.
vcl::TCustomForm& THostSession::WindowOf(const std::string& name)
{
    TTarget target = Target(name);
    if (!target.Form)
        throw rtl::EInvalidOperation("У объекта " + name + " нет окна");
    return *target.Form;
}

template <class I>
com::ComPtr<I> THostSession::Interface(const std::string& name)
{
    TTarget target = Target(name);
    // Null both for a target without an object and for an object that lacks the interface; the two
    // cases share one message.
    com::ComPtr<I> result = target.Obj ? target.Obj.template As<I>() : nullptr;
    if (!result) {
        // The else branch words its message for references. Another interface asked for here needs
        // a text of its own.
        if constexpr (std::is_same_v<I, host::IDocument>)
            throw rtl::EInvalidOperation("Объект " + name + " не документ");
        else
            throw rtl::EInvalidOperation("Объект " + name + " не справочник");
    }
    return result;
}

// ---- modal windows -------------------------------------------------------------

int THostSession::RunModal(vcl::TCustomForm& form)
{
    FOutput.Line("modal: " + OneLine(form.Caption()));
    // This window's own place in FModal. A modal window opened by one of its commands goes above
    // it and is gone again before this one ends.
    const std::size_t level = FModal.size();
    FModal.push_back(&form);
    // A command may destroy the window while this method still holds a reference to it. The entry
    // is set to null and not erased, so the places of other windows stay right.
    const int token = form.AddDestroyingHandler([this, level](vcl::TComponent*) {
        if (level < FModal.size())
            FModal[level] = nullptr;
    });
    bool ended = false;
    // Without a source there are no lines to read, and the window ends at once as cancelled.
    while (!FStopped && FSource) {
        // The null check comes first: after the window's destruction `form` must not be touched.
        if (!FModal[level] || form.ModalEnded() || !form.Visible()) {
            ended = true;
            break;
        }
        // The end of the input leaves the loop with `ended` still false, which is taken as Cancel
        // below.
        std::optional<std::string> line = FSource->NextLine("kadref modal> ");
        if (!line)
            break;
        RunLine(*line);
        // A button sets the modal result and the window then decides whether it may close. If it
        // may not, the loop goes on reading lines.
        if (FModal[level] && form.ModalResult() != vcl::mrNone)
            form.CheckModalEnd();
    }
    // Read before the resize removes the entry.
    const bool alive = FModal[level] != nullptr;
    FModal.resize(level);
    // The destroyed window has taken its handler with it, so nothing is removed, and the caller
    // gets Cancel.
    if (!alive)
        return vcl::mrCancel;
    form.RemoveDestroyingHandler(token);
    // The lines ran out or the session was stopped with the window still open. The cancel is
    // printed, so that the output shows it was not the script's choice.
    if (!ended && !form.ModalEnded()) {
        FOutput.Line("modal: " + OneLine(form.Caption()) + " -> Cancel");
        return vcl::mrCancel;
    }
    return form.ModalResult();
}

// ---- commands ------------------------------------------------------------------

void THostSession::CmdCreate(const std::vector<std::string>& a)
{
    // Target would find the modal window under that name, so an object called so could not be
    // reached.
    if (Lower(a[0]) == "modal")
        throw EUsageError("the name modal stands for the modal window");
    FKernel.CreateTopLevel(a[0], a[1], a.size() > 2 ? a[2] : std::string());
}

void THostSession::CmdChild(const std::vector<std::string>& a)
{
    // The parent may be given as "modal", but it needs an object, since children are created
    // through it and not through its window.
    TTarget parent = Target(a[1]);
    if (!parent.Obj)
        throw rtl::EInvalidOperation("У окна " + a[1] + " нет объекта");
    com::ComPtr<host::IClientObject> child =
        FKernel.CreateChild(parent.Obj.Get(), a[2], a[3], a.size() > 4 ? a[4] : std::string());
    if (!child)
        return; // a processor: it has done its work
    // The kernel's own path is preferred. Where it has none, the path is put together from the
    // parent's and the child's name, as in "BOOK/CHILD".
    std::string path = FKernel.PathOf(child.Get());
    if (path.empty())
        path = parent.Path + "/" + a[3];
    // What is stored is the path, not the object, so an alias does not keep a closed child alive.
    // Using the same alias again replaces the former one.
    FAliases[UpperAscii(a[0])] = path;
}

void THostSession::CmdClose(const std::vector<std::string>& a)
{
    TTarget target = Target(a[0]);
    if (!target.Obj) {
        target.Form->Close();
        return;
    }
    com::OleCheck(target.Obj->Close());
    // A path without "/" is a top-level object, the kind the kernel is asked to drop; children are
    // just closed.
    if (target.Path.find('/') == std::string::npos) {
        host::WordBool visible = host::WordFalse;
        com::OleCheck(target.Obj->Get_Visible(&visible));
        // A window may refuse to close, and then it stays visible and the object is kept.
        if (!visible) {
            // Gives up this method's own hold on the object before the kernel drops its own.
            target = {};
            FKernel.Drop(a[0]);
        }
    }
}

void THostSession::CmdType(const std::vector<std::string>& a)
{
    vcl::TCustomForm& form = WindowOf(a[0]);
    // Text goes to windowed controls, the kind that can have the keyboard focus; a label, for one,
    // is refused.
    auto* control = dynamic_cast<vcl::TWinControl*>(FindComponentDeep(form, a[1]));
    if (!control)
        throw rtl::EInvalidOperation("На форме " + form.Name() + " нет поля " + a[1]);
    vcl::user::TypeInto(*control, a[2]);
}

void THostSession::CmdMouseMove(const std::vector<std::string>& a)
{
    vcl::TCustomForm& form = WindowOf(a[0]);
    auto* control = dynamic_cast<vcl::TControl*>(FindComponentDeep(form, a[1]));
    if (!control)
        throw rtl::EInvalidOperation("На форме " + form.Name() + " нет элемента " + a[1]);
    // Coordinates must fit 16 signed bits: -5 passes, which lies outside the control to the left
    // or above, and 40000 is refused.
    const auto coordinate = [](const std::string& text, const char* what) {
        const std::int64_t value = ParseInt64(text, what);
        if (value < -32768 || value > 32767)
            throw rtl::EConvertError(std::string("Неверное значение ") + what + ": \"" + text + "\"");
        return static_cast<int>(value);
    };
    vcl::user::MouseMove(*control, coordinate(a[2], "X"), coordinate(a[3], "Y"));
}

void THostSession::CmdPick(const std::vector<std::string>& a)
{
    vcl::TCustomForm& form = WindowOf(a[0]);
    vcl::TComponent* component = FindComponentDeep(form, a[1]);
    const std::string& item = a[2];
    if (auto* combo = dynamic_cast<vcl::TComboBox*>(component))
        return vcl::user::Choose(*combo, item);
    if (auto* group = dynamic_cast<vcl::TCustomRadioGroup*>(component))
        return vcl::user::Choose(*group, item);
    // Comes before the general list box, from which a check list box derives; in the opposite
    // order the item would be chosen and its check mark left alone.
    if (auto* checks = dynamic_cast<vcl::TCheckListBox*>(component))
        return vcl::user::ClickCheck(*checks, item);
    if (auto* list = dynamic_cast<vcl::TCustomListBox*>(component))
        return vcl::user::Choose(*list, item);
    if (auto* box = dynamic_cast<vcl::TCheckBox*>(component))
        return vcl::user::SetChecked(*box, ParseOnOff(item));
    if (auto* radio = dynamic_cast<vcl::TRadioButton*>(component)) {
        // As on screen, a radio button is cleared by choosing another one of its group.
        if (!ParseOnOff(item))
            throw rtl::EInvalidOperation("Переключатель снимается выбором другого");
        return vcl::user::Click(*radio);
    }
    if (auto* pages = dynamic_cast<vcl::TPageControl*>(component))
        return vcl::user::ChooseTab(*pages, item);
    if (auto* tree = dynamic_cast<vcl::TCustomTreeView*>(component)) {
        // The node is found by its text, whereas `select` goes by the record's ID.
        vcl::TTreeNode* node = tree->Items().FindNodeByText(item);
        if (!node)
            throw rtl::EInvalidOperation("В дереве " + a[1] + " нет узла \"" + item + "\"");
        return vcl::user::Select(*tree, *node);
    }
    // A missing control and one of the wrong kind get different messages; the second names the
    // kind, which helps to correct the script.
    if (!component)
        throw rtl::EInvalidOperation("На форме " + form.Name() + " нет поля " + a[1]);
    throw rtl::EInvalidOperation("Из поля " + a[1] + " (" + KindOf(*component) + ") не выбирают");
}

void THostSession::CmdPress(const std::vector<std::string>& a)
{
    vcl::TCustomForm& form = WindowOf(a[0]);
    vcl::TComponent* component = FindComponentDeep(form, a[1]);
    // Actions are components without being controls, so they are executed directly, not clicked.
    if (auto* action = dynamic_cast<vcl::TBasicAction*>(component))
        return vcl::user::Execute(*action);
    if (auto* control = dynamic_cast<vcl::TControl*>(component))
        return vcl::user::Click(*control);
    // A shortcut such as F5 is tried only when no component bears that name, so a component's name
    // has precedence.
    if (!component && vcl::TextToShortCut(a[1]) != vcl::scNone)
        return vcl::user::PressShortCut(form, a[1]);
    if (!component)
        throw rtl::EInvalidOperation("На форме " + form.Name() + " нет действия или кнопки " + a[1]);
    throw rtl::EInvalidOperation(a[1] + " (" + KindOf(*component) + ") не нажимается");
}

void THostSession::CmdPopup(const std::vector<std::string>& a)
{
    vcl::TCustomForm& form = WindowOf(a[0]);
    vcl::TComponent* component = FindComponentDeep(form, a[1]);
    if (!component)
        throw rtl::EInvalidOperation("На форме " + form.Name() + " нет поля " + a[1]);
    auto* control = dynamic_cast<vcl::TControl*>(component);
    // The name may be that of a control, whose own menu is taken, or of the menu component itself;
    // in the second case the click has no control to refer to.
    vcl::TPopupMenu* menu = control ? control->PopupMenu() : dynamic_cast<vcl::TPopupMenu*>(component);
    if (!menu)
        throw rtl::EInvalidOperation("У " + a[1] + " (" + KindOf(*component) + ") нет контекстного меню");
    vcl::TMenuItem* item = menu->Items().Find(a[2]);
    if (!item)
        throw rtl::EInvalidOperation("В меню " + a[1] + " нет пункта \"" + a[2] + "\"");
    vcl::user::PopupClick(*menu, *item, control);
    vcl::user::AfterInput();
}

namespace {

// FIELD;FIELD and VALUE;VALUE as a reference takes them: one value for one
// field (a comma list names several rows), a variant array for several.
rtl::Variant ReferenceValues(const std::vector<std::string>& fields, const std::string& values)
{
    // A single field takes the text whole, so a ";" in it is part of the value.
    if (fields.size() < 2)
        return rtl::Variant(values);
    rtl::VariantArray array;
    // Empty values are kept: for two fields "5;" gives "5" and an empty text. Dropping the empty
    // one would make the counts differ and raise below.
    for (std::string& value : rtl::SplitList(values, ';', rtl::soKeepAll))
        array.emplace_back(std::move(value));
    if (array.size() != fields.size())
        throw EUsageError(std::to_string(fields.size()) + " values expected, separated by \";\"");
    return rtl::Variant(std::move(array));
}

std::string JoinFields(const std::vector<std::string>& fields)
{
    std::string text;
    for (const std::string& field : fields)
        text += (text.empty() ? "" : ";") + field;
    return text;
}

} // namespace

void THostSession::CmdPreselect(const std::vector<std::string>& a)
{
    com::ComPtr<host::IReference> ref = Interface<host::IReference>(a[0]);
    // Field names may be separated by ";" or ","; JoinFields passes them on with ";" in either
    // case.
    const std::vector<std::string> fields = rtl::SplitList(a[1], ";,", rtl::soNames | rtl::soAnyDelimiter);
    if (fields.empty())
        throw EUsageError("preselect needs a field name");
    host::WordBool found = host::WordFalse;
    com::OleCheck(ref->Select(JoinFields(fields), ReferenceValues(fields, a[2]), &found));
    FOutput.Line(found ? "found" : "not found");
}

void THostSession::CmdFind(const std::vector<std::string>& a)
{
    com::ComPtr<host::IReference> ref = Interface<host::IReference>(a[0]);
    // FindRecord is the reference object's own (not the host interface's):
    // the platform is shared by host and module, so the object is reached as
    // the framework class it is.
    auto* object = dynamic_cast<deskpack::TStdAbstractReference*>(ref.Get());
    if (!object)
        throw rtl::EInvalidOperation("Справочник " + a[0] + " не ищет записи (FindRecord)");
    const std::vector<std::string> fields = rtl::SplitList(a[1], ";,", rtl::soNames | rtl::soAnyDelimiter);
    if (fields.empty())
        throw EUsageError("find needs a field name");
    const rtl::Variant key = object->FindRecord(JoinFields(fields), ReferenceValues(fields, a[2]));
    // Both an empty and a null variant mean that no row was found.
    if (rtl::VarIsNull(key) || rtl::VarIsClear(key)) {
        FOutput.Line("not found");
    } else if (key.IsArray()) {
        // A key of several fields is printed as its parts joined by ";", the form in which `find`
        // and `preselect` take several values.
        std::string text;
        for (const rtl::Variant& part : key.AsArray())
            text += (text.empty() ? "" : ";") + rtl::VarToStr(part);
        FOutput.Line("found: " + text);
    } else {
        FOutput.Line("found: " + rtl::VarToStr(key));
    }
}

void THostSession::CmdSelect(const std::vector<std::string>& a, bool mark)
{
    vcl::TCustomForm& form = WindowOf(a[0]);
    std::vector<grid::TCustomGrid*> grids;
    std::vector<vcl::TCustomTreeView*> trees;
    // A grid or tree that has the focus is used alone. Only when neither has it are the visible
    // ones in the window gathered, and the first of each kind counts.
    if (auto* focused = dynamic_cast<grid::TCustomGrid*>(form.ActiveControl()))
        grids.push_back(focused);
    if (auto* focused = dynamic_cast<vcl::TCustomTreeView*>(form.ActiveControl()))
        trees.push_back(focused);
    if (grids.empty() && trees.empty()) {
        CollectShowing(form, grids);
        CollectShowing(form, trees);
    }
    const std::vector<std::string> ids(a.begin() + 1, a.end());
    // A window with a tree beside its grids: IDs that only the tree holds
    // choose in the tree.
    const auto treeHolds = [&] {
        if (trees.empty() || grids.empty())
            return false;
        // Every ID must be a number, be missing from the first grid and be found in the first
        // tree. One that fails this leaves the whole command to the grid.
        for (const std::string& id : ids) {
            std::int64_t value = 0;
            if (!rtl::TryStrToInt64(id, value) || RowOfRecord(*grids.front(), id) >= 0 ||
                !trees.front()->Items().FindNodeByDataInt(value))
                return false;
        }
        return true;
    };
    if (treeHolds())
        grids.clear();
    if (!grids.empty()) {
        grid::TCustomGrid& grid = *grids.front();
        // Without multiple selection a click with Ctrl could not gather rows, so `mark` is refused
        // outright.
        if (mark && !grid.MultiSelect())
            throw rtl::EInvalidOperation("В сетке " + grid.Name() + " строки не отмечаются");
        // The focus moves before the first click, as it would with the mouse, so what the window
        // does on a change of focus happens first.
        if (grid.CanFocus() && !grid.Focused())
            vcl::user::Focus(grid);
        for (const std::string& id : ids) {
            const int row = RowOfRecord(grid, id);
            if (row < 0)
                throw rtl::EInvalidOperation("В сетке " + grid.Name() + " нет строки с ID=" + id);
            // Rows are clicked one after another. When a later ID is missing, the rows before it
            // have been clicked already.
            grid.ClickRow(row, mark ? vcl::ssCtrl : 0);
        }
        vcl::user::AfterInput();
        return;
    }
    if (!trees.empty()) {
        vcl::TCustomTreeView& tree = *trees.front();
        for (const std::string& id : ids) {
            vcl::TTreeNode* node = tree.Items().FindNodeByDataInt(ParseInt64(id, "ID"));
            if (!node)
                throw rtl::EInvalidOperation("В дереве " + tree.Name() + " нет узла с ID=" + id);
            if (!mark) {
                vcl::user::Select(tree, *node);
            } else if (auto* checkTree = dynamic_cast<controls::TQzTreeView*>(&tree)) {
                // This toggles, so marking a node that is already checked clears it.
                checkTree->UserToggleCheck(node);
            } else {
                throw rtl::EInvalidOperation("В дереве " + tree.Name() + " узлы не отмечаются");
            }
        }
        vcl::user::AfterInput();
        return;
    }
    throw rtl::EInvalidOperation("На форме " + form.Name() + " нет видимой сетки или дерева");
}

void THostSession::CmdObjects()
{
    for (const THostKernel::TOpenObject& open : FKernel.OpenObjects()) {
        vcl::TCustomForm* form = FindWindow(open.Obj.Get());
        std::string line = open.Path + "\t" + open.CoClass + "\t";
        if (form) {
            // Path, class and window are separated by tabs. A modal window is marked as such and
            // its visibility is not looked at.
            line += Quoted(form->Caption());
            if (form->Modal())
                line += " [modal]";
            else if (!form->Visible())
                line += " [hidden]";
        } else {
            line += "(no window)";
        }
        FOutput.Line(line);
    }
}

void THostSession::CmdChosen(const std::vector<std::string>& a)
{
    com::ComPtr<host::IReference> ref = Interface<host::IReference>(a[0]);
    std::string names;
    com::OleCheck(ref->Get_FieldNames(&names));
    // The reference itself tells its fields, so the output follows its own list and order.
    for (const std::string& field : rtl::SplitList(names, ";,", rtl::soNames | rtl::soAnyDelimiter)) {
        rtl::Variant value;
        com::OleCheck(ref->Get_FieldValues(field, &value));
        FOutput.Line(field + "=" + rtl::VarToStr(value));
    }
}

void THostSession::CmdExpect(const std::vector<std::string>& a)
{
    // Searches what was captured since the last command began, including the output of lines
    // queued behind it.
    if (FOutput.Captured().find(a[0]) != std::string::npos) {
        // The text was found, so a failure of that command is what the script wanted, and it may
        // go on.
        FPendingFailure = false;
        return;
    }
    const std::string text = "expected output not found: " + a[0];
    // For a person at the prompt a miss is just a message and the session continues.
    if (FSource && FSource->Interactive()) {
        FOutput.Line(text);
        return;
    }
    std::cout << text << '\n';
    // A script stops on the spot, with exit code 1.
    FStopped = true;
    FExitCode = 1;
    std::cerr << "kadref-host: " << FSource->Name() << ":" << FSource->LineNumber() << ": the script stops here\n";
}

} // namespace hostapp

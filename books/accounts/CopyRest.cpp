/*
 * Writes off the balances of the chosen accounts through one server request and shows the user the
 * outcome. CopyRestExecute runs straight through: it gathers the account ids, checks every type
 * before asking anything, takes the parameters from a processor, sends the request and reports the
 * counts in the reply. Nothing reaches the server with the copy_rest request until the question
 * and the processor are passed. When certificates were made, the same reply goes to
 * ShowCopyRestBudgetLog, which stores the list of budgets in a new temporary file and opens it.
 */
#include "books/accounts/CopyRest.h"

#include "platform/controls/Qzutils.h"
#include "platform/deskpack/ClientParams.h"
#include "platform/deskpack/ProcessorCall.h"
#include "platform/nucpack/NDText.h"
#include "platform/nucpack/NucXML.h"
#include "platform/product/Zuziziduv_utils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/UserAgent.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace accounts {

namespace {

namespace fs = std::filesystem;
using controls::Qzutils::MsgBox;

// An attribute of the reply read as a whole number; the default when it is
// absent or not one.
std::int64_t CountOf(const xml::Element& Reply, const char* Name, std::int64_t Default)
{
    std::int64_t value = 0;
    if (!Reply.hasAttribute(Name) || !nucpack::nd::ParseInt64(rtl::Trim(Reply.getAttribute(Name)), value))
        return Default;
    return value;
}

// The text with every line break as one line end of the file.
std::string FileLines(const std::string& Text)
{
    std::string out;
    out.reserve(Text.size() + 1);
    for (std::size_t i = 0; i < Text.size(); ++i) {
        // A CR LF pair and a lone CR each become one LF, and the last line gets its end if it has
        // none: "A\r\nB\rC" becomes "A\nB\nC\n". Empty text stays empty.
        if (Text[i] == '\r') {
            out += '\n';
            if (i + 1 < Text.size() && Text[i + 1] == '\n')
                ++i;
        } else {
            out += Text[i];
        }
    }
    if (!out.empty() && out.back() != '\n')
        out += '\n';
    return out;
}

std::string RandomPart()
{
    // The engine is seeded once per process, so later calls go on along the same sequence and do
    // not start it again.
    static std::mt19937_64 engine{std::random_device{}()};
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string part;
    for (int i = 0; i < 10; ++i)
        part += digits[engine() % 36];
    return part;
}

} // namespace

std::string CopyRestLogFolder()
{
    // An empty TEMP counts as unset. The folder named by TEMP is returned unchecked, and an empty
    // result means the system has no usable folder either; ShowCopyRestBudgetLog tests for both
    // cases.
    if (const char* temp = std::getenv("TEMP"); temp && *temp)
        return temp;
    std::error_code error;
    const fs::path system = fs::temp_directory_path(error);
    return error ? std::string() : system.string();
}

std::string ShowCopyRestBudgetLog(const xml::Element& Reply)
{
    const std::string text = Reply.getAttribute("BUDGET_CAPTION");
    if (text.empty())
        return {};
    const std::string folder = CopyRestLogFolder();
    struct stat info {};
    if (folder.empty() || ::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw rtl::Exception(rtl::Format(SCopyRestNoLog, folder, "папка не найдена"));
    // A new file each time, made here and readable by the user only: an
    // existing file or a link in its place is never written through.
    int fd = -1;
    std::string path;
    // Only a name already taken is worth another try, with a fresh random part; any other error
    // would meet the next name too and is raised at once. The bound of 100 keeps the loop finite.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        path = (fs::path(folder) / (std::string(CopyRestLogPrefix) + "_" + RandomPart() + ".txt")).string();
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            throw rtl::Exception(rtl::Format(SCopyRestNoLog, folder, std::strerror(errno)));
    }
    if (fd < 0)
        throw rtl::Exception(rtl::Format(SCopyRestNoLog, folder, std::strerror(EEXIST)));
    const std::string lines = FileLines(text);
    std::size_t written = 0;
    // One write may take just part of the text, so the loop goes on from the first unwritten byte;
    // a call interrupted by a signal is repeated.
    while (written < lines.size()) {
        const ssize_t n = ::write(fd, lines.data() + written, lines.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // The reason is saved first, because close and unlink may overwrite errno. The partly
            // written file is removed so that no cut-off list stays behind.
            const int why = errno;
            ::close(fd);
            ::unlink(path.c_str());
            throw rtl::Exception(rtl::Format(SCopyRestNoLog, folder, std::strerror(why)));
        }
        written += static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only on closing, so this result counts as part of
    // the writing.
    if (::close(fd) != 0) {
        const int why = errno;
        ::unlink(path.c_str());
        throw rtl::Exception(rtl::Format(SCopyRestNoLog, folder, std::strerror(why)));
    }
    // A shell that cannot open it is not reported.
    vcl::Application().ShellOpen(path);
    return path;
}

void CopyRestExecute(deskpack::TStdCustomForm& Window, nucpack::TNDBGrid& Grid, nucpack::TNDataSet& DataSet)
{
    // 3. The accounts: the marked rows, or the current one.
    const std::vector<std::int64_t> marked = Grid.SelectedRows().Items();
    const bool many = !marked.empty();
    std::set<std::string> ids;
    std::string currentId;
    if (!many) {
        if (DataSet.Active() && !DataSet.IsEmpty())
            currentId = rtl::Trim(DataSet.FieldByName("ID").AsString());
        ids.insert(currentId);
    } else {
        nucpack::TNDataStore& store = *DataSet.DataStore();
        const int idField = store.GetFieldIndex("ID");
        for (std::int64_t rowId : marked) {
            const nucpack::TNRowHandle h = store.HandleOfRowID(rowId);
            if (h == nucpack::NoRowHandle || idField < 0)
                continue;
            // Passing the id through a number gives it one spelling, and the set drops repeats.
            // The set sorts as text: rows with 9, 10 and 9 end up as the list "10,9".
            ids.insert(std::to_string(rtl::StrToInt64(rtl::Trim(store.HandleAsString(h, idField)))));
        }
    }
    // 4. Only finance-organ and treasury personal accounts.
    for (const std::string& id : ids) {
        // One account of another type stops the whole action, before any question is shown: types
        // 1 and 5 together pass, 1 and 2 together raise.
        const int type = product::Zuziziduv_utils::GetOrgAccType(rtl::StrToInt64(id));
        if (type <= 0 || (type != 1 && type != 5))
            throw rtl::Exception(many ? SCopyRestBadTypes : SCopyRestBadType);
    }
    // 5. The question.
    if (!many && deskpack::ClientParams::GetRequireConfirmForAloneAction()) {
        if (MsgBox(std::string(SCopyRestAskOne) + SCopyRestWarning, vcl::MB_YESNO | vcl::MB_ICONQUESTION) == vcl::IDNO)
            return;
    } else if (many && deskpack::ClientParams::GetRequireConfirmForTackAction()) {
        const std::string ask =
            rtl::StringReplace(SCopyRestAskMany, "%d", std::to_string(marked.size())) + SCopyRestWarning;
        if (MsgBox(ask, vcl::MB_YESNO | vcl::MB_ICONQUESTION) == vcl::IDNO)
            return;
    }
    // 6. The parameters.
    host::IClientObject* obj = Window.GetObj();
    std::string objName;
    if (obj)
        obj->Get_Name(&objName);
    const std::optional<xml::Document> params =
        deskpack::RunProcessor(obj, CopyRestParamsName, std::string(CopyRestParamsName) + "_" + objName, "");
    if (!params)
        return;
    // 7. The request; the parameters' attributes go over it, in their order.
    xml::Element request = nucpack::NewRequest("FINORGACCOUNT", "copy_rest");
    std::string list;
    for (const std::string& id : ids) {
        if (!list.empty())
            list += ',';
        list += id;
    }
    request.setAttribute("ACC_ID_LIST", many ? list : currentId);
    if (const xml::Element values = params->documentElement(); !values.isNull())
        nucpack::CopyAttributes(values, request);
    // 8. The exchange: a server error goes on to the caller.
    const xml::Document answer = nucpack::ParseResult(nucpack::ExecXML(deskpack::WindowKernel(Window), request));
    const xml::Element reply = answer.documentElement();
    // 9. The report.
    const std::int64_t done = CountOf(reply, "DOC_COUNT", 0);
    // A reply that made certificates but names no budget count is reported as one budget, while
    // the other two counts fall back to zero.
    const std::int64_t budgets = CountOf(reply, "BUDGET_COUNT", 1);
    const std::int64_t failed = CountOf(reply, "ERR_CREATE_DOC", 0);
    if (failed > 0) {
        std::string text = SCopyRestFailed + std::to_string(failed);
        if (many)
            text += std::string(SCopyRestFailedMany) + "\r\n" +
                    (reply.hasAttribute("ERR_CREATE_DOC_MSG") ? reply.getAttribute("ERR_CREATE_DOC_MSG")
                                                              : std::string(SCopyRestSeeLog));
        else
            text += SCopyRestFailedOne;
        MsgBox(text, vcl::MB_ICONWARNING);
    }
    // Failure and success are reported separately, as a reply can hold both: 3 made and 2 failed
    // gives the warning and then the success message. With none made, a warning already shown is
    // enough, and the message about zero balances appears only if nothing failed.
    if (done == 0) {
        if (failed == 0)
            MsgBox(SCopyRestZero, vcl::MB_ICONINFORMATION);
        return;
    }
    MsgBox((many ? SCopyRestDoneMany : SCopyRestDoneOne) + std::to_string(done) + SCopyRestBudgets +
               std::to_string(budgets) + SCopyRestBudgetsEnd,
           vcl::MB_ICONINFORMATION);
    // The log comes last: an exception from it reaches the caller after the user has been told of
    // the write-off, and does not undo it.
    ShowCopyRestBudgetLog(reply);
}

} // namespace accounts

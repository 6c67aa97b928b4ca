/*
 * Loads goods records from a delimited text file and sends them to the server one insert at a
 * time. The accept handler checks access, the file name and the log, then ImportFile reads and
 * decodes the bytes, joins quoted line breaks into records and finds the header, after which
 * RunRecords converts and sends the rest. The hierarchy comes from level numbers: each record's
 * parent is looked up among the IDs stored so far. FDeltaList and FLineDelta hold the shift from
 * record number to physical line; ReadRecords fills them and AddLog applies them, so they must be
 * cleared before every run.
 */
#include "books/goods/GoodsImport_Form.h"

#include "frame/ClassRegistry.h"
#include "frame/PlanningUtils.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/nucpack/NucXML.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/StrUtils.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

namespace goods {

namespace {

// Succeeds only when the entire text is one integer that fits 64 bits. from_chars accepts neither
// a leading plus nor blanks, so "+5" gives 5 because the plus is cut off first, while "5 " and an
// overflowing number give nullopt.
std::optional<std::int64_t> ParseWhole(std::string_view Text)
{
    std::int64_t value = 0;
    if (!Text.empty() && Text.front() == '+')
        Text.remove_prefix(1);
    const char* end = Text.data() + Text.size();
    const auto [ptr, error] = std::from_chars(Text.data(), end, value);
    // The test against end rejects a partial match: for "12a" from_chars reads 12 without an error
    // but stops at the "a".
    if (Text.empty() || error != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

// The physical lines of the text: CR LF, LF and CR end a line; a break at
// the very end opens no further line.
void SplitLines(const std::string& Text, rtl::TStringList& Lines)
{
    // Empty lines in the middle are kept, so the index of a line still equals its physical
    // position: "a", CR LF, CR LF, "b" gives "a", "" and "b".
    std::size_t start = 0;
    const std::size_t n = Text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = Text[i];
        if (c != '\r' && c != '\n')
            continue;
        Lines.Add(Text.substr(start, i - start));
        // Steps over the LF of a CR LF pair, which would otherwise add an empty line after each
        // real one and shift the logged numbers.
        if (c == '\r' && i + 1 < n && Text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        Lines.Add(Text.substr(start));
}

// Only a single field that trims to nothing counts as blank; a record split into several empty
// fields does not.
bool IsBlankRecord(const rtl::TStringList& Fields)
{
    return Fields.Count() == 1 && rtl::Trim(Fields[0]).empty();
}

// The file could not be opened at all.
class ECannotOpen : public rtl::Exception {
public:
    using Exception::Exception;
};

// Follows the Linux /proc link to the running program. On failure the error code overload does not
// throw and the result is an empty folder.
std::string HostExecutableFolder()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.parent_path().string();
}

} // namespace

int ColumnIndex(const std::string& Name)
{
    for (std::size_t i = 0; i < GoodsImportColumns.size(); ++i)
        if (Name == GoodsImportColumns[i])
            return static_cast<int>(i);
    return -1;
}

// The fallback of 1 makes a record with an unreadable level a top one, unless the file also has
// records at level 0. Zero and negative numbers are accepted as they are.
std::int64_t ImportLevel(const std::string& Cell)
{
    return ParseWhole(Cell).value_or(1);
}

// The comparison is exact and the flag is inverted: "0" gives "1", while "1", an empty cell and "
// 0" all give "0".
std::string ImportGoodsFlag(const std::string& Cell)
{
    return Cell == "0" ? "1" : "0";
}

std::string ImportPrice(const std::string& Cell)
{
    // Either separator is read as the decimal one, whatever the process's
    // format says, so that a comma format does not turn 250,50 into 0.
    std::string text = Cell;
    for (char& c : text)
        if (c == ',' || c == '.')
            c = rtl::FormatSettings.DecimalSeparator;
    rtl::Currency value;
    // The value is reset explicitly, so the result for a bad cell does not depend on what a failed
    // conversion leaves behind.
    if (!rtl::TryStrToCurr(text, value))
        value = rtl::Currency();
    return rtl::CurrToStr(value);
}

// The result is the position in kKinds plus one, so the order of the names fixes the codes:
// "Услуга" and "2" both give "2".
std::string ImportGoodsKind(const std::string& Cell)
{
    static constexpr const char* kKinds[] = {"Товар", "Услуга", "Работа"};
    for (int i = 0; i < 3; ++i)
        if (rtl::AnsiSameText(Cell, kKinds[i]) || Cell == std::to_string(i + 1))
            return std::to_string(i + 1);
    return {};
}

TfrmGoodsImport::TfrmGoodsImport(vcl::TComponent* AOwner) : TfrmBasicImport(AOwner)
{
    SetName("frmGoodsImport");
    SetCaption(SGoodsImportCaption);
    SetHeight(400);
    deskpack::TFormBuilder ui(*this, this);
    edtFileName = ui.Edit("edtFileName", {"Label1", "Укажите путь к файлу с данными:", &Label1});
    edtFileName->OnDblClick = deskpack::BindShowingErrors(this, &TfrmGoodsImport::edtFileNameDblClick);
    edtFileName->OnEnter = deskpack::Bind(this, &TfrmGoodsImport::edtFileNameEnter);
    edtFileName->OnExit = deskpack::Bind(this, &TfrmGoodsImport::edtFileNameExit);
    SpeedButton1 = ui.Add<vcl::TSpeedButton>("SpeedButton1");
    SpeedButton1->SetCaption("...");
    SpeedButton1->OnClick = deskpack::BindShowingErrors(this, &TfrmGoodsImport::edtFileNameDblClick);
    // The form is the dialog's owner and frees it, so nothing here deletes it.
    OpenDialog = new vcl::TOpenDialog(this);
    OpenDialog->SetName("OpenDialog");
    OpenDialog->SetDefaultExt("*.csv");
    OpenDialog->SetFilter("Файлы CSV (разделитель - точка с запятой) (*.csv)|*.csv|Все файлы (*.*)|*.*");
    // The two checks are added to the options already set instead of replacing them.
    OpenDialog->SetOptions(OpenDialog->Options() | vcl::ofPathMustExist | vcl::ofFileMustExist);
    OpenDialog->SetInitialDir(HostExecutableFolder());
    btnAccept->OnClick = deskpack::BindShowingErrors(this, &TfrmGoodsImport::btnAcceptClick);
}

// The dialog and the edit are cleared together so that they name the same file. Both are created
// in the constructor, which must have run first.
void TfrmGoodsImport::InitFields()
{
    TfrmBasicImport::InitFields();
    OpenDialog->SetFileName("");
    edtFileName->SetText("");
}

void TfrmGoodsImport::AddLog(const std::string& FileName, const std::string& Message, int LineNo, TLogType LogType,
                             bool Repeat)
{
    // A line number of -1 marks a message tied to no record and passes through unshifted.
    // Otherwise the record's shift is added: with FLineDelta[5] equal to 2, record 5 is logged as
    // 7. The text lookup in FDeltaList serves numbers the vector does not cover.
    if (LineNo != -1) {
        if (LineNo >= 0 && static_cast<std::size_t>(LineNo) < FLineDelta.size())
            LineNo += FLineDelta[static_cast<std::size_t>(LineNo)];
        else
            LineNo += rtl::StrToIntDef(FDeltaList.Values(std::to_string(LineNo)), 0);
    }
    TfrmBasicImport::AddLog(FileName, Message, LineNo, LogType, Repeat);
}

void TfrmGoodsImport::edtFileNameDblClick(vcl::TObject*)
{
    if (OpenDialog->Execute())
        edtFileName->SetText(OpenDialog->FileName());
}

// Entering and leaving the edit copy a typed path into the dialog, so that it opens on the file
// the user sees in the field.
void TfrmGoodsImport::edtFileNameEnter(vcl::TObject*)
{
    OpenDialog->SetFileName(edtFileName->Text());
}

void TfrmGoodsImport::edtFileNameExit(vcl::TObject*)
{
    if (OpenDialog->FileName() != edtFileName->Text())
        OpenDialog->SetFileName(edtFileName->Text());
}

// Nothing is disabled until the checks and InitLog have passed, so the early exits have no state
// to restore.
void TfrmGoodsImport::btnAcceptClick(vcl::TObject*)
{
    // Storing goods needs the right to change the book.
    if (deskpack::SysDM().ObjectAccessLevel("GOODS") <= GoodsImportAccessLevel)
        throw rtl::Exception(SImportNoRights);
    if (rtl::Trim(edtFileName->Text()).empty())
        throw rtl::Exception(SImportNoFileName);
    if (!InitLog())
        return;
    // These stay usable during the run, the cancel button among them, while the other controls are
    // locked.
    const std::vector<vcl::TControl*> keep = {btnCancel, lstLog, lblMessages, lblProgress, pnlProgress, pnlFileStat};
    SetStopped(false);
    DisableControls(keep);
    // The stopped flag and the controls are restored on both paths; without the catch an exception
    // would leave the dialog locked. Rethrowing leaves the error display to BindShowingErrors.
    try {
        ImportFile(edtFileName->Text());
    } catch (...) {
        SetStopped(true);
        EnableControls(keep);
        throw;
    }
    SetStopped(true);
    EnableControls(keep);
}

void TfrmGoodsImport::ReadRecords(const std::string& FileName, rtl::TStringList& Records)
{
    // Binary mode hands the bytes over untouched, since decoding and line splitting are done
    // below.
    std::ifstream in(FileName, std::ios::binary);
    // A type of its own lets ImportFile log this failure and return, whereas the read error below
    // goes on up to the accept handler.
    if (!in)
        throw ECannotOpen(SImportCannotOpen);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw rtl::Exception("Ошибка чтения файла \"" + FileNameOnly(FileName) + "\"");
    SplitLines(rtl::DecodeTextBytes(bytes), Records);
    // A quoted field may contain line breaks, so one record can span several physical lines.
    // Joining them makes record numbers differ from line numbers, and FDeltaList receives the
    // shifts.
    frame::JoinQuotedLines(&Records, '"', ';', &FDeltaList);
    // Records without an entry keep a shift of 0. A name that is no number turns into -1 and is
    // dropped by the range check.
    FLineDelta.assign(static_cast<std::size_t>(Records.Count()), 0);
    for (int j = 0; j < FDeltaList.Count(); ++j) {
        const int record = rtl::StrToIntDef(FDeltaList.Names(j), -1);
        if (record >= 0 && record < Records.Count())
            FLineDelta[static_cast<std::size_t>(record)] = rtl::StrToIntDef(FDeltaList.ValueFromIndex(j), 0);
    }
}

void TfrmGoodsImport::ImportFile(const std::string& FileName)
{
    AddLog("", "Загрузка строк файла \"" + FileNameOnly(FileName) + "\"", -1, ltOperation, false);
    // Shifts of an earlier file must not reach this one's messages, and ReadRecords can throw
    // before it refills the vector.
    FDeltaList.Clear();
    FLineDelta.clear();
    rtl::TStringList records;
    try {
        ReadRecords(FileName, records);
    } catch (const ECannotOpen&) {
        AddLog("", SImportCannotOpen, -1, ltError, false);
        return;
    }
    if (records.Count() == 0) {
        AddLog(FileName, SImportNoData, -1, ltError, false);
        return;
    }
    SetProgressMinMax(0, records.Count() - 1);
    // Finds the first record that is not blank; RunRecords takes it as the header.
    int first = 0;
    rtl::TStringList fields;
    for (; first < records.Count(); ++first) {
        fields.SetCommaText(records[first]);
        if (!IsBlankRecord(fields))
            break;
        SetProgressPosition(first, false);
    }
    if (first == records.Count()) {
        AddLog(FileName, SImportNoDataLines, -1, ltError, false);
        return;
    }
    AddLog(FileName, "Чтение Файла...", -1, ltOperation, false);
    SetStatText("Чтение файла...");
    SetLogUpdating(true);
    // Undoes the status text, the progress and the log's updating mode. It runs after a normal end
    // and before an exception is passed on, so the log is not left in updating mode.
    const auto reset = [this] {
        SetStatText("");
        SetProgressPosition(0, false);
        SetLogUpdating(false);
    };
    try {
        RunRecords(FileName, records, first);
    } catch (...) {
        reset();
        throw;
    }
    reset();
}

void TfrmGoodsImport::RunRecords(const std::string& FileName, rtl::TStringList& Records, int First)
{
    FAdded = FNotAdded = FDuplicates = 0;
    // Holds for each level the ID of the last record stored there. For levels 1, 2, 2, 3 both
    // second-level records go under the first record, and the last one goes under the second of
    // them.
    std::map<std::int64_t, std::string> parentByLevel;
    const std::string budget = std::to_string(deskpack::SysDM().CurrentBudgetID());
    const int captionColumn = ColumnIndex("CAPTION");
    rtl::TStringList fields;
    for (int i = First; i < Records.Count(); ++i) {
        // The stop check runs only at record numbers divisible by 100, so many records may still
        // be sent before a stop request is seen here.
        if (i % 100 == 0) {
            SetProgressPosition(i, true);
            CheckProcessStopped();
        } else {
            SetProgressPosition(i, false);
        }
        if (i == First)
            continue; // the header
        fields.SetCommaText(Records[i]);
        // A wrong field count ends the whole run, also for a blank record in the middle. Records
        // before it have already been sent, and the totals and the closing message are skipped.
        if (fields.Count() != static_cast<int>(GoodsImportColumns.size())) {
            AddLog(FileName, SImportFieldCount, i, ltError, false);
            return;
        }
        // The first cell carries a level, although its column is named PARENT_ID; the attribute
        // sent below is the ID found for level - 1, or empty when there is none.
        const std::int64_t level = ImportLevel(fields[0]);
        xml::Element request = nucpack::NewRequest("GOODS", "insert");
        request.setAttribute("BUDGET_ID", budget);
        const auto parent = parentByLevel.find(level - 1);
        request.setAttribute("PARENT_ID", parent == parentByLevel.end() ? std::string() : parent->second);
        request.setAttribute("GOODS_FLAG", ImportGoodsFlag(fields[1]));
        request.setAttribute("CAPTION", fields[2]);
        request.setAttribute("CODE", fields[3]);
        request.setAttribute("CHECK_PRICE", ImportPrice(fields[4]));
        request.setAttribute("DESCRIPTION", fields[5]);
        request.setAttribute("unit_name", fields[6]);
        request.setAttribute("unit_description", fields[7]);
        request.setAttribute("GOODS_KIND", ImportGoodsKind(fields[8]));
        std::int64_t id = -1;
        // A duplicate also comes back with an ID, so like an added record it reaches the map
        // update and can be a parent. A record that was not added has no ID, and continue skips
        // that update.
        switch (SendRecord(FileName, i, request, id)) {
        case srAdded: ++FAdded; break;
        case srDuplicate:
            AddLog(FileName,
                   "Обнаружен дубликат существующей в справочнике записи. Название товара: \"" + fields[captionColumn] +
                       "\", ID записи: " + std::to_string(id) + ". Запись будет перезаписана",
                   i, ltWarning, false);
            ++FDuplicates;
            break;
        default: ++FNotAdded; continue;
        }
        parentByLevel[level] = std::to_string(id);
    }
    AddLog(FileName, "Чтение Файла завершено", -1, ltOperation, false);
    if (FAdded == 0)
        AddLog(FileName, "Ни одна запись не была добавлена в справочник", -1, ltInformation, false);
    else
        AddLog(FileName, "Добавлено записей в справочник: " + std::to_string(FAdded), -1, ltInformation, false);
    // Shown only beside a count of added records; when none was added, the message above has
    // already said so.
    if (FAdded > 0 && FNotAdded > 0)
        AddLog(FileName, "Не добавлено записей: " + std::to_string(FNotAdded), -1, ltInformation, false);
    if (FDuplicates > 0)
        AddLog(FileName, "В процессе импорта было обнаружено " + std::to_string(FDuplicates) + " дубликтов(а)", -1,
               ltInformation, false);
    // Called before control returns to ImportFile, so the status and progress are reset only after
    // this call returns.
    nucpack::ShowMessage(SImportDone, nucpack::NMB_OK);
}

// Turns exceptions into a log entry and srNotAdded, so one rejected record does not end the run.
TSendResult TfrmGoodsImport::SendRecord(const std::string& FileName, int LineNo, const xml::Element& Request,
                                        std::int64_t& ID)
{
    // Set before the request, so ID is -1 whenever the call fails before reading an answer.
    ID = -1;
    try {
        const xml::Document reply = nucpack::ParseResult(nucpack::ExecXML(deskpack::WindowKernel(*this), Request));
        const xml::Element answer = reply.documentElement();
        if (answer.isNull())
            return srNotAdded;
        // A missing or non-numeric ID becomes -1 and counts as not added, without a log entry.
        ID = ParseWhole(answer.getAttribute("ID")).value_or(-1);
        if (ID == -1)
            return srNotAdded;
        return answer.getAttribute("EXISTS") == "1" ? srDuplicate : srAdded;
    } catch (const std::exception& e) {
        AddLog(FileName,
               std::string("Запись не была добавлена. Ошибка: \"") + e.what() + "\". Структура записи: \"" +
                   Request.xml() + "\"",
               LineNo, ltWarning, false);
        return srNotAdded;
    }
}

void TGoodsImportModule::InternalInit()
{
    // The dialog gets the module's client object and parameters through the callback, as Init
    // needs the created form.
    OpenWindow(vcl::CreateForm<TfrmGoodsImport>(),
               [&](TfrmGoodsImport& dialog) { dialog.Init(AsClientObject(), GetParams()); });
}

KADREF_REGISTER_OBJECT_CLASS(TGoodsImportModule);

} // namespace goods

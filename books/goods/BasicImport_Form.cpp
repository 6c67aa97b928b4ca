/*
 * Runs the window that import dialogs build on: it collects log lines, shows progress and lets the
 * user stop a task. AddLog appends to FLogLines, and the virtual list box fetches its rows from
 * there through lstLogData. FLogSaved links logging, saving and closing, since InitLog asks about
 * an unsaved log before it is dropped. FStopped links btnCancelClick with CheckProcessStopped,
 * which the running task has to call for a stop to take effect.
 */
#include "books/goods/BasicImport_Form.h"

#include "frame/PlanningUtils.h"
#include "platform/deskpack/FormBuilder.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"

#include <fstream>

namespace goods {

namespace {

// Counts characters of UTF-8 text by skipping continuation bytes, whose top two bits are 10. "Да"
// is four bytes, two of them continuations, and gives 2.
int CharCount(const std::string& Text)
{
    int count = 0;
    for (const char c : Text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

} // namespace

std::string LogTypeWord(TLogType LogType)
{
    switch (LogType) {
    case ltOperation: return "Операция";
    case ltInformation: return "Информация";
    case ltStatus: return "Статус";
    case ltWarning: return "Предупреждение";
    case ltError: return "Ошибка";
    default: return {};
    }
}

std::string FileNameOnly(const std::string& FileName)
{
    // "C:\in\a.xml" gives "a.xml"; a path that ends in a slash gives "".
    const std::size_t slash = FileName.find_last_of("/\\");
    return slash == std::string::npos ? FileName : FileName.substr(slash + 1);
}

TfrmBasicImport::TfrmBasicImport(vcl::TComponent* AOwner) : TStdCustomForm(AOwner)
{
    SetName("frmBasicImport");
    SetWidth(460);
    SetHeight(560);

    ActionList = new vcl::TActionList(this);
    ActionList->SetName("ActionList");
    actCopy = ActionList->AddAction("actCopy", "Копировать", "Ctrl+C");
    actSelectAll = ActionList->AddAction("actSelectAll", "Выделить все", "Ctrl+A");
    actSave = ActionList->AddAction("actSave", "Сохранить сообщения", "Ctrl+S");
    actSave->SetHint("Сохранить сообщения");
    actCopy->OnExecute = deskpack::BindShowingErrors(this, &TfrmBasicImport::actCopyExecute);
    actSelectAll->OnExecute = deskpack::BindShowingErrors(this, &TfrmBasicImport::actSelectAllExecute);
    actSave->OnExecute = deskpack::BindShowingErrors(this, &TfrmBasicImport::actSaveExecute);
    actSave->OnUpdate = deskpack::Bind(this, &TfrmBasicImport::actSaveUpdate);

    deskpack::TFormBuilder ui(*this, this);
    lblMessages = ui.Label(deskpack::TCaption("lblMessages", "Сообщения:"), nullptr);
    btnSaveMessages = ui.Add<vcl::TButton>("btnSaveMessages");
    btnSaveMessages->SetAction(actSave);
    btnSaveMessages->SetTabStop(false);
    lstLog = ui.Add<vcl::TListBox>("lstLog");
    // A virtual list box stores no strings and asks OnData for each row it draws, so its count
    // must be set again whenever FLogLines changes.
    lstLog->SetStyle(vcl::TListBoxStyle::lbVirtual);
    lstLog->SetMultiSelect(true);
    lstLog->OnData = deskpack::Bind(this, &TfrmBasicImport::lstLogData);
    PopupMenu1 = ui.PopupMenu("PopupMenu1", {}, lstLog);
    for (vcl::TAction* a : {actSelectAll, actCopy})
        PopupMenu1->Items().AddItem(a->Caption())->SetAction(a);
    PopupMenu1->Items().AddItem("-");
    PopupMenu1->Items().AddItem(actSave->Caption())->SetAction(actSave);

    lblProgress = ui.Label(deskpack::TCaption("lblProgress", "Прогресс выполнения:"), nullptr);
    pnlProgress = ui.Add<vcl::TProgressBar>("pnlProgress");
    pnlFileStat = ui.Add<vcl::TPanel>("pnlFileStat");
    pnlFileStat->SetText("<fileStat>");

    btnAccept = ui.Add<vcl::TButton>("btnAccept");
    btnAccept->SetCaption("Применить");
    btnAccept->SetDefault(true);
    btnCancel = ui.Add<vcl::TButton>("btnCancel");
    btnCancel->SetCaption("Отменить");
    btnCancel->SetCancel(true);
    btnCancel->OnClick = deskpack::BindShowingErrors(this, &TfrmBasicImport::btnCancelClick);

    SaveDialog = new vcl::TSaveDialog(this);
    SaveDialog->SetName("SaveDialog");
    SaveDialog->SetDefaultExt("*.txt");
    SaveDialog->SetFilter("Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*");
    SaveDialog->SetOptions(SaveDialog->Options() | vcl::ofOverwritePrompt | vcl::ofPathMustExist);

    // The handler already in place is kept and called first, so this window's step is added to it.
    auto shown = OnShow;
    OnShow = [this, shown](vcl::TObject* Sender) {
        if (shown)
            shown(Sender);
        deskpack::RunShowingErrors([&] { FormShow(Sender); });
    };
    auto closeQuery = OnCloseQuery;
    OnCloseQuery = [this, closeQuery](vcl::TObject* Sender, bool& CanClose) {
        if (closeQuery)
            closeQuery(Sender, CanClose);
        // If the earlier handler has refused to close, the user is not asked about the log.
        if (!CanClose)
            return;
        // Saving the log can fail with an exception while the window closes; the window then stays
        // open and the log is kept.
        try {
            FormCloseQuery(Sender, CanClose);
        } catch (const std::exception& e) {
            CanClose = false;
            deskpack::ShowException(e);
        }
    };
}

TfrmBasicImport::~TfrmBasicImport() = default;

void TfrmBasicImport::GetFormParams(rtl::TStringList&) {}

void TfrmBasicImport::SetFormParams(const rtl::TStringList&) {}

void TfrmBasicImport::AddLog(const std::string& FileName, const std::string& Message, int LineNo, TLogType LogType,
                             bool Repeat)
{
    std::string line;
    if (LogType <= ltError)
        line = "[" + LogTypeWord(LogType) + "]";
    if (!FileName.empty()) {
        std::string location = FileNameOnly(FileName);
        if (LineNo > -1)
            location += "(" + std::to_string(static_cast<long long>(LineNo) + 1) + ")";
        line += " " + location;
    }
    line += ": " + Message;
    // Only the last line is compared, so two messages that alternate are both added each time.
    if (Repeat || FLogLines.empty() || FLogLines.back().Text != line || FLogLines.back().Type != LogType)
        FLogLines.push_back({line, LogType});
    // The extent only grows until InitLog resets it; a line of 100 characters needs 800 pixels.
    const int width = CharCount(line) * LogCharWidth;
    if (width > FHorizontalExtent)
        FHorizontalExtent = width;
    FLogSaved = false;
    LogChanged();
}

void TfrmBasicImport::LogChanged()
{
    // The count is set first, because the newest row must exist before it can become the current
    // one.
    lstLog->SetCount(GetLogCount());
    if (!FLogLines.empty())
        lstLog->SetItemIndex(GetLogCount() - 1);
}

// If the user keeps the old log, its lines stay, but the progress and the status text are reset
// all the same.
void TfrmBasicImport::InitFields()
{
    InitLog();
    pnlProgress->SetPosition(0);
    pnlFileStat->SetText("");
}

bool TfrmBasicImport::InitLog()
{
    if (!FLogSaved && !FLogLines.empty()) {
        const int answer = nucpack::ShowMessage(SLogNotSavedQuestion, nucpack::NMB_YESNOCANCEL);
        if (answer == nucpack::NID_CANCEL)
            return false;
        if (answer == nucpack::NID_YES) {
            actSaveExecute(actSave);
            // actSaveExecute returns quietly when the file dialog is cancelled, so the flag is
            // what tells whether the log was written.
            if (!FLogSaved)
                return false;
        } else if (answer != nucpack::NID_NO) {
            return false;
        }
    }
    FLogLines.clear();
    // An empty log counts as saved, so closing asks nothing and the save action is disabled.
    FLogSaved = true;
    FHorizontalExtent = 0;
    lstLog->SetCount(0);
    return true;
}

void TfrmBasicImport::SetProgressMinMax(int Min, int Max)
{
    pnlProgress->SetMin(Min);
    pnlProgress->SetMax(Max);
}

void TfrmBasicImport::SetProgressPosition(int Position, bool ProcessMessages)
{
    // With a maximum of 5000, position 1200 is drawn and 1234 is passed over.
    if (pnlProgress->Max() > 1000 && Position % 100 != 0)
        return;
    // A negative position that gets this far hides the bar and its label and leaves the bar's
    // position unchanged.
    const bool visible = Position >= 0;
    pnlProgress->SetVisible(visible);
    lblProgress->SetVisible(visible);
    if (visible)
        pnlProgress->SetPosition(Position);
    // A range of 0 to 500 gives step 5, so messages are handled at 5, 10, 15 and so on. A range
    // below 100 gives step 0, which must be tested before the remainder is taken and means that no
    // messages are handled here.
    const int step = (pnlProgress->Max() - pnlProgress->Min()) / 100;
    if (ProcessMessages && step != 0 && pnlProgress->Position() % step == 0)
        vcl::Application().ProcessMessages();
}

void TfrmBasicImport::SetStatText(const std::string& Text)
{
    pnlFileStat->SetText(Text);
    pnlFileStat->SetVisible(!Text.empty());
}

std::string TfrmBasicImport::GetLogLine(int Index) const
{
    if (Index < 0 || Index >= GetLogCount())
        return {};
    return FLogLines[static_cast<std::size_t>(Index)].Text;
}

TLogType TfrmBasicImport::GetLogType(int Index) const
{
    if (Index < 0 || Index >= GetLogCount())
        return ltInformation;
    return FLogLines[static_cast<std::size_t>(Index)].Type;
}

void TfrmBasicImport::DisableControls(const std::vector<vcl::TControl*>& Exclude)
{
    frame::SetChildControlsEnabled(false, Exclude, this);
}

void TfrmBasicImport::EnableControls(const std::vector<vcl::TControl*>& Exclude)
{
    frame::SetChildControlsEnabled(true, Exclude, this);
}

void TfrmBasicImport::CheckProcessStopped()
{
    // Handling messages lets btnCancelClick run inside the task, so the flag is tested afterwards.
    // FStopped starts out true, so a task that has not switched it off ends at the first call.
    vcl::Application().ProcessMessages();
    if (FStopped) {
        AddLog("", STaskStopped, -1, ltStatus, false);
        throw rtl::Exception(STaskStopped);
    }
}

// The message numbers differ from the TLogType values and cannot be cast: 2 is a warning here,
// while ltWarning is 3.
TLogType TfrmBasicImport::MsgTypeToLogType(int MsgType)
{
    switch (MsgType) {
    case 1: return ltInformation;
    case 2: return ltWarning;
    case 3: return ltError;
    case 4: return ltStatus;
    default: return ltInformation;
    }
}

void TfrmBasicImport::SetLogUpdating(bool Value)
{
    // Ignoring an unchanged value keeps BeginUpdate and EndUpdate paired, even when the caller
    // sets true twice.
    if (Value == FLogUpdating)
        return;
    FLogUpdating = Value;
    if (Value)
        lstLog->Items().BeginUpdate();
    else
        lstLog->Items().EndUpdate();
}

void TfrmBasicImport::FormShow(vcl::TObject*)
{
    InitFields();
}

void TfrmBasicImport::FormCloseQuery(vcl::TObject*, bool& CanClose)
{
    CanClose = InitLog();
}

void TfrmBasicImport::lstLogData(vcl::TWinControl*, int Index, std::string& Data)
{
    Data = GetLogLine(Index);
}

void TfrmBasicImport::actCopyExecute(vcl::TObject*)
{
    std::string text;
    for (int i = 0; i < lstLog->Count(); ++i)
        if (lstLog->Selected(i))
            text += GetLogLine(i) + "\r";
    vcl::Application().SetClipboardText(text);
}

void TfrmBasicImport::actSelectAllExecute(vcl::TObject*)
{
    lstLog->SelectAll();
}

void TfrmBasicImport::actSaveExecute(vcl::TObject*)
{
    if (FLogLines.empty())
        throw rtl::Exception(SLogEmpty);
    if (!SaveDialog->Execute())
        return;
    std::string bytes;
    for (const TLogLine& line : FLogLines)
        bytes += rtl::Utf8ToAnsi(line.Text) + "\r\n";
    // Binary mode keeps the "\r\n" endings exactly as built above.
    std::ofstream out(SaveDialog->FileName(), std::ios::binary | std::ios::trunc);
    if (out)
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a full disk may show up only here. The stream is therefore
    // tested after the close, and the log is marked as saved only once that test has passed.
    if (out)
        out.close();
    if (!out)
        throw rtl::Exception(SLogSaveFailed);
    FLogSaved = true;
}

void TfrmBasicImport::actSaveUpdate(vcl::TObject*)
{
    actSave->SetEnabled(!FLogSaved);
}

void TfrmBasicImport::btnCancelClick(vcl::TObject*)
{
    // With no task running the button closes the window, which still goes through the close query.
    // During a task it only sets the flag, and the window stays open.
    if (FStopped) {
        Close();
        return;
    }
    if (nucpack::ShowMessage(SStopTaskQuestion, nucpack::NMB_YESNO) == nucpack::NID_YES)
        FStopped = true;
}

} // namespace goods

// The base window of the file-import dialogs: a typed message log (saved,
// copied, selected, kept until the user lets it go), a progress bar with a
// status text, the buttons "Применить" and "Отменить", and the stop protocol
// of a long task.
//
// A descendant supplies the work behind "Применить" (btnAccept->OnClick).
// A stoppable task sets Stopped off when it starts, calls
// CheckProcessStopped between steps and sets Stopped on again at its end;
// "Отменить" during the run then asks whether to stop it.
#pragma once

#include "platform/deskpack/StdCustomForm.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>
#include <string>
#include <vector>

namespace goods {

// The kinds of log lines.
using TLogType = std::uint8_t;
inline constexpr TLogType ltOperation = 0, ltInformation = 1, ltStatus = 2, ltWarning = 3, ltError = 4;

inline constexpr const char* SLogNotSavedQuestion = "Лог не сохранён. Сохранить его в файл ?";
inline constexpr const char* SLogEmpty = "Лог отсутствует";
inline constexpr const char* SLogSaveFailed = "Не удалось сохранить лог в указанный файл. Возможно файл занят другим "
                                              "приложением. Укажите другое имя файла";
inline constexpr const char* SStopTaskQuestion = "Прервать выполнение задачи?";
inline constexpr const char* STaskStopped = "Выполнение задачи прервано";
// The width of a character of the log's fixed-pitch font, in pixels.
inline constexpr int LogCharWidth = 8;

// The word a log line shows for its type ("" above ltError).
std::string LogTypeWord(TLogType LogType);
// The file's name without its folder (either slash).
std::string FileNameOnly(const std::string& FileName);

class TfrmBasicImport : public deskpack::TStdCustomForm {
public:
    explicit TfrmBasicImport(vcl::TComponent* AOwner = nullptr);
    ~TfrmBasicImport() override;

    // ---- the virtual operations
    virtual void GetFormParams(rtl::TStringList& List);
    virtual void SetFormParams(const rtl::TStringList& List);
    // Appends "[type] file(line+1): message" (see LogTypeWord, FileNameOnly;
    // no location without a file, no line number for -1); without Repeat a
    // line equal in text and type to the last one is not added again.
    virtual void AddLog(const std::string& FileName, const std::string& Message, int LineNo, TLogType LogType,
                        bool Repeat);
    // InitLog (its answer unused), progress 0, the status text emptied.
    virtual void InitFields();

    // ---- operations
    // Offers to save an unsaved log (Yes/No/Cancel), then empties it; false
    // when the user keeps the log.
    bool InitLog();
    void SetProgressMinMax(int Min, int Max);
    // Above 1000 steps only every hundredth position is drawn; with
    // ProcessMessages the window's messages are handled at most once per
    // hundredth of the range.
    void SetProgressPosition(int Position, bool ProcessMessages);
    void SetStatText(const std::string& Text);
    int GetLogCount() const { return static_cast<int>(FLogLines.size()); }
    std::string GetLogLine(int Index) const;
    TLogType GetLogType(int Index) const;
    void DisableControls(const std::vector<vcl::TControl*>& Exclude);
    void EnableControls(const std::vector<vcl::TControl*>& Exclude);
    // Handles the pending messages (a press of "Отменить"); when the task
    // is to stop, logs STaskStopped and raises it.
    void CheckProcessStopped();
    static TLogType MsgTypeToLogType(int MsgType);

    bool LogSaved() const { return FLogSaved; }
    bool Stopped() const { return FStopped; }
    void SetStopped(bool Value) { FStopped = Value; }
    bool LogUpdating() const { return FLogUpdating; }
    void SetLogUpdating(bool Value);
    // The log list's horizontal scroll extent in pixels.
    int HorizontalExtent() const { return FHorizontalExtent; }

    // ---- handlers
    void FormShow(vcl::TObject* Sender);
    void FormCloseQuery(vcl::TObject* Sender, bool& CanClose);
    void lstLogData(vcl::TWinControl* Control, int Index, std::string& Data);
    void actCopyExecute(vcl::TObject* Sender);
    void actSelectAllExecute(vcl::TObject* Sender);
    void actSaveExecute(vcl::TObject* Sender);
    void actSaveUpdate(vcl::TObject* Sender);
    void btnCancelClick(vcl::TObject* Sender);

    vcl::TLabel* lblMessages;
    vcl::TButton* btnSaveMessages;
    vcl::TListBox* lstLog;
    vcl::TPopupMenu* PopupMenu1;
    vcl::TLabel* lblProgress;
    vcl::TProgressBar* pnlProgress;
    vcl::TPanel* pnlFileStat;
    vcl::TButton* btnAccept;
    vcl::TButton* btnCancel;
    vcl::TSaveDialog* SaveDialog;
    vcl::TActionList* ActionList;
    vcl::TAction* actCopy;
    vcl::TAction* actSelectAll;
    vcl::TAction* actSave;

private:
    struct TLogLine {
        std::string Text;
        TLogType Type;
    };
    void LogChanged();

    std::vector<TLogLine> FLogLines;
    bool FLogSaved = true;
    bool FStopped = true;
    bool FLogUpdating = false;
    int FHorizontalExtent = 0;
};

} // namespace goods

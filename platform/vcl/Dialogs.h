// File and find dialogs, and message boxes, through the user agent.
#pragma once

#include <string>

#include "platform/vcl/Classes.h"

namespace vcl {

// Dialog options (bits).
using TOpenOptions = unsigned;
constexpr TOpenOptions ofReadOnly = 0x1, ofOverwritePrompt = 0x2, ofHideReadOnly = 0x4, ofNoChangeDir = 0x8,
                       ofAllowMultiSelect = 0x200, ofExtensionDifferent = 0x400, ofPathMustExist = 0x800,
                       ofFileMustExist = 0x1000, ofCreatePrompt = 0x2000, ofEnableSizing = 0x800000;

// Open dialog: Execute asks the user agent; true and FileName when chosen.
class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* AOwner = nullptr);
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& v) { FFileName = v; }
    // "Text files (*.txt)|*.txt|All files (*.*)|*.*"
    const std::string& Filter() const { return FFilter; }
    void SetFilter(const std::string& v) { FFilter = v; }
    int FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int v) { FFilterIndex = v; }
    const std::string& InitialDir() const { return FInitialDir; }
    void SetInitialDir(const std::string& v) { FInitialDir = v; }
    const std::string& DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const std::string& v) { FDefaultExt = v; }
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& v) { FTitle = v; }
    TOpenOptions Options() const { return FOptions; }
    void SetOptions(TOpenOptions v) { FOptions = v; }
    virtual bool IsSave() const { return false; }
    virtual bool Execute();

private:
    std::string FFileName, FFilter, FInitialDir, FDefaultExt, FTitle;
    int FFilterIndex = 1;
    TOpenOptions FOptions = ofHideReadOnly | ofEnableSizing;
};

class TSaveDialog : public TOpenDialog {
public:
    using TOpenDialog::TOpenDialog;
    bool IsSave() const override { return true; }
    bool Execute() override;
};

// The find dialog: the text to find and its options; Execute shows it (no
// agent round trip: the host's user types into FindText); the search runs
// from OnFind, which the user's find press fires (vcl::user::Find).
using TFindOptions = unsigned;
constexpr TFindOptions frDown = 0x1, frFindNext = 0x8, frMatchCase = 0x4, frWholeWord = 0x2;
class TFindDialog : public TComponent {
public:
    using TComponent::TComponent;
    const std::string& FindText() const { return FFindText; }
    void SetFindText(const std::string& v) { FFindText = v; }
    TFindOptions Options() const { return FOptions; }
    void SetOptions(TFindOptions v) { FOptions = v; }
    bool Visible() const { return FVisible; }
    bool Execute();
    void CloseDialog() { FVisible = false; }
    // The user pressed "find next".
    void Find();
    TNotifyEvent OnFind;
    TNotifyEvent OnClose;

private:
    std::string FFindText;
    TFindOptions FOptions = frDown;
    bool FVisible = false;
};

// A message box through the application's user agent.
int MessageBox(const std::string& text, const std::string& caption, unsigned flags);
// An information box with OK.
void ShowMessage(const std::string& text);

} // namespace vcl

/*
 * Hands file choices and message boxes to the application's user agent and stores an accepted file
 * name. A cancelled choice returns false and leaves the old name alone.
 */
#include "platform/vcl/Dialogs.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/UserAgent.h"

namespace vcl {

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

bool TOpenDialog::Execute()
{
    auto name = Application().UserAgent().OpenFile(*this);
    if (!name)
        return false;
    FFileName = *name;
    return true;
}

bool TSaveDialog::Execute()
{
    auto name = Application().UserAgent().SaveFile(*this);
    if (!name)
        return false;
    std::string chosen = *name;
    // The default extension goes onto a name typed without one.
    std::string ext = DefaultExt();
    // "*.txt", ".txt" and "txt" all end up as "txt".
    while (!ext.empty() && (ext.front() == '*' || ext.front() == '.'))
        ext.erase(ext.begin());
    // A dot counts as an extension only after the last slash: with "txt", "a.b/report" becomes
    // "a.b/report.txt", while "report.doc" stays.
    auto slash = chosen.find_last_of("/\\");
    auto dot = chosen.find_last_of('.');
    if (!ext.empty() && (dot == std::string::npos || (slash != std::string::npos && dot < slash)))
        chosen += "." + ext;
    SetFileName(chosen);
    return true;
}

bool TFindDialog::Execute()
{
    FVisible = true;
    return true;
}

void TFindDialog::Find()
{
    if (OnFind && !Destroying())
        OnFind(this);
}

int MessageBox(const std::string& text, const std::string& caption, unsigned flags)
{
    return Application().MessageBox(text, caption, flags);
}

void ShowMessage(const std::string& text)
{
    Application().MessageBox(text, Application().Title(), MB_OK);
}

} // namespace vcl

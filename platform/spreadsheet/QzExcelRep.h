// The spreadsheet report component: fills a workbook template (.xlsx) from
// an XML answer and hands the filled workbook to the user agent to open.
//
// The template is a workbook of the reports folder. Its first worksheet's
// text cells of the form "{NAME}" take the answer root's attribute NAME. The
// rows of the section (the rows whose first text cell is "{<Section>}",
// "{Template}" by default) are repeated once per child row element of the
// answer's root, their "{NAME}" cells taking the child's attributes; the
// marker cell is left empty. The filled workbook is written under a fresh
// name in the temporary folder and opened (IUserAgent::ShellOpen).
//
// Workbooks are zip archives; entries are read stored or deflated and
// written stored.
#pragma once

#include <string>
#include <vector>

namespace Ssutils {

// What the component refuses.
inline constexpr const char* SReportBadTemplateName = "Недопустимое имя шаблона отчета";
inline constexpr const char* SReportBadTemplate = "Шаблон отчета поврежден: %s";
inline constexpr const char* SReportBadAnswer = "Ответ сервера для отчета не разобран: %s";

class TQzExcelRep {
public:
    // The add-in the original fills with; kept for the form's description.
    std::string AddInFile;
    // The name of the repeated row block.
    std::string Section = "Template";

    // The folder the template names resolve in.
    const std::string& TemplateDir() const { return FTemplateDir; }
    void SetTemplateDir(const std::string& Dir) { FTemplateDir = Dir; }
    // A bare file name inside the folder; any other raises
    // SReportBadTemplateName.
    void SetTemplateName(const std::string& Name);
    const std::string& TemplateName() const { return FTemplateName; }
    // True when the name is a bare file name (no folder, not "." or "..").
    static bool IsBareFileName(const std::string& Name);

    // Fills the template from the answer and opens the result; gives the
    // written workbook's path. Mode 0 is the only mode. A broken template or
    // answer raises (nothing is written).
    std::string RunReport(int Mode, const std::string& AnswerXml);

private:
    std::string FTemplateDir;
    std::string FTemplateName;
};

// The entries of a zip archive in order (name, data); a broken archive, or
// an entry compressed by a method other than stored or deflated, raises
// rtl::Exception.
struct TZipEntry {
    std::string Name;
    std::string Data;
};
std::vector<TZipEntry> ReadZip(const std::string& Archive);
// The archive of the entries, stored.
std::string WriteZip(const std::vector<TZipEntry>& Entries);

} // namespace Ssutils

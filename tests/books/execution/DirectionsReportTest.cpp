// The report on execution of expense obligations: the dialog's period and
// switches, the print request it sends, what it refuses, and the workbook
// filled from the server's answer, read back from the archive.
#include "tests/support/BookSession.h"

#include "books/execution/DirectionsReport_Form.h"

#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NucUtils.h"
#include "platform/rtl/Classes.h"
#include "platform/spreadsheet/QzExcelRep.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::Press;
using testsupport::RequestAttr;
using testsupport::WindowOf;

// Four parent_path steps climb from this source file through execution, books and tests to the
// directory that holds host/reports. The count depends on how deep this file lies, so moving it to
// another level means changing it.
const std::string TemplateDir =
    (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "host" / "reports")
        .string();

class DirectionsReportTest : public testsupport::TBookSession {
protected:
    // Creates the report object, shows it and hands back its window as the concrete dialog type.
    // The object stays in the fixture's report member, so a second call in one test replaces the
    // first. A window of another class makes the reference cast throw std::bad_cast.
    execution::Tfr_DirectionsReport& Open(const std::string& params)
    {
        report = OpenClass("DirectionsReport", params);
        com::OleCheck(report.As<host::IDocument>()->Show());
        auto& dialog = dynamic_cast<execution::Tfr_DirectionsReport&>(WindowOf(report.Get()));
        // Set before a test presses actOK, so the workbook is filled from the template in the
        // source tree.
        dialog.QzExcelRep.SetTemplateDir(TemplateDir);
        return dialog;
    }
    // Both defaults form an acceptable call, which lets a test spoil one parameter and leave the
    // other valid.
    static std::string Params(const std::string& processor = "DIRECTIONSREPORTPROCESSOR",
                              const std::string& templ = "DirectionsReport.xlsx")
    {
        return rtl::CallParamsText({{"SERVERPROCESSOR", processor}, {"TEMPLATE", templ}});
    }
    // The rows of the workbook's first sheet, each as its cells' texts.
    static std::vector<std::vector<std::string>> SheetRows(const std::string& path)
    {
        // Binary mode matters because newline translation would change the bytes of the archive.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::vector<std::vector<std::string>> rows;
        for (const Ssutils::TZipEntry& entry : Ssutils::ReadZip(text.str())) {
            // A workbook without this entry yields no rows, which the caller sees as a wrong row
            // count.
            if (entry.Name != "xl/worksheets/sheet1.xml")
                continue;
            pugi::xml_document sheet;
            EXPECT_TRUE(sheet.load_string(entry.Data.c_str()));
            for (pugi::xml_node row : sheet.document_element().child("sheetData").children("row")) {
                rows.emplace_back();
                // Cells are read as inline strings, c/is/t. A cell that keeps its value in another
                // element comes back as an empty text. The index is the cell's position among
                // those written in the row, not its column letter.
                for (pugi::xml_node cell : row.children("c"))
                    rows.back().push_back(cell.child("is").child("t").text().get());
            }
        }
        return rows;
    }
    com::ComPtr<host::IClientObject> report;
};

TEST_F(DirectionsReportTest, TheDialogProposesTheYearUpToTheWorkingDateAndSendsItsSwitches)
{
    // The clock says 15 March and the server's working date 20 February, so the end date expected
    // below shows that the dialog follows the working date and not the clock.
    rtl::TApplicationClock::Instance().SetManual(rtl::EncodeDateTime(2026, 3, 15, 9, 0, 0));
    server.AppServer().SetWorkDate("20.02.2026");
    deskpack::SysDM().Reset();
    auto& dialog = Open(Params());
    EXPECT_EQ(dialog.Caption(), "Исполнение расходных обязательств");
    EXPECT_EQ(dialog.dtBegin->Date(), rtl::EncodeDate(2026, 1, 1));
    EXPECT_EQ(dialog.dtEnd->Date(), rtl::EncodeDate(2026, 2, 20));
    EXPECT_TRUE(dialog.chkRsv->Checked());
    EXPECT_TRUE(dialog.chkGroup->Checked());

    // Both switches start checked, so zeros in the request prove that BuildRequest reads their
    // present state and not the defaults.
    dialog.chkRsv->SetChecked(false);
    dialog.chkGroup->SetChecked(false);
    const std::string request = dialog.BuildRequest();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(request.c_str()));
    std::vector<std::string> names;
    // Names are gathered in document order, so the comparison fixes the order of the attributes as
    // well as their set.
    for (pugi::xml_attribute a : doc.document_element().attributes())
        names.push_back(a.name());
    EXPECT_STREQ(doc.document_element().name(), "DIRECTIONSREPORTPROCESSOR");
    EXPECT_EQ(names, (std::vector<std::string>{"action", "BEGIN_DATE", "END_DATE", "IS_RES", "GROUP_DIR",
                                               "DIRECTION_TYPE_ID", "INCLUDE_SUBTYPES", "DIRECTION_ID_LIST"}));
    EXPECT_EQ(RequestAttr(request, "action"), "print");
    EXPECT_EQ(RequestAttr(request, "BEGIN_DATE"), nucpack::DateTimeToNString(rtl::EncodeDate(2026, 1, 1)));
    EXPECT_EQ(RequestAttr(request, "IS_RES"), "0");
    EXPECT_EQ(RequestAttr(request, "GROUP_DIR"), "0");
    // The list of names above has already shown that these attributes are present, so here the
    // value itself is empty.
    EXPECT_EQ(RequestAttr(request, "DIRECTION_TYPE_ID"), "") << "absent parameters go empty";
    EXPECT_EQ(RequestAttr(request, "DIRECTION_ID_LIST"), "");
}

TEST_F(DirectionsReportTest, TheDialogRefusesWhatItCannotUse)
{
    struct Case {
        std::string Params;
        const char* Message;
    };
    // Every case spoils one parameter: no processor, markup in its name, a blank in its name, then
    // a template path that climbs upwards and one that is absolute.
    const Case cases[] = {
        {rtl::CallParamsText({{"TEMPLATE", "DirectionsReport.xlsx"}}), "Не указан процессор для печати отчета"},
        {Params("<x a=\"1\"/><y"), "Недопустимое имя процессора для печати отчета"},
        {Params("A B"), "Недопустимое имя процессора для печати отчета"},
        {Params("DIRECTIONSREPORTPROCESSOR", "../x.xlsx"), "Недопустимое имя шаблона отчета"},
        {Params("DIRECTIONSREPORTPROCESSOR", "/etc/passwd"), "Недопустимое имя шаблона отчета"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Params);
        // The inner handler checks the text and rethrows. Without the rethrow nothing would leave
        // the block and EXPECT_THROW would fail.
        EXPECT_THROW(
            {
                try {
                    OpenClass("DirectionsReport", c.Params);
                } catch (const std::exception& e) {
                    EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
                    throw;
                }
            },
            std::exception);
    }
}

TEST_F(DirectionsReportTest, AnEmptyDateIsRefusedAndNothingIsSent)
{
    auto& dialog = Open(Params());
    dialog.dtBegin->SetText("");
    // Cleared after opening, so that what is counted below can come only from pressing OK.
    server.ClearRequests();
    ExpectMessage("Необходимо выбрать дату.");
    Press(dialog, "actOK");
    EXPECT_TRUE(RequestsTo("DIRECTIONSREPORTPROCESSOR").empty());
    EXPECT_TRUE(dialog.Visible());
    EXPECT_TRUE(user.ShellOpened().empty());
}

TEST_F(DirectionsReportTest, TheWorkbookHoldsTheObligationsOfTheTypeAndItsSubtypes)
{
    // Two parameter texts joined by a comma make one call: the processor and template, then the
    // type with its subtypes switch.
    auto& dialog = Open(Params() + "," + rtl::CallParamsText({{"DIRECTION_TYPE_ID", "5"}, {"INCLUDE_SUBTYPES", "1"}}));
    dialog.dtBegin->SetDate(rtl::EncodeDate(2026, 1, 1));
    dialog.dtEnd->SetDate(rtl::EncodeDate(2026, 12, 31));
    Press(dialog, "actOK");
    EXPECT_TRUE(dialog.Visible()) << "the dialog stays open";
    ASSERT_EQ(user.ShellOpened().size(), 1u);
    const std::string path = user.ShellOpened()[0];
    EXPECT_EQ(path, dialog.LastReport());
    EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::temp_directory_path());
    const auto rows = SheetRows(path);
    // Header rows, then the obligations of types 7 and 9 (below 5), then the total.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[1][1], "01.01.2026");
    // Indexes start at zero: rows 0 to 2 are the header, 3 and 4 the obligations, 5 the total,
    // which makes the six rows. The total's "2" matches the two obligations.
    EXPECT_EQ(rows[3][0], "");
    EXPECT_EQ(rows[3][1], "9-ОЗ");
    EXPECT_EQ(rows[3][6], "Закон о социальной поддержке");
    EXPECT_EQ(rows[4][1], "10-ОЗ");
    EXPECT_EQ(rows[5][1], "2");

    // Again without subtypes: another workbook, no obligation of type 5 itself.
    dialog.chkRsv->SetChecked(false);
    Press(dialog, "actOK");
    ASSERT_EQ(user.ShellOpened().size(), 2u);
    // Every run writes under a path of its own, so the first workbook is still on disk and both
    // have to be removed.
    EXPECT_NE(user.ShellOpened()[1], path);
    std::filesystem::remove(user.ShellOpened()[0]);
    std::filesystem::remove(user.ShellOpened()[1]);
}

TEST_F(DirectionsReportTest, AnAnswerThatDoesNotLoadRunsNoReport)
{
    auto& dialog = Open(Params());
    // The dialog was opened before the failure is set, so it is the print request that meets it.
    server.AppServer().FailOnce("DIRECTIONSREPORTPROCESSOR", "print", "Отчет не построен");
    ExpectMessage("Отчет не построен");
    Press(dialog, "actOK");
    EXPECT_TRUE(user.ShellOpened().empty());
    EXPECT_TRUE(dialog.Visible());
}

TEST(QzExcelRep, ABrokenTemplateIsRefusedAndTheArchiveRoundTrips)
{
    const std::vector<Ssutils::TZipEntry> entries = {{"a.txt", "текст"}, {"b/c.xml", "<x/>"}};
    const auto back = Ssutils::ReadZip(Ssutils::WriteZip(entries));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].Name, "b/c.xml");
    EXPECT_EQ(back[0].Data, "текст");
    EXPECT_THROW(Ssutils::ReadZip("PK not an archive at all"), std::exception);
    std::string damaged = Ssutils::WriteZip(entries);
    // A local header takes 30 bytes and the name "a.txt" 5 more, so the data starts at offset 35
    // and offset 36 falls inside it. The archive's structure stays readable, and the damage has to
    // be noticed from the content.
    damaged[36] ^= 0x55; // a byte of the first entry's data
    EXPECT_THROW(Ssutils::ReadZip(damaged), std::exception);

    Ssutils::TQzExcelRep rep;
    EXPECT_THROW(rep.SetTemplateName("../x.xlsx"), std::exception);
    EXPECT_THROW(rep.SetTemplateName("dir/x.xlsx"), std::exception);
    rep.SetTemplateDir(TemplateDir);
    rep.SetTemplateName("DirectionsReport.xlsx");
    // Directory and template are valid by now, so the refusal is due to the answer alone.
    EXPECT_THROW(rep.RunReport(0, "<R"), std::exception) << "an answer that does not load";
}

} // namespace

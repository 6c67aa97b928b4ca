// The goods import as a user runs it: what each record of a file sends
// (levels and parents, flags, prices in either separator, kinds), the
// physical lines the log names, the summary, the refusals of bad files and
// the stop of a long run.
#include "books/goods/GoodsImport_Form.h"

#include "tests/support/BookSession.h"
#include "tests/support/TempFolder.h"

#include "platform/deskpack/SysDM.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/Forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using goods::TfrmGoodsImport;
using testsupport::Press;
using testsupport::TypeInto;
using testsupport::WindowOf;

// Feeds the goods import with files built from this header and a few records, then compares the
// insert requests and the log lines that result. Most tests go through Run, which writes the bytes
// to a temporary folder, types the path and presses the accept button. The whole import happens
// inside that press, so server answers and expected questions have to be queued before it. The
// header has nine columns, and a record therefore needs eight semicolons, as in "1;0;А;1;;;;;".
const std::string kHeader = "Уровень;Категория;Наименование;Код;Цена;Описание;Ед;Описание ед;Вид\r\n";
// The UTF-8 byte order mark. Text without a mark is read in the ANSI code page, so files with
// Cyrillic literals from this source begin with it wherever their captions are compared.
const std::string kBom = "\xEF\xBB\xBF";

// Keeps one dialog for the whole test: a second Run works in the same window and meets the log
// left by the first. Server requests, by contrast, are cleared for each Run.
class GoodsImportTest : public testsupport::TBookSession {
protected:
    // Called directly by tests that need the dialog before the first file is run; Run then finds
    // module set and does not open another.
    TfrmGoodsImport& Open()
    {
        module = OpenClass("GoodsImportModule");
        EXPECT_EQ(module->Show(), com::S_OK);
        return dynamic_cast<TfrmGoodsImport&>(WindowOf(module.Get()));
    }
    // Runs the import of the file's bytes; a run that reaches its summary
    // ends with "Импорт завершен".
    TfrmGoodsImport& Run(const std::string& bytes, bool summary = true, const std::string& name = "goods.csv")
    {
        TfrmGoodsImport& dialog = module ? dynamic_cast<TfrmGoodsImport&>(WindowOf(module.Get())) : Open();
        dir.Write(name, bytes);
        TypeInto(dialog, "edtFileName", dir.File(name));
        // Starting a run asks about unsaved lines of an earlier one, so the question is expected
        // just when such lines exist. It is queued before the summary message because it appears
        // first.
        if (dialog.GetLogCount() > 0 && !dialog.LogSaved())
            ExpectMessage("Лог не сохранён", vcl::IDNO);
        // Cleared right before the press, so Inserts gives the requests of this run alone.
        server.ClearRequests();
        if (summary)
            ExpectMessage("Импорт завершен");
        Press(dialog, "btnAccept");
        user.Verify();
        return dialog;
    }
    std::vector<std::string> Inserts() const { return RequestsTo("GOODS", "insert"); }
    static std::vector<std::string> Log(const TfrmGoodsImport& dialog)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < dialog.GetLogCount(); ++i)
            lines.push_back(dialog.GetLogLine(i));
        return lines;
    }
    // Counts from the end: 0 is the last line and 1 the one before it. This lets a test check the
    // closing lines without knowing how many came earlier.
    static std::string Tail(const TfrmGoodsImport& dialog, int fromEnd)
    {
        return dialog.GetLogLine(dialog.GetLogCount() - 1 - fromEnd);
    }

    TempFolder dir;
    com::ComPtr<host::IClientObject> module;
};

using testsupport::RequestAttr;

TEST_F(GoodsImportTest, AFirstRecordSendsEveryAttributeInTheFixedOrder)
{
    // A 0 in the category column marks a category, which the server gets as GOODS_FLAG 1. The five
    // empty cells at the end must still be sent as attributes.
    Run(kBom + kHeader + "1;0;Новая группа;01;;;;;\r\n");
    const auto inserts = Inserts();
    ASSERT_EQ(inserts.size(), 1u);
    // Cut before CAPTION so that the fixed beginning can be compared as a whole. PARENT_ID is
    // empty because nothing stands above level 1.
    EXPECT_EQ(inserts[0].substr(0, inserts[0].find(" CAPTION")),
              "<GOODS action=\"insert\" BUDGET_ID=\"12\" PARENT_ID=\"\" GOODS_FLAG=\"1\"");
    EXPECT_EQ(RequestAttr(inserts[0], "CAPTION"), "Новая группа");
    EXPECT_EQ(RequestAttr(inserts[0], "CODE"), "01");
    // An empty price is sent as 0, unlike the other empty cells, which are sent as empty strings.
    EXPECT_EQ(RequestAttr(inserts[0], "CHECK_PRICE"), "0");
    for (const char* attr : {"DESCRIPTION", "unit_name", "unit_description", "GOODS_KIND"})
        EXPECT_NE(inserts[0].find(std::string(" ") + attr + "=\"\""), std::string::npos) << attr;
    EXPECT_LT(inserts[0].find("unit_name"), inserts[0].find("GOODS_KIND"));
}

TEST_F(GoodsImportTest, EachRecordGoesUnderTheLastStoredRecordOfTheLevelAbove)
{
    struct Case {
        const char* Name;
        // Kept as text so that a case can hold a level that is no number.
        std::vector<std::string> Levels;
        // The record whose answer the server refuses (-1 none).
        int Refused;
        // For each record, the record it goes under (-1 the top level).
        std::vector<int> Parents;
    };
    // In the second case the last record has level 3, and the last stored record of level 2 is
    // still record 1, so it goes there although record 3 has opened a new level 1 since. A refused
    // record is never a parent: in the fourth case record 2 goes under record 0, since record 1
    // was not stored.
    const Case cases[] = {
        {"1 2 2 1 2", {"1", "2", "2", "1", "2"}, -1, {-1, 0, 0, -1, 3}},
        {"levels are not reset", {"1", "2", "3", "1", "3"}, -1, {-1, 0, 1, -1, 1}},
        {"a refused parent, none stored before", {"1", "2"}, 0, {-1, -1}},
        {"a refused parent, one stored before", {"1", "1", "2"}, 1, {-1, -1, 0}},
        {"a level that is no number counts as 1", {"1", "x", "2"}, -1, {-1, -1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string file = kBom + kHeader;
        for (std::size_t i = 0; i < c.Levels.size(); ++i) {
            file += c.Levels[i] + ";0;Запись " + std::to_string(i) + ";" + std::to_string(i) + ";;;;;\r\n";
            // Answers are queued in the order of the records, one for each. A stored record i gets
            // the ID 1900077000 + i, so the PARENT_ID of a later request tells which record it
            // went under.
            if (static_cast<int>(i) == c.Refused)
                server.AppServer().FailOnce("GOODS", "insert", "Отказ сервера");
            else
                server.AppServer().ReplyOnce("GOODS", "insert",
                                             "<RESULT ID=\"" + std::to_string(1900077000 + i) + "\"/>");
        }
        auto& dialog = Run(file);
        const auto inserts = Inserts();
        ASSERT_EQ(inserts.size(), c.Levels.size());
        for (std::size_t i = 0; i < inserts.size(); ++i)
            EXPECT_EQ(RequestAttr(inserts[i], "PARENT_ID"),
                      c.Parents[i] < 0 ? std::string() : std::to_string(1900077000 + c.Parents[i]))
                << "record " << i;
        if (c.Refused >= 0) {
            EXPECT_NE(Log(dialog)[2].find("[Предупреждение] goods.csv(" + std::to_string(c.Refused + 2) +
                                          "): Запись не была добавлена. Ошибка: \"Отказ сервера\". Структура записи: "
                                          "\"<GOODS action=\"insert\""),
                      std::string::npos)
                << Log(dialog)[2];
        }
    }
}

TEST_F(GoodsImportTest, CellsBecomeTheFlagPriceAndKindTheServerExpects)
{
    struct Case {
        // The meaning is turned round on sending: 0 becomes 1, and the other cells tried, among
        // them an empty one and "00", become 0.
        const char* Flag;
        // Both separators are read whatever the current setting is, and the number is sent with
        // the current one: "250.50" goes out as "250,5" when the separator is a comma. Text that
        // is no number, such as "abc" or "1 000", becomes 0.
        const char* Price;
        // Accepts the word in any case or its number. An unknown word, or a number with a blank
        // before it, is sent as an empty kind.
        const char* Kind;
        char Separator;
        const char* SentFlag;
        const char* SentPrice;
        const char* SentKind;
    };
    const Case cases[] = {
        {"0", "250,50", "Товар", '.', "1", "250.5", "1"},
        {"1", "250.50", "услуга", '.', "0", "250.5", "2"},
        {"", "abc", "2", '.', "0", "0", "2"},
        {"00", "", " 2", '.', "0", "0", ""},
        {"0", "250,50", "РАБОТА", ',', "1", "250,5", "3"},
        {"0", "250.50", "3", ',', "1", "250,5", "3"},
        {"0", "1 000", "Прочее", ',', "1", "0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Price) + " with '" + c.Separator + "'");
        // FormatSettings is global, so the changed separator is kept within one pass of the loop.
        rtl::TFormatSettingsScope format;
        rtl::FormatSettings.DecimalSeparator = c.Separator;
        Run(kBom + kHeader + "1;" + c.Flag + ";Запись;1;" + c.Price + ";;;;" + c.Kind + "\r\n");
        const auto inserts = Inserts();
        ASSERT_EQ(inserts.size(), 1u);
        EXPECT_EQ(RequestAttr(inserts[0], "GOODS_FLAG"), c.SentFlag);
        EXPECT_EQ(RequestAttr(inserts[0], "CHECK_PRICE"), c.SentPrice);
        EXPECT_EQ(RequestAttr(inserts[0], "GOODS_KIND"), c.SentKind);
    }
}

TEST_F(GoodsImportTest, TheTextIsReadByItsMarkAndQuotedFieldsJoinTheirLines)
{
    struct Case {
        const char* Name;
        std::string Bytes;
        std::string Caption;
    };
    std::string utf16 = "\xFF\xFE";
    // Every character here fits into one UTF-16 unit, so no surrogate pairs are needed. The low
    // byte is written first, to match the FF FE mark.
    for (const char32_t c : std::u32string(U"H\r\n1;0;Ёж;1;;;;;\r\n")) {
        utf16 += static_cast<char>(c & 0xFF);
        utf16 += static_cast<char>((c >> 8) & 0xFF);
    }
    // A doubled quote inside a quoted field gives one quote, and a line break inside it vanishes
    // without leaving a blank, hence "Ёжколючий". The header "H" has a single field, so neither
    // its titles nor their number are checked.
    const Case cases[] = {
        {"UTF-8", kBom + "H\n1;0;Ёж;1;;;;;\n", "Ёж"},
        {"UTF-16", utf16, "Ёж"},
        {"ANSI, CR line ends", "H\r1;0;\xA8\xE6;1;;;;;\r", "Ёж"},
        {"quoted", kBom + "H\r\n1;0;\"Ёж; \"\"колючий\"\"\";1;;;;;\r\n", "Ёж; \"колючий\""},
        {"over two lines", kBom + "H\r\n1;0;\"Ёж\r\nколючий\";1;;;;;\r\n", "Ёжколючий"},
        {"blanks kept", kBom + "H\r\n1;0; Ёж ;1;;;;;\r\n", " Ёж "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Run(c.Bytes);
        const auto inserts = Inserts();
        ASSERT_EQ(inserts.size(), 1u);
        EXPECT_EQ(RequestAttr(inserts[0], "CAPTION"), c.Caption);
    }
}

TEST_F(GoodsImportTest, AWrongFieldCountEndsTheRunAtItsPhysicalLineWithoutASummary)
{
    struct Case {
        const char* Name;
        std::string Body;
        std::size_t Sent;
        int Line;
    };
    const Case cases[] = {
        {"one field too many", "1;0;А;1;;;;;\r\n1;0;Б;2;;;;;;\r\n", 1, 3},
        {"after a name over two lines", "1;0;\"А\r\nА\";1;;;;;\r\n1;0;Б;2;;;;\r\n", 1, 4},
        {"a blank line after the header", "\r\n1;0;А;1;;;;;\r\n", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto& dialog = Run("\r\n  \r\n" + std::string("один;заголовок\r\n") + c.Body, false);
        // Records before the wrong one have already been sent by then; the run stops without
        // taking them back.
        EXPECT_EQ(Inserts().size(), c.Sent);
        EXPECT_EQ(Tail(dialog, 0), "[Ошибка] goods.csv(" + std::to_string(c.Line + 2) +
                                       "): Ошибка соответствия файла: количество полей в файле не равно количеству "
                                       "известных программе полей");
        EXPECT_EQ(Tail(dialog, 1), "[Операция] goods.csv: Чтение Файла...");
        // The run ends early but still tidies up: the file status is emptied and the log is no
        // longer in its updating state.
        EXPECT_EQ(dialog.pnlFileStat->Text(), "");
        EXPECT_FALSE(dialog.LogUpdating());
    }
}

TEST_F(GoodsImportTest, TheSummaryCountsAddedNotAddedAndDuplicatesInThatOrder)
{
    // The four answers in the order of the records: added, already there, refused, and a reply
    // without an ID.
    server.AppServer().ReplyOnce("GOODS", "insert", "<RESULT ID=\"1900077001\"/>");
    server.AppServer().ReplyOnce("GOODS", "insert", "<RESULT ID=\"1900077002\" EXISTS=\"1\"/>");
    server.AppServer().FailOnce("GOODS", "insert", "Отказ");
    server.AppServer().ReplyOnce("GOODS", "insert", "<RESULT/>");
    auto& dialog = Run(kBom + kHeader + "1;0;А;1;;;;;\r\n1;0;Б;2;;;;;\r\n1;0;В;3;;;;;\r\n1;0;Г;4;;;;;\r\n");
    const std::vector<std::string> log = Log(dialog);
    // Two opening lines, two warnings, the end of reading and three totals. The four records split
    // into 1 added, 2 not added (the refused one and the one without an ID) and 1 duplicate, which
    // belongs to neither of the other two.
    ASSERT_EQ(log.size(), 8u);
    EXPECT_EQ(log[0], "[Операция]: Загрузка строк файла \"goods.csv\"");
    EXPECT_EQ(log[2], "[Предупреждение] goods.csv(3): Обнаружен дубликат существующей в справочнике записи. "
                      "Название товара: \"Б\", ID записи: 1900077002. Запись будет перезаписана");
    EXPECT_EQ(log[3].rfind("[Предупреждение] goods.csv(4): Запись не была добавлена. Ошибка: \"Отказ\"", 0), 0u);
    // The answer without an ID: no line of its own.
    EXPECT_EQ(log[4], "[Операция] goods.csv: Чтение Файла завершено");
    EXPECT_EQ(log[5], "[Информация] goods.csv: Добавлено записей в справочник: 1");
    EXPECT_EQ(log[6], "[Информация] goods.csv: Не добавлено записей: 2");
    EXPECT_EQ(log[7], "[Информация] goods.csv: В процессе импорта было обнаружено 1 дубликтов(а)");
}

TEST_F(GoodsImportTest, TheRealServerStoresTheRecordsAndAnswersARepeatedFileAsDuplicates)
{
    const std::string file = kBom + kHeader + "1;0;Импорт;31;;;;;\r\n2;1;Мыло;3101;45,5;;ШТ;;Товар\r\n";
    const std::int64_t before = server.AppServer().RecordCount("GOODS");
    auto& dialog = Run(file);
    EXPECT_EQ(server.AppServer().RecordCount("GOODS"), before + 2);
    EXPECT_EQ(Tail(dialog, 0), "[Информация] goods.csv: Добавлено записей в справочник: 2");
    // The same file again: the server recognises both records, so its count stays at before + 2
    // and both are reported as duplicates.
    Run(file);
    EXPECT_EQ(server.AppServer().RecordCount("GOODS"), before + 2);
    // With nothing added, the first total has a wording of its own. The duplicates follow it
    // directly, because a count of zero records not added gets no line.
    EXPECT_EQ(Tail(dialog, 1), "[Информация] goods.csv: Ни одна запись не была добавлена в справочник");
    EXPECT_EQ(Tail(dialog, 0), "[Информация] goods.csv: В процессе импорта было обнаружено 2 дубликтов(а)");
}

TEST_F(GoodsImportTest, BadFilesAndAMissingRightAreRefusedWithTheirMessage)
{
    auto& dialog = Open();
    ExpectMessage("Необходимо указать путь к файлу с данными!");
    // A path of blanks counts as no path. The refusal comes before the log is begun, so the log
    // stays empty.
    TypeInto(dialog, "edtFileName", "   ");
    Press(dialog, "btnAccept");
    EXPECT_EQ(dialog.GetLogCount(), 0);

    struct Case {
        const char* Name;
        std::string Bytes; // nothing written for "missing"
        const char* Line;
    };
    // A file that cannot be opened is reported without its name; the other two failures name the
    // file and differ in whether it has any bytes at all.
    const Case cases[] = {
        {"missing", {}, "[Ошибка]: Не удалось открыть указанный файл"},
        {"empty", "", "[Ошибка] goods.csv: В указанном файле отсутствуют данные"},
        {"blank lines only", "\r\n  \r\n\t\r\n", "[Ошибка] goods.csv: В указанном файле не найдено строк с данными"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Run would write the file first, so this case types the path itself and repeats the
        // question about the earlier log.
        if (std::string(c.Name) == "missing") {
            TypeInto(dialog, "edtFileName", dir.File("none.csv"));
            if (dialog.GetLogCount() > 0)
                ExpectMessage("Лог не сохранён", vcl::IDNO);
            Press(dialog, "btnAccept");
        } else {
            Run(c.Bytes, false);
        }
        EXPECT_EQ(Tail(dialog, 0), c.Line);
        EXPECT_TRUE(Inserts().empty());
    }
    // Without the right to change the goods nothing is read or sent.
    server.AppServer().SetAccess("GOODS", 2);
    // The right changes on the server while the dialog is open, so the client has to read its
    // rights again before the next press.
    deskpack::SysDM().Refresh();
    const int lines = dialog.GetLogCount();
    dir.Write("goods.csv", kBom + kHeader + "1;0;А;1;;;;;\r\n");
    TypeInto(dialog, "edtFileName", dir.File("goods.csv"));
    ExpectMessage("Недостаточно прав для изменения справочника товаров и услуг");
    Press(dialog, "btnAccept");
    // The last case left an unsaved line, yet no question about it is expected: the right is
    // checked before the old log is touched.
    EXPECT_EQ(dialog.GetLogCount(), lines);
    EXPECT_TRUE(Inserts().empty());
}

TEST_F(GoodsImportTest, APreviousLogIsKeptWhenTheUserCancelsTheQuestion)
{
    auto& dialog = Run(kBom + kHeader + "1;0;А;1;;;;;\r\n");
    const int lines = dialog.GetLogCount();
    // Cancel here gives up the new run as a whole: the old lines stay and no record is sent.
    ExpectMessage("Лог не сохранён", vcl::IDCANCEL);
    server.ClearRequests();
    Press(dialog, "btnAccept");
    EXPECT_EQ(dialog.GetLogCount(), lines);
    EXPECT_TRUE(Inserts().empty());
    // Shown again, the dialog starts with an empty file name.
    dialog.Hide();
    // Hiding asks nothing. The question comes with the next Show, which begins with a fresh log,
    // so it is queued between the two.
    ExpectMessage("Лог не сохранён", vcl::IDNO);
    dialog.Show();
    EXPECT_EQ(dialog.edtFileName->Text(), "");
}

TEST_F(GoodsImportTest, CancelDuringALongRunStopsItWithinAHundredRecords)
{
    int sent = 0;
    int stopAt = -1;
    // Opened before the server action is registered, because the action needs the dialog to press
    // its button.
    TfrmGoodsImport& dialog = Open();
    server.RegisterAction("GOODS", "insert", [&](pugi::xml_node, appserver::TAppServer&) {
        // The press is posted and not made here, since this code runs in the middle of an insert.
        // It waits until the import next lets messages through.
        if (++sent == 10000) {
            stopAt = sent;
            vcl::Application().PostCall([&] { Press(dialog, "btnCancel"); });
        }
        return "<RESULT ID=\"" + std::to_string(1900100000 + sent) + "\"/>";
    });
    std::string file = kBom + kHeader;
    for (int i = 0; i < 20000; ++i)
        file += "1;0;З" + std::to_string(i) + ";" + std::to_string(i) + ";;;;;\r\n";
    dir.Write("many.csv", file);
    TypeInto(dialog, "edtFileName", dir.File("many.csv"));
    // Both messages appear while the accept button's press is still running, so they are queued
    // before it, in the order in which they come.
    ExpectMessage("Прервать выполнение задачи?", vcl::IDYES);
    ExpectMessage("Выполнение задачи прервано");
    Press(dialog, "btnAccept");
    EXPECT_EQ(stopAt, 10000);
    EXPECT_GE(sent, 10000);
    // The press is made at record 10000 but takes effect at the next message processing, so up to
    // 100 more records may go out. An exact number is therefore not expected, just far fewer than
    // the 20000 in the file.
    EXPECT_LE(sent, 10100);
    EXPECT_EQ(Tail(dialog, 0), "[Статус]: Выполнение задачи прервано");
    EXPECT_TRUE(dialog.Stopped());
    // A stopped run must unlock the input again, so that another file can be started in the same
    // window.
    EXPECT_TRUE(dialog.btnAccept->Enabled());
    EXPECT_TRUE(dialog.edtFileName->Enabled());
    // Idle again: Cancel closes the window (after the log question).
    ExpectMessage("Лог не сохранён", vcl::IDNO);
    Press(dialog, "btnCancel");
    EXPECT_FALSE(dialog.Visible());
}

} // namespace

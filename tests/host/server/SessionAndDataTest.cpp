// Session requests, the sample data, data files, file databases and the generator.
#include "tests/host/server/TestSupport.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <unistd.h>

namespace appserver::test {
namespace {

namespace fs = std::filesystem;

// Check digits of an INN, computed here independently of the server's code.
bool InnCheckDigitsHold(const std::string& inn)
{
    // Weighted digit sum modulo 11, then modulo 10, so a remainder of 10 counts as check digit 0.
    // For 7707083893 the first nine digits give 14+28+0+21+0+72+12+48+72 = 267, and 267 % 11 = 3,
    // the last digit.
    const auto digit = [&](std::size_t count, std::vector<int> weights) {
        int sum = 0;
        for (std::size_t i = 0; i < count; ++i)
            sum += (inn[i] - '0') * weights[i];
        return sum % 11 % 10;
    };
    // Other characters are turned away first, so that subtracting '0' yields 0 to 9. An empty
    // string passes this loop and is refused by its length at the end.
    for (const char c : inn)
        if (c < '0' || c > '9')
            return false;
    if (inn.size() == 10)
        return digit(9, {2, 4, 10, 3, 5, 9, 4, 6, 8}) == inn[9] - '0';
    // The second check digit is computed over eleven digits, the first check digit among them. For
    // 500100732259 the sums are 148 and 141, whose remainders by 11 are 5 and 9.
    if (inn.size() == 12)
        return digit(10, {7, 2, 4, 10, 3, 5, 9, 4, 6, 8}) == inn[10] - '0' &&
               digit(11, {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8}) == inn[11] - '0';
    return false;
}

// A directory that lives as long as its object. The path depends on the test name and process ID
// alone, so a test may hold one object at a time; objects made one after another reuse the path
// and start empty.
class TTempDir {
public:
    TTempDir()
    {
        // GoogleTest returns null here when no test is running, so the object has to be created
        // inside a test body. The process ID keeps test processes running side by side apart.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        FPath = fs::temp_directory_path() /
                ("kadref_appserver_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        // Files left by a run that ended before its destructor would otherwise be read as data of
        // this test, since process IDs can repeat.
        fs::remove_all(FPath);
        fs::create_directories(FPath);
    }
    ~TTempDir() { fs::remove_all(FPath); }
    const fs::path& Path() const { return FPath; }
    // The temporary stream is closed at the end of the statement, before a server is asked to read
    // the file. An existing file of that name is overwritten.
    void Write(const std::string& name, const std::string& text) const { std::ofstream(FPath / name) << text; }

private:
    fs::path FPath;
};

TEST(InnTest, CheckDigitsOfKnownNumbers)
{
    // Besides the two good numbers there are a wrong last digit for both lengths, a wrong eleventh
    // digit (6 where 5 is due), lengths of 9 and 11, a letter and the empty string.
    struct TCase {
        const char* Inn;
        bool Valid;
    } cases[] = {
        {"7707083893", true},    {"7707083894", false},   {"500100732259", true},
        {"500100732258", false}, {"500100732269", false}, {"770708389", false},
        {"77070838931", false},  {"77070838a3", false},   {"", false},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(IsValidInn(c.Inn), c.Valid) << c.Inn;
        // The helper is held to the same table, since the sample and generator tests below rely on
        // it rather than on the server's check.
        EXPECT_EQ(InnCheckDigitsHold(c.Inn), c.Valid) << c.Inn;
    }
    EXPECT_EQ(CompleteInn("770708389"), "7707083893");
    EXPECT_EQ(CompleteInn("5001007322"), "500100732259");
    EXPECT_THROW(CompleteInn("12345"), EAppServerError);
}

TEST(SampleDataTest, OrganizationsCarryValidCodes)
{
    TAppServer server;
    const TReply orgs = Ask(server, LoadAll("ORG"));
    ASSERT_GE(orgs.Rows().size(), 15u);
    std::set<std::string> captions, territories, roles;
    for (const pugi::xml_node row : Ask(server, LoadAll("TERRITORY")).Rows())
        territories.insert(row.attribute("ID").value());
    for (const pugi::xml_node row : Ask(server, LoadAll("ORGROLE")).Rows())
        roles.insert(row.attribute("ID").value());
    // Without this flag the branch for PERSONAGE 2 could go unexercised unnoticed if the sample
    // lost its last such row.
    bool individual = false;
    for (const pugi::xml_node org : orgs.Rows()) {
        const std::string inn = org.attribute("TAXCODE").value();
        const std::string kpp = org.attribute("KPP").value();
        const std::string personage = org.attribute("PERSONAGE").value();
        EXPECT_TRUE(InnCheckDigitsHold(inn)) << org.attribute("CAPTION").value() << " " << inn;
        if (personage == "2") {
            individual = true;
            EXPECT_EQ(inn.size(), 12u);
            EXPECT_EQ(kpp, "");
        } else {
            EXPECT_EQ(inn.size(), 10u);
            EXPECT_EQ(kpp.size(), 9u);
            EXPECT_EQ(kpp.substr(0, 4), inn.substr(0, 4)) << "registered where the INN was given";
        }
        EXPECT_TRUE(captions.insert(org.attribute("CAPTION").value()).second);
        EXPECT_TRUE(territories.count(org.attribute("TERRITORY_ID").value())) << inn;
        const std::uint64_t mask = std::stoull(org.attribute("ROLEMASK").value());
        EXPECT_NE(mask, 0u);
        // Bit n of the mask stands for the role with ID n: a mask of 5 has bits 0 and 2 set, so
        // roles "0" and "2" must exist in ORGROLE.
        for (int bit = 0; bit < 63; ++bit) {
            if (mask >> bit & 1) {
                EXPECT_TRUE(roles.count(std::to_string(bit))) << "role " << bit << " of " << inn;
            }
        }
    }
    EXPECT_TRUE(individual) << "an individual entrepreneur with a 12-digit INN";
}

TEST(SampleDataTest, BooksOfTheSampleAreConsistent)
{
    TAppServer server;
    // System roles 0..30, each with a caption.
    const TReply roles = Ask(server, LoadAll("ORGROLE"));
    ASSERT_EQ(roles.Rows().size(), 31u);
    // The position in the reply has to equal the ID, so gaps and a changed order fail as well.
    // pugixml returns "" for a missing attribute, so a row without CAPTION fails too.
    for (std::size_t i = 0; i < roles.Rows().size(); ++i) {
        EXPECT_EQ(roles.Rows()[i].attribute("ID").value(), std::to_string(i));
        EXPECT_STRNE(roles.Rows()[i].attribute("CAPTION").value(), "");
    }
    // Territories form a tree with at least two levels below the top (no
    // parent, or parent 0, is the top level).
    std::map<std::string, std::string> parent;
    for (const pugi::xml_node row : Ask(server, LoadAll("TERRITORY")).Rows())
        parent[row.attribute("ID").value()] = row.attribute("PARENT_ID").value();
    int deepest = 0;
    for (const auto& [id, up] : parent) {
        int depth = 0;
        // Counts the steps up to the top: for 3 under 2 under 1 the walk visits 2 and 1 and ends
        // with depth 2. The limit of 10 ends the walk if parents form a ring. The assertion runs
        // before parent[p] in the loop step, so that lookup finds its key and adds nothing to the
        // map being iterated.
        for (std::string p = up; !p.empty() && p != "0" && depth < 10; p = parent[p], ++depth)
            ASSERT_TRUE(parent.count(p)) << "territory " << id << " has a missing parent " << p;
        deepest = std::max(deepest, depth);
    }
    EXPECT_GE(deepest, 2);
    // Rates: dated, positive, with a description.
    const TReply rates = Ask(server, LoadAll("REFINRATE"));
    EXPECT_GE(rates.Rows().size(), 5u);
    for (const pugi::xml_node rate : rates.Rows()) {
        EXPECT_EQ(std::string(rate.attribute("RATEDATE").value()).size(), 10u);
        EXPECT_GT(std::stod(rate.attribute("RATE").value()), 0);
        EXPECT_STRNE(rate.attribute("DESCRIPTION").value(), "");
    }
    // Code masks and budget profiles are stores.
    const TReply masks = Ask(server, LoadAll("CODEMASK"));
    EXPECT_GT(masks.Rows().size(), 0u);
    for (const pugi::xml_node mask : masks.Rows())
        EXPECT_STRNE(mask.attribute("MASK").value(), "") << mask.attribute("NAME").value();
    const TReply profiles = Ask(server, LoadAll("BUDGETPROFILE"));
    ASSERT_GT(profiles.Rows().size(), 0u);
    EXPECT_NE(std::string(profiles.Rows()[0].attribute("FIELDS").value()).find(';'), std::string::npos);
}

TEST(SessionTest, SessionRequestsAnswerFromTheSessionTables)
{
    TAppServer server;
    const TReply session = Ask(server, R"(<SYSTEM action="get_session"/>)");
    EXPECT_EQ(session.Name(), "SESSION");
    EXPECT_EQ(session.Attr("USER_ID"), "1");
    EXPECT_EQ(session.Attr("USER_NAME"), "Иванова Мария Сергеевна");
    EXPECT_EQ(session.Attr("BUDGET_ID"), "12");
    EXPECT_EQ(session.Attr("BUDGET_NAME"), "Областной бюджет Вологодской области на 2026 год");
    EXPECT_EQ(session.Attr("WORK_DATE"), "01.12.2026");
    EXPECT_EQ(session.Attr("FINYEAR"), "2026");
    EXPECT_EQ(session.Attr("PREFIX"), "1");

    // User, budget and date change together, so the next reply shows that names are looked up for
    // the current session, but not whether FINYEAR follows the budget or the date. The date goes
    // in as yyyy-mm-dd and comes back as dd.mm.yyyy.
    server.SetUser(2);
    server.SetBudget(11);
    server.SetWorkDate("2025-03-15");
    const TReply changed = Ask(server, R"(<SYSTEM action="get_session"/>)");
    EXPECT_EQ(changed.Attr("USER_NAME"), "Петров Алексей Николаевич");
    EXPECT_EQ(changed.Attr("FINYEAR"), "2025");
    EXPECT_EQ(changed.Attr("WORK_DATE"), "15.03.2025");
    server.SetBudget(0);
    EXPECT_EQ(Ask(server, R"(<SYSTEM action="get_session"/>)").Attr("BUDGET_ID"), "0");

    EXPECT_THROW(server.SetUser(99), EAppServerError);
    EXPECT_THROW(server.SetBudget(99), EAppServerError);
    // Both notations are checked against the calendar: 2026 is not a leap year, there is no month
    // 13 and April has 30 days. Days and months need two digits, and an empty date is refused
    // rather than taken as a reset.
    for (const char* date : {"2026-02-29", "2026-13-01", "31.04.2026", "1.1.2026", "", "2026-1-01"})
        EXPECT_THROW(server.SetWorkDate(date), EAppServerError) << date;
    server.SetWorkDate("29.02.2024");
    EXPECT_EQ(server.Session().WorkDate, "29.02.2024");
}

TEST(SessionTest, ParamsRightsAbilitiesAndAccess)
{
    TAppServer server;
    // Asks anew on each call and maps NAME to VALUE, so that replies before and after a setter can
    // be compared. For rights and abilities the test looks at the presence of the name alone.
    const auto names = [&](const char* action, const char* element) {
        std::map<std::string, std::string> out;
        const TReply reply = Ask(server, std::string("<SYSTEM action=\"") + action + "\"/>");
        for (const pugi::xml_node row : reply.Rows()) {
            EXPECT_STREQ(row.name(), element);
            out[row.attribute("NAME").value()] = row.attribute("VALUE").value();
        }
        return out;
    };
    EXPECT_EQ(names("get_params", "PARAM")["org.require_taxcode"], "1");
    EXPECT_TRUE(names("get_rights", "RIGHT").count("References.All"));
    EXPECT_TRUE(names("get_rights", "RIGHT").count("Orgs.All"));

    server.SetParam("org.require_taxcode", "0");
    server.SetRight("Orgs.All", false);
    server.SetAbility("Ppo.All");
    EXPECT_EQ(names("get_params", "PARAM")["org.require_taxcode"], "0");
    EXPECT_FALSE(names("get_rights", "RIGHT").count("Orgs.All"));
    EXPECT_TRUE(names("get_abilities", "ABILITY").count("Ppo.All"));

    EXPECT_EQ(Ask(server, R"(<SYSTEM action="get_access" OBJECT="ORG"/>)").Attr("LEVEL"), "3")
        << "the level of any object";
    // An object's own level takes precedence over the one of any object, here 2 over 3, and leaves
    // other objects at 3.
    server.SetAccess("ORG", 2);
    EXPECT_EQ(Ask(server, R"(<SYSTEM action="get_access" OBJECT="ORG"/>)").Attr("LEVEL"), "2");
    EXPECT_EQ(Ask(server, R"(<SYSTEM action="get_access" OBJECT="REFINRATE"/>)").Attr("LEVEL"), "3");
    // Clearing drops the level of any object too, so REFINRATE falls to 0. The ORG level has to be
    // set after the clearing to be seen below.
    server.ClearData();
    server.SetAccess("ORG", 1);
    EXPECT_EQ(server.AccessLevel("ORG"), 1);
    EXPECT_EQ(Ask(server, R"(<SYSTEM action="get_access" OBJECT="REFINRATE"/>)").Attr("LEVEL"), "0")
        << "neither its own level nor one of any object";
}

TEST(SessionTest, LayoutsAreKeptPerUser)
{
    TAppServer server;
    EXPECT_EQ(Ask(server, R"(<SYSTEM action="load_layout" KEY="OrgList.grid"/>)").Attr("VALUE"), "");
    EXPECT_EQ(Ask(server, R"(<SYSTEM action="save_layout" KEY="OrgList.grid" VALUE="CAPTION:200;TAXCODE:90"/>)").Name(),
              "RESULT");
    EXPECT_EQ(Ask(server, R"(<SYSTEM action="load_layout" KEY="OrgList.grid"/>)").Attr("VALUE"),
              "CAPTION:200;TAXCODE:90");
    // The same key is empty for user 2 and filled again after switching back, so a change of user
    // neither copies nor drops layouts.
    server.SetUser(2);
    EXPECT_EQ(Ask(server, R"(<SYSTEM action="load_layout" KEY="OrgList.grid"/>)").Attr("VALUE"), "");
    server.SetUser(1);
    EXPECT_EQ(Ask(server, R"(<SYSTEM action="load_layout" KEY="OrgList.grid"/>)").Attr("VALUE"),
              "CAPTION:200;TAXCODE:90");
    EXPECT_EQ(Ask(server, R"(<SYSTEM action="save_layout" VALUE="x"/>)").Error(),
              "Не указан ключ раскладки: SYSTEM action=\"save_layout\"");
}

TEST(DataFilesTest, InMemoryDatabasesArePrivateToTheirServer)
{
    TAppServer first;
    TAppServer second(":memory:");
    ASSERT_EQ(Ask(first, R"(<REFERENCE action="delete" ref_name="REFINRATE" ID="1" VERSION="1"/>)").Name(), "RESULT");
    EXPECT_FALSE(first.FindRecord("REFINRATE", 1));
    EXPECT_TRUE(second.FindRecord("REFINRATE", 1));
    EXPECT_EQ(second.RecordCount("REFINRATE"), first.RecordCount("REFINRATE") + 1);
    TAppServer third;
    EXPECT_TRUE(third.FindRecord("REFINRATE", 1)) << "a new server starts from the sample data";
}

TEST(DataFilesTest, FileDatabaseIsSeededOnlyOnce)
{
    // Declared before the servers, so it is destroyed after them and the directory outlives their
    // use of the database file.
    TTempDir dir;
    const std::string path = (dir.Path() / "kadref.db").string();
    {
        TAppServer server(path);
        EXPECT_EQ(Ask(server, R"(<REFERENCE action="delete" ref_name="REFINRATE" ID="1" VERSION="1"/>)").Name(),
                  "RESULT");
        EXPECT_EQ(
            Ask(server, R"(<REFERENCE action="insert" ref_name="REFINRATE"><REFINRATE RATE="3"/></REFERENCE>)").Name(),
            "RESULT");
    }
    TAppServer reopened(path);
    // 18 sample rates less one plus one make 18 again. The next check rules out a second seeding,
    // which would bring back ID 1.
    EXPECT_EQ(reopened.RecordCount("REFINRATE"), 18) << "one deleted, one added, sample not loaded again";
    EXPECT_FALSE(reopened.FindRecord("REFINRATE", 1));
    const TReply next =
        Ask(reopened, R"(<REFERENCE action="insert" ref_name="REFINRATE"><REFINRATE RATE="4"/></REFERENCE>)");
    // New IDs are the session prefix times 1,000,000,000 plus a running number. With prefix 1 the
    // insert before closing took 1,000,000,001, so this one continues with 2 instead of starting
    // over. Prefix 7 in the next test gives 7,000,000,001.
    EXPECT_EQ(std::stoll(next.Attr("ID")), 1'000'000'002) << "the ID sequence survives";
}

TEST(DataFilesTest, LoadDataDirReplacesTheBooksOfItsFiles)
{
    TTempDir dir;
    dir.Write("rates.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<DATA book="REFINRATE">
  <ROW ID="100" RATEDATE="01.01.2030" RATE="5" DESCRIPTION="Своя ставка"/>
  <ROW ID="101" VERSION="4" RATEDATE="02.01.2030" RATE="6"/>
</DATA>)");
    dir.Write("session.xml", R"(<SYSTEM USER_ID="2" BUDGET_ID="13" WORK_DATE="2030-01-10" PREFIX="7">
  <PARAM NAME="org.require_taxcode" VALUE="0"/><RIGHT NAME="References.All"/></SYSTEM>)");
    // This file has to be passed over; read as data it would make the load throw.
    dir.Write("notes.txt", "not data");
    TAppServer server;
    server.LoadDataDir(dir.Path().string());
    EXPECT_EQ(server.RecordCount("REFINRATE"), 2);
    EXPECT_EQ(server.FindRecord("REFINRATE", 101)->Version, 4);
    EXPECT_GE(server.RecordCount("ORG"), 15) << "books without a file keep their records";
    const TSession session = server.Session();
    EXPECT_EQ(session.UserId, 2);
    EXPECT_EQ(session.BudgetId, 13);
    EXPECT_EQ(session.WorkDate, "10.01.2030");
    EXPECT_EQ(session.Prefix, 7);
    EXPECT_EQ(server.Param("org.require_taxcode"), "0");
    // The SYSTEM file lists one right, and Orgs.All, granted by the sample, is gone: rights from a
    // file replace the earlier ones.
    EXPECT_FALSE(server.HasRight("Orgs.All"));
    EXPECT_EQ(
        Ask(server, R"(<REFERENCE action="insert" ref_name="REFINRATE"><REFINRATE RATE="4"/></REFERENCE>)").Attr("ID"),
        "7000000001");
}

TEST(DataFilesTest, ABadDataFileChangesNothing)
{
    // One server serves all cases, so a case that left something behind would also upset the ones
    // after it.
    TAppServer server;
    const auto before = Ask(server, LoadAll("REFINRATE")).Rows().size();
    struct TCase {
        const char* Text;
        const char* Error; // the start of the message
    } cases[] = {
        {R"(<DATA book="REFINRATE"><ROW ID="1"/><ROW ID="1"/></DATA>)", "b.xml: Нарушено ограничение"},
        {R"(<DATA book="REFINRATE"><ROW RATE="1"/></DATA>)", "b.xml: запись без ID"},
        {R"(<DATA book="REFINRATE"><ITEM ID="1"/></DATA>)", "b.xml: ожидается элемент ROW"},
        {R"(<DATA book="bad name"/>)", "b.xml: неверное имя справочника"},
        {R"(<SYSTEM WORK_DATE="yesterday"/>)", "b.xml: Неверная дата"},
        {R"(<STUFF/>)", "b.xml: неизвестный корневой элемент STUFF"},
        {R"(<DATA book="REFINRATE"><ROW ID="1")", "b.xml:"},
    };
    for (const TCase& c : cases) {
        TTempDir dir;
        // This file is valid by itself. Had it been kept, the book would hold one row instead of
        // the count taken before, so the check after the failure shows that a directory is loaded
        // as a whole or not at all.
        dir.Write("a.xml", R"(<DATA book="REFINRATE"><ROW ID="7" RATE="1"/></DATA>)");
        dir.Write("b.xml", c.Text);
        try {
            server.LoadDataDir(dir.Path().string());
            ADD_FAILURE() << "accepted: " << c.Text;
        } catch (const EAppServerError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Error), std::string::npos) << e.what();
        }
        EXPECT_EQ(Ask(server, LoadAll("REFINRATE")).Rows().size(), before) << "a.xml is not kept either";
        EXPECT_EQ(server.Session().WorkDate, "01.12.2026");
    }
    EXPECT_THROW(server.LoadDataDir("/nonexistent/kadref"), EAppServerError);
}

TEST(GeneratorTest, GeneratedOrganizationsAreValidAndDistinct)
{
    TAppServer server;
    const std::int64_t before = server.RecordCount("ORG");
    EXPECT_EQ(server.Generate("orgs", 2000), 2000);
    EXPECT_EQ(server.RecordCount("ORG"), before + 2000);
    std::set<std::string> ids, inns;
    for (const pugi::xml_node org : Ask(server, LoadAll("ORG")).Rows()) {
        EXPECT_TRUE(ids.insert(org.attribute("ID").value()).second);
        const std::string inn = org.attribute("TAXCODE").value();
        ASSERT_TRUE(InnCheckDigitsHold(inn)) << inn;
        // With position 0 rfind tests the start of the name alone, which is how generated records
        // are told from the sample. The final count of 2000 relies on no sample NAME beginning
        // with this letter.
        if (std::string(org.attribute("NAME").value()).rfind("Г", 0) == 0) {
            EXPECT_TRUE(inns.insert(inn).second) << inn;
            EXPECT_EQ(std::string(org.attribute("KPP").value()).size(), 9u);
        }
    }
    EXPECT_EQ(inns.size(), 2000u);
    // Generated records are ordinary records.
    const TReply first = Ask(server, R"(<DATASTORE action="load" provider="ORG" packet_size="1" offset="20"/>)");
    const std::string id = first.Rows()[0].attribute("ID").value();
    EXPECT_EQ(Ask(server, "<REFERENCE action=\"get\" ref_name=\"ORG\" ID=\"" + id + "\"/>").Attr("ID"), id);
    EXPECT_EQ(server.Generate("refinrates", 10), 10);
    EXPECT_EQ(server.RecordCount("REFINRATE"), 28);
    EXPECT_THROW(server.Generate("planets", 1), EAppServerError);
}

} // namespace
} // namespace appserver::test

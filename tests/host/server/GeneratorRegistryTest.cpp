// A book's generator of sample records registers itself and `generate`
// finds it by name or by book; help and errors list the known names.
#include "host/server/Generators.h"
#include "tests/host/server/TestSupport.h"

#include <pugixml.hpp>

#include <set>

namespace appserver::test {
namespace {

// A book of this test only: planets numbered from 1, every third one ringed.
void GenerateTestPlanets(TGeneratedRows& rows)
{
    std::string attrs;
    for (std::int64_t i = 0; i < rows.Count(); ++i) {
        attrs = "<ROW";
        Attr(attrs, "ID", std::to_string(rows.Id(i)));
        Attr(attrs, "VERSION", "1");
        Attr(attrs, "NAME", "Планета \"" + std::to_string(i + 1) + "\"");
        Attr(attrs, "RINGED", i % 3 == 0 ? "1" : "0");
        attrs += "/>";
        rows.Write(i, attrs);
    }
}

KADREF_REGISTER_GENERATOR("testplanets", "TESTPLANET", GenerateTestPlanets);

TEST(GeneratorRegistryTest, AGeneratorRegisteredByABookWritesItsRecords)
{
    for (const char* name : {"testplanets", "TESTPLANETS", "TestPlanet"}) {
        SCOPED_TRACE(name);
        TAppServer server;
        EXPECT_EQ(server.Generate(name, 4), 4);
        EXPECT_EQ(server.RecordCount("TESTPLANET"), 4);
        EXPECT_EQ(server.Generate(name, 0), 0);
        EXPECT_EQ(server.RecordCount("TESTPLANET"), 4);
    }
    // The rows are the generator's, under fresh identifiers of the server.
    TAppServer server;
    server.Generate("testplanets", 3);
    const TRows rows = Ask(server, LoadAll("TESTPLANET")).Rows();
    ASSERT_EQ(rows.size(), 3u);
    std::set<std::int64_t> ids;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(std::string(rows[i].attribute("NAME").value()), "Планета \"" + std::to_string(i + 1) + "\"");
        EXPECT_EQ(std::string(rows[i].attribute("RINGED").value()), i == 0 ? "1" : "0");
        EXPECT_EQ(std::string(rows[i].attribute("VERSION").value()), "1");
        ids.insert(rows[i].attribute("ID").as_llong());
    }
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_GT(*ids.begin(), 0);
    // Another generation does not reuse them.
    server.Generate("testplanets", 1);
    const TRows more = Ask(server, LoadAll("TESTPLANET")).Rows();
    ASSERT_EQ(more.size(), 4u);
    for (const pugi::xml_node row : more)
        ids.insert(row.attribute("ID").as_llong());
    EXPECT_EQ(ids.size(), 4u);
}

TEST(GeneratorRegistryTest, TheKnownNamesAreListedInOrderAndAnUnknownOneNamesThem)
{
    ASSERT_NE(FindGenerator("orgs"), nullptr);
    EXPECT_EQ(FindGenerator("ORG"), FindGenerator("orgs"));
    EXPECT_EQ(FindGenerator("refinrate")->Name, "refinrates");
    EXPECT_EQ(FindGenerator("planets"), nullptr);
    EXPECT_EQ(GeneratorNames(), "orgaccounts, orgs, purposefulgrants, refinrates, testplanets");
    TAppServer server;
    try {
        server.Generate("planets", 1);
        ADD_FAILURE() << "generated planets";
    } catch (const EAppServerError& e) {
        EXPECT_EQ(std::string(e.what()), "Генератор не знает справочника planets "
                                         "(есть: orgaccounts, orgs, purposefulgrants, refinrates, testplanets)");
    }
}

} // namespace
} // namespace appserver::test

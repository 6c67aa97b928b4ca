// Helpers shared by the application-server tests.
#pragma once

#include "host/server/AppServer.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace appserver::test {

// Row nodes of a reply; keeps the reply's document alive, so that
// `for (row : Ask(...).Rows())` is safe.
struct TRows {
    std::shared_ptr<pugi::xml_document> Doc;
    std::vector<pugi::xml_node> Nodes;
    auto begin() const { return Nodes.begin(); }
    auto end() const { return Nodes.end(); }
    std::size_t size() const { return Nodes.size(); }
    bool empty() const { return Nodes.empty(); }
    pugi::xml_node operator[](std::size_t i) const { return Nodes[i]; }
};

// A parsed reply; fails the test when the reply is not one XML element.
struct TReply {
    std::shared_ptr<pugi::xml_document> Doc = std::make_shared<pugi::xml_document>();
    pugi::xml_node Root;

    explicit TReply(const std::string& text)
    {
        const auto result = Doc->load_string(text.c_str());
        EXPECT_TRUE(result) << "reply is not XML: " << text;
        Root = Doc->document_element();
    }
    std::string Name() const { return Root.name(); }
    std::string Attr(const char* name) const { return Root.attribute(name).value(); }
    bool IsError() const { return Name() == "ERROR"; }
    std::string Error() const { return IsError() ? Attr("MESSAGE") : std::string(); }
    TRows Rows() const
    {
        TRows rows{Doc, {}};
        for (const pugi::xml_node row : Root.children())
            rows.Nodes.push_back(row);
        return rows;
    }
};

inline TReply Ask(TAppServer& server, const std::string& request)
{
    return TReply(server.Handle(request));
}

// A database file in the temporary folder, removed with its WAL files.
struct TTempDb {
    std::filesystem::path Path;
    explicit TTempDb(const std::string& tag)
        : Path(std::filesystem::temp_directory_path() / ("kadref_" + tag + "_" + std::to_string(::getpid()) + ".db"))
    {
        Remove();
    }
    ~TTempDb() { Remove(); }
    void Remove()
    {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(Path.string() + suffix);
    }
};

// The text of a request that loads every row of the provider.
inline std::string LoadAll(const std::string& provider)
{
    return "<DATASTORE action=\"load\" provider=\"" + provider + "\" packet_size=\"-1\" offset=\"0\"/>";
}

// Every row of every table, as one text: "nothing changed" compares these.
inline std::string Snapshot(TAppServer& server)
{
    std::string out;
    for (const char* table : {"record", "setting", "sysparam", "sysright", "ability", "access", "layout"}) {
        sqlite3_stmt* st = nullptr;
        const std::string sql = std::string("SELECT * FROM ") + table + " ORDER BY 1";
        EXPECT_EQ(sqlite3_prepare_v2(server.Database().Handle(), sql.c_str(), -1, &st, nullptr), SQLITE_OK);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const auto* text = sqlite3_column_text(st, c);
                out += text ? reinterpret_cast<const char*>(text) : "<null>";
                out += '|';
            }
            out += '\n';
        }
        sqlite3_finalize(st);
    }
    return out;
}

} // namespace appserver::test

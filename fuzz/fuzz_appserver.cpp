// Request text into the application server: it never crashes, always
// answers one XML element of UTF-8 text, leaves no transaction open, keeps
// only UTF-8 text in its records (what a record's reader parses), and a
// refused request (an ERROR reply) leaves every table as it was.
//
// An input is one or more requests, separated by lines holding only "%%";
// they run in order against the sample data, so that a later request sees
// what an earlier one saved (insert, then update or delete it). Each input
// starts from the same data: a copy of a freshly seeded database.
#include "host/server/AppServer.h"
#include "host/server/XmlText.h"

#include <pugixml.hpp>
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using appserver::TAppServer;

// A hash of every row of every table, column by column (the hashing itself
// is the standard library's, which the fuzzer does not instrument).
std::size_t Digest(TAppServer& server)
{
    std::string text;
    for (const char* table : {"record", "setting", "sysparam", "sysright", "ability", "access", "layout"}) {
        sqlite3_stmt* st = nullptr;
        const std::string sql =
            std::string("SELECT * FROM ") + table + " ORDER BY 1" + (std::string_view(table) == "layout" ? ", 2" : "");
        if (sqlite3_prepare_v2(server.Database().Handle(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            std::abort();
        text += table;
        const bool records = std::string_view(table) == "record";
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                text += static_cast<char>('0' + sqlite3_column_type(st, c));
                if (const void* blob = sqlite3_column_blob(st, c)) {
                    const std::string_view value(static_cast<const char*>(blob),
                                                 static_cast<std::size_t>(sqlite3_column_bytes(st, c)));
                    if (records && !appserver::IsUtf8Text(value))
                        std::abort(); // a record its reader cannot parse
                    text.append(value);
                }
                text += '\x1f';
            }
            text += '\n';
        }
        sqlite3_finalize(st);
    }
    return std::hash<std::string>{}(text);
}

// One well-formed element and nothing else.
bool IsOneElement(const std::string& text, pugi::xml_document& doc)
{
    if (!doc.load_buffer(text.data(), text.size()))
        return false;
    int elements = 0;
    for (const pugi::xml_node child : doc.children())
        if (child.type() == pugi::node_element)
            ++elements;
    return elements == 1;
}

void Copy(sqlite3* from, sqlite3* to)
{
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup || sqlite3_backup_step(backup, -1) != SQLITE_DONE || sqlite3_backup_finish(backup) != SQLITE_OK)
        std::abort();
}

struct TFixture {
    TAppServer Pristine;
    TAppServer Server;

    TFixture()
    {
        // A book action that hands its first child to the server as a request of its
        // own, so that requests handled inside a request (savepoints) are exercised.
        Server.RegisterAction("FUZZ", "nested", [](pugi::xml_node request, TAppServer& server) -> std::string {
            std::string inner;
            for (pugi::xml_node child = request.first_child(); child; child = child.next_sibling())
                if (child.type() == pugi::node_element) {
                    struct TWriter : pugi::xml_writer {
                        std::string* Out;
                        void write(const void* data, std::size_t size) override
                        {
                            Out->append(static_cast<const char*>(data), size);
                        }
                    } writer;
                    writer.Out = &inner;
                    child.print(writer, "", pugi::format_raw);
                    break;
                }
            const std::string reply = server.Handle(inner.empty() ? std::string("<RESULT/>") : inner);
            // The inner request's refusal refuses this one as well.
            return reply;
        });
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TFixture* fixture = new TFixture();
    TAppServer& server = fixture->Server;
    Copy(fixture->Pristine.Database().Handle(), server.Database().Handle());

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> requests;
    std::size_t start = 0;
    for (int count = 0; count < 16; ++count) {
        const std::size_t split = input.find("\n%%\n", start);
        requests.emplace_back(
            input.substr(start, split == std::string_view::npos ? std::string_view::npos : split - start));
        if (split == std::string_view::npos)
            break;
        start = split + 4;
    }

    for (const std::string& request : requests) {
        const std::size_t before = Digest(server);
        const std::string reply = server.Handle(request);
        pugi::xml_document doc;
        if (!IsOneElement(reply, doc) || !appserver::IsUtf8Text(reply))
            std::abort();
        if (sqlite3_get_autocommit(server.Database().Handle()) == 0)
            std::abort(); // a transaction was left open
        const pugi::xml_node root = doc.document_element();
        if (std::string_view(root.name()) == "ERROR") {
            if (!*root.attribute("MESSAGE").value())
                std::abort();
            if (Digest(server) != before)
                std::abort();
        }
    }
    return 0;
}

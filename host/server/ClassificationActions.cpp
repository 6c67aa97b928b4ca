// The budget classification books' loads: the public-law entities with the
// user's access to each, and the classifier correspondence rules filtered by
// lists of values.
#include "host/server/AppServer.h"
#include "host/server/Sqlite.h"

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

namespace appserver {

namespace {

// The items of a comma list, blanks around each dropped, empty ones left out.
std::set<std::string> ListItems(std::string_view text)
{
    std::set<std::string> items;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        std::string_view item = text.substr(start, comma - start);
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1);
        if (!item.empty())
            items.emplace(item);
        start = comma + 1;
    }
    return items;
}

} // namespace

void RegisterClassificationActions(TAppServer& server)
{
    // Each entity carries the user's access level to it (ACCESS_MODE): the
    // level of "PPO.<id>", else that of "*".
    server.RegisterRowLoad("PPO", [](pugi::xml_node request, TAppServer& srv, const TRowVisit& visit,
                                     const TRowCount& expect) {
        std::map<std::string, std::string> levels;
        std::string anyLevel = "0";
        {
            TStatement st(srv.Database(), "SELECT object, level FROM access WHERE object = '*' OR object LIKE 'PPO.%'");
            while (st.Step())
                (st.Text(0) == "*" ? anyLevel : levels[st.Text(0).substr(4)]) = std::to_string(st.Int(1));
        }
        pugi::xml_document doc;
        return srv.StoreLoadRows(
            "PPO", request,
            [&](std::string_view row) {
                if (!doc.load_buffer(row.data(), row.size()))
                    return visit(row);
                pugi::xml_node element = doc.document_element();
                const auto it = levels.find(element.attribute("ID").value());
                const std::string& level = it == levels.end() ? anyLevel : it->second;
                if (pugi::xml_attribute a = element.attribute("ACCESS_MODE"))
                    a.set_value(level.c_str());
                else
                    element.append_attribute("ACCESS_MODE") = level.c_str();
                std::ostringstream text;
                element.print(text, "", pugi::format_raw);
                return visit(text.str());
            },
            {}, {}, expect);
    });

    // The rules of a budget: BUDGET_ID and ISACTIVE ("1", or empty for all)
    // by equality; every other parameter (ORG_ID, ORG_ACC_ID, the
    // coordinates) as a comma list of the values a rule may have.
    server.RegisterRowLoad("AUBUVORNITCLASSIFIERSRULES", [](pugi::xml_node request, TAppServer& srv,
                                                            const TRowVisit& visit, const TRowCount& expect) {
        std::set<std::string> own;
        std::map<std::string, std::set<std::string>> lists;
        for (const pugi::xml_node param : request.children("PARAM")) {
            const std::string name = param.attribute("NAME").value();
            if (name == "BUDGET_ID" || name == "ISACTIVE")
                continue;
            own.insert(name);
            std::set<std::string> items = ListItems(param.attribute("VALUE").value());
            if (!items.empty())
                lists[name] = std::move(items);
        }
        return srv.StoreLoadRows(
            "AUBUVORNITCLASSIFIERSRULES", request, visit, own,
            [&](pugi::xml_node row) {
                for (const auto& [name, items] : lists)
                    if (!items.count(row.attribute(name.c_str()).value()))
                        return false;
                return true;
            },
            expect);
    });
}

} // namespace appserver

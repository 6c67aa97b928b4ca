/*
 * Turns a print request into one XML text, in two passes over the server's books. The first pass
 * reads the types, which gives both the names to print and the parent links from which the wanted
 * types are gathered. The second reads the current budget's obligations and leaves out those that
 * fail the period, ID or type test. The first pass has to be complete before the second starts,
 * since the type test and the printed names rest on it.
 */
#include "host/server/DirectionsReport.h"

#include "host/server/AppServer.h"
#include "host/server/XmlText.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <sstream>
#include <map>
#include <string>
#include <vector>

namespace appserver {

namespace {

// "dd.mm.yyyy[ ...]" or "yyyy-mm-dd..." as yyyymmdd; 0 when neither.
long DayNumber(const std::string& text)
{
    // Only the leading date is read: "15.01.2024 10:30" and "2024-01-15" both give 20240115, and
    // such numbers compare in date order. On the second form the first pattern stops at its first
    // dot, and the second pattern then overwrites what was stored.
    int d = 0, m = 0, y = 0;
    if (std::sscanf(text.c_str(), "%2d.%2d.%4d", &d, &m, &y) == 3 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2d", &y, &m, &d) == 3)
        return y * 10000L + m * 100L + d;
    return 0;
}

// "5, 7,,5" gives {5, 7}. Blank items are dropped, so an empty list gives an empty set, which
// Print takes as no filter.
std::set<std::string> SplitIds(const std::string& list)
{
    std::set<std::string> ids;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) {
        const auto b = item.find_first_not_of(' ');
        const auto e = item.find_last_not_of(' ');
        if (b != std::string::npos)
            ids.insert(item.substr(b, e - b + 1));
    }
    return ids;
}

std::string Print(pugi::xml_node request, TAppServer& server)
{
    const std::string begin = request.attribute("BEGIN_DATE").value();
    const std::string end = request.attribute("END_DATE").value();
    const long from = DayNumber(begin), to = DayNumber(end);
    if (from == 0 || to == 0)
        throw EAppServerError("Не задан период отчета");
    const std::string type = request.attribute("DIRECTION_TYPE_ID").value();
    const bool subtypes = std::string(request.attribute("INCLUDE_SUBTYPES").value()) == "1";
    const std::set<std::string> ids = SplitIds(request.attribute("DIRECTION_ID_LIST").value());
    const std::string budget = std::to_string(server.Session().BudgetId);

    // The types asked for, with the types below them when wanted.
    std::set<std::string> types;
    std::map<std::string, std::string> typeNames;
    std::multimap<std::string, std::string> below;
    server.ForEachRow("DIRECTIONTYPE", [&](pugi::xml_node row) {
        typeNames[row.attribute("ID").value()] = row.attribute("DESCRIPTION").value();
        below.emplace(row.attribute("PARENT_ID").value(), row.attribute("ID").value());
        return true;
    });
    if (!type.empty()) {
        std::vector<std::string> todo{type};
        while (!todo.empty()) {
            const std::string next = todo.back();
            todo.pop_back();
            // The insert comes before the subtypes test so that the requested type is kept even
            // without its subtypes. A type already in the set is not expanded again, which ends
            // the walk if parent links form a cycle.
            if (!types.insert(next).second || !subtypes)
                continue;
            for (auto [it, last] = below.equal_range(next); it != last; ++it)
                todo.push_back(it->second);
        }
    }

    pugi::xml_document doc;
    pugi::xml_node answer = doc.append_child(request.name());
    answer.append_attribute("BEGIN_DATE") = begin.c_str();
    answer.append_attribute("END_DATE") = end.c_str();
    answer.append_attribute("IS_RES") = request.attribute("IS_RES").value();
    answer.append_attribute("GROUP_DIR") = request.attribute("GROUP_DIR").value();
    int count = 0;
    server.ForEachRow("DIRECTION",
                      [&](pugi::xml_node row) {
                          const long day = DayNumber(row.attribute("DOC_DATE").value());
                          // A row without a readable date has day 0 and falls before the period.
                          if (day < from || day > to)
                              return true;
                          const std::string id = row.attribute("ID").value();
                          const std::string rowType = row.attribute("DIRECTIONTYPE_ID").value();
                          // An empty ID list or type lifts its own test; when both are given, a
                          // row must pass both.
                          if (!ids.empty() && !ids.count(id))
                              return true;
                          if (!type.empty() && !types.count(rowType))
                              return true;
                          pugi::xml_node out = answer.append_child("ROW");
                          for (const char* name : {"ID", "DOC_NUMBER", "DOC_DATE", "DESCRIPTION", "PURPOSE", "AMOUNT"})
                              out.append_attribute(name) = row.attribute(name).value();
                          // A type the book lacks prints as an empty name.
                          out.append_attribute("DIRECTIONTYPE") = typeNames[rowType].c_str();
                          ++count;
                          return true;
                      },
                      {{"BUDGET_ID", budget}});
    answer.append_attribute("RECORD_COUNT") = count;
    std::ostringstream text;
    doc.save(text, "", pugi::format_raw | pugi::format_no_declaration);
    return text.str();
}

} // namespace

void RegisterDirectionsReportActions(TAppServer& server)
{
    server.RegisterAction("DIRECTIONSREPORTPROCESSOR", "print", Print);
}

} // namespace appserver

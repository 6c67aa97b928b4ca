// The loads of the budget lines the transfer line cards pick from: the
// expense lines ("ESTIMATE", which also keeps the expense blanks) and the
// income lines ("INCBUDGET") of the session's budget.
//
// ESTIMATE: with ESTIMATES the blanks (rows without ESTIMATE_ID); otherwise
// the lines (rows with ESTIMATE_ID) of the current budget, of one blank with
// ESTIMATE_ID, of one purpose code with FILTER_PURPOSEFULGRANT_ID.
// INCBUDGET: the lines of the current budget; with FILTERED=1 and
// FILTER_PURPOSEFULGRANTD_ID those of that purpose code only.
// Other parameters (the coordinates of a line to preselect) do not filter.
#include "host/server/AppServer.h"

#include <map>
#include <set>
#include <string>

namespace appserver {

namespace {

std::map<std::string, std::string> RequestParams(pugi::xml_node request)
{
    std::map<std::string, std::string> params;
    for (const pugi::xml_node param : request.children("PARAM"))
        params[param.attribute("NAME").value()] = param.attribute("VALUE").value();
    return params;
}

std::set<std::string> OwnParams(const std::map<std::string, std::string>& params)
{
    std::set<std::string> own;
    for (const auto& [name, value] : params)
        own.insert(name);
    return own;
}

std::string ParamOf(const std::map<std::string, std::string>& params, const char* name)
{
    const auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

// The row belongs to the budget (a row without BUDGET_ID to every one).
bool OfBudget(pugi::xml_node row, std::int64_t budgetId)
{
    const pugi::xml_attribute budget = row.attribute("BUDGET_ID");
    return !budget || budget.value() == std::to_string(budgetId);
}

} // namespace

void RegisterBudgetLineActions(TAppServer& server)
{
    server.RegisterRowLoad(
        "ESTIMATE", [](pugi::xml_node request, TAppServer& srv, const TRowVisit& visit, const TRowCount& expect) {
            const std::map<std::string, std::string> params = RequestParams(request);
            const bool blanks = !ParamOf(params, "ESTIMATES").empty();
            const std::string estimate = ParamOf(params, "ESTIMATE_ID");
            const std::string grant = ParamOf(params, "FILTER_PURPOSEFULGRANT_ID");
            const std::int64_t budget = srv.Session().BudgetId;
            return srv.StoreLoadRows(
                "ESTIMATE", request, visit, OwnParams(params),
                [&](pugi::xml_node row) {
                    const pugi::xml_attribute blank = row.attribute("ESTIMATE_ID");
                    if (blanks)
                        return !blank;
                    return blank && OfBudget(row, budget) && (estimate.empty() || estimate == blank.value()) &&
                           (grant.empty() || grant == row.attribute("PURPOSEFULGRANT_ID").value());
                },
                expect);
        });
    server.RegisterRowLoad(
        "INCBUDGET", [](pugi::xml_node request, TAppServer& srv, const TRowVisit& visit, const TRowCount& expect) {
            const std::map<std::string, std::string> params = RequestParams(request);
            const std::string grant =
                ParamOf(params, "FILTERED") == "1" ? ParamOf(params, "FILTER_PURPOSEFULGRANTD_ID") : std::string();
            const std::int64_t budget = srv.Session().BudgetId;
            return srv.StoreLoadRows(
                "INCBUDGET", request, visit, OwnParams(params),
                [&](pugi::xml_node row) {
                    return OfBudget(row, budget) &&
                           (grant.empty() || grant == row.attribute("PURPOSEFULGRANTD_ID").value());
                },
                expect);
        });
}

} // namespace appserver

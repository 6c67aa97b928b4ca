// The organization accounts on the server: the accounts load carries the
// user's access level to each account, and the write-off of balances of
// finance-organ and treasury personal accounts (copy_rest) answers what it
// made.
#include "host/server/AppServer.h"
#include "host/server/AppServerError.h"
#include "host/server/Sqlite.h"
#include "host/server/XmlText.h"

#include <map>
#include <set>
#include <string>

namespace appserver {

namespace {

constexpr const char* kBook = "ORGACCOUNT";

// An attribute of a stored row's text ("" when absent).
std::string RowAttr(const std::string& rowText, const char* name)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(rowText.data(), rowText.size()))
        return {};
    return doc.document_element().attribute(name).value();
}

} // namespace

void RegisterAccessModeLoad(TAppServer& server, const std::string& book);

void RegisterOrgAccountActions(TAppServer& server)
{
    // Account rows carry the user's access level to each account.
    RegisterAccessModeLoad(server, kBook);

    // The write-off: every account of ACC_ID_LIST must be a stored account of
    // type 1 or 5. One certificate per account, in the current budget.
    server.RegisterAction("FINORGACCOUNT", "copy_rest", [](pugi::xml_node request, TAppServer& srv) -> std::string {
        std::set<std::int64_t> ids;
        const std::string list = request.attribute("ACC_ID_LIST").value();
        std::size_t start = 0;
        while (start <= list.size()) {
            const std::size_t comma = std::min(list.find(',', start), list.size());
            const std::string item = list.substr(start, comma - start);
            const auto id = ParseInt64(item);
            if (!id)
                throw EAppServerError("Неверный идентификатор счета: \"" + item + "\"");
            ids.insert(*id);
            start = comma + 1;
        }
        for (const std::int64_t id : ids) {
            const auto account = srv.FindRecord(kBook, id);
            if (!account)
                throw EAppServerError("Счет не найден: ORGACCOUNT ID=" + std::to_string(id));
            const std::string type = RowAttr(account->Attrs, "ORGACCTYPE_ID");
            if (type != "1" && type != "5")
                throw EAppServerError("Остаток не списывается со счета ID=" + std::to_string(id) + " типа " +
                                      (type.empty() ? std::string("(нет)") : type));
        }
        std::string budget;
        if (const std::int64_t budgetId = srv.Session().BudgetId; budgetId != 0)
            if (const auto record = srv.FindRecord("BUDGET", budgetId))
                budget = RowAttr(record->Attrs, "CAPTION");
        pugi::xml_document out;
        pugi::xml_node result = out.append_child("RESULT");
        result.append_attribute("DOC_COUNT") = std::to_string(ids.size()).c_str();
        result.append_attribute("BUDGET_COUNT") = "1";
        result.append_attribute("BUDGET_CAPTION") = budget.c_str();
        return ElementText(result);
    });
}

} // namespace appserver

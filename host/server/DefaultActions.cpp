// Book-specific actions whose meaning is plain from the stored records:
// uniqueness (check_uniq_*), existence (get_exists) and use (used_in_docs).
#include "host/server/AppServer.h"
#include "host/server/DirectionsReport.h"
#include "host/server/PeriodicCodes.h"
#include "host/server/RecordKeys.h"
#include "host/server/XmlText.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace appserver {

namespace {

using TPairs = std::vector<std::pair<std::string, std::string>>;

// The first record of the book other than `self` that has every (name,
// value) of `pairs`, as its ID and caption; an empty value matches an absent
// or empty attribute. Nothing to compare finds nothing.
std::optional<std::pair<std::string, std::string>> FindOtherRecord(TAppServer& server, const std::string& book,
                                                                   std::optional<std::int64_t> self,
                                                                   const TPairs& pairs)
{
    std::optional<std::pair<std::string, std::string>> found;
    if (pairs.empty())
        return found;
    TPairs filled, empty;
    for (const auto& pair : pairs)
        (pair.second.empty() ? empty : filled).push_back(pair);
    server.ForEachRow(
        book,
        [&](pugi::xml_node row) {
            if (self && ParseInt64(row.attribute("ID").value()) == self)
                return true;
            for (const auto& [name, value] : empty)
                if (*row.attribute(name.c_str()).value())
                    return true;
            std::string caption = row.attribute("CAPTION").value();
            if (caption.empty())
                caption = row.attribute("DESCRIPTION").value();
            found.emplace(row.attribute("ID").value(), caption);
            return false;
        },
        filled);
    return found;
}

bool HasOtherRecord(TAppServer& server, const std::string& book, std::optional<std::int64_t> self, const TPairs& pairs)
{
    return FindOtherRecord(server, book, self, pairs).has_value();
}

// The platform's attributes of a book request: its action and the book's name.
bool IsOwnAttribute(std::string_view name)
{
    return name == "action" || name == "ref_name" || name == "provider";
}

bool IsIdName(const std::string& upperName, const std::string& book)
{
    return upperName == "ID" || upperName == book + "_ID";
}

// The record a request speaks about: its ID or <BOOK>_ID attribute.
std::optional<std::int64_t> SelfId(pugi::xml_node request, const std::string& book)
{
    for (const pugi::xml_attribute a : request.attributes())
        if (IsIdName(UpperAscii(a.name()), book))
            if (const auto id = ParseInt64(a.value()))
                return id;
    return std::nullopt;
}

// The request's record attributes, names upper-cased, without the
// platform's own attributes and the record's identity.
TPairs CompareAttributes(pugi::xml_node request, const std::string& book)
{
    TPairs pairs;
    for (const pugi::xml_attribute a : request.attributes()) {
        const std::string_view name = a.name();
        if (IsOwnAttribute(name))
            continue;
        const std::string upper = UpperAscii(name);
        if (!IsIdName(upper, book))
            pairs.emplace_back(upper, a.value());
    }
    return pairs;
}

std::string Flag(bool value)
{
    return value ? "1" : "0";
}

} // namespace

std::optional<std::string> TAppServer::DoDefault(pugi::xml_node request, const std::string& book,
                                                 const std::string& action)
{
    if (!IsXmlName(book))
        return std::nullopt;
    if (action.rfind("check_uniq_", 0) == 0) {
        const bool exists = HasOtherRecord(*this, book, SelfId(request, book), CompareAttributes(request, book));
        return "<RESULT EXISTS=\"" + Flag(exists) + "\"/>";
    }
    if (action == "get_exists") {
        const std::string exists =
            Flag(HasOtherRecord(*this, book, SelfId(request, book), CompareAttributes(request, book)));
        // Both spellings: the readers of this reply ask for either.
        return "<RESULT EXISTS=\"" + exists + "\" exists=\"" + exists + "\"/>";
    }
    if (action == "used_in_docs") {
        const std::optional<std::int64_t> self = SelfId(request, book);
        bool used = false;
        // A reference is keyed wherever it stands; other names are searched in every record.
        TStatement byKey(*FDb, "SELECT 1 FROM record_key k CROSS JOIN record r ON r.seq = k.seq "
                               "WHERE k.key = ? AND NOT (r.book = ? AND r.id = ?) "
                               "AND (instr(r.attrs, ?) > 0 OR instr(r.children, ?) > 0) LIMIT 1");
        TStatement scan(*FDb, "SELECT 1 FROM record WHERE NOT (book = ? AND id = ?) "
                              "AND (instr(attrs, ?) > 0 OR instr(children, ?) > 0) LIMIT 1");
        for (const pugi::xml_attribute a : request.attributes()) {
            const std::string_view name = a.name();
            if (IsOwnAttribute(name) || !*a.value())
                continue;
            std::string upper = UpperAscii(name);
            if (upper == "ID")
                upper = book + "_ID";
            const std::string needle = AttrText(upper, a.value());
            if (IsKeyedReference(upper)) {
                byKey.Bind(1, RecordKey(needle)).Bind(2, book).Bind(3, self.value_or(0));
                byKey.Bind(4, needle).Bind(5, needle);
                used = byKey.Step();
                byKey.Reset();
            } else {
                scan.Bind(1, book).Bind(2, self.value_or(0)).Bind(3, needle).Bind(4, needle);
                used = scan.Step();
                scan.Reset();
            }
            if (used)
                break;
        }
        return "<RESULT USED=\"" + Flag(used) + "\"/>";
    }
    return std::nullopt;
}

// Rows of the book carry the user's access level to each record
// (ACCESS_MODE): a row that does not keep one of its own, as a record a card
// saved, gets the level of "<book>.<id>", else that of "*". Rows are edited
// as text, one at a time: a stored row is "<ROW" and its attributes, ID
// first, then "/>".
void RegisterAccessModeLoad(TAppServer& server, const std::string& book)
{
    server.RegisterRowLoad(book, [book](pugi::xml_node request, TAppServer& srv, const TRowVisit& visit,
                                        const TRowCount& expect) {
        const std::string prefix = book + ".";
        std::map<std::string, std::string> levels;
        std::string anyLevel = "0";
        {
            TStatement st(srv.Database(), "SELECT object, level FROM access WHERE object = '*' OR object LIKE ?");
            st.Bind(1, prefix + "%");
            while (st.Step())
                (st.Text(0) == "*" ? anyLevel : levels[st.Text(0).substr(prefix.size())]) = std::to_string(st.Int(1));
        }
        std::string edited;
        pugi::xml_document doc;
        return srv.StoreLoadRows(
            book, request,
            [&](std::string_view row) {
                // A quote inside a value is written &quot;: the text names only attributes.
                // (Found by pairs of bytes: blanks, which a plain find would stop at, are everywhere.)
                // A row that keeps its own level mostly has it last: its end is looked at first
                // (a plain find there: the searcher's set-up would cost more than those few bytes).
                constexpr std::string_view own = " ACCESS_MODE=\"";
                const std::size_t tail = std::min<std::size_t>(row.size(), own.size() + 32);
                if (row.substr(row.size() - tail).find(own) != std::string_view::npos ||
                    memmem(row.data(), row.size(), own.data(), own.size()))
                    return visit(row);
                std::string id;
                constexpr std::string_view lead = "<ROW ID=\"";
                if (row.starts_with(lead) && row.find('"', lead.size()) != std::string_view::npos)
                    id = row.substr(lead.size(), row.find('"', lead.size()) - lead.size());
                else if (doc.load_buffer(row.data(), row.size()))
                    id = doc.document_element().attribute("ID").value();
                const auto it = levels.find(id);
                edited.assign(row.substr(0, row.size() - 2));
                edited += " ACCESS_MODE=\"";
                edited += it == levels.end() ? anyLevel : it->second;
                edited += "\"/>";
                return visit(edited);
            },
            {}, {}, expect);
    });
}

// The organization card's checks (OrgActions.cpp).
void RegisterOrgActions(TAppServer& server);
// The accounts load and the write-off of balances (OrgAccountActions.cpp).
void RegisterOrgAccountActions(TAppServer& server);
// The local organizations with their accounts (LocalOrgActions.cpp).
void RegisterLocalOrgActions(TAppServer& server);

void TAppServer::RegisterBuiltInActions()
{
    RegisterOrgActions(*this);
    RegisterAccountingActions(*this);
    RegisterOrgAccountActions(*this);

    // An organization is unique by INN, KPP and full name; the card does not
    // read the reply, so a duplicate is refused with an error.
    const TActionHandler checkUniqOrg = [](pugi::xml_node request, TAppServer& server) -> std::string {
        const std::string book = std::string_view(request.name()) == "REFERENCE"
                                     ? std::string(request.attribute("ref_name").value())
                                     : std::string(request.name());
        const TPairs pairs = {{"TAXCODE", request.attribute("taxcode").value()},
                              {"KPP", request.attribute("kpp").value()},
                              {"DESCRIPTION", request.attribute("name").value()}};
        const std::optional<std::int64_t> self = ParseInt64(request.attribute("id").value());
        if (const auto duplicate = FindOtherRecord(server, book, self, pairs))
            throw EAppServerError("Организация с такими ИНН, КПП и полным наименованием уже есть в справочнике: \"" +
                                  duplicate->second + "\" (ID=" + duplicate->first + ")");
        return "<RESULT EXISTS=\"0\"/>";
    };
    RegisterAction("ORG", "check_uniq_org", checkUniqOrg);
    RegisterAction("LOCALORG", "check_uniq_org", checkUniqOrg);

    // A territory goes with every territory below it, in the one transaction
    // of the request: a stale VERSION of the territory itself refuses all.
    RegisterAction("TERRITORY", "delete", [](pugi::xml_node request, TAppServer& server) -> std::string {
        const std::string book = "TERRITORY";
        const pugi::xml_node record = request.first_child();
        const pugi::xml_node key = (!request.attribute("ID") && record.type() == pugi::node_element) ? record : request;
        const std::optional<std::int64_t> id = ParseInt64(key.attribute("ID").value());
        if (!id)
            throw EAppServerError("Неверный ID записи: " + book + " ID=" + key.attribute("ID").value());
        if (!*key.attribute("VERSION").value())
            throw EAppServerError("Не указана версия записи: " + book + " ID=" + std::to_string(*id));
        const std::optional<std::int64_t> version = ParseInt64(key.attribute("VERSION").value());
        if (!version)
            throw EAppServerError("Неверная версия записи: " + book + " ID=" + std::to_string(*id));
        server.DeleteRecord(book, *id, *version);
        std::vector<std::int64_t> parents{*id};
        std::set<std::int64_t> gone{*id};
        while (!parents.empty()) {
            const std::int64_t parent = parents.back();
            parents.pop_back();
            std::vector<std::pair<std::int64_t, std::int64_t>> children;
            server.ForEachRow(book,
                              [&](pugi::xml_node row) {
                                  const auto child = ParseInt64(row.attribute("ID").value());
                                  const auto childVersion = ParseInt64(row.attribute("VERSION").value());
                                  if (child && childVersion && !gone.count(*child))
                                      children.emplace_back(*child, *childVersion);
                                  return true;
                              },
                              {{"PARENT_ID", std::to_string(parent)}});
            for (const auto& [child, childVersion] : children) {
                server.DeleteRecord(book, child, childVersion);
                gone.insert(child);
                parents.push_back(child);
            }
        }
        return "<RESULT ID=\"" + std::to_string(*id) + "\" VERSION=\"" + std::to_string(*version) + "\"/>";
    });

    RegisterAccessModeLoad(*this, "ORG");

    RegisterResppersonActions(*this);

    // The spreadsheet package's recalculation of the fact tables that depend
    // on a book: this server keeps no fact tables, so there is nothing to
    // recalculate beyond naming a book it knows.
    RegisterPeriodicCodeActions(*this);
    RegisterDirectionsReportActions(*this);

    RegisterAction("SPREADSHEET", "recalc_fact_table", [](pugi::xml_node request, TAppServer&) -> std::string {
        const std::string_view table = request.attribute("TABLE").value();
        if (table.empty())
            throw EAppServerError("Не указана таблица для пересчёта");
        return "<RESULT SUCCEED=\"1\"/>";
    });

    RegisterGoodsActions(*this);
    RegisterTransferActions(*this);
    RegisterTransferCopyActions(*this);
    RegisterBudgetLineActions(*this);
    RegisterLocalOrgActions(*this);
    RegisterStateServiceActions(*this);
    RegisterClassificationActions(*this);

    // The planning list and card of the sources of changes keep the same
    // records as the book of the sources.
    RegisterBookAlias("PL_ASSIGN_SOURCE", "ASSIGN_SOURCE");
}

} // namespace appserver

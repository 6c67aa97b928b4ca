// The organization card's questions to the server: while it saves, other
// organizations of the same INN (check_taxcode_ppo) and the branch links
// that other organizations state (get_org_sister_link); before an account
// leaves the card, whether anything else cites it (check_delete_account);
// and the actuality for all financial organs (change_actual_for_all_fo). All
// read only.
#include "host/server/AppServer.h"
#include "host/server/XmlText.h"

#include <algorithm>
#include <set>

namespace appserver {

namespace {

std::string Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// The request's organization: the element's ID, or that of the record it
// carries (a REFERENCE request holds the record's attributes itself).
std::optional<std::int64_t> RequestId(pugi::xml_node request)
{
    return ParseInt64(request.attribute("ID").value());
}

// The ORG_SISTER rows of a stored organization, as their SISTER_IDs.
std::vector<std::string> SisterIds(TAppServer& server, std::int64_t orgId)
{
    std::vector<std::string> ids;
    const std::optional<TRecord> record = server.FindRecord("ORG", orgId);
    if (!record || record->Children.empty())
        return ids;
    pugi::xml_document doc;
    const std::string text = "<C>" + record->Children + "</C>";
    if (!doc.load_string(text.c_str()))
        return ids;
    for (pugi::xml_node container : doc.first_child().children("ORG_SISTER"))
        for (pugi::xml_node row : container.children("ORG_SISTER"))
            ids.emplace_back(Trimmed(row.attribute("SISTER_ID").value()));
    return ids;
}

// The blank-free items of a comma list.
std::vector<std::string> SplitCommaList(std::string_view text)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        std::string item = Trimmed(text.substr(start, comma - start));
        if (!item.empty())
            items.push_back(std::move(item));
        start = comma + 1;
    }
    return items;
}

std::string JoinComma(const std::vector<std::string>& items)
{
    std::string out;
    for (const std::string& item : items) {
        if (!out.empty())
            out += ',';
        out += item;
    }
    return out;
}

// Whether a record other than the account's own and its organization's
// carries the account in ORGACCOUNT_ID (its attributes or its detail rows).
bool AccountCitedElsewhere(TAppServer& server, std::int64_t accountId)
{
    std::optional<std::int64_t> owner;
    if (const std::optional<TRecord> account = server.FindRecord("ORGACCOUNT", accountId)) {
        pugi::xml_document doc;
        if (doc.load_string(account->Attrs.c_str()))
            owner = ParseInt64(doc.first_child().attribute("ORG_ID").value());
    }
    const std::string cited = AttrText("ORGACCOUNT_ID", std::to_string(accountId));
    TStatement st(server.Database(),
                  "SELECT book, id, children FROM record WHERE instr(attrs, ?) > 0 OR instr(children, ?) > 0");
    st.Bind(1, cited).Bind(2, cited);
    const std::string own = AttrText("ID", std::to_string(accountId));
    while (st.Step()) {
        const std::string book = st.Text(0);
        const std::int64_t id = st.Int(1);
        if (book == "ORGACCOUNT" && id == accountId)
            continue;
        // The organization that holds the account among its own rows.
        if (book == "ORG" && ((owner && id == *owner) || st.Text(2).find("<ACCOUNT" + own) != std::string::npos))
            continue;
        return true;
    }
    return false;
}

} // namespace

void RegisterOrgActions(TAppServer& server)
{
    // no_delete_account "1" while anything outside the account's
    // organization cites it.
    server.RegisterAction("ORG", "check_delete_account", [](pugi::xml_node request, TAppServer& server) -> std::string {
        const std::optional<std::int64_t> id = RequestId(request);
        if (!id)
            throw EAppServerError("Не указан счет");
        return std::string("<RESULT no_delete_account=\"") + (AccountCitedElsewhere(server, *id) ? "1" : "0") + "\"/>";
    });

    // The client relies only on SUCCEED: "1" for a stored organization and
    // a known sub-action.
    server.RegisterAction("ORG", "change_actual_for_all_fo",
                          [](pugi::xml_node request, TAppServer& server) -> std::string {
                              const std::optional<std::int64_t> id = RequestId(request);
                              if (!id || !server.FindRecord("ORG", *id))
                                  throw EAppServerError("Организация не найдена");
                              const std::string sub = Trimmed(request.attribute("SUB_ACTION").value());
                              if (sub != "set" && sub != "disable")
                                  throw EAppServerError("Неизвестное действие: " + sub);
                              return "<RESULT SUCCEED=\"1\"/>";
                          });

    // One <ORG ID PPO_ID/> per other stored organization of the same INN.
    server.RegisterAction("ORG", "check_taxcode_ppo", [](pugi::xml_node request, TAppServer& server) -> std::string {
        const std::string taxcode = Trimmed(request.attribute("TAXCODE").value());
        const std::optional<std::int64_t> self = RequestId(request);
        std::string rows;
        int count = 0;
        if (!taxcode.empty())
            server.ForEachRow("ORG",
                              [&](pugi::xml_node row) {
                                  if (self && ParseInt64(row.attribute("ID").value()) == self)
                                      return true;
                                  if (Trimmed(row.attribute("TAXCODE").value()) != taxcode)
                                      return true;
                                  ++count;
                                  rows += "<ORG" + AttrText("ID", row.attribute("ID").value()) +
                                          AttrText("PPO_ID", row.attribute("PPO_ID").value()) + "/>";
                                  return true;
                              },
                              {{"TAXCODE", taxcode}});
        return "<RESULT COUNT=\"" + std::to_string(count) + "\">" + rows + "</RESULT>";
    });

    // The links other organizations state: one that lists this organization
    // among its branches (PARENT_ORG_ID), listed branches that name another
    // creating institution (ERROR_PARENT_ORG_ID_LIST), and organizations
    // that name this one but are not listed (ADD_ORG_SISTER_ID_LIST).
    server.RegisterAction("ORG", "get_org_sister_link", [](pugi::xml_node request, TAppServer& server) -> std::string {
        const std::optional<std::int64_t> self = RequestId(request);
        if (!self)
            throw EAppServerError("Не указана организация");
        const std::string selfText = std::to_string(*self);
        std::set<std::string> listed;
        std::vector<std::string> listedInOrder;
        for (const std::string& item : SplitCommaList(request.attribute("SISTER_ID_LIST").value()))
            if (listed.insert(item).second)
                listedInOrder.push_back(item);

        std::string parent;
        {
            TStatement st(server.Database(), "SELECT id FROM record WHERE book = 'ORG' AND id <> ? "
                                             "AND instr(children, ?) > 0 ORDER BY seq");
            st.Bind(1, *self).Bind(2, AttrText("SISTER_ID", selfText));
            std::vector<std::int64_t> candidates;
            while (st.Step())
                candidates.push_back(st.Int(0));
            for (const std::int64_t id : candidates) {
                const std::vector<std::string> ids = SisterIds(server, id);
                if (std::find(ids.begin(), ids.end(), selfText) != ids.end()) {
                    parent = std::to_string(id);
                    break;
                }
            }
        }

        std::vector<std::string> wrong;
        for (const std::string& item : listedInOrder) {
            const std::optional<std::int64_t> id = ParseInt64(item);
            if (!id)
                continue;
            const std::optional<TRecord> record = server.FindRecord("ORG", *id);
            if (!record)
                continue;
            pugi::xml_document doc;
            if (!doc.load_string(record->Attrs.c_str()))
                continue;
            const std::string named = Trimmed(doc.first_child().attribute("PARENT_ORG_ID").value());
            if (!named.empty() && named != selfText)
                wrong.push_back(item);
        }

        std::vector<std::string> add;
        server.ForEachRow("ORG",
                          [&](pugi::xml_node row) {
                              const std::string id = row.attribute("ID").value();
                              if (Trimmed(row.attribute("PARENT_ORG_ID").value()) == selfText && id != selfText &&
                                  !listed.count(id))
                                  add.push_back(id);
                              return true;
                          },
                          {{"PARENT_ORG_ID", selfText}});

        return "<RESULT" + AttrText("PARENT_ORG_ID", parent) + AttrText("ERROR_PARENT_ORG_ID_LIST", JoinComma(wrong)) +
               AttrText("ADD_ORG_SISTER_ID_LIST", JoinComma(add)) + "/>";
    });
}

} // namespace appserver

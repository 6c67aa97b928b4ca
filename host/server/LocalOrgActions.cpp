// The local organizations and their accounts: one set of records. The
// accounts are the LOCALORGACCOUNT records; an organization's record is
// served with its accounts as its ACCOUNTS container, and a saved
// organization writes the container back in the request's transaction.
// Account rows of the list carry their organization's official name, and
// organization rows the caption of their status.
#include "host/server/AppServer.h"
#include "host/server/XmlText.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace appserver {

namespace {

const char* const kOrgBook = "LOCALORG";
const char* const kAccountBook = "LOCALORGACCOUNT";
// The fields of an account as the organization's container holds them.
const char* const kAccountFields[] = {"ID",        "ACCOUNT_NUMBER", "BANK_ID", "FILIAL_ID",
                                      "OPEN_DATE", "CLOSE_DATE",     "VERSION", "NAME"};

// Takes the first child element of the request and skips text and comment nodes before it. Later
// elements are not looked at. The node belongs to the request's document, so changes made through
// it change the request itself.
pugi::xml_node RecordOf(pugi::xml_node request)
{
    for (pugi::xml_node c : request.children())
        if (c.type() == pugi::node_element)
            return c;
    throw EAppServerError("В запросе нет записи: " + std::string(kOrgBook));
}

// Reads the attribute strictly: text that ParseInt64 turns down raises an error quoting it, so
// callers get a usable number or no return at all. The book serves only the message.
std::int64_t IdOf(pugi::xml_node node, const char* name, const std::string& book)
{
    const auto id = ParseInt64(node.attribute(name).value());
    if (!id)
        throw EAppServerError("Неверное значение " + std::string(name) + " записи " + book + ": \"" +
                              node.attribute(name).value() + "\"");
    return *id;
}

// The stored accounts of the organization: (ID, VERSION) in stored order.
std::vector<std::pair<std::int64_t, std::int64_t>> AccountsOf(TAppServer& server, std::int64_t orgId)
{
    // The rows are gathered first and returned as a list, so a caller can update or delete
    // accounts without doing so inside a running ForEachRow.
    std::vector<std::pair<std::int64_t, std::int64_t>> accounts;
    server.ForEachRow(kAccountBook,
                      [&](pugi::xml_node row) {
                          const auto id = ParseInt64(row.attribute("ID").value());
                          const auto version = ParseInt64(row.attribute("VERSION").value());
                          // The owner is compared here as well as being passed as a filter below.
                          // An owner that does not parse gives an empty optional, which equals no
                          // number, so such a row is left out.
                          if (id && ParseInt64(row.attribute("LOCALORG_ID").value()) == orgId)
                              accounts.emplace_back(*id, version.value_or(0));
                          return true;
                      },
                      {{"LOCALORG_ID", std::to_string(orgId)}});
    return accounts;
}

// The record without its ACCOUNTS containers, and the last of them (null
// when the record has none).
pugi::xml_node TakeAccounts(pugi::xml_node record, pugi::xml_document& keep)
{
    pugi::xml_node last;
    for (pugi::xml_node c : record.children("ACCOUNTS"))
        last = c;
    // The copy has to be made before the loop below, because removing a container destroys its
    // nodes. The returned node lives in keep, so keep must outlive every use of it.
    pugi::xml_node taken = last ? keep.append_copy(last) : pugi::xml_node();
    while (pugi::xml_node c = record.child("ACCOUNTS"))
        record.remove_child(c);
    return taken;
}

// Writes the container back as the organization's accounts: new rows get
// IDs, stored rows are updated (their VERSION checked), stored accounts the
// container leaves out are deleted.
void SaveAccounts(TAppServer& server, std::int64_t orgId, pugi::xml_node accounts)
{
    // A snapshot taken before anything is written. Accounts inserted by the loop below are not in
    // it and so cannot be taken for left-out ones at the end.
    std::map<std::int64_t, std::int64_t> stored;
    for (const auto& [id, version] : AccountsOf(server, orgId))
        stored[id] = version;
    std::map<std::int64_t, bool> kept;
    // Every child element counts as an account row, whatever its name. With 5 and 7 stored and
    // rows with IDs 5 and -1 sent, 5 is updated, -1 is inserted without its ID, and 7 is deleted.
    for (pugi::xml_node row : accounts.children()) {
        if (row.type() != pugi::node_element)
            continue;
        pugi::xml_document doc;
        pugi::xml_node account = doc.append_child(kAccountBook);
        // Only the listed fields are carried over; other attributes of the row are dropped. The
        // owner comes from orgId, not from the row, so a container cannot name another
        // organization.
        for (const char* name : kAccountFields)
            if (row.attribute(name))
                account.append_attribute(name) = row.attribute(name).value();
        account.append_attribute("LOCALORG_ID") = std::to_string(orgId).c_str();
        const std::optional<std::int64_t> id = ParseInt64(row.attribute("ID").value());
        if (id && stored.count(*id)) {
            server.UpdateRecord(kAccountBook, account);
            kept[*id] = true;
        } else {
            // A missing, unreadable, zero or negative ID is a placeholder and is not passed on. A
            // positive ID that is not among this organization's stored accounts stays in the
            // inserted record.
            if (!id || *id <= 0)
                account.remove_attribute("ID");
            account.remove_attribute("VERSION");
            server.InsertRecord(kAccountBook, account);
        }
    }
    // An empty container keeps nothing, so it deletes all of the organization's stored accounts.
    // Each delete uses the version from the snapshot.
    for (const auto& [id, version] : stored)
        if (!kept.count(id))
            server.DeleteRecord(kAccountBook, id, version);
}

std::string Result(const TSaved& saved)
{
    return "<RESULT ID=\"" + std::to_string(saved.Id) + "\" VERSION=\"" + std::to_string(saved.Version) + "\"/>";
}

std::string Save(pugi::xml_node request, TAppServer& server, bool insert)
{
    pugi::xml_node record = RecordOf(request);
    pugi::xml_document keep;
    // The containers come off before the write, so the accounts are not stored a second time
    // inside the organization's own record.
    const pugi::xml_node accounts = TakeAccounts(record, keep);
    // The organization is written first because its accounts need saved.Id, which for an insert is
    // known only from this result.
    const TSaved saved = insert ? server.InsertRecord(kOrgBook, record) : server.UpdateRecord(kOrgBook, record);
    // A record sent without the container keeps its accounts as they are.
    if (accounts)
        SaveAccounts(server, saved.Id, accounts);
    return Result(saved);
}

} // namespace

void RegisterLocalOrgActions(TAppServer& server)
{
    server.RegisterAction(kOrgBook, "get", [](pugi::xml_node request, TAppServer& srv) -> std::string {
        // The key may stand on the request element itself or on the record inside it; the
        // request's own ID wins.
        const pugi::xml_node key = request.attribute("ID") ? request : RecordOf(request);
        const std::int64_t id = IdOf(key, "ID", kOrgBook);
        const auto found = srv.FindRecord(kOrgBook, id);
        if (!found)
            throw EAppServerError("Запись не найдена: " + std::string(kOrgBook) + " ID=" + std::to_string(id));
        pugi::xml_document doc;
        pugi::xml_node org = ParseElement(doc, found->Xml(), kOrgBook);
        // A container found in the stored text is dropped, since the one served is built from the
        // account records. It is added even when there are no accounts.
        while (pugi::xml_node c = org.child("ACCOUNTS"))
            org.remove_child(c);
        pugi::xml_node accounts = org.append_child("ACCOUNTS");
        srv.ForEachRow(kAccountBook,
                       [&](pugi::xml_node row) {
                           if (ParseInt64(row.attribute("LOCALORG_ID").value()) != id)
                               return true;
                           pugi::xml_node account = accounts.append_child("ACCOUNT");
                           // An attribute the stored row lacks is left out rather than sent empty.
                           for (const char* name : kAccountFields)
                               if (row.attribute(name))
                                   account.append_attribute(name) = row.attribute(name).value();
                           return true;
                       },
                       {{"LOCALORG_ID", std::to_string(id)}});
        return ElementText(org);
    });
    server.RegisterAction(kOrgBook, "insert", [](pugi::xml_node request, TAppServer& srv) -> std::string {
        return Save(request, srv, true);
    });
    server.RegisterAction(kOrgBook, "update", [](pugi::xml_node request, TAppServer& srv) -> std::string {
        return Save(request, srv, false);
    });
    // The organization goes with its accounts.
    server.RegisterAction(kOrgBook, "delete", [](pugi::xml_node request, TAppServer& srv) -> std::string {
        const pugi::xml_node key = request.attribute("ID") ? request : RecordOf(request);
        const std::int64_t id = IdOf(key, "ID", kOrgBook);
        // Tested before parsing, so that a missing version gets its own message instead of the one
        // for a wrong value.
        if (!*key.attribute("VERSION").value())
            throw EAppServerError("Не указана версия записи: " + std::string(kOrgBook) + " ID=" + std::to_string(id));
        const std::int64_t version = IdOf(key, "VERSION", kOrgBook);
        srv.DeleteRecord(kOrgBook, id, version);
        // The list is complete before the first delete. Account versions are read here, so the
        // request needs to state only the organization's.
        for (const auto& [account, accountVersion] : AccountsOf(srv, id))
            srv.DeleteRecord(kAccountBook, account, accountVersion);
        return Result({id, version});
    });

    // Organization rows with the caption of their status.
    server.RegisterRowLoad(
        kOrgBook, [](pugi::xml_node request, TAppServer& srv, const TRowVisit& visit, const TRowCount& expect) {
            // Read once per load and keyed by the ID's text, so a row's ORGSTATUS_ID must match it
            // character for character.
            std::map<std::string, std::string> statuses;
            srv.ForEachRow("ORGSTATUS", [&](pugi::xml_node row) {
                statuses[row.attribute("ID").value()] = row.attribute("CAPTION").value();
                return true;
            });
            // Declared outside the row callback and overwritten by each row, so the text handed to
            // visit holds only until the next one.
            std::string edited;
            pugi::xml_document doc;
            return srv.StoreLoadRows(
                kOrgBook, request,
                [&](std::string_view row) {
                    // A row that does not parse is passed on as it is, without a caption, so no
                    // row is lost.
                    if (!doc.load_buffer(row.data(), row.size()))
                        return visit(row);
                    pugi::xml_node element = doc.document_element();
                    const auto it = statuses.find(element.attribute("ORGSTATUS_ID").value());
                    pugi::xml_attribute caption = element.attribute("ORGSTATUS_CAPTION");
                    if (!caption)
                        caption = element.append_attribute("ORGSTATUS_CAPTION");
                    // Also replaces a caption already in the row, with an empty one when the
                    // status is unknown.
                    caption.set_value(it == statuses.end() ? "" : it->second.c_str());
                    edited = ElementText(element);
                    return visit(edited);
                },
                {}, {}, expect);
        });

    // Account rows with their organization's official name.
    server.RegisterRowLoad(
        kAccountBook, [](pugi::xml_node request, TAppServer& srv, const TRowVisit& visit, const TRowCount& expect) {
            // All organizations are read before the first account row, so each row costs one map
            // lookup instead of a search for its organization.
            std::map<std::string, std::string> names;
            srv.ForEachRow(kOrgBook, [&](pugi::xml_node row) {
                names[row.attribute("ID").value()] = row.attribute("DESCRIPTION").value();
                return true;
            });
            std::string edited;
            pugi::xml_document doc;
            return srv.StoreLoadRows(
                kAccountBook, request,
                [&](std::string_view row) {
                    if (!doc.load_buffer(row.data(), row.size()))
                        return visit(row);
                    pugi::xml_node element = doc.document_element();
                    // An account whose organization is not found still goes out, with an empty
                    // name.
                    const auto it = names.find(element.attribute("LOCALORG_ID").value());
                    pugi::xml_attribute name = element.attribute("ORG_DESCRIPTION");
                    if (!name)
                        name = element.append_attribute("ORG_DESCRIPTION");
                    name.set_value(it == names.end() ? "" : it->second.c_str());
                    edited = ElementText(element);
                    // The visitor's answer is returned unchanged, so it reaches StoreLoadRows just
                    // as it would without the added name.
                    return visit(edited);
                },
                {}, {}, expect);
        });
}

} // namespace appserver

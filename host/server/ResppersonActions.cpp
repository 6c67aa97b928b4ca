// The responsible persons of the organizations: one set of records, kept as
// the RESPPERSONS rows of the stored organizations (with their identity
// documents nested), served to the persons book as its own records. A person
// saved in the book is on the organization's card, and one the organization
// card saved is in the book.
#include "host/server/AppServer.h"
#include "host/server/XmlText.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace appserver {

namespace {

const char* const kBook = "RESPPERSON";
const char* const kStale = "Запись была изменена другим пользователем. Обновите данные.";

// The stored organization as an element of its own document.
struct TOrg {
    // Element and every node taken from it are handles into Doc, so the struct must outlive them.
    pugi::xml_document Doc;
    pugi::xml_node Element;
};

// Returns false for an unknown organization and leaves org as it was; the callers decide whether
// that is an error or a row to pass over.
bool LoadOrg(TAppServer& server, std::int64_t orgId, TOrg& org)
{
    const auto record = server.FindRecord("ORG", orgId);
    if (!record)
        return false;
    org.Element = ParseElement(org.Doc, record->Xml(), "ORG");
    return true;
}

// Collects the IDs first so that the callers can load the organizations one by one after the walk
// has ended. Rows without a readable ID are skipped.
std::vector<std::int64_t> OrgIds(TAppServer& server)
{
    std::vector<std::int64_t> ids;
    server.ForEachRow("ORG", [&](pugi::xml_node row) {
        if (const auto id = ParseInt64(row.attribute("ID").value()))
            ids.push_back(*id);
        return true;
    });
    return ids;
}

// The organization holding the person, and the person's element in it.
struct TFound {
    // Person lies in the document of the TOrg handed to FindPerson, so it is usable only while
    // that TOrg lives and is not loaded again.
    std::int64_t OrgId = 0;
    pugi::xml_node Person;
};

// Persons have no table of their own to look in, so the organizations are loaded and parsed in
// turn until one holds the ID; the cost grows with their number. On success org is the holder,
// ready to be edited and saved; on nullopt it is merely the last one loaded.
std::optional<TFound> FindPerson(TAppServer& server, std::int64_t personId, TOrg& org)
{
    for (const std::int64_t orgId : OrgIds(server)) {
        if (!LoadOrg(server, orgId, org))
            continue;
        for (pugi::xml_node person : org.Element.child("RESPPERSONS").children("RESPPERSON"))
            if (ParseInt64(person.attribute("ID").value()) == personId)
                return TFound{orgId, person};
    }
    return std::nullopt;
}

void SetAttr(pugi::xml_node node, const char* name, const std::string& value)
{
    pugi::xml_attribute a = node.attribute(name);
    if (!a)
        a = node.append_attribute(name);
    a.set_value(value.c_str());
}

// Refuses an absent or unreadable number and quotes the given text in the message; the sign is not
// checked.
std::int64_t IdOf(pugi::xml_node node, const char* name, const std::string& what)
{
    const auto id = ParseInt64(node.attribute(name).value());
    if (!id)
        throw EAppServerError("Неверное значение " + std::string(name) + " записи " + what + ": \"" +
                              node.attribute(name).value() + "\"");
    return *id;
}

// The person as the organization keeps it: the record's attributes (ID and
// VERSION as given), its one documents container with each document's
// RESPPERSON_ID and VERSION.
void PutPerson(TAppServer& server, pugi::xml_node persons, pugi::xml_node record, std::int64_t id, std::int64_t version,
               std::int64_t orgId)
{
    // The person is appended as the last row, which the update action relies on to find it again.
    // Attributes are taken from the request alone, so one that the request leaves out is not
    // carried over from the stored person.
    pugi::xml_node person = persons.append_child("RESPPERSON");
    for (const pugi::xml_attribute a : record.attributes()) {
        const std::string_view name = a.name();
        // The card's switches and the list's access level are no fields of the person.
        if (name == "ID" || name == "VERSION" || name == "ORG_ID" || name == "ACCESS_MODE" || name == "FROM_MENU" ||
            name == "FROM_ORG" || name == "ReadOnly" || name == "DocAction")
            continue;
        person.append_attribute(a.name()) = a.value();
    }
    // Each prepend goes to the front, so adding them in reverse gives the order ID, VERSION,
    // ORG_ID.
    person.prepend_attribute("ORG_ID") = std::to_string(orgId).c_str();
    person.prepend_attribute("VERSION") = std::to_string(version).c_str();
    person.prepend_attribute("ID") = std::to_string(id).c_str();
    pugi::xml_node docs = person.append_child("RESPPERSONDOCS");
    pugi::xml_node given;
    for (pugi::xml_node c : record.children("RESPPERSONDOCS"))
        given = c; // the last container holds the documents
    // The container and its documents share one name. Without a container in the request given
    // stays empty, the loop does not run, and the person is kept with an empty container.
    for (pugi::xml_node doc : given.children("RESPPERSONDOCS")) {
        pugi::xml_node copy = docs.append_copy(doc);
        const auto docId = ParseInt64(copy.attribute("ID").value());
        // A document without a usable ID, for example "-1" or an empty one, is new and gets its
        // own number; one with a positive ID keeps it.
        if (!docId || *docId <= 0)
            SetAttr(copy, "ID", std::to_string(server.NewId()));
        // Set on every document, since a newly inserted person's ID did not exist when the request
        // was written.
        SetAttr(copy, "RESPPERSON_ID", std::to_string(id));
        if (!*copy.attribute("VERSION").value())
            SetAttr(copy, "VERSION", "1");
    }
}

// The unit of storage is the organization, so changing one person writes the whole organization
// with all its persons.
void SaveOrg(TAppServer& server, TOrg& org)
{
    server.UpdateRecord("ORG", org.Element);
}

// Creates the container for an organization that has had no persons yet, so the result can always
// be appended to.
pugi::xml_node PersonsOf(TOrg& org)
{
    pugi::xml_node persons = org.Element.child("RESPPERSONS");
    return persons ? persons : org.Element.append_child("RESPPERSONS");
}

// Takes the first child that is an element, passing over text and comments; its name is not
// checked.
pugi::xml_node RecordOf(pugi::xml_node request)
{
    for (pugi::xml_node c : request.children())
        if (c.type() == pugi::node_element)
            return c;
    throw EAppServerError("В запросе нет записи: " + std::string(kBook));
}

// Zero and negative numbers are refused like a missing one, before any organization is looked up.
std::int64_t OrgOfRecord(pugi::xml_node record)
{
    const auto orgId = ParseInt64(record.attribute("ORG_ID").value());
    if (!orgId || *orgId <= 0)
        throw EAppServerError("Не указана организация ответственного лица");
    return *orgId;
}

std::string Result(std::int64_t id, std::int64_t version)
{
    return "<RESULT ID=\"" + std::to_string(id) + "\" VERSION=\"" + std::to_string(version) + "\"/>";
}

} // namespace

void RegisterResppersonActions(TAppServer& server)
{
    // Every person of every organization (of one with the ORG_ID parameter),
    // with the user's access level to the organization as ACCESS_MODE.
    server.RegisterAction(kBook, "load", [](pugi::xml_node request, TAppServer& srv) -> std::string {
        // Stays empty when ORG_ID is absent or has an empty VALUE, which means all organizations.
        // A value that is no number matches none and gives an empty list instead of an error.
        std::optional<std::int64_t> onlyOrg;
        for (const pugi::xml_node param : request.children("PARAM"))
            if (std::string_view(param.attribute("NAME").value()) == "ORG_ID" && *param.attribute("VALUE").value()) {
                onlyOrg = ParseInt64(param.attribute("VALUE").value());
                if (!onlyOrg)
                    return "<DATA RECORD_COUNT=\"0\"/>";
            }
        std::map<std::string, std::string> levels;
        std::string anyLevel = "0";
        {
            TStatement st(srv.Database(), "SELECT object, level FROM access WHERE object = '*' OR object LIKE 'ORG.%'");
            // An object such as "ORG.17" is stored under "17", the text after the four characters
            // of the prefix; "*" sets the level for organizations without an entry of their own.
            // With neither, the level stays "0".
            while (st.Step())
                (st.Text(0) == "*" ? anyLevel : levels[st.Text(0).substr(4)]) = std::to_string(st.Int(1));
        }
        pugi::xml_document out;
        pugi::xml_node data = out.append_child("DATA");
        std::int64_t count = 0;
        for (const std::int64_t orgId : OrgIds(srv)) {
            // Tested before LoadOrg so that a list for one organization does not parse all the
            // others.
            if (onlyOrg && *onlyOrg != orgId)
                continue;
            TOrg org;
            if (!LoadOrg(srv, orgId, org))
                continue;
            const auto level = levels.find(std::to_string(orgId));
            for (pugi::xml_node person : org.Element.child("RESPPERSONS").children("RESPPERSON")) {
                pugi::xml_node row = data.append_child("ROW");
                // Only the attributes go into the list row; the nested documents come with the get
                // action.
                for (const pugi::xml_attribute a : person.attributes())
                    row.append_attribute(a.name()) = a.value();
                // Written after the copy, so the organization that actually holds the person
                // replaces any ORG_ID stored on the row.
                SetAttr(row, "ORG_ID", std::to_string(orgId));
                SetAttr(row, "ACCESS_MODE", level == levels.end() ? anyLevel : level->second);
                ++count;
            }
        }
        data.prepend_attribute("RECORD_COUNT") = std::to_string(count).c_str();
        return ElementText(data);
    });

    server.RegisterAction(kBook, "get", [](pugi::xml_node request, TAppServer& srv) -> std::string {
        // The ID may stand on the request itself or on the record inside it; the delete action
        // accepts the same two forms.
        const pugi::xml_node key = request.attribute("ID") ? request : RecordOf(request);
        const std::int64_t id = IdOf(key, "ID", kBook);
        TOrg org;
        const auto found = FindPerson(srv, id, org);
        if (!found)
            throw EAppServerError("Запись не найдена: RESPPERSON ID=" + std::to_string(id));
        // Changes only the parsed copy for the answer, nothing is saved.
        SetAttr(found->Person, "ORG_ID", std::to_string(found->OrgId));
        return ElementText(found->Person);
    });

    server.RegisterAction(kBook, "insert", [](pugi::xml_node request, TAppServer& srv) -> std::string {
        const pugi::xml_node record = RecordOf(request);
        const std::int64_t orgId = OrgOfRecord(record);
        TOrg org;
        if (!LoadOrg(srv, orgId, org))
            throw EAppServerError("Запись не найдена: ORG ID=" + std::to_string(orgId));
        // The new number is used whatever ID the request carries, and the version starts at 1.
        const std::int64_t id = srv.NewId();
        PutPerson(srv, PersonsOf(org), record, id, 1, orgId);
        SaveOrg(srv, org);
        return Result(id, 1);
    });

    server.RegisterAction(kBook, "update", [](pugi::xml_node request, TAppServer& srv) -> std::string {
        const pugi::xml_node record = RecordOf(request);
        const std::int64_t id = IdOf(record, "ID", kBook);
        const std::int64_t orgId = OrgOfRecord(record);
        TOrg org;
        const auto found = FindPerson(srv, id, org);
        if (!found)
            throw EAppServerError("Запись не найдена: RESPPERSON ID=" + std::to_string(id));
        const auto version = ParseInt64(record.attribute("VERSION").value());
        // A stored VERSION that is missing or unreadable equals no number, so it is refused as
        // stale as well.
        if (!version || *version != ParseInt64(found->Person.attribute("VERSION").value()))
            throw EAppServerError(kStale);
        const std::int64_t next = *version + 1;
        if (found->OrgId == orgId) {
            // For rows A, B, C with B changed, the append gives A, B, C, B2, the move A, B2, B, C
            // and the removal A, B2, C. The old row must go last because it marks the place.
            PutPerson(srv, PersonsOf(org), record, id, next, orgId);
            // The new row goes where the old one was.
            org.Element.child("RESPPERSONS")
                .insert_move_before(org.Element.child("RESPPERSONS").last_child(), found->Person);
            org.Element.child("RESPPERSONS").remove_child(found->Person);
            SaveOrg(srv, org);
        } else {
            // The person moves to another organization. That one is loaded before the first is
            // altered, so an unknown ORG_ID throws with nothing written. The person keeps its ID,
            // gets the next version and becomes the last row there.
            TOrg target;
            if (!LoadOrg(srv, orgId, target))
                throw EAppServerError("Запись не найдена: ORG ID=" + std::to_string(orgId));
            org.Element.child("RESPPERSONS").remove_child(found->Person);
            SaveOrg(srv, org);
            PutPerson(srv, PersonsOf(target), record, id, next, orgId);
            SaveOrg(srv, target);
        }
        return Result(id, next);
    });

    server.RegisterAction(kBook, "delete", [](pugi::xml_node request, TAppServer& srv) -> std::string {
        const pugi::xml_node key = request.attribute("ID") ? request : RecordOf(request);
        const std::int64_t id = IdOf(key, "ID", kBook);
        TOrg org;
        const auto found = FindPerson(srv, id, org);
        if (!found)
            throw EAppServerError("Запись не найдена: RESPPERSON ID=" + std::to_string(id));
        const auto version = ParseInt64(key.attribute("VERSION").value());
        if (!version || *version != ParseInt64(found->Person.attribute("VERSION").value()))
            throw EAppServerError(kStale);
        // The documents are nested in the person's element and go with it.
        org.Element.child("RESPPERSONS").remove_child(found->Person);
        SaveOrg(srv, org);
        // Answers with the version that was deleted, not a raised one.
        return Result(id, *version);
    });
}

} // namespace appserver

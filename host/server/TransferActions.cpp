// The earmarked transfers' own requests: the execution amounts of a purpose
// code (kept here as sample amounts, one row of PURPOSEFULGRANTAMOUNT per
// code), the flat list of every transfer's expense-code pairs, read from
// the EXPKBK lists of the transfers' records, and the load of the transfers'
// paying and receiving lines with the user's access to both sides.
#include "host/server/AppServer.h"
#include "host/server/AppServerError.h"
#include "host/server/XmlText.h"

#include <pugixml.hpp>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace appserver {

namespace {

constexpr const char* kGrant = "PURPOSEFULGRANT";
constexpr const char* kGrantAmount = "PURPOSEFULGRANTAMOUNT";
constexpr const char* kGrantKbk = "PURPOSEFULGRANTKBK";
constexpr const char* kGrantAims = "PURPOSEFULGRANT_AIMS";

// The amounts the cards read: the base card's, then the extended card's that
// it lacks, in the extended card's order.
constexpr const char* kAmounts[] = {
    "CHARGE_AMOUNT",
    "DISTRIB_RSV_AMOUNT",
    "DISTRIB_AMOUNT",
    "REM_AMOUNT",
    "OUT_RSV_AMOUNT",
    "OUT_AMOUNT",
    "OUT_REM_AMOUNT",
    "ASSIGN_AMOUNT1",
    "ASSIGN_AMOUNT2",
    "ASSIGN_AMOUNT3",
    "ASSIGN_AMOUNT4",
    "ASSIGN_AMOUNT6",
    "ASSIGN_AMOUNT9",
    "ASSIGN_AMOUNT_YEAR",
    "ASSIGN_REM_AMOUNT",
    "ASSIGN_OUT_REM_AMOUNT",
    "CHARGE_ADB_AMOUNT",
    "CREDIT_ADB_AMOUNT",
    "FINANCE_AMOUNT",
    "INC_AMOUNT_YEAR",
    "INC_AMOUNT_YEAR1",
    "INC_AMOUNT_YEAR2",
    "INC_CASH_AMOUNT",
    "PROVIDED_INC_AFFORD_BUDGET",
    "UNUSED_BALANCE_PAY_BUDGET",
    "NEEDS_CONFIRMATION_REC_BUDGET",
    "GRBS_DISTRIB_RSV_AMOUNT",
    "GRBS_DISTRIB_AMOUNT",
    "GRBS_ASSIGNCURYEAR",
    "GRBS_ASSIGNCURYEAR1",
    "GRBS_ASSIGNCURYEAR2",
    "GRBS_LIMSCURYEAR",
    "GRBS_LIMSCURYEAR1",
    "GRBS_LIMSCURYEAR2",
    "GRBS_EXPCASH_AMOUNT",
    "GRBS_PLANLIMIT_AMOUNT",
    "GRBS_PLANLIMIT_RSV_AMOUNT",
    "OUT_RSV_TRANSFER_AMOUNT",
    "BROUGHT_BN_TO_PMBT",
    "EXP_IBDEBT_AMT",
    "INC_IBDEBT_AMT",
    "UNUSED_BALANCE_REC_BUDGET",
    "CONFIRMED_EXPENSE",
    "NEEDS_CONFIRMATION_PAY_BUDGET",
    "ASSIGNCURYEAR",
    "ASSIGNCURYEAR1",
    "ASSIGNCURYEAR2",
    "LIMSCURYEAR",
    "LIMSCURYEAR1",
    "LIMSCURYEAR2",
    "EXPCASH_AMOUNT",
    "PLANLIMIT_AMOUNT",
    "PLANLIMIT_RSV_AMOUNT",
    "FO_EXP_ASSIGN_YEAR",
    "FO_EXP_ASSIGN_YEAR1",
    "FO_EXP_ASSIGN_YEAR2",
    "FO_EXP_ASSIGN_RSV_YEAR",
    "FO_EXP_ASSIGN_RSV_YEAR1",
    "FO_EXP_ASSIGN_RSV_YEAR2",
    "SRC_AMOUNT_YEAR",
    "SRC_AMOUNT_YEAR1",
    "SRC_AMOUNT_YEAR2",
    "LIMITINFO_AMT",
    "LIMITINFO_ADV_AMT",
};

// The amounts of the code, with the record's current VERSION; a code with
// no amounts reads zeros, a record not stored (yet) has no VERSION.
std::string GetAmounts(pugi::xml_node request, TAppServer& server)
{
    const std::string idText = request.attribute("ID").value();
    const auto id = ParseInt64(idText);
    if (!id)
        throw EAppServerError("Не указан ID целевого назначения");
    std::string out = "<RESULT";
    if (const std::optional<TRecord> record = server.FindRecord(kGrant, *id))
        out += AttrText("VERSION", std::to_string(record->Version));
    pugi::xml_document amounts;
    pugi::xml_node found;
    if (*id > 0)
        server.ForEachRow(kGrantAmount,
                          [&](pugi::xml_node row) {
                              if (std::string_view(row.attribute("PURPOSEFULGRANT_ID").value()) != idText)
                                  return true;
                              found = amounts.append_copy(row);
                              return false;
                          },
                          {{"PURPOSEFULGRANT_ID", idText}});
    for (const char* name : kAmounts) {
        const pugi::xml_attribute value = found.attribute(name);
        out += AttrText(name, value && *value.value() ? value.value() : "0");
    }
    return out + "/>";
}

// Every pair of every transfer: ID, VERSION of the pair, the transfer's ID
// and budget, the codes.
std::string LoadPairs(pugi::xml_node, TAppServer& server)
{
    std::vector<std::int64_t> ids;
    server.ForEachRow(kGrant, [&](pugi::xml_node row) {
        if (const auto id = ParseInt64(row.attribute("ID").value()))
            ids.push_back(*id);
        return true;
    });
    std::string rows;
    std::int64_t count = 0;
    for (const std::int64_t id : ids) {
        const std::optional<TRecord> record = server.FindRecord(kGrant, id);
        if (!record || record->Children.empty())
            continue;
        pugi::xml_document doc;
        if (!doc.load_string(("<C>" + record->Children + "</C>").c_str()))
            continue;
        const std::string budget = [&] {
            pugi::xml_document attrs;
            return attrs.load_string(record->Attrs.c_str())
                       ? std::string(attrs.first_child().attribute("BUDGET_ID").value())
                       : std::string();
        }();
        for (pugi::xml_node container : doc.first_child().children("EXPKBK"))
            for (pugi::xml_node pair : container.children("EXPKBK")) {
                rows += "<ROW" + AttrText("ID", pair.attribute("ID").value()) +
                        AttrText("VERSION", pair.attribute("VERSION").value()) +
                        AttrText("PURPOSEFULGRANT_ID", std::to_string(id)) + AttrText("BUDGET_ID", budget) +
                        AttrText("KCSR_CODE", pair.attribute("KCSR_CODE").value()) +
                        AttrText("KVR_CODE", pair.attribute("KVR_CODE").value()) + "/>";
                ++count;
            }
    }
    return "<DATA" + AttrText("RECORD_COUNT", std::to_string(count)) + ">" + rows + "</DATA>";
}

// The detail rows of one container of the transfer's record (none when the
// record or the container is missing).
template <class F>
void ForEachDetail(TAppServer& server, pugi::xml_node request, const char* Container, const F& Visit)
{
    const auto id = ParseInt64(request.attribute("ID").value());
    if (!id)
        throw EAppServerError("Не указан ID целевого назначения");
    const std::optional<TRecord> record = server.FindRecord(kGrant, *id);
    if (!record || record->Children.empty())
        return;
    pugi::xml_document doc;
    if (!doc.load_string(("<C>" + record->Children + "</C>").c_str()))
        return;
    for (pugi::xml_node container : doc.first_child().children(Container))
        for (pugi::xml_node row : container.children(Container))
            Visit(row);
}

// The transfer's legal acts as one comma text.
std::string GetLawActIdList(pugi::xml_node request, TAppServer& server)
{
    std::string list;
    ForEachDetail(server, request, "LAWACT_ID_LIST", [&](pugi::xml_node row) {
        const std::string act = row.attribute("PL_LAWACT_ID").value();
        if (act.empty())
            return;
        list += (list.empty() ? "" : ",") + act;
    });
    return "<RESULT" + AttrText("LAWACT_ID_LIST", list) + "/>";
}

// The transfer's expense-code pairs, one row each.
std::string GetExpKbkList(pugi::xml_node request, TAppServer& server)
{
    std::string rows;
    ForEachDetail(server, request, "EXPKBK", [&](pugi::xml_node row) {
        rows += "<ROW" + AttrText("ID", row.attribute("ID").value()) +
                AttrText("KCSR_CODE", row.attribute("KCSR_CODE").value()) +
                AttrText("KVR_CODE", row.attribute("KVR_CODE").value()) + "/>";
    });
    return "<RESULT>" + rows + "</RESULT>";
}

// The lines with what the list shows of them: each side's access level (the
// user's level to its organization, "ORG.<id>", else that of "*") and the
// code and name of the line's transfer (empty when the transfer is gone).
// What a stored row says of these is not taken: they are the session's and
// the transfer's.
std::int64_t LoadAims(pugi::xml_node request, TAppServer& server, const TRowVisit& visit, const TRowCount& expect)
{
    std::map<std::string, std::string> levels;
    std::string anyLevel = "0";
    {
        TStatement st(server.Database(), "SELECT object, level FROM access WHERE object = '*' OR object LIKE 'ORG.%'");
        while (st.Step())
            (st.Text(0) == "*" ? anyLevel : levels[st.Text(0).substr(4)]) = std::to_string(st.Int(1));
    }
    const auto levelOf = [&](const char* id) -> const std::string& {
        const auto it = levels.find(id);
        return it == levels.end() ? anyLevel : it->second;
    };
    struct TGrant {
        std::string Code, Description;
    };
    std::map<std::string, TGrant> grants;
    server.ForEachRow(kGrant, [&](pugi::xml_node row) {
        grants[row.attribute("ID").value()] = {row.attribute("CODE").value(), row.attribute("DESCRIPTION").value()};
        return true;
    });
    pugi::xml_document doc;
    std::ostringstream text;
    return server.StoreLoadRows(
        kGrantAims, request,
        [&](std::string_view row) {
            if (!doc.load_buffer(row.data(), row.size()))
                return visit(row);
            pugi::xml_node line = doc.document_element();
            const auto set = [&line](const char* name, const std::string& value) {
                pugi::xml_attribute a = line.attribute(name);
                (a ? a : line.append_attribute(name)).set_value(value.c_str());
            };
            set("PAY_ACCESS_MODE", levelOf(line.attribute("PAY_ID").value()));
            set("REC_ACCESS_MODE", levelOf(line.attribute("REC_ID").value()));
            const auto grant = grants.find(line.attribute("PURPOSEFULGRANT_ID").value());
            set("PURPOSEFULGRANT_CODE", grant == grants.end() ? std::string() : grant->second.Code);
            set("PURPOSEFULGRANT_DESCRIPTION", grant == grants.end() ? std::string() : grant->second.Description);
            text.str({});
            line.print(text, "", pugi::format_raw);
            return visit(text.str());
        },
        {}, {}, expect);
}

} // namespace

void RegisterTransferActions(TAppServer& server)
{
    server.RegisterAction(kGrant, "get_amounts", GetAmounts);
    server.RegisterAction(kGrant, "get_lawact_id_list", GetLawActIdList);
    server.RegisterAction(kGrant, "get_exp_kbk_list", GetExpKbkList);
    server.RegisterAction(kGrantKbk, "load", LoadPairs);
    server.RegisterRowLoad(kGrantAims, LoadAims);
    // The lists of paying and receiving lines keep the lines of the one book.
    server.RegisterBookAlias("PURPOSEFULGRANTPAYLINE", kGrantAims);
    server.RegisterBookAlias("PURPOSEFULGRANTRECLINE", kGrantAims);
}

} // namespace appserver

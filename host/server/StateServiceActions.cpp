// The state services register's requests to its processor: "calculate", the
// payment details of a service from its administrator (the founder as chief
// administrator, the first personal account of type 1, 5 or 8 whose keeper's
// account has a bank, the administrator's names, address and e-mail, the
// purpose of payment), and "calculate_main_admin", the founder of an
// administrator. The founders are the ORGFOUNDER rows (ORG_ID, FOUNDER_ID).
#include "host/server/AppServer.h"
#include "host/server/XmlText.h"

#include <pugixml.hpp>

#include <optional>
#include <string>

namespace appserver {

namespace {

constexpr const char* kProcessor = "STATESERVICEPROCESSOR";

// The stored row of the book with this ID, as its own document.
struct TRow {
    pugi::xml_document Doc;
    pugi::xml_node Node;
    const char* operator[](const char* name) const { return Node.attribute(name).value(); }
};

bool LoadRow(TAppServer& server, const char* book, std::int64_t id, TRow& row)
{
    const std::optional<TRecord> record = server.FindRecord(book, id);
    if (!record || !row.Doc.load_string(record->Attrs.c_str()))
        return false;
    row.Node = row.Doc.document_element();
    return true;
}

std::optional<std::int64_t> Founder(TAppServer& server, std::int64_t orgId)
{
    std::optional<std::int64_t> founder;
    const std::string idText = std::to_string(orgId);
    server.ForEachRow("ORGFOUNDER",
                      [&](pugi::xml_node row) {
                          if (std::string_view(row.attribute("ORG_ID").value()) != idText)
                              return true;
                          founder = ParseInt64(row.attribute("FOUNDER_ID").value());
                          return !founder;
                      },
                      {{"ORG_ID", idText}});
    return founder;
}

// Appends the attribute when the value is not empty.
void Put(std::string& out, const char* name, std::string_view value)
{
    if (!value.empty())
        out += AttrText(name, value);
}

std::string CalculateMainAdmin(pugi::xml_node request, TAppServer& server)
{
    std::string out = "<RESULT";
    if (const auto admin = ParseInt64(request.attribute("INCOME_ADMIN_ORG_ID").value()))
        if (const auto founder = Founder(server, *admin))
            out += AttrText("MAIN_ADMIN_ID", std::to_string(*founder));
    return out + "/>";
}

std::string Calculate(pugi::xml_node request, TAppServer& server)
{
    std::string out = "<RESULT";
    const std::string caption = request.attribute("CAPTION").value();
    const auto adminId = ParseInt64(request.attribute("ADMIN_ID").value());
    TRow admin;
    if (adminId && *adminId > 0 && LoadRow(server, "ORG", *adminId, admin)) {
        out += AttrText("ADMIN_ID", std::to_string(*adminId));
        if (const auto founder = Founder(server, *adminId)) {
            out += AttrText("MAIN_ADMIN_ID", std::to_string(*founder));
            TRow main;
            if (LoadRow(server, "ORG", *founder, main))
                Put(out, "MAIN_ADMIN_CAPTION", main["CAPTION"]);
        }
        Put(out, "SUPPLIER_NAME", admin["CAPTION"]);
        Put(out, "SUPPLIER_POSTAL_ADDRESS", admin["POSTAL_ADDRESS"]);
        Put(out, "EMAIL", admin["EMAIL"]);
        out += AttrText("REC_ID", std::to_string(*adminId));
        Put(out, "REC_NAME", admin["CAPTION"]);
        Put(out, "REC_TAXCODE", admin["TAXCODE"]);
        Put(out, "REC_KPP", admin["KPP"]);
        // The first personal account of the kinds a payment goes to whose
        // keeper's account is at a bank.
        const std::string idText = std::to_string(*adminId);
        server.ForEachRow("ORGACCOUNT",
                          [&](pugi::xml_node account) {
                              const std::string_view type = account.attribute("ORGACCTYPE_ID").value();
                              if (std::string_view(account.attribute("ORG_ID").value()) != idText ||
                                  (type != "1" && type != "5" && type != "8"))
                                  return true;
                              TRow keeper, bank;
                              const auto keeperId = ParseInt64(account.attribute("KEEPERACC_ID").value());
                              if (!keeperId || !LoadRow(server, "ORGACCOUNT", *keeperId, keeper))
                                  return true;
                              const auto bankId = ParseInt64(keeper["BANK_ID"]);
                              if (!bankId || !LoadRow(server, "BANK", *bankId, bank))
                                  return true;
                              out += AttrText("REC_FACE_ACC_ID", account.attribute("ID").value());
                              Put(out, "REC_FACE_ACC", account.attribute("ACCOUNT_NUMBER").value());
                              out += AttrText("REC_ACC_ID", std::to_string(*keeperId));
                              Put(out, "REC_ACCOUNT", keeper["ACCOUNT_NUMBER"]);
                              Put(out, "REC_BIC", bank["BIC"]);
                              Put(out, "REC_B_NAME", bank["DESCRIPTION"]);
                              Put(out, "REC_CORACCOUNT", bank["CORACCOUNT"]);
                              return false;
                          },
                          {{"ORG_ID", idText}});
    }
    if (!caption.empty())
        out += AttrText("DESCRIPTION", "Оплата: " + caption);
    return out + "/>";
}

} // namespace

void RegisterStateServiceActions(TAppServer& server)
{
    server.RegisterAction(kProcessor, "calculate", Calculate);
    server.RegisterAction(kProcessor, "calculate_main_admin", CalculateMainAdmin);
}

} // namespace appserver

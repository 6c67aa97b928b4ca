// Copying a purpose code with the codes below it into other budgets of the
// year, and deleting a code with the codes below it from other budgets: the
// elements PURPOSEFULGRANTCODECOPY of a TASK. Each answers one element per
// code whose MESSAGE, and whose children's MESSAGE, tell what was refused.
#include "host/server/AppServer.h"
#include "host/server/AppServerError.h"
#include "host/server/XmlText.h"

#include <pugixml.hpp>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace appserver {

namespace {

constexpr const char* kGrant = "PURPOSEFULGRANT";
constexpr const char* kCodeCopy = "PURPOSEFULGRANTCODECOPY";
// The book of a code's paying and receiving lines, each row naming its code by
// PURPOSEFULGRANT_ID.
constexpr const char* kLineBooks[] = {"PURPOSEFULGRANT_AIMS"};

std::string NodeText(pugi::xml_node node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

bool On(pugi::xml_node request, const char* name)
{
    return std::string_view(request.attribute(name).value()) == "1";
}

std::vector<std::int64_t> BudgetList(pugi::xml_node request)
{
    std::vector<std::int64_t> budgets;
    const std::string list = request.attribute("BUDGET_ID_LIST").value();
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = list.find(',', start);
        const std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (const auto id = ParseInt64(item))
            budgets.push_back(*id);
        else if (item.find_first_not_of(' ') != std::string::npos)
            throw EAppServerError("Неверный список бюджетов: " + list);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (budgets.empty())
        throw EAppServerError("Не указаны бюджеты");
    return budgets;
}

// One stored code: its attributes and detail containers as a document whose
// first child is the record element.
struct TCode {
    std::int64_t Id = 0;
    std::int64_t Version = 0;
    pugi::xml_document Doc;
    pugi::xml_node Node() const { return Doc.first_child(); }
    std::string Attr(const char* name) const { return Node().attribute(name).value(); }
};

bool ReadCode(TAppServer& server, std::int64_t id, TCode& code)
{
    const std::optional<TRecord> record = server.FindRecord(kGrant, id);
    if (!record)
        return false;
    code.Id = id;
    code.Version = record->Version;
    return static_cast<bool>(code.Doc.load_string(record->Xml().c_str()));
}

// The codes of the budget whose attribute has the value, in stored order.
std::vector<std::int64_t> CodesWhere(TAppServer& server, const std::string& budget, const char* name,
                                     const std::string& value)
{
    std::vector<std::int64_t> ids;
    server.ForEachRow(kGrant,
                      [&](pugi::xml_node row) {
                          if (std::string_view(row.attribute("BUDGET_ID").value()) == budget &&
                              std::string_view(row.attribute(name).value()) == value)
                              if (const auto id = ParseInt64(row.attribute("ID").value()))
                                  ids.push_back(*id);
                          return true;
                      },
                      {{"BUDGET_ID", budget}, {name, value}});
    return ids;
}

bool HasLines(TAppServer& server, std::int64_t id)
{
    const std::string idText = std::to_string(id);
    bool found = false;
    for (const char* book : kLineBooks)
        server.ForEachRow(book,
                          [&](pugi::xml_node row) {
                              found = found || std::string_view(row.attribute("PURPOSEFULGRANT_ID").value()) == idText;
                              return !found;
                          },
                          {{"PURPOSEFULGRANT_ID", idText}});
    return found;
}

std::string Message(const std::string& budget, const std::string& text)
{
    return "<BUDGET" + AttrText("ID", budget) + AttrText("MESSAGE", text) + "/>";
}

// The copy of one code under the parent in the budget, then of the codes
// below it; the switches say which parts go along.
void CopyTree(TAppServer& server, pugi::xml_node request, const TCode& code, const std::string& budget,
              const std::string& parent)
{
    pugi::xml_document doc;
    pugi::xml_node copy = doc.append_copy(code.Node());
    copy.set_name(kGrant);
    copy.attribute("ID").set_value("-1");
    copy.remove_attribute("VERSION");
    const auto set = [&copy](const char* name, const std::string& value) {
        pugi::xml_attribute a = copy.attribute(name);
        (a ? a : copy.append_attribute(name)).set_value(value.c_str());
    };
    set("BUDGET_ID", budget);
    set("PARENT_ID", parent);
    if (!On(request, "IS_KD"))
        set("KD_CODE", "");
    if (!On(request, "IS_KDF"))
        set("KDF_CODE", "");
    if (!On(request, "IS_NPA"))
        copy.remove_child("LAWACT_ID_LIST");
    else
        for (pugi::xml_node act : copy.child("LAWACT_ID_LIST").children())
            act.attribute("ID").set_value("-1");
    if (!On(request, "IS_KCSR_KVR")) {
        copy.remove_child("EXPKBK");
    } else {
        for (pugi::xml_node pair : copy.child("EXPKBK").children()) {
            pair.attribute("ID").set_value("-1");
            pugi::xml_attribute b = pair.attribute("BUDGET_ID");
            (b ? b : pair.append_attribute("BUDGET_ID")).set_value(budget.c_str());
        }
    }
    const TSaved saved = server.InsertRecord(kGrant, copy);
    if (On(request, "IS_SUBMITTING_MBT")) {
        const std::string idText = std::to_string(code.Id);
        for (const char* book : kLineBooks) {
            std::vector<std::string> rows;
            server.ForEachRow(book,
                              [&](pugi::xml_node row) {
                                  if (std::string_view(row.attribute("PURPOSEFULGRANT_ID").value()) == idText) {
                                      pugi::xml_document line;
                                      pugi::xml_node l = line.append_copy(row);
                                      l.set_name(book);
                                      l.attribute("ID").set_value("-1");
                                      l.remove_attribute("VERSION");
                                      l.attribute("PURPOSEFULGRANT_ID").set_value(std::to_string(saved.Id).c_str());
                                      rows.push_back(NodeText(l));
                                  }
                                  return true;
                              },
                              {{"PURPOSEFULGRANT_ID", idText}});
            for (const std::string& text : rows) {
                pugi::xml_document line;
                line.load_string(text.c_str());
                server.InsertRecord(book, line.first_child());
            }
        }
    }
    for (const std::int64_t child : CodesWhere(server, code.Attr("BUDGET_ID"), "PARENT_ID", std::to_string(code.Id))) {
        TCode below;
        if (ReadCode(server, child, below))
            CopyTree(server, request, below, budget, std::to_string(saved.Id));
    }
}

// Reads the request's code and runs `each` for every chosen budget but the
// code's own; the reply carries the messages `each` collects.
template <class TEach>
std::string ForOtherBudgets(pugi::xml_node request, TAppServer& server, TEach each)
{
    const auto id = ParseInt64(request.attribute("ID").value());
    if (!id)
        throw EAppServerError("Не указан ID целевого назначения");
    TCode code;
    if (!ReadCode(server, *id, code))
        throw EAppServerError("Целевое назначение не найдено: ID=" + std::to_string(*id));
    std::string messages;
    for (const std::int64_t budget : BudgetList(request)) {
        const std::string b = std::to_string(budget);
        if (b != code.Attr("BUDGET_ID"))
            each(code, b, messages);
    }
    return "<" + std::string(kCodeCopy) + AttrText("ID", std::to_string(*id)) + ">" + messages + "</" + kCodeCopy + ">";
}

std::string CopyCode(pugi::xml_node request, TAppServer& server)
{
    return ForOtherBudgets(request, server, [&](const TCode& code, const std::string& b, std::string& messages) {
        if (!CodesWhere(server, b, "CODE", code.Attr("CODE")).empty()) {
            messages += Message(b, "Код " + code.Attr("CODE") + " уже есть в бюджете " + b);
            return;
        }
        // The copy goes under the code of the same parent code there.
        std::string parent;
        TCode parentCode;
        if (const auto parentId = ParseInt64(code.Attr("PARENT_ID"));
            parentId && ReadCode(server, *parentId, parentCode))
            if (const std::vector<std::int64_t> there = CodesWhere(server, b, "CODE", parentCode.Attr("CODE"));
                !there.empty())
                parent = std::to_string(there.front());
        CopyTree(server, request, code, b, parent);
    });
}

// Deletes the code and, first, the codes below it; a code with lines stays
// (and so do the codes above it). True when the code went.
bool DeleteTree(TAppServer& server, std::int64_t id, const std::string& budget, std::string& messages)
{
    TCode code;
    if (!ReadCode(server, id, code))
        return true;
    bool all = true;
    for (const std::int64_t child : CodesWhere(server, budget, "PARENT_ID", std::to_string(id)))
        all = DeleteTree(server, child, budget, messages) && all;
    if (HasLines(server, id)) {
        messages += Message(budget, "Код " + code.Attr("CODE") + " бюджета " + budget +
                                        " не удален: по нему есть строки предоставления или получения МБТ");
        return false;
    }
    if (!all)
        return false;
    server.DeleteRecord(kGrant, id, code.Version);
    return true;
}

std::string DeleteCode(pugi::xml_node request, TAppServer& server)
{
    // The chosen code itself stays in its own budget.
    return ForOtherBudgets(request, server, [&](const TCode& code, const std::string& b, std::string& messages) {
        for (const std::int64_t there : CodesWhere(server, b, "CODE", code.Attr("CODE")))
            DeleteTree(server, there, b, messages);
    });
}

} // namespace

void RegisterTransferCopyActions(TAppServer& server)
{
    server.RegisterAction(kCodeCopy, "copy_code_other_budget", CopyCode);
    server.RegisterAction(kCodeCopy, "delete_code_other_budget", DeleteCode);
}

} // namespace appserver

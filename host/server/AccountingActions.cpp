// The accounting accounts' actions the organization account card asks for:
// a close date carried over to a linked accounting account (ACCACTION
// update) and an accounting account spawned from an organization account by
// the spawn rules of the current budget (ACCACTION spawn_account).
#include "host/server/AppServer.h"
#include "host/server/XmlText.h"

#include <optional>
#include <string>
#include <vector>

namespace appserver {

namespace {

constexpr const char* kUserString = "USER_STRING";

std::string Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// A flag as the card writes it: anything but a number other than 0 is off.
bool Flag(pugi::xml_attribute attr)
{
    const std::optional<std::int64_t> value = ParseInt64(Trimmed(attr.value()));
    return value && *value != 0;
}

// The stored record's attributes as an element named after the book.
pugi::xml_node StoredElement(pugi::xml_document& doc, const TRecord& record)
{
    pugi::xml_node row = ParseElement(doc, record.Attrs, "Неверная запись");
    row.set_name(record.Book.c_str());
    return row;
}

// A rule field that restricts the organization accounts: empty matches any.
bool Matches(pugi::xml_node rule, const char* ruleField, pugi::xml_node account, const char* accountField)
{
    const std::string wanted = Trimmed(rule.attribute(ruleField).value());
    return wanted.empty() || wanted == Trimmed(account.attribute(accountField).value());
}

struct TRule {
    std::string Attrs; // the stored row's text
    std::int64_t Priority = 0;
};

// The rule of the current budget with the highest priority (the first
// stored of equal ones) that matches the organization account.
std::optional<TRule> FindRule(TAppServer& server, pugi::xml_node account)
{
    const std::string budget = std::to_string(server.Session().BudgetId);
    std::optional<TRule> best;
    server.ForEachRow("SPAWN_ACC_RULE", [&](pugi::xml_node rule) {
        if (Trimmed(rule.attribute("BUDGET_ID").value()) != budget)
            return true;
        if (!Matches(rule, "ORGACCTYPE_ID", account, "ORGACCTYPE_ID") ||
            !Matches(rule, "ORG_ASSETKIND_ID", account, "ASSETKIND_ID") ||
            !Matches(rule, "CURRENCY_NAME", account, "CURRENCY_NAME"))
            return true;
        if (Flag(rule.attribute("BUDGET_FLAG")) != Flag(account.attribute("BUDGET_FLAG")) ||
            Flag(rule.attribute("DISTRIBUTIVE_FLAG")) != Flag(account.attribute("DISTRIBUTIVE_FLAG")))
            return true;
        const std::int64_t priority = ParseInt64(Trimmed(rule.attribute("PRIORITY").value())).value_or(0);
        if (!best || priority > best->Priority) {
            std::string text;
            AppendElement(text, rule);
            best = TRule{text, priority};
        }
        return true;
    });
    return best;
}

// The next number of the named generator, which is counted on.
std::string NextGeneratorNumber(TAppServer& server, const std::string& name)
{
    std::optional<std::int64_t> id;
    server.ForEachRow("NUMGENERATOR", [&](pugi::xml_node row) {
        if (Trimmed(row.attribute("NAME").value()) != name)
            return true;
        id = ParseInt64(row.attribute("ID").value());
        return false;
    });
    const std::optional<TRecord> stored = id ? server.FindRecord("NUMGENERATOR", *id) : std::nullopt;
    if (!stored)
        throw EAppServerError("Не найден генератор номеров: " + name);
    pugi::xml_document doc;
    pugi::xml_node generator = StoredElement(doc, *stored);
    const std::int64_t next = ParseInt64(Trimmed(generator.attribute("NEXT_VALUE").value())).value_or(1);
    std::string number = std::to_string(next);
    const std::int64_t width = ParseInt64(Trimmed(generator.attribute("WIDTH").value())).value_or(0);
    if (width > 0 && width <= 30 && static_cast<std::int64_t>(number.size()) < width)
        number.insert(0, static_cast<std::size_t>(width) - number.size(), '0');
    if (!generator.attribute("NEXT_VALUE"))
        generator.append_attribute("NEXT_VALUE");
    generator.attribute("NEXT_VALUE").set_value(std::to_string(next + 1).c_str());
    server.UpdateRecord("NUMGENERATOR", generator);
    return number;
}

// The number mask with its tokens replaced: %ACC_NUM% the organization
// account's number, %BALANCE% the balance account's number, %BALANCE_TYPE%
// the rule's balance type, %USER_STRING% what the user typed, any other
// %NAME% the next number of the generator of that name.
std::string ExpandMask(TAppServer& server, const std::string& mask, pugi::xml_node rule, pugi::xml_node account)
{
    std::string out;
    std::size_t at = 0;
    while (at < mask.size()) {
        const std::size_t open = mask.find('%', at);
        const std::size_t close = open == std::string::npos ? std::string::npos : mask.find('%', open + 1);
        if (close == std::string::npos) {
            out += mask.substr(at);
            break;
        }
        out += mask.substr(at, open - at);
        const std::string token = mask.substr(open + 1, close - open - 1);
        if (token == "ACC_NUM") {
            out += Trimmed(account.attribute("ACCOUNT_NUMBER").value());
        } else if (token == "BALANCE") {
            const std::optional<std::int64_t> id = ParseInt64(Trimmed(rule.attribute("BALANCEACC_ID").value()));
            const std::optional<TRecord> balance = id ? server.FindRecord("BALANCEACC", *id) : std::nullopt;
            if (!balance)
                throw EAppServerError("Не найден балансовый счет правила порождения");
            pugi::xml_document doc;
            out += Trimmed(StoredElement(doc, *balance).attribute("ACCOUNT_NUMBER").value());
        } else if (token == "BALANCE_TYPE") {
            out += Trimmed(rule.attribute("BALANCE_TYPE").value());
        } else if (token == kUserString) {
            out += Trimmed(account.attribute(kUserString).value());
        } else if (token.empty()) {
            out += '%';
        } else {
            out += NextGeneratorNumber(server, token);
        }
        at = close + 1;
    }
    return out;
}

// The opening date a rule names: the working date for "WORK_DATE" and
// "OPER_DATE", the text itself for a date.
std::string OpenDate(TAppServer& server, const std::string& code)
{
    if (code == "WORK_DATE" || code == "OPER_DATE")
        return server.Session().WorkDate;
    return code;
}

std::string SpawnAccount(pugi::xml_node request, TAppServer& server)
{
    const std::optional<std::int64_t> orgAccount = ParseInt64(Trimmed(request.attribute("ORGACCOUNT_ID").value()));
    if (!orgAccount)
        throw EAppServerError("Не указан счет организации");
    const std::optional<TRule> found = FindRule(server, request);
    if (!found)
        throw EAppServerError("Не найдено правило порождения бухгалтерского счета");
    pugi::xml_document ruleDoc;
    const pugi::xml_node rule = ParseElement(ruleDoc, found->Attrs, "Неверное правило");
    const std::string mask = rule.attribute("ACCOUNT_NUMBER").value();
    if (mask.find("%USER_STRING%") != std::string::npos && !request.attribute(kUserString))
        return "<RESULT><PARAMS><PARAM" + AttrText("NAME", kUserString) + AttrText("CAPTION", "Ручной ввод") +
               "/></PARAMS></RESULT>";

    pugi::xml_document doc;
    pugi::xml_node account = doc.append_child("ACCOUNT");
    const auto set = [&](const char* name, const std::string& value) {
        if (!value.empty())
            account.append_attribute(name).set_value(value.c_str());
    };
    const auto copy = [&](const char* name, const char* ruleField) {
        set(name, Trimmed(rule.attribute(ruleField).value()));
    };
    copy("ACCBOOK_ID", "ACCBOOK_ID");
    copy("ACCTYPE_ID", "ACCTYPE_ID");
    set("ACCOUNT_NUMBER", ExpandMask(server, mask, rule, request));
    set("CAPTION", Trimmed(request.attribute("DESCRIPTION").value()));
    copy("BALANCEACC_ID", "BALANCEACC_ID");
    copy("BALANCE_TYPE", "BALANCE_TYPE");
    copy("ANAL_KIND", "ANAL_KIND");
    copy("ASSETKIND_ID", "ACC_ASSETKIND_ID");
    copy("ASSET_ID", "ASSET_ID");
    set("OPEN_DATE", OpenDate(server, Trimmed(rule.attribute("OPEN_DATE").value())));
    set("WORK_DATE", server.Session().WorkDate);
    set("ORGACCOUNT_ID", std::to_string(*orgAccount));
    const TSaved saved = server.InsertRecord("ACCOUNT", account);
    return "<RESULT" + AttrText("ACCACTION_ID", std::to_string(saved.Id)) + "/>";
}

// Only the close date of an accounting account changes; the rest of the
// record stays as stored.
std::string UpdateCloseDate(pugi::xml_node request, TAppServer& server)
{
    for (const pugi::xml_attribute a : request.attributes()) {
        const std::string_view name = a.name();
        if (name != "ref_name" && name != "action" && name != "ID" && name != "VERSION" && name != "CLOSE_DATE")
            throw EAppServerError("Бухгалтерскому счету можно изменить только дату закрытия, а не " +
                                  std::string(name));
    }
    if (request.first_child())
        throw EAppServerError("Бухгалтерскому счету можно изменить только дату закрытия");
    if (!request.attribute("CLOSE_DATE"))
        throw EAppServerError("Не указана дата закрытия бухгалтерского счета");
    const std::optional<std::int64_t> id = ParseInt64(Trimmed(request.attribute("ID").value()));
    if (!id)
        throw EAppServerError("Не указан бухгалтерский счет");
    const std::optional<TRecord> stored = server.FindRecord("ACCOUNT", *id);
    if (!stored)
        throw EAppServerError("Не найден бухгалтерский счет ID=" + std::to_string(*id));
    pugi::xml_document doc;
    pugi::xml_node account = StoredElement(doc, *stored);
    account.remove_attribute("VERSION");
    account.append_attribute("VERSION").set_value(request.attribute("VERSION").value());
    const std::string date = Trimmed(request.attribute("CLOSE_DATE").value());
    account.remove_attribute("CLOSE_DATE");
    if (!date.empty())
        account.append_attribute("CLOSE_DATE").set_value(date.c_str());
    const TSaved saved = server.UpdateRecord("ACCOUNT", account);
    return "<RESULT" + AttrText("ID", std::to_string(saved.Id)) + AttrText("VERSION", std::to_string(saved.Version)) +
           "/>";
}

} // namespace

void RegisterAccountingActions(TAppServer& server)
{
    server.RegisterAction("ACCACTION", "update", UpdateCloseDate);
    server.RegisterAction("ACCACTION", "spawn_account", SpawnAccount);
}

} // namespace appserver

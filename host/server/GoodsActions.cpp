// The goods and services book's own requests: the products of a goods
// record, the check prices of both price books, the goods record saved with
// its products, and a goods record deleted with everything below it.
#include "host/server/AppServer.h"
#include "host/server/XmlText.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace appserver {

namespace {

constexpr const char* kGoods = "GOODS";
constexpr const char* kGoodsReal = "GOODSREAL";

// The check prices are read from the price books, never stored with a product.
bool IsComputedProductAttr(std::string_view name)
{
    return name == "CHECK_PRICE" || name == "CHECK_BUDGET_PRICE";
}

// dd.mm.yyyy[ hh:nn:ss] as yyyymmdd, for comparing dates; nothing for other text.
std::optional<std::int64_t> DateKey(std::string_view text)
{
    if (text.size() < 10 || text[2] != '.' || text[5] != '.')
        return std::nullopt;
    const auto day = ParseInt64(text.substr(0, 2));
    const auto month = ParseInt64(text.substr(3, 2));
    const auto year = ParseInt64(text.substr(6, 4));
    if (!day || !month || !year)
        return std::nullopt;
    return *year * 10000 + *month * 100 + *day;
}

// The owner's price of the latest date not after the working date in the
// book (the own-budget book: of the current budget); "" when there is none.
std::string CheckPrice(TAppServer& server, const std::string& book, const std::string& fieldName,
                       const std::string& fieldValue, bool ownBudget)
{
    if (fieldName != "GOODS_ID" && fieldName != "GOODSREAL_ID")
        throw EAppServerError("Цены не привязываются к полю \"" + Excerpt(fieldName, 50) + "\"");
    const TSession session = server.Session();
    const std::int64_t workDate = DateKey(session.WorkDate).value_or(99991231);
    std::vector<std::pair<std::string, std::string>> equal = {{fieldName, fieldValue}};
    if (ownBudget)
        equal.emplace_back("BUDGET_ID", std::to_string(session.BudgetId));
    std::int64_t best = -1;
    std::string price;
    server.ForEachRow(
        book,
        [&](pugi::xml_node row) {
            const auto dt = DateKey(row.attribute("DT").value());
            if (dt && *dt <= workDate && *dt >= best) {
                best = *dt;
                price = row.attribute("PRICE").value();
            }
            return true;
        },
        equal);
    return price;
}

// The stored products of a goods record, by ID, as their stored rows.
std::map<std::int64_t, std::string> StoredProducts(TAppServer& server, std::int64_t goodsId)
{
    std::map<std::int64_t, std::string> rows;
    server.ForEachRow(kGoodsReal,
                      [&](pugi::xml_node row) {
                          if (const auto id = ParseInt64(row.attribute("ID").value()))
                              rows.emplace(*id, ElementText(row, "ROW"));
                          return true;
                      },
                      {{"GOODS_ID", std::to_string(goodsId)}});
    return rows;
}

// The attributes of a product as they are stored: without the computed
// prices and with its goods record; name -> value, VERSION left out.
std::map<std::string, std::string> ProductAttrs(pugi::xml_node row)
{
    std::map<std::string, std::string> attrs;
    for (const pugi::xml_attribute a : row.attributes()) {
        const std::string_view name = a.name();
        if (!IsComputedProductAttr(name) && name != "VERSION")
            attrs[std::string(name)] = a.value();
    }
    return attrs;
}

// Makes the goods record's stored products those of the container: rows
// with a negative (or no stored) ID are inserted, changed rows updated (with
// the VERSION check), stored rows the container lacks deleted. Answers
// whether anything changed.
bool SyncProducts(TAppServer& server, std::int64_t goodsId, pugi::xml_node container)
{
    std::map<std::int64_t, std::string> stored = StoredProducts(server, goodsId);
    bool changed = false;
    for (pugi::xml_node row = container.first_child(); row; row = row.next_sibling()) {
        if (row.type() != pugi::node_element)
            continue;
        pugi::xml_document doc;
        pugi::xml_node product = doc.append_child(kGoodsReal);
        for (const pugi::xml_attribute a : row.attributes())
            if (!IsComputedProductAttr(a.name()) && std::string_view(a.name()) != "GOODS_ID")
                product.append_attribute(a.name()) = a.value();
        product.append_attribute("GOODS_ID") = std::to_string(goodsId).c_str();
        const std::int64_t id = ParseInt64(row.attribute("ID").value()).value_or(0);
        const auto found = stored.find(id);
        if (found == stored.end()) {
            if (id > 0 && server.FindRecord(kGoodsReal, id))
                throw EAppServerError("Продукция ID=" + std::to_string(id) + " принадлежит другому товару");
            product.attribute("ID").set_value("-1");
            server.InsertRecord(kGoodsReal, product);
            changed = true;
            continue;
        }
        pugi::xml_document storedDoc;
        const pugi::xml_node storedRow = ParseElement(storedDoc, found->second, kGoodsReal);
        if (ProductAttrs(storedRow) != ProductAttrs(product)) {
            if (!product.attribute("VERSION"))
                throw EAppServerError("Не указана версия записи: GOODSREAL ID=" + std::to_string(id));
            server.UpdateRecord(kGoodsReal, product);
            changed = true;
        }
        stored.erase(found);
    }
    for (const auto& [id, text] : stored) {
        pugi::xml_document doc;
        const pugi::xml_node row = ParseElement(doc, text, kGoodsReal);
        server.DeleteRecord(kGoodsReal, id, ParseInt64(row.attribute("VERSION").value()).value_or(0));
        changed = true;
    }
    return changed;
}

std::string ResultText(const TSaved& saved)
{
    return "<RESULT" + AttrText("ID", std::to_string(saved.Id)) + AttrText("VERSION", std::to_string(saved.Version)) +
           "/>";
}

// REFERENCE update of a goods record: the card sends the record as the
// request's child; the tree's products save puts the record's attributes on
// the request itself with the GOODSREAL container as its child. Containers
// the request does not carry keep their stored rows.
std::string UpdateGoods(pugi::xml_node request, TAppServer& server)
{
    pugi::xml_node source = request;
    for (pugi::xml_node child = request.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && std::string_view(child.name()) == kGoods) {
            source = child;
            break;
        }
    pugi::xml_document doc;
    pugi::xml_node record = doc.append_child(kGoods);
    for (const pugi::xml_attribute a : source.attributes()) {
        const std::string_view name = a.name();
        if (name != "action" && name != "ref_name")
            record.append_attribute(a.name()) = a.value();
    }
    if (!record.attribute("ID") || !ParseInt64(record.attribute("ID").value()))
        throw EAppServerError("Не указан ID записи: GOODS");
    const std::int64_t id = *ParseInt64(record.attribute("ID").value());
    const auto stored = server.FindRecord(kGoods, id);
    if (!stored)
        throw EAppServerError("Запись не найдена: GOODS ID=" + std::to_string(id));
    pugi::xml_node products;
    for (pugi::xml_node child = source.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        if (std::string_view(child.name()) == kGoodsReal)
            products = child;
        else
            record.append_copy(child);
    }
    pugi::xml_document storedDoc;
    const pugi::xml_node kept = ParseElement(storedDoc, "<KEPT>" + stored->Children + "</KEPT>", kGoods);
    for (pugi::xml_node child = kept.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && !record.child(child.name()))
            record.append_copy(child);
    const TSaved saved = server.UpdateRecord(kGoods, record);
    if (products && SyncProducts(server, id, products) && server.AccessLevel(kGoodsReal) <= 2)
        throw EAppServerError("Недостаточно прав для изменения продукции");
    return ResultText(saved);
}

// REFERENCE delete of a goods record: the record with every record below
// it, their products and the prices of all of them, in the request's one
// transaction.
std::string DeleteGoods(pugi::xml_node request, TAppServer& server)
{
    pugi::xml_node key = request;
    if (!request.attribute("ID"))
        for (pugi::xml_node child = request.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element) {
                key = child;
                break;
            }
    const auto id = ParseInt64(key.attribute("ID").value());
    if (!id)
        throw EAppServerError("Не указан ID записи: GOODS");
    if (!*key.attribute("VERSION").value())
        throw EAppServerError("Не указана версия записи: GOODS ID=" + std::to_string(*id));
    const std::int64_t version = ParseInt64(key.attribute("VERSION").value()).value_or(-1);
    if (!server.FindRecord(kGoods, *id))
        throw EAppServerError("Запись не найдена: GOODS ID=" + std::to_string(*id));

    // The records below, level by level.
    std::map<std::int64_t, std::int64_t> below; // ID -> VERSION
    std::multimap<std::string, std::pair<std::int64_t, std::int64_t>> byParent;
    server.ForEachRow(kGoods, [&](pugi::xml_node row) {
        const auto rowId = ParseInt64(row.attribute("ID").value());
        if (rowId)
            byParent.emplace(row.attribute("PARENT_ID").value(),
                             std::make_pair(*rowId, ParseInt64(row.attribute("VERSION").value()).value_or(0)));
        return true;
    });
    std::vector<std::int64_t> pending = {*id};
    while (!pending.empty()) {
        const std::int64_t parent = pending.back();
        pending.pop_back();
        const auto [first, last] = byParent.equal_range(std::to_string(parent));
        for (auto it = first; it != last; ++it)
            if (it->second.first != *id && below.emplace(it->second.first, it->second.second).second)
                pending.push_back(it->second.first);
    }
    std::vector<std::int64_t> goodsIds = {*id};
    for (const auto& entry : below)
        goodsIds.push_back(entry.first);

    const auto deleteWhere = [&](const char* book, const char* field, std::int64_t owner) {
        std::vector<std::pair<std::int64_t, std::int64_t>> rows;
        server.ForEachRow(book,
                          [&](pugi::xml_node row) {
                              if (const auto rowId = ParseInt64(row.attribute("ID").value()))
                                  rows.emplace_back(*rowId, ParseInt64(row.attribute("VERSION").value()).value_or(0));
                              return true;
                          },
                          {{field, std::to_string(owner)}});
        for (const auto& [rowId, rowVersion] : rows)
            server.DeleteRecord(book, rowId, rowVersion);
    };
    for (const std::int64_t goodsId : goodsIds) {
        deleteWhere("GOODSPRICE", "GOODS_ID", goodsId);
        deleteWhere("GOODSBUDGETPRICE", "GOODS_ID", goodsId);
        std::vector<std::int64_t> products;
        server.ForEachRow(kGoodsReal,
                          [&](pugi::xml_node row) {
                              if (const auto rowId = ParseInt64(row.attribute("ID").value()))
                                  products.push_back(*rowId);
                              return true;
                          },
                          {{"GOODS_ID", std::to_string(goodsId)}});
        for (const std::int64_t product : products) {
            deleteWhere("GOODSPRICE", "GOODSREAL_ID", product);
            deleteWhere("GOODSBUDGETPRICE", "GOODSREAL_ID", product);
        }
        deleteWhere(kGoodsReal, "GOODS_ID", goodsId);
    }
    for (const auto& [rowId, rowVersion] : below)
        server.DeleteRecord(kGoods, rowId, rowVersion);
    server.DeleteRecord(kGoods, *id, version);
    return "<RESULT" + AttrText("ID", std::to_string(*id)) + AttrText("VERSION", std::to_string(version)) + "/>";
}

// Latin and Cyrillic letters in lower case (the unit names the import
// matches without regard to case); other text as it is.
std::string LowerName(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c + ('a' - 'A'));
            continue;
        }
        if ((c == 0xD0 || c == 0xD1) && i + 1 < text.size()) {
            const unsigned code = ((c & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
            unsigned lower = code;
            if (code >= 0x410 && code <= 0x42F)
                lower = code + 0x20;
            else if (code >= 0x400 && code <= 0x40F)
                lower = code + 0x50;
            out += static_cast<char>(0xC0 | (lower >> 6));
            out += static_cast<char>(0x80 | (lower & 0x3F));
            ++i;
            continue;
        }
        out += static_cast<char>(c);
    }
    return out;
}

// The unit of measure of the name (any case); a unit is made with the
// description when there is none. "" for an empty name.
std::string ImportUnit(TAppServer& server, const std::string& name, const std::string& description)
{
    if (name.empty())
        return {};
    const std::string key = LowerName(name);
    std::string id;
    server.ForEachRow("UNIT", [&](pugi::xml_node row) {
        if (LowerName(row.attribute("NAME").value()) != key)
            return true;
        id = row.attribute("ID").value();
        return false;
    });
    if (!id.empty())
        return id;
    pugi::xml_document doc;
    pugi::xml_node unit = doc.append_child("UNIT");
    unit.append_attribute("ID") = "-1";
    unit.append_attribute("NAME") = name.c_str();
    unit.append_attribute("CAPTION") = description.c_str();
    unit.append_attribute("UNITGROUP_ID") = "0";
    return std::to_string(server.InsertRecord("UNIT", unit).Id);
}

// GOODS insert of the goods import: one record of the file, its unit found
// by name or made; a record with the same CODE and CAPTION under the same
// parent is the one the server matches: it is overwritten and answered with
// EXISTS="1". The card's REFERENCE insert (the record as the request's
// child) is the plain insert.
std::string InsertGoods(pugi::xml_node request, TAppServer& server)
{
    if (std::string_view(request.name()) != kGoods) {
        pugi::xml_node record;
        for (pugi::xml_node child = request.first_child(); child && !record; child = child.next_sibling())
            if (child.type() == pugi::node_element)
                record = child;
        if (!record)
            throw EAppServerError("В запросе нет записи: REFERENCE insert ref_name=\"GOODS\"");
        return ResultText(server.InsertRecord(kGoods, record));
    }
    if (server.AccessLevel(kGoods) <= 2)
        throw EAppServerError("Недостаточно прав для изменения справочника товаров и услуг");
    const std::string parent = request.attribute("PARENT_ID").value();
    if (!parent.empty()) {
        const auto parentId = ParseInt64(parent);
        if (!parentId || !server.FindRecord(kGoods, *parentId))
            throw EAppServerError("Запись не найдена: GOODS ID=" + Excerpt(parent, 30));
    }
    const std::string code = request.attribute("CODE").value();
    const std::string caption = request.attribute("CAPTION").value();
    const std::string unitId =
        ImportUnit(server, request.attribute("unit_name").value(), request.attribute("unit_description").value());

    pugi::xml_document doc;
    pugi::xml_node record = doc.append_child(kGoods);
    record.append_attribute("ID") = "-1";
    if (!parent.empty())
        record.append_attribute("PARENT_ID") = parent.c_str();
    record.append_attribute("CAPTION") = caption.c_str();
    record.append_attribute("CODE") = code.c_str();
    record.append_attribute("DESCRIPTION") = request.attribute("DESCRIPTION").value();
    record.append_attribute("UNIT_ID") = unitId.c_str();
    record.append_attribute("GOODS_FLAG") = request.attribute("GOODS_FLAG").value();
    record.append_attribute("IS_ACTUAL") = "1";
    record.append_attribute("GOODS_KIND") = request.attribute("GOODS_KIND").value();

    std::vector<std::pair<std::string, std::string>> equal;
    for (const auto& [name, value] :
         {std::pair{"CODE", code}, std::pair{"PARENT_ID", parent}, std::pair{"CAPTION", caption}})
        if (!value.empty())
            equal.emplace_back(name, value);
    std::optional<std::pair<std::int64_t, std::int64_t>> existing; // ID, VERSION
    server.ForEachRow(
        kGoods,
        [&](pugi::xml_node row) {
            if (std::string_view(row.attribute("CODE").value()) != code ||
                std::string_view(row.attribute("CAPTION").value()) != caption ||
                std::string_view(row.attribute("PARENT_ID").value()) != parent)
                return true;
            const auto id = ParseInt64(row.attribute("ID").value());
            if (!id)
                return true;
            existing.emplace(*id, ParseInt64(row.attribute("VERSION").value()).value_or(0));
            return false;
        },
        equal);
    if (!existing)
        return ResultText(server.InsertRecord(kGoods, record));
    // The stored record with the file's values over its own: what the file
    // does not carry (rules, prices, control settings) stays.
    const auto stored = server.FindRecord(kGoods, existing->first);
    if (!stored)
        throw EAppServerError("Запись не найдена: GOODS ID=" + std::to_string(existing->first));
    pugi::xml_document storedDoc;
    pugi::xml_node merged = ParseElement(storedDoc, stored->Xml(), kGoods);
    for (const pugi::xml_attribute a : record.attributes()) {
        if (std::string_view(a.name()) == "ID")
            continue;
        pugi::xml_attribute target = merged.attribute(a.name());
        (target ? target : merged.append_attribute(a.name())).set_value(a.value());
    }
    const TSaved saved = server.UpdateRecord(kGoods, merged);
    return "<RESULT" + AttrText("ID", std::to_string(saved.Id)) + AttrText("VERSION", std::to_string(saved.Version)) +
           AttrText("EXISTS", "1") + "/>";
}

} // namespace

void RegisterGoodsActions(TAppServer& server)
{
    server.RegisterAction(kGoods, "read_goodsreal", [](pugi::xml_node request, TAppServer& s) -> std::string {
        const auto id = ParseInt64(request.attribute("ID").value());
        if (!id)
            throw EAppServerError("Не указан ID товара или услуги");
        std::string out = "<RESULT><GOODSREAL>";
        s.ForEachRow(kGoodsReal,
                     [&](pugi::xml_node row) {
                         const std::string productId = row.attribute("ID").value();
                         std::string text = "<GOODSREAL";
                         for (const pugi::xml_attribute a : row.attributes())
                             if (!IsComputedProductAttr(a.name()))
                                 text += AttrText(a.name(), a.value());
                         text += AttrText("CHECK_PRICE", CheckPrice(s, "GOODSPRICE", "GOODSREAL_ID", productId, false));
                         text += AttrText("CHECK_BUDGET_PRICE",
                                          CheckPrice(s, "GOODSBUDGETPRICE", "GOODSREAL_ID", productId, true));
                         out += text + "/>";
                         return true;
                     },
                     {{"GOODS_ID", std::to_string(*id)}});
        return out + "</GOODSREAL></RESULT>";
    });
    server.RegisterAction(kGoods, "read_price", [](pugi::xml_node request, TAppServer& s) -> std::string {
        return "<RESULT" +
               AttrText("CHECK_PRICE", CheckPrice(s, "GOODSPRICE", request.attribute("FIELD_NAME").value(),
                                                  request.attribute("FIELD_VALUE").value(), false)) +
               "/>";
    });
    server.RegisterAction(kGoods, "read_budget_price", [](pugi::xml_node request, TAppServer& s) -> std::string {
        return "<RESULT" +
               AttrText("CHECK_BUDGET_PRICE", CheckPrice(s, "GOODSBUDGETPRICE", request.attribute("FIELD_NAME").value(),
                                                         request.attribute("FIELD_VALUE").value(), true)) +
               "/>";
    });
    server.RegisterAction(kGoods, "insert", InsertGoods);
    server.RegisterAction(kGoods, "update", UpdateGoods);
    server.RegisterAction(kGoods, "delete", DeleteGoods);
}

} // namespace appserver

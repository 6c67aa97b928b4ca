/*
 * Serves the store actions of the periodic code books and the record reads of the classifiers.
 * RegisterPeriodicCodeActions binds action names to the functions here; each handler parses a
 * stored record into its own document and works on that copy. A history task opens the record,
 * checks its version, edits its lines and saves, so a throw before the save leaves the store
 * untouched. Which line speaks for a code is decided by LatestLine and ActiveLine, which compare
 * dates as yyyymmdd integers from DateKey. Copying or deleting a code in other budgets starts from
 * one source record and works through a list of budgets.
 */
#include "host/server/PeriodicCodes.h"

#include "host/server/AppServer.h"
#include "host/server/XmlText.h"

#include <algorithm>
#include <optional>
#include <set>

namespace appserver {

namespace {

// Thrown by both version checks, in OpenTaskRecord and in OtherBudgets, when the request's VERSION
// is not the stored one.
const char* const kStale = "Запись была изменена другим пользователем. Обновите данные.";

// Classifiers whose records carry "<BOOK>_LINE" history lines.
constexpr const char* kClassifiers[] = {"KFSR", "KCSR", "KVR"};

// A wire date ("dd.mm.yyyy", a time after it ignored) as yyyymmdd; nullopt
// for no date (empty, or the zero date of 30.12.1899).
std::optional<int> DateKey(std::string_view text)
{
    // Only the first ten characters count, so "05.03.2024 14:30:00" gives 20240305; shorter text
    // or other separators give no date.
    if (text.size() < 10 || text[2] != '.' || text[5] != '.')
        return std::nullopt;
    const auto day = ParseInt64(text.substr(0, 2));
    const auto month = ParseInt64(text.substr(3, 2));
    const auto year = ParseInt64(text.substr(6, 4));
    // The month must be known to lie in 1 to 12 before it indexes kDays below. Refusing the whole
    // year 1899 and all before it is what turns the zero date into no date.
    if (!day || !month || !year || *year <= 1899 || *year > 9999 || *month < 1 || *month > 12 || *day < 1)
        return std::nullopt;
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
    // 29.02.2024 passes because February then has 28 + 1 days; 29.02.2023 gives no date.
    if (*day > kDays[*month - 1] + (*month == 2 && leap ? 1 : 0))
        return std::nullopt;
    // Year, month and day in falling weight make integer order the same as date order: 31.12.2023
    // is 20231231, below 01.01.2024 as 20240101.
    return static_cast<int>(*year * 10000 + *month * 100 + *day);
}

// A date attribute that must be a date when given.
std::optional<int> DateAttr(pugi::xml_node node, const char* name)
{
    const std::string_view text = node.attribute(name).value();
    if (text.empty())
        return std::nullopt;
    const std::optional<int> key = DateKey(text);
    // Given text that yields no key is refused, the zero date included, so nullopt from this
    // function means the attribute is absent or empty.
    if (!key)
        throw EAppServerError(std::string("Неверная дата ") + name + ": " + Excerpt(text, 40));
    return key;
}

std::string LineName(const std::string& book)
{
    return book + "_LINE";
}

// The container and the lines in it bear the same name, hence one step to the child and a second
// to its children. The nodes are handles into the record's document: changing one changes the
// record, and they hold only while that document lives. Without a container the result is empty.
std::vector<pugi::xml_node> Lines(pugi::xml_node record, const std::string& book)
{
    std::vector<pugi::xml_node> lines;
    const std::string name = LineName(book);
    for (pugi::xml_node line : record.child(name.c_str()).children(name.c_str()))
        lines.push_back(line);
    return lines;
}

// The line begun last (no beginning counts as the earliest; the later of
// equal ones), or an empty node.
pugi::xml_node LatestLine(const std::vector<pugi::xml_node>& lines)
{
    pugi::xml_node latest;
    // Starts below 0, the value given to a line without a beginning, so that such a line can still
    // be chosen and a list with any line in it always yields one.
    int latestBegin = -1;
    for (pugi::xml_node line : lines) {
        const int begin = DateKey(line.attribute("BEGIN_DATE").value()).value_or(0);
        // With beginnings 20230101, 20240101 and 20240101 the third line wins, since an equal date
        // replaces the earlier choice.
        if (begin >= latestBegin) {
            latest = line;
            latestBegin = begin;
        }
    }
    return latest;
}

// The line active on the day (begun by then, not ended before), the one
// begun last when several are; the latest line without a day.
pugi::xml_node ActiveLine(const std::vector<pugi::xml_node>& lines, std::optional<int> day)
{
    if (!day)
        return LatestLine(lines);
    std::vector<pugi::xml_node> active;
    for (pugi::xml_node line : lines) {
        const int begin = DateKey(line.attribute("BEGIN_DATE").value()).value_or(0);
        const std::optional<int> end = DateKey(line.attribute("END_DATE").value());
        // Both bounds are inclusive and a missing one is open: a line from 01.01.2024 to
        // 31.01.2024 is active on 20240131 but not on 20240201.
        if (begin <= *day && (!end || *end >= *day))
            active.push_back(line);
    }
    // When no line covers the day this is an empty node, which the caller has to test for.
    return LatestLine(active);
}

// Overwrites an existing attribute, so a name never appears twice in the element. The value goes
// through std::string because set_value needs a terminated string, which a string_view need not
// be.
void SetAttr(pugi::xml_node node, const char* name, std::string_view value)
{
    pugi::xml_attribute attr = node.attribute(name);
    if (!attr)
        attr = node.append_attribute(name);
    attr.set_value(std::string(value).c_str());
}

// The first `count` characters of UTF-8 text.
std::string CutChars(std::string_view text, std::size_t count)
{
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character, so only the others count as a start.
        // The cut falls just before the start of character count + 1: "Код" cut to 2 stops at byte
        // 4, after two letters of two bytes each.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (chars == count)
                return std::string(text.substr(0, i));
            ++chars;
        }
    }
    return std::string(text);
}

// The first PARAM of that name wins; an absent one and one with an empty VALUE both give an empty
// string, which LoadCodes takes as no filter.
std::string Param(pugi::xml_node request, const char* name)
{
    for (pugi::xml_node p : request.children("PARAM"))
        if (std::string_view(p.attribute("NAME").value()) == name)
            return p.attribute("VALUE").value();
    return {};
}

// The store load of a periodic book: the codes of the budget whose line
// active on ACTUAL_DATE is approved (UNAPPROVED 0) or not (1) and has an
// unloading date (UNLOAD 1) or none (2); each row carries the names and
// dates of that line.
std::string LoadCodes(pugi::xml_node request, TAppServer& server, const std::string& book)
{
    const std::string budget = Param(request, "BUDGET_ID");
    // An empty or unreadable ACTUAL_DATE leaves no day, and ActiveLine then falls back to the
    // latest line.
    const std::optional<int> day = DateKey(Param(request, "ACTUAL_DATE"));
    const std::string unapproved = Param(request, "UNAPPROVED");
    const std::string unload = Param(request, "UNLOAD");
    if (!unapproved.empty() && unapproved != "0" && unapproved != "1")
        throw EAppServerError("Неверное значение UNAPPROVED: " + Excerpt(unapproved, 20));
    std::vector<std::int64_t> ids;
    std::vector<std::pair<std::string, std::string>> equal;
    if (!budget.empty())
        equal.emplace_back("BUDGET_ID", budget);
    // The rows supply only the IDs of the budget's codes. The other filters depend on the history
    // lines, so each record is read in full and parsed in the loop below.
    server.ForEachRow(
        book,
        [&](pugi::xml_node row) {
            ids.push_back(ParseInt64(row.attribute("ID").value()).value_or(0));
            return true;
        },
        equal);
    // packet_size n > 0 pages the matching rows from offset; else all of them.
    const std::int64_t packet = ParseInt64(request.attribute("packet_size").value()).value_or(-1);
    const std::int64_t offset = std::max<std::int64_t>(0, ParseInt64(request.attribute("offset").value()).value_or(0));
    pugi::xml_document out;
    pugi::xml_node data = out.append_child("DATA");
    std::int64_t count = 0;
    for (std::int64_t id : ids) {
        const std::optional<TRecord> record = server.FindRecord(book, id);
        // A record that can no longer be found by its ID is passed over and not counted.
        if (!record)
            continue;
        pugi::xml_document doc;
        doc.load_string(record->Xml().c_str());
        const pugi::xml_node root = doc.document_element();
        const std::vector<pugi::xml_node> lines = Lines(root, book);
        const pugi::xml_node line = ActiveLine(lines, day);
        // A code that has lines but none active on the day is left out, while a code without any
        // lines stays and counts as unapproved and not unloaded.
        if (!line && !lines.empty())
            continue; // no name on that day
        const std::string lineUnapproved = line ? line.attribute("UNAPPROVED").value() : "1";
        // Only the text "0" means approved; a missing or different value on the line falls under
        // the filter value 1.
        if (!unapproved.empty() && (lineUnapproved == "0") != (unapproved == "0"))
            continue;
        const bool unloaded = line && *line.attribute("UNLOAD_DATE").value();
        // Any UNLOAD other than 1 and 2, the empty one included, filters nothing.
        if ((unload == "1" && !unloaded) || (unload == "2" && unloaded))
            continue;
        // The place is taken after all filters, so offset and packet_size count matching rows
        // only. With offset 20 and packet_size 10 the places 20 to 29 are written, yet count goes
        // on to the end.
        const std::int64_t place = count++;
        if (place < offset || (packet > 0 && place >= offset + packet))
            continue;
        pugi::xml_node row = data.append_child("ROW");
        for (pugi::xml_attribute a : root.attributes())
            row.append_attribute(a.name()).set_value(a.value());
        // The line's values replace attributes of the same name copied from the record. Empty ones
        // are written too, so a line without END_DATE shows none even if the record has its own.
        if (line)
            for (const char* name : {"CAPTION", "DESCRIPTION", "BEGIN_DATE", "END_DATE", "UNLOAD_DATE"})
                SetAttr(row, name, line.attribute(name).value());
        SetAttr(row, "UNAPPROVED", lineUnapproved);
    }
    // The total covers the matches of all pages and is known only after the loop, hence the
    // attribute is added last and put in front.
    data.prepend_attribute("RECORD_COUNT").set_value(std::to_string(count).c_str());
    return ElementText(data);
}

// The record of a task element, its version checked.
struct TTaskRecord {
    // Root is a handle into Doc, and a pugixml document cannot be copied, so the caller owns the
    // struct, has it filled by reference and keeps it alive until the save.
    pugi::xml_document Doc;
    pugi::xml_node Root;
};

// Both ID and VERSION must be given and readable. The version is compared before the record is
// parsed, so a task never edits a record newer than the one the user saw.
void OpenTaskRecord(TAppServer& server, const std::string& book, pugi::xml_node request, TTaskRecord& out)
{
    const std::optional<std::int64_t> id = ParseInt64(request.attribute("ID").value());
    if (!id)
        throw EAppServerError("Не указан ID записи: " + book);
    const std::optional<TRecord> record = server.FindRecord(book, *id);
    if (!record)
        throw EAppServerError("Запись не найдена: " + book + " ID=" + std::to_string(*id));
    const std::optional<std::int64_t> version = ParseInt64(request.attribute("VERSION").value());
    if (!version)
        throw EAppServerError("Не указана версия записи: " + book + " ID=" + std::to_string(*id));
    if (*version != record->Version)
        throw EAppServerError(kStale);
    out.Doc.load_string(record->Xml().c_str());
    out.Root = out.Doc.document_element();
}

// Writes the whole record back, edited lines included, and answers with the ID and version the
// store reports, which the client needs for its next task.
std::string SaveTaskRecord(TAppServer& server, const std::string& book, TTaskRecord& record)
{
    const TSaved saved = server.UpdateRecord(book, record.Root);
    return "<RESULT ID=\"" + std::to_string(saved.Id) + "\" VERSION=\"" + std::to_string(saved.Version) + "\"/>";
}

// For the tasks that change one line: a code without history lines is refused here, so the callers
// can write to the result without a test.
pugi::xml_node LatestOrRefuse(const std::vector<pugi::xml_node>& lines, const std::string& book)
{
    const pugi::xml_node latest = LatestLine(lines);
    if (!latest)
        throw EAppServerError("У кода нет строк истории: " + book);
    return latest;
}

using TLineTask = void (*)(pugi::xml_node request, pugi::xml_node record, const std::string& book);

// Approves every line that is not yet approved, not just the latest. Lines already at "0" are
// skipped so that they keep the CHANGE_DATE of their own approval.
void Approve(pugi::xml_node request, pugi::xml_node record, const std::string& book)
{
    const std::string date = request.attribute("APPROVE_DATE").value();
    // DateAttr throws on an unreadable date and returns nullopt for an empty one, so both cases
    // end before any line is touched.
    if (!DateAttr(request, "APPROVE_DATE"))
        throw EAppServerError("Не указана дата утверждения");
    for (pugi::xml_node line : Lines(record, book))
        if (std::string_view(line.attribute("UNAPPROVED").value()) != "0") {
            SetAttr(line, "UNAPPROVED", "0");
            SetAttr(line, "CHANGE_DATE", date);
        }
}

// Works on the latest line only. An empty END_DATE is allowed and makes the line open-ended again.
void SetEndDate(pugi::xml_node request, pugi::xml_node record, const std::string& book)
{
    const std::optional<int> end = DateAttr(request, "END_DATE");
    pugi::xml_node line = LatestOrRefuse(Lines(record, book), book);
    const std::optional<int> begin = DateKey(line.attribute("BEGIN_DATE").value());
    // Compared only when both dates exist; equal dates pass, giving a line that lasts a single
    // day.
    if (end && begin && *end < *begin)
        throw EAppServerError("Дата окончания действия раньше даты начала действия");
    SetAttr(line, "END_DATE", request.attribute("END_DATE").value());
}

// The counterpart of SetEndDate, but here the date is required. Moving the beginning can change
// which line is the latest the next time LatestLine is asked.
void SetBeginDate(pugi::xml_node request, pugi::xml_node record, const std::string& book)
{
    const std::optional<int> begin = DateAttr(request, "BEGIN_DATE");
    if (!begin)
        throw EAppServerError("Не указана дата начала действия");
    pugi::xml_node line = LatestOrRefuse(Lines(record, book), book);
    const std::optional<int> end = DateKey(line.attribute("END_DATE").value());
    if (end && *begin > *end)
        throw EAppServerError("Дата начала действия позже даты окончания действия");
    SetAttr(line, "BEGIN_DATE", request.attribute("BEGIN_DATE").value());
}

// Keeps the line LatestLine picks, whatever its approval state. The lines were gathered into a
// vector first, so removing nodes does not disturb the walk; with no lines or one, nothing is
// removed.
void ClearHistory(pugi::xml_node, pugi::xml_node record, const std::string& book)
{
    const std::vector<pugi::xml_node> lines = Lines(record, book);
    const pugi::xml_node keep = LatestLine(lines);
    for (pugi::xml_node line : lines)
        if (line != keep)
            line.parent().remove_child(line);
}

// Captions already present are left alone. The cut counts characters and not bytes, so a Cyrillic
// description of 300 letters gives 254 letters, about 508 bytes.
void FillCaption(pugi::xml_node, pugi::xml_node record, const std::string& book)
{
    for (pugi::xml_node line : Lines(record, book))
        if (!*line.attribute("CAPTION").value())
            SetAttr(line, "CAPTION", CutChars(line.attribute("DESCRIPTION").value(), 254));
}

// The periodic book holding the record, with the record's code.
std::pair<const TPeriodicBook*, std::optional<TRecord>> FindCode(TAppServer& server, std::int64_t id)
{
    // An ID does not tell its book, so the books are tried in the order of PeriodicBooks and the
    // first hit counts. The returned pointer stays valid because that list is static.
    for (const TPeriodicBook& book : PeriodicBooks())
        if (std::optional<TRecord> record = server.FindRecord(book.Book, id))
            return {&book, std::move(record)};
    throw EAppServerError("Код не найден: ID=" + std::to_string(id));
}

// Turns a list such as "5,,7" into 5 and 7: empty items are skipped, while an unreadable number or
// an unknown budget refuses the whole request. Repeated budgets stay repeated.
std::vector<std::int64_t> BudgetList(TAppServer& server, pugi::xml_node request)
{
    std::vector<std::int64_t> budgets;
    const std::string_view text = request.attribute("BUDGET_ID_LIST").value();
    std::size_t from = 0;
    while (from <= text.size()) {
        // A missing comma gives npos, which the minimum turns into the end of the text; from then
        // becomes size + 1 and ends the loop after the last item.
        const std::size_t comma = std::min(text.find(',', from), text.size());
        const std::string_view item = text.substr(from, comma - from);
        if (!item.empty()) {
            const std::optional<std::int64_t> id = ParseInt64(item);
            if (!id || !server.FindRecord("BUDGET", *id))
                throw EAppServerError("Бюджет не найден: " + Excerpt(item, 20));
            budgets.push_back(*id);
        }
        from = comma + 1;
    }
    if (budgets.empty())
        throw EAppServerError("Не выбраны бюджеты");
    return budgets;
}

// The codes of the book in the budget with that code value.
std::vector<std::pair<std::int64_t, std::int64_t>> CodesInBudget(TAppServer& server, const TPeriodicBook& book,
                                                                 std::int64_t budget, const std::string& code)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> found;
    // Filters on the budget and on the book's own code field together; the versions are collected
    // too because DeleteRecord takes one.
    server.ForEachRow(book.Book,
                      [&](pugi::xml_node row) {
                          found.emplace_back(ParseInt64(row.attribute("ID").value()).value_or(0),
                                             ParseInt64(row.attribute("VERSION").value()).value_or(0));
                          return true;
                      },
                      {{"BUDGET_ID", std::to_string(budget)}, {book.CodeField, code}});
    return found;
}

// Copies the source code into the listed budgets, or deletes the codes of equal value there,
// depending on copy. The source record itself is never changed.
std::string OtherBudgets(pugi::xml_node request, TAppServer& server, bool copy)
{
    const std::optional<std::int64_t> id = ParseInt64(request.attribute("ID").value());
    if (!id)
        throw EAppServerError("Не указан ID кода");
    auto [book, record] = FindCode(server, *id);
    // A missing or unreadable VERSION is an empty optional, which equals no number, so it is
    // refused as stale too.
    if (ParseInt64(request.attribute("VERSION").value()) != record->Version)
        throw EAppServerError(kStale);
    pugi::xml_document doc;
    doc.load_string(record->Xml().c_str());
    const pugi::xml_node root = doc.document_element();
    const std::string code = root.attribute(book->CodeField).value();
    const std::string own = root.attribute("BUDGET_ID").value();
    // The list is built and checked in full before the first pass, so an unknown budget throws
    // before anything is inserted or deleted.
    for (std::int64_t budget : BudgetList(server, request)) {
        // Skipping the source's own budget keeps the delete from removing the source itself.
        if (std::to_string(budget) == own)
            continue;
        const auto there = CodesInBudget(server, *book, budget, code);
        if (copy) {
            // A budget that already has the code keeps its own version of it; the copy never
            // overwrites or doubles it.
            if (!there.empty())
                continue;
            pugi::xml_document copyDoc;
            pugi::xml_node element = copyDoc.append_copy(root);
            // The deep copy still carries the source's identity. ID and VERSION go from the record
            // and VERSION from its lines, whose ID becomes -1, so nothing in the new record points
            // back at the source.
            element.remove_attribute("ID");
            element.remove_attribute("VERSION");
            SetAttr(element, "BUDGET_ID", std::to_string(budget));
            for (pugi::xml_node line : Lines(element, book->Book)) {
                SetAttr(line, "ID", "-1");
                line.remove_attribute("VERSION");
            }
            server.InsertRecord(book->Book, element);
        } else {
            // Every match in that budget is deleted, each with the version just read for it; no
            // match is no error.
            for (const auto& [otherId, otherVersion] : there)
                server.DeleteRecord(book->Book, otherId, otherVersion);
        }
    }
    return "<RESULT SUCCEED=\"1\"/>";
}

} // namespace

// Built once on first use and never changed, so pointers to its entries, such as the one FindCode
// returns, hold for the life of the program.
const std::vector<TPeriodicBook>& PeriodicBooks()
{
    static const std::vector<TPeriodicBook> books = {
        {"KFSR_BUDGET", "KFSR_CODE"},
        {"KCSR_BUDGET", "KCSR_CODE"},
        {"KVR_BUDGET", "KVR_CODE"},
    };
    return books;
}

void RegisterPeriodicCodeActions(TAppServer& server)
{
    const std::pair<const char*, TLineTask> tasks[] = {{"approve", Approve},
                                                       {"set_end_date", SetEndDate},
                                                       {"set_begin_date", SetBeginDate},
                                                       {"clear_history", ClearHistory},
                                                       {"fill_caption", FillCaption}};
    for (const TPeriodicBook& periodic : PeriodicBooks()) {
        const std::string book = periodic.Book;
        server.RegisterAction(book, "load",
                              [book](pugi::xml_node request, TAppServer& s) { return LoadCodes(request, s, book); });
        // All history tasks share this frame of open, edit and save. The book name and the
        // function pointer are captured by value because the handlers run after this function and
        // its tasks array are gone.
        for (const auto& [action, task] : tasks)
            server.RegisterAction(book, action, [book, task = task](pugi::xml_node request, TAppServer& s) {
                TTaskRecord record;
                OpenTaskRecord(s, book, request, record);
                task(request, record.Root, book);
                return SaveTaskRecord(s, book, record);
            });
    }
    server.RegisterAction("BUDGETCODECOPY", "copy_code_other_budget",
                          [](pugi::xml_node request, TAppServer& s) { return OtherBudgets(request, s, true); });
    server.RegisterAction("BUDGETCODECOPY", "delete_code_other_budget",
                          [](pugi::xml_node request, TAppServer& s) { return OtherBudgets(request, s, false); });
    // Returns the stored text of the record with its history lines as it is. A missing or
    // unreadable ID ends in the same error as an unknown one.
    for (const char* classifier : kClassifiers)
        server.RegisterAction(
            classifier, "read", [book = std::string(classifier)](pugi::xml_node request, TAppServer& s) {
                const std::optional<std::int64_t> id = ParseInt64(request.attribute("ID").value());
                const std::optional<TRecord> record = id ? s.FindRecord(book, *id) : std::nullopt;
                if (!record)
                    throw EAppServerError("Запись не найдена: " + book + " ID=" + request.attribute("ID").value());
                return record->Xml();
            });
}

} // namespace appserver

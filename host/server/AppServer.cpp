/*
 * Answers XML requests from one SQLite database in which a record of a reference book is one row:
 * attribute text, child text and a version. Handle opens a transaction and Dispatch tries one-shot
 * hooks, registered handlers, the built-in store actions and last DoDefault; HandleRows instead
 * hands the rows of a store load to a visitor. InsertRecord, UpdateRecord and DeleteRecord change
 * single records, the latter two only against the version the caller read, while LoadDataNode
 * replaces whole books. User, budget, working date, ID prefix and ID sequences live in the setting
 * table, so they survive a restart and roll back with their transaction.
 */
#include "host/server/AppServer.h"

#include "host/server/RecordKeys.h"
#include "host/server/SampleData.h"
#include "host/server/SpanReader.h"
#include "host/server/XmlText.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <thread>

namespace appserver {

namespace {

// Prefix 7 owns 7000000001 to 7999999999: ReserveIds counts from 1 within the range and never
// hands out the round number itself.
constexpr std::int64_t kIdRange = 1'000'000'000;   // IDs of one installation prefix (ID div 10^9 = prefix)
// The top ID of this prefix is 9223372035999999999, below the 64-bit limit of 9223372036854775807.
// One prefix more would reach 9223372036999999999 and overflow, so SetPrefix, SessionPrefix and
// LoadDataNode all hold to this bound.
constexpr std::int64_t kMaxPrefix = 9'223'372'035; // prefix * 10^9 + 10^9 - 1 fits 64 bits

const char* const kStaleVersion = "Запись была изменена другим пользователем. Обновите данные.";

// seq is the rowid and sets the order in which rows are listed; an update leaves it alone, so an
// edited record keeps its place. UNIQUE (book, id) lets two books use the same ID but not one book
// twice. The user_version written at the end is what the constructor later reads to tell a filled
// file from a new one.
const char* const kSchema = R"SQL(
CREATE TABLE record(
    seq INTEGER PRIMARY KEY,
    book TEXT NOT NULL,
    id INTEGER NOT NULL,
    version INTEGER NOT NULL CHECK (version > 0),
    attrs TEXT NOT NULL,
    children TEXT NOT NULL DEFAULT '',
    UNIQUE (book, id));
CREATE INDEX record_book ON record(book);
CREATE INDEX record_id ON record(id);
CREATE TABLE setting(name TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE sysparam(name TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE sysright(name TEXT PRIMARY KEY);
CREATE TABLE ability(name TEXT PRIMARY KEY);
CREATE TABLE access(object TEXT PRIMARY KEY, level INTEGER NOT NULL);
CREATE TABLE layout(user_id INTEGER NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY (user_id, key));
PRAGMA application_id = 1262568516;
PRAGMA user_version = 1;
)SQL";

// "KADD": written into every database the server creates; a file without it
// belongs to some other program.
constexpr std::int64_t kApplicationId = 1262568516;

// The tables of the first schema, which had no application id yet (with or
// without the record keys).
const char* const kFirstSchemaTables = "ability,access,layout,record,setting,sysparam,sysright";
// Compared as a whole string with a group_concat over sorted names, so the names here must stay in
// alphabetical order, separated by a bare comma.
const char* const kFirstSchemaTablesWithKeys = "ability,access,layout,record,record_key,setting,sysparam,sysright";

// Requests that only read: they run in a read transaction, which (in WAL
// mode) does not wait for another connection's write.
bool IsReadRequest(std::string_view element, std::string_view action)
{
    if (element == "REFERENCE")
        return action == "get";
    if (element == "DATASTORE")
        return action == "load";
    if (element == "SYSTEM")
        return action == "get_session" || action == "get_params" || action == "get_rights" ||
               action == "get_abilities" || action == "get_access" || action == "load_layout";
    // Whatever is not listed above counts as writing. That covers TASK, whose children may be of
    // either kind, and save_layout.
    return false;
}

// Text from outside as a message shows it: bounded, and readable by any parser.
std::string Quote(std::string_view text)
{
    return "\"" + Excerpt(text, 200) + "\"";
}

std::string RequestName(std::string_view element, std::string_view action)
{
    return Excerpt(element, 200) + " action=" + Quote(action);
}

// Both values are decimal numbers, so nothing here needs escaping.
std::string ResultReply(const TSaved& saved)
{
    return "<RESULT ID=\"" + std::to_string(saved.Id) + "\" VERSION=\"" + std::to_string(saved.Version) + "\"/>";
}

std::string OneAttrReply(std::string_view element, std::string_view name, std::string_view value)
{
    return "<" + std::string(element) + AttrText(name, value) + "/>";
}

// The name is pasted unescaped as an element name by TRecord::Xml, so only a valid XML name may
// get as far as being stored.
void CheckBook(const std::string& book)
{
    if (book.empty())
        throw EAppServerError("Не указано имя справочника");
    if (!IsXmlName(book))
        throw EAppServerError("Неверное имя справочника: " + Quote(book));
}

std::int64_t IntText(const std::string& text, const char* name, std::string_view book)
{
    const auto value = ParseInt64(text);
    if (!value)
        throw EAppServerError("Неверное значение " + std::string(name) + " записи " + std::string(book) + ": " +
                              Quote(text));
    return *value;
}

// An attribute that is present but empty counts as missing, so ID="" is reported as not given
// rather than as a wrong number.
std::int64_t IntAttr(pugi::xml_node node, const char* name, std::string_view book)
{
    const pugi::xml_attribute attr = node.attribute(name);
    if (!attr || !*attr.value())
        throw EAppServerError("Не указан " + std::string(name) + " записи " + std::string(book));
    return IntText(attr.value(), name, book);
}

std::string NotFound(std::string_view book, std::int64_t id)
{
    return "Запись не найдена: " + std::string(book) + " ID=" + std::to_string(id);
}

// The first element child, or nothing.
pugi::xml_node FirstElement(pugi::xml_node node)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            return child;
    return {};
}

// The century rule: 2000 is a leap year, 1900 is not.
bool IsLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// "YYYY-MM-DD" or "dd.mm.yyyy" -> "dd.mm.yyyy".
std::string NormalizeDate(const std::string& text)
{
    int d = 0, m = 0, y = 0;
    // Reads count digits at a fixed position without a bounds check of its own; the callers below
    // test the length of 10 first, and && keeps that order.
    const auto digits = [&](std::size_t from, std::size_t count, int& out) {
        out = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    bool ok = false;
    if (text.size() == 10 && text[4] == '-' && text[7] == '-')
        ok = digits(0, 4, y) && digits(5, 2, m) && digits(8, 2, d);
    else if (text.size() == 10 && text[2] == '.' && text[5] == '.')
        ok = digits(0, 2, d) && digits(3, 2, m) && digits(6, 4, y);
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes kDays, so the order of these tests matters.
    // 29.02.2024 passes because February gets 28 + 1 days, while 29.02.2023 is refused.
    ok = ok && y >= 1 && m >= 1 && m <= 12 && d >= 1 && d <= kDays[m - 1] + (m == 2 && IsLeap(y) ? 1 : 0);
    if (!ok)
        throw EAppServerError("Неверная дата: " + Quote(text) + " (ожидается ГГГГ-ММ-ДД или ДД.ММ.ГГГГ)");
    // Zero padding keeps the result at exactly ten characters, so "2024-03-05" becomes
    // "05.03.2024". Session relies on this when it cuts the year out from position 6.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d, m, y);
    return buf;
}

// A year as the session gives it: 1..9999, else 0 (none).
int YearOrZero(std::int64_t year)
{
    return year >= 1 && year <= 9999 ? static_cast<int>(year) : 0;
}

// Whether stored attribute text is one ROW element as RowText writes it:
// "<ROW", attributes whose values hold no "<" or ">" (they are escaped), "/>".
bool IsOneRowElement(std::string_view attrs)
{
    // Six characters is the length of "<ROW/>", the shortest valid row, and makes attrs[4] exist;
    // the test of that character turns away names such as ROWS. A second "<" or an early ">" means
    // more than one element, so "<ROW/><ROW/>" fails. Rows pass into replies as raw text, and this
    // check is what keeps a damaged one from breaking the markup around it.
    return attrs.size() >= 6 && attrs.starts_with("<ROW") && attrs.ends_with("/>") &&
           (attrs[4] == ' ' || attrs[4] == '/') && attrs.find('<', 1) == std::string_view::npos &&
           attrs.find('>') == attrs.size() - 1;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw EAppServerError("Не удалось прочитать файл " + path.string());
    std::ostringstream text;
    // Streaming an empty file's buffer sets the fail bit of text only, so an empty file gives an
    // empty string and it is left to the parser to judge it.
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::string TRecord::Xml() const
{
    // Attrs is "<ROW" + attributes + "/>" (a database file may hold anything).
    if (Attrs.size() < 6 || !Attrs.starts_with("<ROW") || !Attrs.ends_with("/>"))
        throw EAppServerError("Повреждена запись справочника " + Book + " ID=" + std::to_string(Id));
    // Cuts off the four characters of "<ROW" and the two of "/>". For <ROW ID="5"/>, 13 characters
    // long, this leaves the 7 characters of ID="5" with its leading space, and book BUDGET then
    // gives <BUDGET ID="5"/>.
    const std::string_view attributes = std::string_view(Attrs).substr(4, Attrs.size() - 6);
    std::string out = "<" + Book;
    out += attributes;
    if (Children.empty()) {
        out += "/>";
    } else {
        out += ">";
        out += Children;
        out += "</" + Book + ">";
    }
    return out;
}

// Writes the canonical stored form. ID and VERSION come from the parameters and stand first, so
// whatever the element carries under those names is dropped and the text agrees with the row's id
// and version columns.
std::string RowText(pugi::xml_node element, std::int64_t id, std::int64_t version)
{
    std::set<std::string_view> names;
    std::string out = "<ROW ID=\"" + std::to_string(id) + "\" VERSION=\"" + std::to_string(version) + "\"";
    for (const pugi::xml_attribute a : element.attributes()) {
        const std::string_view name = a.name();
        // pugixml accepts a repeated attribute, and storing one would leave text that is not
        // well-formed XML. The test stands before the skip below, so a doubled ID or VERSION is
        // refused as well.
        if (!names.insert(name).second)
            throw EAppServerError("Атрибут " + std::string(name) + " повторяется в записи " + element.name());
        if (name == "ID" || name == "VERSION")
            continue;
        out += ' ';
        out += name;
        out += "=\"";
        // Escaping also keeps "<" and ">" out of the stored text, which IsOneRowElement takes for
        // granted.
        AppendEscapedAttr(out, a.value());
        out += '"';
    }
    out += "/>";
    return out;
}

TAppServer::TAppServer(const std::string& dbPath, bool seedSampleData) : FDb(std::make_unique<TDatabase>(dbPath))
{
    // Only reads until the file is known to be ours (or empty): neither our
    // tables, nor our journal mode, nor our application id go into a
    // database of some other program.
    const auto number = [&](const char* sql) {
        TStatement st(*FDb, sql);
        return st.Step() ? st.Int(0) : 0;
    };
    const std::int64_t schemaVersion = number("PRAGMA user_version");
    const std::int64_t applicationId = number("PRAGMA application_id");
    // Counts every schema object, not only tables, so a file holding nothing but a view is not
    // mistaken for an empty one.
    const std::int64_t objects = number("SELECT count(*) FROM sqlite_master");
    bool stampId = false;
    if (applicationId != kApplicationId) {
        std::string tables;
        if (applicationId == 0 && schemaVersion == 1) {
            TStatement st(*FDb, "SELECT group_concat(name, ',') FROM "
                                "(SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name)");
            if (st.Step())
                tables = st.Text(0);
        }
        const bool empty = applicationId == 0 && schemaVersion == 0 && objects == 0;
        // Ours, written before the application id.
        stampId = tables == kFirstSchemaTables || tables == kFirstSchemaTablesWithKeys;
        if (!empty && !stampId)
            throw EAppServerError("База данных \"" + dbPath + "\" не является базой сервера Kadref");
    }
    // An empty path is a temporary SQLite database and ":memory:" an in-memory one; neither can
    // use WAL. The journal mode is recorded in the file itself, which is why it is set only after
    // the ownership test above.
    if (!dbPath.empty() && dbPath != ":memory:")
        FDb->ExecScript("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;");
    FDb->ExecScript("PRAGMA foreign_keys = ON;");
    RegisterRecordKeys(*FDb);
    if (stampId)
        FDb->ExecScript("PRAGMA application_id = 1262568516;");
    // Schema, version number and sample data are committed together. If any of it fails, the file
    // still reads as version 0 and empty, and the next start can begin again. Sample data goes
    // only into a new database, never into an existing one, whatever seedSampleData says.
    if (schemaVersion == 0) {
        TTransaction tx(*FDb);
        CreateSchema();
        if (seedSampleData)
            LoadSampleData();
        tx.Commit();
    } else if (schemaVersion != 1) {
        throw EAppServerError("Неизвестная версия схемы базы данных: " + std::to_string(schemaVersion));
    } else {
        // A file of version 1 may have been written with or without the record_key table, as the
        // two table lists above show, so the keys are seen to on each start.
        EnsureRecordKeys(*FDb);
    }
    // Side-by-side reads where the machine has processors to spare for them
    // beside the caller's own threads that take the rows in.
    FReaders = std::min<std::size_t>(3, std::thread::hardware_concurrency() / 4);
    RegisterBuiltInActions();
}

// Destroying the unique_ptr needs the complete TDatabase type, which is known here.
TAppServer::~TAppServer() = default;

void TAppServer::CreateSchema()
{
    FDb->ExecScript(kSchema);
    EnsureRecordKeys(*FDb);
}

// ---------------------------------------------------------------- requests

std::string TAppServer::Handle(const std::string& requestXml)
{
    // Logged before parsing, so malformed requests are kept too. The children of a TASK are not
    // logged one by one, since Dispatch does no logging.
    LogRequest(requestXml);
    try {
        pugi::xml_document doc;
        const pugi::xml_node request = ParseElement(doc, requestXml, "Неверный запрос");
        // One transaction spans the entire request, so a TASK takes effect as a whole: an
        // exception from any child skips the Commit below.
        TTransaction tx(*FDb, IsReadRequest(request.name(), request.attribute("action").value()) ? TTransaction::Read
                                                                                                 : TTransaction::Write);
        std::string reply = Dispatch(request);
        // Committing before the reply is returned, and inside the try, turns a failed commit into
        // an error reply instead of a false success.
        tx.Commit();
        return reply;
    } catch (const std::exception& e) {
        return ErrorReply(e.what());
    } catch (...) {
        return ErrorReply("Внутренняя ошибка сервера");
    }
}

// The element may also be a book name: Dispatch looks up the pair of book and action first, then
// the pair of request element and action. Registering the same pair again replaces the earlier
// handler.
void TAppServer::RegisterAction(const std::string& element, const std::string& action, TActionHandler handler)
{
    FHandlers[{element, action}] = std::move(handler);
}

// Parses the text now, so that a malformed reply fails at the call that sets it and not at some
// later request. Several hooks for one action are used up in the order they were added.
void TAppServer::ReplyOnce(const std::string& element, const std::string& action, const std::string& xml)
{
    pugi::xml_document doc;
    const pugi::xml_node reply = ParseElement(doc, xml, "Неверный ответ");
    FHooks.push_back({element, action, ElementText(reply), false});
}

void TAppServer::FailOnce(const std::string& element, const std::string& action, const std::string& text)
{
    if (text.empty())
        throw EAppServerError("Не указан текст ошибки для " + RequestName(element, action));
    FHooks.push_back({element, action, text, true});
}

// Lowering the limit drops the oldest requests at once and counts them as dropped. A limit of 0
// empties the log and stops further logging.
void TAppServer::KeepRequests(std::size_t limit)
{
    FRequestLimit = limit;
    while (FRequests.size() > FRequestLimit) {
        FRequests.pop_front();
        ++FDroppedRequests;
    }
}

void TAppServer::LogRequest(const std::string& requestXml)
{
    // With logging off, requests are not counted as dropped either.
    if (FRequestLimit == 0)
        return;
    // Makes room first, so the log never exceeds the limit. With a limit of 2 and A, B kept,
    // logging C drops A, raises the dropped count by one and leaves B, C.
    if (FRequests.size() >= FRequestLimit) {
        FRequests.pop_front();
        ++FDroppedRequests;
    }
    FRequests.push_back(requestXml);
}

// Hands over the log and starts afresh, the dropped count included, so a caller who wants that
// count must read it before this call.
std::vector<std::string> TAppServer::TakeRequests()
{
    std::vector<std::string> requests(std::make_move_iterator(FRequests.begin()),
                                      std::make_move_iterator(FRequests.end()));
    FRequests.clear();
    FDroppedRequests = 0;
    return requests;
}

std::string TAppServer::Dispatch(pugi::xml_node request)
{
    const std::string element = request.name();
    const std::string action = request.attribute("action").value();
    // For elements other than REFERENCE and DATASTORE the book stays equal to the element, and the
    // comparisons of book with element below use that to skip the lookups meant for books.
    std::string book = element;
    if (element == "REFERENCE")
        book = request.attribute("ref_name").value();
    else if (element == "DATASTORE")
        book = request.attribute("provider").value();
    // What is stored must read back: the module's parser refuses text that is not UTF-8.
    if (element == "TASK") {
        // The children are checked as each is dispatched.
        for (const pugi::xml_attribute a : request.attributes())
            if (!IsUtf8Text(a.name()) || !IsUtf8Text(a.value()))
                throw EAppServerError("Текст не в кодировке UTF-8: запрос TASK, атрибут " + Excerpt(a.name(), 100));
    } else {
        // The name ends up in the error text, so a book name that is itself not UTF-8 gives way to
        // the element name.
        CheckUtf8(request, book.empty() || !IsUtf8Text(book) ? element : book);
    }

    // Hooks outrank everything else, TASK included. A hook matches by request element or by book
    // name, so one set for BUDGET answers a REFERENCE with ref_name="BUDGET". The book is compared
    // as the request wrote it, before aliases are resolved.
    for (auto it = FHooks.begin(); it != FHooks.end(); ++it) {
        if (it->Action != action || (it->Element != element && (book.empty() || it->Element != book)))
            continue;
        // Copied because the erase below destroys the stored hook. Erasing before acting means a
        // hook is used up even when it fails the request and the transaction is rolled back.
        const THook hook = *it;
        FHooks.erase(it);
        if (hook.Fail)
            throw EAppServerError(hook.Text);
        // Goes through CallHandler so that a prepared ERROR reply is raised as an exception, just
        // as one from a real handler.
        return CallHandler([&](pugi::xml_node, TAppServer&) { return hook.Text; }, request);
    }

    if (element == "TASK")
        return DoTask(request);
    // Aliases are resolved one step only: an alias that points to another alias is not followed
    // further. From here on the handler lookup, the store and the error message use the real book
    // name.
    if (const auto alias = FBookAliases.find(book); alias != FBookAliases.end() && book != element)
        book = alias->second;
    // The handler of the specific book goes before the one for the element as a whole, and both go
    // before the built-in store actions, so either can replace those.
    if (book != element && !book.empty())
        if (const auto it = FHandlers.find({book, action}); it != FHandlers.end())
            return CallHandler(it->second, request);
    if (const auto it = FHandlers.find({element, action}); it != FHandlers.end())
        return CallHandler(it->second, request);

    if (element == "REFERENCE" && (action == "get" || action == "insert" || action == "update" || action == "delete" ||
                                   action == "change_parent"))
        return DoReference(request, book, action);
    if (element == "DATASTORE" && action == "load")
        return DoDataStore(request, book, action);
    // DoSystem either replies or throws, so a SYSTEM request never reaches DoDefault.
    if (element == "SYSTEM")
        return DoSystem(request, action);
    if (auto reply = DoDefault(request, book, action))
        return *reply;

    std::string message = "Неизвестный запрос: " + RequestName(element, action);
    if (element == "REFERENCE" || element == "DATASTORE")
        message += (element == "REFERENCE" ? " ref_name=" : " provider=") + Quote(book);
    throw EAppServerError(message);
}

// The handler's text is parsed and written out again, so only a well-formed element can enter the
// reply. An ERROR element becomes an exception: a handler that reports failure as text still rolls
// back its writes and stops the TASK around it.
std::string TAppServer::CallHandler(const TActionHandler& handler, pugi::xml_node request)
{
    const std::string text = handler(request, *this);
    pugi::xml_document doc;
    const pugi::xml_node reply = ParseElement(doc, text, "Неверный ответ сервера");
    if (std::string_view(reply.name()) == "ERROR")
        throw EAppServerError(reply.attribute("MESSAGE").value());
    return ElementText(reply);
}

// Runs the children in document order and joins their replies in the same order, without any mark
// of which is which. The first failure propagates, so no partial RESULT is returned. A nested TASK
// puts its own RESULT inside the outer one.
std::string TAppServer::DoTask(pugi::xml_node task)
{
    std::string replies;
    for (const pugi::xml_node child : task.children())
        if (child.type() == pugi::node_element)
            replies += Dispatch(child);
    return replies.empty() ? std::string("<RESULT/>") : "<RESULT>" + replies + "</RESULT>";
}

std::string TAppServer::DoReference(pugi::xml_node request, const std::string& book, const std::string& action)
{
    CheckBook(book);
    const pugi::xml_node record = FirstElement(request);
    if (action == "insert" || action == "update") {
        if (!record)
            throw EAppServerError("В запросе нет записи: " + RequestName("REFERENCE", action) +
                                  " ref_name=" + Quote(book));
        return ResultReply(action == "insert" ? InsertRecord(book, record) : UpdateRecord(book, record));
    }
    // get and delete name the record on the request, or on a record element inside it.
    const pugi::xml_node key = (!request.attribute("ID") && record) ? record : request;
    const std::int64_t id = IntAttr(key, "ID", book);
    // Reading needs no version; the actions below change the record and must name the version they
    // saw.
    if (action == "get") {
        const auto found = FindRecord(book, id);
        if (!found)
            throw EAppServerError(NotFound(book, id));
        return found->Xml();
    }
    if (!key.attribute("VERSION") || !*key.attribute("VERSION").value())
        throw EAppServerError("Не указана версия записи: " + book + " ID=" + std::to_string(id));
    const std::int64_t version = IntAttr(key, "VERSION", book);
    // A missing PARENT_ID reads as an empty string, which ChangeParent takes as a move to the top
    // level.
    if (action == "change_parent")
        return ResultReply(ChangeParent(book, id, version, key.attribute("PARENT_ID").value()));
    DeleteRecord(book, id, version);
    // Nothing remains to be read back, so the reply repeats the version that was deleted.
    return ResultReply({id, version});
}

std::string TAppServer::DoDataStore(pugi::xml_node request, const std::string& book, const std::string&)
{
    CheckBook(book);
    // A book without a registered row load is served straight from the store; otherwise its load
    // feeds the rows through the visitor below and they are wrapped the same way.
    if (!FRowLoads.count(book))
        return StoreLoad(book, request);
    std::string rows;
    const std::int64_t count = BookRows(book, request,
                                        [&rows](std::string_view row) {
                                            rows += row;
                                            return true;
                                        },
                                        {});
    // The count is what the load reports, not the number of rows in the text. For a paged load
    // from the store it is the total of matching rows, so an empty page can still carry a positive
    // RECORD_COUNT.
    const std::string head = "<DATA RECORD_COUNT=\"" + std::to_string(count) + "\"";
    return rows.empty() ? head + "/>" : head + ">" + rows + "</DATA>";
}

void TAppServer::RegisterRowLoad(const std::string& book, TRowLoad load)
{
    FRowLoads[book] = std::move(load);
}

void TAppServer::RegisterBookAlias(const std::string& alias, const std::string& book)
{
    FBookAliases[alias] = book;
}

// A registered load takes over completely, including paging and PARAM filters. The plain store
// load gets no extra filter, so each PARAM is matched against the row text.
std::int64_t TAppServer::BookRows(const std::string& book, pugi::xml_node request, const TRowVisit& visit,
                                  const TRowCount& expect)
{
    if (const auto it = FRowLoads.find(book); it != FRowLoads.end())
        return it->second(request, *this, visit, expect);
    return StoreLoadRows(book, request, visit, {}, {}, expect);
}

std::string TAppServer::DoSystem(pugi::xml_node request, const std::string& action)
{
    if (action == "get_session") {
        const TSession s = Session();
        std::string out = "<SESSION";
        out += AttrText("USER_ID", std::to_string(s.UserId));
        out += AttrText("USER_NAME", s.UserName);
        out += AttrText("BUDGET_ID", std::to_string(s.BudgetId));
        std::string budgetName;
        if (s.BudgetId != 0)
            if (const auto budget = FindRecord("BUDGET", s.BudgetId)) {
                pugi::xml_document doc;
                budgetName = ParseElement(doc, budget->Attrs, "BUDGET").attribute("CAPTION").value();
            }
        out += AttrText("BUDGET_NAME", budgetName);
        out += AttrText("WORK_DATE", s.WorkDate);
        // Year 0 means that none is known and is sent as an empty attribute.
        out += AttrText("FINYEAR", s.FinYear ? std::to_string(s.FinYear) : std::string());
        out += AttrText("PREFIX", std::to_string(s.Prefix));
        return out + "/>";
    }
    // Element names and SQL are constants from the calls below; only the stored values go through
    // AttrText.
    const auto list = [&](const char* sql, const char* element, bool withValue) {
        std::string out;
        TStatement st(*FDb, sql);
        while (st.Step()) {
            out += "<";
            out += element;
            out += AttrText("NAME", st.TextView(0));
            if (withValue)
                out += AttrText("VALUE", st.TextView(1));
            out += "/>";
        }
        return out.empty() ? std::string("<DATA/>") : "<DATA>" + out + "</DATA>";
    };
    if (action == "get_params")
        return list("SELECT name, value FROM sysparam ORDER BY name", "PARAM", true);
    if (action == "get_rights")
        return list("SELECT name FROM sysright ORDER BY name", "RIGHT", false);
    if (action == "get_abilities")
        return list("SELECT name FROM ability ORDER BY name", "ABILITY", false);
    if (action == "get_access") {
        return OneAttrReply("RESULT", "LEVEL", std::to_string(AccessLevel(request.attribute("OBJECT").value())));
    }
    if (action == "load_layout" || action == "save_layout") {
        const std::string key = request.attribute("KEY").value();
        if (key.empty())
            throw EAppServerError("Не указан ключ раскладки: " + RequestName("SYSTEM", action));
        // Layouts are kept per user, so the same key holds a separate layout for each of them, and
        // switching the session's user switches layouts.
        const std::int64_t user = Session().UserId;
        if (action == "load_layout") {
            TStatement st(*FDb, "SELECT value FROM layout WHERE user_id = ? AND key = ?");
            st.Bind(1, user).Bind(2, key);
            // A layout never saved and one saved as empty look the same to the client.
            return OneAttrReply("RESULT", "VALUE", st.Step() ? st.Text(0) : std::string());
        }
        TStatement st(*FDb, "INSERT OR REPLACE INTO layout(user_id, key, value) VALUES (?, ?, ?)");
        st.Bind(1, user).Bind(2, key).Bind(3, std::string_view(request.attribute("VALUE").value()));
        st.Exec();
        return "<RESULT/>";
    }
    throw EAppServerError("Неизвестный запрос: " + RequestName("SYSTEM", action));
}

// ------------------------------------------------------------------ records

std::optional<TRecord> TAppServer::FindRecord(const std::string& book, std::int64_t id)
{
    TStatement st(*FDb, "SELECT version, attrs, children FROM record WHERE book = ? AND id = ?");
    st.Bind(1, book).Bind(2, id);
    if (!st.Step())
        return std::nullopt;
    return TRecord{book, id, st.Int(0), st.Text(1), st.Text(2)};
}

void TAppServer::StoreRecord(const std::string& book, std::int64_t id, std::int64_t version, const std::string& attrs,
                             const std::string& children)
{
    TStatement st(*FDb, "INSERT INTO record(book, id, version, attrs, children) VALUES (?, ?, ?, ?, ?)");
    st.Bind(1, book).Bind(2, id).Bind(3, version).Bind(4, attrs).Bind(5, children);
    st.Exec();
}

// Negative IDs mark nested elements that are not saved yet, and each gets its own new ID. A
// missing, unreadable, zero or positive ID is left as it is. The tree is changed in place, so
// callers pass a copy.
void TAppServer::AssignNestedIds(pugi::xml_node node)
{
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (pugi::xml_attribute id = child.attribute("ID")) {
            const auto value = ParseInt64(id.value());
            if (value && *value < 0)
                id.set_value(std::to_string(NewId()).c_str());
        }
        AssignNestedIds(child);
    }
}

TSaved TAppServer::InsertRecord(const std::string& book, pugi::xml_node element)
{
    CheckBook(book);
    // Whole or not at all, also for a handler that goes on after a refusal.
    TTransaction tx(*FDb);
    // Stays 0 when the ID is missing or empty. Zero and negative values then take the same path as
    // no ID and get a generated one; only a positive ID is kept, provided it is free in this book.
    std::int64_t id = 0;
    if (const pugi::xml_attribute attr = element.attribute("ID"); attr && *attr.value())
        id = IntAttr(element, "ID", book);
    if (id > 0) {
        if (FindRecord(book, id))
            throw EAppServerError("Запись с таким ID уже существует: " + book + " ID=" + std::to_string(id));
    } else {
        id = NewId();
    }
    // pugixml nodes are handles into a shared document, so taking the element by value does not
    // protect it. Without the copy, AssignNestedIds would rewrite the caller's tree.
    pugi::xml_document copy;
    const pugi::xml_node record = copy.append_copy(element);
    AssignNestedIds(record);
    StoreRecord(book, id, 1, RowText(record, id, 1), ChildrenText(record));
    tx.Commit();
    return {id, 1};
}

// Replaces the whole record: attributes and children absent from the element are gone afterwards,
// so a caller changing one field must start from the stored record. The version guards against
// lost updates: of two users who both read version 3, the first saves version 4 and the second is
// refused.
TSaved TAppServer::UpdateRecord(const std::string& book, pugi::xml_node element)
{
    CheckBook(book);
    TTransaction tx(*FDb);
    const std::int64_t id = IntAttr(element, "ID", book);
    const auto stored = FindRecord(book, id);
    if (!stored)
        throw EAppServerError(NotFound(book, id));
    if (!element.attribute("VERSION") || !*element.attribute("VERSION").value())
        throw EAppServerError("Не указана версия записи: " + book + " ID=" + std::to_string(id));
    const std::int64_t version = IntAttr(element, "VERSION", book);
    if (version != stored->Version)
        throw EAppServerError(kStaleVersion);
    // Adding one to the largest 64-bit value would overflow, so such a record can no longer be
    // updated.
    if (version == std::numeric_limits<std::int64_t>::max())
        throw EAppServerError("Версия записи достигла предела: " + book + " ID=" + std::to_string(id));
    pugi::xml_document copy;
    const pugi::xml_node record = copy.append_copy(element);
    AssignNestedIds(record);
    const std::int64_t next = version + 1;
    TStatement st(*FDb, "UPDATE record SET version = ?, attrs = ?, children = ? "
                        "WHERE book = ? AND id = ? AND version = ?");
    st.Bind(1, next).Bind(2, RowText(record, id, next)).Bind(3, ChildrenText(record));
    st.Bind(4, book).Bind(5, id).Bind(6, version);
    st.Exec();
    // The WHERE clause repeats the version, so a row that no longer matches gives 0 changes, which
    // is reported in the same words as the check above.
    if (FDb->Changes() != 1)
        throw EAppServerError(kStaleVersion);
    tx.Commit();
    return {id, next};
}

TSaved TAppServer::ChangeParent(const std::string& book, std::int64_t id, std::int64_t version,
                                const std::string& parentId)
{
    // Compared here although UpdateRecord checks again, so a stale request fails before the walk
    // up the tree.
    const auto stored = FindRecord(book, id);
    if (!stored)
        throw EAppServerError(NotFound(book, id));
    if (version != stored->Version)
        throw EAppServerError(kStaleVersion);
    if (!parentId.empty()) {
        // The new parent must exist and must not lie below the record itself.
        std::int64_t at = IntText(parentId, "PARENT_ID", book);
        // Walks from the new parent to the root. With 12 under 11 and 11 under 10, moving 10 under
        // 12 visits 12, 11 and then 10 itself and is refused. The depth bound ends the walk should
        // the stored parents already form a loop. A parent of 0 or an empty one is the top.
        for (int depth = 0; at != 0; ++depth) {
            if (at == id || depth > 100000)
                throw EAppServerError("Запись нельзя перенести в её собственную ветвь: " + book +
                                      " ID=" + std::to_string(id));
            const auto parent = FindRecord(book, at);
            if (!parent)
                throw EAppServerError(NotFound(book, at));
            pugi::xml_document row;
            const pugi::xml_node element = ParseElement(row, parent->Attrs, "Неверная запись");
            const std::string up = element.attribute("PARENT_ID").value();
            at = up.empty() ? 0 : IntText(up, "PARENT_ID", book);
        }
    }
    pugi::xml_document doc;
    // Starts from the full stored text, children, ID and VERSION included, because UpdateRecord
    // keeps only what it is given.
    pugi::xml_node record = ParseElement(doc, stored->Xml(), "Неверная запись");
    if (pugi::xml_attribute attr = record.attribute("PARENT_ID"))
        attr.set_value(parentId.c_str());
    else
        record.append_attribute("PARENT_ID").set_value(parentId.c_str());
    return UpdateRecord(book, record);
}

void TAppServer::DeleteRecord(const std::string& book, std::int64_t id, std::int64_t version)
{
    CheckBook(book);
    const auto stored = FindRecord(book, id);
    if (!stored)
        throw EAppServerError(NotFound(book, id));
    if (version != stored->Version)
        throw EAppServerError(kStaleVersion);
    // The version is tested once more in the statement itself, so a row with another version would
    // not be deleted.
    TStatement st(*FDb, "DELETE FROM record WHERE book = ? AND id = ? AND version = ?");
    st.Bind(1, book).Bind(2, id).Bind(3, version);
    st.Exec();
}

std::int64_t TAppServer::RecordCount(const std::string& book)
{
    TStatement st(*FDb, "SELECT count(*) FROM record WHERE book = ?");
    st.Bind(1, book);
    // An aggregate without GROUP BY always yields one row, so the result of Step needs no test.
    st.Step();
    return st.Int(0);
}

void TAppServer::ForEachRow(const std::string& book, const std::function<bool(pugi::xml_node row)>& visit,
                            const std::vector<std::pair<std::string, std::string>>& equal)
{
    // No stored row can carry such an attribute, so a condition on it matches nothing and the
    // store is not asked.
    for (const auto& pair : equal)
        if (!CanBeAttrName(pair.first))
            return;
    // A keyed attribute names the candidates (an identifying one before a
    // reference, which many records share); the text test decides.
    const auto keyed = std::find_if(equal.begin(), equal.end(), [](const auto& pair) {
        return IsKeyedTopName(pair.first) && !IsKeyedReference(pair.first);
    });
    const auto reference =
        std::find_if(equal.begin(), equal.end(), [](const auto& pair) { return IsKeyedReference(pair.first); });
    // May still be the end of the list; then no condition is keyed and all rows of the book are
    // scanned.
    const auto by = keyed != equal.end() ? keyed : reference;
    std::string sql = by != equal.end() ? "SELECT r.attrs FROM record_key k CROSS JOIN record r ON r.seq = k.seq "
                                          "WHERE k.key = ?1 AND r.book = ?2"
                                        : "SELECT attrs FROM record WHERE book = ?2";
    // Each condition is searched as literal text such as ID="5" with its leading space, which
    // keeps it from matching inside PARENT_ID="5". The comparison is textual, so "5" does not find
    // "05". Numbering starts at ?3 in both forms of the query because ?1 is kept for the key and
    // ?2 for the book.
    for (std::size_t i = 0; i < equal.size(); ++i)
        sql += by != equal.end() ? " AND instr(r.attrs, ?" + std::to_string(i + 3) + ") > 0"
                                 : " AND instr(attrs, ?" + std::to_string(i + 3) + ") > 0";
    // Both forms list rows by seq, so the choice of a key does not change the order a visitor
    // sees.
    sql += by != equal.end() ? " ORDER BY k.seq" : " ORDER BY seq";
    TStatement st(*FDb, sql);
    if (by != equal.end())
        st.Bind(1, RecordKey(AttrText(by->first, by->second)));
    st.Bind(2, book);
    int index = 3;
    for (const auto& [name, value] : equal)
        st.Bind(index++, AttrText(name, value));
    // One document is reused for all rows, so the node given to visit is valid only during that
    // call; a visitor that needs it later must copy it.
    pugi::xml_document doc;
    while (st.Step()) {
        const std::string_view attrs = st.TextView(0);
        if (!doc.load_buffer(attrs.data(), attrs.size()))
            throw EAppServerError("Повреждена запись справочника " + book);
        if (!visit(doc.document_element()))
            break;
    }
}

// PARAMs named in ownParams are left out of the text test, so accept has to judge them itself or
// they have no effect on the result.
std::string TAppServer::StoreLoad(const std::string& book, pugi::xml_node request,
                                  const std::set<std::string>& ownParams, const TRowFilter& accept)
{
    std::string rows;
    const std::int64_t count = StoreLoadRows(
        book, request,
        [&rows](std::string_view row) {
            rows += row;
            return true;
        },
        ownParams, accept);
    const std::string head = "<DATA RECORD_COUNT=\"" + std::to_string(count) + "\"";
    return rows.empty() ? head + "/>" : head + ">" + rows + "</DATA>";
}

// NotRows means that nothing has been done: the request is not logged and no hook is used up, so
// the caller can pass the same text to Handle. After Failed or Stopped the visitor may already
// have received rows, which the caller must not take for a complete load.
TAppServer::TRowsReply TAppServer::HandleRows(const std::string& requestXml,
                                              const std::function<bool(std::string_view row)>& visit,
                                              std::string& reply, const std::function<void(std::int64_t rows)>& expect)
{
    reply.clear();
    try {
        pugi::xml_document doc;
        // Text that cannot be parsed is left to Handle, which produces the proper error reply.
        if (!doc.load_buffer(requestXml.data(), requestXml.size()))
            return TRowsReply::NotRows;
        const pugi::xml_node request = doc.document_element();
        const std::string element = request.name();
        const std::string action = request.attribute("action").value();
        const std::string book = request.attribute("provider").value();
        // Only the built-in store load hands its rows out; a hook or a
        // book's own load answers as text.
        if (element != "DATASTORE" || action != "load" || FHandlers.count({book, action}) ||
            FHandlers.count({element, action}))
            return TRowsReply::NotRows;
        // Only looks for a matching hook without taking it, so it is still there when Handle gets
        // the request.
        for (const THook& hook : FHooks)
            if (hook.Action == action && (hook.Element == element || (!book.empty() && hook.Element == book)))
                return TRowsReply::NotRows;
        // Logged only once it is certain that the request is answered here; earlier, a request
        // passed on to Handle would be logged twice.
        LogRequest(requestXml);
        // A write transaction although this is a read: with it held nobody else can commit, so the
        // extra connections in StoreLoadRows see the same rows that were counted here.
        TTransaction tx(*FDb);
        // Lowers the flag on every way out, exceptions included, so a load started outside this
        // call never takes the parallel path by mistake.
        struct TShared {
            bool& F;
            TShared(bool& f, bool on) : F(f) { F = on; }
            ~TShared() { F = false; }
        } shared(FSharedSnapshot, tx.Owner());
        FChangesAtLoad = FDb->TotalChanges();
        CheckBook(book);
        bool stopped = false;
        const std::int64_t count = BookRows(
            book, request,
            [&](std::string_view row) {
                stopped = !visit(row);
                return !stopped;
            },
            expect);
        // The visitor ended the load itself, so the reply stays empty and the transaction is left
        // uncommitted.
        if (stopped)
            return TRowsReply::Stopped;
        tx.Commit();
        // Only the head of the reply, since the rows have already gone to visit.
        reply = "<DATA RECORD_COUNT=\"" + std::to_string(count) + "\"/>";
        return TRowsReply::Rows;
    } catch (const std::exception& e) {
        reply = ErrorReply(e.what());
    } catch (...) {
        reply = ErrorReply("Внутренняя ошибка сервера");
    }
    return TRowsReply::Failed;
}

// Returns the number of matching rows in total while visit gets just the requested page. If the
// visitor stops a filtered load, the count covers only the rows passed before that point.
std::int64_t TAppServer::StoreLoadRows(const std::string& book, pugi::xml_node request,
                                       const std::function<bool(std::string_view row)>& visit,
                                       const std::set<std::string>& ownParams, const TRowFilter& accept,
                                       const std::function<void(std::int64_t rows)>& expect)
{
    // -1 stands for no limit, which SQLite's LIMIT understands as well. A packet_size of 0 or
    // below is turned into it, whereas text that is not a number is an error.
    std::int64_t packet = -1;
    std::int64_t offset = 0;
    if (const std::string_view text = request.attribute("packet_size").value(); !text.empty()) {
        const auto value = ParseInt64(text);
        if (!value)
            throw EAppServerError("Неверный размер пакета: " + Quote(text));
        packet = *value > 0 ? *value : -1;
    }
    if (const std::string_view text = request.attribute("offset").value(); !text.empty()) {
        const auto value = ParseInt64(text);
        if (!value || *value < 0)
            throw EAppServerError("Неверное смещение пакета: " + Quote(text));
        offset = *value;
    }
    std::vector<std::string> needles;
    bool matchesNothing = false;
    // A keyed attribute names the candidates (an identifying one before a reference).
    std::optional<std::size_t> byKey;
    bool byIdentifying = false;
    for (const pugi::xml_node param : request.children("PARAM")) {
        const std::string name = param.attribute("NAME").value();
        const std::string value = param.attribute("VALUE").value();
        // A PARAM with an empty VALUE does not filter; it does not ask for rows whose attribute is
        // empty.
        if (!value.empty() && !ownParams.count(name)) {
            // No row has an attribute of a name no attribute can have.
            if (!CanBeAttrName(name))
                matchesNothing = true;
            const bool identifying = IsKeyedTopName(name) && !IsKeyedReference(name);
            // The first reference found serves until an identifying attribute turns up, and the
            // first identifying one then stays. The index is taken before the push below, so it
            // points at the text about to be added.
            if (IsKeyedTopName(name) && (!byKey || (identifying && !byIdentifying))) {
                byKey = needles.size();
                byIdentifying = identifying;
            }
            needles.push_back(AttrText(name, value));
        }
    }
    if (matchesNothing)
        return 0;

    std::int64_t count = 0;
    // With nothing to filter by, the total is known before the first row is read. This is also the
    // only branch that calls expect.
    if (!accept && needles.empty()) {
        // The book's index answers both the count and the page.
        TStatement countSt(*FDb, "SELECT count(*) FROM record WHERE book = ?");
        countSt.Bind(1, book);
        countSt.Step();
        count = countSt.Int(0);
        if (expect) {
            // The rows the visitor will get: of 250 rows with offset 200 and packet 100 it is 50,
            // and with offset 300 it is 0, not a negative number.
            const std::int64_t left = std::max<std::int64_t>(0, count - offset);
            expect(packet < 0 ? left : std::min(left, packet));
        }
        // (A book's own load that wrote something first reads it on this connection.)
        if (packet < 0 && offset == 0 && count >= FParallelFrom && FReaders > 0 && FSharedSnapshot &&
            FDb->TotalChanges() == FChangesAtLoad && !FDb->Path().empty()) {
            // seq is numbered across all books, so the span from first to last may hold many rows
            // of others. The reader therefore also gets the book and the count.
            TStatement first(*FDb, "SELECT min(seq) FROM record WHERE book = ?");
            TStatement last(*FDb, "SELECT max(seq) FROM record WHERE book = ?");
            first.Bind(1, book).Step();
            last.Bind(1, book).Step();
            TSpanReader reader(FDb->Path(), book, first.Int(0), last.Int(0), count, FReaders, IsOneRowElement);
            std::string_view attrs;
            std::int64_t id = 0, read = 0;
            bool good = true;
            while (reader.Next(attrs, id, good)) {
                if (!good)
                    throw EAppServerError("Повреждена запись справочника " + book + " ID=" + std::to_string(id));
                ++read;
                // A visitor that stops early leaves rows unread, so this returns before the
                // comparison of read with count.
                if (!visit(attrs))
                    return count;
            }
            // Nobody can commit while the write lock is held: the readers saw the rows counted.
            if (read != count)
                throw EAppServerError("Строки справочника " + book + " изменились во время чтения");
            return count;
        }
        // The id is selected only to name a damaged row in the error.
        TStatement st(*FDb, "SELECT attrs, id FROM record WHERE book = ? ORDER BY seq LIMIT ? OFFSET ?");
        st.Bind(1, book).Bind(2, packet).Bind(3, offset);
        while (st.Step()) {
            const std::string_view attrs = st.TextView(0);
            if (!IsOneRowElement(attrs))
                throw EAppServerError("Повреждена запись справочника " + book + " ID=" + std::to_string(st.Int(1)));
            if (!visit(attrs))
                break;
        }
    } else {
        // One pass over the matching rows counts them all and keeps the page.
        std::string sql = byKey ? "SELECT r.attrs, r.id FROM record_key k CROSS JOIN record r ON r.seq = k.seq "
                                  "WHERE k.key = ?1 AND r.book = ?2"
                                : "SELECT attrs, id FROM record WHERE book = ?2";
        // Every condition is tested as text, the keyed one too, because the key merely narrows
        // down the candidates.
        for (std::size_t i = 0; i < needles.size(); ++i)
            sql += (byKey ? " AND instr(r.attrs, ?" : " AND instr(attrs, ?") + std::to_string(i + 3) + ") > 0";
        sql += byKey ? " ORDER BY k.seq" : " ORDER BY seq";
        TStatement st(*FDb, sql);
        if (byKey)
            st.Bind(1, RecordKey(needles[*byKey]));
        st.Bind(2, book);
        for (std::size_t i = 0; i < needles.size(); ++i)
            st.Bind(static_cast<int>(i + 3), needles[i]);
        pugi::xml_document doc;
        while (st.Step()) {
            const std::string_view attrs = st.TextView(0);
            if (!IsOneRowElement(attrs))
                throw EAppServerError("Повреждена запись справочника " + book + " ID=" + std::to_string(st.Int(1)));
            // Rows are parsed only when a filter needs to see them; otherwise the text goes
            // through untouched.
            if (accept) {
                if (!doc.load_buffer(attrs.data(), attrs.size()))
                    throw EAppServerError("Повреждена запись справочника " + book);
                if (!accept(doc.document_element()))
                    continue;
            }
            // With offset 10 and packet 5, rows 10 to 14 are visited and the others only counted.
            // Comparing count - offset with packet avoids the sum offset + packet, which could
            // overflow for large values from a request.
            if (count >= offset && (packet < 0 || count - offset < packet) && !visit(attrs))
                break;
            ++count;
        }
    }
    return count;
}

// 0 readers turns parallel reading off. The constructor's own choice is a quarter of the
// processors, at most 3: 8 processors give 2, fewer than 4 give none. The threshold is at least 1
// because an empty book has no first and last seq to split.
void TAppServer::SetParallelReads(std::size_t readers, std::int64_t fromRows)
{
    FReaders = readers;
    FParallelFrom = std::max<std::int64_t>(1, fromRows);
}

std::int64_t TAppServer::ReserveIds(std::int64_t count)
{
    // The server's own sequence of the prefix, not the IDs stored: a record
    // kept with a typed or loaded ID (however large) takes only that ID,
    // which the sequence steps over when it gets there.
    const std::int64_t prefix = SessionPrefix();
    // Cannot overflow, since SessionPrefix returns nothing above kMaxPrefix.
    const std::int64_t base = prefix * kIdRange;
    const std::string name = "ID_SEQUENCE." + std::to_string(prefix);
    // A stored sequence that is missing, unreadable or negative counts as 0, and one too large as
    // the end of the range, so damaged text cannot lead outside the prefix.
    std::int64_t seq = std::clamp<std::int64_t>(ParseInt64(Setting(name, "0")).value_or(0), 0, kIdRange - 1);
    const auto exhausted = [&] {
        return EAppServerError("Исчерпан диапазон идентификаторов префикса " + std::to_string(prefix));
    };
    // Written as a subtraction so that a huge count cannot overflow the comparison.
    if (count < 1 || count > kIdRange - 1 - seq)
        throw exhausted();
    // Asks without naming a book, so a new ID is free in all books at once.
    TStatement taken(*FDb, "SELECT max(id) FROM record WHERE id > ? AND id <= ?");
    // With seq 10 and count 3 the wanted IDs are 11 to 13. If 12 is taken, seq moves to 12 and 13
    // to 15 are tried; if they are free, 15 is stored and base + 13 returned. Taking the largest
    // ID in use skips the whole occupied stretch in one step.
    for (;;) {
        // IDs seq + 1 .. seq + count: free, or start again after the last taken one.
        taken.Bind(1, base + seq).Bind(2, base + seq + count);
        const bool any = taken.Step() && !taken.IsNull(0);
        const std::int64_t last = any ? taken.Int(0) - base : 0;
        // A statement has to be reset before it can be bound again, and its result must be read
        // before that.
        taken.Reset();
        if (!any)
            break;
        seq = last;
        if (count > kIdRange - 1 - seq)
            throw exhausted();
    }
    // Written in the caller's transaction, so a rollback gives the IDs back. IDs of nested
    // elements exist only within children text, which the query above does not search; this stored
    // number alone keeps them from being issued twice.
    SetSetting(name, std::to_string(seq + count));
    return base + seq + 1;
}

std::int64_t TAppServer::NewId()
{
    return ReserveIds(1);
}

// ------------------------------------------------------------------ session

std::string TAppServer::Setting(const std::string& name, const std::string& defaultValue)
{
    TStatement st(*FDb, "SELECT value FROM setting WHERE name = ?");
    st.Bind(1, name);
    return st.Step() ? st.Text(0) : defaultValue;
}

void TAppServer::SetSetting(const std::string& name, const std::string& value)
{
    TStatement st(*FDb, "INSERT OR REPLACE INTO setting(name, value) VALUES (?, ?)");
    st.Bind(1, name).Bind(2, value);
    st.Exec();
}

void TAppServer::SetParam(const std::string& name, const std::string& value)
{
    if (name.empty())
        throw EAppServerError("Не указано имя параметра");
    TStatement st(*FDb, "INSERT OR REPLACE INTO sysparam(name, value) VALUES (?, ?)");
    st.Bind(1, name).Bind(2, value);
    st.Exec();
}

void TAppServer::SetRight(const std::string& name, bool on)
{
    if (name.empty())
        throw EAppServerError("Не указано имя права");
    // Both statements take just the name, and both tolerate repetition: granting twice or removing
    // an absent right changes nothing.
    TStatement st(*FDb, on ? "INSERT OR IGNORE INTO sysright(name) VALUES (?)" : "DELETE FROM sysright WHERE name = ?");
    st.Bind(1, name);
    st.Exec();
}

void TAppServer::SetAbility(const std::string& name, bool on)
{
    if (name.empty())
        throw EAppServerError("Не указано имя возможности");
    TStatement st(*FDb, on ? "INSERT OR IGNORE INTO ability(name) VALUES (?)" : "DELETE FROM ability WHERE name = ?");
    st.Bind(1, name);
    st.Exec();
}

// The object "*" sets the level for objects that have no entry of their own; see AccessLevel.
void TAppServer::SetAccess(const std::string& object, int level)
{
    if (object.empty())
        throw EAppServerError("Не указан объект доступа");
    if (level < 0)
        throw EAppServerError("Неверный уровень доступа к " + Quote(object) + ": " + std::to_string(level));
    TStatement st(*FDb, "INSERT OR REPLACE INTO access(object, level) VALUES (?, ?)");
    st.Bind(1, object).Bind(2, static_cast<std::int64_t>(level));
    st.Exec();
}

void TAppServer::SetBudget(std::int64_t budgetId)
{
    // 0 stands for no budget and is accepted without a lookup. SetUser has no such exception: its
    // user must exist.
    if (budgetId != 0 && !FindRecord("BUDGET", budgetId))
        throw EAppServerError("Бюджет не найден: ID=" + std::to_string(budgetId));
    SetSetting("BUDGET_ID", std::to_string(budgetId));
}

void TAppServer::SetWorkDate(const std::string& date)
{
    SetSetting("WORK_DATE", NormalizeDate(date));
}

void TAppServer::SetUser(std::int64_t userId)
{
    if (!FindRecord("USERS", userId))
        throw EAppServerError("Пользователь не найден: ID=" + std::to_string(userId));
    SetSetting("USER_ID", std::to_string(userId));
}

// Each prefix keeps its own ID sequence, so returning to an earlier prefix continues where that
// one stopped.
void TAppServer::SetPrefix(std::int64_t prefix)
{
    if (prefix < 0 || prefix > kMaxPrefix)
        throw EAppServerError("Неверный префикс установки: " + std::to_string(prefix));
    SetSetting("PREFIX", std::to_string(prefix));
}

// Falls back to prefix 0 when the setting is absent, unreadable or out of range, so ReserveIds can
// rely on the bound.
std::int64_t TAppServer::SessionPrefix()
{
    const std::int64_t prefix = ParseInt64(Setting("PREFIX")).value_or(0);
    return prefix < 0 || prefix > kMaxPrefix ? 0 : prefix;
}

// Read from the settings anew on every call, so changes show at once. A user or budget that is set
// but not stored is no error here: the name stays empty and the year comes from the date.
TSession TAppServer::Session()
{
    TSession s;
    s.UserId = ParseInt64(Setting("USER_ID")).value_or(0);
    s.BudgetId = ParseInt64(Setting("BUDGET_ID")).value_or(0);
    s.WorkDate = Setting("WORK_DATE");
    s.Prefix = SessionPrefix();
    pugi::xml_document doc;
    if (const auto user = FindRecord("USERS", s.UserId)) {
        const pugi::xml_node row = ParseElement(doc, user->Attrs, "USERS");
        s.UserName = row.attribute("NAME").value();
    }
    if (const auto budget = FindRecord("BUDGET", s.BudgetId)) {
        const pugi::xml_node row = ParseElement(doc, budget->Attrs, "BUDGET");
        s.FinYear = YearOrZero(ParseInt64(row.attribute("FINYEAR").value()).value_or(0));
    }
    // Without a year from the budget the working date supplies it: "05.03.2024" from position 6 on
    // is "2024".
    if (s.FinYear == 0 && s.WorkDate.size() == 10)
        s.FinYear = YearOrZero(ParseInt64(s.WorkDate.substr(6)).value_or(0));
    return s;
}

std::string TAppServer::Param(const std::string& name, const std::string& defaultValue)
{
    TStatement st(*FDb, "SELECT value FROM sysparam WHERE name = ?");
    st.Bind(1, name);
    return st.Step() ? st.Text(0) : defaultValue;
}

bool TAppServer::HasRight(const std::string& name)
{
    TStatement st(*FDb, "SELECT 1 FROM sysright WHERE name = ?");
    st.Bind(1, name);
    return st.Step();
}

bool TAppServer::HasAbility(const std::string& name)
{
    TStatement st(*FDb, "SELECT 1 FROM ability WHERE name = ?");
    st.Bind(1, name);
    return st.Step();
}

// The object's own level wins, then that of "*", then 0. An explicit 0 is a value and not an
// absence, so it blocks an object even where "*" grants more.
std::int64_t TAppServer::AccessLevel(const std::string& object)
{
    // Two lookups by key: a list of values or an ordering would make SQLite
    // build temporary tables for every call.
    TStatement st(*FDb, "SELECT coalesce((SELECT level FROM access WHERE object = ?), "
                        "(SELECT level FROM access WHERE object = '*'), 0)");
    st.Bind(1, object);
    return st.Step() ? st.Int(0) : 0;
}

// --------------------------------------------------------------------- data

void TAppServer::LoadDataNode(pugi::xml_node root, const std::string& sourceName, bool savedOnly)
{
    // Replaces data instead of merging it, and deletes before it inserts. It opens no transaction
    // itself, so the caller must hold one or a bad row would leave the book half loaded.
    const std::string rootName = root.name();
    // Always throws, with the source name in front. The code after each check depends on that, for
    // example when it dereferences a parsed value.
    const auto fail = [&](const std::string& message) { throw EAppServerError(sourceName + ": " + message); };
    if (rootName == "DATA") {
        const std::string book = root.attribute("book").value();
        if (!IsXmlName(book))
            fail("неверное имя справочника " + Quote(book));
        // A DATA element without rows therefore empties the book.
        TStatement del(*FDb, "DELETE FROM record WHERE book = ?");
        del.Bind(1, book);
        del.Exec();
        for (const pugi::xml_node row : root.children()) {
            if (row.type() != pugi::node_element)
                continue;
            if (std::string_view(row.name()) != "ROW")
                fail("ожидается элемент ROW, а не " + std::string(row.name()));
            const auto id = ParseInt64(row.attribute("ID").value());
            if (!id)
                fail("запись без ID или с неверным ID: " + Excerpt(ElementText(row), 200));
            // A negative ID is a record not yet saved; 0 is kept, as a stored
            // record of the books that have one.
            if (savedOnly && *id < 0)
                fail("отрицательный ID у сохраненной записи: " + book + " ID=" + std::to_string(*id));
            std::int64_t version = 1;
            if (const std::string_view text = row.attribute("VERSION").value(); !text.empty()) {
                const auto value = ParseInt64(text);
                if (!value || *value < 1)
                    fail("неверная версия записи ID=" + std::to_string(*id));
                version = *value;
            }
            // Caught to add the book and ID, and through fail the source name, so that the faulty
            // row can be found in a large file.
            try {
                CheckUtf8(row, book);
                StoreRecord(book, *id, version, RowText(row, *id, version), ChildrenText(row));
            } catch (const EAppServerError& e) {
                fail(std::string(e.what()) + " (" + book + " ID=" + std::to_string(*id) + ")");
            }
        }
    } else if (rootName == "SYSTEM") {
        FDb->ExecScript("DELETE FROM sysparam; DELETE FROM sysright; DELETE FROM ability; DELETE FROM access;");
        // Only these four settings are reset. The ID sequences and the saved layouts stay, so IDs
        // already issued are not handed out again after a reload.
        for (const char* name : {"USER_ID", "BUDGET_ID", "WORK_DATE", "PREFIX"}) {
            TStatement del(*FDb, "DELETE FROM setting WHERE name = ?");
            del.Bind(1, std::string_view(name));
            del.Exec();
        }
        // An attribute that is absent leaves its setting unset after the deletion above. User and
        // budget are not looked up here, unlike in SetUser and SetBudget, so their books may be
        // loaded later.
        for (const char* name : {"USER_ID", "BUDGET_ID", "PREFIX"})
            if (const pugi::xml_attribute a = root.attribute(name)) {
                const auto value = ParseInt64(a.value());
                if (!value || *value < 0 || (std::string_view(name) == "PREFIX" && *value > kMaxPrefix))
                    fail("неверное значение " + std::string(name) + ": " + Quote(a.value()));
                SetSetting(name, std::to_string(*value));
            }
        if (const pugi::xml_attribute a = root.attribute("WORK_DATE")) {
            try {
                SetSetting("WORK_DATE", NormalizeDate(a.value()));
            } catch (const EAppServerError& e) {
                fail(e.what());
            }
        }
        for (const pugi::xml_node item : root.children()) {
            if (item.type() != pugi::node_element)
                continue;
            const std::string kind = item.name();
            // ACCESS is the one item that carries its name in OBJECT.
            const std::string name = item.attribute(kind == "ACCESS" ? "OBJECT" : "NAME").value();
            if (name.empty())
                fail("элемент " + kind + " без имени");
            if (kind == "PARAM") {
                SetParam(name, item.attribute("VALUE").value());
            } else if (kind == "RIGHT") {
                SetRight(name, true);
            } else if (kind == "ABILITY") {
                SetAbility(name, true);
            } else if (kind == "ACCESS") {
                const auto level = ParseInt64(item.attribute("LEVEL").value());
                // The upper bound makes the cast to int below lossless.
                if (!level || *level < 0 || *level > std::numeric_limits<int>::max())
                    fail("неверный уровень доступа к " + Quote(name));
                SetAccess(name, static_cast<int>(*level));
            } else {
                fail("неизвестный элемент " + kind);
            }
        }
    } else {
        fail("неизвестный корневой элемент " + rootName + " (ожидается DATA или SYSTEM)");
    }
}

void TAppServer::LoadDataText(const std::string& text, const std::string& sourceName)
{
    pugi::xml_document doc;
    const pugi::xml_node root = ParseElement(doc, text, sourceName.c_str());
    TTransaction tx(*FDb);
    // Unlike the directory and sample loads, this one accepts records with negative IDs.
    LoadDataNode(root, sourceName, false);
    tx.Commit();
}

void TAppServer::LoadDataDir(const std::string& dir)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        throw EAppServerError("Каталог данных не найден: " + dir);
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".xml")
            files.push_back(entry.path());
    if (ec)
        throw EAppServerError("Не удалось прочитать каталог данных " + dir + ": " + ec.message());
    if (files.empty())
        throw EAppServerError("В каталоге " + dir + " нет файлов данных (*.xml)");
    // Directory order is unspecified. Sorting makes the result repeatable, which matters when two
    // files name the same book, because the later one replaces the earlier.
    std::sort(files.begin(), files.end());
    // One transaction covers all files, so an error in the last one also undoes the first.
    TTransaction tx(*FDb);
    for (const fs::path& file : files) {
        const std::string text = ReadFile(file);
        pugi::xml_document doc;
        const pugi::xml_node root = ParseElement(doc, text, file.string().c_str());
        LoadDataNode(root, file.filename().string(), true);
    }
    tx.Commit();
}

void TAppServer::LoadSampleData()
{
    // The constructor calls this inside its own transaction, so the schema and the samples stand
    // or fall together.
    TTransaction tx(*FDb);
    for (const TSampleFile& file : SampleFiles()) {
        const std::string name(file.Name);
        pugi::xml_document doc;
        LoadDataNode(ParseElement(doc, file.Text, name.c_str()), name, true);
    }
    tx.Commit();
}

// Also removes the ID sequences, so numbering starts again from 1 within the prefix. The tables
// themselves, registered handlers and waiting hooks are left in place.
void TAppServer::ClearData()
{
    TTransaction tx(*FDb);
    FDb->ExecScript("DELETE FROM record; DELETE FROM setting; DELETE FROM sysparam; DELETE FROM sysright;"
                    "DELETE FROM ability; DELETE FROM access; DELETE FROM layout;");
    tx.Commit();
}

} // namespace appserver

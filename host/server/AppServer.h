// The host's embedded application server: answers the module's XML requests
// from records kept in SQLite (a file, or memory by default).
//
// Records of every book live in one generic table: the book's name is a
// column value, each record is kept as the text of its attributes (as the
// `<ROW .../>` a store load answers) and the text of its detail containers.
// Every request runs in one transaction; a refused request changes nothing.
#pragma once

#include "host/server/AppServerError.h"
#include "host/server/Sqlite.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

namespace appserver {

class TAppServer;

// A book-specific action: gets the request element and the server, returns
// the reply element as text. Refuses by throwing (EAppServerError or any
// std::exception: its text becomes the ERROR message); returning an ERROR
// element refuses as well. Either way the request's changes are rolled back.
using TActionHandler = std::function<std::string(pugi::xml_node request, TAppServer& server)>;
// A book's own store load that hands its rows on one by one (each row
// element's text to `visit`, until it answers false; `expect` as for
// StoreLoadRows) and answers RECORD_COUNT: it serves both the text answer
// and the row form.
using TRowVisit = std::function<bool(std::string_view row)>;
using TRowCount = std::function<void(std::int64_t rows)>;
using TRowLoad = std::function<std::int64_t(pugi::xml_node request, TAppServer& server, const TRowVisit& visit,
                                            const TRowCount& expect)>;

// Row test for store loads and scans: the row element carries the stored
// record's attributes.
using TRowFilter = std::function<bool(pugi::xml_node row)>;

struct TSaved {
    std::int64_t Id = 0;
    std::int64_t Version = 0;
};

struct TRecord {
    std::string Book;
    std::int64_t Id = 0;
    std::int64_t Version = 0;
    std::string Attrs;    // "<ROW ID=... VERSION=... .../>"
    std::string Children; // the detail containers, as text
    // The record element named after the book, with its detail containers.
    std::string Xml() const;
};

struct TSession {
    std::int64_t UserId = 0;
    std::string UserName;
    std::int64_t BudgetId = 0;
    std::string WorkDate; // dd.mm.yyyy
    int FinYear = 0;
    std::int64_t Prefix = 0;
};

class TAppServer {
public:
    // `dbPath` empty: a private database in memory. A database whose schema
    // is new is created and, when `seedSampleData`, filled with the sample
    // data built into the server (the files of host/data).
    explicit TAppServer(const std::string& dbPath = {}, bool seedSampleData = true);
    ~TAppServer();
    TAppServer(const TAppServer&) = delete;
    TAppServer& operator=(const TAppServer&) = delete;

    // One request element in, one reply element out. Never throws: a failure
    // answers <ERROR MESSAGE="..."/> and leaves the data as it was.
    std::string Handle(const std::string& requestXml);

    // Book-specific actions. `element` is a book's name: the handler answers
    // elements of that name, REFERENCE requests with that ref_name and
    // DATASTORE requests with that provider, for the given action. A later
    // registration replaces an earlier one (and the built-in default).
    void RegisterAction(const std::string& element, const std::string& action, TActionHandler handler);
    // The built-in store load of a book, row by row (a RegisterAction for
    // its "load" still comes first).
    void RegisterRowLoad(const std::string& book, TRowLoad load);
    // Another name of a book (a ref_name or provider): its requests read and
    // change the book's records. A hook given for the other name still
    // answers first.
    void RegisterBookAlias(const std::string& alias, const std::string& book);

    // Test hooks. `element` matches like RegisterAction's (element name,
    // ref_name or provider); each hook serves one request, first come first
    // served. ReplyOnce's XML must be one well-formed element.
    void ReplyOnce(const std::string& element, const std::string& action, const std::string& xml);
    void FailOnce(const std::string& element, const std::string& action, const std::string& text);
    // The request log (what Handle and HandleRows receive): kept only when
    // asked for, and then only the latest `limit` texts, so that a long run
    // of requests does not grow the server; 0 (the default) keeps none.
    void KeepRequests(std::size_t limit);
    // The request texts kept since the last call, in order.
    std::vector<std::string> TakeRequests();
    // The requests received since the last TakeRequests that the log's
    // limit left out (the earliest ones).
    std::size_t DroppedRequests() const { return FDroppedRequests; }

    // Session values, as the host sets them. Unknown users or budgets are refused.
    void SetParam(const std::string& name, const std::string& value);
    void SetRight(const std::string& name, bool on = true);
    void SetAbility(const std::string& name, bool on = true);
    void SetAccess(const std::string& object, int level);
    void SetBudget(std::int64_t budgetId); // 0: no current budget
    // "YYYY-MM-DD" or "dd.mm.yyyy".
    void SetWorkDate(const std::string& date);
    void SetUser(std::int64_t userId);
    void SetPrefix(std::int64_t prefix);
    TSession Session();
    // The installation prefix of the session alone (0 when unset or out of range).
    std::int64_t SessionPrefix();
    std::string Param(const std::string& name, const std::string& defaultValue = {});
    bool HasRight(const std::string& name);
    bool HasAbility(const std::string& name);
    // The access level to the object: its own, else that of "*", else 0.
    std::int64_t AccessLevel(const std::string& object);

    // Data files (the format of host/data): each file replaces the records of
    // its book, a SYSTEM file the session values, parameters, rights,
    // abilities and access levels. Books without a file keep their records.
    // The files of a directory hold stored records only: a row with a
    // negative ID (a record not yet saved) is refused there. The text of
    // LoadDataText is taken as given, such a row included.
    void LoadDataDir(const std::string& dir);
    void LoadDataText(const std::string& text, const std::string& sourceName);
    void LoadSampleData();
    // Removes every record and every session table row.
    void ClearData();
    // Writes `count` records of the generator registered under that name or
    // book ("orgs"/"ORG", "refinrates"/"REFINRATE"; Generators.h) in one
    // transaction; answers the count.
    std::int64_t Generate(const std::string& book, std::int64_t count);
    // Called now and then while Generate writes (records written, records
    // asked for), and once at the end.
    using TGenerateProgress = std::function<void(std::int64_t done, std::int64_t total)>;
    void SetGenerateProgress(TGenerateProgress progress) { FGenerateProgress = std::move(progress); }

    // Record access for action handlers (inside the request's transaction).
    // A refused insert or update changes nothing, also when the handler
    // goes on after it.
    std::optional<TRecord> FindRecord(const std::string& book, std::int64_t id);
    // ID above 0 is kept (refused when taken), otherwise a fresh one is given;
    // nested rows with a negative ID get fresh IDs too. VERSION becomes 1.
    TSaved InsertRecord(const std::string& book, pugi::xml_node element);
    // Replaces the record; refused unless VERSION is the stored one.
    TSaved UpdateRecord(const std::string& book, pugi::xml_node element);
    // Moves a record under another parent (empty: the top level), checking
    // VERSION and refusing a parent that lies below the record.
    TSaved ChangeParent(const std::string& book, std::int64_t id, std::int64_t version, const std::string& parentId);
    void DeleteRecord(const std::string& book, std::int64_t id, std::int64_t version);
    std::int64_t RecordCount(const std::string& book);
    // Visits the book's rows in stored order until `visit` answers false.
    // Only rows whose attribute text holds every (name, value) of `equal`
    // are visited (searched in SQL).
    void ForEachRow(const std::string& book, const std::function<bool(pugi::xml_node row)>& visit,
                    const std::vector<std::pair<std::string, std::string>>& equal = {});
    // The store load answer for the book: PARAMs of the request (except
    // those in `ownParams`) filter by attribute equality, `accept` (when
    // given) by a test of its own; packet_size and offset page the rows.
    std::string StoreLoad(const std::string& book, pugi::xml_node request, const std::set<std::string>& ownParams = {},
                          const TRowFilter& accept = {});
    // The same rows, each handed to `visit` as its element text (until it
    // answers false); answers RECORD_COUNT.
    // `expect` (when given) hears the number of rows to come before the
    // first when it is known up front.
    std::int64_t StoreLoadRows(const std::string& book, pugi::xml_node request,
                               const std::function<bool(std::string_view row)>& visit,
                               const std::set<std::string>& ownParams = {}, const TRowFilter& accept = {},
                               const std::function<void(std::int64_t rows)>& expect = {});

    // A store load as Handle answers it, the rows handed to `visit` one by
    // one instead of being written into the reply: Rows with `reply` the
    // answer without its rows (<DATA RECORD_COUNT="n"/>); Failed with the
    // ERROR reply; Stopped when `visit` answered false; NotRows (nothing
    // done, nothing logged) for a request that is not the built-in load.
    enum class TRowsReply { NotRows, Rows, Failed, Stopped };
    TRowsReply HandleRows(const std::string& requestXml, const std::function<bool(std::string_view row)>& visit,
                          std::string& reply, const std::function<void(std::int64_t rows)>& expect = {});
    // A whole load of many rows from a database file is read by `readers`
    // connections side by side once it has at least `fromRows` rows
    // (0 readers: always one). Set from the processors of the machine.
    void SetParallelReads(std::size_t readers, std::int64_t fromRows);
    // A fresh record ID: installation prefix * 10^9 + sequence number.
    std::int64_t NewId();
    TDatabase& Database() { return *FDb; }

private:
    struct THook {
        std::string Element, Action, Text;
        bool Fail = false;
    };

    void CreateSchema();
    std::string Dispatch(pugi::xml_node request);
    std::string CallHandler(const TActionHandler& handler, pugi::xml_node request);
    std::string DoTask(pugi::xml_node task);
    std::string DoReference(pugi::xml_node request, const std::string& book, const std::string& action);
    std::string DoDataStore(pugi::xml_node request, const std::string& book, const std::string& action);
    std::string DoSystem(pugi::xml_node request, const std::string& action);
    std::optional<std::string> DoDefault(pugi::xml_node request, const std::string& book, const std::string& action);
    void RegisterBuiltInActions();

    std::string Setting(const std::string& name, const std::string& defaultValue = {});
    void SetSetting(const std::string& name, const std::string& value);
    std::int64_t ReserveIds(std::int64_t count);
    void AssignNestedIds(pugi::xml_node node);
    void LoadDataNode(pugi::xml_node root, const std::string& sourceName, bool savedOnly);
    void GenerateProgress(std::int64_t done, std::int64_t total) const
    {
        if (FGenerateProgress && (done % 16384 == 0 || done == total))
            FGenerateProgress(done, total);
    }
    void StoreRecord(const std::string& book, std::int64_t id, std::int64_t version, const std::string& attrs,
                     const std::string& children);

    std::unique_ptr<TDatabase> FDb;
    std::map<std::pair<std::string, std::string>, TActionHandler> FHandlers;
    std::map<std::string, TRowLoad> FRowLoads;
    std::map<std::string, std::string> FBookAliases;
    // The book's rows through its row load, or the plain StoreLoadRows.
    std::int64_t BookRows(const std::string& book, pugi::xml_node request, const TRowVisit& visit,
                          const TRowCount& expect);
    std::deque<THook> FHooks;
    void LogRequest(const std::string& requestXml);
    std::deque<std::string> FRequests;
    std::size_t FRequestLimit = 0;
    std::size_t FDroppedRequests = 0;
    TGenerateProgress FGenerateProgress;
    // Side-by-side reads: allowed only inside HandleRows's own transaction
    // (the write lock held, nothing written), where other connections see
    // what this one sees.
    std::size_t FReaders = 0;
    std::int64_t FParallelFrom = std::int64_t(1) << 16;
    bool FSharedSnapshot = false;
    std::int64_t FChangesAtLoad = 0; // the connection's changes when the row form began
};

// The responsible persons' actions (load, get, insert, update, delete of
// "RESPPERSON"), over the persons kept in the organizations' records.
void RegisterResppersonActions(TAppServer& server);
// The goods and services book's requests (GOODS read_goodsreal, read_price,
// read_budget_price; REFERENCE update and delete of "GOODS").
void RegisterGoodsActions(TAppServer& server);
// The accounting accounts' requests of the organization account card
// (ACCACTION update of a close date, spawn_account by the spawn rules).
void RegisterAccountingActions(TAppServer& server);
// The loads of "PPO" (with the user's access level to each entity) and of
// the classifier correspondence rules (filtered by lists of values).
void RegisterClassificationActions(TAppServer& server);
// The earmarked transfers' requests ("PURPOSEFULGRANT" get_amounts from the
// sample amounts of PURPOSEFULGRANTAMOUNT; the store load of
// "PURPOSEFULGRANTKBK", the pairs of every transfer's EXPKBK list).
void RegisterTransferActions(TAppServer& server);
// A TASK's PURPOSEFULGRANTCODECOPY elements: "copy_code_other_budget" copies
// a purpose code with the codes below it into each budget of BUDGET_ID_LIST
// (legal acts, КВД, Доп.ФК, expense-code pairs and lines as the IS_
// switches say; a code already there is refused with a MESSAGE);
// "delete_code_other_budget" deletes the code of the same CODE with the
// codes below it from each budget (a code with lines stays, with a MESSAGE).
void RegisterTransferCopyActions(TAppServer& server);
// The loads of the budget lines the transfer lines pick ("ESTIMATE" lines
// and blanks, "INCBUDGET" lines), honouring their filter parameters.
void RegisterBudgetLineActions(TAppServer& server);
// The state services register's processor ("STATESERVICEPROCESSOR"
// calculate and calculate_main_admin, from the ORGFOUNDER rows, the
// organizations, their accounts and banks).
void RegisterStateServiceActions(TAppServer& server);

// The record's attribute text for a stored row: ID and VERSION first, then
// the element's other attributes in order. Refuses repeated attribute names.
std::string RowText(pugi::xml_node element, std::int64_t id, std::int64_t version);

// INN check digits: a 10-digit INN (organization) or a 12-digit one
// (individual) whose check digits agree.
bool IsValidInn(std::string_view inn);
// Completes 9 digits to a 10-digit INN, or 10 digits to a 12-digit one.
std::string CompleteInn(std::string_view digits);

} // namespace appserver

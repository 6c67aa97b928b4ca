/*
 * Computes hash keys from the attributes of stored records and keeps the record_key table in step
 * with the record table. RegisterRecordKeys gives a connection the SQL function the triggers call,
 * so it has to run before EnsureRecordKeys, whose fill calls that function, and before any write
 * to a record. The triggers, the bulk path and the initial fill all derive keys through
 * RecordKeys, which keeps their results identical.
 */
#include "host/server/RecordKeys.h"

#include "host/server/Sqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>

namespace appserver {

namespace {

// The primary key leads with key, so finding the records for a key is a range read, while a search
// by seq alone would have to scan the table.
const char* const kKeyTable = R"SQL(
CREATE TABLE IF NOT EXISTS record_key(
    key INTEGER NOT NULL,
    seq INTEGER NOT NULL,
    PRIMARY KEY (key, seq)) WITHOUT ROWID;
)SQL";
// Kept apart from the other triggers because TBulkRecordKeys drops and recreates this one alone.
const char* const kInsertTrigger = R"SQL(
CREATE TRIGGER IF NOT EXISTS record_key_insert AFTER INSERT ON record BEGIN
    INSERT INTO record_key(key, seq) SELECT value, NEW.seq FROM json_each(record_keys(NEW.attrs, NEW.children));
END;
)SQL";
// The old keys are computed again from OLD so that the rows can be found through the primary key.
// This works only while the same text gives the same keys: after a change to the hash or to the
// keyed names, rows written earlier would no longer match and would stay behind.
const char* const kOtherTriggers = R"SQL(
CREATE TRIGGER IF NOT EXISTS record_key_delete AFTER DELETE ON record BEGIN
    DELETE FROM record_key WHERE seq = OLD.seq
        AND key IN (SELECT value FROM json_each(record_keys(OLD.attrs, OLD.children)));
END;
CREATE TRIGGER IF NOT EXISTS record_key_update AFTER UPDATE OF seq, attrs, children ON record BEGIN
    DELETE FROM record_key WHERE seq = OLD.seq
        AND key IN (SELECT value FROM json_each(record_keys(OLD.attrs, OLD.children)));
    INSERT INTO record_key(key, seq) SELECT value, NEW.seq FROM json_each(record_keys(NEW.attrs, NEW.children));
END;
)SQL";

// Attributes that tell one record from another: what the books' uniqueness
// and existence checks compare besides references.
constexpr std::array<std::string_view, 7> kIdentifying = {"TAXCODE",        "DESCRIPTION", "CODE", "BIC",
                                                          "ACCOUNT_NUMBER", "RATEDATE",    "NAME"};

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Calls `take(name, attrText, top)` for each attribute of each element start
// tag of `text` (values in double quotes, as the server writes them).
template <typename TTake>
void ForEachAttribute(std::string_view text, bool top, TTake&& take)
{
    std::size_t at = 0;
    std::string attr;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        ++at;
        if (at >= text.size())
            return;
        // End tags, comments and declarations hold no attributes, so the scan jumps to their '>'.
        if (text[at] == '/' || text[at] == '!' || text[at] == '?') {
            at = text.find('>', at);
            if (at == std::string_view::npos)
                return;
            continue;
        }
        while (at < text.size() && !IsSpace(text[at]) && text[at] != '/' && text[at] != '>')
            ++at;
        for (;;) {
            while (at < text.size() && IsSpace(text[at]))
                ++at;
            if (at >= text.size() || text[at] == '/' || text[at] == '>' || text[at] == '<')
                break;
            const std::size_t nameStart = at;
            while (at < text.size() && text[at] != '=' && !IsSpace(text[at]) && text[at] != '>' && text[at] != '/')
                ++at;
            // The length test comes first so that neither index can pass the end of the text.
            // Anything other than a name directly followed by =" ends this tag, and the search
            // goes on at the next '<'.
            if (at + 1 >= text.size() || text[at] != '=' || text[at + 1] != '"')
                break;
            const std::string_view name = text.substr(nameStart, at - nameStart);
            const std::size_t valueStart = at + 2;
            // The value runs to the next double quote, so '/' or '>' inside it does not end the
            // tag; a quote within a value must be stored escaped.
            const std::size_t valueEnd = text.find('"', valueStart);
            if (valueEnd == std::string_view::npos)
                return;
            // Rebuilds the exact text that is hashed: BUDGET_ID="5" preceded by one space,
            // whatever whitespace stood before it. The buffer is reused, so the view given to take
            // holds only during that call.
            attr.assign(" ");
            attr += name;
            attr += "=\"";
            attr += text.substr(valueStart, valueEnd - valueStart);
            attr += '"';
            take(name, std::string_view(attr), top);
            at = valueEnd + 1;
        }
    }
}

void RecordKeysFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    const auto text = [&](int i) {
        // NULL is treated as empty text and adds no keys; two of them give "[]", from which
        // json_each makes no rows.
        if (i >= argc || sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return std::string_view();
        const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(argv[i]));
        return data ? std::string_view(data, static_cast<std::size_t>(sqlite3_value_bytes(argv[i])))
                    : std::string_view();
    };
    const std::vector<std::int64_t> keys = RecordKeys(text(0), text(1));
    std::string json = "[";
    for (const std::int64_t key : keys) {
        if (json.size() > 1)
            json += ',';
        json += std::to_string(key);
    }
    json += ']';
    // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because json ends with this
    // function.
    sqlite3_result_text(context, json.data(), static_cast<int>(json.size()), SQLITE_TRANSIENT);
}

} // namespace

std::int64_t RecordKey(std::string_view attrText)
{
    // FNV-1a, 64 bits, kept to 63 so that the key is a plain SQLite integer.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : attrText) {
        // Without the cast, bytes above 127, as in Cyrillic text, would be sign-extended where
        // char is signed and would alter the upper bits of the hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return static_cast<std::int64_t>(hash >> 1);
}

// A plain "ID" and a bare "_ID" do not count, "BUDGET_ID" does.
bool IsKeyedReference(std::string_view name)
{
    return name.size() > 3 && name.ends_with("_ID");
}

bool IsKeyedTopName(std::string_view name)
{
    return IsKeyedReference(name) || std::find(kIdentifying.begin(), kIdentifying.end(), name) != kIdentifying.end();
}

std::vector<std::int64_t> RecordKeys(std::string_view attrs, std::string_view children)
{
    std::vector<std::int64_t> keys;
    const auto take = [&](std::string_view name, std::string_view attrText, bool top) {
        // A NAME on the record itself is keyed, a NAME in a detail row is not; references are
        // keyed in both places.
        if (top ? IsKeyedTopName(name) : IsKeyedReference(name))
            keys.push_back(RecordKey(attrText));
    };
    ForEachAttribute(attrs, true, take);
    ForEachAttribute(children, false, take);
    // Two detail rows with the same reference give the same key, and a repeated pair of key and
    // seq would break the table's primary key and fail the write. unique drops only neighbours,
    // hence the sort first.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

void RegisterRecordKeys(TDatabase& db)
{
    // SQLITE_INNOCUOUS lets triggers call the function even on connections that bar ordinary
    // application functions from the schema.
    if (sqlite3_create_function(db.Handle(), "record_keys", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                nullptr, RecordKeysFunction, nullptr, nullptr) != SQLITE_OK)
        db.Fail("record_keys");
}

TBulkRecordKeys::TBulkRecordKeys(TDatabase& db) : FDb(db)
{
    // Marks the end of the records already keyed; an empty table gives 0. Finish relies on the new
    // records getting a seq above this mark.
    TStatement st(db, "SELECT coalesce(max(seq), 0) FROM record");
    if (st.Step())
        FLastSeq = st.Int(0);
    db.ExecScript("DROP TRIGGER IF EXISTS record_key_insert;");
}

void TBulkRecordKeys::Finish()
{
    // Ordering by key and then seq follows the primary key of record_key. The insert trigger
    // returns only after this, as the records up to here are keyed by the statement itself.
    TStatement st(FDb, "INSERT INTO record_key(key, seq) SELECT k.value, r.seq FROM record r, "
                       "json_each(record_keys(r.attrs, r.children)) k WHERE r.seq > ? ORDER BY 1, 2");
    st.Bind(1, FLastSeq);
    st.Exec();
    FDb.ExecScript(kInsertTrigger);
}

void EnsureRecordKeys(TDatabase& db)
{
    std::int64_t tables = 0, triggers = 0;
    {
        TStatement st(db, "SELECT count(*) FILTER (WHERE type = 'table'), count(*) FILTER (WHERE type = 'trigger') "
                          "FROM sqlite_master WHERE name IN ('record_key', 'record_key_insert', 'record_key_delete', "
                          "'record_key_update')");
        if (st.Step()) {
            tables = st.Int(0);
            triggers = st.Int(1);
        }
    }
    // Only the presence of the four objects is checked, not their content. With the table there
    // but one trigger missing, records may have changed unkeyed, so everything is rebuilt.
    if (tables == 1 && triggers == 3)
        return;
    TTransaction tx(db);
    // Rows left from before would collide with the full fill below; a missing table needs no
    // emptying and cannot be deleted from.
    if (tables == 1)
        db.ExecScript("DELETE FROM record_key;");
    db.ExecScript(kKeyTable);
    db.ExecScript(kInsertTrigger);
    db.ExecScript(kOtherTriggers);
    db.ExecScript("INSERT INTO record_key(key, seq) SELECT k.value, r.seq FROM record r, "
                  "json_each(record_keys(r.attrs, r.children)) k;");
    tx.Commit();
}

} // namespace appserver

// The record keys: a side table of the stored records' attributes the
// uniqueness, existence and use checks compare, so that they find their
// candidates by key instead of reading every record of a book.
//
// A key is a 63-bit hash of an attribute's text as it stands in a stored
// record (` NAME="value"`, the value escaped). Keyed are the references
// (names ending in "_ID") of the record and of its detail rows, and the
// identifying attributes of the record itself (KeyedTopName). A key only
// names candidates: every finder checks the record's text itself, so a hash
// that two texts share finds nothing more.
//
// SQLite triggers keep the table in the same transaction as every insert,
// update and delete of a record, whatever statement writes it; they call
// the function record_keys(attrs, children), which every connection of the
// server registers (RegisterRecordKeys) before it touches a record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace appserver {

class TDatabase;

// Registers record_keys(attrs, children): the JSON array of the record's keys.
void RegisterRecordKeys(TDatabase& db);
// Creates the key table and its triggers unless all are there, and then
// fills the table anew from the stored records (a database written before
// the keys gets them when it is opened); writes nothing when all are there.
void EnsureRecordKeys(TDatabase& db);

// Many records written at once (inside the caller's transaction): the insert
// trigger is set aside while they are written, and Finish keys the records
// added since in key order, far fewer page writes than key by key. Without
// Finish (a failure) the caller's rollback brings the trigger back.
class TBulkRecordKeys {
public:
    explicit TBulkRecordKeys(TDatabase& db);
    void Finish();

private:
    TDatabase& FDb;
    std::int64_t FLastSeq = 0;
};

// The key of an attribute text (` NAME="value"`, as AttrText writes it).
std::int64_t RecordKey(std::string_view attrText);
// A reference: keyed in the record and in its detail rows.
bool IsKeyedReference(std::string_view name);
// Keyed in the record itself: a reference or an identifying attribute.
bool IsKeyedTopName(std::string_view name);
// The keys of a stored record's texts, each once, in ascending order.
std::vector<std::int64_t> RecordKeys(std::string_view attrs, std::string_view children);

} // namespace appserver

/*
 * Keeps a table of typed rows in memory, column by column, with the texts in an arena, ordered
 * indexes over the rows and listeners told of changes. A new or changed row is first written to a
 * slot outside the row order and checked against the unique indexes; only then is it linked in or
 * copied over the old row. Row order, row IDs, positions and index sets all name rows by slot
 * number and have to change together. Index sets order rows by their cells, so a row leaves them
 * before its cells change.
 */
#include "platform/nucpack/NDataStore.h"

#include "platform/nucpack/NDStoreImpl.h"
#include "platform/nucpack/NDText.h"
#include "platform/rtl/StrUtils.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <numeric>
#include <system_error>
#include <mutex>
#include <thread>

namespace nucpack {

using nd::IsFloatType;
using nd::IsTextType;

const char* FieldTypeName(TNFieldType type)
{
    switch (type) {
    case ftString: return "STRING";
    case ftInteger: return "INTEGER";
    case ftLargeint: return "LARGEINT";
    case ftFloat: return "FLOAT";
    case ftCurrency: return "CURRENCY";
    case ftBoolean: return "BOOLEAN";
    case ftDate: return "DATE";
    case ftDateTime: return "DATETIME";
    case ftMemo: return "MEMO";
    default: return "UNKNOWN";
    }
}

// ===================================================================== arena

namespace nd {

namespace {

// Has the kernel map the pages for writing now, so that filling them later takes no page faults.
// It is only a hint: the result of madvise is not looked at, and where MADV_POPULATE_WRITE is not
// defined the call does nothing.
void Prefault(void* from, std::size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // Whole pages inside the range only: the pages at its ends may hold
    // other data, which must not be touched while another thread writes it.
    const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(from) + page - 1) & ~(page - 1);
    // The start is rounded up and the end down. With 4096-byte pages, 0x3000 bytes from 0x1800
    // give 0x2000 to 0x4000; a range inside one page gives an end not above the start, and nothing
    // is mapped.
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(from) + bytes) & ~(page - 1);
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#else
    (void)from;
    (void)bytes;
#endif
}

} // namespace

// The ranges have to stay allocated until the returned future is done, as the thread writes to
// their pages. The future comes from std::async, so dropping it waits for the thread; it is not
// valid() when no thread could be started.
std::future<void> PrefaultAsync(std::vector<std::pair<void*, std::size_t>> ranges)
{
    try {
        return std::async(std::launch::async, [ranges = std::move(ranges)] {
            // In steps across all the ranges, as they are filled side by side.
            constexpr std::size_t Step = std::size_t(1) << 20;
            // Each round maps the next MiB of every range that still has one. Ranges of 3 MiB and
            // 1 MiB take both in round one, the first alone in rounds two and three, and the
            // fourth round finds nothing and ends the loop.
            for (std::size_t done = 0;; done += Step) {
                bool more = false;
                for (const auto& [from, bytes] : ranges) {
                    if (done >= bytes)
                        continue;
                    Prefault(static_cast<char*>(from) + done, std::min(Step, bytes - done));
                    more = true;
                }
                if (!more)
                    break;
            }
        });
    } catch (const std::system_error&) {
        return {}; // no thread to spare: the pages fault as they are filled
    }
}

// The block is aligned to 2 MiB so that the kernel can back it with huge pages; the madvise call
// asks for that and may be ignored. With `populate` the pages are mapped at once, which is worth
// it only on a background thread.
TextArena::Block TextArena::NewSharedBlock(bool populate)
{
    constexpr std::size_t HugePage = std::size_t(2) << 20;
    Block block(static_cast<char*>(std::aligned_alloc(HugePage, BlockSize)));
    if (!block)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(block.get(), BlockSize, MADV_HUGEPAGE);
#endif
    if (populate)
        Prefault(block.get(), BlockSize);
    return block;
}

TextArena::Block TextArena::NextSharedBlock()
{
    constexpr std::size_t LargeArena = 4; // blocks before the next ones are made ahead
    // The block made ahead if it is ready; else one made here, its pages
    // mapped as they are written (writers on several threads do not queue
    // behind the one being made).
    Block block;
    // get() empties FNext, so the test below can start the next block. It also raises here what
    // the background thread failed with, such as std::bad_alloc. A block that is not ready yet
    // stays in FNext for a later call.
    if (FNext.valid() && FNext.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        block = FNext.get();
    if (!block)
        block = NewSharedBlock();
    // The block being returned is not in FBlocks yet, hence the + 1: with three blocks held, the
    // call that hands out the fourth starts making the fifth. Small arenas thus never pay for a
    // spare block.
    if (FBlocks.size() + 1 >= LargeArena && !FNext.valid()) {
        try {
            FNext = std::async(std::launch::async, [] { return NewSharedBlock(true); });
        } catch (const std::system_error&) {
            FNext = {};
        }
    }
    return block;
}

// A cell packs the length from bit 40 up, the block number from BlockBits up and the offset below
// that. An empty text is cell 0, which no other text can get, since its length part is at least 1.
std::uint64_t TextArena::Add(std::string_view text)
{
    if (text.empty())
        return 0;
    const std::size_t n = text.size();
    // Such a text gets a block of its own: the length part of the cell holds the mark LongLength
    // and the real length stands in the first eight bytes of the block. The quarter limit also
    // means that a shared block is left with less than a quarter unused when the next text does
    // not fit.
    if (n >= LongLength || n > BlockSize / 4) {
        Block block(static_cast<char*>(std::malloc(n + sizeof(std::uint64_t))));
        if (!block)
            throw std::bad_alloc();
        const std::uint64_t length = n;
        std::memcpy(block.get(), &length, sizeof length);
        std::memcpy(block.get() + sizeof length, text.data(), n);
        FBlocks.push_back(std::move(block));
        FBytes += n + sizeof length;
        return (LongLength << 40) | (static_cast<std::uint64_t>(FBlocks.size() - 1) << BlockBits);
    }
    // After Clear FUsed equals BlockSize, so the first text comes through here and FSharedBlock is
    // set before it is used. The number is kept apart because long texts push blocks of their own
    // behind the shared one.
    if (FUsed + n > BlockSize) {
        Block block = NextSharedBlock();
        FBlocks.push_back(std::move(block));
        FSharedBlock = FBlocks.size() - 1;
        FUsed = 0;
        FBytes += BlockSize;
    }
    std::memcpy(FBlocks[FSharedBlock].get() + FUsed, text.data(), n);
    const std::uint64_t cell =
        (static_cast<std::uint64_t>(n) << 40) | (static_cast<std::uint64_t>(FSharedBlock) << BlockBits) | FUsed;
    FUsed += n;
    return cell;
}

// Each writer fills a shared block that no other writer touches, so the lock is taken only to get
// a new block or to store a long text, and the copying runs without it. One writer must not be
// used by two threads at once, as FUsed and FBase have no lock.
std::uint64_t TextArena::Writer::Add(std::string_view text)
{
    if (text.empty())
        return 0;
    const std::size_t n = text.size();
    if (n >= LongLength || n > BlockSize / 4) {
        std::lock_guard<std::mutex> lock(FLock);
        return FArena.Add(text); // a block of its own
    }
    if (FUsed + n > BlockSize) {
        std::lock_guard<std::mutex> lock(FLock);
        Block block = FArena.NextSharedBlock();
        // The address is kept because another writer may push to FBlocks and move its elements
        // while this one copies without the lock. The block's memory itself stays where it is.
        FBase = block.get();
        FArena.FBlocks.push_back(std::move(block));
        FBlock = FArena.FBlocks.size() - 1;
        FArena.FBytes += BlockSize;
        FUsed = 0;
    }
    std::memcpy(FBase + FUsed, text.data(), n);
    const std::uint64_t cell = (static_cast<std::uint64_t>(n) << 40) | (FBlock << BlockBits) | FUsed;
    FUsed += n;
    return cell;
}

void TextArena::Clear()
{
    // Giving up a future made by std::async waits for its thread, so no block is still being made
    // when the arena is emptied. FUsed is then set to a full block, which makes the next Add take
    // a new one.
    FNext = {};
    FBlocks.clear();
    FUsed = BlockSize;
    FSharedBlock = SIZE_MAX;
    FBytes = 0;
    FGarbage = 0;
}

void IdMap::Clear()
{
    FTable.clear();
    FTable.shrink_to_fit();
    FCount = FUsed = 0;
}

void IdMap::Reserve(std::size_t count)
{
    // The capacity stays a power of two, as Find masks the ID instead of dividing, and at least
    // twice the count. For 100 rows it goes 16, 32, 64, 128, 256. A table that is already large
    // enough is left alone.
    std::size_t capacity = 16;
    while (capacity < count * 2)
        capacity *= 2;
    if (capacity > FTable.size())
        Grow(capacity);
}

// Returns the entry of the ID or the free entry where its probing ends. The table must not be
// empty and must hold at least one entry with Id 0, or the loop would not end; Put sees to that by
// growing in time.
std::size_t IdMap::Find(std::int64_t id) const
{
    // Row IDs are given in sequence: the ID itself spreads them over the
    // table (and rows linked in order write it in order).
    const std::size_t mask = FTable.size() - 1;
    std::size_t i = static_cast<std::size_t>(id) & mask;
    while (FTable[i].Id != 0 && FTable[i].Id != id)
        i = (i + 1) & mask;
    return i;
}

// Puts the live entries into a new table and leaves the erased ones (Id -1) behind, so growing to
// the same capacity is a clean-up. FTable is filled with free entries before Put is called, so Put
// finds room and does not grow again.
void IdMap::Grow(std::size_t capacity)
{
    std::vector<Entry> old = std::move(FTable);
    FTable.assign(capacity, Entry{0, 0});
    FCount = FUsed = 0;
    for (const Entry& e : old)
        if (e.Id > 0)
            Put(e.Id, e.Slot);
}

void IdMap::Put(std::int64_t id, std::uint32_t slot)
{
    // FUsed counts erased entries too, as they lengthen probing just as live ones do. In a table
    // of 16 the twelfth entry triggers this (120 > 112): with 5 live entries it doubles to 32 (50
    // > 48), with 4 it is rebuilt at 16 and only sheds the erased ones.
    if (FTable.empty() || (FUsed + 1) * 10 > FTable.size() * 7)
        Grow(std::max<std::size_t>(16, FCount * 10 > FTable.size() * 3 ? FTable.size() * 2 : FTable.size()));
    // Removed entries are reused only on growth; look for the ID first.
    std::size_t i = Find(id);
    if (FTable[i].Id == 0) {
        ++FCount;
        ++FUsed;
    }
    FTable[i] = Entry{id, slot};
}

std::uint32_t IdMap::Get(std::int64_t id) const
{
    // IDs of 0 and below are refused because 0 marks a free entry and -1 an erased one; looking
    // for them would find such a mark and return a stale slot.
    if (FTable.empty() || id <= 0)
        return NoRowHandle;
    const Entry& e = FTable[Find(id)];
    return e.Id == id ? e.Slot : NoRowHandle;
}

void IdMap::Erase(std::int64_t id)
{
    if (FTable.empty() || id <= 0)
        return;
    std::size_t i = Find(id);
    if (FTable[i].Id == id) {
        // The entry is marked, not freed: a free entry would end the probing of other IDs that
        // were placed behind it. FUsed therefore stays as it is until the next Grow.
        FTable[i].Id = -1;
        --FCount;
    }
}

} // namespace nd

// ===================================================================== params

std::string TNParam::AsString() const
{
    if (rtl::VarIsClear(FValue))
        return {};
    switch (FValue.Type()) {
    case rtl::VarType::Boolean: return FValue.AsBoolean() ? "1" : "0";
    case rtl::VarType::Int64: {
        std::string s;
        nd::AppendInt64(s, FValue.AsInt64());
        return s;
    }
    case rtl::VarType::Double: {
        std::string s;
        // The parameter's type decides, not the value's: a date held as a plain number is still
        // written as a date, and for ftDate without its time.
        if (FDataType == ftDate || FDataType == ftDateTime)
            nd::AppendDateTime(s, FValue.AsDouble(), FDataType == ftDate);
        else
            nd::AppendDouble(s, FValue.AsDouble());
        return s;
    }
    case rtl::VarType::Currency: {
        std::string s;
        nd::AppendCurrency(s, FValue.AsCurrency().Value);
        return s;
    }
    case rtl::VarType::Date: {
        std::string s;
        nd::AppendDateTime(s, FValue.AsDate(), FDataType == ftDate);
        return s;
    }
    default: return FValue.AsString();
    }
}

TNParam* TNParams::FindParam(std::string_view name) const
{
    for (const auto& p : FItems)
        if (nd::SameText(p->Name(), name))
            return p.get();
    return nullptr;
}

TNParam& TNParams::ParamByName(std::string_view name) const
{
    if (TNParam* p = FindParam(name))
        return *p;
    throw EDataStoreError("Параметр \"" + std::string(name) + "\" не найден");
}

// A parameter that exists under this name is returned as it is, and `type` counts only for a new
// one. The items are held by pointer, so references given out earlier outlive the growth of the
// list.
TNParam& TNParams::CreateParam(const std::string& name, TNFieldType type)
{
    if (TNParam* p = FindParam(name))
        return *p;
    FItems.push_back(std::make_unique<TNParam>(name, type));
    return *FItems.back();
}

// ===================================================================== index

TNIndex::TNIndex(std::unique_ptr<Impl> impl) : FImpl(std::move(impl)) {}
TNIndex::~TNIndex() = default;
const std::string& TNIndex::Name() const
{
    return FImpl->Name;
}
const std::vector<int>& TNIndex::Fields() const
{
    return FImpl->Fields;
}
bool TNIndex::Unique() const
{
    return FImpl->Unique;
}
bool TNIndex::CaseInsensitive() const
{
    return FImpl->CaseInsensitive;
}
bool TNIndex::Descending(int keyPosition) const
{
    return FImpl->Desc.at(static_cast<std::size_t>(keyPosition));
}
std::size_t TNIndex::Count() const
{
    return FImpl->Set.size();
}

std::string TNIndex::FieldNames() const
{
    std::string s;
    for (int f : FImpl->Fields) {
        if (!s.empty())
            s += ';';
        s += FImpl->Store->Defs[static_cast<std::size_t>(f)].Name;
    }
    return s;
}

// Compares the first `keys` fields of the index; with 0 keys any two rows are equal. A descending
// field turns the whole result round, nulls included, so its nulls come last while those of an
// ascending field come first.
int TNIndex::Impl::CompareKeys(TNRowHandle a, TNRowHandle b, int keys) const
{
    for (int i = 0; i < keys; ++i) {
        int c = Store->CompareCells(a, b, Fields[static_cast<std::size_t>(i)], CaseInsensitive);
        if (c != 0)
            return Desc[static_cast<std::size_t>(i)] ? -c : c;
    }
    return 0;
}

// The row ID and then the slot settle rows with equal keys, so two different rows never compare as
// equal. That is what lets a set hold rows with the same key, and erase exactly the one meant.
int TNIndex::Impl::CompareFull(TNRowHandle a, TNRowHandle b) const
{
    int c = CompareKeys(a, b, static_cast<int>(Fields.size()));
    if (c != 0)
        return c;
    std::int64_t ra = Store->RowIdOfSlot[a], rb = Store->RowIdOfSlot[b];
    if (ra != rb)
        return ra < rb ? -1 : 1;
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool TNIndex::Impl::KeyHasNull(TNRowHandle row) const
{
    for (int f : Fields)
        if (Store->IsNullCell(row, f))
            return true;
    return false;
}

// Looks for a row with the same key as the candidate, other than `self`, the row being changed. A
// key with a null in any field conflicts with nothing, so a unique index may hold several such
// rows.
TNRowHandle TNIndex::Impl::FindConflict(TNRowHandle candidate, TNRowHandle self) const
{
    if (KeyHasNull(candidate))
        return NoRowHandle;
    const int keys = static_cast<int>(Fields.size());
    // The probe with -1 stands before the rows that equal it in the keys, so the walk starts at
    // the first of them. It goes on past `self`, since the real conflict may come after it.
    for (auto it = Set.lower_bound(Probe{candidate, keys, -1}); it != Set.end(); ++it) {
        if (CompareKeys(*it, candidate, keys) != 0)
            break;
        if (*it != self)
            return *it;
    }
    return NoRowHandle;
}

// Tells whether a change of these fields can move a row in this index; CommitUpdate leaves alone
// the indexes for which the answer is no.
bool TNIndex::Impl::Touches(const std::vector<int>& fields) const
{
    for (int f : fields)
        if (std::find(Fields.begin(), Fields.end(), f) != Fields.end())
            return true;
    return false;
}

namespace {

// Bytes [at, at + 8) of a text as a big-endian number (zeros past its end),
// and how many of its bytes are left from `at`, up to 9 ("more than
// eight"): ordered by both, texts order as they compare byte by byte.
std::uint64_t ChunkOf(std::string_view v, std::size_t at, std::uint8_t& rest)
{
    const std::size_t left = v.size() > at ? v.size() - at : 0;
    rest = static_cast<std::uint8_t>(std::min<std::size_t>(left, 9));
    // The zeros past the end make "ab" and "ab" followed by a zero byte give the same number; only
    // `rest`, 2 against 3, tells them apart and puts the shorter first. Big-endian order makes the
    // first byte weigh most, as in a comparison byte by byte.
    unsigned char b[8] = {};
    if (left > 0)
        std::memcpy(b, v.data() + at, std::min<std::size_t>(8, left));
    std::uint64_t chunk = 0;
    for (unsigned char x : b)
        chunk = (chunk << 8) | x;
    return chunk;
}

// The length of the prefix two texts share, known to be at least `from`.
std::size_t SharedPrefix(std::string_view a, std::string_view b, std::size_t from)
{
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = from;
    while (i + 8 <= n) {
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y)
            break;
        i += 8;
    }
    // The loop above stops at the first eight bytes that differ, or when fewer than eight are
    // left; this one finds the exact byte.
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

} // namespace

// Threads besides the caller's that a large sort takes.
std::size_t SortHelpers()
{
    // hardware_concurrency may return 0 when it is not known; the max makes that 1, so the
    // subtraction cannot wrap round. Two cores give 1 helper, eight give 3.
    return std::min<std::size_t>(3, std::max(1u, std::thread::hardware_concurrency()) - 1);
}

// part(0) .. part(count - 1), side by side on threads of their own (the
// caller's thread takes one, and any a thread could not be made for); the
// first failure is raised once all are done.
void InParts(std::size_t count, const std::function<void(std::size_t)>& part)
{
    // One place for each part, so the threads store their failures without a lock. No exception
    // leaves `run`, and so all threads are joined before the first failure, by part number, is
    // raised.
    std::vector<std::exception_ptr> failures(count);
    const auto run = [&](std::size_t p) {
        try {
            part(p);
        } catch (...) {
            failures[p] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    std::size_t p = 1;
    try {
        for (; p < count; ++p)
            threads.emplace_back(run, p);
    } catch (const std::system_error&) {
        // Here p is the first part that got no thread, so the caller runs it and the ones after
        // it. Part 0 is always left to the caller below.
        for (; p < count; ++p)
            run(p);
    }
    if (count > 0)
        run(0);
    for (std::thread& t : threads)
        t.join();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

// Gives the same order as CompareFull. The row IDs of all the rows have to be set before, since
// they settle equal keys. Small sets of distinct texts are ordered by counting ranks, other texts
// and integers by chunks of eight bytes, and both leave rows equal in the first key to byTail.
void TNIndex::Impl::Sort(std::vector<TNRowHandle>& rows) const
{
    // The first key of every row is taken out once: an integer as it is, a
    // text as eight of its bytes at a time. Rows whose texts share those
    // bytes are ordered by the bytes after what all of them share (so no
    // text is compared whole with another); only rows equal in the first
    // key compare by the rest of the key.
    const int f = Fields.front();
    const TNFieldType type = Store->Defs[static_cast<std::size_t>(f)].DataType;
    const bool text = nd::IsTextType(type);
    const bool integer = !text && !nd::IsFloatType(type);
    // The chunks and ranks know only ascending integers and texts. A descending or floating-point
    // first key is sorted by comparing whole rows.
    if (Desc.front() || (!text && !integer) || rows.size() < 2) {
        std::sort(rows.begin(), rows.end(), [this](TNRowHandle a, TNRowHandle b) { return CompareFull(a, b) < 0; });
        return;
    }
    const auto isIntegerField = [this](int field) {
        const TNFieldType t = Store->Defs[static_cast<std::size_t>(field)].DataType;
        return !nd::IsTextType(t) && !nd::IsFloatType(t);
    };
    // An ascending integer-like second key is taken out along with the first, so that byTail can
    // settle most ties without going back to the columns.
    const bool second = Fields.size() >= 2 && !Desc[1] && isIntegerField(Fields[1]);
    // Turns the sign bit over so that unsigned order equals signed order: -1 becomes
    // 0x7FFFFFFFFFFFFFFF and 0 becomes 0x8000000000000000, right after it.
    const auto flip = [](std::int64_t v) { return static_cast<std::uint64_t>(v) ^ (std::uint64_t(1) << 63); };

    std::vector<std::string> computed; // upper case of a field without the cache
    std::vector<std::string_view> values(text ? rows.size() : 0);
    std::vector<SortKey> keys(rows.size());
    const nd::Column& c = Store->Cols[static_cast<std::size_t>(f)];
    const bool upper = text && CaseInsensitive;
    const bool computing = upper && !c.HasUpper;
    // `values` holds views into these strings. Without the reserve, growth would move them, and a
    // short string keeps its characters inside itself, so its view would point at freed memory.
    if (computing)
        computed.reserve(rows.size());
    // Texts of few distinct values (captions of a few kinds, many alike)
    // are ranked: each distinct value is compared only while those few are
    // sorted, the rows are read in their order, and the ranks put the rows
    // in order by counting. Texts of too many distinct values go the other
    // way, found out once that many are met. Large sorts take the keys out
    // in parts side by side.
    const std::size_t most = std::max<std::size_t>(4096, rows.size() / 8);
    // The distinct values of a part: open addressing by the text's hash
    // (a text is compared only with a value of the same hash).
    struct Part {
        std::vector<std::pair<std::size_t, std::uint32_t>> Slots; // hash, value + 1 (0: free)
        std::vector<std::string_view> Unique;
        bool Fits = true;
        // Returns the number of the text among the distinct values of this part, in the order they
        // were first met, and adds it if it is new. Those numbers say nothing about order until
        // the values are ranked.
        std::uint32_t Value(std::string_view text)
        {
            // Grows at half full, so a probe always reaches a free slot. The first call finds both
            // sizes 0 and makes 1024 slots; doubling from there keeps the size a power of two,
            // which the mask needs.
            if (Unique.size() * 2 >= Slots.size()) {
                std::vector<std::pair<std::size_t, std::uint32_t>> old(std::max<std::size_t>(1024, Slots.size() * 2));
                old.swap(Slots);
                for (const auto& slot : old)
                    if (slot.second)
                        Slots[Free(slot.first)] = slot;
            }
            const std::size_t hash = std::hash<std::string_view>()(text), mask = Slots.size() - 1;
            std::size_t i = hash & mask;
            for (; Slots[i].second; i = (i + 1) & mask)
                if (Slots[i].first == hash && Unique[Slots[i].second - 1] == text)
                    return Slots[i].second - 1;
            Unique.push_back(text);
            Slots[i] = {hash, static_cast<std::uint32_t>(Unique.size())};
            return static_cast<std::uint32_t>(Unique.size() - 1);
        }
        std::size_t Free(std::size_t hash) const
        {
            const std::size_t mask = Slots.size() - 1;
            std::size_t i = hash & mask;
            while (Slots[i].second)
                i = (i + 1) & mask;
            return i;
        }
    };
    // Upper-case texts made on the spot are appended to the one list `computed`, so that case
    // stays in a single part. Otherwise 65,536 rows or more are split, into at most four parts.
    const std::size_t partCount = !computing && rows.size() >= (std::size_t(1) << 16) ? 1 + SortHelpers() : 1;
    // Rounded up so that the parts cover every row: 65,537 rows in four parts give 16,385 each and
    // 16,382 in the last. The same number later leads from a row back to its part.
    const std::size_t perPart = (rows.size() + partCount - 1) / partCount;
    std::vector<Part> parts(partCount);
    InParts(partCount, [&](std::size_t p) {
        Part& part = parts[p];
        const std::size_t from = p * perPart, to = std::min(rows.size(), from + perPart);
        for (std::size_t i = from; i < to; ++i) {
            const TNRowHandle h = rows[i];
            SortKey& k = keys[i];
            k.Item = static_cast<std::uint32_t>(i);
            k.Null = Store->IsNullCell(h, f);
            k.Rest = 0;
            k.SecondNull = second && Store->IsNullCell(h, Fields[1]);
            k.Second = second && !k.SecondNull ? Store->IntCell(h, Fields[1]) : 0;
            k.Bytes = 0;
            if (k.Null)
                continue;
            if (integer) {
                k.Bytes = flip(Store->IntCell(h, f));
                continue;
            }
            if (upper && c.HasUpper) {
                values[i] = Store->Arena.Get(c.Upper[h]);
            } else if (upper) {
                computed.push_back(nd::UpperText(Store->Arena.Get(c.Cells[h])));
                values[i] = computed.back();
            } else {
                values[i] = Store->Arena.Get(c.Cells[h]);
            }
            // A part that has met too many distinct values stops counting them but goes on
            // collecting `values`, which the chunk way needs for every row.
            if (!part.Fits)
                continue;
            k.Bytes = part.Value(values[i]);
            part.Fits = part.Unique.size() <= most;
        }
    });
    // Only the keys are moved while sorting; `rows` keeps its first order until here, because Item
    // is a position in it and byTail looks rows up through it.
    const auto finish = [&] {
        std::vector<TNRowHandle> sorted(rows.size());
        for (std::size_t i = 0; i < keys.size(); ++i)
            sorted[i] = rows[keys[i].Item];
        rows.swap(sorted);
    };
    // Rows equal in the first key: by the second, the rest, the row ID.
    const std::size_t restFrom = second ? 2 : 1;
    // Without an extracted second key both SecondNull and Second are the same in all rows, and the
    // comparison falls through to the fields from the second on.
    const auto byTail = [&](const SortKey& x, const SortKey& y) {
        if (x.SecondNull != y.SecondNull)
            return x.SecondNull;
        if (x.Second != y.Second)
            return x.Second < y.Second;
        const TNRowHandle a = rows[x.Item], b = rows[y.Item];
        for (std::size_t i = restFrom; i < Fields.size(); ++i) {
            const int cmp = Store->CompareCells(a, b, Fields[i], CaseInsensitive);
            if (cmp != 0)
                return (Desc[i] ? -cmp : cmp) < 0;
        }
        const std::int64_t ra = Store->RowIdOfSlot[a], rb = Store->RowIdOfSlot[b];
        return ra != rb ? ra < rb : a < b;
    };
    if (text) {
        // The distinct values of all the parts, ranked.
        std::vector<std::pair<std::string_view, std::uint32_t*>> all;
        std::vector<std::vector<std::uint32_t>> rankOf(partCount);
        bool fits = true;
        for (std::size_t p = 0; p < partCount; ++p) {
            fits = fits && parts[p].Fits;
            // The lists of ranks get their final size before pointers to their elements are put
            // into `all`, and do not change size after that, so the pointers stay good.
            rankOf[p].resize(parts[p].Unique.size());
        }
        if (fits) {
            for (std::size_t p = 0; p < partCount; ++p) {
                parts[p].Slots = {};
                for (std::size_t u = 0; u < parts[p].Unique.size(); ++u)
                    all.emplace_back(parts[p].Unique[u], &rankOf[p][u]);
            }
            // A value met by several parts stands here once for each, side by side after the sort,
            // and gets one bucket. Parts with {a, c} and {b, a} give a, a, b, c and the buckets 1,
            // 1, 2, 3.
            std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            std::uint32_t bucketCount = 1; // bucket 0 holds the Null rows
            for (std::size_t i = 0; i < all.size(); ++i) {
                if (i > 0 && all[i].first != all[i - 1].first)
                    ++bucketCount;
                *all[i].second = bucketCount;
            }
        }
        if (fits) {
            // While ranking is on, k.Bytes is a value number within its part, so the part has to
            // be found from the row's position first.
            const auto bucket = [&](const SortKey& k) {
                return k.Null ? std::size_t(0) : std::size_t(rankOf[k.Item / perPart][k.Bytes]);
            };
            // After the summing, start[b] is the first place of bucket b and start[b + 1] the end
            // of it. Two null rows and three rows in bucket 1 give 0, 2, 5. The places to write to
            // are counted in the copy `at`, as `start` is needed again to find the buckets with
            // several rows.
            std::vector<std::size_t> start(all.size() + 3, 0);
            for (const SortKey& k : keys)
                ++start[bucket(k) + 1];
            for (std::size_t b = 1; b < start.size(); ++b)
                start[b] += start[b - 1];
            std::vector<SortKey> placed(keys.size());
            {
                std::vector<std::size_t> at(start.begin(), start.end() - 1);
                for (const SortKey& k : keys)
                    placed[at[bucket(k)]++] = k;
            }
            keys.swap(placed);
            placed = {};
            for (std::size_t b = 0; b + 1 < start.size(); ++b)
                if (start[b + 1] - start[b] > 1)
                    std::sort(keys.begin() + static_cast<std::ptrdiff_t>(start[b]),
                              keys.begin() + static_cast<std::ptrdiff_t>(start[b + 1]), byTail);
            finish();
            return;
        }
        // Too many distinct values: the numbers left in Bytes mean nothing as an order and are
        // replaced by the first eight bytes of each text. Null rows keep Bytes 0 and Rest 0 and
        // are told apart by the Null mark.
        parts = {};
        InParts(partCount, [&](std::size_t p) {
            const std::size_t from = p * perPart, to = std::min(rows.size(), from + perPart);
            for (std::size_t i = from; i < to; ++i)
                if (!keys[i].Null)
                    keys[i].Bytes = ChunkOf(values[i], 0, keys[i].Rest);
        });
    }
    const auto byChunk = [](const SortKey& a, const SortKey& b) {
        if (a.Null != b.Null)
            return a.Null;
        if (a.Bytes != b.Bytes)
            return a.Bytes < b.Bytes;
        return a.Rest < b.Rest;
    };
    const auto sameChunk = [](const SortKey& a, const SortKey& b) {
        return a.Null == b.Null && a.Bytes == b.Bytes && a.Rest == b.Rest;
    };
    if (!std::is_sorted(keys.begin(), keys.end(), byChunk)) // rows often come in the order of their IDs
        std::sort(keys.begin(), keys.end(), byChunk);

    // Runs of rows equal in the chunk taken: texts with more bytes go on
    // from the prefix they all share; others are equal in the first key.
    struct Run {
        std::size_t Begin, End, Depth;
    };
    // Orders one run of rows whose keys have the same chunk, with a stack in place of recursion.
    // Every run is a range of `keys` that no other run overlaps, which lets several threads work
    // on different runs.
    const auto orderRun = [&](Run top) {
        std::vector<Run> stack{top};
        while (!stack.empty()) {
            const Run r = stack.back();
            stack.pop_back();
            const SortKey& head = keys[r.Begin];
            // A Rest of 8 or less means the text ends within this chunk, so all texts of the run
            // are the same. Integers and nulls are equal in the first key here as well, and only
            // the tail is left to compare.
            if (!text || head.Null || head.Rest <= 8) {
                std::sort(keys.begin() + static_cast<std::ptrdiff_t>(r.Begin),
                          keys.begin() + static_cast<std::ptrdiff_t>(r.End), byTail);
                continue;
            }
            // The run shares its first Depth + 8 bytes already, so the search for a longer common
            // prefix starts there and stops once it can get no longer. "contract-2023-A" and
            // "contract-2023-B" share the chunk "contract"; the prefix found is 14 bytes, and the
            // next chunk starts at the letter that differs.
            const std::string_view first = values[head.Item];
            std::size_t shared = first.size();
            for (std::size_t i = r.Begin + 1; i < r.End && shared > r.Depth + 8; ++i)
                shared = std::min(shared, SharedPrefix(first, values[keys[i].Item], r.Depth + 8));
            for (std::size_t i = r.Begin; i < r.End; ++i)
                keys[i].Bytes = ChunkOf(values[keys[i].Item], shared, keys[i].Rest);
            std::sort(keys.begin() + static_cast<std::ptrdiff_t>(r.Begin),
                      keys.begin() + static_cast<std::ptrdiff_t>(r.End), byChunk);
            for (std::size_t i = r.Begin; i < r.End;) {
                std::size_t j = i + 1;
                while (j < r.End && sameChunk(keys[i], keys[j]))
                    ++j;
                // Rows still equal go on from the new depth, which is at least 8 more than before,
                // so the work ends. Copies of one whole text get Rest 0 at its end and go to
                // byTail next time.
                if (j - i > 1)
                    stack.push_back({i, j, shared});
                i = j;
            }
        }
    };
    std::vector<Run> runs;
    for (std::size_t i = 0; i < keys.size();) {
        std::size_t j = i + 1;
        while (j < keys.size() && sameChunk(keys[i], keys[j]))
            ++j;
        if (j - i > 1)
            runs.push_back({i, j, 0});
        i = j;
    }
    // Large sorts share the runs out among a few threads (each run is a
    // range of its own; the store is only read).
    const std::size_t workers = keys.size() >= (std::size_t(1) << 16) && runs.size() > 1 ? 1 + SortHelpers() : 1;
    // The longest runs are handed out first, so that no thread starts on a big one when the others
    // are done. The atomic counter gives each run to exactly one worker.
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.End - a.Begin > b.End - b.Begin; });
    std::atomic<std::size_t> next{0};
    InParts(workers, [&](std::size_t) {
        for (std::size_t i; (i = next.fetch_add(1)) < runs.size();)
            orderRun(runs[i]);
    });
    finish();
}

// Fills the set from rows that are already in its order. `rows` must be sorted by this index; a
// row marked in `skip`, which is read by slot number, has a rank but is not inserted.
void TNIndex::Impl::SetInOrder(const std::vector<TNRowHandle>& rows, const std::vector<char>* skip)
{
    Set.clear();
    std::vector<std::uint32_t> ranks(Store->SlotCount, 0);
    for (std::size_t i = 0; i < rows.size(); ++i)
        ranks[rows[i]] = static_cast<std::uint32_t>(i);
    struct Guard {
        const std::uint32_t*& R;
        // Ranks points into a vector local to this call, so it is reset on every way out, also
        // when an insertion raises.
        ~Guard() { R = nullptr; }
    } guard{Ranks};
    Ranks = ranks.data();
    for (TNRowHandle h : rows)
        if (!skip || !(*skip)[h])
            Set.insert(Set.end(), h);
}

// Sorts a copy of the row order, so the rows keep their own order and only the index set is made
// anew.
void TNIndex::Impl::Rebuild()
{
    std::vector<TNRowHandle> rows(Store->Order);
    Sort(rows);
    SetInOrder(rows);
}

namespace {

// Writes lookup values into a scratch slot so that they compare as rows do.
class ProbeRow {
public:
    // Values beyond the number of fields are ignored, and fields without a value stay null, as the
    // callers compare only the keys that were given. The slot is never linked, so its row ID is 0
    // and it does not count as a row.
    ProbeRow(TNDataStore::Impl& store, const std::vector<int>& fields, const TNRow& values)
        : FStore(store), FSlot(store.AllocSlot())
    {
        const std::size_t n = std::min(fields.size(), values.size());
        try {
            for (std::size_t i = 0; i < n; ++i)
                store.PutFromVariant(FSlot, fields[i], values[i]);
        } catch (...) {
            // The destructor does not run when a constructor raises, so a value that does not fit
            // its field has to give the slot back here.
            store.FreeSlot(FSlot, true);
            throw;
        }
    }
    // The probe's texts are its own: they count as garbage so that the
    // arena is compacted after many lookups too.
    ~ProbeRow() { FStore.FreeSlot(FSlot, true); }
    TNRowHandle Slot() const { return FSlot; }

private:
    TNDataStore::Impl& FStore;
    TNRowHandle FSlot;
};

} // namespace

std::vector<TNRowHandle> TNIndex::FindRange(const TNRow& values) const
{
    return FindRange(values, values);
}

// Returns the rows between both bounds, which are included and may name only the first few fields
// of the index. `low` is the bound that comes first in index order: for a descending field that is
// the larger value.
std::vector<TNRowHandle> TNIndex::FindRange(const TNRow& low, const TNRow& high) const
{
    std::vector<TNRowHandle> out;
    const int lowKeys = static_cast<int>(std::min(low.size(), FImpl->Fields.size()));
    const int highKeys = static_cast<int>(std::min(high.size(), FImpl->Fields.size()));
    ProbeRow lo(*FImpl->Store, FImpl->Fields, low);
    ProbeRow hi(*FImpl->Store, FImpl->Fields, high);
    auto first = FImpl->Set.lower_bound(Impl::Probe{lo.Slot(), lowKeys, -1});
    auto last = FImpl->Set.upper_bound(Impl::Probe{hi.Slot(), highKeys, +1});
    for (auto it = first; it != last && it != FImpl->Set.end(); ++it) {
        // Bounds given the wrong way round put `last` before `first`, and the walk would never
        // meet it. With low 9 and high 3, the first row found is already above 3, so the result is
        // empty.
        if (FImpl->CompareKeys(*it, hi.Slot(), highKeys) > 0)
            break;
        out.push_back(*it);
    }
    return out;
}

TNRowHandle TNIndex::FindFirst(const TNRow& values) const
{
    // With fewer values than fields the search goes by the leading fields alone and returns the
    // first row that equals them in index order.
    const int keys = static_cast<int>(std::min(values.size(), FImpl->Fields.size()));
    ProbeRow probe(*FImpl->Store, FImpl->Fields, values);
    auto it = FImpl->Set.lower_bound(Impl::Probe{probe.Slot(), keys, -1});
    if (it == FImpl->Set.end() || FImpl->CompareKeys(*it, probe.Slot(), keys) != 0)
        return NoRowHandle;
    return *it;
}

void TNIndex::ForEach(const std::function<bool(TNRowHandle)>& callback) const
{
    for (TNRowHandle h : FImpl->Set)
        if (!callback(h))
            break;
}

int TNIndex::Compare(TNRowHandle a, TNRowHandle b) const
{
    return FImpl->CompareKeys(a, b, static_cast<int>(FImpl->Fields.size()));
}

// ===================================================================== cells

std::string_view TNDataStore::Impl::UpperText(TNRowHandle h, int f) const
{
    if (IsNullCell(h, f))
        return {};
    const nd::Column& c = Cols[static_cast<std::size_t>(f)];
    if (c.HasUpper)
        return Arena.Get(c.Upper[h]);
    // Without the cache the view points into Scratch and is good only until the next call that
    // writes there. Two such texts cannot be held side by side.
    Scratch = nd::UpperText(Arena.Get(c.Cells[h]));
    return Scratch;
}

void TNDataStore::Impl::PutText(TNRowHandle h, int f, std::string_view text)
{
    nd::Column& c = Cols[static_cast<std::size_t>(f)];
    const std::uint64_t cell = Arena.Add(text);
    c.Cells[h] = cell;
    // When the upper case is the same text, both columns share one cell. FreeSlot and CommitUpdate
    // therefore compare the two cells before discarding the second, or the text would count as
    // garbage twice.
    if (c.HasUpper)
        c.Upper[h] = nd::UpperIfChanged(text, UpperScratch) ? Arena.Add(UpperScratch) : cell;
    SetNullBit(h, f, false);
}

void TNDataStore::Impl::BadValue(int f, std::string_view text) const
{
    const TNFieldDef& d = Defs[static_cast<std::size_t>(f)];
    throw rtl::EConvertError("Неверное значение \"" + std::string(text) + "\" поля " + d.Name + " (" +
                             FieldTypeName(d.DataType) + ")");
}

// Returns false when the text does not fit, with the cell unchanged, and leaves the error to the
// caller. An empty text is stored as an empty text in a text field and as null in a field of any
// other type.
bool TNDataStore::Impl::PutFromText(TNRowHandle h, int f, std::string_view text)
{
    const TNFieldType type = Defs[static_cast<std::size_t>(f)].DataType;
    if (IsTextType(type)) {
        PutText(h, f, text);
        return true;
    }
    if (text.empty()) {
        PutNull(h, f);
        return true;
    }
    switch (type) {
    case ftInteger:
    case ftLargeint: {
        std::int64_t v;
        if (!nd::ParseInt64(text, v)) {
            // Whole numbers written with a fraction of zeros ("12.0") are accepted.
            // -2^63 <= d < 2^63 before the cast: beyond it the cast is undefined.
            double d;
            if (!nd::ParseDouble(text, d) || !(d >= -9223372036854775808.0 && d < 9223372036854775808.0) ||
                d != std::trunc(d))
                return false;
            v = static_cast<std::int64_t>(d);
        }
        // Whole numbers are parsed as 64 bits first: 3000000000 fits ftLargeint but is refused for
        // ftInteger.
        if (type == ftInteger && (v < INT32_MIN || v > INT32_MAX))
            return false;
        PutInt(h, f, v);
        return true;
    }
    case ftCurrency: {
        std::int64_t raw;
        if (!nd::ParseCurrency(text, raw))
            return false;
        PutInt(h, f, raw);
        return true;
    }
    case ftBoolean: {
        bool b;
        if (!nd::ParseBoolean(text, b))
            return false;
        PutInt(h, f, b ? 1 : 0);
        return true;
    }
    case ftFloat: {
        double d;
        if (!nd::ParseDouble(text, d))
            return false;
        PutFloat(h, f, d);
        return true;
    }
    case ftDate:
    case ftDateTime: {
        double d;
        if (!nd::ParseDateTime(text, d))
            return false;
        PutFloat(h, f, type == ftDate ? std::floor(d) : d);
        return true;
    }
    default: return false;
    }
}

namespace {

// The wire text of a value of any kind (also for messages: the run-time
// library's own texts are not needed for values that do not fit).
std::string VariantText(const rtl::Variant& v)
{
    std::string s;
    switch (v.Type()) {
    case rtl::VarType::Empty:
    case rtl::VarType::Null: return s;
    case rtl::VarType::Boolean: return v.AsBoolean() ? "1" : "0";
    case rtl::VarType::Int64: nd::AppendInt64(s, v.AsInt64()); return s;
    case rtl::VarType::Double: nd::AppendDouble(s, v.AsDouble()); return s;
    case rtl::VarType::Currency: nd::AppendCurrency(s, v.AsCurrency().Value); return s;
    case rtl::VarType::Date: nd::AppendDateTime(s, v.AsDate(), false); return s;
    default: return rtl::VarToStr(v);
    }
}

} // namespace

// A clear value makes the cell null. Strings, and any value meant for a text field, go through the
// text form and PutFromText; the rest is converted by type. A value that does not fit raises
// EConvertError naming the field.
void TNDataStore::Impl::PutFromVariant(TNRowHandle h, int f, const rtl::Variant& v)
{
    if (rtl::VarIsClear(v)) {
        PutNull(h, f);
        return;
    }
    const TNFieldType type = Defs[static_cast<std::size_t>(f)].DataType;
    if (v.Type() == rtl::VarType::String || IsTextType(type)) {
        const std::string text = VariantText(v);
        if (!PutFromText(h, f, text))
            BadValue(f, text);
        return;
    }
    try {
        switch (type) {
        case ftInteger:
        case ftLargeint: {
            std::int64_t i = v.AsInt64();
            if (type == ftInteger && (i < INT32_MIN || i > INT32_MAX)) {
                std::string s;
                nd::AppendInt64(s, i);
                BadValue(f, s);
            }
            PutInt(h, f, i);
            break;
        }
        case ftCurrency: PutInt(h, f, v.AsCurrency().Value); break;
        case ftBoolean: PutInt(h, f, v.AsBoolean() ? 1 : 0); break;
        case ftFloat: {
            // NaN would break the order of the indexes; neither it nor an
            // infinity has a text.
            const double d = v.AsDouble();
            if (!std::isfinite(d))
                BadValue(f, VariantText(v));
            PutFloat(h, f, d);
            break;
        }
        case ftDate:
        case ftDateTime: {
            // A date keeps the day, a date-time the second: what its text says.
            const double d = v.AsDate();
            if (!nd::IsDateTimeInRange(d))
                BadValue(f, VariantText(v));
            PutFloat(h, f, nd::NormalizeDateTime(d, type == ftDate));
            break;
        }
        default: BadValue(f, VariantText(v));
        }
    } catch (const rtl::EConvertError&) {
        // Lets the error of BadValue through as it is. The next handler turns other errors of the
        // library's conversions into the same kind of message.
        throw;
    } catch (const rtl::Exception&) {
        BadValue(f, VariantText(v));
    }
}

rtl::Variant TNDataStore::Impl::ValueOf(TNRowHandle h, int f) const
{
    if (IsNullCell(h, f))
        return rtl::Variant::Null();
    switch (Defs[static_cast<std::size_t>(f)].DataType) {
    case ftInteger:
    case ftLargeint: return rtl::Variant(static_cast<long long>(IntCell(h, f)));
    case ftCurrency: return rtl::Variant(rtl::Currency::FromRaw(IntCell(h, f)));
    case ftBoolean: return rtl::Variant(IntCell(h, f) != 0);
    case ftFloat: return rtl::Variant(FloatCell(h, f));
    case ftDate:
    case ftDateTime: return rtl::Variant::Date(FloatCell(h, f));
    default: return rtl::Variant(std::string(Text(h, f)));
    }
}

void TNDataStore::Impl::AppendText(std::string& out, TNRowHandle h, int f) const
{
    // A null adds nothing, so in this form it looks the same as an empty text.
    if (IsNullCell(h, f))
        return;
    const TNFieldType type = Defs[static_cast<std::size_t>(f)].DataType;
    switch (type) {
    case ftInteger:
    case ftLargeint: nd::AppendInt64(out, IntCell(h, f)); break;
    case ftCurrency: nd::AppendCurrency(out, IntCell(h, f)); break;
    case ftBoolean: out += IntCell(h, f) ? '1' : '0'; break;
    case ftFloat: nd::AppendDouble(out, FloatCell(h, f)); break;
    case ftDate:
    case ftDateTime: nd::AppendDateTime(out, FloatCell(h, f), type == ftDate); break;
    default: out += Text(h, f);
    }
}

// Nulls are equal to each other and come before any value. The result is exactly -1, 0 or 1, so
// callers can negate it for descending order.
int TNDataStore::Impl::CompareCells(TNRowHandle a, TNRowHandle b, int f, bool ci) const
{
    const bool na = IsNullCell(a, f), nb = IsNullCell(b, f);
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    const TNFieldType type = Defs[static_cast<std::size_t>(f)].DataType;
    if (IsTextType(type)) {
        std::string_view x, y;
        if (ci) {
            const nd::Column& c = Cols[static_cast<std::size_t>(f)];
            if (c.HasUpper) {
                x = Arena.Get(c.Upper[a]);
                y = Arena.Get(c.Upper[b]);
            } else {
                // The upper-case texts are made in local strings and not in Scratch: both are
                // needed at once, and sorts call this from several threads.
                std::string ux = nd::UpperText(Arena.Get(c.Cells[a])), uy = nd::UpperText(Arena.Get(c.Cells[b]));
                int r = ux.compare(uy);
                return r < 0 ? -1 : (r > 0 ? 1 : 0);
            }
        } else {
            x = Text(a, f);
            y = Text(b, f);
        }
        int r = x.compare(y);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    if (IsFloatType(type)) {
        double x = FloatCell(a, f), y = FloatCell(b, f);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    std::int64_t x = IntCell(a, f), y = IntCell(b, f);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// ===================================================================== slots

void TNDataStore::Impl::ReserveSlots(std::size_t count)
{
    // Only sets memory aside; SlotCount and the slots themselves do not change.
    if (count <= SlotCount)
        return;
    for (nd::Column& c : Cols) {
        c.Cells.reserve(count);
        c.Nulls.reserve((count + 63) / 64);
        if (c.HasUpper)
            c.Upper.reserve(count);
    }
    RowIdOfSlot.reserve(count);
}

// The slot comes back with every cell null and row ID 0, and stays invisible to readers until Link
// puts it into the order. A freed slot needs no preparation, as FreeSlot has left it in that
// state.
TNRowHandle TNDataStore::Impl::AllocSlot()
{
    if (!FreeSlots.empty()) {
        TNRowHandle h = FreeSlots.back();
        FreeSlots.pop_back();
        return h;
    }
    if (SlotCount >= NoRowHandle - 1)
        throw EDataStoreError("Слишком много строк в хранилище данных");
    const TNRowHandle h = static_cast<TNRowHandle>(SlotCount++);
    for (nd::Column& c : Cols) {
        c.Cells.push_back(0);
        // One word holds the null marks of 64 slots, so slots 0, 64, 128 and so on each bring a
        // new word, with all bits set for null.
        if ((h & 63) == 0)
            c.Nulls.push_back(~std::uint64_t(0));
        if (c.HasUpper)
            c.Upper.push_back(0);
    }
    RowIdOfSlot.push_back(0);
    return h;
}

// Makes `count` slots in a row, all null, and returns the first. Freed slots are not used here,
// because they need not lie side by side.
TNRowHandle TNDataStore::Impl::AllocSlots(std::size_t count)
{
    // Written as a subtraction so that a huge count cannot overflow the sum. The limit keeps every
    // slot number below NoRowHandle.
    if (count > NoRowHandle - 1 - SlotCount)
        throw EDataStoreError("Слишком много строк в хранилище данных");
    const std::size_t first = SlotCount, slots = SlotCount + count;
    for (nd::Column& c : Cols) {
        c.Cells.resize(slots, 0);
        c.Nulls.resize((slots + 63) / 64, ~std::uint64_t(0));
        if (c.HasUpper)
            c.Upper.resize(slots, 0);
    }
    RowIdOfSlot.resize(slots, 0);
    SlotCount = slots;
    return static_cast<TNRowHandle>(first);
}

// `owned` says that the slot's texts belong to it alone and become garbage with it. It has to be
// false for a slot whose cells came from CopyCells or were taken over by another row, or live
// texts would be counted as garbage.
void TNDataStore::Impl::FreeSlot(TNRowHandle h, bool owned)
{
    for (std::size_t f = 0; f < Cols.size(); ++f) {
        nd::Column& c = Cols[f];
        if (owned && IsTextType(Defs[f].DataType) && !IsNullCell(h, static_cast<int>(f))) {
            Arena.Discard(c.Cells[h]);
            if (c.HasUpper && c.Upper[h] != c.Cells[h])
                Arena.Discard(c.Upper[h]);
        }
        c.Cells[h] = 0;
        SetNullBit(h, static_cast<int>(f), true);
    }
    RowIdOfSlot[h] = 0;
    FreeSlots.push_back(h);
}

// Copies the cell words, not the texts behind them: afterwards both slots refer to the same texts
// in the arena.
void TNDataStore::Impl::CopyCells(TNRowHandle from, TNRowHandle to)
{
    for (std::size_t f = 0; f < Cols.size(); ++f) {
        nd::Column& c = Cols[f];
        c.Cells[to] = c.Cells[from];
        if (c.HasUpper)
            c.Upper[to] = c.Upper[from];
        SetNullBit(to, static_cast<int>(f), IsNullCell(from, static_cast<int>(f)));
    }
}

TNRow TNDataStore::Impl::RowValues(TNRowHandle h) const
{
    TNRow row;
    row.reserve(Defs.size());
    for (std::size_t f = 0; f < Defs.size(); ++f)
        row.push_back(ValueOf(h, static_cast<int>(f)));
    return row;
}

// Returns false when the handler has dealt with the conflict, which means that the row is to be
// skipped; otherwise it raises and does not return. The handler gets a copy of the values, as the
// candidate is not a row yet.
bool TNDataStore::Impl::Violation(const TNIndex& index, TNRowHandle candidate)
{
    std::string message = "Запись с такими значениями полей " + index.FieldNames() + " уже существует.";
    bool handled = false;
    if (Self->OnIndexViolation) {
        TNRow row = RowValues(candidate);
        Self->OnIndexViolation(*Self, index, row, message, handled);
    }
    if (handled)
        return false;
    throw EIndexViolation(message, index.Name());
}

void TNDataStore::Impl::Link(TNRowHandle h, std::int64_t rowId)
{
    RowIdOfSlot[h] = rowId;
    SlotOfRowId.Put(rowId, h);
    if (PosOfSlot.size() < SlotCount)
        PosOfSlot.resize(SlotCount, 0);
    // The new row is last, so its position is known at once. PosValid moves on only when all
    // positions before it are right; after a deletion further up it stays, and EnsurePositions
    // puts the rest in order later.
    PosOfSlot[h] = static_cast<std::uint32_t>(Order.size());
    if (PosValid == Order.size())
        ++PosValid;
    Order.push_back(h);
}

// Takes over the candidate slot: on a refusal or an error the guard frees it, so the caller must
// not. Returns the index of the new row, or -1 when the violation handler skipped it.
int TNDataStore::Impl::Commit(TNRowHandle candidate)
{
    struct Guard {
        Impl* S;
        TNRowHandle H;
        ~Guard()
        {
            if (H != NoRowHandle)
                S->FreeSlot(H, true);
        }
    } guard{this, candidate};
    for (const auto& ix : Indexes) {
        if (!ix->FImpl->Unique)
            continue;
        if (ix->FImpl->FindConflict(candidate, NoRowHandle) != NoRowHandle && !Violation(*ix, candidate))
            return -1;
    }
    // All unique indexes have agreed, and from here the slot is a row. Link sets the row ID before
    // the row goes into the index sets, which break ties by it.
    guard.H = NoRowHandle;
    Link(candidate, NextRowId++);
    for (const auto& ix : Indexes)
        ix->FImpl->Set.insert(candidate);
    Notify(TNStoreChange::RowAdded, candidate);
    return static_cast<int>(Order.size()) - 1;
}

// Moves the named fields of the candidate into row h, which keeps its slot, row ID and place.
// Returns false, with the row unchanged, when the violation handler skips the change.
bool TNDataStore::Impl::CommitUpdate(TNRowHandle h, TNRowHandle candidate, const std::vector<int>& fields)
{
    struct Guard {
        Impl* S;
        TNRowHandle H;
        // The candidate's new texts belong to the row by now and the others were shared with it,
        // so nothing is discarded. After a compaction its cells would also refer to an arena that
        // is gone.
        ~Guard() { S->FreeSlot(H, false); }
    } guard{this, candidate};
    for (const auto& ix : Indexes) {
        if (!ix->FImpl->Unique || !ix->FImpl->Touches(fields))
            continue;
        if (ix->FImpl->FindConflict(candidate, h) != NoRowHandle && !Violation(*ix, candidate))
            return false;
    }
    std::vector<TNIndex::Impl*> touched;
    for (const auto& ix : Indexes)
        if (ix->FImpl->Touches(fields)) {
            // The set finds a row by comparing cells, so it has to be taken out while the old
            // values are still there, and is put back once the new ones are in.
            ix->FImpl->Set.erase(h);
            touched.push_back(ix->FImpl.get());
        }
    for (int f : fields) {
        nd::Column& c = Cols[static_cast<std::size_t>(f)];
        if (IsTextType(Defs[static_cast<std::size_t>(f)].DataType) && !IsNullCell(h, f)) {
            Arena.Discard(c.Cells[h]);
            if (c.HasUpper && c.Upper[h] != c.Cells[h])
                Arena.Discard(c.Upper[h]);
        }
        c.Cells[h] = c.Cells[candidate];
        if (c.HasUpper)
            c.Upper[h] = c.Upper[candidate];
        SetNullBit(h, f, IsNullCell(candidate, f));
    }
    for (TNIndex::Impl* ix : touched)
        ix->Set.insert(h);
    Notify(TNStoreChange::RowChanged, h);
    CompactIfNeeded();
    return true;
}

// Brings PosOfSlot up to date from the first position that may be wrong. As this is done only when
// a position is asked for, a series of deletions costs one pass and not one each.
void TNDataStore::Impl::EnsurePositions() const
{
    if (PosValid >= Order.size())
        return;
    if (PosOfSlot.size() < SlotCount)
        PosOfSlot.resize(SlotCount, 0);
    for (std::size_t i = PosValid; i < Order.size(); ++i)
        PosOfSlot[Order[i]] = static_cast<std::uint32_t>(i);
    PosValid = Order.size();
}

TNRowHandle TNDataStore::Impl::SlotAt(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= Order.size())
        throw EDataStoreError("Индекс строки " + std::to_string(index) +
                              " вне диапазона (строк: " + std::to_string(Order.size()) + ")");
    return Order[static_cast<std::size_t>(index)];
}

// Slot numbers start again from 0, so handles from before are of no use. NextRowId is not reset,
// so the row IDs that went do not come back for other rows.
void TNDataStore::Impl::DropAllRows()
{
    for (const auto& ix : Indexes)
        ix->FImpl->Set.clear();
    Order.clear();
    PosValid = 0;
    SlotOfRowId.Clear();
    // Every slot goes: the arena can be dropped with the rows.
    for (nd::Column& c : Cols) {
        c.Cells.clear();
        c.Nulls.clear();
        c.Upper.clear();
    }
    RowIdOfSlot.clear();
    FreeSlots.clear();
    PosOfSlot.clear();
    SlotCount = 0;
    Arena.Clear();
}

// Builds a new arena holding only the live texts once more than half of it
// is garbage.
void TNDataStore::Impl::CompactIfNeeded()
{
    // Below 16 MiB of garbage nothing is done. Above it, 20 MiB of 50 is left alone (40 < 50),
    // while 30 MiB of 50 starts the copying.
    if (Arena.Garbage() < (std::size_t(16) << 20) || Arena.Garbage() * 2 < Arena.Bytes())
        return;
    nd::TextArena fresh;
    for (std::size_t f = 0; f < Cols.size(); ++f) {
        if (!IsTextType(Defs[f].DataType))
            continue;
        nd::Column& c = Cols[f];
        // Only the rows in Order are carried over. Any other slot would keep cells of the old
        // arena, so this must not run while a candidate still waits to be linked. Views of texts
        // taken earlier end here too.
        for (TNRowHandle h : Order) {
            if (IsNullCell(h, static_cast<int>(f)))
                continue;
            const std::uint64_t old = c.Cells[h];
            c.Cells[h] = fresh.Add(Arena.Get(old));
            // `old` is compared because the cell itself has been replaced already; a shared
            // upper-case text stays shared.
            if (c.HasUpper)
                c.Upper[h] = c.Upper[h] == old ? c.Cells[h] : fresh.Add(Arena.Get(c.Upper[h]));
        }
    }
    Arena = std::move(fresh);
}

// Replaces all rows by the candidates, whose slots it takes over. IDs, sorting and unique checks
// come before the first change to the old rows, so a refusal frees the candidates and leaves the
// store as it was. With `preserveIds`, a candidate with the key of an old row takes over its ID.
void TNDataStore::Impl::ReplaceRows(std::vector<TNRowHandle>& candidates, bool preserveIds)
{
    struct Guard {
        Impl* S;
        std::vector<TNRowHandle>* C;
        bool Armed = true;
        ~Guard()
        {
            if (Armed)
                for (TNRowHandle h : *C)
                    S->FreeSlot(h, true);
        }
    } guard{this, &candidates};

    // Row IDs first (the index order breaks ties by them).
    TNIndex* key = KeyFields.empty() ? nullptr : Self->FindIndex("KEY");
    std::int64_t next = NextRowId;
    for (TNRowHandle h : candidates) {
        std::int64_t id = 0;
        if (preserveIds && key) {
            TNRowHandle old = key->FImpl->FindConflict(h, NoRowHandle);
            if (old != NoRowHandle && RowIdOfSlot[old] > 0) {
                id = RowIdOfSlot[old];
                // If two new rows have the key of old row 12, the first gets ID 12 and turns the
                // old one to -12; the second sees a negative ID and gets a new one. The signs are
                // put right below, also for the case that the rows are refused later.
                RowIdOfSlot[old] = -id; // taken: a second match gets a new ID
            }
        }
        RowIdOfSlot[h] = id ? id : next++;
    }
    if (preserveIds && key)
        for (TNRowHandle old : Order)
            RowIdOfSlot[old] = std::abs(RowIdOfSlot[old]);

    // Unique keys among the new rows.
    std::vector<char> dropped(SlotCount, 0);
    std::vector<std::vector<TNRowHandle>> sorted(Indexes.size());
    for (std::size_t i = 0; i < Indexes.size(); ++i) {
        TNIndex::Impl& ix = *Indexes[i]->FImpl;
        std::vector<TNRowHandle>& rows = sorted[i];
        rows.reserve(candidates.size());
        for (TNRowHandle h : candidates)
            if (!dropped[h])
                rows.push_back(h);
        ix.Sort(rows);
        if (!ix.Unique)
            continue;
        const int keys = static_cast<int>(ix.Fields.size());
        TNRowHandle keeper = NoRowHandle;
        for (TNRowHandle cur : rows) {
            // Sort has put equal keys next to each other, in order of row ID, so the row with the
            // lowest ID is kept. The keeper stays while its equals are dropped, and of three equal
            // rows two go.
            if (keeper != NoRowHandle && !ix.KeyHasNull(cur) && ix.CompareKeys(keeper, cur, keys) == 0) {
                Violation(*Indexes[i], cur); // raises unless the handler skips the row
                dropped[cur] = 1;
                continue;
            }
            keeper = cur;
        }
    }

    // The swap: nothing below can fail but memory.
    guard.Armed = false;
    // The sets are emptied before the old slots are freed, as freeing clears the cells and row IDs
    // that the sets order by.
    for (const auto& ix : Indexes)
        ix->FImpl->Set.clear();
    for (TNRowHandle old : Order)
        FreeSlot(old, true);
    Order.clear();
    PosValid = 0;
    SlotOfRowId.Clear();
    SlotOfRowId.Reserve(candidates.size());
    Order.reserve(candidates.size());
    std::int64_t maxId = NextRowId - 1;
    for (TNRowHandle h : candidates) {
        if (dropped[h]) {
            FreeSlot(h, true);
            continue;
        }
        const std::int64_t id = RowIdOfSlot[h];
        maxId = std::max(maxId, id);
        Link(h, id);
    }
    NextRowId = std::max(next, maxId + 1);
    // Each index fills a set of its own: those of many rows side by side.
    const auto fill = [&](std::size_t i) {
        // A row dropped by a later index may still stand in the sorted list of an earlier one, so
        // every index gets `dropped` to skip it.
        Indexes[i]->FImpl->SetInOrder(sorted[i], &dropped);
        sorted[i] = {};
    };
    if (candidates.size() >= (std::size_t(1) << 16) && Indexes.size() > 1)
        InParts(Indexes.size(), fill);
    else
        for (std::size_t i = 0; i < Indexes.size(); ++i)
            fill(i);
    dropped = {};
    candidates = {};
    CompactIfNeeded();
    Notify(TNStoreChange::Reset, NoRowHandle);
}

void TNDataStore::Impl::AppendRows(std::vector<TNRowHandle>& candidates)
{
    // Row by row, as AddRow would (the violation handler may skip a row);
    // on a refusal the rows already added go again, so that a packet is
    // loaded whole or not at all (the next fetch asks for it once more).
    std::vector<TNRowHandle> added;
    added.reserve(candidates.size());
    std::size_t done = 0;
    const bool pendingBefore = PendingReset;
    // Holds the announcements back, so that listeners hear of one reset and not of every row.
    ++UpdateDepth;
    try {
        while (done < candidates.size()) {
            const TNRowHandle h = candidates[done++];
            if (Commit(h) >= 0) // a refused or skipped candidate is freed by Commit
                added.push_back(h);
        }
    } catch (...) {
        for (std::size_t i = done; i < candidates.size(); ++i)
            FreeSlot(candidates[i], true);
        for (auto it = added.rbegin(); it != added.rend(); ++it) {
            const TNRowHandle h = *it;
            // The set needs the row's cells and ID to find it, so this comes before FreeSlot. The
            // row IDs used up are not given out again.
            for (const auto& ix : Indexes)
                ix->FImpl->Set.erase(h);
            Order.pop_back(); // the rows were appended: they are the last ones
            SlotOfRowId.Erase(RowIdOfSlot[h]);
            FreeSlot(h, true);
        }
        PosValid = std::min(PosValid, Order.size());
        PendingReset = pendingBefore; // nothing changed
        --UpdateDepth;
        throw;
    }
    // Inside an outer update the depth is still above 0 and the mark stays set, so the reset is
    // announced when that update ends.
    if (--UpdateDepth == 0) {
        PendingReset = false;
        Notify(TNStoreChange::Reset, NoRowHandle);
    }
}

// ===================================================================== fields

int TNDataStore::Impl::FieldIndex(std::string_view name) const
{
    if (name.empty())
        return -1;
    // Exact spelling first, then the upper-case key.
    for (std::size_t i = 0; i < Defs.size(); ++i)
        if (Defs[i].Name == name)
            return static_cast<int>(i);
    auto it = FieldByUpperName.find(nd::UpperText(name));
    return it == FieldByUpperName.end() ? -1 : it->second;
}

// A name that differs from another only in case is refused as well, since FieldIndex finds it. In
// slots that exist already the new field is null.
int TNDataStore::Impl::AddFieldDef(const TNFieldDef& def)
{
    if (def.Name.empty())
        throw EDataStoreError("Имя поля не задано");
    if (FieldIndex(def.Name) >= 0)
        throw EDataStoreError("Поле " + def.Name + " уже определено");
    Defs.push_back(def);
    const int f = static_cast<int>(Defs.size()) - 1;
    FieldByUpperName.emplace(nd::UpperText(def.Name), f);
    nd::Column c;
    c.Cells.assign(SlotCount, 0);
    c.Nulls.assign((SlotCount + 63) / 64, ~std::uint64_t(0));
    Cols.push_back(std::move(c));
    Notify(TNStoreChange::Structure, NoRowHandle);
    return f;
}

std::vector<int> TNDataStore::Impl::ParseFieldList(const std::string& fields) const
{
    std::vector<int> out;
    for (const std::string& name : rtl::SplitList(fields, ';')) {
        int f = FieldIndex(name);
        if (f < 0)
            throw EDataStoreError("Поле " + name + " не найдено");
        out.push_back(f);
    }
    return out;
}

void TNDataStore::Impl::Notify(TNStoreChange change, TNRowHandle row)
{
    // Counts every change, also those held back during an update, where listeners later get a
    // single Reset in place of the separate changes.
    ++ChangeCount;
    if (UpdateDepth > 0) {
        PendingReset = true;
        return;
    }
    // A listener may remove itself while being told.
    std::vector<INDataStoreListener*> copy = Listeners;
    for (INDataStoreListener* l : copy)
        if (std::find(Listeners.begin(), Listeners.end(), l) != Listeners.end())
            l->DataStoreChanged(*Self, change, row);
}

// ===================================================================== store

TNDataStore::TNDataStore(vcl::TComponent* AOwner) : vcl::TComponent(AOwner), FImpl(std::make_unique<Impl>())
{
    FImpl->Self = this;
}

TNDataStore::~TNDataStore()
{
    // The list is emptied before anyone is told, so a listener that removes itself in the call
    // does not disturb the loop.
    std::vector<INDataStoreListener*> copy = FImpl->Listeners;
    FImpl->Listeners.clear();
    for (INDataStoreListener* l : copy)
        l->DataStoreDestroying(*this);
}

int TNDataStore::FieldCount() const
{
    return static_cast<int>(FImpl->Defs.size());
}

const TNFieldDef& TNDataStore::FieldDefs(int field) const
{
    if (field < 0 || field >= FieldCount())
        throw EDataStoreError("Номер поля " + std::to_string(field) + " вне диапазона");
    return FImpl->Defs[static_cast<std::size_t>(field)];
}

int TNDataStore::AddField(const TNFieldDef& def)
{
    return FImpl->AddFieldDef(def);
}

int TNDataStore::AddField(const std::string& name, TNFieldType type, int size, bool required)
{
    return FImpl->AddFieldDef(TNFieldDef{name, type, size, required});
}

int TNDataStore::GetFieldIndex(std::string_view name) const
{
    return FImpl->FieldIndex(name);
}

int TNDataStore::FieldIndexByName(std::string_view name) const
{
    int f = FImpl->FieldIndex(name);
    if (f < 0)
        throw EDataStoreError("Поле " + std::string(name) + " не найдено");
    return f;
}

void TNDataStore::ClearFields()
{
    if (!FImpl->Order.empty())
        throw EDataStoreError("Поля хранилища с данными изменять нельзя");
    // With no rows left there may still be freed slots, and they are sized for the old columns.
    // The indexes go as well, because they hold field numbers.
    FImpl->DropAllRows();
    FImpl->Indexes.clear();
    FImpl->Defs.clear();
    FImpl->Cols.clear();
    FImpl->FieldByUpperName.clear();
    FImpl->KeyFields.clear();
    FImpl->IndexName.clear();
    FImpl->Notify(TNStoreChange::Structure, NoRowHandle);
}

void TNDataStore::EnableUpperCache(int field)
{
    FieldDefs(field);
    nd::Column& c = FImpl->Cols[static_cast<std::size_t>(field)];
    if (c.HasUpper || !IsTextType(FImpl->Defs[static_cast<std::size_t>(field)].DataType))
        return;
    // The texts are filled in first and HasUpper is set last, since the other methods read Upper
    // as soon as it is set.
    c.Upper.assign(FImpl->SlotCount, 0);
    for (TNRowHandle h : FImpl->Order) {
        if (FImpl->IsNullCell(h, field))
            continue;
        std::string_view text = FImpl->Arena.Get(c.Cells[h]);
        c.Upper[h] = nd::UpperIfChanged(text, FImpl->UpperScratch) ? FImpl->Arena.Add(FImpl->UpperScratch) : c.Cells[h];
    }
    c.HasUpper = true;
}

rtl::Variant TNDataStore::GetHeadValue(std::string_view name) const
{
    for (const auto& [n, v] : FImpl->Head)
        if (nd::SameText(n, name))
            return rtl::Variant(v);
    return rtl::Variant::Null();
}

std::int64_t TNDataStore::ServerRecordCount() const
{
    return FImpl->ServerCount;
}

std::uint64_t TNDataStore::ChangeCount() const
{
    return FImpl->ChangeCount;
}

// ---- indexes

TNIndex& TNDataStore::AddIndex(const std::string& name, const std::string& fields, unsigned options,
                               const std::string& descFields)
{
    TNIndex& ix = MakeIndex(name, fields, options, descFields);
    FImpl->Notify(TNStoreChange::Structure, NoRowHandle);
    return ix;
}

// Builds the index without announcing it. It joins the list only when it is complete and checked,
// so an error leaves the list as it was. Fields in `descFields` that are not in the index have no
// effect.
TNIndex& TNDataStore::MakeIndex(const std::string& name, const std::string& fields, unsigned options,
                                const std::string& descFields)
{
    if (name.empty())
        throw EDataStoreError("Имя индекса не задано");
    if (FindIndex(name))
        throw EDataStoreError("Индекс " + name + " уже определен");
    auto impl = std::make_unique<TNIndex::Impl>();
    impl->Store = FImpl.get();
    impl->Name = name;
    impl->Fields = FImpl->ParseFieldList(fields);
    if (impl->Fields.empty())
        throw EDataStoreError("Индекс " + name + " не имеет полей");
    const std::vector<int> desc = FImpl->ParseFieldList(descFields);
    for (int f : impl->Fields)
        impl->Desc.push_back((options & ixDescending) != 0 || std::find(desc.begin(), desc.end(), f) != desc.end());
    impl->Unique = (options & ixUnique) != 0;
    impl->CaseInsensitive = (options & ixCaseInsensitive) != 0;
    // The cache has to be there before Rebuild, whose sort and comparisons then read ready
    // upper-case texts and need not make them each time.
    if (impl->CaseInsensitive)
        for (int f : impl->Fields)
            EnableUpperCache(f);
    impl->Rebuild();
    if (impl->Unique) {
        TNRowHandle prev = NoRowHandle;
        const int keys = static_cast<int>(impl->Fields.size());
        // The set is in key order, so comparing each row with the one before it finds every
        // repeated key. Keys with a null may repeat.
        for (TNRowHandle h : impl->Set) {
            if (prev != NoRowHandle && !impl->KeyHasNull(h) && impl->CompareKeys(prev, h, keys) == 0)
                throw EIndexViolation("Значения полей " + fields + " повторяются: уникальный индекс " + name +
                                          " построить нельзя.",
                                      name);
            prev = h;
        }
    }
    FImpl->Indexes.push_back(std::unique_ptr<TNIndex>(new TNIndex(std::move(impl))));
    return *FImpl->Indexes.back();
}

void TNDataStore::DeleteIndex(std::string_view name)
{
    auto& v = FImpl->Indexes;
    auto it = std::find_if(v.begin(), v.end(), [&](const auto& ix) { return nd::SameText(ix->Name(), name); });
    if (it == v.end())
        throw EDataStoreError("Индекс " + std::string(name) + " не найден");
    v.erase(it);
    FImpl->Notify(TNStoreChange::Structure, NoRowHandle);
}

int TNDataStore::IndexCount() const
{
    return static_cast<int>(FImpl->Indexes.size());
}

TNIndex& TNDataStore::Indexes(int i) const
{
    return *FImpl->Indexes.at(static_cast<std::size_t>(i));
}

TNIndex* TNDataStore::FindIndex(std::string_view name) const
{
    for (const auto& ix : FImpl->Indexes)
        if (nd::SameText(ix->Name(), name))
            return ix.get();
    return nullptr;
}

// Finds an index whose leading fields are exactly these, in this order and none of them
// descending. Case matters only if one of them is a text. Of several the one with the fewest
// fields is taken: for field 2, an index on 2 wins over one on 2 and 5.
TNIndex* TNDataStore::FindIndexForFields(const std::vector<int>& fields, bool caseInsensitive) const
{
    TNIndex* best = nullptr;
    for (const auto& ix : FImpl->Indexes) {
        const TNIndex::Impl& i = *ix->FImpl;
        if (i.Fields.size() < fields.size() || !std::equal(fields.begin(), fields.end(), i.Fields.begin()))
            continue;
        bool textKey = false;
        for (int f : fields)
            textKey = textKey || IsTextType(FImpl->Defs[static_cast<std::size_t>(f)].DataType);
        if (textKey && i.CaseInsensitive != caseInsensitive)
            continue;
        if (std::any_of(i.Desc.begin(), i.Desc.begin() + static_cast<std::ptrdiff_t>(fields.size()),
                        [](bool d) { return d; }))
            continue;
        if (!best || i.Fields.size() < best->FImpl->Fields.size())
            best = ix.get();
    }
    return best;
}

TNIndex& TNDataStore::EnsureIndex(const std::vector<int>& fields, bool caseInsensitive)
{
    if (TNIndex* ix = FindIndexForFields(fields, caseInsensitive))
        return *ix;
    std::string names, name = caseInsensitive ? "~CI:" : "~";
    for (int f : fields) {
        if (!names.empty())
            names += ';';
        names += FieldDefs(f).Name;
    }
    // An index made on the fly changes no field, row or order, so it is not
    // announced: it is made in the middle of a view's rebuild, of a change
    // the views follow, or of a filter's lookup, and an announcement there
    // would have every view rebuild itself while the outer step goes on
    // (and, for one, append its rows twice).
    TNIndex& ix = MakeIndex(name + names, names, caseInsensitive ? unsigned(ixCaseInsensitive) : 0u, {});
    ix.FImpl->Hidden = true;
    return ix;
}

void TNDataStore::SetKeyFields(const std::string& fields)
{
    // A key the rows break (or naming an unknown field) is refused with the
    // key before kept.
    auto& v = FImpl->Indexes;
    auto it = std::find_if(v.begin(), v.end(), [](const auto& ix) { return nd::SameText(ix->Name(), "KEY"); });
    std::unique_ptr<TNIndex> old;
    std::ptrdiff_t position = 0;
    // The old key index is taken out first because a second index named KEY would be refused. It
    // is kept whole, so after a failure it goes back to its place without being rebuilt.
    if (it != v.end()) {
        position = it - v.begin();
        old = std::move(*it);
        v.erase(it);
    }
    if (!fields.empty()) {
        try {
            AddIndex("KEY", fields, ixUnique);
        } catch (...) {
            if (old)
                v.insert(v.begin() + position, std::move(old));
            throw;
        }
    } else if (old) {
        FImpl->Notify(TNStoreChange::Structure, NoRowHandle);
    }
    FImpl->KeyFields = fields;
}

const std::string& TNDataStore::KeyFields() const
{
    return FImpl->KeyFields;
}

void TNDataStore::SetIndexName(const std::string& name)
{
    if (!name.empty() && !FindIndex(name))
        throw EDataStoreError("Индекс " + name + " не найден");
    FImpl->IndexName = name;
    FImpl->Notify(TNStoreChange::Structure, NoRowHandle);
}

const std::string& TNDataStore::IndexName() const
{
    return FImpl->IndexName;
}

bool TNDataStore::FindKey(std::string_view indexName, const TNRow& values, int& index) const
{
    TNIndex* ix = FindIndex(indexName);
    if (!ix)
        throw EDataStoreError("Индекс " + std::string(indexName) + " не найден");
    TNRowHandle h = ix->FindFirst(values);
    if (h == NoRowHandle)
        return false;
    index = IndexOfHandle(h);
    return true;
}

// ---- parameters and provider

TNParam& TNDataStore::GetParam(const std::string& name)
{
    return FParams.CreateParam(name);
}
const std::string& TNDataStore::ProviderName() const
{
    return FImpl->Provider;
}
void TNDataStore::SetProviderName(const std::string& value)
{
    FImpl->Provider = value;
}
int TNDataStore::PacketSize() const
{
    return FImpl->PacketSize;
}

void TNDataStore::SetPacketSize(int value)
{
    // Allowed are -1 and any positive size.
    if (value == 0 || value < -1)
        throw EDataStoreError("Размер пакета должен быть -1 или больше 0");
    FImpl->PacketSize = value;
}

void TNDataStore::SetRequestHandler(TNRequestHandler handler)
{
    FImpl->Handler = std::move(handler);
}
bool TNDataStore::Active() const
{
    return FImpl->Active;
}
bool TNDataStore::HasMore() const
{
    return FImpl->Active && FImpl->More;
}

// ---- rows

int TNDataStore::GetRecordCount() const
{
    return static_cast<int>(FImpl->Order.size());
}

std::int64_t TNDataStore::GetRowID(int index) const
{
    return FImpl->RowIdOfSlot[FImpl->SlotAt(index)];
}

// Returns false and leaves `index` untouched when there is no row with this ID.
bool TNDataStore::GetByRowID(std::int64_t rowId, int& index) const
{
    TNRowHandle h = FImpl->SlotOfRowId.Get(rowId);
    if (h == NoRowHandle)
        return false;
    FImpl->EnsurePositions();
    index = static_cast<int>(FImpl->PosOfSlot[h]);
    return true;
}

bool TNDataStore::IsNull(int index, int field) const
{
    TNRowHandle h = FImpl->SlotAt(index);
    FieldDefs(field);
    return FImpl->IsNullCell(h, field);
}

rtl::Variant TNDataStore::GetValue(int index, int field) const
{
    TNRowHandle h = FImpl->SlotAt(index);
    FieldDefs(field);
    return FImpl->ValueOf(h, field);
}

rtl::Variant TNDataStore::GetValue(int index, std::string_view fieldName) const
{
    return GetValue(index, FieldIndexByName(fieldName));
}

// The new value goes into a copy of the row, so the unique indexes can check the whole row before
// anything changes. If the violation handler skips the change, the row keeps its old value and no
// error is raised.
void TNDataStore::SetValue(int index, int field, const rtl::Variant& value)
{
    TNRowHandle h = FImpl->SlotAt(index);
    FieldDefs(field);
    TNRowHandle c = FImpl->AllocSlot();
    FImpl->CopyCells(h, c);
    try {
        FImpl->PutFromVariant(c, field, value);
    } catch (...) {
        // The other cells of the copy share their texts with the row, so they must not be
        // discarded with it.
        FImpl->FreeSlot(c, false);
        throw;
    }
    FImpl->CommitUpdate(h, c, {field});
}

void TNDataStore::SetValue(int index, std::string_view fieldName, const rtl::Variant& value)
{
    SetValue(index, FieldIndexByName(fieldName), value);
}

std::string TNDataStore::GetAsString(int index, int field) const
{
    TNRowHandle h = FImpl->SlotAt(index);
    FieldDefs(field);
    std::string out;
    FImpl->AppendText(out, h, field);
    return out;
}

std::string TNDataStore::GetAsString(int index, std::string_view fieldName) const
{
    return GetAsString(index, FieldIndexByName(fieldName));
}

void TNDataStore::SetAsString(int index, int field, std::string_view text)
{
    SetValue(index, field, rtl::Variant(std::string(text)));
}

int TNDataStore::AddRow()
{
    return AddRow(TNRow{});
}

// Missing values are null and surplus ones are ignored. Commit stands outside the try block
// because it frees the slot itself on failure; the handler here would free it a second time.
int TNDataStore::AddRow(const TNRow& values)
{
    TNRowHandle c = FImpl->AllocSlot();
    try {
        const std::size_t n = std::min(values.size(), FImpl->Defs.size());
        for (std::size_t f = 0; f < n; ++f)
            FImpl->PutFromVariant(c, static_cast<int>(f), values[f]);
    } catch (...) {
        FImpl->FreeSlot(c, true);
        throw;
    }
    return FImpl->Commit(c);
}

// Sets every field, so those beyond the end of `values` become null and do not keep their old
// value.
bool TNDataStore::SetRow(int index, const TNRow& values)
{
    TNRowHandle h = FImpl->SlotAt(index);
    TNRowHandle c = FImpl->AllocSlot();
    std::vector<int> fields;
    try {
        for (std::size_t f = 0; f < FImpl->Defs.size(); ++f) {
            FImpl->PutFromVariant(c, static_cast<int>(f), f < values.size() ? values[f] : rtl::Variant::Null());
            fields.push_back(static_cast<int>(f));
        }
    } catch (...) {
        FImpl->FreeSlot(c, true);
        throw;
    }
    return FImpl->CommitUpdate(h, c, fields);
}

void TNDataStore::DeleteRow(int index)
{
    TNRowHandle h = FImpl->SlotAt(index);
    // The order matters: the sets need the cells and the ID to find the row, and the ID map needs
    // RowIdOfSlot, which FreeSlot sets to 0. When listeners are told, the slot is free already and
    // its cells are null.
    for (const auto& ix : FImpl->Indexes)
        ix->FImpl->Set.erase(h);
    FImpl->Order.erase(FImpl->Order.begin() + index);
    // Every row behind the deleted one has moved up by one, so the known positions end here.
    FImpl->PosValid = std::min(FImpl->PosValid, static_cast<std::size_t>(index));
    FImpl->SlotOfRowId.Erase(FImpl->RowIdOfSlot[h]);
    FImpl->FreeSlot(h, true);
    FImpl->Notify(TNStoreChange::RowDeleted, h);
    FImpl->CompactIfNeeded();
}

// An index out of range gives a row of nulls, one for each field, where GetValue would raise.
TNRow TNDataStore::GetSafeRow(int index) const
{
    if (index < 0 || index >= GetRecordCount())
        return TNRow(FImpl->Defs.size(), rtl::Variant::Null());
    return FImpl->RowValues(FImpl->Order[static_cast<std::size_t>(index)]);
}

void TNDataStore::Clear()
{
    FImpl->DropAllRows();
    FImpl->More = false;
    FImpl->Notify(TNStoreChange::Reset, NoRowHandle);
}

// ---- notifications

void TNDataStore::BeginUpdate()
{
    ++FImpl->UpdateDepth;
}

void TNDataStore::EndUpdate()
{
    // A call without a matching BeginUpdate is ignored. The mark is cleared before the
    // announcement, so a listener may start an update of its own.
    if (FImpl->UpdateDepth == 0)
        return;
    if (--FImpl->UpdateDepth == 0 && FImpl->PendingReset) {
        FImpl->PendingReset = false;
        FImpl->Notify(TNStoreChange::Reset, NoRowHandle);
    }
}

bool TNDataStore::Updating() const
{
    return FImpl->UpdateDepth > 0;
}

void TNDataStore::AddListener(INDataStoreListener* listener)
{
    if (listener && std::find(FImpl->Listeners.begin(), FImpl->Listeners.end(), listener) == FImpl->Listeners.end())
        FImpl->Listeners.push_back(listener);
}

void TNDataStore::RemoveListener(INDataStoreListener* listener)
{
    auto& v = FImpl->Listeners;
    v.erase(std::remove(v.begin(), v.end(), listener), v.end());
}

// ---- handles

TNRowHandle TNDataStore::HandleOf(int index) const
{
    return FImpl->SlotAt(index);
}

bool TNDataStore::IsLiveHandle(TNRowHandle handle) const
{
    // Free slots, probes and candidates have row ID 0. A freed slot can be given to a new row, and
    // an old handle then reads as live for that one; only the row ID identifies a row for good.
    return handle < FImpl->SlotCount && FImpl->RowIdOfSlot[handle] > 0;
}

int TNDataStore::IndexOfHandle(TNRowHandle handle) const
{
    if (!IsLiveHandle(handle))
        return -1;
    FImpl->EnsurePositions();
    return static_cast<int>(FImpl->PosOfSlot[handle]);
}

std::int64_t TNDataStore::RowIdOfHandle(TNRowHandle handle) const
{
    return IsLiveHandle(handle) ? FImpl->RowIdOfSlot[handle] : 0;
}

TNRowHandle TNDataStore::HandleOfRowID(std::int64_t rowId) const
{
    return FImpl->SlotOfRowId.Get(rowId);
}

// Like the other methods that take a handle and a field number to read a cell, this checks
// neither: the caller has to pass a slot and a field that exist.
bool TNDataStore::HandleIsNull(TNRowHandle handle, int field) const
{
    return FImpl->IsNullCell(handle, field);
}

rtl::Variant TNDataStore::HandleValue(TNRowHandle handle, int field) const
{
    return FImpl->ValueOf(handle, field);
}

std::string TNDataStore::HandleAsString(TNRowHandle handle, int field) const
{
    std::string out;
    FImpl->AppendText(out, handle, field);
    return out;
}

// The view of a text points into the arena and lasts until the rows change. Any other value is
// written to Scratch and lasts only until the next call that uses it, so copy it to keep it.
std::string_view TNDataStore::HandleText(TNRowHandle handle, int field) const
{
    if (!IsTextType(FImpl->Defs[static_cast<std::size_t>(field)].DataType)) {
        FImpl->Scratch.clear();
        FImpl->AppendText(FImpl->Scratch, handle, field);
        return FImpl->Scratch;
    }
    return FImpl->Text(handle, field);
}

std::string_view TNDataStore::HandleUpperText(TNRowHandle handle, int field) const
{
    if (!IsTextType(FImpl->Defs[static_cast<std::size_t>(field)].DataType))
        return HandleText(handle, field);
    return FImpl->UpperText(handle, field);
}

std::int64_t TNDataStore::HandleInt(TNRowHandle handle, int field) const
{
    return FImpl->IsNullCell(handle, field) ? 0 : FImpl->IntCell(handle, field);
}

double TNDataStore::HandleFloat(TNRowHandle handle, int field) const
{
    return FImpl->IsNullCell(handle, field) ? 0.0 : FImpl->FloatCell(handle, field);
}

int TNDataStore::CompareHandles(TNRowHandle a, TNRowHandle b, const std::vector<int>& fields,
                                const std::vector<bool>& descending, bool caseInsensitive) const
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        int c = FImpl->CompareCells(a, b, fields[i], caseInsensitive);
        // `descending` may be shorter than `fields`; the fields beyond its end are ascending.
        if (c != 0)
            return i < descending.size() && descending[i] ? -c : c;
    }
    return 0;
}

int TNDataStore::CompareValue(TNRowHandle handle, int field, const rtl::Variant& value, bool caseInsensitive) const
{
    // Though const, this writes the value to a slot of the store for the comparison, which may
    // move the columns. It must not run beside other readers, and it raises for a value that does
    // not fit the field.
    ProbeRow probe(*FImpl, {field}, TNRow{value});
    return FImpl->CompareCells(handle, probe.Slot(), field, caseInsensitive);
}

rtl::Variant TNDataStore::ConvertValue(int field, const rtl::Variant& value) const
{
    FieldDefs(field);
    ProbeRow probe(*FImpl, {field}, TNRow{value});
    // The value goes into a cell and comes back as the field would hold it: text written to an
    // integer field returns as a number, a date-time in a date field as the day alone.
    return FImpl->ValueOf(probe.Slot(), field);
}

std::size_t TNDataStore::MemoryUsage() const
{
    const Impl& s = *FImpl;
    std::size_t bytes = s.Arena.Bytes() + s.SlotOfRowId.Bytes();
    for (const nd::Column& c : s.Cols)
        bytes += (c.Cells.capacity() + c.Nulls.capacity() + c.Upper.capacity()) * sizeof(std::uint64_t);
    bytes += s.RowIdOfSlot.capacity() * sizeof(std::int64_t) + s.Order.capacity() * sizeof(TNRowHandle) +
             s.PosOfSlot.capacity() * sizeof(std::uint32_t) + s.FreeSlots.capacity() * sizeof(TNRowHandle);
    for (const auto& ix : s.Indexes)
        bytes += ix->Count() * 40; // a red-black tree node of a 32-bit value
    return bytes;
}

} // namespace nucpack

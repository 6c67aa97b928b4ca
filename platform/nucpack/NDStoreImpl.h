// Inside of the data store (shared by its units, not by its users).
//
// Storage is by column: each field has one 64-bit cell and one Null bit per
// row slot. Integers, money (1/10000 units) and Booleans are stored as
// int64, floats and dates as double bits, texts as a reference into the
// store's text arena (24-bit length, 40-bit offset). No cell allocates on
// its own.
#pragma once

#include "platform/nucpack/NDataStore.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace nucpack::nd {

// Texts of the rows, in blocks of 4 MB; a text is never moved while the
// arena lives (Compact builds a new arena).
class TextArena {
public:
    static constexpr unsigned BlockBits = 22;
    static constexpr std::size_t BlockSize = std::size_t(1) << BlockBits;
    static constexpr std::uint64_t LongLength = 0xFFFFFF;

    std::uint64_t Add(std::string_view text);

    // Adds texts on a thread of its own while the arena's owner waits (and
    // adds nothing itself): each writer fills blocks of its own, taken from
    // the arena under `lock`, which every writer of the arena shares.
    class Writer {
    public:
        Writer(TextArena& arena, std::mutex& lock) : FArena(arena), FLock(lock) {}
        std::uint64_t Add(std::string_view text);

    private:
        TextArena& FArena;
        std::mutex& FLock;
        char* FBase = nullptr;
        std::uint64_t FBlock = 0;
        std::size_t FUsed = BlockSize;
    };

    std::string_view Get(std::uint64_t cell) const
    {
        const std::uint64_t length = cell >> 40;
        if (length == 0)
            return {};
        const std::uint64_t offset = cell & 0xFFFFFFFFFFull;
        const char* block = FBlocks[offset >> BlockBits].get();
        if (length != LongLength)
            return {block + (offset & (BlockSize - 1)), length};
        std::uint64_t longLength;
        std::memcpy(&longLength, block, sizeof longLength);
        return {block + sizeof longLength, longLength};
    }
    static std::size_t Length(std::uint64_t cell) { return cell >> 40; }
    void Discard(std::uint64_t cell) { FGarbage += cell >> 40; }
    std::size_t Garbage() const { return FGarbage; }
    std::size_t Bytes() const { return FBytes; }
    void Clear();

private:
    struct FreeBlock {
        void operator()(char* block) const { std::free(block); }
    };
    using Block = std::unique_ptr<char[], FreeBlock>;
    // A shared block, aligned and marked for huge pages (a large store
    // takes a fault per 2 MB instead of per page); `populate`: its pages are
    // mapped before it is handed out.
    static Block NewSharedBlock(bool populate = false);
    // The next shared block. A large arena (a few blocks filled) has the one
    // after it made and its pages mapped on another thread meanwhile, so
    // that filling it takes no page faults.
    Block NextSharedBlock();
    std::vector<Block> FBlocks;
    std::future<Block> FNext;      // waited for when dropped
    std::size_t FUsed = BlockSize; // in the last shared block
    std::size_t FSharedBlock = SIZE_MAX;
    std::size_t FBytes = 0;
    std::size_t FGarbage = 0;
};

// Row ID -> slot, open addressing (IDs are positive).
class IdMap {
public:
    void Clear();
    void Reserve(std::size_t count);
    void Put(std::int64_t id, std::uint32_t slot);
    std::uint32_t Get(std::int64_t id) const;
    void Erase(std::int64_t id);
    std::size_t Bytes() const { return FTable.capacity() * sizeof(Entry); }

private:
    // Twelve bytes an entry (no padding after the slot).
#pragma pack(push, 4)
    struct Entry {
        std::int64_t Id; // 0 empty, -1 removed
        std::uint32_t Slot;
    };
#pragma pack(pop)
    std::size_t Find(std::int64_t id) const;
    void Grow(std::size_t capacity);
    std::vector<Entry> FTable;
    std::size_t FCount = 0;
    std::size_t FUsed = 0;
};

// Maps the pages of [from, from + bytes) for writing (their content stays
// as it is) on another thread while the caller goes on; the result waits
// for it. Nothing is done where the system cannot.
std::future<void> PrefaultAsync(std::vector<std::pair<void*, std::size_t>> ranges);

// Nodes of an index's set, made a block at a time and kept for reuse while
// the set lives: a node costs only its own size, and a reload takes the
// nodes the rows before it left. (A set makes nodes of one size only.)
class NodePool {
public:
    // `align` at most that of std::max_align_t.
    void* Take(std::size_t size, std::size_t align)
    {
        if (FFree) {
            void* p = FFree;
            FFree = *static_cast<void**>(p);
            return p;
        }
        align = std::max(align, alignof(void*));
        size = std::max((size + align - 1) & ~(align - 1), sizeof(void*));
        if (static_cast<std::size_t>(FEnd - FNext) < size) { // (both null before the first block)
            // 64 nodes first, twice as many each block up to 16384.
            const std::size_t count = FBlocks.size() < 8 ? std::size_t(64) << FBlocks.size() : 16384;
            const std::size_t units = (size * count + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
            FBlocks.push_back(std::make_unique<std::max_align_t[]>(units));
            FNext = reinterpret_cast<char*>(FBlocks.back().get());
            FEnd = FNext + size * count;
        }
        void* p = FNext;
        FNext += size;
        return p;
    }
    void Give(void* p) noexcept
    {
        *static_cast<void**>(p) = FFree;
        FFree = p;
    }

private:
    std::vector<std::unique_ptr<std::max_align_t[]>> FBlocks;
    char* FNext = nullptr;
    char* FEnd = nullptr;
    void* FFree = nullptr;
};

template <class T>
class PoolAllocator {
public:
    using value_type = T;
    PoolAllocator() : Pool(std::make_shared<NodePool>()) {}
    template <class U>
    PoolAllocator(const PoolAllocator<U>& other) noexcept : Pool(other.Pool)
    {}
    T* allocate(std::size_t n)
    {
        return n == 1 ? static_cast<T*>(Pool->Take(sizeof(T), alignof(T))) : std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n == 1)
            Pool->Give(p);
        else
            std::allocator<T>().deallocate(p, n);
    }
    template <class U>
    bool operator==(const PoolAllocator<U>& other) const noexcept
    {
        return Pool == other.Pool;
    }
    template <class U>
    bool operator!=(const PoolAllocator<U>& other) const noexcept
    {
        return Pool != other.Pool;
    }
    std::shared_ptr<NodePool> Pool;
};

struct Column {
    std::vector<std::uint64_t> Cells;
    std::vector<std::uint64_t> Nulls; // bit per slot; set = Null
    bool HasUpper = false;
    std::vector<std::uint64_t> Upper; // upper-case text cells
};

inline bool IsTextType(TNFieldType t)
{
    return t == ftString || t == ftMemo || t == ftUnknown;
}
inline bool IsFloatType(TNFieldType t)
{
    return t == ftFloat || t == ftDate || t == ftDateTime;
}

} // namespace nucpack::nd

namespace nucpack {

struct TNIndex::Impl {
    TNDataStore::Impl* Store = nullptr;
    std::string Name;
    std::vector<int> Fields;
    std::vector<bool> Desc;
    bool Unique = false;
    bool CaseInsensitive = false;
    bool Hidden = false; // made by EnsureIndex

    struct Probe {
        TNRowHandle Row;
        int Keys;
        int Bias; // -1 before the equal keys, +1 after them
    };
    struct Less {
        const Impl* Ix;
        using is_transparent = void;
        bool operator()(TNRowHandle a, TNRowHandle b) const
        {
            return Ix->Ranks ? Ix->Ranks[a] < Ix->Ranks[b] : Ix->CompareFull(a, b) < 0;
        }
        bool operator()(TNRowHandle a, const Probe& p) const
        {
            int c = Ix->CompareKeys(a, p.Row, p.Keys);
            return c != 0 ? c < 0 : p.Bias > 0;
        }
        bool operator()(const Probe& p, TNRowHandle b) const
        {
            int c = Ix->CompareKeys(p.Row, b, p.Keys);
            return c != 0 ? c < 0 : p.Bias < 0;
        }
    };
    std::set<TNRowHandle, Less, nd::PoolAllocator<TNRowHandle>> Set{Less{this}};
    // While SetInOrder fills the set: each row's place in the rows given,
    // which are in the index's order already (so no key is compared).
    const std::uint32_t* Ranks = nullptr;
    // The set made of rows in the index's order (as Sort leaves them);
    // `skip`, when given, marks by slot the rows left out.
    void SetInOrder(const std::vector<TNRowHandle>& rows, const std::vector<char>* skip = nullptr);

    int CompareKeys(TNRowHandle a, TNRowHandle b, int keys) const;
    int CompareFull(TNRowHandle a, TNRowHandle b) const;
    bool KeyHasNull(TNRowHandle row) const;
    // A live row other than `self` whose whole key equals that of
    // `candidate`; NoRowHandle when none (or when the key holds Null).
    TNRowHandle FindConflict(TNRowHandle candidate, TNRowHandle self) const;
    bool Touches(const std::vector<int>& fields) const;
    // Rows into the index's order (as CompareFull orders them).
    void Sort(std::vector<TNRowHandle>& rows) const;
    // A row's key as Sort takes it out.
    struct SortKey {
        std::uint64_t Bytes; // an integer, or eight bytes of a text
        std::int64_t Second; // an integer second key; Null: 0
        std::uint32_t Item;  // the row's place in the rows given
        std::uint8_t Rest;   // bytes of the text from those on, up to 9
        bool Null, SecondNull;
    };
    void Rebuild();
};

struct TNDataStore::Impl {
    TNDataStore* Self = nullptr;

    std::vector<TNFieldDef> Defs;
    std::unordered_map<std::string, int> FieldByUpperName;
    std::vector<nd::Column> Cols;
    nd::TextArena Arena;

    std::vector<std::int64_t> RowIdOfSlot; // 0: free or a candidate
    std::vector<TNRowHandle> FreeSlots;
    std::size_t SlotCount = 0;
    std::vector<TNRowHandle> Order; // index -> slot
    mutable std::vector<std::uint32_t> PosOfSlot;
    mutable std::size_t PosValid = 0;
    nd::IdMap SlotOfRowId;
    std::int64_t NextRowId = 1;

    std::vector<std::unique_ptr<TNIndex>> Indexes;
    std::string KeyFields;
    std::string IndexName;

    std::string Provider;
    int PacketSize = -1;
    TNRequestHandler Handler;
    bool Active = false;
    bool Loading = false;
    std::int64_t ServerCount = -1;
    std::int64_t ServerOffset = 0; // rows requested so far
    bool More = false;
    std::vector<std::pair<std::string, std::string>> Head;

    std::vector<INDataStoreListener*> Listeners;
    int UpdateDepth = 0;
    bool PendingReset = false;
    mutable std::string Scratch;
    std::string UpperScratch;      // upper case of a text being written
    std::uint64_t ChangeCount = 0; // raised with every notification

    // ---- cells
    bool IsNullCell(TNRowHandle h, int f) const { return (Cols[f].Nulls[h >> 6] >> (h & 63)) & 1; }
    void SetNullBit(TNRowHandle h, int f, bool null)
    {
        std::uint64_t& w = Cols[f].Nulls[h >> 6];
        const std::uint64_t bit = std::uint64_t(1) << (h & 63);
        w = null ? (w | bit) : (w & ~bit);
    }
    std::string_view Text(TNRowHandle h, int f) const
    {
        return IsNullCell(h, f) ? std::string_view() : Arena.Get(Cols[f].Cells[h]);
    }
    std::string_view UpperText(TNRowHandle h, int f) const;
    // Writers into a slot that own nothing yet (candidates, new rows).
    void PutNull(TNRowHandle h, int f) { SetNullBit(h, f, true); }
    void PutInt(TNRowHandle h, int f, std::int64_t v)
    {
        Cols[f].Cells[h] = static_cast<std::uint64_t>(v);
        SetNullBit(h, f, false);
    }
    void PutFloat(TNRowHandle h, int f, double v)
    {
        std::memcpy(&Cols[f].Cells[h], &v, sizeof v);
        SetNullBit(h, f, false);
    }
    void PutText(TNRowHandle h, int f, std::string_view text);
    double FloatCell(TNRowHandle h, int f) const
    {
        double v;
        std::memcpy(&v, &Cols[f].Cells[h], sizeof v);
        return v;
    }
    std::int64_t IntCell(TNRowHandle h, int f) const { return static_cast<std::int64_t>(Cols[f].Cells[h]); }

    // Converts and writes; false (with the reason) when the text does not
    // fit the field's type.
    bool PutFromText(TNRowHandle h, int f, std::string_view text);
    void PutFromVariant(TNRowHandle h, int f, const rtl::Variant& v);
    [[noreturn]] void BadValue(int f, std::string_view text) const;
    rtl::Variant ValueOf(TNRowHandle h, int f) const;
    void AppendText(std::string& out, TNRowHandle h, int f) const;
    int CompareCells(TNRowHandle a, TNRowHandle b, int f, bool ci) const;

    // ---- slots and rows
    TNRowHandle AllocSlot();
    // `count` fresh slots at the end, in one step for every column; the
    // first of them (the others follow it).
    TNRowHandle AllocSlots(std::size_t count);
    void ReserveSlots(std::size_t count);
    // Forgets a slot's values (texts count as garbage when `owned`).
    void FreeSlot(TNRowHandle h, bool owned);
    void CopyCells(TNRowHandle from, TNRowHandle to);
    // Makes a filled candidate slot a row: checks the unique indexes
    // (violation handler), gives the row ID and indexes it. -1 when the
    // handler skipped it; the candidate is freed unless it became a row.
    int Commit(TNRowHandle candidate);
    // Applies the candidate's values of `fields` to the row h.
    bool CommitUpdate(TNRowHandle h, TNRowHandle candidate, const std::vector<int>& fields);
    // Called with a conflict: runs the handler; false when it set Handled,
    // raises otherwise.
    bool Violation(const TNIndex& index, TNRowHandle candidate);
    void Link(TNRowHandle h, std::int64_t rowId);
    void EnsurePositions() const;
    TNRowHandle SlotAt(int index) const;
    void DropAllRows();
    void CompactIfNeeded();
    TNRow RowValues(TNRowHandle h) const;

    // Loads candidate rows as the store's rows in one step (PutXMLData and
    // loads); `preserveIds`: rows matching an old row by KeyFields keep its
    // row ID. On a refusal nothing changes; otherwise the list of candidates
    // is emptied (they are the rows now).
    void ReplaceRows(std::vector<TNRowHandle>& candidates, bool preserveIds);
    void AppendRows(std::vector<TNRowHandle>& candidates);

    // ---- fields
    int AddFieldDef(const TNFieldDef& def);
    int FieldIndex(std::string_view name) const;
    std::vector<int> ParseFieldList(const std::string& fields) const;

    // ---- notifications
    void Notify(TNStoreChange change, TNRowHandle row);

    // ---- server
    void Load(bool reset, bool preserveIds);
    // The rows of a load through the kernel's row form, as candidates, and
    // the reply without them; false (nothing made) when the kernel answers
    // only as text. On a failure every candidate is freed and it raises.
    bool StreamRows(const std::string& request, std::vector<TNRowHandle>& rows, std::string& head);
};

} // namespace nucpack

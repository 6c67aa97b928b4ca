// The marked rows of a grid: row IDs in the order they were marked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

namespace grid {

// An ordered set of row IDs. Adding, removing and testing a row take
// logarithmic time, so marking every row of a large list stays cheap.
class TGridSelection {
public:
    // Marks the row; false when it was marked already (its place is kept).
    bool Add(std::int64_t rowId);
    // Unmarks the row; false when it was not marked.
    bool Remove(std::int64_t rowId);
    // Marks an unmarked row and unmarks a marked one; gives the new state.
    bool Toggle(std::int64_t rowId);
    bool Contains(std::int64_t rowId) const { return FPlace.count(rowId) != 0; }
    void Clear();
    // Replaces the selection with the rows, in the given order (repeats are
    // dropped).
    void Assign(const std::vector<std::int64_t>& rowIds);
    // Drops every row for which drop gives true (rows gone after a refresh).
    void RemoveIf(const std::function<bool(std::int64_t rowId)>& drop);

    std::size_t Count() const { return FPlace.size(); }
    bool Empty() const { return FPlace.empty(); }
    // The row IDs in the order they were marked.
    std::vector<std::int64_t> Items() const;

    // Called after every change.
    std::function<void()> OnChange;

private:
    void Changed();

    std::uint64_t FNext = 0;
    std::map<std::uint64_t, std::int64_t> FOrder;           // sequence -> row ID
    std::unordered_map<std::int64_t, std::uint64_t> FPlace; // row ID -> sequence
};

} // namespace grid

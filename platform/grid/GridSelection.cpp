/*
 * Keeps the marked rows in two maps that mirror each other: FPlace finds a row's sequence number,
 * FOrder lists the rows by that number. Each change updates both maps before OnChange runs, so a
 * handler sees them in step. FNext only grows, even across Clear and Assign, so a new mark sorts
 * after the ones already held.
 */
#include "platform/grid/GridSelection.h"

namespace grid {

bool TGridSelection::Add(std::int64_t rowId)
{
    auto [it, inserted] = FPlace.emplace(rowId, FNext);
    if (!inserted)
        return false;
    FOrder.emplace(FNext++, rowId);
    Changed();
    return true;
}

bool TGridSelection::Remove(std::int64_t rowId)
{
    auto it = FPlace.find(rowId);
    if (it == FPlace.end())
        return false;
    FOrder.erase(it->second);
    FPlace.erase(it);
    Changed();
    return true;
}

bool TGridSelection::Toggle(std::int64_t rowId)
{
    // Exactly one of Remove and Add takes effect, so OnChange runs once.
    if (Remove(rowId))
        return false;
    Add(rowId);
    return true;
}

void TGridSelection::Clear()
{
    if (FPlace.empty())
        return;
    FOrder.clear();
    FPlace.clear();
    Changed();
}

void TGridSelection::Assign(const std::vector<std::int64_t>& rowIds)
{
    FOrder.clear();
    FPlace.clear();
    FPlace.reserve(rowIds.size());
    for (std::int64_t id : rowIds)
        if (FPlace.emplace(id, FNext).second)
            FOrder.emplace_hint(FOrder.end(), FNext++, id);
    Changed();
}

void TGridSelection::RemoveIf(const std::function<bool(std::int64_t rowId)>& drop)
{
    // OnChange waits for the end of the loop, since a handler that altered the selection could
    // invalidate the iterator.
    bool changed = false;
    for (auto it = FOrder.begin(); it != FOrder.end();) {
        if (drop(it->second)) {
            FPlace.erase(it->second);
            it = FOrder.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    if (changed)
        Changed();
}

std::vector<std::int64_t> TGridSelection::Items() const
{
    std::vector<std::int64_t> out;
    out.reserve(FOrder.size());
    for (const auto& [seq, id] : FOrder)
        out.push_back(id);
    return out;
}

void TGridSelection::Changed()
{
    if (OnChange)
        OnChange();
}

} // namespace grid

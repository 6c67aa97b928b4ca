// Small value types of the grid pack: alignments, sort marks, footer kinds,
// option flags and the error the grid raises.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/rtl/SysUtils.h"

namespace grid {

// Raised for a bad layout text or a bad call on the grid (unknown column,
// out-of-range index); carries a message for the user.
class EGridError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

enum class TColumnAlignment { taLeftJustify, taRightJustify, taCenter };

// Sort mark in a column title.
enum class TSortMarker { smNone, smUp, smDown };

// What a column footer shows.
enum class TFooterValueType {
    fvtNon,        // nothing
    fvtStaticText, // the footer's Value text
    fvtCount,      // the Value text followed by the number of rows shown
    fvtSum,        // the sum of the column's field over the rows shown
    fvtAvg,        // the average of the column's field over the rows shown
    fvtFieldValue  // the column's field of the current row
};

// State of a check-box cell.
enum class TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

enum class TGridOption : std::uint32_t {
    goEditing = 1u << 0,
    goTitles = 1u << 1,
    goIndicator = 1u << 2,
    goColumnResize = 1u << 3,
    goColLines = 1u << 4,
    goRowLines = 1u << 5,
    goTabs = 1u << 6,
    goRowSelect = 1u << 7,
    goAlwaysShowSelection = 1u << 8,
    goConfirmDelete = 1u << 9,
    goCancelOnExit = 1u << 10,
    goMultiSelect = 1u << 11,    // rows can be marked (bookmarks)
    goMultiSort = 1u << 12,      // several columns carry sort marks at once
    goColumnMove = 1u << 13,     // the user may reorder columns
    goAutoSortMarking = 1u << 14 // a title click cycles the column's sort mark
};

// A set of grid options.
class TGridOptions {
public:
    constexpr TGridOptions() = default;
    constexpr TGridOptions(std::initializer_list<TGridOption> options)
    {
        for (TGridOption o : options)
            FBits |= static_cast<std::uint32_t>(o);
    }
    constexpr bool Contains(TGridOption o) const { return (FBits & static_cast<std::uint32_t>(o)) != 0; }
    constexpr TGridOptions& Include(TGridOption o)
    {
        FBits |= static_cast<std::uint32_t>(o);
        return *this;
    }
    constexpr TGridOptions& Exclude(TGridOption o)
    {
        FBits &= ~static_cast<std::uint32_t>(o);
        return *this;
    }
    constexpr TGridOptions& Set(TGridOption o, bool on) { return on ? Include(o) : Exclude(o); }
    constexpr std::uint32_t Bits() const { return FBits; }
    friend constexpr bool operator==(TGridOptions a, TGridOptions b) { return a.FBits == b.FBits; }

    // The options a new grid starts with.
    static constexpr TGridOptions Default()
    {
        return {TGridOption::goTitles,        TGridOption::goIndicator,    TGridOption::goColumnResize,
                TGridOption::goColLines,      TGridOption::goRowLines,     TGridOption::goTabs,
                TGridOption::goConfirmDelete, TGridOption::goCancelOnExit, TGridOption::goColumnMove};
    }

private:
    std::uint32_t FBits = 0;
};

// What a cell handler may change before a cell is shown.
struct TGridCellParams {
    std::string Text;                                        // the text shown
    TCheckBoxState CheckState = TCheckBoxState::cbUnchecked; // for check-box columns
    bool ReadOnly = false;
    std::uint32_t Background = 0xFFFFFFFFu; // 0xFFFFFFFF: the grid's colour
    bool Bold = false;
};

// What a footer handler may change before a footer cell is shown.
struct TGridFooterParams {
    std::string Text;
    TColumnAlignment Alignment = TColumnAlignment::taLeftJustify;
};

} // namespace grid

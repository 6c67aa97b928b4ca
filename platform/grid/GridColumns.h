// Columns of a grid: each bound to a field by name, with its title, width,
// visibility, alignment, check-box display, footer and sort mark. The column
// collection also saves and restores the user's layout as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/grid/GridTypes.h"

namespace grid {

class TGridColumns;

struct TColumnTitle {
    std::string Caption;
    TColumnAlignment Alignment = TColumnAlignment::taLeftJustify;
    TSortMarker SortMarker = TSortMarker::smNone;
    int SortIndex = 0; // 1-based place among the sorted columns; 0 when unsorted
};

struct TColumnFooter {
    TFooterValueType ValueType = TFooterValueType::fvtNon;
    std::string Value;         // static text, or the prefix of a count
    std::string FieldName;     // field summed; empty: the column's own field
    std::string DisplayFormat; // printf-style format of a sum or average ("" = plain)
};

class TGridColumn {
public:
    static constexpr int DefaultWidth = 64;

    using TGetCellParamsEvent = std::function<void(TGridColumn& column, std::int64_t rowId, TGridCellParams& params)>;

    explicit TGridColumn(TGridColumns& owner);
    TGridColumn(const TGridColumn&) = delete;
    TGridColumn& operator=(const TGridColumn&) = delete;

    TGridColumns& Collection() const { return *FOwner; }
    // Position in the collection (display order).
    int Index() const;
    // Moves the column to the given position.
    void SetIndex(int index);

    const std::string& FieldName() const { return FFieldName; }
    void SetFieldName(std::string name) { FFieldName = std::move(name); }

    TColumnTitle& Title() { return FTitle; }
    const TColumnTitle& Title() const { return FTitle; }
    TColumnFooter& Footer() { return FFooter; }
    const TColumnFooter& Footer() const { return FFooter; }

    int Width() const { return FWidth; }
    // Negative widths are refused with EGridError.
    void SetWidth(int width);
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible) { FVisible = visible; }
    TColumnAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TColumnAlignment a) { FAlignment = a; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }

    // Check-box cells: a value equal to CheckedValue is ticked, one equal to
    // UncheckedValue (or empty) is clear, any other value is grayed. A cell
    // handler may decide otherwise.
    bool Checkboxes() const { return FCheckboxes; }
    void SetCheckboxes(bool on) { FCheckboxes = on; }
    const std::string& CheckedValue() const { return FCheckedValue; }
    const std::string& UncheckedValue() const { return FUncheckedValue; }
    void SetCheckValues(std::string checkedValue, std::string uncheckedValue);
    TCheckBoxState CheckStateOf(std::string_view valueText) const;

    // Shortcut for Title().SortMarker.
    TSortMarker SortMarker() const { return FTitle.SortMarker; }
    // The field the rows are ordered by when the column is sorted: its own
    // field unless another one is named.
    const std::string& SortFieldName() const { return FSortFieldName.empty() ? FFieldName : FSortFieldName; }
    void SetSortFieldName(std::string name) { FSortFieldName = std::move(name); }

    std::int64_t Tag = 0;
    TGetCellParamsEvent OnGetCellParams;

private:
    TGridColumns* FOwner;
    std::string FFieldName;
    std::string FSortFieldName;
    TColumnTitle FTitle;
    TColumnFooter FFooter;
    int FWidth = DefaultWidth;
    bool FVisible = true;
    TColumnAlignment FAlignment = TColumnAlignment::taLeftJustify;
    bool FReadOnly = false;
    bool FCheckboxes = false;
    std::string FCheckedValue = "1";
    std::string FUncheckedValue = "0";
};

// One line of a saved layout.
struct TColumnLayout {
    std::string FieldName;
    int Width = TGridColumn::DefaultWidth;
    bool Visible = true;
};

// The ordered, owning collection of a grid's columns. Columns keep their
// address for their whole life; field names are matched without regard to
// ASCII case, as field names are.
class TGridColumns {
public:
    TGridColumns() = default;
    TGridColumns(const TGridColumns&) = delete;
    TGridColumns& operator=(const TGridColumns&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    // Raises EGridError for an index out of range.
    TGridColumn& Items(int index) const;
    TGridColumn& operator[](int index) const { return Items(index); }

    TGridColumn& Add();
    TGridColumn& Add(std::string fieldName, std::string caption = {}, int width = TGridColumn::DefaultWidth);
    // Inserts a new column at the position (0..Count).
    TGridColumn& Insert(int index);
    void Delete(int index);
    void Clear();
    // Moves a column from one position to another.
    void Move(int from, int to);

    int IndexOf(const TGridColumn& column) const;
    // The first column bound to the field, or nullptr.
    TGridColumn* FindColumn(std::string_view fieldName) const;
    // As FindColumn, raising EGridError naming the field when there is none.
    TGridColumn& ColumnByName(std::string_view fieldName) const;

    // The visible columns in display order.
    std::vector<TGridColumn*> VisibleColumns() const;

    // Columns carrying a sort mark, by their sort index.
    std::vector<TGridColumn*> SortMarkedColumns() const;
    // Sets a column's sort mark. With additive off every other mark is
    // cleared; with it on the column joins (or keeps its place in) the sort
    // order. Setting smNone removes the column from the order.
    void SetSortMarker(TGridColumn& column, TSortMarker marker, bool additive = false);
    void ClearSortMarkers();

    // The layout as text: one line per column in display order with its
    // field name, width and visibility.
    std::string SaveLayout() const;
    // Parses a layout text; raises EGridError naming the line for a
    // malformed text.
    static std::vector<TColumnLayout> ParseLayout(std::string_view text);
    // Applies a saved layout. Saved columns the grid does not have are
    // skipped; columns of the grid missing from the text keep their position,
    // width and visibility, and the saved ones fill the other positions in the
    // saved order. A malformed text raises EGridError and changes nothing.
    void RestoreLayout(std::string_view text);
    void ApplyLayout(const std::vector<TColumnLayout>& layout);

    // Called after every change of membership or order.
    std::function<void()> OnChange;

private:
    friend class TGridColumn;
    void Changed();

    std::vector<std::unique_ptr<TGridColumn>> FItems;
};

// True when two field names are equal ignoring ASCII case.
bool SameFieldName(std::string_view a, std::string_view b);

} // namespace grid

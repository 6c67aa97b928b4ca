// The grid control of the grid pack: columns, marked rows, the current row,
// the row under the mouse, footers and sort marks, over rows that a derived
// grid supplies (the data-aware grid reads them from its data set).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/grid/GridColumns.h"
#include "platform/grid/GridSelection.h"
#include "platform/grid/GridTypes.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

namespace grid {

class TCustomGrid;

using TGridColumnEvent = std::function<void(vcl::TObject* Sender, TGridColumn& Column)>;
using TGetFooterParamsEvent = std::function<void(vcl::TObject* Sender, TGridColumn& Column, TGridFooterParams& Params)>;

class TCustomGrid : public vcl::TWinControl {
public:
    explicit TCustomGrid(vcl::TComponent* AOwner = nullptr);
    ~TCustomGrid() override;
    void Describe(vcl::TControlDescription& description) const override;

    TGridColumns& Columns() { return FColumns; }
    const TGridColumns& Columns() const { return FColumns; }
    TGridSelection& Selection() { return FSelection; }
    const TGridSelection& Selection() const { return FSelection; }

    TGridOptions Options() const { return FOptions; }
    // Switching goMultiSelect off unmarks every row.
    void SetOptions(TGridOptions options);
    bool MultiSelect() const { return FOptions.Contains(TGridOption::goMultiSelect); }
    void SetMultiSelect(bool on);

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v) { FReadOnly = v; }
    // Leading visible columns that stay in place when the grid scrolls
    // sideways; never more than the visible columns.
    int FrozenCols() const;
    void SetFrozenCols(int count);
    int TitleLines() const { return FTitleLines; }
    void SetTitleLines(int n) { FTitleLines = n < 1 ? 1 : n; }
    int FooterRowCount() const { return FFooterRowCount; }
    void SetFooterRowCount(int n) { FFooterRowCount = n < 0 ? 0 : n; }

    // ---- Rows (display order)
    virtual int RowCount() const { return 0; }
    // Row ID of the row shown at the position; -1 when out of range.
    virtual std::int64_t RowIDAt(int row) const { return -1; }
    // Position of the row with the ID among the rows shown, or -1.
    virtual int RowOfID(std::int64_t rowId) const;
    // The raw value text of a cell (check-box state and handlers apply on
    // top of it in CellParams).
    virtual std::string CellValueText(int row, const TGridColumn& column) const { return {}; }
    // The display text of a cell before cell handlers run.
    virtual std::string CellDisplayText(int row, const TGridColumn& column) const { return CellValueText(row, column); }

    // Whether a column is shown (a data-aware grid also hides the columns
    // of hidden fields) and the caption of its title (the title's Caption,
    // else the field's label, else the field name).
    virtual bool ColumnShown(const TGridColumn& column) const { return column.Visible(); }
    virtual std::string ColumnCaption(const TGridColumn& column) const;
    // The shown columns in display order.
    std::vector<TGridColumn*> ShownColumns() const;

    // The current row: its position among the rows shown (the first row
    // until another is chosen; -1 when no row is shown).
    virtual int CurrentRow() const;
    // Moves the current row; raises EGridError for a position out of range.
    virtual void SetCurrentRow(int row);
    // ID of the current row, or nothing.
    std::optional<std::int64_t> CurrentRowID() const;

    // The row under the mouse pointer (set by the user side as it moves).
    std::optional<std::int64_t> RowUnderMouse() const { return FRowUnderMouse; }
    void SetRowUnderMouse(std::optional<std::int64_t> rowId) { FRowUnderMouse = rowId; }

    // ---- Cells, footers, dumps
    // The cell as shown: display text, check state, then the column's
    // OnGetCellParams.
    TGridCellParams CellParams(int row, TGridColumn& column);
    // The footer text of a column: by its footer type, then OnGetFooterParams.
    std::string FooterText(TGridColumn& column);
    // Text of every shown row in display order, one entry per visible
    // shown column; check-box cells read "[x]", "[ ]" or "[?]".
    std::vector<std::vector<std::string>> DisplayRows();
    // Captions of the shown columns.
    std::vector<std::string> DisplayTitles() const;

    // ---- Marked rows
    // Marks or unmarks a row; ignored (false) unless goMultiSelect is on.
    bool SelectRow(std::int64_t rowId, bool selected = true);
    bool RowSelected(std::int64_t rowId) const { return FSelection.Contains(rowId); }
    // Marks every shown row (multi-select only).
    void SelectAll();
    void UnselectAll() { FSelection.Clear(); }
    // The marked rows in marking order, or the current row when none is
    // marked; empty when there is no current row either.
    virtual std::vector<std::int64_t> GetSelection() const;

    // ---- Layout
    std::string SaveLayout() const { return FColumns.SaveLayout(); }
    void RestoreLayout(const std::string& text) { FColumns.RestoreLayout(text); }
    // The column set-up dialog: shown modally through the user agent; on OK
    // the columns take the edited order, widths and visibility.
    bool SetupColumns();

    // ---- What the user does
    // A click on a row: moves the current row there. With Ctrl (and
    // multi-select) the row's mark toggles; with Shift the rows from the
    // previous click to this one are marked; a plain click unmarks all.
    void ClickRow(int row, vcl::TShiftState shift = 0);
    // A double click on a row: the row becomes current, then OnDblClick.
    void DblClickRow(int row);
    // A click on a column title: OnTitleClick, and with goAutoSortMarking the
    // column's sort mark cycles (up, down, up...); with Ctrl and goMultiSort
    // the column joins the sort order instead of replacing it.
    void TitleClick(TGridColumn& column, vcl::TShiftState shift = 0);
    // Drag of a column title to another position (goColumnMove).
    void MoveColumn(int from, int to);

    TGridColumnEvent OnTitleClick;
    TGetFooterParamsEvent OnGetFooterParams;
    vcl::TNotifyEvent OnSortMarkingChanged;
    vcl::TNotifyEvent OnSelectionChanged;
    vcl::TNotifyEvent OnCurrentRowChanged;
    vcl::TNotifyEvent OnColumnMoved;

    bool WantsKey(std::uint16_t key) const override;
    void KeyDownDefault(std::uint16_t key, vcl::TShiftState shift) override;

protected:
    // Sort marks changed by the user: a data-aware grid re-sorts its rows.
    virtual void SortMarkingChanged();
    // The sum (or average) of a column's numeric cells over the shown rows.
    virtual std::string FooterAggregate(TGridColumn& column, bool average);
    void CurrentRowChanged();

private:
    TGridColumns FColumns;
    TGridSelection FSelection;
    TGridOptions FOptions = TGridOptions::Default();
    bool FReadOnly = false;
    int FFrozenCols = 0;
    int FTitleLines = 1;
    int FFooterRowCount = 0;
    int FCurrentRow = -1;
    int FAnchorRow = -1;
    std::optional<std::int64_t> FRowUnderMouse;
};

// The headless column set-up dialog: Layout() holds the columns' order,
// widths and visibility as the user edits them; OK applies them.
class TGridColumnsSetupForm : public vcl::TForm {
public:
    TGridColumnsSetupForm(vcl::TComponent* AOwner, const TCustomGrid& grid);

    std::vector<TColumnLayout>& Layout() { return FLayout; }
    // Captions per field name, for showing the list.
    const std::vector<std::string>& Captions() const { return FCaptions; }
    // Moves an entry within the list.
    void MoveEntry(int from, int to);
    // Shows or hides the entry of a field (ASCII case ignored); false when
    // there is none.
    bool SetEntryVisible(const std::string& fieldName, bool visible);

private:
    std::vector<TColumnLayout> FLayout;
    std::vector<std::string> FCaptions;
};

} // namespace grid

// The kernel's data-aware grid over a data set: columns bound to fields by
// name, marked rows by row ID, sorting by index, and column layouts saved per
// user through a pluggable layout storage.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/grid/CustomGrid.h"
#include "platform/nucpack/NDataSet.h"

namespace nucpack {

// Where grid layouts are kept: one text per user, form and grid.
struct TGridLayoutKey {
    std::string User;
    std::string Form;
    std::string Grid;
    friend bool operator<(const TGridLayoutKey& a, const TGridLayoutKey& b)
    {
        return std::tie(a.User, a.Form, a.Grid) < std::tie(b.User, b.Form, b.Grid);
    }
};

class IGridLayoutStorage {
public:
    virtual ~IGridLayoutStorage() = default;
    // False when nothing is saved under the key.
    virtual bool LoadLayout(const TGridLayoutKey& key, std::string& text) = 0;
    virtual void SaveLayout(const TGridLayoutKey& key, const std::string& text) = 0;
};

// The default storage: in memory, for the life of the process.
class TMemoryGridLayoutStorage : public IGridLayoutStorage {
public:
    bool LoadLayout(const TGridLayoutKey& key, std::string& text) override;
    void SaveLayout(const TGridLayoutKey& key, const std::string& text) override;
    void Clear() { FLayouts.clear(); }
    std::size_t Count() const { return FLayouts.size(); }

private:
    std::map<TGridLayoutKey, std::string> FLayouts;
};

// The storage every grid uses (not owned; nullptr returns to the default
// in-memory one) and the user whose layouts are read and written.
void SetGridLayoutStorage(IGridLayoutStorage* storage);
IGridLayoutStorage& GridLayoutStorage();
void SetGridLayoutUser(const std::string& user);
const std::string& GridLayoutUser();

class TNDBGrid : public grid::TCustomGrid, private INDataSetLink {
public:
    explicit TNDBGrid(vcl::TComponent* AOwner = nullptr);
    ~TNDBGrid() override;

    TNDataSet* DataSet() const { return FDataSet; }
    // Binds the grid to a data set (nullptr unbinds). A grid without columns
    // of its own shows one column per field of the data set.
    void SetDataSet(TNDataSet* dataSet);
    TNDataSet* DataSource() const { return FDataSet; }
    void SetDataSource(TNDataSet* dataSet) { SetDataSet(dataSet); }

    // The field a column shows, or nullptr (no data set, no such field).
    TNField* ColumnField(const grid::TGridColumn& column) const;
    // The column of a field (ASCII case ignored); raises grid::EGridError
    // naming the field when there is none.
    grid::TGridColumn& ColumnByName(const std::string& fieldName) const;
    // Columns made from the data set's fields (the grid had none of its own).
    bool DefaultColumns() const { return FDefaultColumns; }

    // ---- rows
    int RowCount() const override;
    std::int64_t RowIDAt(int row) const override;
    int RowOfID(std::int64_t rowId) const override;
    std::string CellValueText(int row, const grid::TGridColumn& column) const override;
    std::string CellDisplayText(int row, const grid::TGridColumn& column) const override;
    int CurrentRow() const override;
    void SetCurrentRow(int row) override;
    bool ColumnShown(const grid::TGridColumn& column) const override;
    std::string ColumnCaption(const grid::TGridColumn& column) const override;

    // ---- selection
    // The marked rows still shown, in marking order; the current row when
    // none of them is shown; empty for an empty grid.
    std::vector<std::int64_t> GetSelection() const override;
    grid::TGridSelection& SelectedRows() { return Selection(); }
    // Multi-row selection on or off (off unmarks every row).
    void SetAlternateSelection(bool on) { SetMultiSelect(on); }
    bool AlternateSelection() const { return MultiSelect(); }

    // ---- order
    // Sorts the rows by "F1;F2" (ascending) or by a named index of the
    // store, and shows the matching sort marks. An empty text drops the
    // order. Raises EDataSetError (via the data set) for an unknown field.
    void SetMainIndex(const std::string& fieldsOrIndexName);
    const std::string& MainIndex() const { return FMainIndex; }

    // ---- layouts (saved per user, form and grid name)
    TGridLayoutKey LayoutKey() const;
    // Saves the columns' order, widths and visibility.
    void GlSave();
    // Applies the saved layout; false when none is saved or the saved text
    // is unreadable (the columns stay as they are).
    bool GlLoad();
    // Returns to the layout the grid was designed with (as it stood before
    // the first GlSave, GlLoad or GlRestore).
    void GlRestore();

protected:
    void SortMarkingChanged() override;

private:
    void DataEvent(TNDataSet& dataSet, TDataEvent event, TNField* field) override;
    void DataSetDestroying(TNDataSet& dataSet) override;
    void MakeDefaultColumns();
    void CaptureDesignLayout();
    std::string RowText(const rtl::Variant& value) const;

    TNDataSet* FDataSet = nullptr;
    bool FDefaultColumns = false;
    bool FMakingColumns = false;
    std::string FMainIndex;
    bool FDesignCaptured = false;
    std::string FDesignLayout;
};

} // namespace nucpack

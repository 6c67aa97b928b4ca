/*
 * Binds the grid to a dataset: rows and cell texts are read from the dataset on demand, and the
 * grid is told of changes through the link that SetDataSet registers. Columns stay default ones,
 * rebuilt from the fields, until something else changes their membership or order. Sorting runs
 * both ways: SetMainIndex turns an index or field list into column marks, SortMarkingChanged turns
 * marks into an index. Layouts go as text to the storage, under the user name, both set for the
 * whole process.
 */
#include "platform/nucpack/NDBGrid.h"

#include "platform/nucpack/NDText.h"
#include "platform/rtl/StrUtils.h"

namespace nucpack {

namespace {

TMemoryGridLayoutStorage& DefaultStorage()
{
    static TMemoryGridLayoutStorage storage;
    return storage;
}

// Not owned: the caller keeps a storage set here alive while grids use it; null falls back to the
// in-memory default, whose layouts last only as long as the process.
IGridLayoutStorage* GStorage = nullptr;
std::string GUser;

} // namespace

bool TMemoryGridLayoutStorage::LoadLayout(const TGridLayoutKey& key, std::string& text)
{
    auto it = FLayouts.find(key);
    if (it == FLayouts.end())
        return false;
    text = it->second;
    return true;
}

void TMemoryGridLayoutStorage::SaveLayout(const TGridLayoutKey& key, const std::string& text)
{
    FLayouts[key] = text;
}

void SetGridLayoutStorage(IGridLayoutStorage* storage)
{
    GStorage = storage;
}
IGridLayoutStorage& GridLayoutStorage()
{
    return GStorage ? *GStorage : DefaultStorage();
}
void SetGridLayoutUser(const std::string& user)
{
    GUser = user;
}
const std::string& GridLayoutUser()
{
    return GUser;
}

// ------------------------------------------------------------------ TNDBGrid

TNDBGrid::TNDBGrid(vcl::TComponent* AOwner) : grid::TCustomGrid(AOwner)
{
    // A change made outside MakeDefaultColumns marks the columns as the program's own, so later
    // dataset events leave them alone unless none are left.
    Columns().OnChange = [this] {
        if (!FMakingColumns)
            FDefaultColumns = false;
    };
}

TNDBGrid::~TNDBGrid()
{
    // The handler captures this, so it goes before the grid does; unlinking then keeps the dataset
    // from notifying a destroyed grid.
    Columns().OnChange = nullptr;
    if (FDataSet)
        FDataSet->RemoveLink(this);
}

void TNDBGrid::SetDataSet(TNDataSet* dataSet)
{
    if (dataSet == FDataSet)
        return;
    if (FDataSet)
        FDataSet->RemoveLink(this);
    FDataSet = dataSet;
    // Marks are row IDs of the previous dataset and mean nothing in the new one. Detaching with
    // null also clears them but leaves the columns as they were.
    UnselectAll();
    if (FDataSet) {
        FDataSet->AddLink(this);
        if (Columns().Count() == 0 || FDefaultColumns)
            MakeDefaultColumns();
    }
}

void TNDBGrid::MakeDefaultColumns()
{
    // Clear and Add report through OnChange, and this flag keeps that from ending the default
    // state. It must be reset on failure too, or later changes by the program would go unnoticed.
    FMakingColumns = true;
    try {
        Columns().Clear();
        if (FDataSet)
            for (int i = 0; i < FDataSet->FieldCount(); ++i) {
                TNField* f = FDataSet->Fields(i);
                grid::TGridColumn& c = Columns().Add();
                c.SetFieldName(f->FieldName());
                // Eight units of width per unit of DisplayWidth: 10 gives 80, while 0 keeps the
                // column's default of 64.
                if (f->DisplayWidth() > 0)
                    c.SetWidth(f->DisplayWidth() * 8);
            }
    } catch (...) {
        FMakingColumns = false;
        throw;
    }
    FMakingColumns = false;
    FDefaultColumns = true;
}

TNField* TNDBGrid::ColumnField(const grid::TGridColumn& column) const
{
    if (!FDataSet || column.FieldName().empty())
        return nullptr;
    return FDataSet->FindField(column.FieldName());
}

grid::TGridColumn& TNDBGrid::ColumnByName(const std::string& fieldName) const
{
    return Columns().ColumnByName(fieldName);
}

int TNDBGrid::RowCount() const
{
    return FDataSet && FDataSet->Active() ? FDataSet->RecordCount() : 0;
}

std::int64_t TNDBGrid::RowIDAt(int row) const
{
    if (row < 0 || row >= RowCount() || !FDataSet->DataStore())
        return -1;
    return FDataSet->DataStore()->RowIdOfHandle(FDataSet->HandleAt(row));
}

int TNDBGrid::RowOfID(std::int64_t rowId) const
{
    if (!FDataSet || !FDataSet->BookmarkValid(rowId))
        return -1;
    return grid::TCustomGrid::RowOfID(rowId);
}

std::string TNDBGrid::RowText(const rtl::Variant& value) const
{
    // Empty and Null both give an empty text, and Booleans give "1" and "0", which match a new
    // column's CheckedValue and UncheckedValue.
    switch (value.Type()) {
    case rtl::VarType::Empty:
    case rtl::VarType::Null: return {};
    case rtl::VarType::Boolean: return value.AsBoolean() ? "1" : "0";
    case rtl::VarType::Date: {
        std::string out;
        nd::AppendDateTime(out, value.AsDate(), false);
        return out;
    }
    case rtl::VarType::Currency: {
        std::string out;
        nd::AppendCurrency(out, value.AsCurrency().Value);
        return out;
    }
    case rtl::VarType::Double: {
        std::string out;
        nd::AppendDouble(out, value.AsDouble());
        return out;
    }
    default: return rtl::VarToStr(value);
    }
}

std::string TNDBGrid::CellValueText(int row, const grid::TGridColumn& column) const
{
    TNField* f = ColumnField(column);
    if (!f || row < 0 || row >= RowCount())
        return {};
    return RowText(FDataSet->FieldValueAt(row, *f));
}

std::string TNDBGrid::CellDisplayText(int row, const grid::TGridColumn& column) const
{
    TNField* f = ColumnField(column);
    if (!f || row < 0 || row >= RowCount())
        return {};
    return FDataSet->DisplayTextAt(row, *f);
}

int TNDBGrid::CurrentRow() const
{
    if (!FDataSet || !FDataSet->Active())
        return -1;
    return FDataSet->RecNo() - 1;
}

void TNDBGrid::SetCurrentRow(int row)
{
    if (row < 0 || row >= RowCount())
        throw grid::EGridError("Строка сетки вне диапазона: " + std::to_string(row));
    FDataSet->SetRecNo(row + 1);
}

bool TNDBGrid::ColumnShown(const grid::TGridColumn& column) const
{
    if (!column.Visible())
        return false;
    TNField* f = ColumnField(column);
    return !f || f->Visible();
}

std::string TNDBGrid::ColumnCaption(const grid::TGridColumn& column) const
{
    if (!column.Title().Caption.empty())
        return column.Title().Caption;
    if (TNField* f = ColumnField(column))
        return f->DisplayLabel();
    return column.FieldName();
}

std::vector<std::int64_t> TNDBGrid::GetSelection() const
{
    std::vector<std::int64_t> out;
    if (!FDataSet || !FDataSet->Active())
        return out;
    for (std::int64_t id : Selection().Items())
        if (FDataSet->BookmarkValid(id))
            out.push_back(id);
    // With no valid mark left the current row stands in; a row ID of 0 is taken as no row, and the
    // result is then empty.
    if (out.empty() && FDataSet->GetRowID() != 0)
        out.push_back(FDataSet->GetRowID());
    return out;
}

void TNDBGrid::SetMainIndex(const std::string& fieldsOrIndexName)
{
    if (!FDataSet)
        throw grid::EGridError("Сетке \"" + Name() + "\" не назначен набор данных");
    Columns().ClearSortMarkers();
    FMainIndex = fieldsOrIndexName;
    if (fieldsOrIndexName.empty()) {
        FDataSet->SetIndexFields("");
        return;
    }
    TNDataStore* store = FDataSet->DataStore();
    // An existing index name wins over a field list. Its keys are marked in key order, and the
    // additive flag keeps the earlier marks; keys without a column are passed over, so fewer marks
    // than keys may show.
    if (TNIndex* index = store ? store->FindIndex(fieldsOrIndexName) : nullptr) {
        FDataSet->SetIndexName(fieldsOrIndexName);
        for (int k = 0; k < index->KeyCount(); ++k) {
            const std::string& name = store->FieldDefs(index->Fields()[static_cast<std::size_t>(k)]).Name;
            if (grid::TGridColumn* c = Columns().FindColumn(name))
                Columns().SetSortMarker(*c, index->Descending(k) ? grid::TSortMarker::smDown : grid::TSortMarker::smUp,
                                        true);
        }
        return;
    }
    FDataSet->SetIndexFields(fieldsOrIndexName);
    for (const std::string& name : rtl::SplitList(fieldsOrIndexName, ';'))
        if (grid::TGridColumn* c = Columns().FindColumn(name))
            Columns().SetSortMarker(*c, grid::TSortMarker::smUp, true);
}

void TNDBGrid::SortMarkingChanged()
{
    if (FDataSet && FDataSet->DataStore()) {
        // Fields come in sort-mark order, with descending ones repeated in desc: A up and B down
        // give "A;B" and "B", so the index is named "GRIDSORT:A;B|B". Without marks both stay
        // empty and SetIndexFields receives an empty list.
        std::string fields, desc;
        for (grid::TGridColumn* c : Columns().SortMarkedColumns()) {
            std::string name;
            if (c->SortFieldName() != c->FieldName()) {
                const int index = FDataSet->DataStore()->GetFieldIndex(c->SortFieldName());
                if (index < 0)
                    continue;
                name = FDataSet->DataStore()->FieldDefs(index).Name;
            } else {
                TNField* f = ColumnField(*c);
                if (!f || f->FieldNo() < 0)
                    continue; // lookup and calculated columns do not sort
                name = FDataSet->DataStore()->FieldDefs(f->FieldNo()).Name;
            }
            fields += (fields.empty() ? "" : ";") + name;
            if (c->SortMarker() == grid::TSortMarker::smDown)
                desc += (desc.empty() ? "" : ";") + name;
        }
        if (desc.empty()) {
            FDataSet->SetIndexFields(fields);
        } else {
            TNDataStore& store = *FDataSet->DataStore();
            std::string name = "GRIDSORT:" + fields + "|" + desc;
            // The name encodes fields and directions, so an index found under it has the same
            // order and can be reused.
            if (!store.FindIndex(name))
                store.AddIndex(name, fields, 0, desc);
            FDataSet->SetIndexName(name);
        }
        FMainIndex = fields;
    }
    grid::TCustomGrid::SortMarkingChanged();
}

void TNDBGrid::DataEvent(TNDataSet& dataSet, TDataEvent event, TNField* field)
{
    switch (event) {
    case TDataEvent::deDataSetChange:
        // Rebuilt only on a differing field count, so an ordinary data change keeps widths the
        // user has set on default columns.
        if (FDefaultColumns || Columns().Count() == 0)
            if (Columns().Count() != dataSet.FieldCount())
                MakeDefaultColumns();
        // A mark is dropped only when the store no longer knows its row; GetSelection separately
        // skips marks the dataset itself does not accept.
        if (TNDataStore* store = dataSet.DataStore())
            Selection().RemoveIf([store](std::int64_t id) { return store->HandleOfRowID(id) == NoRowHandle; });
        break;
    case TDataEvent::deLayoutChange:
        if (FDefaultColumns)
            MakeDefaultColumns();
        break;
    case TDataEvent::deDataSetScroll: CurrentRowChanged(); break;
    default: break;
    }
}

void TNDBGrid::DataSetDestroying(TNDataSet& dataSet)
{
    // Forgetting the pointer keeps the destructor from calling RemoveLink on a dataset that is
    // going away.
    if (&dataSet == FDataSet)
        FDataSet = nullptr;
}

TGridLayoutKey TNDBGrid::LayoutKey() const
{
    TGridLayoutKey key;
    key.User = GridLayoutUser();
    // The owners' names from the form down ("Form" or "Form.Frame").
    for (vcl::TComponent* o = Owner(); o; o = o->Owner())
        if (!o->Name().empty())
            key.Form = o->Name() + (key.Form.empty() ? "" : "." + key.Form);
    key.Grid = Name();
    return key;
}

void TNDBGrid::CaptureDesignLayout()
{
    // Taken once, before the first save or load changes anything; a later capture would make
    // GlRestore return to the user's layout instead of the designed one.
    if (FDesignCaptured)
        return;
    FDesignLayout = SaveLayout();
    FDesignCaptured = true;
}

void TNDBGrid::GlSave()
{
    CaptureDesignLayout();
    GridLayoutStorage().SaveLayout(LayoutKey(), SaveLayout());
}

bool TNDBGrid::GlLoad()
{
    CaptureDesignLayout();
    std::string text;
    if (!GridLayoutStorage().LoadLayout(LayoutKey(), text))
        return false;
    try {
        RestoreLayout(text);
    } catch (const grid::EGridError&) {
        return false; // an unreadable saved layout leaves the designed one
    }
    return true;
}

void TNDBGrid::GlRestore()
{
    CaptureDesignLayout();
    RestoreLayout(FDesignLayout);
}

} // namespace nucpack

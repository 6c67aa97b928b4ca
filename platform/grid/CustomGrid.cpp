/*
 * Turns rows supplied by virtual methods into what a grid shows: cell text, footer text, a current
 * row and marked rows. Reads go through RowCount, RowIDAt and the cell text methods, so a derived
 * grid changes the data without touching the logic here. Rows have two identities: the current row
 * and the click anchor are display positions, while marks are row IDs. Clicks and keys end in
 * SetCurrentRow, which checks the range and notifies. The set-up form at the end edits a copy of
 * the column layout, which the grid applies only after OK.
 */
#include "platform/grid/CustomGrid.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace grid {

namespace {

// Reads formatted cell text as a number: spaces and A0 bytes are dropped as digit grouping and a
// comma becomes a point, so "1 234,5" is parsed as "1234.5". Text that is blank or has anything
// left over after the number returns false, and callers must then ignore value.
bool ParseNumber(std::string_view text, double& value)
{
    std::string s;
    for (char c : text) {
        if (c == ' ' || c == '\xA0')
            continue;
        s += c == ',' ? '.' : c;
    }
    if (s.empty())
        return false;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Checking ptr as well as ec rejects partial matches: from_chars stops after 12 in "12 kg" and
    // reports success, but ptr is not at the end.
    return ec == std::errc() && ptr == s.data() + s.size();
}

std::string NumberText(double value)
{
    // to_chars writes the shortest text that reads back as the same double, with a point whatever
    // the locale; 12.50 gives "12.5".
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, ptr) : std::string("0");
}

// Accepts a printf format with exactly one floating conversion (%f, %e, %g
// with flags, width and precision) and "%%"; anything else is not a format
// this grid will pass to printf.
bool IsSafeFloatFormat(const std::string& format)
{
    int conversions = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        ++i;
        // "%%" prints a literal percent sign and consumes no argument, so it is not counted as a
        // conversion.
        if (i < format.size() && format[i] == '%')
            continue;
        while (i < format.size() && std::string_view("-+ #0").find(format[i]) != std::string_view::npos)
            ++i;
        int digits = 0;
        // Takes at most two digits. In "%123f" the loop stops at the 3, which is no conversion
        // letter, so the format is refused below. A "*" width, which would read an extra argument,
        // fails the same way.
        while (i < format.size() && format[i] >= '0' && format[i] <= '9' && ++digits <= 2)
            ++i;
        if (i < format.size() && format[i] == '.') {
            ++i;
            digits = 0;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9' && ++digits <= 2)
                ++i;
        }
        if (i >= format.size() || std::string_view("feEgG").find(format[i]) == std::string_view::npos)
            return false;
        ++conversions;
    }
    // The caller passes a single double, so no conversion at all is refused just like two.
    return conversions == 1;
}

} // namespace

TCustomGrid::TCustomGrid(vcl::TComponent* AOwner) : vcl::TWinControl(AOwner)
{
    // The lambda holds this and looks up OnSelectionChanged at call time, so a handler assigned
    // after construction is still reached.
    FSelection.OnChange = [this] {
        if (OnSelectionChanged && CanFireEvents())
            OnSelectionChanged(this);
    };
}

TCustomGrid::~TCustomGrid()
{
    // Cuts the link back to this grid before its members are destroyed, so a late selection change
    // cannot call into a half-destroyed object.
    FSelection.OnChange = nullptr;
}

void TCustomGrid::SetOptions(TGridOptions options)
{
    // The new options are stored before the marks are cleared, so a selection handler that runs
    // during Clear already sees multi-select off.
    FOptions = options;
    if (!FOptions.Contains(TGridOption::goMultiSelect))
        FSelection.Clear();
}

void TCustomGrid::SetMultiSelect(bool on)
{
    TGridOptions o = FOptions;
    o.Set(TGridOption::goMultiSelect, on);
    // Goes through SetOptions rather than setting FOptions directly, because that is where the
    // marks are dropped.
    SetOptions(o);
}

std::string TCustomGrid::ColumnCaption(const TGridColumn& column) const
{
    return column.Title().Caption.empty() ? column.FieldName() : column.Title().Caption;
}

// Filters through the virtual ColumnShown, not just Visible, so derived grids can hide more. The
// pointers refer to columns owned by FColumns and must not be kept past a deletion there.
std::vector<TGridColumn*> TCustomGrid::ShownColumns() const
{
    std::vector<TGridColumn*> out;
    for (int i = 0; i < FColumns.Count(); ++i)
        if (ColumnShown(FColumns[i]))
            out.push_back(&FColumns[i]);
    return out;
}

int TCustomGrid::FrozenCols() const
{
    int visible = static_cast<int>(ShownColumns().size());
    // The limit is applied on reading and the requested count is kept: with 3 requested and 2
    // columns shown this gives 2, and 3 again once a third column is shown.
    return std::min(FFrozenCols, visible);
}

void TCustomGrid::SetFrozenCols(int count)
{
    FFrozenCols = count < 0 ? 0 : count;
}

int TCustomGrid::RowOfID(std::int64_t rowId) const
{
    int n = RowCount();
    for (int i = 0; i < n; ++i)
        if (RowIDAt(i) == rowId)
            return i;
    return -1;
}

int TCustomGrid::CurrentRow() const
{
    const int n = RowCount();
    if (n <= 0)
        return -1;
    // The stored position may be -1 (nothing chosen yet) or past the end after rows went away.
    // Clamping happens only here: a stored 9 with 5 rows reads as 4, and as 9 again if the rows
    // come back.
    return std::clamp(FCurrentRow, 0, n - 1);
}

void TCustomGrid::SetCurrentRow(int row)
{
    if (row < 0 || row >= RowCount())
        throw EGridError("Строка сетки вне диапазона: " + std::to_string(row));
    // Compares with the stored position, not the clamped one. On a new grid CurrentRow() already
    // gives 0 while -1 is stored, so the first SetCurrentRow(0) still notifies.
    if (row == FCurrentRow)
        return;
    FCurrentRow = row;
    CurrentRowChanged();
}

void TCustomGrid::CurrentRowChanged()
{
    if (OnCurrentRowChanged && CanFireEvents())
        OnCurrentRowChanged(this);
}

std::optional<std::int64_t> TCustomGrid::CurrentRowID() const
{
    int row = CurrentRow();
    if (row < 0)
        return std::nullopt;
    return RowIDAt(row);
}

TGridCellParams TCustomGrid::CellParams(int row, TGridColumn& column)
{
    TGridCellParams params;
    params.Text = CellDisplayText(row, column);
    params.ReadOnly = FReadOnly || column.ReadOnly();
    if (column.Checkboxes())
        params.CheckState = column.CheckStateOf(CellValueText(row, column));
    // The handler runs last so that it can override the text, read-only flag and check state
    // prepared above.
    if (column.OnGetCellParams)
        column.OnGetCellParams(column, RowIDAt(row), params);
    return params;
}

std::string TCustomGrid::FooterAggregate(TGridColumn& column, bool average)
{
    double sum = 0;
    int count = 0;
    int n = RowCount();
    for (int i = 0; i < n; ++i) {
        double v = 0;
        // Cells that are not numbers are left out of both the sum and the count, so "10", "" and
        // "20" average 15, not 10.
        if (ParseNumber(CellValueText(i, column), v)) {
            sum += v;
            ++count;
        }
    }
    // A column without numeric cells averages to 0 instead of dividing by zero.
    double value = average ? (count ? sum / count : 0.0) : sum;
    const std::string& format = column.Footer().DisplayFormat;
    // DisplayFormat is data that becomes a printf format, so it must pass the check first; an
    // empty or refused format falls back to NumberText. snprintf cuts the result to the buffer
    // size.
    if (!format.empty() && IsSafeFloatFormat(format)) {
        char buf[128];
        std::snprintf(buf, sizeof buf, format.c_str(), value);
        return buf;
    }
    return NumberText(value);
}

std::string TCustomGrid::FooterText(TGridColumn& column)
{
    TGridFooterParams params;
    params.Alignment = column.Alignment();
    const TColumnFooter& footer = column.Footer();
    switch (footer.ValueType) {
    case TFooterValueType::fvtNon: break;
    case TFooterValueType::fvtStaticText: params.Text = footer.Value; break;
    // For a count, the footer's Value serves as a prefix: "Rows: " with 12 rows gives "Rows: 12".
    case TFooterValueType::fvtCount: params.Text = footer.Value + std::to_string(RowCount()); break;
    case TFooterValueType::fvtSum: params.Text = FooterAggregate(column, false); break;
    case TFooterValueType::fvtAvg: params.Text = FooterAggregate(column, true); break;
    case TFooterValueType::fvtFieldValue: {
        int row = CurrentRow();
        params.Text = row >= 0 ? CellDisplayText(row, column) : std::string();
        break;
    }
    }
    if (OnGetFooterParams && CanFireEvents())
        OnGetFooterParams(this, column, params);
    return params.Text;
}

std::vector<std::vector<std::string>> TCustomGrid::DisplayRows()
{
    std::vector<TGridColumn*> visible = ShownColumns();
    std::vector<std::vector<std::string>> out;
    int n = RowCount();
    out.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        std::vector<std::string> line;
        line.reserve(visible.size());
        for (TGridColumn* c : visible) {
            // Going through CellParams means the dump reflects what OnGetCellParams changed,
            // including the check state.
            TGridCellParams p = CellParams(i, *c);
            if (c->Checkboxes())
                line.push_back(p.CheckState == TCheckBoxState::cbChecked     ? "[x]"
                               : p.CheckState == TCheckBoxState::cbUnchecked ? "[ ]"
                                                                             : "[?]");
            else
                line.push_back(std::move(p.Text));
        }
        out.push_back(std::move(line));
    }
    return out;
}

std::vector<std::string> TCustomGrid::DisplayTitles() const
{
    std::vector<std::string> out;
    for (TGridColumn* c : ShownColumns())
        out.push_back(ColumnCaption(*c));
    return out;
}

bool TCustomGrid::SelectRow(std::int64_t rowId, bool selected)
{
    if (!MultiSelect())
        return false;
    return selected ? FSelection.Add(rowId) : FSelection.Remove(rowId);
}

void TCustomGrid::SelectAll()
{
    if (!MultiSelect())
        return;
    std::vector<std::int64_t> ids;
    int n = RowCount();
    ids.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
        ids.push_back(RowIDAt(i));
    FSelection.Assign(ids);
}

std::vector<std::int64_t> TCustomGrid::GetSelection() const
{
    if (!FSelection.Empty())
        return FSelection.Items();
    // With no marks the current row stands in, so an action on "the selected rows" works without
    // multi-select too.
    if (auto id = CurrentRowID())
        return {*id};
    return {};
}

bool TCustomGrid::SetupColumns()
{
    // The form copies the layout when constructed, so leaving the dialog with anything but OK
    // leaves the grid's columns as they were.
    auto form = vcl::MakeComponent<TGridColumnsSetupForm>(nullptr, *this);
    if (form->ShowModal() != vcl::mrOk)
        return false;
    FColumns.ApplyLayout(form->Layout());
    return true;
}

void TCustomGrid::ClickRow(int row, vcl::TShiftState shift)
{
    // Checked before any mark changes, so a bad position raises with the selection and anchor
    // untouched; SetCurrentRow would only raise after them.
    if (row < 0 || row >= RowCount())
        throw EGridError("Строка сетки вне диапазона: " + std::to_string(row));
    if (MultiSelect()) {
        // Ctrl is tested first, so Ctrl+Shift toggles one row and does not mark a range.
        if (shift & vcl::ssCtrl) {
            FSelection.Toggle(RowIDAt(row));
            FAnchorRow = row;
        } else if ((shift & vcl::ssShift) && FAnchorRow >= 0 && FAnchorRow < RowCount()) {
            int from = std::min(FAnchorRow, row), to = std::max(FAnchorRow, row);
            for (int i = from; i <= to; ++i)
                FSelection.Add(RowIDAt(i));
        } else {
            FSelection.Clear();
            FAnchorRow = row;
        }
    } else {
        FAnchorRow = row;
    }
    SetCurrentRow(row);
}

void TCustomGrid::DblClickRow(int row)
{
    // Raises for a position out of range, in which case DblClick is not called.
    SetCurrentRow(row);
    DblClick();
}

void TCustomGrid::TitleClick(TGridColumn& column, vcl::TShiftState shift)
{
    if (&column.Collection() != &FColumns)
        throw EGridError("Колонка принадлежит другой сетке");
    if (OnTitleClick && CanFireEvents())
        OnTitleClick(this, column);
    if (!FOptions.Contains(TGridOption::goAutoSortMarking))
        return;
    // An unmarked column starts at smUp, the same as one leaving smDown; clicking never returns a
    // column to smNone.
    TSortMarker next = column.SortMarker() == TSortMarker::smUp ? TSortMarker::smDown : TSortMarker::smUp;
    bool additive = (shift & vcl::ssCtrl) && FOptions.Contains(TGridOption::goMultiSort);
    FColumns.SetSortMarker(column, next, additive);
    // Runs after the marks are updated, since an override that sorts the rows needs the new order.
    SortMarkingChanged();
}

void TCustomGrid::SortMarkingChanged()
{
    if (OnSortMarkingChanged && CanFireEvents())
        OnSortMarkingChanged(this);
}

void TCustomGrid::MoveColumn(int from, int to)
{
    if (!FOptions.Contains(TGridOption::goColumnMove))
        return;
    FColumns.Move(from, to);
    if (OnColumnMoved && CanFireEvents())
        OnColumnMoved(this);
}

bool TCustomGrid::WantsKey(std::uint16_t key) const
{
    switch (key) {
    case vcl::VK_UP:
    case vcl::VK_DOWN:
    case vcl::VK_PRIOR:
    case vcl::VK_NEXT:
    case vcl::VK_HOME:
    case vcl::VK_END:
    case vcl::VK_LEFT:
    case vcl::VK_RIGHT: return true;
    default: return false;
    }
}

void TCustomGrid::KeyDownDefault(std::uint16_t key, vcl::TShiftState shift)
{
    const int n = RowCount();
    // With at least one row the limits below keep each target within 0 to n - 1, so SetCurrentRow
    // does not raise. For example, page down from row 45 of 50 gives min(65, 49) = 49.
    if (n == 0)
        return;
    constexpr int PageRows = 20;
    int row = CurrentRow();
    switch (key) {
    case vcl::VK_UP: row = std::max(row - 1, 0); break;
    case vcl::VK_DOWN: row = std::min(row + 1, n - 1); break;
    case vcl::VK_PRIOR: row = std::max(row - PageRows, 0); break;
    case vcl::VK_NEXT: row = std::min(row + PageRows, n - 1); break;
    case vcl::VK_HOME:
        if (shift & vcl::ssCtrl)
            row = 0;
        break;
    case vcl::VK_END:
        if (shift & vcl::ssCtrl)
            row = n - 1;
        break;
    case vcl::VK_SPACE:
        if (MultiSelect() && row >= 0)
            FSelection.Toggle(RowIDAt(row));
        return;
    case 'A':
        if (shift & vcl::ssCtrl)
            SelectAll();
        return;
    default: return;
    }
    // CurrentRow is virtual and an override may report -1 even when there are rows; navigation
    // then starts at the first row.
    if (row < 0)
        row = 0;
    SetCurrentRow(row);
}

// ------------------------------------------------------ TGridColumnsSetupForm

TGridColumnsSetupForm::TGridColumnsSetupForm(vcl::TComponent* AOwner, const TCustomGrid& grid) : vcl::TForm(AOwner)
{
    SetName("GridColumnsSetupForm");
    SetCaption("Настройка колонок");
    const TGridColumns& cols = grid.Columns();
    // Lists hidden columns too, so that the user can show them again. FLayout and FCaptions are
    // parallel: the same index must mean the same column in both.
    for (int i = 0; i < cols.Count(); ++i) {
        const TGridColumn& c = cols[i];
        FLayout.push_back({c.FieldName(), c.Width(), c.Visible()});
        FCaptions.push_back(grid.ColumnCaption(c));
    }
}

void TGridColumnsSetupForm::MoveEntry(int from, int to)
{
    int n = static_cast<int>(FLayout.size());
    if (from < 0 || from >= n || to < 0 || to >= n)
        throw EGridError("Индекс колонки вне диапазона");
    auto entry = FLayout[static_cast<std::size_t>(from)];
    auto caption = FCaptions[static_cast<std::size_t>(from)];
    FLayout.erase(FLayout.begin() + from);
    FCaptions.erase(FCaptions.begin() + from);
    // The target counts positions after the removal, so the entry ends up exactly at to: moving 0
    // to 2 in A, B, C, D gives B, C, A, D. The last index is then the end of the shortened list, a
    // valid place to insert.
    FLayout.insert(FLayout.begin() + to, entry);
    FCaptions.insert(FCaptions.begin() + to, caption);
}

bool TGridColumnsSetupForm::SetEntryVisible(const std::string& fieldName, bool visible)
{
    for (auto& e : FLayout)
        if (SameFieldName(e.FieldName, fieldName)) {
            e.Visible = visible;
            return true;
        }
    return false;
}

void TCustomGrid::Describe(vcl::TControlDescription& description) const
{
    description.ReadOnly = ReadOnly();
    description.Add("rows", RowCount());
    description.Add("current", CurrentRow());
    std::string titles;
    for (const std::string& title : DisplayTitles()) {
        if (!titles.empty())
            titles += " | ";
        titles += title;
    }
    description.AddText("columns", titles);
    if (MultiSelect())
        description.Add("marked", static_cast<long long>(GetSelection().size()));
}

} // namespace grid

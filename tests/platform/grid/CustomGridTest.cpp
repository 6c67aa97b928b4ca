/*
 * Tests the grid base through a small descendant that serves rows from a vector, with no data set
 * behind it. Tests call the methods that stand for clicks, keys and title clicks, then compare
 * selections, cell texts, footers and sort marks. Rows are addressed in two ways: the current row
 * and the click methods use an index from 0, while selections and marks hold row IDs. The column
 * setup dialog is answered by a scripted user agent.
 */
#include "platform/grid/CustomGrid.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/vcl/UserAgent.h"

using namespace grid;

namespace {

// A grid over a fixed list of rows, each with an ID and field texts.
class TListGrid : public TCustomGrid {
public:
    struct Row {
        std::int64_t Id;
        std::map<std::string, std::string> Values;
    };
    // Open to the tests, which may empty it in mid-test. The overrides below read it on every
    // call, so a change shows at once.
    std::vector<Row> Rows;

    int RowCount() const override { return static_cast<int>(Rows.size()); }
    std::int64_t RowIDAt(int row) const override
    {
        // An index outside the list gives -1, while CellValueText throws for it through at().
        return row >= 0 && row < RowCount() ? Rows[static_cast<std::size_t>(row)].Id : -1;
    }
    std::string CellValueText(int row, const TGridColumn& column) const override
    {
        const auto& values = Rows.at(static_cast<std::size_t>(row)).Values;
        auto it = values.find(column.FieldName());
        // A field the row does not have reads as empty text; the row with ID 40 relies on this for
        // FLAG.
        return it == values.end() ? std::string() : it->second;
    }
};

// The data is uneven on purpose for the tests below: amounts with a decimal comma, with a decimal
// point and with no number at all, a FLAG of "7" that is neither 0 nor 1, and a last row without
// FLAG.
std::unique_ptr<TListGrid, vcl::TComponentDeleter> MakeGrid()
{
    auto g = vcl::MakeComponent<TListGrid>();
    g->Columns().Add("CODE", "Код");
    g->Columns().Add("AMOUNT", "Сумма");
    g->Columns().Add("FLAG", "Признак").SetCheckboxes(true);
    g->Rows = {{10, {{"CODE", "01"}, {"AMOUNT", "1,5"}, {"FLAG", "1"}}},
               {20, {{"CODE", "02"}, {"AMOUNT", "2"}, {"FLAG", "0"}}},
               {30, {{"CODE", "03"}, {"AMOUNT", "x"}, {"FLAG", "7"}}},
               {40, {{"CODE", "04"}, {"AMOUNT", "10.25"}}}};
    return g;
}

} // namespace

TEST(CustomGrid, SelectionFallsBackToCurrentRowAndNeedsMultiSelect)
{
    auto g = MakeGrid();
    // Nothing is marked, so the selection is the current row, which starts at index 0 with ID 10.
    EXPECT_EQ(g->GetSelection(), (std::vector<std::int64_t>{10}));
    g->SetCurrentRow(2);
    EXPECT_EQ(g->GetSelection(), (std::vector<std::int64_t>{30}));

    EXPECT_FALSE(g->SelectRow(20)); // single-row grid: no marks
    EXPECT_TRUE(g->Selection().Empty());

    g->SetMultiSelect(true);
    EXPECT_TRUE(g->SelectRow(40));
    EXPECT_TRUE(g->SelectRow(20));
    // Marks keep the order in which they were made, not the order of the rows.
    EXPECT_EQ(g->GetSelection(), (std::vector<std::int64_t>{40, 20}));
    g->SelectRow(40, false);
    EXPECT_EQ(g->GetSelection(), (std::vector<std::int64_t>{20}));
    g->UnselectAll();
    // With the marks gone the selection falls back to the current row, still index 2, which
    // marking rows did not move.
    EXPECT_EQ(g->GetSelection(), (std::vector<std::int64_t>{30}));

    g->SelectAll();
    EXPECT_EQ(g->GetSelection(), (std::vector<std::int64_t>{10, 20, 30, 40}));
    g->SetMultiSelect(false); // leaving multi-select drops the marks
    EXPECT_EQ(g->GetSelection(), (std::vector<std::int64_t>{30}));

    // Emptied while the current row is still 2: the grid must then give no ID and an empty
    // selection, and refuse even index 0.
    g->Rows.clear();
    EXPECT_TRUE(g->GetSelection().empty());
    EXPECT_FALSE(g->CurrentRowID().has_value());
    EXPECT_THROW(g->SetCurrentRow(0), EGridError);
}

TEST(CustomGrid, ClicksMarkRowsLikeAUser)
{
    auto g = MakeGrid();
    g->SetMultiSelect(true);
    int selectionEvents = 0;
    g->OnSelectionChanged = [&](vcl::TObject*) { ++selectionEvents; };
    // A plain click makes row 1 current without marking it, which is why ID 20 is missing after
    // the two Ctrl clicks.
    g->ClickRow(1);
    g->ClickRow(3, vcl::ssCtrl);
    g->ClickRow(0, vcl::ssCtrl);
    EXPECT_EQ(g->GetSelection(), (std::vector<std::int64_t>{40, 10}));
    g->ClickRow(0, vcl::ssCtrl); // toggles off
    EXPECT_EQ(g->GetSelection(), (std::vector<std::int64_t>{40}));
    // Row 0 serves as the start of the range although the last click unmarked it. The existing
    // mark 40 stays in front, and rows 0 to 2 add 10, 20 and 30.
    g->ClickRow(2, vcl::ssShift); // range from the last clicked row (0) to 2
    EXPECT_EQ(g->GetSelection(), (std::vector<std::int64_t>{40, 10, 20, 30}));
    EXPECT_EQ(g->CurrentRow(), 2);
    // Clears the marks, so the result 20 is the fallback to the current row.
    g->ClickRow(1); // plain click: only the current row
    EXPECT_EQ(g->GetSelection(), (std::vector<std::int64_t>{20}));
    // Only asks that the event fires; how many times is left open.
    EXPECT_GT(selectionEvents, 0);
    EXPECT_THROW(g->ClickRow(9), EGridError);

    // Keyboard: arrows move, space marks.
    g->KeyDownDefault(vcl::VK_DOWN, 0);
    // The arrow went from row 1 to row 2, so this marks ID 30. Ctrl+End then moves to row 3
    // without dropping that mark, and the next space adds 40.
    g->KeyDownDefault(vcl::VK_SPACE, 0);
    g->KeyDownDefault(vcl::VK_END, vcl::ssCtrl);
    g->KeyDownDefault(vcl::VK_SPACE, 0);
    g->KeyDownDefault(vcl::VK_DOWN, 0); // stays on the last row
    EXPECT_EQ(g->CurrentRow(), 3);
    // Reads the marks themselves, without the fallback that GetSelection applies.
    EXPECT_EQ(g->Selection().Items(), (std::vector<std::int64_t>{30, 40}));
    g->KeyDownDefault('A', vcl::ssCtrl);
    EXPECT_EQ(g->Selection().Count(), 4u);
}

TEST(CustomGrid, DoubleClickMovesToRowThenFires)
{
    auto g = MakeGrid();
    std::int64_t seen = 0;
    // Reads the current row inside the handler: 40 is seen only if the grid moves to row 3 before
    // it fires the event.
    g->OnDblClick = [&](vcl::TObject*) { seen = *g->CurrentRowID(); };
    g->DblClickRow(3);
    EXPECT_EQ(seen, 40);
    // Takes a row ID, not an index; nullopt means that no row is under the mouse.
    g->SetRowUnderMouse(20);
    EXPECT_EQ(g->RowUnderMouse(), 20);
    g->SetRowUnderMouse(std::nullopt);
    EXPECT_FALSE(g->RowUnderMouse().has_value());
}

TEST(CustomGrid, CellsCheckBoxesAndDumps)
{
    auto g = MakeGrid();
    // The handler decides: ticked for any value other than 0.
    g->Columns().ColumnByName("FLAG").OnGetCellParams = [](TGridColumn&, std::int64_t rowId, TGridCellParams& p) {
        p.CheckState = (p.Text.empty() || p.Text == "0") ? TCheckBoxState::cbUnchecked : TCheckBoxState::cbChecked;
    };
    // A hidden column must disappear from both the rows and the titles, so each row below has two
    // cells.
    g->Columns().ColumnByName("AMOUNT").SetVisible(false);
    auto rows = g->DisplayRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"01", "[x]"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"02", "[ ]"}));
    EXPECT_EQ(rows[2], (std::vector<std::string>{"03", "[x]"}));
    // This row has no FLAG, so the handler gets empty text and leaves the box unticked.
    EXPECT_EQ(rows[3], (std::vector<std::string>{"04", "[ ]"}));
    EXPECT_EQ(g->DisplayTitles(), (std::vector<std::string>{"Код", "Признак"}));

    // Without the handler the grid judges the text itself, and "7" comes out as the undetermined
    // state.
    g->Columns().ColumnByName("FLAG").OnGetCellParams = nullptr;
    EXPECT_EQ(g->DisplayRows()[2][1], "[?]");
}

TEST(CustomGrid, FootersByType)
{
    auto g = MakeGrid();
    TGridColumn& code = g->Columns().ColumnByName("CODE");
    TGridColumn& amount = g->Columns().ColumnByName("AMOUNT");
    // The sum is 1.5 + 2 + 10.25 = 13.75: the comma is accepted and "x" is left out. The average
    // divides by the three numbers, not the four rows: 13.75 / 3 = 4.583. The count covers all 4
    // rows and puts Value in front.
    struct Case {
        TFooterValueType Type;
        std::string Value, Format, Expected;
    } cases[] = {
        {TFooterValueType::fvtNon, "ignored", "", ""},
        {TFooterValueType::fvtStaticText, "Итого", "", "Итого"},
        {TFooterValueType::fvtCount, "Всего: ", "", "Всего: 4"},
        {TFooterValueType::fvtSum, "", "", "13.75"},
        {TFooterValueType::fvtSum, "", "%.2f", "13.75"},
        {TFooterValueType::fvtSum, "", "%s%n", "13.75"}, // not a number format: ignored
        {TFooterValueType::fvtAvg, "", "%.3f", "4.583"},
    };
    for (const Case& c : cases) {
        TGridColumn& column =
            c.Type == TFooterValueType::fvtCount || c.Type == TFooterValueType::fvtStaticText ? code : amount;
        // All three settings are written in every case, because the columns are shared and would
        // otherwise carry over what the previous case set.
        column.Footer().ValueType = c.Type;
        column.Footer().Value = c.Value;
        column.Footer().DisplayFormat = c.Format;
        EXPECT_EQ(g->FooterText(column), c.Expected) << static_cast<int>(c.Type) << " " << c.Format;
    }
    // This footer type shows the field of the current row, so row 1 gives "02".
    g->SetCurrentRow(1);
    code.Footer().ValueType = TFooterValueType::fvtFieldValue;
    EXPECT_EQ(g->FooterText(code), "02");
    // The handler gets the finished text and may replace it; the column's own settings stay as
    // they are.
    g->OnGetFooterParams = [](vcl::TObject*, TGridColumn& c, TGridFooterParams& p) { p.Text = "<" + p.Text + ">"; };
    EXPECT_EQ(g->FooterText(code), "<02>");
}

TEST(CustomGrid, TitleClicksCycleSortMarks)
{
    auto g = MakeGrid();
    int changes = 0;
    g->OnSortMarkingChanged = [&](vcl::TObject*) { ++changes; };
    TGridColumn& code = g->Columns()[0];
    TGridColumn& amount = g->Columns()[1];
    g->TitleClick(code);
    EXPECT_EQ(code.SortMarker(), TSortMarker::smNone); // marking is off by default
    EXPECT_EQ(changes, 0);

    TGridOptions o = g->Options();
    g->SetOptions(o.Include(TGridOption::goAutoSortMarking));
    g->TitleClick(code);
    EXPECT_EQ(code.SortMarker(), TSortMarker::smUp);
    g->TitleClick(code);
    EXPECT_EQ(code.SortMarker(), TSortMarker::smDown);
    // Ctrl alone is not enough: without goMultiSort the mark moves to AMOUNT, which starts at
    // smUp.
    g->TitleClick(amount, vcl::ssCtrl); // no multi-sort: replaces
    EXPECT_EQ(code.SortMarker(), TSortMarker::smNone);
    g->SetOptions(g->Options().Include(TGridOption::goMultiSort));
    g->TitleClick(code, vcl::ssCtrl);
    EXPECT_EQ(amount.SortMarker(), TSortMarker::smUp);
    EXPECT_EQ(code.SortMarker(), TSortMarker::smUp);
    // Sort positions count from 1, and CODE joined after AMOUNT.
    EXPECT_EQ(code.Title().SortIndex, 2);
    // Four title clicks changed a mark. The first click of the test, made while marking was off,
    // is not counted.
    EXPECT_EQ(changes, 4);
}

TEST(CustomGrid, SetupColumnsDialogAppliesOnlyOnOk)
{
    auto g = MakeGrid();
    vcl::TScriptedUserAgent agent;
    // The agent answers modal windows while this scope lives. It is declared after the agent and
    // so ends before it.
    vcl::TUserAgentScope scope(agent);
    agent.OnModal("GridColumnsSetupForm", [](vcl::TCustomForm& f) {
        auto& setup = dynamic_cast<TGridColumnsSetupForm&>(f);
        EXPECT_EQ(setup.Captions()[1], "Сумма");
        setup.MoveEntry(2, 0);
        // Entries are found by field name without regard to case, and the result tells whether one
        // was found.
        EXPECT_TRUE(setup.SetEntryVisible("code", false));
        setup.Layout()[1].Width = 99;
        return vcl::mrCancel;
    });
    // The saved layout serves as a snapshot: comparing it after Cancel shows that the move, the
    // hiding and the width stayed inside the dialog.
    std::string before = g->SaveLayout();
    EXPECT_FALSE(g->SetupColumns());
    EXPECT_EQ(g->SaveLayout(), before);

    agent.OnModal("GridColumnsSetupForm", [](vcl::TCustomForm& f) {
        auto& setup = dynamic_cast<TGridColumnsSetupForm&>(f);
        setup.MoveEntry(2, 0);
        setup.SetEntryVisible("CODE", false);
        // Index 1 refers to the order after the move: FLAG, CODE, AMOUNT. The width therefore goes
        // to CODE, as the checks below expect.
        setup.Layout()[1].Width = 99;
        return vcl::mrOk;
    });
    EXPECT_TRUE(g->SetupColumns());
    EXPECT_EQ(g->Columns()[0].FieldName(), "FLAG");
    EXPECT_EQ(g->Columns()[1].FieldName(), "CODE");
    EXPECT_FALSE(g->Columns()[1].Visible());
    EXPECT_EQ(g->Columns()[1].Width(), 99);
}

TEST(CustomGrid, FrozenColumnsNeverExceedVisibleOnes)
{
    auto g = MakeGrid();
    g->SetFrozenCols(2);
    EXPECT_EQ(g->FrozenCols(), 2);
    g->Columns()[0].SetVisible(false);
    g->Columns()[1].SetVisible(false);
    // Three columns less two hidden ones leave one visible, so the 2 asked for earlier is cut to
    // 1.
    EXPECT_EQ(g->FrozenCols(), 1);
    // A negative number is taken as 0, not refused.
    g->SetFrozenCols(-3);
    EXPECT_EQ(g->FrozenCols(), 0);
}

TEST(CustomGrid, DescribesItsRowsCurrentRowColumnsAndMarks)
{
    auto g = MakeGrid();
    g->Columns().ColumnByName("AMOUNT").SetVisible(false);
    g->SetCurrentRow(2);
    auto described = [&g] {
        vcl::TControlDescription d;
        g->Describe(d);
        std::string out;
        // Puts items out as name=value with a space after each, quoted where the item asks for it,
        // or as a bare name when there is no value. That is why the expected texts have a space at
        // the end or before the read-only mark.
        for (const auto& item : d.Items)
            out += item.Name + (item.Value ? "=" + (item.Quoted ? "\"" + *item.Value + "\"" : *item.Value) : "") + " ";
        // EXPECT works in this lambda, but ASSERT would not compile: it returns without a value,
        // and the lambda returns a string.
        EXPECT_FALSE(d.Caption.has_value());
        EXPECT_FALSE(d.Value.has_value());
        return out + (d.ReadOnly ? "[read-only]" : "");
    };
    // There is no "marked" item here; it appears only once multi-select is on, and then even for 0
    // marks.
    EXPECT_EQ(described(), "rows=4 current=2 columns=\"Код | Признак\" ");
    g->SetMultiSelect(true);
    g->SelectRow(10);
    g->SelectRow(40);
    g->SetReadOnly(true);
    EXPECT_EQ(described(), "rows=4 current=2 columns=\"Код | Признак\" marked=2 [read-only]");
    g->Rows.clear();
    // Rows was emptied directly, not through the grid, so the marks are dropped by a call of their
    // own before the count is checked.
    g->UnselectAll();
    EXPECT_EQ(described(), "rows=0 current=-1 columns=\"Код | Признак\" marked=0 [read-only]");
}

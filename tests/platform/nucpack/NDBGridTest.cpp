/*
 * Checks a database grid on top of a live store and data set: which columns and texts it shows,
 * how marks, sorting, layouts and footers follow the data. The fixture builds a form that owns a
 * store, a data set and the grid, and most tests then change one of them and read the grid back
 * through its display titles and rows. A changed filter takes effect only after SoftRefresh, so
 * those two calls go together. Layout storage and the layout user are shared by all grids and are
 * reset at the end of the test that sets them.
 */
#include "platform/nucpack/NDBGrid.h"

#include <gtest/gtest.h>

#include "platform/vcl/Forms.h"
#include "platform/vcl/UserAgent.h"

using namespace nucpack;

namespace {

// A form with a store of organizations, a data set and a grid over it.
struct Fixture {
    // Must stay the first member: the initializers below pass Form.get() as the owner, and members
    // are initialized in the order of declaration.
    vcl::TOwnedPtr<vcl::TForm> Form = vcl::CreateForm<vcl::TForm>();
    TNDataStore* Store = new TNDataStore(Form.get());
    TNDataSet* Set = new TNDataSet(Form.get());
    TNDBGrid* Grid = new TNDBGrid(Form.get());
    std::vector<std::int64_t> Ids; // row IDs in insertion order

    Fixture()
    {
        // The two names become part of the key under which layouts are saved, so separate fixtures
        // address the same saved layout.
        Form->SetName("OrgListForm");
        Grid->SetName("Grid");
        Grid->SetParent(Form.get());
        Store->AddField("ID", ftLargeint);
        Store->AddField("CODE", ftString, 10);
        Store->AddField("CAPTION", ftString, 255);
        Store->AddField("AMOUNT", ftFloat);
        Store->AddField("FLAG", ftInteger);
        // Deliberately unsorted, so that a sorted view can be told from the insertion order.
        const char* codes[] = {"03", "01", "04", "02"};
        const char* captions[] = {"Гамма", "альфа", "Дельта", "Бета"};
        const double amounts[] = {1.5, 2, 10.25, 0};
        // The 5 is neither of the default check values, and the two zeros tie when rows are sorted
        // by this field.
        const int flags[] = {1, 0, 5, 0};
        for (int i = 0; i < 4; ++i) {
            int r = Store->AddRow(
                {rtl::Variant(static_cast<long long>(100 + i)), codes[i], captions[i], amounts[i], flags[i]});
            // AddRow returns a position in the store while selection works with row IDs, so the ID
            // is looked up and kept.
            Ids.push_back(Store->GetRowID(r));
        }
        Set->SetDataStore(Store);
        Set->Open();
    }

    void AddColumns()
    {
        // Columns are added before the data set is attached, so the grid keeps these instead of
        // making its own. ID stays in the list but is hidden, which makes CODE the first displayed
        // cell. CAPTION gets no title, so it can show the label of its field.
        Grid->Columns().Add("ID").SetVisible(false);
        Grid->Columns().Add("CODE", "Код");
        Grid->Columns().Add("CAPTION");
        Grid->Columns().Add("FLAG", "Признак").SetCheckboxes(true);
        Grid->SetDataSet(Set);
    }
};

} // namespace

TEST(NDBGrid, DefaultColumnsFollowFieldsAndLabels)
{
    Fixture f;
    f.Set->FieldByName("ID").SetVisible(false);
    f.Set->FieldByName("CAPTION").SetDisplayLabel("Наименование");
    f.Grid->SetDataSet(f.Set);
    ASSERT_TRUE(f.Grid->DefaultColumns());
    // The hidden ID still has a column: five columns, but four titles and four cells per row.
    EXPECT_EQ(f.Grid->Columns().Count(), 5);
    EXPECT_EQ(f.Grid->DisplayTitles(), (std::vector<std::string>{"CODE", "Наименование", "AMOUNT", "FLAG"}));
    auto rows = f.Grid->DisplayRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1][0], "01");
    EXPECT_EQ(rows[1][1], "альфа");

    // A field shown through its own text handler.
    f.Set->FieldByName("FLAG").OnGetText = [](TNField* s, std::string& t, bool) { t = s->AsInteger() ? "Да" : "Нет"; };
    // Rows are built anew on each call, so the handler set a moment ago already applies. Cell 3 is
    // FLAG because ID is left out.
    EXPECT_EQ(f.Grid->DisplayRows()[0][3], "Да");
    EXPECT_EQ(f.Grid->DisplayRows()[1][3], "Нет");
}

TEST(NDBGrid, PersistentColumnsCheckBoxesAndHiddenFields)
{
    Fixture f;
    f.AddColumns();
    EXPECT_FALSE(f.Grid->DefaultColumns());
    f.Set->FieldByName("CAPTION").SetDisplayLabel("Наименование");
    EXPECT_EQ(f.Grid->DisplayTitles(), (std::vector<std::string>{"Код", "Наименование", "Признак"}));
    // The handler replaces the state derived from the check values. FLAG is 5 in row 2, which
    // would match neither default value, and here it counts as checked. The column is found
    // although its name is written in lower case.
    f.Grid->ColumnByName("flag").OnGetCellParams = [](grid::TGridColumn&, std::int64_t, grid::TGridCellParams& p) {
        p.CheckState = p.Text == "0" ? grid::TCheckBoxState::cbUnchecked : grid::TCheckBoxState::cbChecked;
    };
    auto rows = f.Grid->DisplayRows();
    EXPECT_EQ(rows[0], (std::vector<std::string>{"03", "Гамма", "[x]"}));
    EXPECT_EQ(rows[2], (std::vector<std::string>{"04", "Дельта", "[x]"}));
    EXPECT_EQ(rows[3], (std::vector<std::string>{"02", "Бета", "[ ]"}));
    // Hiding the field hides its column too.
    f.Set->FieldByName("CODE").SetVisible(false);
    // Three columns were visible; the column itself was not touched, only its field.
    EXPECT_EQ(f.Grid->DisplayTitles().size(), 2u);
    EXPECT_THROW(f.Grid->ColumnByName("NAME"), grid::EGridError);
}

TEST(NDBGrid, SelectionByRowIdFollowsDataSet)
{
    Fixture f;
    f.AddColumns();
    // Nothing marked: the current row.
    EXPECT_EQ(f.Grid->GetSelection(), (std::vector<std::int64_t>{f.Ids[0]}));
    f.Set->Last();
    EXPECT_EQ(f.Grid->CurrentRow(), 3);
    EXPECT_EQ(f.Grid->GetSelection(), (std::vector<std::int64_t>{f.Ids[3]}));

    // Ctrl clicks mark rows one by one, and the marks come back in click order: row 2 before row
    // 0.
    f.Grid->SetAlternateSelection(true);
    f.Grid->ClickRow(2, vcl::ssCtrl);
    f.Grid->ClickRow(0, vcl::ssCtrl);
    EXPECT_EQ(f.Grid->GetSelection(), (std::vector<std::int64_t>{f.Ids[2], f.Ids[0]}));
    EXPECT_EQ(f.Set->GetRowID(), f.Ids[0]); // the click moved the data set

    // A marked row filtered out is not handed back but comes back with it.
    f.Set->SetOnFilter([](TNDataStore& s, int row, bool& accept) { accept = s.GetAsString(row, "CODE") != "04"; });
    // Code 04 belongs to row 2, so its mark is held but not returned while the filter hides the
    // row.
    f.Set->SoftRefresh();
    EXPECT_EQ(f.Grid->GetSelection(), (std::vector<std::int64_t>{f.Ids[0]}));
    f.Set->SetOnFilter(nullptr);
    f.Set->SoftRefresh();
    EXPECT_EQ(f.Grid->GetSelection(), (std::vector<std::int64_t>{f.Ids[2], f.Ids[0]}));

    // A deleted row leaves the marks.
    int index = -1;
    // A row ID has to be turned into a current position first, since DeleteRow works by position.
    ASSERT_TRUE(f.Store->GetByRowID(f.Ids[2], index));
    f.Store->DeleteRow(index);
    // Read from the marks themselves rather than GetSelection, which would also leave out a row
    // that is merely hidden.
    EXPECT_EQ(f.Grid->Selection().Items(), (std::vector<std::int64_t>{f.Ids[0]}));

    f.Grid->UnselectAll();
    // With no marks left, the selection falls back to the current row; once the store is cleared
    // there is no current row and the result is empty.
    EXPECT_EQ(f.Grid->GetSelection(), (std::vector<std::int64_t>{f.Set->GetRowID()}));
    f.Store->Clear();
    EXPECT_TRUE(f.Grid->GetSelection().empty());
}

TEST(NDBGrid, MainIndexAndTitleClicksSortRows)
{
    Fixture f;
    f.AddColumns();
    auto codes = [&] {
        std::vector<std::string> out;
        // Cell 0 is CODE, since the ID column is hidden.
        for (auto& r : f.Grid->DisplayRows())
            out.push_back(r[0]);
        return out;
    };
    f.Grid->SetMainIndex("CODE");
    EXPECT_EQ(codes(), (std::vector<std::string>{"01", "02", "03", "04"}));
    EXPECT_EQ(f.Grid->ColumnByName("CODE").SortMarker(), grid::TSortMarker::smUp);

    // The last argument lists the descending fields, so FLAG runs down while CODE runs up within
    // equal flags: 5 gives 04, 1 gives 03, and the two zeros give 01 and 02.
    f.Store->AddIndex("BY_FLAG_DESC", "FLAG;CODE", 0, "FLAG");
    f.Grid->SetMainIndex("BY_FLAG_DESC");
    EXPECT_EQ(codes(), (std::vector<std::string>{"04", "03", "01", "02"}));
    EXPECT_EQ(f.Grid->ColumnByName("FLAG").SortMarker(), grid::TSortMarker::smDown);
    EXPECT_EQ(f.Grid->ColumnByName("CODE").SortMarker(), grid::TSortMarker::smUp);
    // The markers follow the order of the index fields, so CODE comes second although its column
    // stands to the left of FLAG.
    EXPECT_EQ(f.Grid->ColumnByName("CODE").Title().SortIndex, 2);

    // The option is added to those already set, so the other options stay as they were.
    f.Grid->SetOptions(f.Grid->Options().Include(grid::TGridOption::goAutoSortMarking));
    grid::TGridColumn& code = f.Grid->ColumnByName("CODE");
    // A plain click reverses the clicked column and drops the other markers, so FLAG no longer
    // takes part in the sort.
    f.Grid->TitleClick(code); // was up: now down, alone
    EXPECT_EQ(codes(), (std::vector<std::string>{"04", "03", "02", "01"}));
    EXPECT_EQ(f.Grid->ColumnByName("FLAG").SortMarker(), grid::TSortMarker::smNone);
    f.Grid->TitleClick(code); // up
    EXPECT_EQ(codes(), (std::vector<std::string>{"01", "02", "03", "04"}));
}

TEST(NDBGrid, LayoutsSavedPerUserFormAndGrid)
{
    TMemoryGridLayoutStorage storage;
    // The grids reach this local object through a shared pointer setting, which has to be cleared
    // before the object goes out of scope.
    SetGridLayoutStorage(&storage);
    SetGridLayoutUser("ivanov");
    {
        Fixture f;
        f.AddColumns();
        EXPECT_FALSE(f.Grid->GlLoad()); // nothing saved yet
        // Counted over all columns with the hidden ID at 0: CAPTION moves from 2 to 1, ahead of
        // CODE.
        f.Grid->Columns().Move(2, 1);
        f.Grid->ColumnByName("CODE").SetWidth(120);
        f.Grid->GlSave();
        EXPECT_EQ(storage.Count(), 1u);
        TGridLayoutKey key = f.Grid->LayoutKey();
        EXPECT_EQ(key.User, "ivanov");
        EXPECT_EQ(key.Form, "OrgListForm");
        EXPECT_EQ(key.Grid, "Grid");
    }
    {
        // A new form and grid with the same names and user, so the layout can come only from the
        // storage.
        Fixture f;
        f.AddColumns();
        EXPECT_TRUE(f.Grid->GlLoad());
        EXPECT_EQ(f.Grid->DisplayTitles(), (std::vector<std::string>{"CAPTION", "Код", "Признак"}));
        EXPECT_EQ(f.Grid->ColumnByName("CODE").Width(), 120);
        f.Grid->GlRestore(); // back to the designed columns
        EXPECT_EQ(f.Grid->DisplayTitles(), (std::vector<std::string>{"Код", "CAPTION", "Признак"}));
        EXPECT_EQ(f.Grid->ColumnByName("CODE").Width(), grid::TGridColumn::DefaultWidth);
    }
    {
        SetGridLayoutUser("petrov"); // another user has his own layout
        Fixture f;
        f.AddColumns();
        EXPECT_FALSE(f.Grid->GlLoad());
        // An unreadable saved text leaves the columns as designed.
        storage.SaveLayout(f.Grid->LayoutKey(), "broken");
        // A text that cannot be parsed gives the same false as a missing one; no exception reaches
        // the caller.
        EXPECT_FALSE(f.Grid->GlLoad());
        EXPECT_EQ(f.Grid->DisplayTitles(), (std::vector<std::string>{"Код", "CAPTION", "Признак"}));
    }
    // Both settings outlive the test: a pointer left here would refer to a destroyed storage, and
    // the user name would carry over into later tests.
    SetGridLayoutStorage(nullptr);
    SetGridLayoutUser("");
}

TEST(NDBGrid, DoubleClickSeesTheClickedRowAndFootersCount)
{
    Fixture f;
    f.AddColumns();
    std::int64_t seen = 0;
    // The row ID is read inside the handler, so the data set must already stand on the clicked row
    // when the event fires.
    f.Grid->OnDblClick = [&](vcl::TObject*) { seen = f.Set->GetRowID(); };
    f.Grid->DblClickRow(2);
    EXPECT_EQ(seen, f.Ids[2]);

    grid::TGridColumn& code = f.Grid->ColumnByName("CODE");
    code.Footer().ValueType = grid::TFooterValueType::fvtCount;
    // For a count the value serves as a prefix in front of the number.
    code.Footer().Value = "Всего: ";
    EXPECT_EQ(f.Grid->FooterText(code), "Всего: 4");
    f.Set->SetOnFilter([](TNDataStore& s, int row, bool& accept) { accept = s.GetAsString(row, "FLAG") == "0"; });
    f.Set->SoftRefresh();
    // Footers cover the rows in view, not the whole store: only codes 01 and 02 have flag 0.
    EXPECT_EQ(f.Grid->FooterText(code), "Всего: 2");

    grid::TGridColumn& amount = f.Grid->Columns().Add("AMOUNT");
    amount.Footer().ValueType = grid::TFooterValueType::fvtSum;
    // The filter is still on, so the sum is 2 + 0, written without decimals. With it removed, 1.5
    // + 2 + 10.25 + 0 gives 13.75.
    EXPECT_EQ(f.Grid->FooterText(amount), "2");
    f.Set->SetOnFilter(nullptr);
    f.Set->SoftRefresh();
    EXPECT_EQ(f.Grid->FooterText(amount), "13.75");
}

TEST(NDBGrid, SurvivesItsDataSetGoingFirst)
{
    auto form = vcl::CreateForm<vcl::TForm>();
    auto* grid = new TNDBGrid(form.get());
    {
        // Both live only in this block while the grid belongs to the outer form. Locals are
        // destroyed in reverse order, so the data set goes before its store and the grid is left
        // without either.
        auto store = vcl::MakeComponent<TNDataStore>();
        store->AddField("ID", ftLargeint);
        store->AddRow({rtl::Variant(1)});
        auto set = vcl::MakeComponent<TNDataSet>();
        set->SetDataStore(store.get());
        set->Open();
        grid->SetDataSet(set.get());
        EXPECT_EQ(grid->RowCount(), 1);
    }
    // The grid must have dropped its pointer when the data set was destroyed; otherwise the calls
    // below would read freed memory.
    EXPECT_EQ(grid->DataSet(), nullptr);
    EXPECT_EQ(grid->RowCount(), 0);
    EXPECT_TRUE(grid->GetSelection().empty());
}

/*
 * Checks the ordered column list of a grid and the text form in which its layout is saved. Columns
 * are built by field name, then moved, marked for sorting or restored from text, and the outcome
 * is read back through the order of names, the columns' own indexes and the saved text. Two of the
 * layout tests save from one list and restore into a freshly built one, so state can pass between
 * them only through the text.
 */
#include "platform/grid/GridColumns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace grid;

namespace {

// Field names in positional order, so one vector comparison shows both which columns exist and
// where they stand.
std::vector<std::string> Order(const TGridColumns& cols)
{
    std::vector<std::string> out;
    for (int i = 0; i < cols.Count(); ++i)
        out.push_back(cols[i].FieldName());
    return out;
}

void AddColumns(TGridColumns& cols, std::initializer_list<const char*> names)
{
    // The name doubles as the caption, which is the second argument of Add.
    for (const char* n : names)
        cols.Add(n, n);
}

} // namespace

TEST(GridColumns, FindByFieldNameIgnoresAsciiCaseAndNamesMissingField)
{
    TGridColumns cols;
    AddColumns(cols, {"ID", "Caption", "CODE"});
    EXPECT_EQ(&cols.ColumnByName("caption"), &cols[1]);
    EXPECT_EQ(cols.FindColumn("code"), &cols[2]);
    EXPECT_EQ(cols.FindColumn("NAME"), nullptr);
    // Caught by hand because the message has to be examined: it must name the field that was asked
    // for.
    try {
        cols.ColumnByName("NAME");
        FAIL() << "no error for a missing column";
    } catch (const EGridError& e) {
        EXPECT_NE(std::string(e.what()).find("NAME"), std::string::npos);
    }
}

TEST(GridColumns, MoveInsertDeleteKeepColumnsAndIndexes)
{
    TGridColumns cols;
    AddColumns(cols, {"A", "B", "C", "D"});
    // The pointer is held across the moves, the insertion and the deletion below, so a column must
    // keep its address while its position changes. Storing columns by value in a vector would
    // break this.
    TGridColumn* b = &cols[1];
    // The target is the final position: B leaves slot 1 and ends in slot 3, while C and D shift
    // down by one.
    cols.Move(1, 3);
    EXPECT_EQ(Order(cols), (std::vector<std::string>{"A", "C", "D", "B"}));
    EXPECT_EQ(b->Index(), 3);
    cols[0].SetIndex(2);
    EXPECT_EQ(Order(cols), (std::vector<std::string>{"C", "D", "A", "B"}));
    // The insertion gives Z, C, D, A, B; deleting slot 2 then takes out D and brings B back to
    // index 3.
    cols.Insert(0).SetFieldName("Z");
    cols.Delete(2);
    EXPECT_EQ(Order(cols), (std::vector<std::string>{"Z", "C", "A", "B"}));
    EXPECT_EQ(b->Index(), 3);
    // With four columns the last valid target is 3, so 4 is already out of range.
    EXPECT_THROW(cols.Move(0, 4), EGridError);
    EXPECT_THROW(cols.Items(-1), EGridError);
    EXPECT_THROW(cols.Insert(6), EGridError);
    EXPECT_THROW(cols[0].SetWidth(-1), EGridError);
}

TEST(GridColumns, CheckStateFollowsKeyValues)
{
    TGridColumns cols;
    TGridColumn& c = cols.Add("INTUSE");
    c.SetCheckboxes(true);
    // By default 1 is the checked value, while 0 and an empty text both count as unchecked. A text
    // that matches neither gives the grayed state.
    EXPECT_EQ(c.CheckStateOf("1"), TCheckBoxState::cbChecked);
    EXPECT_EQ(c.CheckStateOf("0"), TCheckBoxState::cbUnchecked);
    EXPECT_EQ(c.CheckStateOf(""), TCheckBoxState::cbUnchecked);
    EXPECT_EQ(c.CheckStateOf("2"), TCheckBoxState::cbGrayed);
    // The new values replace the defaults, so 1 now matches neither and turns gray.
    c.SetCheckValues("Да", "Нет");
    EXPECT_EQ(c.CheckStateOf("Да"), TCheckBoxState::cbChecked);
    EXPECT_EQ(c.CheckStateOf("1"), TCheckBoxState::cbGrayed);
}

TEST(GridColumns, SortMarkersSingleAndMultiColumn)
{
    TGridColumns cols;
    AddColumns(cols, {"A", "B", "C"});
    // Sort indexes start at 1 and follow the order of marking, not the position: B gets 1, A gets
    // 2 and C gets 3.
    cols.SetSortMarker(cols[1], TSortMarker::smUp);
    cols.SetSortMarker(cols[0], TSortMarker::smDown, true);
    cols.SetSortMarker(cols[2], TSortMarker::smUp, true);
    auto marked = cols.SortMarkedColumns();
    ASSERT_EQ(marked.size(), 3u);
    EXPECT_EQ(marked[0]->FieldName(), "B");
    EXPECT_EQ(marked[1]->FieldName(), "A");
    EXPECT_EQ(marked[2]->FieldName(), "C");

    // Changing the direction of a sorted column keeps its place.
    cols.SetSortMarker(cols[0], TSortMarker::smUp, true);
    EXPECT_EQ(cols[0].Title().SortIndex, 2);
    // Removing one closes the gap.
    cols.SetSortMarker(cols[1], TSortMarker::smNone, true);
    EXPECT_EQ(cols[0].Title().SortIndex, 1);
    EXPECT_EQ(cols[2].Title().SortIndex, 2);
    // A plain (non-additive) mark clears the others.
    cols.SetSortMarker(cols[2], TSortMarker::smDown);
    marked = cols.SortMarkedColumns();
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0]->FieldName(), "C");
    EXPECT_EQ(cols[0].SortMarker(), TSortMarker::smNone);
    EXPECT_EQ(cols[0].Title().SortIndex, 0);

    // A column that belongs to another list is refused, although it is a valid column there.
    TGridColumns other;
    other.Add("X");
    EXPECT_THROW(cols.SetSortMarker(other[0], TSortMarker::smUp), EGridError);
}

TEST(GridLayout, SaveThenRestoreReproducesOrderWidthAndVisibility)
{
    TGridColumns cols;
    AddColumns(cols, {"ID", "CODE", "CAPTION", "NAME"});
    // Visibility and width are set before the move and must travel with their columns: CAPTION
    // ends in slot 3 and still has to carry the width 256.
    cols[0].SetVisible(false);
    cols[2].SetWidth(256);
    cols.Move(3, 1);
    std::string text = cols.SaveLayout();

    TGridColumns fresh;
    AddColumns(fresh, {"ID", "CODE", "CAPTION", "NAME"});
    fresh.RestoreLayout(text);
    EXPECT_EQ(Order(fresh), (std::vector<std::string>{"ID", "NAME", "CODE", "CAPTION"}));
    EXPECT_FALSE(fresh.ColumnByName("ID").Visible());
    EXPECT_TRUE(fresh.ColumnByName("NAME").Visible());
    EXPECT_EQ(fresh.ColumnByName("CAPTION").Width(), 256);
    EXPECT_EQ(fresh.SaveLayout(), text);
}

TEST(GridLayout, UnknownAndMissingColumnsAreTolerated)
{
    TGridColumns cols;
    AddColumns(cols, {"A", "NEW", "B", "C"});
    // The saved layout predates NEW and still names a dropped column OLD.
    cols.RestoreLayout("GRIDLAYOUT 1\r\nC;10;1\r\nOLD;5;0\r\nb;20;0\r\nA;30;1\r\n");
    // NEW keeps its slot 1, and the saved names fill slots 0, 2 and 3 in their saved order C, B,
    // A. OLD is skipped, and the lower-case b still finds B.
    EXPECT_EQ(Order(cols), (std::vector<std::string>{"C", "NEW", "B", "A"}));
    EXPECT_EQ(cols.ColumnByName("C").Width(), 10);
    EXPECT_FALSE(cols.ColumnByName("B").Visible());
    EXPECT_EQ(cols.ColumnByName("NEW").Width(), TGridColumn::DefaultWidth);
    EXPECT_TRUE(cols.ColumnByName("NEW").Visible());

    // Header only: nothing changes.
    cols.RestoreLayout("GRIDLAYOUT 1\n");
    EXPECT_EQ(Order(cols), (std::vector<std::string>{"C", "NEW", "B", "A"}));
}

TEST(GridLayout, FieldNamesWithSeparatorsSurvive)
{
    TGridColumns cols;
    // The semicolon separates the parts of a saved line and the percent sign starts an escape, so
    // both need escaping for these names to come back whole.
    AddColumns(cols, {"A;B", "50%", "X"});
    cols[0].SetWidth(7);
    cols.Move(0, 2);
    std::string text = cols.SaveLayout();
    TGridColumns fresh;
    AddColumns(fresh, {"A;B", "50%", "X"});
    fresh.RestoreLayout(text);
    EXPECT_EQ(Order(fresh), (std::vector<std::string>{"50%", "X", "A;B"}));
    EXPECT_EQ(fresh[2].Width(), 7);
}

TEST(GridLayout, MalformedTextRaisesAndChangesNothing)
{
    // In two entries a well-formed line for one column stands before the bad one, so applying
    // lines while still parsing would leave a change behind.
    const char* bad[] = {
        "",
        "garbage",
        "GRIDLAYOUT 2\nA;1;1\n",
        "GRIDLAYOUT 1\nA;1\n",
        "GRIDLAYOUT 1\nA;-5;1\n",
        "GRIDLAYOUT 1\nA;wide;1\n",
        "GRIDLAYOUT 1\nA;10;yes\n",
        "GRIDLAYOUT 1\n;10;1\n",
        "GRIDLAYOUT 1\nA;10;1\nB;99999999999;1\n",
        "GRIDLAYOUT 1\nA%4;10;1\n",
        "GRIDLAYOUT 1\nA%zz;10;1\n",
        "GRIDLAYOUT 1\nB;10;1\nA;10 ;1\n",
    };
    for (const char* text : bad) {
        TGridColumns cols;
        AddColumns(cols, {"A", "B"});
        // Differs from the widths in the texts, so a partly applied layout shows up in the
        // comparison.
        cols[0].SetWidth(11);
        std::string before = cols.SaveLayout();
        EXPECT_THROW(cols.RestoreLayout(text), EGridError) << text;
        EXPECT_EQ(cols.SaveLayout(), before) << text;
    }
    try {
        TGridColumns::ParseLayout("GRIDLAYOUT 1\nA;1;1\nB;x;1\n");
        FAIL();
    } catch (const EGridError& e) {
        EXPECT_NE(std::string(e.what()).find("строка 3"), std::string::npos) << e.what();
    }
}

TEST(GridLayout, DuplicateGridColumnsMatchSavedLinesInTurn)
{
    TGridColumns cols;
    cols.Add("SUM", "first", 10);
    cols.Add("SUM", "second", 20);
    // A grid with a repeated field saves it twice, and that text restores.
    EXPECT_EQ(cols.SaveLayout(), "GRIDLAYOUT 1\nSUM;10;1\nSUM;20;1\n");
    // Each saved line is used up by one column, so the first SUM takes width 1 and the second
    // takes width 2 and the hidden flag.
    cols.RestoreLayout("GRIDLAYOUT 1\nSUM;1;1\nSUM;2;0\n");
    EXPECT_EQ(cols[0].Title().Caption, "first");
    EXPECT_EQ(cols[0].Width(), 1);
    EXPECT_EQ(cols[1].Width(), 2);
    EXPECT_FALSE(cols[1].Visible());
}

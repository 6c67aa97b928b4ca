/*
 * Checks a data set as a filtered, ordered view over a store, with its own current row, edit state
 * and computed fields. Changes flow both ways: posting writes into the store, and changes made in
 * the store directly reach the view and its links. The current row is followed by row ID, so it
 * survives re-sorting and filtering as long as the row stays in view. Filter conditions are often
 * captured by reference and changed in place, after which SoftRefresh has to be called to apply
 * them. The last test covers a re-filter that is requested while another is still running.
 */
#include "platform/nucpack/NDataSet.h"
#include "platform/nucpack/NRowHelper.h"
#include "platform/vcl/Forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace nucpack;
using rtl::Variant;

namespace {

// ID, PARENT_ID (Null at the top), NAME, CODE
struct Tree {
    // Declared before the data set so that it is destroyed after it; the view points to the store.
    TNDataStore Store;
    TNDataSet Ds;
    Tree()
    {
        Store.AddField("ID", ftLargeint);
        Store.AddField("PARENT_ID", ftLargeint);
        Store.AddField("NAME", ftString, 50);
        Store.AddField("CODE", ftString, 10);
        // Creates the unique index that later tests address by the name KEY and break on purpose.
        Store.SetKeyFields("ID");
        // A parent of 0 is turned into Null below. The rows are in neither ID nor name order, so
        // store order can be told from a sorted one.
        const struct {
            int id, parent;
            const char* name;
            const char* code;
        } rows[] = {{5, 0, "Пятый", "e"},  {1, 0, "Первый", "a"},    {3, 1, "Третий", "c"},
                    {2, 1, "Второй", "b"}, {4, 5, "Четвертый", "d"}, {6, 0, "Шестой", "f"}};
        for (const auto& r : rows)
            Store.AddRow(
                {Variant(r.id), r.parent ? Variant(r.parent) : Variant::Null(), Variant(r.name), Variant(r.code)});
        Ds.SetDataStore(&Store);
        Ds.Open();
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> out;
        // Reads by position, so listing the names does not move the current row.
        for (int i = 0; i < Ds.RecordCount(); ++i)
            out.push_back(Ds.DisplayTextAt(i, Ds.FieldByName("NAME")));
        return out;
    }
};

// Records the events it receives, so that a test can tell none from one from several.
struct Link : INDataSetLink {
    std::vector<TDataEvent> Events;
    void DataEvent(TNDataSet&, TDataEvent e, TNField*) override { Events.push_back(e); }
    void DataSetDestroying(TNDataSet&) override {}
};

} // namespace

TEST(NDataSet, NavigatesInStoreOrder)
{
    Tree t;
    EXPECT_EQ(t.Ds.RecordCount(), 6);
    EXPECT_EQ(t.Ds.RecNo(), 1);
    EXPECT_TRUE(t.Ds.Bof());
    std::vector<std::int64_t> ids;
    for (t.Ds.First(); !t.Ds.Eof(); t.Ds.Next())
        ids.push_back(t.Ds.FieldByName("ID").AsLargeInt());
    EXPECT_EQ(ids, (std::vector<std::int64_t>{5, 1, 3, 2, 4, 6}));
    // RecNo counts from 1. Running past the end leaves the last row current, so Prior goes to the
    // fifth row, not the sixth.
    EXPECT_EQ(t.Ds.RecNo(), 6);
    t.Ds.Prior();
    EXPECT_EQ(t.Ds.FieldByName("ID").AsInteger(), 4);
    // The return value is the distance actually moved: from row 5 there are only four rows above.
    EXPECT_EQ(t.Ds.MoveBy(-10), -4);
    EXPECT_TRUE(t.Ds.Bof());
    EXPECT_EQ(t.Ds.RecNo(), 1);
    EXPECT_EQ(t.Ds.FindField("NOPE"), nullptr);
    EXPECT_THROW(t.Ds.FieldByName("NOPE"), EDataSetError);
    EXPECT_TRUE(t.Ds.FieldByName("PARENT_ID").IsNull());
    // Null reads as 0 through the number accessors, so only IsNull can tell the two apart.
    EXPECT_EQ(t.Ds.FieldByName("PARENT_ID").AsLargeInt(), 0);
}

TEST(NDataSet, BothFiltersApplyAndSoftRefreshKeepsTheCurrentRow)
{
    Tree t;
    std::string search = "Т"; // shown rows contain this, in any case
    t.Ds.SetOnFilter([&](TNDataStore& store, int row, bool& accept) {
        // The condition runs on the store's row, not the view's current one. The text is tried as
        // written and in upper case, so an upper-case search string finds both spellings, such as
        // the small letter inside Второй.
        const std::vector<std::string> texts = TNRowHelper::ToStringArray(store, row);
        accept = texts[static_cast<std::size_t>(store.GetFieldIndex("NAME"))].find(search) != std::string::npos ||
                 std::string(TNRowHelper::GetUpperText(store, row, store.GetFieldIndex("NAME"))).find(search) !=
                     std::string::npos;
    });
    t.Ds.SoftRefresh();
    EXPECT_EQ(t.Names(), (std::vector<std::string>{"Пятый", "Третий", "Второй", "Четвертый", "Шестой"}));

    ASSERT_TRUE(t.Ds.Locate("ID", Variant(4)));
    const std::int64_t rowId = t.Ds.GetRowID();
    // This second filter works through the data set's fields, so they must show the row being
    // tested and not the current one. Both conditions have to accept a row.
    t.Ds.OnFilterRecord = [](TNDataSet* ds, bool& accept) { accept = ds->FieldByName("ID").AsInteger() != 5; };
    t.Ds.SetFiltered(true);
    EXPECT_EQ(t.Names(), (std::vector<std::string>{"Третий", "Второй", "Четвертый", "Шестой"}));
    // ID 4 was fourth and becomes third once 5 is filtered out.
    EXPECT_EQ(t.Ds.GetRowID(), rowId); // kept by row ID although it moved up

    search = "ВТОР";
    // The filter holds a reference to the string, but the view changes only when it is refreshed.
    t.Ds.SoftRefresh();
    EXPECT_EQ(t.Names(), (std::vector<std::string>{"Второй"}));
    EXPECT_EQ(t.Ds.RecNo(), 1); // the current row left the view: nearest row

    t.Ds.SetFiltered(false);
    t.Ds.SetOnFilter(nullptr);
    t.Ds.SoftRefresh();
    EXPECT_EQ(t.Ds.RecordCount(), 6);
    // Removing both filters keeps Второй current, which had become the current row when row 4 left
    // the view.
    EXPECT_EQ(t.Ds.FieldByName("NAME").AsString(), "Второй");
}

TEST(NDataSet, StoreChangesReachTheViewInItsOrder)
{
    Tree t;
    // From here on the view is sorted by CODE while the store keeps its own order, so a position
    // in the view and a row index in the store are different things.
    t.Ds.SetIndexFields("CODE");
    EXPECT_EQ(t.Names().front(), "Первый");
    t.Ds.Locate("ID", Variant(3));
    const std::int64_t current = t.Ds.GetRowID();
    Link link;
    t.Ds.AddLink(&link);

    t.Store.AddRow({Variant(7), Variant::Null(), Variant("Нулевой"), Variant("0")});
    // Code 0 sorts before a, so the new row comes first, yet the current row stays the same.
    EXPECT_EQ(t.Names().front(), "Нулевой");
    EXPECT_EQ(t.Ds.GetRowID(), current);
    int index = -1;
    ASSERT_TRUE(t.Store.GetByRowID(current, index));
    // Changing the sort field moves the row in the view only; its store index is still good for
    // the deletion below.
    t.Store.SetValue(index, "CODE", Variant("z"));
    EXPECT_EQ(t.Names().back(), "Третий");
    EXPECT_EQ(t.Ds.GetRowID(), current);
    EXPECT_EQ(t.Ds.RecNo(), 7);
    t.Store.DeleteRow(index);
    EXPECT_EQ(t.Ds.RecordCount(), 6);
    // The deleted row was the last of seven, so the current position falls back to the new last
    // row.
    EXPECT_EQ(t.Ds.RecNo(), 6);
    EXPECT_FALSE(t.Ds.BookmarkValid(current));
    EXPECT_FALSE(link.Events.empty());
    link.Events.clear();

    // While controls are disabled the links get nothing; enabling them sends one general change
    // for both rows together.
    t.Ds.DisableControls();
    t.Store.AddRow({Variant(8), Variant::Null(), Variant("a"), Variant("a1")});
    t.Store.AddRow({Variant(9), Variant::Null(), Variant("b"), Variant("a2")});
    EXPECT_TRUE(link.Events.empty());
    t.Ds.EnableControls();
    EXPECT_EQ(link.Events, std::vector<TDataEvent>{TDataEvent::deDataSetChange});
    // The link is declared after the tree and so is destroyed first; it has to be detached before
    // that.
    t.Ds.RemoveLink(&link);
}

TEST(NDataSet, RangeOnParentAndIdWithNullTopLevel)
{
    Tree t;
    t.Ds.SetIndexFields("PARENT_ID;ID");
    // A range may give fewer values than the index has fields: only PARENT_ID is fixed here, and
    // Null bounds select the top level, sorted by ID.
    t.Ds.SetRange({Variant::Null()}, {Variant::Null()});
    std::vector<std::int64_t> top;
    for (t.Ds.First(); !t.Ds.Eof(); t.Ds.Next())
        top.push_back(t.Ds.FieldByName("ID").AsLargeInt());
    EXPECT_EQ(top, (std::vector<std::int64_t>{1, 5, 6}));

    t.Ds.SetRange({Variant(1)}, {Variant(1)});
    EXPECT_EQ(t.Names(), (std::vector<std::string>{"Второй", "Третий"}));
    // A new child of 1 joins the range in key order; others stay out.
    t.Store.AddRow({Variant(0), Variant(1), Variant("Нулевой"), Variant("0")});
    t.Store.AddRow({Variant(10), Variant(5), Variant("Десятый"), Variant("x")});
    EXPECT_EQ(t.Names(), (std::vector<std::string>{"Нулевой", "Второй", "Третий"}));
    // The bounds are compared as whole keys and are inclusive: (1,2), (1,3) and (5,4) fall inside,
    // while (1,0) lies below and (5,10) above.
    t.Ds.SetRange({Variant(1), Variant(2)}, {Variant(5), Variant(4)});
    EXPECT_EQ(t.Names(), (std::vector<std::string>{"Второй", "Третий", "Четвертый"}));
    t.Ds.CancelRange();
    // The six original rows plus the two added while the range was on.
    EXPECT_EQ(t.Ds.RecordCount(), 8);

    TNDataSet unordered;
    unordered.SetDataStore(&t.Store);
    // A range needs an order to run along, and this view has none.
    EXPECT_THROW(unordered.SetRange({Variant(1)}, {Variant(1)}), EDataSetError);
    EXPECT_THROW(unordered.SetIndexFields("NOPE"), rtl::Exception);
}

TEST(NDataSet, LocateAndLookupByKey)
{
    Tree t;
    EXPECT_TRUE(t.Ds.Locate("NAME", Variant("третий"), loCaseInsensitive));
    EXPECT_EQ(t.Ds.FieldByName("ID").AsInteger(), 3);
    // Without the option, case matters, and a miss must leave the current row where it was.
    EXPECT_FALSE(t.Ds.Locate("NAME", Variant("третий")));
    EXPECT_EQ(t.Ds.FieldByName("ID").AsInteger(), 3); // unchanged after a miss
    EXPECT_TRUE(t.Ds.Locate("NAME", Variant("чет"), loCaseInsensitive | loPartialKey));
    EXPECT_EQ(t.Ds.FieldByName("ID").AsInteger(), 4);
    // Several key fields take an array with one value for each, in the order of the names.
    EXPECT_TRUE(t.Ds.Locate("PARENT_ID;CODE", rtl::VarArrayOf({Variant(1), Variant("b")})));
    EXPECT_EQ(t.Ds.FieldByName("ID").AsInteger(), 2);
    // A value that cannot be converted to the field's type is a plain miss, not an error.
    EXPECT_FALSE(t.Ds.Locate("ID", Variant("not a number")));

    EXPECT_EQ(t.Ds.Lookup("ID", Variant(5), "NAME").AsString(), "Пятый");
    EXPECT_TRUE(t.Ds.Lookup("ID", Variant(99), "NAME").IsNull());
    // Several result fields come back as one array in the order asked for.
    const Variant both = t.Ds.Lookup("ID", Variant(1), "NAME;CODE");
    ASSERT_TRUE(both.IsArray());
    EXPECT_EQ(both.AsArray()[1].AsString(), "a");
    EXPECT_TRUE(t.Ds.HasRow("PARENT_ID;CODE", rtl::VarArrayOf({Variant(5), Variant("d")})));
    EXPECT_FALSE(t.Ds.HasRow("PARENT_ID;CODE", rtl::VarArrayOf({Variant(5), Variant("e")})));
    EXPECT_EQ(t.Ds.FieldByName("ID").AsInteger(), 2); // Lookup and HasRow do not move

    // Rows the view filters out are not found.
    t.Ds.SetOnFilter([](TNDataStore& s, int row, bool& accept) { accept = s.GetAsString(row, "ID") != "5"; });
    // The search covers the view and not the store, so after the refresh row 5 cannot be found
    // although it still exists.
    t.Ds.SoftRefresh();
    EXPECT_FALSE(t.Ds.Locate("ID", Variant(5)));
    EXPECT_TRUE(t.Ds.Lookup("ID", Variant(5), "NAME").IsNull());
}

TEST(NDataSet, LookupAndCalculatedFields)
{
    Tree t;
    TNDataStore kinds;
    kinds.AddField("ID", ftLargeint);
    kinds.AddField("CAPTION", ftString);
    kinds.AddRow({Variant(1), Variant("корень один")});
    kinds.AddRow({Variant(5), Variant("корень пять")});
    TNDataSet kindsDs;
    kindsDs.SetDataStore(&kinds);
    kindsDs.Open();

    TNField& parent = t.Ds.AddField("PARENT_CAPTION", fkLookup);
    // Four settings describe the lookup: the other data set, the key field here, the matching
    // field there and the field whose value is taken.
    parent.SetLookupDataSet(&kindsDs);
    parent.SetKeyFields("PARENT_ID");
    parent.SetLookupKeyFields("ID");
    parent.SetLookupResultField("CAPTION");
    TNField& calc = t.Ds.AddField("LABEL", fkCalculated);
    int calcs = 0;
    t.Ds.OnCalcFields = [&](TNDataSet* ds) {
        ++calcs;
        // Calculated fields can be written only from this handler; the assignment at the end of
        // the test throws.
        ds->FieldByName("LABEL").SetAsString(ds->FieldByName("CODE").AsString() + "-" +
                                             ds->FieldByName("ID").AsString());
    };
    ASSERT_TRUE(t.Ds.Locate("ID", Variant(4)));
    EXPECT_EQ(parent.AsString(), "корень пять");
    EXPECT_EQ(calc.AsString(), "d-4");
    EXPECT_EQ(calc.AsString(), "d-4");
    // The second read used the stored result; the handler ran only for the first.
    EXPECT_EQ(calcs, 1); // computed once per row
    // Reads a row other than the current one, so the handler has to see that row's CODE and ID.
    EXPECT_EQ(t.Ds.FieldValueAt(0, calc).AsString(), "e-5");
    // Row 0 is ID 5, which has no parent, so the lookup gives Null. Row 2 is ID 3 with parent 1.
    EXPECT_TRUE(t.Ds.FieldValueAt(0, parent).IsNull());
    EXPECT_EQ(t.Ds.FieldValueAt(2, parent).AsString(), "корень один");
    EXPECT_THROW(calc.SetAsString("x"), EDataSetError);
}

TEST(NDataSet, EditAndPostWriteThroughTheStore)
{
    Tree t;
    ASSERT_TRUE(t.Ds.Locate("ID", Variant(3)));
    EXPECT_THROW(t.Ds.FieldByName("NAME").SetAsString("x"), EDataSetError); // not editing
    t.Ds.Edit();
    EXPECT_EQ(t.Ds.State(), TDataSetState::dsEdit);
    t.Ds.FieldByName("NAME").SetAsString("Третий исправленный");
    t.Ds.FieldByName("CODE").SetAsString("длинный код, больше десяти"); // cut to the size
    int index = -1;
    ASSERT_TRUE(t.Store.FindKey("KEY", {Variant(3)}, index));
    // Edits are held in the data set until Post, so the store still has the old name.
    EXPECT_EQ(t.Store.GetAsString(index, "NAME"), "Третий"); // not yet posted
    t.Ds.Post();
    EXPECT_EQ(t.Ds.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(t.Store.GetAsString(index, "NAME"), "Третий исправленный");
    // The size counts characters, not bytes: ten characters remain, which take 19 bytes in UTF-8.
    EXPECT_EQ(t.Store.GetAsString(index, "CODE"), "длинный ко");

    // A post that breaks the key leaves the store and the edit as they were.
    t.Ds.Edit();
    t.Ds.FieldByName("ID").SetAsInteger(1);
    t.Ds.FieldByName("NAME").SetAsString("дубль");
    // ID 1 is already taken. The name was changed in the same edit, so checking it afterwards
    // shows that no field was written before the key was refused.
    EXPECT_THROW(t.Ds.Post(), EIndexViolation);
    EXPECT_EQ(t.Ds.State(), TDataSetState::dsEdit);
    EXPECT_EQ(t.Store.GetAsString(index, "NAME"), "Третий исправленный");
    EXPECT_EQ(t.Store.GetAsString(index, "ID"), "3");
    // Drops the pending values, and the fields read from the store again.
    t.Ds.Cancel();
    EXPECT_EQ(t.Ds.FieldByName("NAME").AsString(), "Третий исправленный");

    // Insert, with a required field checked first.
    t.Ds.FieldByName("NAME").SetRequired(true);
    t.Ds.FieldByName("NAME").SetDisplayLabel("Наименование");
    t.Ds.Append();
    t.Ds.FieldByName("ID").SetAsInteger(20);
    try {
        t.Ds.Post();
        FAIL() << "required field not checked";
    } catch (const EDataSetError& e) {
        // The message uses the display label, which is what the user sees, and not the field name.
        EXPECT_NE(e.Message().find("Наименование"), std::string::npos);
    }
    // The failed Post left the insert open, so filling the missing field and posting again is
    // enough.
    t.Ds.FieldByName("NAME").SetAsString("Двадцатый");
    t.Ds.Post();
    EXPECT_EQ(t.Store.GetRecordCount(), 7);
    EXPECT_EQ(t.Ds.FieldByName("ID").AsInteger(), 20); // the new row is current

    // The violation handler's flag drops the new row silently.
    t.Store.OnIndexViolation = [](TNDataStore&, const TNIndex&, const TNRow&, std::string&, bool& handled) {
        handled = true;
    };
    t.Ds.Insert();
    t.Ds.FieldByName("ID").SetAsInteger(20);
    t.Ds.FieldByName("NAME").SetAsString("повтор");
    // With the violation marked as handled, Post raises the silent EAbort instead of
    // EIndexViolation; the row is still not added.
    EXPECT_THROW(t.Ds.Post(), rtl::EAbort);
    EXPECT_EQ(t.Store.GetRecordCount(), 7);
    t.Ds.Cancel();

    // After Cancel the row with ID 20 is current again, and that is the one deleted.
    t.Ds.Delete();
    EXPECT_EQ(t.Store.GetRecordCount(), 6);
    EXPECT_FALSE(t.Store.FindKey("KEY", {Variant(20)}, index));
}

TEST(NDataSet, FieldEventsAndTexts)
{
    Tree t;
    TNField& name = t.Ds.FieldByName("NAME");
    std::vector<std::string> changes;
    name.OnValidate = [](TNField* f) {
        // The value under test is read from NewValue, and throwing here refuses it. The change
        // handler then does not run, so only the accepted text is recorded.
        if (f->NewValue().AsString() == "нельзя")
            throw rtl::Exception("значение не допускается");
    };
    name.OnChange = [&](TNField* f) { changes.push_back(f->AsString()); };
    name.OnGetText = [](TNField*, std::string& text, bool display) {
        // The flag tells text for display from text for editing, so the brackets must not appear
        // in Text.
        if (display)
            text = "[" + text + "]";
    };
    t.Ds.Edit();
    name.SetText("можно");
    EXPECT_THROW(name.SetText("нельзя"), rtl::Exception);
    EXPECT_EQ(changes, std::vector<std::string>{"можно"});
    EXPECT_EQ(name.DisplayText(), "[можно]");
    EXPECT_EQ(name.Text(), "можно");
    t.Ds.Post();

    TNDataStore money;
    money.AddField("PRICE", ftCurrency);
    // Currency holds a whole number of ten-thousandths: 12345678 is 1234.5678, which the format
    // below rounds to 1234.57.
    money.AddRow({Variant(rtl::Currency::FromRaw(12345678))});
    TNDataSet ds;
    ds.SetDataStore(&money);
    ds.Open();
    EXPECT_EQ(ds.FieldByName("PRICE").AsString(), "1234.5678");
    EXPECT_EQ(ds.FieldByName("PRICE").AsCurrency().Value, 12345678);
    ds.FieldByName("PRICE").SetDisplayFormat("0.00");
    EXPECT_EQ(ds.FieldByName("PRICE").DisplayText(), "1234.57");
}

TEST(NDataSet, DataSourcesAndLinksOfTheFormsFollowTheView)
{
    // Declared first so that it outlives the source whose handler writes to it.
    std::vector<std::string> changes;
    Tree t;
    vcl::TDataSource source;
    source.SetDataSet(&t.Ds);
    // A null field name means that the change is not tied to a single field; it is recorded as an
    // asterisk.
    source.OnDataChange = [&](vcl::TObject*, const std::string* field) { changes.push_back(field ? *field : "*"); };
    vcl::TCallbackDataLink link;
    int scrolls = 0, editing = 0;
    link.OnDataSetScrolled = [&](int) { ++scrolls; };
    link.OnEditingChanged = [&] { ++editing; };
    link.SetDataSource(&source);
    EXPECT_TRUE(link.Active());
    EXPECT_EQ(source.State(), vcl::TDataSetState::dsBrowse);

    t.Ds.Next();
    EXPECT_EQ(scrolls, 1);
    t.Ds.Edit();
    t.Ds.FieldByName("NAME").SetAsString("x");
    EXPECT_EQ(source.State(), vcl::TDataSetState::dsEdit);
    // A lower bound only, since the test does not fix how many notices one edit gives.
    EXPECT_GE(editing, 1);
    EXPECT_NE(std::find(changes.begin(), changes.end(), "NAME"), changes.end());
    t.Ds.Post();
    t.Ds.Close();
    // Closing the data set reaches the link through the source, with no call on either of them.
    EXPECT_FALSE(link.Active());
}

TEST(NDataSetFilter, ARefilterAskedForWhileOneRunsStartsItsPassOver)
{
    // A safe point of the pass runs input typed meanwhile, which asks for a
    // re-filter of the same view (as a change handler may): the running pass
    // starts over with the new condition instead of nesting, and the view
    // shows what the new condition alone shows.
    TNDataStore store;
    store.AddField("ID", ftLargeint);
    for (int i = 1; i <= 20000; ++i)
        store.AddRow({Variant(i)});
    TNDataSet view;
    view.SetDataStore(&store);
    // Opened before the filter is set, so that opening does not add to the count of rows seen.
    view.Open();
    int modulus = 2, seen = 0;
    view.SetOnFilter([&](TNDataStore& s, int row, bool& accept) {
        ++seen;
        accept = std::stoll(s.GetAsString(row, 0)) % modulus == 0;
        // The counter is never reset, so it equals 10000 once and the input is queued a single
        // time, halfway through the first pass.
        if (seen == 10000)
            vcl::Application().QueueInput("7");
    });
    vcl::Application().SetSafePointHandler([&](const std::string& line) {
        // The new condition must be in place before the refresh is asked for, since the restarted
        // pass reads it by reference.
        modulus = std::stoi(line);
        view.SoftRefresh();
        return true;
    });
    view.SoftRefresh();
    // The handler refers to locals of this test and must be removed before they are gone.
    vcl::Application().SetSafePointHandler({});
    EXPECT_FALSE(vcl::Application().InputPending());
    EXPECT_GT(seen, 20000) << "the pass started over";
    // The count is the abandoned part plus one full pass of 20000. The upper bound therefore
    // allows at most 12288 rows before the restart and rules out a second one.
    EXPECT_LT(seen, 20000 + 12289) << "once, from the safe point after the input came";
    // Integer division gives 2857, the number of multiples of 7 up to 20000.
    EXPECT_EQ(view.RecordCount(), 20000 / 7);
    for (view.First(); !view.Eof(); view.Next())
        EXPECT_EQ(view.FieldByName("ID").AsInteger() % 7, 0);
}

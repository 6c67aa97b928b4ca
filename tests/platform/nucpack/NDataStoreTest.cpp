/*
 * Exercises an in-memory table store of typed fields, rows, indexes, XML loading and change
 * notices, with each test building its own stores so that no state passes between tests. Small
 * helpers turn attribute lists or XML text into elements, and read a column or an index back as
 * plain strings that can be compared with a literal list. The refusal tests follow one pattern:
 * provoke the error, then check that the rows from before are still there. The larger tests reach
 * the same content by two routes, such as row by row against built at once, or text against parsed
 * tree, and require equal results.
 */
#include "platform/nucpack/NDStoreImpl.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/nucpack/NRowHelper.h"
#include "platform/xml/XmlDom.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>
#include <typeinfo>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace nucpack;
using rtl::Variant;

namespace {

// The element is created by doc but not attached to its tree, which is enough because the tests
// hand it straight to AddXMLRow or UpdateXMLRow. Attributes are set in list order.
xml::Element Row(xml::Document& doc, const std::vector<std::pair<std::string, std::string>>& attrs)
{
    xml::Element e = doc.createElement("ROW");
    for (const auto& [n, v] : attrs)
        e.setAttribute(n, v);
    return e;
}

// The parsed document goes into the caller's variable, so it is still there when the returned root
// element is used. Each call replaces what doc held before, so finish with an earlier element
// first.
xml::Element Data(xml::Document& doc, const std::string& text)
{
    doc = xml::LoadXMLDocument(text);
    return doc.documentElement();
}

// Reads by row position, so the result follows the store's own row order, not that of an index.
std::vector<std::string> Column(const TNDataStore& s, const std::string& field)
{
    std::vector<std::string> out;
    for (int i = 0; i < s.GetRecordCount(); ++i)
        out.push_back(s.GetAsString(i, field));
    return out;
}

// Walks the rows in index order. Null is written as "<null>" so that an expected list can tell it
// from an empty text, which comes out as "".
std::vector<std::string> IndexOrder(const TNDataStore& s, const TNIndex& ix, const std::string& field)
{
    std::vector<std::string> out;
    const int f = s.GetFieldIndex(field);
    ix.ForEach([&](TNRowHandle h) {
        out.push_back(s.HandleIsNull(h, f) ? "<null>" : s.HandleAsString(h, f));
        return true;
    });
    return out;
}

// Keeps the kinds of change in the order they arrive and drops the row handle, so a test can
// compare the whole sequence with one vector.
struct Listener : INDataStoreListener {
    std::vector<TNStoreChange> Changes;
    void DataStoreChanged(TNDataStore&, TNStoreChange change, TNRowHandle) override { Changes.push_back(change); }
    void DataStoreDestroying(TNDataStore&) override {}
};

} // namespace

// Two lookups with different contracts: GetFieldIndex answers a negative number for an unknown or
// empty name, while FieldIndexByName throws. Because names match without regard to case, "caption"
// counts as a second "Caption" and is refused.
TEST(NDataStoreFields, LookupIgnoresCaseAndRefusesDuplicates)
{
    TNDataStore s;
    s.AddField("ID", ftLargeint);
    s.AddField("Caption", ftString, 100);
    EXPECT_EQ(s.GetFieldIndex("id"), 0);
    EXPECT_EQ(s.GetFieldIndex("CAPTION"), 1);
    EXPECT_LT(s.GetFieldIndex("NAME"), 0);
    EXPECT_LT(s.GetFieldIndex(""), 0);
    EXPECT_THROW(s.AddField("caption", ftString), EDataStoreError);
    EXPECT_THROW(s.FieldIndexByName("NAME"), EDataStoreError);
}

// A row's position shifts when an earlier row is deleted, but its ID does not. IDs are positive
// and grow with every added row, and neither DeleteRow nor Clear sets the counter back.
TEST(NDataStoreRows, RowIdsStayWithTheirRowsAndAreNeverReused)
{
    TNDataStore s;
    s.AddField("NAME", ftString);
    s.AddRow({Variant("a")});
    s.AddRow({Variant("b")});
    s.AddRow({Variant("c")});
    const std::int64_t a = s.GetRowID(0), b = s.GetRowID(1), c = s.GetRowID(2);
    EXPECT_TRUE(a > 0 && a < b && b < c);

    // Removing b from the middle moves c from position 2 to position 1, so looking up c's ID must
    // now answer 1, while b's ID finds nothing.
    s.DeleteRow(1);
    int index = -1;
    EXPECT_FALSE(s.GetByRowID(b, index));
    ASSERT_TRUE(s.GetByRowID(c, index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(s.GetAsString(index, "NAME"), "c");
    EXPECT_EQ(s.GetRowID(0), a);

    s.AddRow({Variant("d")});
    // The new row takes position 2, which c once held, yet its ID is larger than c's. An ID kept
    // from earlier can therefore not point at a different row.
    EXPECT_GT(s.GetRowID(2), c);
    // Remembered across Clear, to show that the first row added to the emptied store still gets a
    // larger ID.
    const std::int64_t last = s.GetRowID(2);
    s.Clear();
    EXPECT_EQ(s.GetRecordCount(), 0);
    EXPECT_FALSE(s.GetByRowID(a, index));
    s.AddRow({Variant("e")});
    EXPECT_GT(s.GetRowID(0), last);
    EXPECT_FALSE(s.GetByRowID(-1, index));
    EXPECT_FALSE(s.GetByRowID(0, index));
}

// GetValue and DeleteRow throw for a position outside the rows, whereas GetSafeRow answers a row
// of Nulls, one for each field, so callers can index it without checking first.
TEST(NDataStoreRows, BadIndexAndSafeRow)
{
    TNDataStore s;
    s.AddField("NAME", ftString);
    s.AddField("N", ftInteger);
    s.AddRow({Variant("x"), Variant(5)});
    EXPECT_THROW(s.GetValue(1, 0), EDataStoreError);
    EXPECT_THROW(s.DeleteRow(-1), EDataStoreError);

    // The snapshot holds its own values: writing "changed" to the store afterwards leaves "x" in
    // it.
    TNRow snapshot = s.GetSafeRow(0);
    s.SetValue(0, "NAME", Variant("changed"));
    EXPECT_EQ(snapshot[0].AsString(), "x");
    TNRow none = s.GetSafeRow(7);
    ASSERT_EQ(none.size(), 2u);
    EXPECT_TRUE(none[0].IsNull() && none[1].IsNull());

    // A row appended from a snapshot is an independent copy.
    int copy = s.AddRow(s.GetSafeRow(0));
    EXPECT_EQ(s.GetAsString(copy, "NAME"), "changed");
    EXPECT_NE(s.GetRowID(copy), s.GetRowID(0));
}

// A duplicate key has three outcomes: an exception with the store's own message, an exception with
// the message the handler wrote, or a silently dropped row if the handler sets its flag. In each
// of them the record count stays at 1.
TEST(NDataStoreIndex, UniqueViolationRaisesTheHandlersMessageOrSkipsTheRow)
{
    TNDataStore s;
    s.AddField("KCSR", ftString);
    s.AddField("KVR", ftString);
    s.AddIndex("UQ", "KCSR;KVR", ixUnique);
    xml::Document doc;
    // AddXMLRow returns the position of the new row, here 0. A row dropped through the handler's
    // flag gives -1 instead, as checked further down.
    ASSERT_EQ(s.AddXMLRow(Row(doc, {{"KCSR", "01"}, {"KVR", "100"}})), 0);

    // Without a handler: the store's own message, store unchanged.
    try {
        s.AddXMLRow(Row(doc, {{"KCSR", "01"}, {"KVR", "100"}}));
        FAIL() << "duplicate accepted";
    } catch (const EIndexViolation& e) {
        EXPECT_EQ(e.IndexName(), "UQ");
        // The default message names the key fields just as they were given to AddIndex, joined by
        // a semicolon.
        EXPECT_NE(e.Message().find("KCSR;KVR"), std::string::npos);
    }
    EXPECT_EQ(s.GetRecordCount(), 1);

    // The handler supplies the message and sees the offending row.
    std::string seenKvr;
    // The row passed in is the refused one, which is not in the store, and its values stand in
    // field order: row[0] is KCSR and row[1] is KVR. Leaving the bool alone keeps the exception.
    s.OnIndexViolation = [&](TNDataStore&, const TNIndex& ix, const TNRow& row, std::string& message, bool&) {
        seenKvr = row[1].AsString();
        message = "Строка с такими значениями полей КЦСР и КВР уже существует.";
        EXPECT_EQ(ix.Name(), "UQ");
    };
    try {
        s.AddXMLRow(Row(doc, {{"KCSR", "01"}, {"KVR", "100"}}));
        FAIL() << "duplicate accepted";
    } catch (const EIndexViolation& e) {
        EXPECT_EQ(e.Message(), "Строка с такими значениями полей КЦСР и КВР уже существует.");
    }
    EXPECT_EQ(seenKvr, "100");

    // The flag drops the row silently.
    s.OnIndexViolation = [](TNDataStore&, const TNIndex&, const TNRow&, std::string&, bool& handled) {
        handled = true;
    };
    EXPECT_EQ(s.AddXMLRow(Row(doc, {{"KCSR", "01"}, {"KVR", "100"}})), -1);
    EXPECT_EQ(s.GetRecordCount(), 1);

    // A handler that raises its own error is not swallowed.
    s.OnIndexViolation = [](TNDataStore&, const TNIndex&, const TNRow&, std::string&, bool&) { throw rtl::EAbort(); };
    EXPECT_THROW(s.AddRow({Variant("01"), Variant("100")}), rtl::EAbort);
    EXPECT_EQ(s.GetRecordCount(), 1);
    // Another key is fine.
    EXPECT_EQ(s.AddRow({Variant("01"), Variant("200")}), 1);
}

// Null in a unique key is not equal to another Null, so both Null rows are accepted, and they sort
// ahead of the numbers. A repeated 1 is still refused.
TEST(NDataStoreIndex, NullKeysNeverCollideAndSortFirst)
{
    TNDataStore s;
    s.AddField("CODE", ftInteger);
    TNIndex& ix = s.AddIndex("UQ", "CODE", ixUnique);
    s.AddRow({Variant(5)});
    s.AddRow({Variant::Null()});
    s.AddRow({Variant(1)});
    s.AddRow({Variant::Null()});
    EXPECT_EQ(s.GetRecordCount(), 4);
    EXPECT_EQ(IndexOrder(s, ix, "CODE"), (std::vector<std::string>{"<null>", "<null>", "1", "5"}));
    EXPECT_THROW(s.AddRow({Variant(1)}), EIndexViolation);
    // A unique index cannot be built over repeated keys.
    s.AddRow({Variant::Null()});
    // The second store holds its duplicates before the index exists. AddIndex must then throw and
    // leave no half-made index behind, which is why FindIndex has to answer nullptr.
    TNDataStore t;
    t.AddField("CODE", ftInteger);
    t.AddRow({Variant(1)});
    t.AddRow({Variant(1)});
    EXPECT_THROW(t.AddIndex("UQ", "CODE", ixUnique), EIndexViolation);
    EXPECT_EQ(t.FindIndex("UQ"), nullptr);
}

// The last argument of AddIndex names the fields that sort downwards. Here A rises and B falls, so
// the six rows come out as 1c, 1b, 1a, 2z, 2y, 2x.
TEST(NDataStoreIndex, CompositeDescendingOrderAndPartialKeys)
{
    TNDataStore s;
    s.AddField("A", ftInteger);
    s.AddField("B", ftString);
    TNIndex& ix = s.AddIndex("IX", "A;B", 0, "B");
    const std::vector<std::pair<int, std::string>> rows = {{2, "x"}, {1, "a"}, {2, "z"}, {1, "c"}, {2, "y"}, {1, "b"}};
    for (const auto& [a, b] : rows)
        s.AddRow({Variant(a), Variant(b)});
    EXPECT_EQ(IndexOrder(s, ix, "B"), (std::vector<std::string>{"c", "b", "a", "z", "y", "x"}));

    int index = -1;
    // A key may give just the leading fields. With A = 2 alone three rows match, and the first of
    // them in index order is found, which is "z" because B descends.
    ASSERT_TRUE(s.FindKey("IX", {Variant(2)}, index));
    EXPECT_EQ(s.GetAsString(index, "B"), "z");
    ASSERT_TRUE(s.FindKey("IX", {Variant(1), Variant("b")}, index));
    EXPECT_EQ(s.GetAsString(index, "B"), "b");
    EXPECT_FALSE(s.FindKey("IX", {Variant(3)}, index));
    // Both ends of a range are included and may be partial keys: 1 to 1 gives three rows, 1 to 2
    // gives six.
    EXPECT_EQ(ix.FindRange({Variant(1)}).size(), 3u);
    EXPECT_EQ(ix.FindRange({Variant(1)}, {Variant(2)}).size(), 6u);
    // The bounds follow the index order and not the value order. B descends, so "z" is the lower
    // bound and "y" the upper one, which takes in two rows.
    EXPECT_EQ(ix.FindRange({Variant(2), Variant("z")}, {Variant(2), Variant("y")}).size(), 2u);
    EXPECT_THROW(s.FindKey("NOPE", {Variant(1)}, index), EDataStoreError);

    // Changing a key moves the row; deleting it leaves the index.
    s.SetValue(0, "A", Variant(0));
    // Row 0 was (2, "x") and sorted last. With A set to 0 it must come first.
    EXPECT_EQ(IndexOrder(s, ix, "B").front(), "x");
    s.DeleteRow(0);
    // Five rows remain in the index after the delete, and the front returns to 1c.
    EXPECT_EQ(ix.Count(), 5u);
    EXPECT_EQ(IndexOrder(s, ix, "B").front(), "c");
}

// SetKeyFields sets up a unique index that is found under the name "KEY". Updates are checked
// against it before anything of the row changes, whether they come through SetValue or through
// UpdateXMLRow.
TEST(NDataStoreIndex, UpdatesThatBreakAUniqueKeyLeaveTheRowAlone)
{
    TNDataStore s;
    s.AddField("ID", ftLargeint);
    s.AddField("NAME", ftString);
    s.SetKeyFields("ID");
    s.AddRow({Variant(1), Variant("one")});
    s.AddRow({Variant(2), Variant("two")});
    EXPECT_THROW(s.SetValue(1, "ID", Variant(1)), EIndexViolation);
    EXPECT_EQ(s.GetAsString(1, "ID"), "2");
    xml::Document doc;
    // The refused update carries two attributes, and the harmless NAME must not be written either:
    // a row is updated whole or not at all.
    EXPECT_THROW(s.UpdateXMLRow(1, Row(doc, {{"ID", "1"}, {"NAME", "dup"}})), EIndexViolation);
    EXPECT_EQ(s.GetAsString(1, "NAME"), "two");
    // After two refused updates the index must still lead from key 2 to row 1, so the failed
    // attempts may not have moved or dropped its entry.
    int index = -1;
    ASSERT_TRUE(s.FindKey("KEY", {Variant(2)}, index));
    EXPECT_EQ(index, 1);
    // Writing a row's own key again is no violation.
    s.UpdateXMLRow(1, Row(doc, {{"ID", "2"}, {"NAME", "zwei"}}));
    EXPECT_EQ(s.GetAsString(1, "NAME"), "zwei");
    // replaceExisting turns a repeated key into an update.
    EXPECT_EQ(s.AddXMLRow(Row(doc, {{"ID", "1"}, {"NAME", "uno"}}), true), 0);
    EXPECT_EQ(s.GetRecordCount(), 2);
    EXPECT_EQ(s.GetAsString(0, "NAME"), "uno");
}

// Folding has to cover more than ASCII: "Щит", "ЩИТ" and "щит" are one key. The search key is
// folded as well, so any spelling finds the row, while GetUpperText returns the upper-case form.
TEST(NDataStoreIndex, CaseInsensitiveKeysFoldCyrillicToo)
{
    TNDataStore s;
    s.AddField("NAME", ftString);
    s.AddIndex("UQ", "NAME", ixUnique | ixCaseInsensitive);
    s.AddRow({Variant("Щит")});
    s.AddRow({Variant("abc")});
    EXPECT_THROW(s.AddRow({Variant("ЩИТ")}), EIndexViolation);
    EXPECT_THROW(s.AddRow({Variant("ABC")}), EIndexViolation);
    int index = -1;
    ASSERT_TRUE(s.FindKey("UQ", {Variant("щит")}, index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(TNRowHelper::GetUpperText(s, 0, 0), "ЩИТ");
}

TEST(NDataStoreXml, TypedValuesRoundTrip)
{
    // One attribute text and the text expected back. The two differ where several spellings are
    // read but one is written: "2,25" gives "2.25", "1234.50" gives "1234.5" and "False" gives
    // "0". A date-time at midnight is written without its time part.
    struct Case {
        TNFieldType type;
        std::string in;
        std::string out;
    };
    const std::vector<Case> cases = {
        {ftInteger, "42", "42"},
        {ftInteger, "-7", "-7"},
        {ftLargeint, "12345678901234", "12345678901234"},
        {ftFloat, "1.5", "1.5"},
        {ftFloat, "2,25", "2.25"},
        {ftCurrency, "12.3456", "12.3456"},
        {ftCurrency, "1234.50", "1234.5"},
        {ftCurrency, "-0.01", "-0.01"},
        {ftBoolean, "1", "1"},
        {ftBoolean, "False", "0"},
        {ftDate, "01.12.2026", "01.12.2026"},
        {ftDateTime, "01.12.2026 10:20:30", "01.12.2026 10:20:30"},
        {ftDateTime, "29.02.2024", "29.02.2024"},
        {ftString, "Тест & <проверка> \"кавычки\"", "Тест & <проверка> \"кавычки\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(FieldTypeName(c.type)) + " " + c.in);
        TNDataStore s;
        s.AddField("V", c.type);
        xml::Document doc;
        // The extra attribute matches no field. It has to be skipped without an error and must not
        // show up in the output.
        ASSERT_EQ(s.AddXMLRow(Row(doc, {{"V", c.in}, {"UNKNOWN", "ignored"}})), 0);
        EXPECT_FALSE(s.IsNull(0, 0));
        xml::Element out = doc.createElement("OUT");
        s.GetXMLRow(0, out);
        EXPECT_EQ(out.getAttribute("V"), c.out);
        EXPECT_FALSE(out.hasAttribute("UNKNOWN"));
        // Through the text once more: the same value.
        TNDataStore t;
        t.AddField("V", c.type);
        t.AddXMLRow(out);
        // Compares the stored values and not their texts, so a loss of precision or a change of
        // type between the two stores would show even if both printed alike.
        EXPECT_EQ(t.GetValue(0, 0), s.GetValue(0, 0));
    }
}

// Values read from XML text are held in the field's own type, and SetValue converts what it is
// given to that type too, so the text "77" reads back as the integer 77.
TEST(NDataStoreXml, TypedVariantsComeBackTyped)
{
    TNDataStore s;
    s.AddField("I", ftLargeint);
    s.AddField("C", ftCurrency);
    s.AddField("D", ftDate);
    s.AddField("B", ftBoolean);
    xml::Document doc;
    s.AddXMLRow(Row(doc, {{"I", "5"}, {"C", "10.25"}, {"D", "30.12.1899"}, {"B", "1"}}));
    EXPECT_EQ(s.GetValue(0, "I").AsInt64(), 5);
    // Currency is held as an integer count of ten-thousandths: 10.25 * 10000 = 102500.
    EXPECT_EQ(s.GetValue(0, "C").AsCurrency().Value, 102500);
    EXPECT_EQ(s.GetValue(0, "D").Type(), rtl::VarType::Date);
    // 30.12.1899 is day zero of the date type, so a valid date can have the numeric value 0.0. The
    // type check before it shows that the value is still a Date and not Null.
    EXPECT_DOUBLE_EQ(s.GetValue(0, "D").AsDate(), 0.0);
    EXPECT_TRUE(s.GetValue(0, "B").AsBoolean());
    s.SetValue(0, "C", Variant(rtl::Currency::FromInt(3)));
    EXPECT_EQ(s.GetAsString(0, "C"), "3");
    s.SetValue(0, "I", Variant("77"));
    EXPECT_EQ(s.GetValue(0, "I").AsInt64(), 77);
}

// An attribute with empty text means an empty string for a text field but Null for a number, and a
// missing attribute leaves Null. Writing back keeps the difference: Null fields get no attribute,
// an empty text gets an empty one.
TEST(NDataStoreXml, NullAndEmptyStayApart)
{
    TNDataStore s;
    s.AddField("S", ftString);
    s.AddField("N", ftInteger);
    s.AddField("T", ftString);
    xml::Document doc;
    s.AddXMLRow(Row(doc, {{"S", ""}, {"N", ""}}));
    EXPECT_FALSE(s.IsNull(0, 0)); // empty text
    EXPECT_TRUE(s.IsNull(0, 1));  // empty number is Null
    EXPECT_TRUE(s.IsNull(0, 2));  // absent
    xml::Element out = doc.createElement("OUT");
    s.GetXMLRow(0, out);
    EXPECT_TRUE(out.hasAttribute("S"));
    EXPECT_EQ(out.getAttribute("S"), "");
    EXPECT_FALSE(out.hasAttribute("N"));
    EXPECT_FALSE(out.hasAttribute("T"));
    // This helper flattens the difference, giving "" for Null and for an empty text alike. Use
    // IsNull where it matters.
    EXPECT_EQ(TNRowHelper::ToStringArray(s, 0), (std::vector<std::string>{"", "", ""}));

    // UpdateXMLRow touches only the attributes it carries.
    s.UpdateXMLRow(0, Row(doc, {{"T", "x"}}));
    EXPECT_FALSE(s.IsNull(0, 0));
    EXPECT_EQ(TNRowHelper::GetValue(s, 0, "t"), "x");
    EXPECT_THROW(TNRowHelper::GetValue(s, 0, "NOPE"), EDataStoreError);
}

// A value that cannot be converted throws EConvertError before the store changes, be it one row, a
// whole load or a single SetValue.
TEST(NDataStoreXml, BadValuesAreRefusedWithoutChange)
{
    TNDataStore s;
    s.AddField("ID", ftInteger);
    s.AddField("DT", ftDate);
    xml::Document doc;
    s.PutXMLData(Data(doc, R"(<DATA><ROW ID="1"/><ROW ID="2"/></DATA>)"));
    const std::int64_t first = s.GetRowID(0);
    const std::vector<std::string> bad = {"abc", "1.5", "99999999999", "", "31.02.2026", "2026-13-01", "1.1.26"};
    for (const std::string& value : bad) {
        SCOPED_TRACE(value);
        xml::Document d;
        if (value.empty()) {
            // an empty integer is Null, not an error
            EXPECT_EQ(s.AddXMLRow(Row(d, {{"ID", ""}})), 2);
            // The empty value was accepted as a third row. It is taken out again so that the count
            // of 2 expected for the later values still holds.
            s.DeleteRow(2);
            continue;
        }
        // Picks the field each bad value is aimed at. A dot means a date, except in "1.5", which
        // is meant as a bad integer, and a hyphen also means a date: "31.02.2026" and "2026-13-01"
        // go to DT, "abc" and "99999999999" to ID.
        const bool isDate = value.find('.') != std::string::npos && value != "1.5";
        EXPECT_THROW(s.AddXMLRow(Row(d, {{isDate || value.find('-') != std::string::npos ? "DT" : "ID", value}})),
                     rtl::EConvertError);
        EXPECT_EQ(s.GetRecordCount(), 2);
    }
    // The first row of this packet is good and the second is not. Neither may get in, and the old
    // rows keep their IDs as well as their values, so they were not removed and added again.
    EXPECT_THROW(s.PutXMLData(Data(doc, R"(<DATA><ROW ID="5"/><ROW ID="x"/></DATA>)")), rtl::EConvertError);
    EXPECT_EQ(Column(s, "ID"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(s.GetRowID(0), first);
    EXPECT_THROW(s.SetValue(0, "ID", Variant("x")), rtl::EConvertError);
    EXPECT_EQ(s.GetAsString(0, "ID"), "1");
}

// A load replaces the rows as one step. The unique key is checked among the new rows, and the old
// ones give way only if the load succeeds.
TEST(NDataStoreXml, PutXMLDataReplacesRowsAndChecksUniqueKeys)
{
    TNDataStore s;
    s.AddField("ID", ftLargeint);
    s.AddField("NAME", ftString);
    s.SetKeyFields("ID");
    xml::Document doc;
    s.PutXMLData(Data(doc, R"(<DATA><ROW ID="1" NAME="a"/><ROW ID="2" NAME="b"/></DATA>)"));
    EXPECT_EQ(s.GetRecordCount(), 2);

    // A repeated key refuses the whole load; the old rows stay.
    EXPECT_THROW(s.PutXMLData(Data(doc, R"(<DATA><ROW ID="7"/><ROW ID="7"/></DATA>)")), EIndexViolation);
    EXPECT_EQ(Column(s, "NAME"), (std::vector<std::string>{"a", "b"}));

    // With the handler's flag the repeated row is left out.
    int calls = 0;
    s.OnIndexViolation = [&](TNDataStore&, const TNIndex&, const TNRow&, std::string&, bool& handled) {
        ++calls;
        handled = true;
    };
    // The first row with key 7 stays and the later one is offered to the handler, so the handler
    // runs once and "z" is left out. Key 3 ends up at position 1.
    s.PutXMLData(Data(doc, R"(<DATA><ROW ID="7" NAME="x"/><ROW ID="3" NAME="y"/><ROW ID="7" NAME="z"/></DATA>)"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Column(s, "NAME"), (std::vector<std::string>{"x", "y"}));
    int index = -1;
    ASSERT_TRUE(s.FindKey("KEY", {Variant(3)}, index));
    EXPECT_EQ(index, 1);

    // Children only: text between them does not count.
    s.PutXMLData(Data(doc, "<DATA>\n  <ROW ID=\"9\"/>\n  <!-- c -->\n</DATA>"));
    EXPECT_EQ(s.GetRecordCount(), 1);
}

// The caller chooses the name of the row elements. Null fields are left out, so the second row has
// no NAME, and a name that is not valid in XML, here one with a blank, is refused.
TEST(NDataStoreXml, GetXMLDataWritesOneChildPerRow)
{
    TNDataStore s;
    s.AddField("ID", ftInteger);
    s.AddField("NAME", ftString);
    s.AddRow({Variant(1), Variant("a")});
    s.AddRow({Variant(2), Variant::Null()});
    xml::Document doc;
    xml::Element parent = doc.createElement("ACCOUNTS");
    s.GetXMLData(parent, "ACCOUNT");
    EXPECT_EQ(parent.xml(), R"(<ACCOUNTS><ACCOUNT ID="1" NAME="a"/><ACCOUNT ID="2"/></ACCOUNTS>)");
    EXPECT_THROW(s.GetXMLData(parent, "bad name"), EDataStoreError);

    TNDataStore t;
    t.AddField("ID", ftInteger);
    t.AddField("NAME", ftString);
    // Reading back does not depend on the row name: the children are called ACCOUNT and load just
    // as ROW elements do.
    t.PutXMLData(parent);
    EXPECT_EQ(t.GetRecordCount(), 2);
    EXPECT_TRUE(t.IsNull(1, 1));
}

// Without any fields the store makes its own from the attributes, as text, in the order they first
// appear across all rows. ID and NAME come from the first row, CODE from the second, and the first
// row has Null for CODE.
TEST(NDataStoreXml, StoreWithoutFieldsTakesThemFromTheRows)
{
    TNDataStore s;
    xml::Document doc;
    s.PutXMLData(Data(doc, R"(<DATA><ROW ID="1" NAME="a"/><ROW ID="2" CODE="x"/></DATA>)"));
    ASSERT_EQ(s.FieldCount(), 3);
    EXPECT_EQ(s.FieldDefs(2).Name, "CODE");
    EXPECT_EQ(s.FieldDefs(0).DataType, ftString);
    EXPECT_EQ(s.GetAsString(1, "CODE"), "x");
    EXPECT_TRUE(s.IsNull(0, 2));
}

namespace {

// A container of `count` rows; the row at `at` gets `odd` among its attributes.
std::string ManyRows(int count, const std::string& odd, int at = -1)
{
    // The default puts the odd row in the middle: for 30000 rows that is row 15000.
    if (at < 0)
        at = count / 2;
    std::string text = "<DATA RECORD_COUNT=\"" + std::to_string(count) + "\">\n";
    for (int i = 0; i < count; ++i) {
        text += "<ROW ID=\"" + std::to_string(i + 1) + "\" NAME=\"Организация " + std::to_string(i) + "\"";
        // The odd attributes stand after ID and NAME and before DT. A name given here that the row
        // already has, such as ID="5", appears twice in the tag.
        if (i == at && !odd.empty())
            text += " " + odd;
        // Rows 0, 7, 14 and so on get no DT, so the rows do not all have the same attributes.
        text += i % 7 ? " DT=\"01.02.2026\"/>\n" : "/>\n";
    }
    return text + "</DATA>";
}

// The text with `row` put in before its middle row.
std::string WithRow(std::string text, const std::string& row)
{
    // The search starts at half the text's length and stops at the next row tag, so the new row
    // never lands inside another. The text must have a row in its second half, or insert throws
    // std::out_of_range.
    return text.insert(text.find("<ROW", text.size() / 2), row + "\n");
}

} // namespace

TEST(NDataStoreXml, TextLoadsWhatItsParsedElementLoads)
{
    // PutXMLText against PutXMLData of the same text parsed whole: the same
    // rows (values and upper-case texts), or the same refusal with the old
    // rows kept; text that does not parse is refused with them kept too.
    const auto newStore = [](bool fields) {
        // The fields = false form stays wholly empty, so it takes its fields from the text. The
        // other form gets a key, an upper-case cache and one old row with ID 1000, by which a
        // refused load can be told from an accepted one.
        auto s = std::make_unique<TNDataStore>();
        if (fields) {
            s->AddField("ID", ftLargeint);
            s->AddField("NAME", ftString);
            s->AddField("DT", ftDate);
            s->SetKeyFields("ID");
            s->EnableUpperCache(s->GetFieldIndex("NAME"));
            s->AddRow({Variant(1000), Variant("old")});
        }
        return s;
    };
    // Makes one line per row: each value followed by a bar, with Null marked, and then the
    // upper-case text of NAME. Comparing these lines checks the cached texts along with the
    // values.
    const auto rows = [](const TNDataStore& s) {
        std::vector<std::string> out;
        for (int i = 0; i < s.GetRecordCount(); ++i) {
            std::string line;
            for (int f = 0; f < s.FieldCount(); ++f)
                line += (s.IsNull(i, f) ? std::string("<null>") : s.GetAsString(i, f)) + "|";
            // A store that took its fields from the text may have no NAME, and then the line ends
            // after the values.
            if (const int name = s.GetFieldIndex("NAME"); name >= 0)
                line += std::string(s.HandleUpperText(s.HandleOf(i), name));
            out.push_back(line);
        }
        return out;
    };
    struct TCase {
        const char* Name;
        std::string Text;
        bool Fields = true;
    };
    // Pairs of a title and a text. The text with the zero byte is built with its length, 37,
    // because a plain C string would end at that byte. The text broken at the end is cut at 30000
    // * 40 bytes, which falls among the rows since each takes more than 40.
    const std::vector<TCase> cases = {
        {"plain rows", R"(<DATA RECORD_COUNT="2"><ROW ID="1" NAME="Школа" DT="01.02.2026"/><ROW ID="2"/></DATA>)"},
        {"blanks, a declaration and a byte-order mark",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DATA>\n\t<ROW ID='3' NAME='ёж'  />\r\n</DATA>\n"},
        {"references and line breaks in values",
         "<DATA><ROW ID=\"4\" NAME=\"ООО &quot;Ёлка&quot; &amp; &#1071;\"/><ROW ID=\"5\" NAME=\"a\tb\nc\"/></DATA>"},
        {"a quote of the other kind and a '>' inside a value", R"(<DATA><ROW ID="6" NAME='a "b" > c'/></DATA>)"},
        {"attributes the store does not know, left out or in another order",
         R"(<DATA><ROW X="1" ID="7"/><ROW NAME="n" ID="8"/><ROW ID="9" NAME="m"/></DATA>)"},
        {"any row name", R"(<ACCOUNTS><ACCOUNT ID="10"/><X ID="11"/></ACCOUNTS>)"},
        {"no rows", "<DATA/>"},
        {"no rows, with an end tag", "<DATA >  </DATA >"},
        {"a comment and text between rows", "<DATA>\n  <ROW ID=\"9\"/>\n  <!-- c -->x\n</DATA>"},
        {"a row with children", R"(<DATA><ROW ID="12"><SUB ID="13"/></ROW><ROW ID="14"/></DATA>)"},
        {"another encoding", "<?xml version=\"1.0\" encoding=\"windows-1251\"?><DATA><ROW ID=\"15\"/></DATA>"},
        {"a processing instruction after the container", "<DATA><ROW ID=\"16\"/></DATA><?pi x?>"},
        {"a store without fields", R"(<DATA><ROW ID="1" NAME="a"/><ROW ID="2" CODE="x"/></DATA>)", false},
        {"a bad value", R"(<DATA><ROW ID="5"/><ROW ID="x"/></DATA>)"},
        {"a bad date after a reference", R"(<DATA><ROW ID="5" NAME="&lt;"/><ROW ID="6" DT="31.02.2026"/></DATA>)"},
        {"a repeated key", R"(<DATA><ROW ID="7"/><ROW ID="7"/></DATA>)"},
        {"a bad value, then broken text", R"(<DATA><ROW ID="x"/><ROW ID="7"</DATA>)"},
        {"an unclosed container", R"(<DATA><ROW ID="1"/>)"},
        {"a wrong end tag", R"(<DATA><ROW ID="1"/></DATAX>)"},
        {"an unclosed value", R"(<DATA><ROW ID="1/></DATA>)"},
        {"attributes without a blank between", R"(<DATA><ROW ID="1"NAME="a"/></DATA>)"},
        {"a second container", R"(<DATA><ROW ID="1"/></DATA><DATA><ROW ID="2"/></DATA>)"},
        {"a zero byte", std::string("<DATA><ROW ID=\"1\" NAME=\"a\0b\"/></DATA>", 37)},
        // Long texts, whose plain rows are read ahead on another thread.
        {"many rows", ManyRows(30000, "")},
        {"many rows, one with a reference in the middle", ManyRows(30000, "NAME=\"a &amp; b\"")},
        {"many rows, a bad value near the end", ManyRows(30000, "DT=\"32.01.2026\"", 29990)},
        {"many rows, a repeated key", ManyRows(30000, "ID=\"5\"", 20000)},
        {"many rows, one with children", WithRow(ManyRows(30000, ""), R"(<ROW ID="99999"><X ID="1"/></ROW>)")},
        {"many rows, a comment among them", WithRow(ManyRows(30000, ""), "<!-- c -->")},
        {"many rows, broken at the end", ManyRows(30000, "").substr(0, 30000 * 40)},
        {"empty text", ""},
        {"only blanks", "  \n"},
        {"not XML", "rows"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto fromText = newStore(c.Fields), fromTree = newStore(c.Fields);
        const std::vector<std::string> before = rows(*fromText);
        pugi::xml_document doc;
        // pugixml decides which check applies. If it cannot parse the text, or finds no root
        // element, there is no tree to compare with, and PutXMLText must throw EDataStoreError and
        // keep the old rows.
        if (!doc.load_buffer(c.Text.data(), c.Text.size()) || !doc.document_element()) {
            EXPECT_THROW(fromText->PutXMLText(c.Text), EDataStoreError);
            EXPECT_EQ(rows(*fromText), before);
            continue;
        }
        std::string treeError, textError;
        try {
            fromTree->PutXMLData(doc.document_element());
        } catch (const std::exception& e) {
            // Holds the exception's actual type and its message. An empty string means the load
            // succeeded, so one comparison of the two strings covers success, the kind of error
            // and its wording.
            treeError = typeid(e).name() + std::string(": ") + e.what();
        }
        try {
            fromText->PutXMLText(c.Text);
        } catch (const std::exception& e) {
            textError = typeid(e).name() + std::string(": ") + e.what();
        }
        EXPECT_EQ(textError, treeError);
        // Holds after a refusal too, because both stores started with the same rows.
        EXPECT_EQ(rows(*fromText), rows(*fromTree));
        if (!treeError.empty()) {
            EXPECT_EQ(rows(*fromText), before);
        }
    }
}

// Outside a batch each change is reported at once by its kind. BeginUpdate calls nest, and the
// changes made in between are reported as a single Reset when the outermost EndUpdate is reached.
TEST(NDataStoreNotify, BatchesBecomeOneReset)
{
    TNDataStore s;
    s.AddField("ID", ftInteger);
    Listener l;
    s.AddListener(&l);
    s.AddRow({Variant(1)});
    s.SetValue(0, 0, Variant(2));
    s.DeleteRow(0);
    EXPECT_EQ(l.Changes, (std::vector<TNStoreChange>{TNStoreChange::RowAdded, TNStoreChange::RowChanged,
                                                     TNStoreChange::RowDeleted}));
    l.Changes.clear();
    s.BeginUpdate();
    s.BeginUpdate();
    for (int i = 0; i < 5; ++i)
        s.AddRow({Variant(i)});
    s.EndUpdate();
    // The first EndUpdate closes just the inner level, so nothing may have been reported yet.
    EXPECT_TRUE(l.Changes.empty());
    s.EndUpdate();
    EXPECT_EQ(l.Changes, std::vector<TNStoreChange>{TNStoreChange::Reset});
    // The listener is declared after the store and is therefore destroyed before it. It has to be
    // removed here, or the store would be left with a dangling pointer.
    s.RemoveListener(&l);
}

TEST(NDataStoreText, ManyRewritesKeepEveryText)
{
    // Rewriting texts leaves garbage in the text storage; it is reclaimed
    // without disturbing the live texts.
    TNDataStore s;
    s.AddField("ID", ftInteger);
    s.AddField("TEXT", ftString);
    s.AddIndex("T", "TEXT", ixCaseInsensitive);
    const int rows = 300;
    const std::size_t length = 6000;
    for (int i = 0; i < rows; ++i)
        s.AddRow({Variant(i), Variant(std::string(length, 'a'))});
    for (int round = 0; round < 12; ++round)
        for (int i = 0; i < rows; ++i)
            s.SetValue(i, "TEXT", Variant(std::to_string(round) + ":" + std::to_string(i) + std::string(length, 'b')));
    // Written: 12 rounds of texts and their upper-case keys (~43 MB).
    EXPECT_LT(s.MemoryUsage(), std::size_t(rows) * length * 2 * 6);
    for (int i = 0; i < rows; ++i)
        ASSERT_EQ(s.GetAsString(i, "TEXT"), "11:" + std::to_string(i) + std::string(length, 'b'));
    int index = -1;
    // The key is searched in upper case while the stored text has lower-case letters, so the index
    // keys are shown to have survived the reclaiming too. Row 70 begins with the same "11:7" but
    // goes on with a 0, so it does not match.
    ASSERT_TRUE(s.FindKey("T", {Variant("11:7" + std::string(length, 'B'))}, index));
    EXPECT_EQ(index, 7);
}

TEST(NDataStoreIndexOrder, BuiltIndexesKeepTheOrderOfRowByRowInserts)
{
    // Texts that share long prefixes, differ only in case or past the eighth
    // byte, Null and empty texts, negative and large integers: every index
    // built at once over the rows (and over a load of the same rows) lists
    // them as the index built first and then filled row by row does.
    const std::vector<const char*> texts = {
        "МБОУ «Школа № 1»", "МБОУ «Школа № 10»", "мбоу «школа № 2»", "",        "Ёж",       "ёж",
        "abcdefgh",         "abcdefgh1",         "ABCDEFGH",         "abcdefg", "\xFF\xFE", "Ж"};
    // The smallest 64-bit integer is written as a subtraction because its digits without the sign
    // do not fit in a long long.
    const std::vector<long long> numbers = {0, -1, 1, -9223372036854775807LL - 1, 9223372036854775807LL, 42, -42};
    const std::vector<std::pair<std::string, unsigned>> indexes = {
        {"T", 0},           {"T;N", 0}, {"N", 0}, {"N;T", 0}, {"T", ixCaseInsensitive}, {"T;N", ixCaseInsensitive},
        {"N", ixDescending}};
    // The flag decides how the indexes get filled: defined first, they take in every row as it is
    // added, while without it the caller adds them later over the finished rows.
    auto define = [&](TNDataStore& s, bool indexesFirst) {
        s.AddField("ID", ftLargeint);
        s.AddField("T", ftString);
        s.AddField("N", ftLargeint);
        if (indexesFirst)
            for (std::size_t i = 0; i < indexes.size(); ++i)
                s.AddIndex("I" + std::to_string(i), indexes[i].first, indexes[i].second);
    };
    auto fill = [&](TNDataStore& s) {
        // The steps 7 and 5 share no factor with the 12 texts and 7 numbers, so every text and
        // number comes up. With 200 rows the keys repeat many times, which puts the order of rows
        // with equal keys to the test as well.
        for (std::size_t i = 0; i < 200; ++i) {
            TNRow row(3, Variant::Null());
            row[0] = Variant(static_cast<long long>(i));
            // Each thirteenth row has a Null text and, below, each eleventh a Null number. The two
            // patterns drift apart, so rows with one Null, with both and with none all occur.
            if (i % 13 != 5)
                row[1] = Variant(std::string(texts[(i * 7) % texts.size()]));
            if (i % 11 != 3)
                row[2] = Variant(numbers[(i * 5) % numbers.size()]);
            s.AddRow(row);
        }
    };
    auto order = [](const TNIndex& ix) {
        std::vector<TNRowHandle> rows;
        ix.ForEach([&](TNRowHandle h) {
            rows.push_back(h);
            return true;
        });
        return rows;
    };
    TNDataStore byRow, built;
    define(byRow, true);
    byRow.Open();
    fill(byRow);
    define(built, false);
    built.Open();
    fill(built);
    for (std::size_t i = 0; i < indexes.size(); ++i)
        built.AddIndex("I" + std::to_string(i), indexes[i].first, indexes[i].second);
    // The same rows through XML in one load.
    TNDataStore loaded;
    define(loaded, true);
    loaded.Open();
    xml::Document doc;
    xml::Element data = doc.createElement("DATA");
    // The rows are written in the store's row order and not that of an index, so the loaded store
    // receives them in the same sequence as the other two.
    byRow.GetXMLData(data, "ROW");
    loaded.PutXMLData(data);
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        SCOPED_TRACE(indexes[i].first + " options " + std::to_string(indexes[i].second));
        const std::string name = "I" + std::to_string(i);
        // Compares the ID field instead of row handles, since a store filled by one load need not
        // hand out the same handles as one filled row by row.
        auto ids = [&](TNDataStore& s) {
            std::vector<std::string> out;
            for (TNRowHandle h : order(*s.FindIndex(name)))
                out.push_back(s.HandleAsString(h, 0));
            return out;
        };
        EXPECT_EQ(ids(built), ids(byRow));
        EXPECT_EQ(ids(loaded), ids(byRow));
    }
}

TEST(NDataStoreIndexNodes, PooledNodesHoldTheirValuesOverManyBlocks)
{
    // As many nodes as a million rows take (blocks of every size), some
    // given back and taken again.
    std::set<std::uint64_t, std::less<>, nd::PoolAllocator<std::uint64_t>> set;
    constexpr std::uint64_t count = 1100000;
    // The values rise, so the end of the set is the right place for each, and giving it as the
    // hint spares a search.
    for (std::uint64_t i = 0; i < count; ++i)
        set.insert(set.end(), i * 3);
    // Takes out the values of the even i, 550000 of them, and so gives nodes back to the pool from
    // all over its blocks.
    for (std::uint64_t i = 0; i < count; i += 2)
        set.erase(i * 3);
    // Puts back every second one of those, 275000 values, which can take up nodes that were given
    // back.
    for (std::uint64_t i = 0; i < count; i += 4)
        set.insert(i * 3);
    std::uint64_t expected = 0, seen = 0;
    // What must remain are the odd i and the multiples of 4: 550000 + 275000 = 825000 values.
    for (std::uint64_t i = 0; i < count; ++i)
        if (i % 2 == 1 || i % 4 == 0) {
            expected += i * 3;
            ++seen;
        }
    // The sum and the sort check read every node's value again, so two nodes sharing memory, or a
    // value overwritten later, would show even where the size is right.
    std::uint64_t sum = 0;
    for (std::uint64_t v : set)
        sum += v;
    EXPECT_EQ(set.size(), seen);
    EXPECT_EQ(sum, expected);
    EXPECT_TRUE(std::is_sorted(set.begin(), set.end()));
}

TEST(NDataStoreIndexOrder, LargeBuiltIndexesKeepTheOrderOfRowByRowInserts)
{
    // Many rows (sorted in parts side by side), of texts that repeat a few
    // values or that are nearly all different with long shared beginnings
    // (also texts that begin others): an index built at once lists them as
    // the index filled row by row does.
    struct TCase {
        const char* Name;
        std::size_t Rows;
        std::function<std::string(std::size_t)> Text;
        bool WithCache; // also with an upper-case cache
    };
    // 7919 and 100003 have no common factor, so the numbers do not repeat below 100003 rows and
    // the texts all differ. The closing quote is missing from each fifth text, which varies the
    // endings too.
    const auto shared = [](std::size_t i) {
        const char* kinds[] = {"Муниципальное бюджетное общеобразовательное учреждение «Школа № ",
                               "Муниципальное бюджетное дошкольное учреждение «Сад № ", "abcdefgh", "ABCDEFGH"};
        return std::string(kinds[i % 4]) + std::to_string((i * 7919) % 100003) + (i % 5 ? "»" : "");
    };
    // Gives just six texts: 13 leaves 1 when divided by 6, so the kind is i % 6 and the digit i %
    // 3 follows from it. For example, i = 4 gives "ёж1".
    const auto few = [](std::size_t i) {
        const char* kinds[] = {"ООО «Ромашка»", "ооо «ромашка»", "ООО «Ромашка»!", "Ёж", "ёж", ""};
        return std::string(kinds[(i * 13) % 6]) + std::to_string(i % 3);
    };
    // Lengths run from 1 to 40 and the letter is "a" or "b", so any shorter text begins every
    // longer one of the same letter. For example, i = 1 gives 32 times "a" and i = 0 a single "b".
    const auto prefixes = [](std::size_t i) { return std::string(1 + (i * 31) % 40, (i % 3) ? 'a' : 'b'); };
    const std::vector<TCase> cases = {
        {"few values", 300, few, true},
        {"few values, many rows", 66000, few, true},
        {"shared beginnings", 300, shared, true},
        {"shared beginnings, many rows", 66000, shared, false},
        {"texts that begin others", 300, prefixes, true},
        {"texts that begin others, many rows", 66000, prefixes, false},
    };
    const std::vector<std::pair<std::string, unsigned>> indexes = {
        {"T;N", 0}, {"T", ixCaseInsensitive}, {"T;N", ixCaseInsensitive}, {"N;T", 0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        for (bool upper : {false, true}) {
            // The two cases marked without a cache are the large ones with long or nested texts.
            // They run once instead of twice.
            if (upper && !c.WithCache)
                continue;
            SCOPED_TRACE(upper ? "upper-case cache" : "no cache");
            auto define = [&](TNDataStore& s) {
                s.AddField("ID", ftLargeint);
                s.AddField("T", ftString);
                s.AddField("N", ftLargeint);
                if (upper)
                    s.EnableUpperCache(1);
                s.Open();
            };
            TNDataStore byRow, built;
            // The indexes are added to this store while it is empty and to the other one after all
            // rows are in. That order is the whole difference between the two.
            define(byRow);
            for (std::size_t i = 0; i < indexes.size(); ++i)
                byRow.AddIndex("I" + std::to_string(i), indexes[i].first, indexes[i].second);
            define(built);
            for (TNDataStore* s : {&byRow, &built})
                for (std::size_t i = 0; i < c.Rows; ++i) {
                    TNRow row(3, Variant::Null());
                    row[0] = Variant(static_cast<long long>(i));
                    if (i % 101 != 5)
                        row[1] = Variant(c.Text(i));
                    // Numbers run from -11 to 11. The cast comes before the subtraction because i
                    // is unsigned and would wrap round instead of going below zero.
                    if (i % 37 != 3)
                        row[2] = Variant(static_cast<long long>((i * 17) % 23) - 11);
                    s->AddRow(row);
                }
            for (std::size_t i = 0; i < indexes.size(); ++i)
                built.AddIndex("I" + std::to_string(i), indexes[i].first, indexes[i].second);
            for (std::size_t i = 0; i < indexes.size(); ++i) {
                SCOPED_TRACE(indexes[i].first + " options " + std::to_string(indexes[i].second));
                // Row handles can be compared directly here, since both stores are filled by the
                // same sequence of AddRow calls.
                auto ids = [&](TNDataStore& s) {
                    std::vector<TNRowHandle> out;
                    s.FindIndex("I" + std::to_string(i))->ForEach([&](TNRowHandle h) {
                        out.push_back(h);
                        return true;
                    });
                    return out;
                };
                EXPECT_EQ(ids(built), ids(byRow));
            }
        }
    }
}

// A unique index has to catch equal keys in a packet wherever they stand, without mistaking a
// shared beginning for equality. The cases come in pairs of refused and accepted loads so that
// both mistakes would show.
TEST(NDataStoreIndexOrder, LoadFindsEqualKeysAmongRowsThatShareAPrefix)
{
    // Equal keys are found however many rows with the same first eight
    // bytes lie between them in the packet.
    struct TCase {
        const char* Name;
        unsigned Options;
        std::vector<const char*> Texts;
        bool Refused;
    };
    // In UTF-8 the first eight bytes of "Школа № 2" are just "Школ", so all the Cyrillic school
    // names agree there and differ later. The two "Ёжик" cases use the same texts and differ only
    // in the option: folded, the first and third are equal, otherwise none are.
    const std::vector<TCase> cases = {
        {"past the eighth byte", ixUnique, {"abcdefgh1", "abcdefgh2", "abcdefgh3", "abcdefgh1"}, true},
        {"all different", ixUnique, {"abcdefgh1", "abcdefgh2", "abcdefgh", "abcdefg"}, false},
        {"Cyrillic past the prefix", ixUnique, {"Школа № 1", "Школа № 2", "Школа № 10", "Школа № 2"}, true},
        {"case-insensitive", ixUnique | ixCaseInsensitive, {"Ёжик в тумане", "ЁЖИК В ТУМАНЕ!", "ёжик в тумане"}, true},
        {"case counts", ixUnique, {"Ёжик в тумане", "ЁЖИК В ТУМАНЕ!", "ёжик в тумане"}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TNDataStore s;
        s.AddField("ID", ftLargeint);
        s.AddField("T", ftString);
        s.AddIndex("T", "T", c.Options);
        s.Open();
        xml::Document doc;
        xml::Element data = doc.createElement("DATA");
        for (std::size_t i = 0; i < c.Texts.size(); ++i) {
            xml::Element row = doc.createElement("ROW");
            row.setAttribute("ID", std::to_string(i + 1));
            row.setAttribute("T", c.Texts[i]);
            data.appendChild(row);
        }
        if (c.Refused) {
            EXPECT_THROW(s.PutXMLData(data), EIndexViolation);
            // The store was empty before the load, so a refused packet must leave it with no rows,
            // not with those ahead of the duplicate.
            EXPECT_EQ(s.GetRecordCount(), 0);
        } else {
            s.PutXMLData(data);
            EXPECT_EQ(s.GetRecordCount(), static_cast<int>(c.Texts.size()));
        }
    }
    // Texts whose first eight bytes mostly differ (sorted by those bytes and
    // then the text).
    for (bool repeated : {true, false}) {
        SCOPED_TRACE(repeated ? "distinct texts, one repeated" : "distinct texts");
        TNDataStore s;
        s.AddField("ID", ftLargeint);
        s.AddField("T", ftString);
        s.AddIndex("T", "T", ixUnique);
        s.Open();
        xml::Document doc;
        xml::Element data = doc.createElement("DATA");
        for (int i = 0; i < 300; ++i) {
            xml::Element row = doc.createElement("ROW");
            row.setAttribute("ID", std::to_string(i + 1));
            // Eight digits and the closing zero take 9 of the 16 bytes.
            char code[16];
            std::snprintf(code, sizeof code, "%08d", i);
            // Three rows share their first eight bytes; with `repeated` the
            // first and the last of them are equal.
            const char* shared[] = {"00000001a", "00000001b", repeated ? "00000001a" : "00000001c"};
            // Rows 0 to 2 take the shared texts and the others their own number, so "00000001"
            // never occurs as a plain code. With the repeat, rows 0 and 2 are equal and row 1
            // stands between them.
            row.setAttribute("T", i < 3 ? std::string(shared[i]) : std::string(code));
            data.appendChild(row);
        }
        if (repeated)
            EXPECT_THROW(s.PutXMLData(data), EIndexViolation);
        else
            EXPECT_NO_THROW(s.PutXMLData(data));
    }
    // Two key fields: a text and a number (taken out beside it), a number
    // and a text.
    struct TPairCase {
        // The values are listed as T, then N, whatever order the index takes them in.
        const char* Fields;
        std::vector<std::pair<const char*, const char*>> Rows; // T, N
        bool Refused;
    };
    // In the first case the empty number is Null and collides with nothing, so the refusal comes
    // from the last row, which repeats the first. The accepted cases differ in one part of the key
    // at a time, also just by the sign: 1 and -1, 7 and -7.
    const std::vector<TPairCase> pairs = {
        {"T;N", {{"abcdefgh1", "1"}, {"abcdefgh1", "2"}, {"abcdefgh1", ""}, {"abcdefgh1", "1"}}, true},
        {"T;N", {{"abcdefgh1", "1"}, {"abcdefgh1", "2"}, {"abcdefgh1", "-1"}, {"abcdefgh2", "1"}}, false},
        {"N;T", {{"a", "7"}, {"b", "7"}, {"c", "7"}, {"a", "7"}}, true},
        {"N;T", {{"a", "7"}, {"b", "7"}, {"a", "8"}, {"a", "-7"}}, false},
    };
    for (const TPairCase& c : pairs) {
        SCOPED_TRACE(c.Fields);
        TNDataStore s;
        s.AddField("ID", ftLargeint);
        s.AddField("T", ftString);
        s.AddField("N", ftLargeint);
        s.AddIndex("TN", c.Fields, ixUnique);
        s.Open();
        xml::Document doc;
        xml::Element data = doc.createElement("DATA");
        for (std::size_t i = 0; i < c.Rows.size(); ++i) {
            xml::Element row = doc.createElement("ROW");
            row.setAttribute("ID", std::to_string(i + 1));
            row.setAttribute("T", c.Rows[i].first);
            // Both attributes are always written, so a Null number arises from the empty text and
            // not from a missing attribute.
            row.setAttribute("N", c.Rows[i].second);
            data.appendChild(row);
        }
        if (c.Refused)
            EXPECT_THROW(s.PutXMLData(data), EIndexViolation);
        else
            EXPECT_NO_THROW(s.PutXMLData(data));
    }
}

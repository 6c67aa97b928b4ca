// Values from outside that the data store once took wrongly: numbers beyond
// their type, amounts and dates at the ends of their ranges, dates with a
// time, bounds of a view that do not convert, and a packet that breaks a key.
#include "platform/nucpack/NDataSet.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/nucpack/NDText.h"
#include "platform/xml/XmlDom.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace nucpack;
using rtl::Variant;

namespace {

std::string Xml(const TNDataStore& s)
{
    xml::Document doc = xml::LoadXMLDocument("<DATA/>");
    xml::Element root = doc.documentElement();
    s.GetXMLData(root, "ROW");
    return doc.xml();
}

// Loads an XML text of rows; the document lives as long as the call.
void Put(TNDataStore& s, const std::string& text)
{
    xml::Document doc = xml::LoadXMLDocument(text);
    s.PutXMLData(doc.documentElement());
}

int AddRow(TNDataStore& s, const std::string& text, bool replace = false)
{
    xml::Document doc = xml::LoadXMLDocument(text);
    return s.AddXMLRow(doc.documentElement(), replace);
}

// What the store writes loads into a store of the same fields with the very
// same values (doubles compared bit for bit).
void ExpectRoundTrip(const TNDataStore& s)
{
    TNDataStore copy;
    for (int f = 0; f < s.FieldCount(); ++f)
        copy.AddField(s.FieldDefs(f));
    ASSERT_NO_THROW(Put(copy, Xml(s)));
    ASSERT_EQ(copy.GetRecordCount(), s.GetRecordCount());
    for (int i = 0; i < s.GetRecordCount(); ++i)
        for (int f = 0; f < s.FieldCount(); ++f) {
            const Variant a = s.GetValue(i, f), b = copy.GetValue(i, f);
            SCOPED_TRACE(s.FieldDefs(f).Name + " " + s.GetAsString(i, f));
            ASSERT_EQ(a.Type(), b.Type());
            if (a.Type() == rtl::VarType::Date || a.Type() == rtl::VarType::Double)
                EXPECT_EQ(std::bit_cast<std::uint64_t>(a.AsDouble()), std::bit_cast<std::uint64_t>(b.AsDouble()));
            else
                EXPECT_EQ(a, b);
        }
}

struct TextCase {
    TNFieldType Type;
    std::string Text;
    bool Accepted;
    std::string Written; // the value's text when accepted
};

} // namespace

// Whole numbers written with a fraction of zeros are read only when they fit:
// the numbers past 2^63 once went through an undefined conversion.
// Numbers with two signs are no numbers.
TEST(NDataStoreFuzzFindings, NumberTextsBeyondTheirTypeOrWithTwoSignsAreRefused)
{
    const std::vector<TextCase> cases = {
        {ftLargeint, "12.0", true, "12"},
        {ftLargeint, "-9223372036854775808.0", true, "-9223372036854775808"},
        {ftLargeint, "9223372036854775808.0", false, ""},
        {ftLargeint, "1e19", false, ""},
        {ftLargeint, "-1e19", false, ""},
        {ftLargeint, "1e300", false, ""},
        {ftInteger, "1e10", false, ""},
        {ftInteger, "-5", true, "-5"},
        {ftInteger, "+5", true, "5"},
        {ftInteger, "+-5", false, ""},
        {ftFloat, "+-5", false, ""},
        {ftFloat, "-2.5", true, "-2.5"},
        {ftCurrency, "-5e0", true, "-5"},
        {ftCurrency, "--5e0", false, ""},
        {ftCurrency, "-+5e0", false, ""},
        {ftCurrency, "+-5e0", false, ""},
        {ftCurrency, "- 5", false, ""},
        {ftCurrency, "--5", false, ""},
        // The whole range of amounts, as the store writes them.
        {ftCurrency, "922337203685477.5807", true, "922337203685477.5807"},
        {ftCurrency, "-922337203685477.5808", true, "-922337203685477.5808"},
        {ftCurrency, "922337203685470", true, "922337203685470"},
        {ftCurrency, "922337203685477.5808", false, ""},
        {ftCurrency, "-922337203685477.5809", false, ""},
        {ftCurrency, "922337203685478", false, ""},
        {ftCurrency, "99999999999999999999999", false, ""},
        {ftCurrency, "0.00005", true, "0.0001"},
        {ftCurrency, "-0.00005", true, "-0.0001"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string(FieldTypeName(c.Type)) + " \"" + c.Text + "\"");
        TNDataStore s;
        s.AddField("V", c.Type);
        const int row = s.AddRow();
        if (c.Accepted) {
            s.SetAsString(row, 0, c.Text);
            EXPECT_EQ(s.GetAsString(row, 0), c.Written);
            ExpectRoundTrip(s);
        } else {
            EXPECT_THROW(s.SetAsString(row, 0, c.Text), rtl::EConvertError);
            EXPECT_TRUE(s.IsNull(row, 0));
            EXPECT_THROW(AddRow(s, "<ROW V=\"" + c.Text + "\"/>"), rtl::EConvertError);
            EXPECT_EQ(s.GetRecordCount(), 1);
        }
    }
}

// Every amount the store can hold is written so that it reads back.
TEST(NDataStoreFuzzFindings, ExtremeAmountsGoThroughTheStoresXml)
{
    TNDataStore s;
    s.AddField("C", ftCurrency);
    for (std::int64_t raw : {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                             std::int64_t(-1), std::int64_t(0)})
        s.AddRow({Variant(rtl::Currency::FromRaw(raw))});
    ExpectRoundTrip(s);
}

// A date field keeps the day and a date-time field the second, as their
// texts say: two rows that write the same date were once two keys of a
// unique index, and the store's own XML did not load back.
TEST(NDataStoreFuzzFindings, DateFieldsKeepWhatTheirTextSays)
{
    TNDataStore s;
    s.AddField("DAY", ftDate);
    s.AddField("STAMP", ftDateTime);
    s.AddIndex("UQ", "DAY", ixUnique);
    ASSERT_EQ(AddRow(s, "<ROW DAY=\"01.01.2020 10:30\"/>"), 0);
    EXPECT_EQ(s.GetValue(0, "DAY").AsDate(), 43831.0);
    EXPECT_THROW(AddRow(s, "<ROW DAY=\"2020-01-01T11:00:00\"/>"), EIndexViolation);
    EXPECT_THROW(s.AddRow({Variant::Date(43831.75)}), EIndexViolation);
    EXPECT_EQ(s.GetRecordCount(), 1);

    // Variants: the day (the moment rounded to the second first), the second.
    s.SetValue(0, "DAY", Variant::Date(43900.9999999));
    EXPECT_EQ(s.GetValue(0, "DAY").AsDate(), 43901.0);
    s.SetValue(0, "STAMP", Variant::Date(43831.5 + 0.4 / 86400));
    EXPECT_EQ(s.GetAsString(0, "STAMP"), "01.01.2020 12:00:00");
    EXPECT_EQ(s.GetValue(0, "STAMP").AsDate(), 43831.5);
    // A moment just before day 0 is day 0 (not -0, which the text cannot tell).
    s.AddRow({Variant::Date(-0.0), Variant::Date(-1e-7)});
    EXPECT_FALSE(std::signbit(s.GetValue(1, "DAY").AsDate()));
    EXPECT_FALSE(std::signbit(s.GetValue(1, "STAMP").AsDate()));
    s.AddRow({Variant::Date(-0.25), Variant::Date(-1.75)});
    EXPECT_EQ(s.GetAsString(2, "DAY"), "29.12.1899");
    EXPECT_EQ(s.GetAsString(2, "STAMP"), "28.12.1899 06:00:00");
    ExpectRoundTrip(s);
}

// Dates outside the years 1..9999 and floats without a value (NaN, the
// infinities) are refused: they have no text, a NaN broke the order of the
// indexes, and writing a far date went through an undefined conversion.
TEST(NDataStoreFuzzFindings, ValuesWithoutATextAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    TNDataStore s;
    s.AddField("RATE", ftFloat);
    s.AddField("DAY", ftDate);
    s.AddField("STAMP", ftDateTime);
    s.AddField("NAME", ftString);
    s.AddIndex("UQ", "RATE", ixUnique);
    s.AddRow({Variant(1.5), Variant::Date(1.0), Variant::Date(1.5), Variant("x")});
    const std::string before = Xml(s);

    for (double bad : {nan, inf, -inf})
        EXPECT_THROW(s.SetValue(0, "RATE", Variant(bad)), rtl::EConvertError) << bad;
    for (int field : {1, 2})
        for (double bad : {nan, inf, 1e300, -1e19, 2958466.0, 2958465.999999999, -693594.0}) {
            SCOPED_TRACE(std::to_string(field) + " " + std::to_string(bad));
            EXPECT_THROW(s.SetValue(0, field, Variant::Date(bad)), rtl::EConvertError);
            EXPECT_THROW(s.SetValue(0, field, Variant(bad)), rtl::EConvertError);
        }
    EXPECT_EQ(Xml(s), before);

    // The first and the last day still are dates.
    s.SetValue(0, "DAY", Variant::Date(-693593.0));
    EXPECT_EQ(s.GetAsString(0, "DAY"), "01.01.0001");
    s.SetValue(0, "STAMP", Variant::Date(2958465.0 + 86399.0 / 86400));
    EXPECT_EQ(s.GetAsString(0, "STAMP"), "31.12.9999 23:59:59");
    // A far date given to a text field is written as a number.
    s.SetValue(0, "NAME", Variant::Date(-9.3e18));
    EXPECT_EQ(s.GetAsString(0, "NAME"), "-9.3e+18");
    ExpectRoundTrip(s);

    std::string text;
    nd::AppendDateTime(text, 1e300, false);
    EXPECT_EQ(text, "1e+300");
}

// A range bound that does not convert to its key field is refused before
// the view changes: it was once kept, and every later change of the store
// raised from the view after the store had taken it.
TEST(NDataStoreFuzzFindings, ARangeThatDoesNotConvertIsRefusedUpFront)
{
    TNDataStore s;
    s.AddField("NUM", ftInteger);
    s.AddField("NAME", ftString);
    s.AddIndex("BYNUM", "NUM");
    s.Open();
    Put(s, R"(<DATA><ROW NUM="1" NAME="a"/><ROW NUM="5" NAME="b"/></DATA>)");
    TNDataSet view;
    view.SetDataStore(&s);
    view.SetIndexName("BYNUM");
    view.SetRange({Variant(2)}, {Variant(9)});
    ASSERT_EQ(view.RecordCount(), 1);

    EXPECT_THROW(view.SetRange({Variant("abc")}, {Variant(9)}), rtl::EConvertError);
    EXPECT_TRUE(view.HasRange());
    EXPECT_EQ(view.RecordCount(), 1); // the range before stays

    view.CancelRange();
    EXPECT_THROW(view.SetRange({Variant(1)}, {Variant("9999999999")}), rtl::EConvertError);
    EXPECT_FALSE(view.HasRange());
    EXPECT_EQ(view.RecordCount(), 2);

    // The store goes on taking rows, and the view follows.
    EXPECT_EQ(AddRow(s, R"(<ROW NUM="7" NAME="c"/>)"), 2);
    EXPECT_EQ(s.GetRecordCount(), 3);
    EXPECT_EQ(view.RecordCount(), 3);
    // Bounds of another type that do convert are kept as the key's values.
    view.SetRange({Variant("6")}, {Variant(7.0)});
    ASSERT_EQ(view.RecordCount(), 1);
    EXPECT_EQ(view.FieldByName("NAME").AsString(), "c");
}

// A packet that breaks the key is loaded not at all: its first rows once
// stayed, while the next fetch asked for the same packet again.
TEST(NDataStoreFuzzFindings, APacketThatBreaksTheKeyLoadsNothing)
{
    TNDataStore s;
    s.AddField("NUM", ftInteger);
    s.AddField("NAME", ftString);
    s.SetKeyFields("NUM");
    s.SetProviderName("P");
    s.SetPacketSize(2);
    std::vector<std::string> replies = {
        R"(<DATA RECORD_COUNT="4"><ROW NUM="1"/><ROW NUM="2"/></DATA>)",
        R"(<DATA RECORD_COUNT="4"><ROW NUM="3"/><ROW NUM="1"/></DATA>)",
        R"(<DATA RECORD_COUNT="4"><ROW NUM="3" NAME="x"/><ROW NUM="3"/></DATA>)",
        R"(<DATA RECORD_COUNT="4"><ROW NUM="3"/><ROW NUM="4"/></DATA>)",
    };
    std::vector<std::string> offsets;
    std::size_t next = 0;
    s.SetRequestHandler([&](const std::string& request) {
        xml::Document doc = xml::LoadXMLDocument(request);
        offsets.push_back(doc.documentElement().getAttribute("offset"));
        return replies.at(next++);
    });
    TNDataSet view;
    view.SetDataStore(&s);
    view.Open();
    ASSERT_EQ(s.GetRecordCount(), 2);
    const std::string before = Xml(s);
    const std::int64_t firstId = s.GetRowID(0), secondId = s.GetRowID(1);

    EXPECT_THROW(s.FetchNextPacket(), EIndexViolation); // 1 is there already
    EXPECT_EQ(Xml(s), before);
    EXPECT_THROW(s.FetchNextPacket(), EIndexViolation); // 3 twice in the packet
    EXPECT_EQ(Xml(s), before);
    EXPECT_EQ(s.GetRowID(0), firstId);
    EXPECT_EQ(s.GetRowID(1), secondId);
    EXPECT_EQ(view.RecordCount(), 2);
    EXPECT_TRUE(s.HasMore());

    EXPECT_TRUE(s.FetchNextPacket());
    EXPECT_EQ(offsets, (std::vector<std::string>{"0", "2", "2", "2"}));
    ASSERT_EQ(s.GetRecordCount(), 4);
    EXPECT_EQ(view.RecordCount(), 4);
    EXPECT_FALSE(s.HasMore());
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 4; ++i) {
        int index = -1;
        EXPECT_TRUE(s.GetByRowID(s.GetRowID(i), index));
        EXPECT_EQ(index, i);
        ids.push_back(s.GetRowID(i));
    }
    EXPECT_TRUE(ids[0] < ids[1] && ids[1] < ids[2] && ids[2] < ids[3]);
}

// Lookups write their values into the store's text storage; those texts
// once stayed there for good, so that a view with a range over a text key
// grew the store on every change.
TEST(NDataStoreFuzzFindings, LookupTextsDoNotStayInTheStore)
{
    TNDataStore s;
    s.AddField("NAME", ftString);
    s.AddIndex("BYNAME", "NAME");
    s.AddRow({Variant("a")});
    const std::string probe(200000, 'x');
    for (int i = 0; i < 200; ++i) { // 40 MB of lookup texts
        int index = -1;
        EXPECT_FALSE(s.FindKey("BYNAME", {Variant(probe)}, index));
    }
    s.SetValue(0, 0, Variant("b")); // a change compacts what is garbage
    EXPECT_LT(s.MemoryUsage(), std::size_t(16) << 20);
    EXPECT_EQ(s.GetAsString(0, 0), "b");
}

// A key the rows break is refused with the key before kept: it was once
// dropped first, so that the store went on without any key.
TEST(NDataStoreFuzzFindings, ARefusedKeyKeepsTheKeyBefore)
{
    TNDataStore s;
    s.AddField("NUM", ftInteger);
    s.AddField("NAME", ftString);
    s.SetKeyFields("NUM");
    Put(s, R"(<DATA><ROW NUM="1" NAME="a"/><ROW NUM="2" NAME="a"/></DATA>)");

    EXPECT_THROW(s.SetKeyFields("NAME"), EIndexViolation);
    EXPECT_THROW(s.SetKeyFields("NOPE"), EDataStoreError);
    EXPECT_EQ(s.KeyFields(), "NUM");
    ASSERT_NE(s.FindIndex("KEY"), nullptr);
    EXPECT_EQ(s.FindIndex("KEY")->FieldNames(), "NUM");
    EXPECT_EQ(s.FindIndex("KEY")->Count(), 2u);
    EXPECT_THROW(AddRow(s, R"(<ROW NUM="1"/>)"), EIndexViolation);

    s.SetKeyFields("NUM;NAME");
    EXPECT_EQ(s.FindIndex("KEY")->FieldNames(), "NUM;NAME");
    EXPECT_EQ(AddRow(s, R"(<ROW NUM="1" NAME="b"/>)"), 2);
    s.SetKeyFields("");
    EXPECT_EQ(s.FindIndex("KEY"), nullptr);
    EXPECT_EQ(s.KeyFields(), "");
}

// A view ordered by fields for which the store must build an index on the
// fly keeps every row once: the index is made in the middle of the view's
// own rebuild (after the key it ordered by went away, or while a filter looks
// a value up in another view), and that must not start a second rebuild
// whose rows the first one then appends again.
TEST(NDataStoreFuzzFindings, ViewsKeepEachRowOnceWhenTheirIndexIsMadeOnTheFly)
{
    struct Keyed {
        TNDataStore Store;
        TNDataSet View, Other;
        Keyed()
        {
            Store.AddField("NAME", ftString, 20);
            Store.AddField("NUM", ftInteger);
            Store.SetKeyFields("NAME");
            Store.Open();
            View.SetDataStore(&Store);
            View.Open();
            Other.SetDataStore(&Store);
            Other.Open();
            Store.AddRow({Variant("b"), Variant(2)});
            Store.AddRow({Variant("a"), Variant(1)});
        }
        std::vector<std::string> Names(TNDataSet& ds)
        {
            std::vector<std::string> out;
            for (int i = 0; i < ds.RecordCount(); ++i)
                out.push_back(ds.DisplayTextAt(i, ds.FieldByName("NAME")));
            return out;
        }
    };
    const std::vector<std::string> ordered{"a", "b"};
    {
        SCOPED_TRACE("the key the view ordered by changes");
        Keyed k;
        k.View.SetIndexFields("NAME");
        k.Other.SetIndexFields("NAME");
        k.Store.SetKeyFields("NUM");
        EXPECT_EQ(k.Names(k.View), ordered);
        EXPECT_EQ(k.Names(k.Other), ordered);
        k.Store.AddRow({Variant("c"), Variant(3)});
        EXPECT_EQ(k.Names(k.View), (std::vector<std::string>{"a", "b", "c"}));
        k.View.SoftRefresh();
        EXPECT_EQ(k.Names(k.View), (std::vector<std::string>{"a", "b", "c"}));
    }
    {
        SCOPED_TRACE("a filter looks a value up without regard to case");
        Keyed k;
        k.View.SetIndexFields("NAME");
        k.View.SetOnFilter([&k](TNDataStore&, int, bool& accept) {
            accept = k.Other.Locate("NAME", Variant("A"), loCaseInsensitive);
        });
        EXPECT_EQ(k.Names(k.View), ordered);
        k.Store.AddRow({Variant("c"), Variant(3)});
        EXPECT_EQ(k.Names(k.View), (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_EQ(k.Names(k.Other), (std::vector<std::string>{"b", "a", "c"}));
    }
}

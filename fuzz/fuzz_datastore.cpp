// The data store where outside input enters it: XML rows (whole loads,
// single rows, updates), values as text and as variants, and a view over the
// store with a filter, a range and searches. An input is a schema choice (a
// unique index, a composite index, a violation handler) followed by steps.
// After every step:
//  - a refused step (an exception of the kernel) left the store as it was;
//  - row IDs are positive and unique, and each finds its row;
//  - every index holds each row once, in order; a unique index never holds
//    two equal keys without Null;
//  - the view holds exactly the rows a fresh rebuild gives, in that order;
// and from time to time the XML the store writes loads back into an equal
// store.
#include "platform/nucpack/NDataSet.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/nucpack/NDText.h"
#include "platform/rtl/StrUtils.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <pugixml.hpp>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace nucpack;
using rtl::Variant;

// Aborts instead of throwing: the main loop takes an rtl::Exception for an ordinary refusal, so a
// thrown failure could go unnoticed.
[[noreturn]] void Fail(const char* what, const std::string& detail = {})
{
    std::fprintf(stderr, "fuzz_datastore: %s %s\n", what, detail.c_str());
    std::abort();
}

struct TFieldSpec {
    const char* Name;
    const char* OtherCase; // the same name as another sender may spell it
    TNFieldType Type;
};

// Build adds the fields in this order, so a position here is also the field index in every store
// the harness builds.
const TFieldSpec FieldSpecs[] = {
    {"NAME", "name", ftString}, {"NUM", "Num", ftInteger},      {"BIG", "big", ftLargeint},
    {"RATE", "rate", ftFloat},  {"SUM", "Sum", ftCurrency},     {"FLAG", "flag", ftBoolean},
    {"DAY", "day", ftDate},     {"STAMP", "Stamp", ftDateTime}, {"ПРИМЕЧАНИЕ", "примечание", ftMemo},
};
constexpr int FieldTotal = sizeof FieldSpecs / sizeof FieldSpecs[0];
// Positions in FieldSpecs; they must follow any reordering of that table, since StoreFilter reads
// FLAG and NUM through them.
constexpr int NameField = 0, NumField = 1, FlagField = 5;

const char* const UniqueKeys[] = {"NUM", "NAME", "BIG;DAY", "SUM", "STAMP", "DAY", "RATE", "FLAG;NAME", "ПРИМЕЧАНИЕ"};
const char* const CompositeKeys[] = {"NAME;STAMP", "FLAG;RATE;SUM", "DAY;NUM", "ПРИМЕЧАНИЕ;BIG", "NUM;NAME"};
// Used both as field lists for Locate and as sort fields for SetIndexFields, so a list need not
// match an index the store has.
const char* const SearchFields[] = {"NAME", "NUM", "NAME;NUM", "DAY", "SUM;FLAG", "STAMP", "RATE", "BIG;DAY"};

// Values chosen at borders: 2147483647 and 2147483648 lie on either side of the 32-bit limit,
// 29.02.2021 is no date, and "\xD0" is an unfinished UTF-8 character. ValueText writes samples
// into attributes unescaped, so a sample with a bare quote would end its attribute early.
const char* const Samples[] = {
    "",
    " ",
    "0",
    "1",
    "-1",
    "12",
    " 7 ",
    "+5",
    "--5",
    "-+5",
    "+-5",
    "--5e0",
    "12.0",
    "12.5",
    "1,5",
    "1e3",
    "-2.5E-3",
    "1e19",
    "-1e19",
    "1e300",
    "9223372036854775807",
    "-9223372036854775808",
    "9223372036854775808",
    "9223372036854775807.0",
    "-9223372036854775808.0",
    "2147483647",
    "2147483648",
    "-2147483649",
    "99999999999999999999999",
    "1e308",
    "1e309",
    "-0",
    "0.00005",
    "0.00015",
    "922337203685477.5807",
    "922337203685477.5808",
    "-922337203685477.5808",
    "92233720368547",
    "9.2e14",
    "-9.2e14",
    "9.3e14",
    "1e-320",
    "nan",
    "inf",
    "0x10",
    "true",
    "FALSE",
    "yes",
    "01.01.2020",
    "29.02.2020",
    "29.02.2021",
    "31.12.9999",
    "31.12.9999 23:59:59",
    "01.01.0001",
    "00.01.2020",
    "1.1.2020",
    "01.01.2020 10:30",
    "01.01.2020 23:59:59",
    "01.01.2020 24:00",
    "2020-02-29",
    "2020-02-29T12:00:00",
    "2020-02-29 12:00:00.999",
    "2020-13-01",
    "0000-01-01",
    "30.12.1899",
    "30.12.1899 00:00:01",
    "29.12.1899 12:00",
    "Привет",
    "привет",
    "ПРИВЕТ",
    "ёлка",
    "Ёлка",
    "ß",
    "İ",
    "ǅ",
    "ﬃ",
    "&amp;&lt;&gt;&quot;",
    "&#10;&#13;&#9;",
    "&#1;",
    "&#x1F600;",
    "\xD0",
    "\xFF\xFE",
    "a\tb",
    "Ab",
    "aB",
    "AB",
};
constexpr int SampleTotal = sizeof Samples / sizeof Samples[0];

// Makes raw bytes fit between double quotes in an attribute. A zero byte has no form in XML and
// becomes a question mark; other control bytes and broken UTF-8 pass through, for the parser and
// the store to deal with.
std::string Escaped(const std::string& raw)
{
    std::string out;
    for (char c : raw) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '"': out += "&quot;"; break;
        case '\0': out += '?'; break;
        default: out += c;
        }
    }
    return out;
}

// Attribute text: a sample (entities as written) or raw fuzz text.
std::string ValueText(FuzzedDataProvider& in)
{
    // One draw in four gives raw bytes, the others a sample. Once the input is used up, draws
    // return their lowest value, so this branch is taken with an empty string.
    if (in.ConsumeIntegralInRange(0, 3) == 0)
        return Escaped(in.ConsumeRandomLengthString(12));
    return Samples[in.ConsumeIntegralInRange(0, SampleTotal - 1)];
}

// The same as plain text (what a value reaches the store as).
std::string PlainText(FuzzedDataProvider& in)
{
    // Nothing is escaped here, so a sample such as "&#10;" reaches the store as those five
    // characters, while through ValueText the XML parser turns it into a line feed.
    if (in.ConsumeIntegralInRange(0, 3) == 0) {
        std::string s = in.ConsumeRandomLengthString(12);
        for (char& c : s)
            if (c == '\0')
                c = '?';
        return s;
    }
    return Samples[in.ConsumeIntegralInRange(0, SampleTotal - 1)];
}

std::string RowXml(FuzzedDataProvider& in)
{
    std::string row = "<ROW";
    // Names are drawn independently, so one row may carry the same attribute twice or a field
    // under both of its spellings.
    const int attributes = in.ConsumeIntegralInRange(0, 6);
    for (int a = 0; a < attributes; ++a) {
        // With nine fields pick runs from 0 to 10: 0 to 8 choose a field, 9 gives EXTRA, a name no
        // field has, and 10 gives ROWID, so a row can bring its own ID, repeated or not a number.
        const int pick = in.ConsumeIntegralInRange(0, FieldTotal + 1);
        std::string name;
        if (pick < FieldTotal)
            name = in.ConsumeBool() ? FieldSpecs[pick].Name : FieldSpecs[pick].OtherCase;
        else
            name = pick == FieldTotal ? "EXTRA" : "ROWID";
        row += ' ' + name + "=\"" + ValueText(in) + '"';
    }
    // One row in six has a child element and text inside, which itself carries a NUM attribute;
    // one in six is empty with an end tag; the rest close themselves.
    switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0: row += "><X NUM=\"1\"/>text</ROW>"; break;
    case 1: row += "></ROW>"; break;
    default: row += "/>";
    }
    return row;
}

std::string DataXml(FuzzedDataProvider& in, int maxRows)
{
    // The count is drawn apart from the rows that follow, so it is often wrong and may be -1.
    std::string text = "<DATA RECORD_COUNT=\"" + std::to_string(in.ConsumeIntegralInRange(-1, 50)) + "\">";
    const int rows = in.ConsumeIntegralInRange(0, maxRows);
    for (int r = 0; r < rows; ++r) {
        if (in.ConsumeIntegralInRange(0, 7) == 0)
            text += "<!-- c --> ";
        text += RowXml(in);
    }
    return text + "</DATA>";
}

// A reply of the server to a load: rows, an error, or no XML at all.
std::string ReplyXml(FuzzedDataProvider& in)
{
    // Three replies in ten are no usable data: an error element, raw text, or an element cut off
    // in the middle. The rest carry up to 12 rows.
    switch (in.ConsumeIntegralInRange(0, 9)) {
    case 0: return "<ERROR MESSAGE=\"Нет доступа\"/>";
    case 1: return Escaped(in.ConsumeRandomLengthString(8));
    case 2: return "<DATA><ROW NUM=\"1\"";
    default: return DataXml(in, 12);
    }
}

Variant AnyVariant(FuzzedDataProvider& in)
{
    // Shared by the double and the date cases, so each date is also tried as a plain number. -0.0
    // is there because it equals 0.0 in a comparison but has other bits, which SameValue tells
    // apart.
    static const double Doubles[] = {0.5,       -0.0,      1e300,  -1e300,   3e15, 2958466.0, 2958465.99999,
                                     -693594.0, -693595.0, 1e-310, 43831.75, 1e19, -9.3e18,   2147483648.0};
    switch (in.ConsumeIntegralInRange(0, 8)) {
    case 0: return Variant::Null();
    case 1: return Variant(PlainText(in));
    case 2: return Variant(static_cast<long long>(in.ConsumeIntegral<std::int64_t>()));
    // Any 64-bit pattern becomes a double, so NaN, the infinities and denormal numbers turn up as
    // well.
    case 3: return Variant(std::bit_cast<double>(in.ConsumeIntegral<std::uint64_t>()));
    case 4: return Variant(Doubles[in.ConsumeIntegralInRange<std::size_t>(0, std::size(Doubles) - 1)]);
    case 5: return Variant(in.ConsumeBool());
    case 6: return Variant(rtl::Currency::FromRaw(in.ConsumeIntegral<std::int64_t>()));
    case 7: return Variant::Date(Doubles[in.ConsumeIntegralInRange<std::size_t>(0, std::size(Doubles) - 1)]);
    // Only seven values, so that equal keys, index violations and successful searches happen
    // often; full-range integers would seldom meet.
    default: return Variant(static_cast<long long>(in.ConsumeIntegralInRange<int>(-3, 3)));
    }
}

// Raw format without a declaration adds no layout, so equal documents give equal text and can be
// compared as strings.
std::string Serialize(const pugi::xml_document& doc)
{
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

std::string XmlOf(const TNDataStore& store)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("DATA");
    store.GetXMLData(root, "ROW");
    return Serialize(doc);
}

// Everything a refused step must leave alone.
std::string Snapshot(const TNDataStore& store)
{
    // Row IDs, key fields and index definitions are added to the XML, so a refused step that
    // renumbered rows or lost an index is noticed even when the values are the same. The view is
    // not part of it.
    std::string s = XmlOf(store);
    for (int i = 0; i < store.GetRecordCount(); ++i)
        s += '|' + std::to_string(store.GetRowID(i));
    s += "|key " + store.KeyFields();
    for (int x = 0; x < store.IndexCount(); ++x)
        s += '|' + store.Indexes(x).Name() + ' ' + store.Indexes(x).FieldNames();
    return s;
}

// Stricter than equality of numbers: the types must match first, so an integer 1 differs from a
// double 1.0. Doubles and dates are compared by their bits, which lets a NaN equal itself and
// keeps -0.0 apart from 0.0.
bool SameValue(const Variant& a, const Variant& b)
{
    if (a.Type() != b.Type())
        return false;
    switch (a.Type()) {
    case rtl::VarType::Empty:
    case rtl::VarType::Null: return true;
    case rtl::VarType::Double:
    case rtl::VarType::Date:
        return std::bit_cast<std::uint64_t>(a.AsDouble()) == std::bit_cast<std::uint64_t>(b.AsDouble());
    case rtl::VarType::Currency: return a.AsCurrency().Value == b.AsCurrency().Value;
    case rtl::VarType::Int64: return a.AsInt64() == b.AsInt64();
    case rtl::VarType::Boolean: return a.AsBoolean() == b.AsBoolean();
    default: return a.AsString() == b.AsString();
    }
}

// The choices an input makes for its store. They are kept for the whole run because the checks
// build fresh stores from them, so they must describe the store as it is now; Step updates
// UniqueKey when it changes the key.
struct TSchema {
    int NameSize = 0;
    std::string UniqueKey;
    unsigned UniqueOptions = ixUnique;
    bool UseKeyFields = false;
    std::string CompositeKey;
    unsigned CompositeOptions = 0;
    std::string CompositeDesc;
    bool Server = false; // rows come from a provider (loads) as well
    int PacketSize = -1;
};

void Build(TNDataStore& store, const TSchema& schema)
{
    for (int f = 0; f < FieldTotal; ++f)
        store.AddField(FieldSpecs[f].Name, FieldSpecs[f].Type, f == NameField ? schema.NameSize : 0);
    // With key fields the unique index comes from SetKeyFields and UniqueOptions is not used;
    // otherwise it is the index UQ with these options.
    if (schema.UseKeyFields)
        store.SetKeyFields(schema.UniqueKey);
    else
        store.AddIndex("UQ", schema.UniqueKey, schema.UniqueOptions);
    store.AddIndex("MIX", schema.CompositeKey, schema.CompositeOptions, schema.CompositeDesc);
}

void CheckStore(const TNDataStore& store)
{
    const int n = store.GetRecordCount();
    std::set<std::int64_t> ids;
    std::set<TNRowHandle> handles;
    for (int i = 0; i < n; ++i) {
        const std::int64_t id = store.GetRowID(i);
        // insert reports false for an ID already seen, so a single pass over the rows finds
        // repeats.
        if (id <= 0 || !ids.insert(id).second)
            Fail("row ID not positive or repeated", std::to_string(id));
        int found = -1;
        if (!store.GetByRowID(id, found) || found != i)
            Fail("GetByRowID misses the row", std::to_string(id));
        const TNRowHandle h = store.HandleOf(i);
        // Position, handle and row ID must lead to one another in both directions, and no two rows
        // may share a handle. The index and view checks below rely on this, as they work with
        // handles only.
        if (!store.IsLiveHandle(h) || store.IndexOfHandle(h) != i || store.RowIdOfHandle(h) != id ||
            store.HandleOfRowID(id) != h || !handles.insert(h).second)
            Fail("row handle out of step with its row", std::to_string(i));
    }
    for (int x = 0; x < store.IndexCount(); ++x) {
        const TNIndex& ix = store.Indexes(x);
        // The count is tested on its own because the walk below only shows that the rows it meets
        // are in the store and not repeated, not that none is left out.
        if (ix.Count() != static_cast<std::size_t>(n))
            Fail("index does not hold every row", ix.Name());
        std::set<TNRowHandle> seen;
        std::set<std::string> keys;
        TNRowHandle prev = NoRowHandle;
        ix.ForEach([&](TNRowHandle h) {
            if (!handles.count(h) || !seen.insert(h).second)
                Fail("index holds a row that is not in the store, or twice", ix.Name());
            // Neighbours may compare equal, which is normal in an index that is not unique; only a
            // descent is an error.
            if (prev != NoRowHandle && ix.Compare(prev, h) > 0)
                Fail("index out of order", ix.Name());
            bool hasNull = false;
            std::string key;
            for (int f : ix.Fields()) {
                hasNull = hasNull || store.HandleIsNull(h, f);
                const std::string text = store.HandleAsString(h, f);
                // The separator keeps field borders in the key: without it "a" and "bc" would read
                // the same as "ab" and "c". The text is put in upper case when the index ignores
                // case, so that keys differing only in case count as equal.
                key += (ix.CaseInsensitive() ? nd::UpperText(text) : text) + '\x1f';
            }
            // A key with a Null in it may repeat even in a unique index, so both tests below leave
            // such keys out.
            if (ix.Unique() && !hasNull) {
                // Equality is tested in two ways: neighbours by the index's own Compare, and all
                // keys by their text in the set. The second finds duplicates that Compare takes
                // for different and so may have placed far apart.
                if (prev != NoRowHandle && ix.Compare(prev, h) == 0) {
                    bool prevNull = false;
                    for (int f : ix.Fields())
                        prevNull = prevNull || store.HandleIsNull(prev, f);
                    if (!prevNull)
                        Fail("unique index holds equal keys", ix.Name());
                }
                if (!keys.insert(key).second)
                    Fail("unique index holds keys that read the same", ix.Name() + " " + key);
            }
            prev = h;
            return true;
        });
    }
}

// The data set together with what its filters and the store's request handler read. The callbacks
// hold a reference to this object, so it must not move, and a change of these members reaches the
// set only with the next refresh or load.
struct TView {
    TNDataSet Set;
    int FilterMode = 0; // store filter: 0 all, 1 FLAG not false, 2 NUM even
    std::string Needle; // record filter (while Filtered): NAME holds it, any case
    std::string Reply;  // the server's answer to the next load

    bool StoreFilter(const TNDataStore& store, int row) const
    {
        switch (FilterMode) {
        // A row without a FLAG passes, while in the next mode a row without a NUM does not. The
        // remainder of a negative odd number is -1, so testing against 0 sorts negative numbers
        // rightly too.
        case 1: return store.IsNull(row, FlagField) || store.GetValue(row, FlagField).AsBoolean();
        case 2: return !store.IsNull(row, NumField) && store.GetValue(row, NumField).AsInt64() % 2 == 0;
        default: return true;
        }
    }
};

std::vector<TNRowHandle> ViewRows(const TNDataSet& set)
{
    std::vector<TNRowHandle> rows;
    for (int p = 0; p < set.RecordCount(); ++p)
        rows.push_back(set.HandleAt(p));
    return rows;
}

// The view as the store's notifications left it against a rebuild.
void CheckView(TView& view, const TNDataStore& store)
{
    TNDataSet& set = view.Set;
    if (!set.Active())
        return;
    // Taken before SoftRefresh below, which replaces the rows; read afterwards, the rebuild would
    // only be compared with itself.
    const std::vector<TNRowHandle> rows = ViewRows(set);
    for (TNRowHandle h : rows)
        if (!store.IsLiveHandle(h) || !view.StoreFilter(store, store.IndexOfHandle(h)))
            Fail("view holds a dead or filtered row");
    // Record numbers start at 1: with three rows the current one must be 1 to 3, and with no rows
    // it must not be above 0.
    if (set.RecNo() > set.RecordCount() || (set.RecordCount() > 0 && set.RecNo() < 1))
        Fail("view's current row out of range", std::to_string(set.RecNo()));
    set.SoftRefresh();
    if (ViewRows(set) != rows)
        Fail("view differs from its rebuild", std::to_string(rows.size()) + " vs " + std::to_string(set.RecordCount()));
}

// The XML the store writes loads into a fresh store of the same schema with
// the same values.
void CheckRoundTrip(const TNDataStore& store, const TSchema& schema)
{
    const std::string text = XmlOf(store);
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size()))
        Fail("store wrote XML that does not parse", text);
    TNDataStore copy;
    Build(copy, schema);
    try {
        copy.PutXMLData(doc.document_element());
    } catch (const rtl::Exception& e) {
        // The exception becomes a failure here, because inside a step the main loop would count it
        // as a refusal and go on.
        Fail("store's own XML refused", e.Message() + " in " + text);
    }
    if (copy.GetRecordCount() != store.GetRecordCount() || XmlOf(copy) != text)
        Fail("store's own XML loads back different", text);
    // Equal XML is not enough, since a value could come back with another type and still print the
    // same, so each value is also compared by type and content.
    for (int i = 0; i < store.GetRecordCount(); ++i)
        for (int f = 0; f < FieldTotal; ++f)
            if (!SameValue(copy.GetValue(i, f), store.GetValue(i, f)))
                Fail("value changes through the store's own XML",
                     std::string(FieldSpecs[f].Name) + " " + store.GetAsString(i, f) + " " +
                         rtl::VarToStr(store.GetValue(i, f)) + " -> " + rtl::VarToStr(copy.GetValue(i, f)));
    CheckStore(copy);
}

// A text loads into a fresh store as its parsed element does: the same rows
// or the same refusal.
void CheckTextLoad(const std::string& text, const TSchema& schema)
{
    TNDataStore fromTree, fromText;
    Build(fromTree, schema);
    Build(fromText, schema);
    // "-" stands for no error, so one comparison covers both outcomes: both loads succeed, or both
    // are refused with the same message.
    std::string treeError = "-", textError = "-";
    pugi::xml_document doc;
    // A document without a root element counts as not parsed, as there would be nothing to hand to
    // PutXMLData.
    const bool parsed = doc.load_buffer(text.data(), text.size()) && doc.document_element();
    if (parsed) {
        try {
            fromTree.PutXMLData(doc.document_element());
        } catch (const rtl::Exception& e) {
            treeError = e.Message();
        }
    }
    try {
        fromText.PutXMLText(text);
    } catch (const rtl::Exception& e) {
        textError = e.Message();
    }
    if (!parsed) {
        // Such a text must raise an error and also leave the store empty; either alone is not
        // enough.
        if (textError == "-" || fromText.GetRecordCount() != 0)
            Fail("text that does not parse was loaded", text);
        return;
    }
    // The rows are compared after a refusal as well, so a load that stops halfway must leave the
    // same content in both stores.
    if (textError != treeError || XmlOf(fromText) != XmlOf(fromTree))
        Fail("text loads other than its parsed element", text + "\n" + textError + " vs " + treeError);
}

// Zero to three values of any type, drawn without regard to the index in use, so a range may have
// too few or too many values, or values of the wrong kind.
TNRow KeyRow(FuzzedDataProvider& in)
{
    TNRow row;
    const int n = in.ConsumeIntegralInRange(0, 3);
    for (int i = 0; i < n; ++i)
        row.push_back(AnyVariant(in));
    return row;
}

// Runs one drawn operation. An rtl::Exception is let through on purpose: the caller takes it as a
// refusal and compares the store with its snapshot, so nothing here may swallow one.
void Step(FuzzedDataProvider& in, TNDataStore& store, TView& view, TSchema& schema)
{
    const int n = store.GetRecordCount();
    // One step beyond the rows at each end: with three rows it gives -1 to 3, of which only 0 to 2
    // exist.
    auto anyIndex = [&] { return in.ConsumeIntegralInRange(-1, n); };
    switch (in.ConsumeIntegralInRange(0, 16)) {
    case 0: {
        const std::string text = DataXml(in, 24);
        // Runs on stores of its own before the main store is touched, so both ways of loading are
        // compared even when the main store refuses the rows.
        CheckTextLoad(text, schema);
        pugi::xml_document doc;
        if (doc.load_buffer(text.data(), text.size()))
            store.PutXMLData(doc.document_element());
        break;
    }
    case 1:
    case 2: {
        const std::string text = RowXml(in);
        const bool replace = in.ConsumeBool();
        pugi::xml_document doc;
        if (doc.load_buffer(text.data(), text.size()))
            store.AddXMLRow(doc.document_element(), replace);
        break;
    }
    case 3: {
        const int index = anyIndex();
        const std::string text = RowXml(in);
        pugi::xml_document doc;
        if (doc.load_buffer(text.data(), text.size()))
            store.UpdateXMLRow(index, doc.document_element());
        break;
    }
    case 4: store.DeleteRow(anyIndex()); break;
    case 5: {
        const int index = anyIndex();
        const int field = in.ConsumeIntegralInRange(0, FieldTotal - 1);
        store.SetAsString(index, field, PlainText(in));
        break;
    }
    case 6: {
        const int index = anyIndex();
        const int field = in.ConsumeIntegralInRange(0, FieldTotal - 1);
        store.SetValue(index, field, AnyVariant(in));
        break;
    }
    case 7: {
        TNRow row;
        // Ends at the first false draw, so a row may have fewer values than the store has fields,
        // or none.
        for (int f = 0; f < FieldTotal && in.ConsumeBool(); ++f)
            row.push_back(AnyVariant(in));
        store.AddRow(row);
        break;
    }
    case 8: {
        // Half of the ranges have the same key at both ends, which narrows the view to a single
        // key.
        const TNRow low = KeyRow(in), high = in.ConsumeBool() ? low : KeyRow(in);
        view.Set.SetRange(low, high);
        break;
    }
    case 9: view.Set.CancelRange(); break;
    case 10: {
        const std::string fields = SearchFields[in.ConsumeIntegralInRange<std::size_t>(0, std::size(SearchFields) - 1)];
        const std::size_t count = rtl::SplitList(fields, ';').size();
        rtl::VariantArray values;
        for (std::size_t i = 0; i < count; ++i)
            values.push_back(AnyVariant(in));
        const unsigned options = in.ConsumeIntegralInRange(0u, 3u);
        // A search over one field takes the bare value; several fields take an array with one
        // value per field, in the order of the list.
        const Variant key = count == 1 ? values.front() : rtl::VarArrayOf(values);
        const bool found = view.Set.Locate(fields, key, options);
        // Only full matches are verified, since CompareValue compares whole values and a partial
        // key would differ from them. A search that finds nothing is not checked.
        if (found && (options & loPartialKey) == 0) {
            const TNRowHandle h = view.Set.CurrentHandle();
            const std::vector<std::string> names = rtl::SplitList(fields, ';');
            for (std::size_t i = 0; i < count; ++i)
                if (store.CompareValue(h, store.GetFieldIndex(names[i]), values[i], options & loCaseInsensitive) != 0)
                    Fail("Locate stopped on a row that does not match", fields);
        }
        break;
    }
    case 11: {
        view.FilterMode = in.ConsumeIntegralInRange(0, 2);
        // Kept in upper case because the record filter converts NAME to upper case before looking
        // for it.
        view.Needle =
            nd::UpperText(in.ConsumeBool() ? std::string(Samples[in.ConsumeIntegralInRange(0, SampleTotal - 1)])
                                           : in.ConsumeRandomLengthString(3));
        view.Set.SetFiltered(in.ConsumeBool());
        // The set cannot see that FilterMode or Needle changed; without this refresh CheckView
        // would report the old rows as a difference.
        view.Set.SoftRefresh();
        break;
    }
    case 12:
        switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0: view.Set.SetIndexName(""); break;
        // The unique index goes by KEY when it was made from key fields and by UQ when Build added
        // it by name.
        case 1: view.Set.SetIndexName(schema.UseKeyFields ? "KEY" : "UQ"); break;
        case 2: view.Set.SetIndexName("MIX"); break;
        default:
            view.Set.SetIndexFields(
                SearchFields[in.ConsumeIntegralInRange<std::size_t>(0, std::size(SearchFields) - 1)]);
        }
        break;
    case 13: {
        // An edit through the view: a value as typed, then Post.
        if (in.ConsumeBool() && !view.Set.IsEmpty())
            view.Set.Edit();
        else
            view.Set.Insert();
        try {
            // With no passes the edit or the new row is posted as it stands.
            for (int k = in.ConsumeIntegralInRange(0, 3); k > 0; --k)
                view.Set.FieldByName(FieldSpecs[in.ConsumeIntegralInRange(0, FieldTotal - 1)].Name)
                    .SetAsString(PlainText(in));
            view.Set.Post();
        } catch (...) {
            // Leaves the edit state before the exception goes on, so the next step and the view
            // check do not start in a half-finished edit.
            view.Set.Cancel();
            throw;
        }
        break;
    }
    case 14:
        // n counts the store's rows and the view may hold fewer, so record numbers below and above
        // its range are both tried.
        if (in.ConsumeBool())
            view.Set.SetRecNo(in.ConsumeIntegralInRange(0, n + 1));
        else if (schema.UseKeyFields) { // a key the rows may break (refused: the old key stays)
            const char* key = UniqueKeys[in.ConsumeIntegralInRange<std::size_t>(0, std::size(UniqueKeys) - 1)];
            store.SetKeyFields(key);
            // Set only after SetKeyFields has returned. When the key is refused, the exception
            // skips this line and the schema keeps the old key, as the store must; otherwise later
            // checks would build their copies with a key the store does not have.
            schema.UniqueKey = key;
        }
        break;
    case 15:
        // Without a provider there is no reply to load, so the draw is spent on a round trip
        // instead.
        if (!schema.Server) {
            CheckRoundTrip(store, schema);
            break;
        }
        // A load: the server's reply is the input's.
        view.Reply = ReplyXml(in);
        // All three calls go through the request handler, which returns the reply set just above.
        switch (in.ConsumeIntegralInRange(0, 2)) {
        case 0: store.FetchNextPacket(in.ConsumeBool()); break;
        case 1: store.Refresh(); break;
        default: store.Refetch();
        }
        break;
    default: CheckRoundTrip(store, schema);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    // The order of the draws below is the input's format: adding or moving one gives every saved
    // input another meaning.
    TSchema schema;
    schema.NameSize = in.ConsumeIntegralInRange(0, 8);
    schema.UniqueKey = UniqueKeys[in.ConsumeIntegralInRange<std::size_t>(0, std::size(UniqueKeys) - 1)];
    schema.UseKeyFields = in.ConsumeBool();
    if (in.ConsumeBool())
        schema.UniqueOptions |= ixCaseInsensitive;
    if (in.ConsumeBool())
        schema.UniqueOptions |= ixDescending;
    schema.CompositeKey = CompositeKeys[in.ConsumeIntegralInRange<std::size_t>(0, std::size(CompositeKeys) - 1)];
    // The unique bit is removed, so MIX may hold equal keys and violations can come only from the
    // first index.
    schema.CompositeOptions = in.ConsumeIntegralInRange(0u, 7u) & ~unsigned(ixUnique);
    // Only the last field is made descending, so "FLAG;RATE;SUM" sorts FLAG and RATE upwards and
    // SUM downwards.
    if (in.ConsumeBool())
        schema.CompositeDesc = rtl::SplitList(schema.CompositeKey, ';').back();
    const int violationMode = in.ConsumeIntegralInRange(0, 2);
    schema.Server = in.ConsumeBool();
    schema.PacketSize = in.ConsumeBool() ? -1 : in.ConsumeIntegralInRange(1, 4);

    // Declared before the view, so that the view's data set, which points at the store, is
    // destroyed while the store still exists.
    TNDataStore store;
    Build(store, schema);
    // Mode 0 leaves the violation as it came, mode 1 marks it handled, and mode 2 only replaces
    // the message.
    store.OnIndexViolation = [violationMode](TNDataStore&, const TNIndex&, const TNRow&, std::string& message,
                                             bool& handled) {
        if (violationMode == 1)
            handled = true;
        else if (violationMode == 2)
            message = "Такая запись уже есть";
    };
    TView view;
    if (schema.Server) {
        store.SetProviderName("FUZZ");
        store.SetPacketSize(schema.PacketSize);
        // Reads the reply at the time of the call, so a step changes the server's answer just by
        // assigning view.Reply. The first reply must be in place before Open below asks for it.
        store.SetRequestHandler([&view](const std::string&) { return view.Reply; });
        view.Reply = ReplyXml(in);
    }
    try {
        store.Open();
    } catch (const rtl::Exception&) {
        // A refused first load must leave the store closed and empty. The run then goes on, so the
        // steps are also tried on a closed store.
        if (store.Active() || store.GetRecordCount() != 0)
            Fail("a refused first load left rows");
    }

    view.Set.SetOnFilter([&view](TNDataStore& s, int row, bool& accept) { accept = view.StoreFilter(s, row); });
    view.Set.OnFilterRecord = [&view](TNDataSet* set, bool& accept) {
        accept = nd::UpperText(set->FieldByName("NAME").AsString()).find(view.Needle) != std::string::npos;
    };
    view.Set.SetDataStore(&store);

    // At most 48 steps. It also stops when the input is used up, since further draws would only
    // repeat operation 0 with the lowest values.
    for (int steps = 0; steps < 48 && in.remaining_bytes() > 0; ++steps) {
        const std::string before = Snapshot(store);
        try {
            Step(in, store, view, schema);
        } catch (const rtl::Exception&) {
            if (Snapshot(store) != before)
                Fail("refused step changed the store", before + "\n -> " + Snapshot(store));
        }
        // Both checks run after accepted and refused steps alike, so damage is reported at the
        // step that caused it.
        CheckStore(store);
        CheckView(view, store);
    }
    CheckRoundTrip(store, schema);
    return 0;
}

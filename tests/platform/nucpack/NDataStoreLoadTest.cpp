// Loads of a store from the server, through a kernel that answers DATASTORE
// requests from a table of rows.
#include "platform/nucpack/NDataSet.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/nucpack/NucXML.h"
#include "platform/xml/XmlDom.h"
#include "tests/support/FakeKernel.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace nucpack;
using rtl::Variant;

namespace {

// A server that knows one provider, ITEMS: rows ID, PARENT_ID, NAME, the
// PARENT_ID parameter picking the children of one row, loaded in packets.
struct TItemsServer {
    // Parent 0 stands for a row without a parent: Load then writes no PARENT_ID attribute at all
    // instead of a zero.
    struct Rec {
        int Id;
        int Parent;
        std::string Name;
    };
    std::vector<Rec> Rows;

    // Answers one load in two steps: the rows that pass the PARENT_ID parameter are collected
    // first, then the packet is cut out of that list, so that offsets count matching rows and not
    // rows of the table.
    std::string Load(const xml::Element& e) const
    {
        if (e.getAttribute("action") != "load")
            throw rtl::Exception("unknown request");
        // An absent parameter and one with an empty value both leave this text empty, and then
        // every row matches. Parameters of other names are ignored.
        std::string parent;
        for (const xml::Element& p : e.childNodes())
            if (p.getAttribute("NAME") == "PARENT_ID")
                parent = p.getAttribute("VALUE");
        std::vector<const Rec*> match;
        for (const Rec& r : Rows)
            if (parent.empty() || std::to_string(r.Parent) == parent)
                match.push_back(&r);
        // Both attributes must be in the request as numbers: std::stol throws on an empty text. A
        // negative size means no limit.
        const long size = std::stol(e.getAttribute("packet_size"));
        const long offset = std::stol(e.getAttribute("offset"));
        xml::Document out;
        xml::Element data = out.appendChild(out.createElement("DATA"));
        // The count is that of all matching rows and not of this packet: with 250 matches and
        // packets of 100 each reply says 250, which is how a store can tell that more is to come.
        data.setAttribute("RECORD_COUNT", std::to_string(match.size()));
        // With 250 matches, size 100 and offset 200 the loop stops at the end of the list after 50
        // rows. An offset at or past the end gives a DATA element without rows.
        for (long i = offset; i < static_cast<long>(match.size()) && (size < 0 || i < offset + size); ++i) {
            const Rec& r = *match[static_cast<std::size_t>(i)];
            xml::Element row = data.appendChild(out.createElement("ROW"));
            row.setAttribute("ID", std::to_string(r.Id));
            if (r.Parent)
                row.setAttribute("PARENT_ID", std::to_string(r.Parent));
            row.setAttribute("NAME", r.Name);
        }
        return data.xml();
    }
};

// Members are destroyed in reverse order, so the store goes first, then the scope, the kernel and
// the server. Keep this order: the kernel's answer reaches into Server, and the scope holds a
// pointer to Kernel.
class NDataStoreLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        // IDs run from 1 to 250, so Rows[i] has ID i + 1. Odd IDs get parent 1 and even ones
        // parent 2, which makes 125 children for each.
        for (int i = 1; i <= 250; ++i)
            Server.Rows.push_back({i, i % 2 ? 1 : 2, "row " + std::to_string(i)});
        // The answer reads Server at the time of each request, so a test that changes Server.Rows
        // sees the change with the next load.
        Kernel.Answers["DATASTORE/ITEMS"] = [this](const xml::Element& e) { return Server.Load(e); };
        Store.AddField("ID", ftLargeint);
        Store.AddField("PARENT_ID", ftLargeint);
        Store.AddField("NAME", ftString, 100);
        Store.SetKeyFields("ID");
        Store.SetProviderName("ITEMS");
    }
    TItemsServer Server;
    testfakes::TFakeKernel Kernel;
    TKernelScope Scope{&Kernel};
    TNDataStore Store;
};

} // namespace

// 250 rows in packets of 100 come as 100, 100 and 50. The store stops by the count told by the
// server, without a further request that would return nothing.
TEST_F(NDataStoreLoad, PagesComeOneByOneUntilRecordCount)
{
    Store.SetPacketSize(100);
    Store.Open();
    EXPECT_TRUE(Store.Active());
    EXPECT_EQ(Store.GetRecordCount(), 100);
    EXPECT_EQ(Store.ServerRecordCount(), 250);
    EXPECT_EQ(Store.GetHeadValue("RECORD_COUNT").AsString(), "250");
    EXPECT_TRUE(Store.HasMore());
    EXPECT_TRUE(Store.FetchNextPacket());
    EXPECT_EQ(Store.GetRecordCount(), 200);
    EXPECT_TRUE(Store.FetchNextPacket());
    EXPECT_EQ(Store.GetRecordCount(), 250);
    EXPECT_FALSE(Store.HasMore());
    // With nothing left to load the call returns false and sends nothing, which the three requests
    // counted below confirm.
    EXPECT_FALSE(Store.FetchNextPacket());
    ASSERT_EQ(Kernel.Requests.size(), 3u);
    EXPECT_EQ(Kernel.Requests[0], R"(<DATASTORE action="load" provider="ITEMS" packet_size="100" offset="0"/>)");
    // The offset of a packet is the number of rows loaded before it: 0, 100, then 200.
    EXPECT_NE(Kernel.Requests[2].find("offset=\"200\""), std::string::npos);
    EXPECT_EQ(Store.GetAsString(249, "NAME"), "row 250");
    // Opening again does nothing; closing drops the rows.
    Store.Open();
    EXPECT_EQ(Kernel.Requests.size(), 3u);
    Store.Close();
    EXPECT_EQ(Store.GetRecordCount(), 0);
    EXPECT_FALSE(Store.HasMore());
}

// The 125 children of parent 2 come in packets of 50, 50 and 25, hence three requests. FetchAll is
// called on a store that was not opened, so it makes the first load too.
TEST_F(NDataStoreLoad, ParametersTravelAndFetchAllLoadsTheRest)
{
    Store.SetPacketSize(50);
    Store.GetParam("PARENT_ID").SetValue(Variant(2));
    // Asking for a parameter is enough to create it, and it travels with an empty value even
    // though nothing was set.
    Store.GetParam("EMPTY");
    Store.FetchAll();
    EXPECT_EQ(Store.GetRecordCount(), 125);
    EXPECT_NE(Kernel.Requests[0].find(R"(<PARAM NAME="PARENT_ID" VALUE="2"/>)"), std::string::npos);
    EXPECT_NE(Kernel.Requests[0].find(R"(<PARAM NAME="EMPTY" VALUE=""/>)"), std::string::npos);
    EXPECT_EQ(Kernel.Requests.size(), 3u);
    // The addresses are compared, so a name in another case must find the very same parameter and
    // not create a second one.
    EXPECT_EQ(&Store.GetParam("parent_id"), Store.Params().FindParam("PARENT_ID"));
}

// Refresh asks for as many rows as are loaded in a single request from offset 0, and a row found
// again by its key keeps its row ID. Refetch forgets both the number of rows and their IDs.
TEST_F(NDataStoreLoad, RefreshReloadsTheLoadedRowsKeepingRowIds)
{
    Store.SetPacketSize(100);
    Store.Open();
    Store.FetchNextPacket();
    int index = -1;
    ASSERT_TRUE(Store.FindKey("KEY", {Variant(150)}, index));
    const std::int64_t rowId = Store.GetRowID(index);
    // Rows[149] is the row with ID 150. It has to be changed before the erase below, which moves
    // every later row down by one.
    Server.Rows[149].Name = "changed on the server";
    Server.Rows.erase(Server.Rows.begin()); // ID 1 is gone
    Store.Refresh();
    // The server has 249 rows left and 200 are asked for, so the store now holds IDs 2 to 201.
    EXPECT_EQ(Store.GetRecordCount(), 200);
    EXPECT_NE(Kernel.Requests.back().find("packet_size=\"200\" offset=\"0\""), std::string::npos);
    ASSERT_TRUE(Store.GetByRowID(rowId, index));
    EXPECT_EQ(Store.GetAsString(index, "NAME"), "changed on the server");
    EXPECT_FALSE(Store.FindKey("KEY", {Variant(1)}, index));

    // Refetch starts over with new row IDs and one packet.
    Store.Refetch();
    // One packet holds IDs 2 to 101, so the row with ID 150 is not among them; its old row ID must
    // not lead to some other row either.
    EXPECT_EQ(Store.GetRecordCount(), 100);
    EXPECT_FALSE(Store.GetByRowID(rowId, index));

    // With everything loaded, FetchNextPacket(true) reloads.
    Server.Rows.resize(10);
    // Ten rows are fewer than one packet of 100, so a single request loads everything and HasMore
    // turns false.
    Store.Refetch();
    EXPECT_FALSE(Store.HasMore());
    Server.Rows[0].Name = "again";
    EXPECT_TRUE(Store.FetchNextPacket(true));
    EXPECT_EQ(Store.GetAsString(0, "NAME"), "again");
}

// An ERROR element as reply is raised as an exception with its message. A refresh that fails so
// keeps the rows it was to replace, and a store whose first load fails stays closed.
TEST_F(NDataStoreLoad, ServerErrorsLeaveTheRowsAlone)
{
    // No packet size is set here, and all 250 rows come with the opening.
    Store.Open();
    EXPECT_EQ(Store.GetRecordCount(), 250);
    // The server's error comes as its reply.
    Kernel.Answer("DATASTORE/ITEMS", R"(<ERROR MESSAGE="Нет доступа"/>)");
    try {
        Store.Refresh();
        FAIL() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Нет доступа");
    }
    EXPECT_EQ(Store.GetRecordCount(), 250);

    TNDataStore other;
    other.SetProviderName("ITEMS");
    EXPECT_THROW(other.Open(), rtl::Exception);
    EXPECT_FALSE(other.Active());
}

// Without a provider name there is nobody to ask: Open makes the store active and Refresh does
// nothing towards the kernel.
TEST_F(NDataStoreLoad, AStoreOfItsOwnRowsOpensWithoutARequest)
{
    TNDataStore local;
    local.AddField("ID", ftInteger);
    local.Open();
    EXPECT_TRUE(local.Active());
    local.Refresh();
    EXPECT_TRUE(Kernel.Requests.empty());
}

// The view stands on the last of 100 rows when the second packet adds 100 more. Comparing the row
// ID shows that it stays on that row and does not move to the new last one.
TEST_F(NDataStoreLoad, ADataSetOpensItsStoreAndFollowsPackets)
{
    Store.SetPacketSize(100);
    TNDataSet ds;
    ds.SetDataStore(&Store);
    ds.Open();
    EXPECT_EQ(ds.RecordCount(), 100);
    ds.Last();
    const std::int64_t id = ds.GetRowID();
    Store.FetchNextPacket();
    EXPECT_EQ(ds.RecordCount(), 200);
    EXPECT_EQ(ds.GetRowID(), id);
}

namespace {

// The same kernel with the row form: the script's reply handed over row by
// row (each row element's text), the count first when `TellCount`.
class TRowKernel : public testfakes::TFakeKernel, public host::IRowKernel {
public:
    bool TellCount = true;
    // Counts the rows handed over, so that a test can tell that the row form was really used.
    int RowCalls = 0;

    // The row form is offered by answering for its interface ID. The cast is needed because the
    // class has two bases: through void* the caller must get the address of the IRowKernel part,
    // not of the whole object.
    com::HRESULT QueryInterface(com::REFIID riid, void** ppv) override
    {
        if (ppv && riid == host::IID_IRowKernel) {
            *ppv = static_cast<host::IRowKernel*>(this);
            return com::S_OK;
        }
        return TFakeKernel::QueryInterface(riid, ppv);
    }
    // The test owns the kernel as a local variable, so references are not counted and a release
    // deletes nothing.
    com::ULONG AddRef() override { return 1; }
    com::ULONG Release() override { return 1; }

    // The reply is taken from ExecXML, so scripted answers and refusals act the same in both
    // forms. A refusal returns before the sink has been told anything.
    com::HRESULT ExecXMLRows(const std::string& request, host::IXMLRowSink* sink, std::string* head) override
    {
        std::string reply;
        const com::HRESULT hr = ExecXML(request, &reply);
        if (com::FAILED(hr))
            return hr;
        xml::Document doc;
        if (!doc.loadXML(reply))
            return com::E_FAIL;
        xml::Element root = doc.documentElement();
        // The children are taken into a list of their own first, because the loop below removes
        // them from the root while it goes through them.
        std::vector<xml::Element> rows = root.childNodes();
        if (TellCount)
            sink->Expect(rows.size());
        // Each row is removed once it is handed over, so what remains of the root at the end is
        // the head: the DATA element with its attributes and no rows.
        for (xml::Element& row : rows) {
            ++RowCalls;
            const std::string text = row.xml();
            // False from the sink means that it takes no more rows; the load then ends as failed
            // and no head is given.
            if (!sink->Row(text.data(), text.size()))
                return com::E_FAIL;
            root.removeChild(row);
        }
        *head = root.xml();
        return com::S_OK;
    }
};

// The row ID is part of each text, so that equal lists mean the same rows in the same order under
// the same IDs, not just the same values.
std::vector<std::string> StoreTexts(const TNDataStore& store)
{
    std::vector<std::string> out;
    for (int i = 0; i < store.GetRecordCount(); ++i)
        out.push_back(store.GetAsString(i, "ID") + "|" + store.GetAsString(i, "PARENT_ID") + "|" +
                      store.GetAsString(i, "NAME") + "|" + std::to_string(store.GetRowID(i)));
    return out;
}

} // namespace

TEST_F(NDataStoreLoad, RowFormLoadsWhatTheTextLoads)
{
    // The same loads (whole, in packets, refreshed, with a parameter)
    // through the text and through the row form keep the same rows.
    Server.Rows[7].Name = "«кавычки» & <угол> \"двойные\"";
    for (bool tellCount : {true, false}) {
        SCOPED_TRACE(tellCount ? "count told" : "count not told");
        TRowKernel rowKernel;
        rowKernel.TellCount = tellCount;
        // The copied answers still call the fixture's server, so both kernels serve the same rows.
        rowKernel.Answers = Kernel.Answers;
        // Takes the rows after four steps: 100 after opening, 200 after the next packet, 200 after
        // the refresh, and 125 once the parameter picks parent 2 without a packet limit. The row
        // with the special characters has ID 8 and so is in all four.
        auto run = [&](TNDataStore& store) {
            std::vector<std::vector<std::string>> seen;
            store.SetPacketSize(100);
            store.Open();
            seen.push_back(StoreTexts(store));
            store.FetchNextPacket();
            seen.push_back(StoreTexts(store));
            store.Refresh();
            seen.push_back(StoreTexts(store));
            store.GetParam("PARENT_ID").SetAsString("2");
            store.SetPacketSize(-1);
            store.Refresh();
            seen.push_back(StoreTexts(store));
            return seen;
        };
        auto make = [](TNDataStore& store) {
            store.AddField("ID", ftLargeint);
            store.AddField("PARENT_ID", ftLargeint);
            store.AddField("NAME", ftString, 100);
            store.SetKeyFields("ID");
            store.SetProviderName("ITEMS");
        };
        TNDataStore text, rows;
        make(text);
        make(rows);
        // This run has to come before the scope below: here the fixture's kernel is still the
        // current one, and it has only the text form.
        const auto byText = run(text);
        TKernelScope scope(&rowKernel);
        EXPECT_EQ(run(rows), byText);
        // Without this check the test would also pass if both stores had loaded through the text
        // form.
        EXPECT_GT(rowKernel.RowCalls, 0);
    }
}

TEST_F(NDataStoreLoad, RowFormRefusalsLeaveTheRowsAlone)
{
    TRowKernel rowKernel;
    rowKernel.Answers = Kernel.Answers;
    TKernelScope scope(&rowKernel);
    Store.Open();
    const auto before = StoreTexts(Store);
    ASSERT_EQ(before.size(), 250u);
    // A row whose value does not fit its field, in the middle of the rows.
    Server.Rows[120].Id = 0;
    // ID 0 serves as a mark: the real IDs start at 1 and no PARENT_ID is 0, so the six characters
    // ID="0" occur once in the reply. Replacing them gives a text that is no number.
    rowKernel.Answers["DATASTORE/ITEMS"] = [this](const xml::Element& e) {
        std::string text = Server.Load(e);
        const std::size_t at = text.find("ID=\"0\"");
        return text.replace(at, 6, "ID=\"x\"");
    };
    // 120 good rows come before the bad one, so the store has already been given part of the new
    // load when it refuses it.
    EXPECT_THROW(Store.Refresh(), rtl::EConvertError);
    EXPECT_EQ(StoreTexts(Store), before);
    // The server's refusal, with its message.
    rowKernel.Refuse("DATASTORE/ITEMS", "Нет доступа");
    try {
        Store.Refresh();
        FAIL() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Нет доступа");
    }
    EXPECT_EQ(StoreTexts(Store), before);
}

namespace {

// A kernel handing over the row texts it is given, as they are written.
class TTextRowKernel : public testfakes::TFakeKernel, public host::IRowKernel {
public:
    std::vector<std::string> Rows;
    std::optional<std::size_t> Told;      // the count told before the rows (their own by default)
    std::optional<std::size_t> ToldAgain; // a count told once more after 20000 rows
    std::size_t Together = 0;             // rows handed together (Rows), 0: one by one

    com::HRESULT QueryInterface(com::REFIID riid, void** ppv) override
    {
        if (ppv && riid == host::IID_IRowKernel) {
            *ppv = static_cast<host::IRowKernel*>(this);
            return com::S_OK;
        }
        return TFakeKernel::QueryInterface(riid, ppv);
    }
    com::ULONG AddRef() override { return 1; }
    com::ULONG Release() override { return 1; }

    // The request is not looked at: each load gives the full list, whatever packet or offset is
    // asked for.
    com::HRESULT ExecXMLRows(const std::string&, host::IXMLRowSink* sink, std::string* head) override
    {
        sink->Expect(Told.value_or(Rows.size()));
        std::string text;
        std::vector<std::size_t> ends;
        for (std::size_t i = 0; i < Rows.size(); ++i) {
            if (Together > 0) {
                // Rows handed together lie in one text without separators, and ends holds the
                // position just after each row: rows of 30 and 28 bytes give 30 and 58. The last
                // batch may be shorter: 70001 rows by 4999 make 14 full batches and one of 15.
                text += Rows[i];
                ends.push_back(text.size());
                if (ends.size() == Together || i + 1 == Rows.size()) {
                    if (!sink->Rows(text.data(), ends.data(), ends.size()))
                        return com::E_FAIL;
                    text.clear();
                    ends.clear();
                }
            } else if (!sink->Row(Rows[i].data(), Rows[i].size())) {
                return com::E_FAIL;
            }
            // Index 19999 is the 20000th row. In batches of 4999 the sink has 19996 rows by then,
            // and four more still wait in the text, so the new count arrives between two batches.
            if (i == 19999 && ToldAgain)
                sink->Expect(*ToldAgain);
        }
        *head = "<DATA RECORD_COUNT=\"" + std::to_string(Rows.size()) + "\"/>";
        return com::S_OK;
    }
};

// The field A-B.C is there because a hyphen and a dot are allowed in XML attribute names and must
// not end the name early.
void MakeTextStore(TNDataStore& store)
{
    store.AddField("ID", ftLargeint);
    store.AddField("NAME", ftString, 100);
    store.AddField("A-B.C", ftString, 100);
    store.AddField("AMOUNT", ftCurrency);
    store.SetKeyFields("ID");
    store.SetProviderName("ITEMS");
}

// The last part tells a NAME that is null from one that is empty, since the texts alone may not
// show the difference.
std::vector<std::string> AllTexts(const TNDataStore& store)
{
    std::vector<std::string> out;
    for (int i = 0; i < store.GetRecordCount(); ++i)
        out.push_back(store.GetAsString(i, "ID") + "|" + store.GetAsString(i, "NAME") + "|" +
                      store.GetAsString(i, "A-B.C") + "|" + store.GetAsString(i, "AMOUNT") + "|" +
                      (store.IsNull(i, store.FieldIndexByName("NAME")) ? "null" : "set"));
    return out;
}

} // namespace

TEST(NDataStoreRowTexts, EveryRowTextLoadsAsTheParserReadsIt)
{
    // Each case: the rows of one load as the server may write them. Loaded
    // row by row, they must give what the XML parser gives for the same
    // rows inside one element.
    const std::vector<std::vector<std::string>> cases = {
        {R"(<ROW ID="1" NAME="Школа № 1" AMOUNT="12.5"/>)", R"(<ROW ID="2" NAME="«Центр»"/>)"},
        {R"(<ROW ID='1' NAME='одинарные "внутри"'/>)", R"(<ROW ID="2" NAME="двойные 'внутри'"/>)"},
        {R"(  <ROW   ID = "1"	NAME =	'x' />  )", "<ROW\nID=\"2\"\r\nNAME=\"y\"/>\n"},
        {R"(<ROW ID="1" NAME="a &amp; b &lt;c&gt; &#1071; &#x44F; &quot;q&quot;"/>)"},
        {"<ROW ID=\"1\" NAME=\"строка\tс табуляцией\nи переводом\r\nстроки\"/>"},
        {R"(<ROW ID="1" NAME="a > b"/>)", R"(<ROW ID="2" NAME=""/>)", R"(<ROW ID="3"/>)",
         R"(<ROW ID="4" NAME="a < b"/>)"},
        {R"(<ROW ID="1" A-B.C="точка и дефис" NAME="n"/>)", R"(<ROW NAME="сдвиг" ID="2" UNKNOWN="u" A-B.C="z"/>)",
         R"(<ROW ID="3" OTHER="o" NAME="ещё сдвиг"/>)", R"(<ROW ID="4" NAME="n4" A-B.C="z4"/>)"},
        {R"(<ROW ID="1" NAME="a"/>)", R"(<ROW IDX="5" NAMES="b" ID="2" NAME="c"/>)", R"(<ROW I="6" ID="3" NAME="d"/>)"},
        {R"(<ROW ID="1" ИМЯ="не ASCII" NAME="n"/>)", R"(<ns:ROW ID="2" NAME="с префиксом"/>)"},
        {R"(<ROW ID="1" NAME="дочерний"><X/></ROW>)", R"(<ROW ID="2" NAME="текст">внутри</ROW>)"},
        {R"(<!-- c --><ROW ID="1" NAME="комментарий"/>)", R"(<ROW ID="2" NAME="после"/><!-- c -->)"},
        {std::string(R"(<ROW ID="1" NAME=")") + std::string(40, 'x') + "&amp;" + std::string(40, 'y') + R"("/>)",
         std::string(R"(<ROW ID="2" NAME=")") + std::string(33, 'z') + "\t" + std::string(17, 'w') + R"("/>)"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        std::string whole = "<DATA>";
        for (const std::string& row : cases[i])
            whole += row;
        whole += "</DATA>";
        xml::Document doc;
        // The cases must pass the parser first, as it sets what is expected. This includes a bare
        // < inside a value, which strict XML does not allow.
        ASSERT_TRUE(doc.loadXML(whole));
        TNDataStore parsed, streamed;
        MakeTextStore(parsed);
        MakeTextStore(streamed);
        parsed.PutXMLData(doc.documentElement());
        TTextRowKernel kernel;
        kernel.Rows = cases[i];
        TKernelScope scope(&kernel);
        streamed.Open();
        EXPECT_EQ(AllTexts(streamed), AllTexts(parsed));
    }
}

// A good row comes before each bad one, so a count of 0 shows that the load is taken back as a
// whole and does not just stop at the bad row.
TEST(NDataStoreRowTexts, ARowTextThatIsNotXMLRefusesTheLoad)
{
    for (const char* bad : {R"(<ROW ID="1" NAME="open/>)", R"(<ROW ID="1"NAME="x"/>)", R"(<ROW ID="1" NAME=x/>)",
                            R"(<ROW ID="1" NAME="a" & "/>)", "ROW ID=\"1\"/>"}) {
        SCOPED_TRACE(bad);
        TNDataStore store;
        MakeTextStore(store);
        TTextRowKernel kernel;
        kernel.Rows = {R"(<ROW ID="7" NAME="good"/>)", bad};
        TKernelScope scope(&kernel);
        EXPECT_THROW(store.Open(), rtl::Exception);
        EXPECT_EQ(store.GetRecordCount(), 0);
    }
}

TEST(NDataStoreRowTexts, ManyRowsLoadAsTheParserReadsThemWhateverCountIsTold)
{
    // Loads of many rows (filled side by side) with plain rows and rows the
    // parser reads, an upper-case cache and an index over texts: the same
    // rows, cache and order as the parser's, whether the count told is
    // right, too small or too large, or told again while the rows come.
    std::vector<std::string> rows;
    // The remainders mix the kinds of rows: every 97th name is empty, every 89th row has no NAME
    // at all and so a null, and rows 7, 507, 1007 and so on carry entities. Names end in a small
    // or a capital letter, which gives the upper-case cache something to change.
    for (int i = 1; i <= 70001; ++i) {
        std::string name = i % 97 == 0 ? "" : "Школа № " + std::to_string(i % 1000) + (i % 3 ? "а" : "Б");
        if (i % 500 == 7)
            name += " &amp; &quot;сад&quot;";
        std::string row = "<ROW ID=\"" + std::to_string(i) + "\"";
        if (i % 89 != 0)
            row += " NAME=\"" + name + "\"";
        row += " A-B.C=\"" + std::string(static_cast<std::size_t>(i % 7), 'z') + "\" AMOUNT=\"" +
               std::to_string(i % 1000) + ".25\"/>";
        rows.push_back(row);
    }
    std::string whole = "<DATA>";
    for (const std::string& row : rows)
        whole += row;
    whole += "</DATA>";
    xml::Document doc;
    ASSERT_TRUE(doc.loadXML(whole));
    // The index and the cache are set up before the rows come, so the load itself has to fill
    // them.
    const auto make = [](TNDataStore& store) {
        MakeTextStore(store);
        store.AddIndex("BYNAME", "NAME;ID");
        store.EnableUpperCache(store.FieldIndexByName("NAME"));
    };
    TNDataStore parsed;
    make(parsed);
    parsed.PutXMLData(doc.documentElement());
    // Walks the index in its order and writes the cached upper-case text with the ID, so one
    // comparison covers both the order and the cache. The ID also tells rows of the same name
    // apart.
    const auto upper = [](const TNDataStore& store) {
        std::vector<std::string> out;
        const TNIndex& ix = *store.FindIndex("BYNAME");
        const int name = store.FieldIndexByName("NAME");
        ix.ForEach([&](TNRowHandle h) {
            out.push_back(std::string(store.HandleUpperText(h, name)) + "|" + store.HandleAsString(h, 0));
            return true;
        });
        return out;
    };
    // For 70001 rows these are: the true count, one too small by 4465, one far too large, and a
    // small one raised to 400000 on the way.
    const std::vector<std::pair<std::optional<std::size_t>, std::optional<std::size_t>>> counts = {
        {{}, {}}, {65536, {}}, {200000, {}}, {65536, 400000}};
    // Rows one by one, and handed together in batches that do not end on
    // whole words of Null bits.
    for (const std::size_t together : {std::size_t(0), std::size_t(4999)})
        for (const auto& [told, again] : counts) {
            SCOPED_TRACE((told ? std::to_string(*told) : "the count of the rows") +
                         (again ? ", then " + std::to_string(*again) : "") +
                         (together ? ", rows together" : ", one by one"));
            // Each combination starts with an empty store, so nothing from a load with another
            // count can hide a difference.
            TNDataStore streamed;
            make(streamed);
            TTextRowKernel kernel;
            kernel.Rows = rows;
            kernel.Told = told;
            kernel.ToldAgain = again;
            kernel.Together = together;
            TKernelScope scope(&kernel);
            streamed.Open();
            EXPECT_EQ(AllTexts(streamed), AllTexts(parsed));
            EXPECT_EQ(upper(streamed), upper(parsed));
        }
}

TEST(NDataStoreRowTexts, AmongManyRowsTheFirstBadOneRefusesTheLoad)
{
    // Bad values far apart in many rows: the load is refused for the first
    // of them, and the rows loaded before stay as they were.
    TNDataStore store;
    MakeTextStore(store);
    TTextRowKernel kernel;
    // These IDs return in the loads below with another name, so a refused load that had changed
    // even one of these rows would show in the comparison.
    for (int i = 1; i <= 1000; ++i)
        kernel.Rows.push_back("<ROW ID=\"" + std::to_string(i) + "\" NAME=\"было\"/>");
    TKernelScope scope(&kernel);
    store.Open();
    const auto before = AllTexts(store);
    for (const std::size_t together : {std::size_t(0), std::size_t(4999)})
        for (const std::pair<int, int>& bad :
             {std::pair(66000, 69000), std::pair(3, 80000), std::pair(79990, 80000), std::pair(5001, 5002)}) {
            // The pairs put the bad rows in different places: 3 and 80000 lie in the first and the
            // last batch, 79990 and 80000 both in the last one, which starts at row 79985, and
            // 5001 and 5002 next to each other in the second.
            SCOPED_TRACE(std::to_string(bad.first) + " and " + std::to_string(bad.second) +
                         (together ? ", rows together" : ", one by one"));
            kernel.Together = together;
            kernel.Rows.clear();
            for (int i = 1; i <= 80000; ++i) {
                // Neither word converts to the number field ID, but they differ, so the error's
                // message tells which of the two rows caused the refusal.
                const std::string id = i == bad.first ? "первая" : i == bad.second ? "вторая" : std::to_string(i);
                kernel.Rows.push_back("<ROW ID=\"" + id + "\" NAME=\"Строка " + std::to_string(i) + "\"/>");
            }
            try {
                store.Refresh();
                FAIL() << "no error";
            } catch (const rtl::EConvertError& e) {
                // The message must name the earlier row even where the later one could be reached
                // first.
                EXPECT_NE(e.Message().find("первая"), std::string::npos) << e.Message();
            }
            EXPECT_EQ(AllTexts(store), before);
        }
}

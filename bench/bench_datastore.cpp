// Data store figures on a generated server reply of 30 attributes per row,
// each printed beside what it is measured against:
//   PutXMLText: the store's load from the text (the rows read from the
//                         text, the upper-case cache of NAME and CAPTION
//                         built by the load) vs pugixml parsing the same
//                         text; the store's bytes and the load's peak
//                         resident memory vs the text
//   the row-by-row load (the store's load as the product makes it inside the
//                         host: each row element's text handed over alone, no
//                         tree of the reply) vs pugixml parsing the same
//                         text; the peak resident memory of that load vs the
//                         text
//   SoftRefresh (2 texts) vs SQLite in memory over pre-upper-cased columns
//                         (instr, one prepared statement) and a bare loop
//   GetByRowID, FindKey, Locate by key (no scans: per-lookup times)
//   AddRow one by one under a unique index, keys shuffled, vs the bulk load
//
// Rows: 1000000 by default; KADREF_BENCH_ROWS=100000 (or --rows=100000)
// for a smaller run.
#include "platform/nucpack/NDText.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/nucpack/NRowHelper.h"
#include "platform/nucpack/NucXML.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <sqlite3.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace nucpack;

namespace {

std::size_t Rows = 1000000;

const char* Words[] = {"alpha",  "Budget",  "ORGAN", "fund",  "Grant", "reserve", "Cash",  "transfer",
                       "Income", "Expense", "delta", "Omega", "local", "REGION",  "state", "Account"};

// 30 attributes: ID, PARENT_ID, VERSION, NAME, CAPTION, 5 codes, 8 integers,
// 4 money, 4 dates, 2 Booleans, 2 floats, NOTE, SHORT.
struct Reply {
    std::string Text;
    std::vector<std::string> Fields;
    std::vector<TNFieldType> Types;
};

const Reply& GetReply()
{
    static Reply r = [] {
        Reply out;
        auto add = [&](const std::string& n, TNFieldType t) {
            out.Fields.push_back(n);
            out.Types.push_back(t);
        };
        add("ID", ftLargeint);
        add("PARENT_ID", ftLargeint);
        add("VERSION", ftInteger);
        add("NAME", ftString);
        add("CAPTION", ftString);
        for (int i = 1; i <= 5; ++i)
            add("CODE" + std::to_string(i), ftString);
        for (int i = 1; i <= 8; ++i)
            add("N" + std::to_string(i), ftInteger);
        for (int i = 1; i <= 4; ++i)
            add("SUM" + std::to_string(i), ftCurrency);
        for (int i = 1; i <= 4; ++i)
            add("DT" + std::to_string(i), ftDate);
        add("ISACTIVE", ftBoolean);
        add("ISROOT", ftBoolean);
        add("RATE", ftFloat);
        add("RATIO", ftFloat);
        add("NOTE", ftString);
        add("SHORT", ftString);

        std::mt19937_64 rng(42);
        std::string& t = out.Text;
        t.reserve(Rows * 460);
        t += "<DATA RECORD_COUNT=\"" + std::to_string(Rows) + "\">";
        char buf[64];
        for (std::size_t i = 1; i <= Rows; ++i) {
            auto word = [&] { return Words[rng() % 16]; };
            t += "<ROW ID=\"" + std::to_string(i) + "\" PARENT_ID=\"" + std::to_string(i / 10) + "\" VERSION=\"" +
                 std::to_string(rng() % 9 + 1) + "\" NAME=\"" + word() + " " + word() + " " + std::to_string(i) +
                 "\" CAPTION=\"" + word() + " " + word() + "\"";
            for (int k = 1; k <= 5; ++k) {
                std::snprintf(buf, sizeof buf, " CODE%d=\"%06u\"", k, static_cast<unsigned>(rng() % 1000000));
                t += buf;
            }
            for (int k = 1; k <= 8; ++k) {
                std::snprintf(buf, sizeof buf, " N%d=\"%u\"", k, static_cast<unsigned>(rng() % 100000));
                t += buf;
            }
            for (int k = 1; k <= 4; ++k) {
                std::snprintf(buf, sizeof buf, " SUM%d=\"%u.%02u\"", k, static_cast<unsigned>(rng() % 1000000),
                              static_cast<unsigned>(rng() % 100));
                t += buf;
            }
            for (int k = 1; k <= 4; ++k) {
                std::snprintf(buf, sizeof buf, " DT%d=\"%02u.%02u.20%02u\"", k, static_cast<unsigned>(rng() % 28 + 1),
                              static_cast<unsigned>(rng() % 12 + 1), static_cast<unsigned>(rng() % 30));
                t += buf;
            }
            t += rng() % 2 ? " ISACTIVE=\"1\"" : " ISACTIVE=\"0\"";
            t += rng() % 2 ? " ISROOT=\"1\"" : " ISROOT=\"0\"";
            std::snprintf(buf, sizeof buf, " RATE=\"%.3f\" RATIO=\"%.5f\"", (rng() % 100000) / 1000.0,
                          (rng() % 100000) / 100000.0);
            t += buf;
            t += std::string(" NOTE=\"") + word() + "\" SHORT=\"x\"/>";
        }
        t += "</DATA>";
        return out;
    }();
    return r;
}

void DefineFields(TNDataStore& s)
{
    const Reply& r = GetReply();
    for (std::size_t i = 0; i < r.Fields.size(); ++i)
        s.AddField(r.Fields[i], r.Types[i]);
}

// An empty store with the reply's fields, the unique key on ID and the
// upper-case cache of the two texts the search reads (built as rows come).
std::unique_ptr<TNDataStore> NewKeyedStore()
{
    auto s = std::make_unique<TNDataStore>();
    DefineFields(*s);
    s->SetKeyFields("ID");
    s->EnableUpperCache(s->GetFieldIndex("NAME"));
    s->EnableUpperCache(s->GetFieldIndex("CAPTION"));
    return s;
}

pugi::xml_document& ParsedReply()
{
    static pugi::xml_document doc;
    static bool done = false;
    if (!done) {
        const std::string& t = GetReply().Text;
        doc.load_buffer(t.data(), t.size());
        done = true;
    }
    return doc;
}

// The loaded store shared by the lookup and filter benchmarks.
TNDataStore& LoadedStore()
{
    static std::unique_ptr<TNDataStore> s = [] {
        auto store = NewKeyedStore();
        store->PutXMLText(GetReply().Text);
        return store;
    }();
    return *s;
}

const char* const Needle = "GRANT 1"; // upper-case: matches "grant 1..." in NAME, or CAPTION

// ---------------------------------------------------------------- loading

void BM_PugixmlParse(benchmark::State& state)
{
    const std::string& text = GetReply().Text;
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()));
    }
    state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
}

// Resident kilobytes of the process now ("VmRSS") or at most ("VmHWM").
long ResidentKb(const char* what)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(what, 0) == 0)
            return std::strtol(line.c_str() + std::strlen(what) + 1, nullptr, 10);
    return -1;
}

void BM_PutXMLData(benchmark::State& state)
{
    // From the text, as a load pays it: the rows read from the text (no
    // tree of it), the key and the upper-case cache.
    const std::string& text = GetReply().Text;
    std::size_t bytes = 0;
    double peakMb = -1;
    for (auto _ : state) {
        state.PauseTiming();
        auto s = NewKeyedStore();
        // The load's peak resident memory above what is resident before it
        // (the text included), as in BM_StreamedLoad.
        malloc_trim(0);
        const long before = ResidentKb("VmRSS:");
        const bool marked = static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5");
        state.ResumeTiming();
        s->PutXMLText(text);
        state.PauseTiming();
        const long peak = ResidentKb("VmHWM:");
        if (marked && before >= 0 && peak >= before)
            peakMb = std::max(peakMb, static_cast<double>(peak - before) * 1024 / 1e6);
        bytes = s->MemoryUsage();
        s.reset();
        state.ResumeTiming();
    }
    state.counters["store_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["store/text"] = static_cast<double>(bytes) / static_cast<double>(text.size());
    if (peakMb >= 0) {
        state.counters["peak_MB"] = peakMb;
        state.counters["peak/text"] = peakMb * 1e6 / static_cast<double>(text.size());
    }
}

// A kernel handing over the rows of the reply one by one, as the host's
// server does: from rows kept apart (the split is made once, outside the
// timing, as the server keeps its rows apart).
class TRowsFromText : public host::ILocalKernel, public host::IRowKernel {
public:
    explicit TRowsFromText(const std::string& text)
    {
        for (std::size_t at = text.find("<ROW "); at != std::string::npos; at = text.find("<ROW ", at)) {
            const std::size_t end = text.find("/>", at) + 2;
            FRows.push_back(std::string_view(text).substr(at, end - at));
            at = end;
        }
    }
    com::HRESULT QueryInterface(com::REFIID riid, void** ppv) override
    {
        if (!ppv)
            return com::E_POINTER;
        if (riid == host::IID_IRowKernel) {
            *ppv = static_cast<host::IRowKernel*>(this);
            return com::S_OK;
        }
        if (riid == host::IID_ILocalKernel || riid == com::IID_IUnknown) {
            *ppv = static_cast<host::ILocalKernel*>(this);
            return com::S_OK;
        }
        *ppv = nullptr;
        return com::E_NOINTERFACE;
    }
    com::ULONG AddRef() override { return 1; }
    com::ULONG Release() override { return 1; }
    com::HRESULT CreateDocument(const std::string&, host::IClientObject*, const std::string&, const std::string&,
                                host::IDocument**) override
    {
        return com::E_NOTIMPL;
    }
    com::HRESULT CreateReference(const std::string&, host::IClientObject*, const std::string&, const std::string&,
                                 host::IReference**) override
    {
        return com::E_NOTIMPL;
    }
    com::HRESULT CreateProcessor(const std::string&, host::IClientObject*, const std::string&, const std::string&,
                                 host::IProcessor**) override
    {
        return com::E_NOTIMPL;
    }
    com::HRESULT CreateModule(const std::string&, host::IClientObject*, const std::string&, const std::string&,
                              host::IClientObject**) override
    {
        return com::E_NOTIMPL;
    }
    com::HRESULT FindObject(const std::string&, host::IClientObject**) override { return com::E_NOTIMPL; }
    com::HRESULT ExecXML(const std::string&, std::string*) override { return com::E_NOTIMPL; }
    com::HRESULT ExecXMLRows(const std::string&, host::IXMLRowSink* sink, std::string* head) override
    {
        sink->Expect(FRows.size());
        for (std::string_view row : FRows)
            if (!sink->Row(row.data(), row.size()))
                return com::E_FAIL;
        *head = "<DATA RECORD_COUNT=\"" + std::to_string(FRows.size()) + "\"/>";
        return com::S_OK;
    }

private:
    std::vector<std::string_view> FRows;
};

void BM_StreamedLoad(benchmark::State& state)
{
    // The load the product makes inside the host: the store asks, the rows
    // come one by one, each read alone; the key and the upper-case cache are
    // built as in BM_PutXMLData.
    const std::string& text = GetReply().Text;
    TRowsFromText kernel(text);
    TKernelScope scope(&kernel);
    double peakMb = -1;
    for (auto _ : state) {
        state.PauseTiming();
        auto s = NewKeyedStore();
        s->SetProviderName("BENCH");
        // The peak resident memory of the load, above what is resident before
        // it (the text included); the kernel resets the mark when written 5.
        // Memory freed earlier goes back first, so that the load cannot
        // reuse pages already counted.
        malloc_trim(0);
        const long before = ResidentKb("VmRSS:");
        const bool marked = static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5");
        state.ResumeTiming();
        s->Open();
        state.PauseTiming();
        const long peak = ResidentKb("VmHWM:");
        if (marked && before >= 0 && peak >= before)
            peakMb = std::max(peakMb, static_cast<double>(peak - before) * 1024 / 1e6);
        s.reset();
        state.ResumeTiming();
    }
    state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
    if (peakMb >= 0) {
        state.counters["peak_MB"] = peakMb;
        state.counters["peak/text"] = peakMb * 1e6 / static_cast<double>(text.size());
    }
}

void BM_AddRowOneByOne(benchmark::State& state)
{
    // The same rows, as values, appended one at a time under the unique key,
    // in shuffled order (keys as a user's edits bring them, not ascending).
    TNDataStore& source = LoadedStore();
    std::vector<TNRow> rows;
    rows.reserve(source.GetRecordCount());
    for (int i = 0; i < source.GetRecordCount(); ++i)
        rows.push_back(source.GetSafeRow(i));
    std::mt19937 rng(11);
    std::shuffle(rows.begin(), rows.end(), rng);
    for (auto _ : state) {
        state.PauseTiming();
        auto s = NewKeyedStore();
        state.ResumeTiming();
        for (const TNRow& r : rows)
            s->AddRow(r);
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
}

void BM_BulkLoadFromRows(benchmark::State& state)
{
    // Bulk counterpart of BM_AddRowOneByOne: the same values as one XML container.
    pugi::xml_node root = ParsedReply().document_element();
    for (auto _ : state) {
        state.PauseTiming();
        auto s = NewKeyedStore();
        state.ResumeTiming();
        s->PutXMLData(root);
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
}

// ---------------------------------------------------------------- filtering

void BM_SoftRefreshTwoTexts(benchmark::State& state)
{
    TNDataStore& s = LoadedStore();
    const int name = s.GetFieldIndex("NAME"), caption = s.GetFieldIndex("CAPTION");
    TNDataSet ds;
    ds.SetDataStore(&s);
    ds.Open();
    ds.SetOnFilter([&](TNDataStore& store, int row, bool& accept) {
        const TNRowHandle h = store.HandleOf(row);
        accept = nd::FindBytes(store.HandleUpperText(h, name), Needle) != std::string_view::npos ||
                 nd::FindBytes(store.HandleUpperText(h, caption), Needle) != std::string_view::npos;
    });
    for (auto _ : state)
        ds.SoftRefresh();
    state.counters["matches"] = ds.RecordCount();
}

void BM_SqliteTwoTexts(benchmark::State& state)
{
    TNDataStore& s = LoadedStore();
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    // The columns upper-cased at insert, as the store's cache is at load.
    sqlite3_exec(db, "CREATE TABLE t(id INTEGER PRIMARY KEY, a TEXT, b TEXT)", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?,?,?)", -1, &ins, nullptr);
    for (int i = 0; i < s.GetRecordCount(); ++i) {
        const std::string a = nd::UpperText(s.GetAsString(i, 3)), b = nd::UpperText(s.GetAsString(i, 4));
        sqlite3_bind_int64(ins, 1, i);
        sqlite3_bind_text(ins, 2, a.c_str(), static_cast<int>(a.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 3, b.c_str(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT id FROM t WHERE instr(a, ?1) > 0 OR instr(b, ?1) > 0", -1, &q, nullptr);
    sqlite3_bind_text(q, 1, Needle, -1, SQLITE_STATIC);
    std::vector<std::int64_t> ids;
    for (auto _ : state) {
        ids.clear();
        while (sqlite3_step(q) == SQLITE_ROW)
            ids.push_back(sqlite3_column_int64(q, 0));
        sqlite3_reset(q);
    }
    state.counters["matches"] = static_cast<double>(ids.size());
    sqlite3_finalize(q);
    sqlite3_close(db);
}

void BM_BareLoopTwoTexts(benchmark::State& state)
{
    TNDataStore& s = LoadedStore();
    std::vector<std::string> a, b;
    for (int i = 0; i < s.GetRecordCount(); ++i) {
        a.emplace_back(TNRowHelper::GetUpperText(s, i, 3));
        b.emplace_back(TNRowHelper::GetUpperText(s, i, 4));
    }
    std::vector<std::uint32_t> hits;
    for (auto _ : state) {
        hits.clear();
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].find(Needle) != std::string::npos || b[i].find(Needle) != std::string::npos)
                hits.push_back(static_cast<std::uint32_t>(i));
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["matches"] = static_cast<double>(hits.size());
}

// ---------------------------------------------------------------- lookups

void BM_GetByRowID(benchmark::State& state)
{
    TNDataStore& s = LoadedStore();
    std::mt19937 rng(7);
    const std::int64_t first = s.GetRowID(0);
    const int n = s.GetRecordCount();
    for (auto _ : state) {
        int index;
        benchmark::DoNotOptimize(s.GetByRowID(first + static_cast<std::int64_t>(rng() % n), index));
    }
}

void BM_FindKeyUnique(benchmark::State& state)
{
    TNDataStore& s = LoadedStore();
    std::mt19937 rng(7);
    for (auto _ : state) {
        int index;
        benchmark::DoNotOptimize(s.FindKey("KEY", {rtl::Variant(static_cast<long long>(rng() % Rows + 1))}, index));
    }
}

void BM_LocateByKey(benchmark::State& state)
{
    TNDataStore& s = LoadedStore();
    TNDataSet ds;
    ds.SetDataStore(&s);
    ds.Open();
    std::mt19937 rng(7);
    for (auto _ : state)
        benchmark::DoNotOptimize(ds.Locate("ID", rtl::Variant(static_cast<long long>(rng() % Rows + 1))));
}

void BM_LocateByText(benchmark::State& state)
{
    TNDataStore& s = LoadedStore();
    TNDataSet ds;
    ds.SetDataStore(&s);
    ds.Open();
    ds.Locate("CODE1", rtl::Variant("000000")); // builds the index once
    std::mt19937 rng(7);
    char buf[16];
    for (auto _ : state) {
        std::snprintf(buf, sizeof buf, "%06u", static_cast<unsigned>(rng() % 1000000));
        benchmark::DoNotOptimize(ds.Locate("CODE1", rtl::Variant(buf)));
    }
}

// ---------------------------------------------------------------- report

// Prints the benchmarks as usual, then each figure beside its comparison.
class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median stands for the benchmark; the other
        // aggregates (mean, deviation) are not times of a run.
        for (const Run& r : runs) {
            const std::string& name = r.run_name.function_name;
            const bool aggregate = r.run_type == Run::RT_Aggregate;
            if (aggregate && r.aggregate_name != "median")
                continue;
            if (!aggregate && Medians.count(name))
                continue;
            if (aggregate)
                Medians.insert(name);
            Times[name] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            for (const auto& [k, v] : r.counters)
                Counters[name + "." + k] = v.value;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        auto t = [&](const char* n) { return Times.count(n) ? Times[n] : 0.0; };
        auto ratio = [&](const char* what, const char* a, const char* b, double limit) {
            if (t(a) <= 0 || t(b) <= 0)
                return;
            const double x = t(a) / t(b);
            std::printf("%-44s %10.3f ms vs %10.3f ms  = %5.2fx%s\n", what, t(a) * 1e3, t(b) * 1e3, x,
                        limit > 0 ? (x <= limit ? "  (goal met)" : "  (over the goal)") : "");
        };
        std::printf("\n== Data store, %zu rows x 30 attributes ==\n", Rows);
        ratio("PutXMLText vs pugixml parse (goal <= 1.5x)", "BM_PutXMLData", "BM_PugixmlParse", 1.5);
        if (Counters.count("BM_PutXMLData.store_MB")) {
            std::printf("%-44s %10.1f MB vs %10.1f MB  = %5.2fx\n", "store bytes (with upper cache) vs text",
                        Counters["BM_PutXMLData.store_MB"], Counters["BM_PutXMLData.text_MB"],
                        Counters["BM_PutXMLData.store/text"]);
            std::printf("%-44s %10.1f MB vs %10.1f MB  = %5.2fx%s\n", "PutXMLText's peak RSS vs text (goal <= 1.2x)",
                        Counters["BM_PutXMLData.peak_MB"], Counters["BM_PutXMLData.text_MB"],
                        Counters["BM_PutXMLData.peak/text"],
                        Counters["BM_PutXMLData.peak/text"] <= 1.2 ? "  (goal met)" : "  (over the goal)");
        }
        ratio("row-by-row load vs pugixml parse (goal <= 1.5x)", "BM_StreamedLoad", "BM_PugixmlParse", 1.5);
        if (Counters.count("BM_StreamedLoad.peak_MB"))
            std::printf("%-44s %10.1f MB vs %10.1f MB  = %5.2fx%s\n",
                        "row-by-row load's peak RSS vs text (goal <= 1.2x)", Counters["BM_StreamedLoad.peak_MB"],
                        Counters["BM_StreamedLoad.text_MB"], Counters["BM_StreamedLoad.peak/text"],
                        Counters["BM_StreamedLoad.peak/text"] <= 1.2 ? "  (goal met)" : "  (over the goal)");
        ratio("SoftRefresh (2 texts) vs SQLite instr, upper-cased", "BM_SoftRefreshTwoTexts", "BM_SqliteTwoTexts", 0);
        ratio("SoftRefresh (2 texts) vs bare loop", "BM_SoftRefreshTwoTexts", "BM_BareLoopTwoTexts", 0);
        ratio("AddRow one by one, shuffled, vs bulk (goal <= 3x)", "BM_AddRowOneByOne", "BM_BulkLoadFromRows", 3.0);
        for (const char* n : {"BM_GetByRowID", "BM_FindKeyUnique", "BM_LocateByKey", "BM_LocateByText"})
            if (t(n) > 0)
                std::printf("%-44s %10.3f us per lookup\n", n, t(n) * 1e6);
    }

private:
    std::map<std::string, double> Times;
    std::map<std::string, double> Counters;
    std::set<std::string> Medians;
};

} // namespace

int main(int argc, char** argv)
{
    if (const char* env = std::getenv("KADREF_BENCH_ROWS"))
        Rows = std::max<std::size_t>(1000, std::strtoull(env, nullptr, 10));
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rows=", 7) == 0)
            Rows = std::max<std::size_t>(1000, std::strtoull(argv[i] + 7, nullptr, 10));
        else
            args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    const auto unit = benchmark::kMillisecond;
    benchmark::RegisterBenchmark("BM_PugixmlParse", BM_PugixmlParse)->Unit(unit)->MinTime(0.5);
    benchmark::RegisterBenchmark("BM_PutXMLData", BM_PutXMLData)->Unit(unit)->MinTime(0.5);
    benchmark::RegisterBenchmark("BM_StreamedLoad", BM_StreamedLoad)->Unit(unit)->MinTime(0.5);
    benchmark::RegisterBenchmark("BM_AddRowOneByOne", BM_AddRowOneByOne)->Unit(unit)->Iterations(2);
    benchmark::RegisterBenchmark("BM_BulkLoadFromRows", BM_BulkLoadFromRows)->Unit(unit)->Iterations(2);
    benchmark::RegisterBenchmark("BM_SoftRefreshTwoTexts", BM_SoftRefreshTwoTexts)->Unit(unit);
    benchmark::RegisterBenchmark("BM_SqliteTwoTexts", BM_SqliteTwoTexts)->Unit(unit);
    benchmark::RegisterBenchmark("BM_BareLoopTwoTexts", BM_BareLoopTwoTexts)->Unit(unit);
    benchmark::RegisterBenchmark("BM_GetByRowID", BM_GetByRowID);
    benchmark::RegisterBenchmark("BM_FindKeyUnique", BM_FindKeyUnique);
    benchmark::RegisterBenchmark("BM_LocateByKey", BM_LocateByKey);
    benchmark::RegisterBenchmark("BM_LocateByText", BM_LocateByText);
    benchmark::Initialize(&n, args.data());
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// PlanningUtils figures, each beside what it is measured against:
//   JoinQuotedLines over a semicolon text with quoted multi-line fields
//     vs splitting the same text into lines (TStringList::SetText)
//   BuildTreeFromDataSet over rows whose parents come after their children
//     vs reading the same rows alone (First/Next, every field as text)
// The goal of both pairs: within 3x.
//
// Sizes: 100 MB and 1,000,000 rows by default; KADREF_BENCH_JOIN_MB and
// KADREF_BENCH_TREE_ROWS set smaller ones for a quick run.
#include "bench/BenchEnv.h"
#include "frame/PlanningUtils.h"

#include "platform/deskpack/StdItemsTreeReferenceForm.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/nucpack/NDataStore.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Both sizes are fixed during static initialization, before main, so the environment must be set
// before the program starts. The megabyte here is decimal: the default of 100 gives 100,000,000
// bytes.
const std::size_t JoinBytes = bench::EnvSize("KADREF_BENCH_JOIN_MB", 100) * 1000 * 1000;
const std::size_t TreeRows = bench::EnvSize("KADREF_BENCH_TREE_ROWS", 1000000);

// Mean seconds of the timed part per benchmark, for the summary.
std::map<std::string, double> Seconds;

// Keeps a clock of its own beside the library's, covering just the bodies passed to Run. The
// summary ratios come from this clock, so setup and teardown around Run do not enter them.
class TTimedPart {
public:
    explicit TTimedPart(benchmark::State&) {}
    template <class F>
    void Run(F&& f)
    {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        FTotal += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++FCount;
    }
    // Call it once, after the loop. The library may call a benchmark function several times with
    // growing iteration counts; each call starts a new TTimedPart and overwrites the entry, so the
    // summary shows the last call. With no Run the mean is 0, which PrintPair treats as no result.
    void Report(const std::string& name) { Seconds[name] = FCount ? FTotal / FCount : 0; }

private:
    double FTotal = 0;
    int FCount = 0;
};

// ---- the text ----------------------------------------------------------

// Goods rows of six fields; one in four has a quoted note over two or three
// lines, and names are quoted with delimiters and doubled quotes inside.
const std::string& ImportText()
{
    // Built on the first call and shared afterwards, so splitting and joining work on the same
    // bytes.
    static const std::string text = [] {
        // The fixed seed gives the same sequence on every run, so figures from different runs
        // compare the same text.
        std::mt19937 rng(7);
        const char* names[] = {"Гвозди строительные", "Шурупы \"\"Прима\"\"", "Краска; белая",
                               "Cable 3x2.5",         "Доска обрезная",       "Клей ПВА"};
        const char* units[] = {"шт", "кг", "м", "л"};
        std::string out;
        // The loop ends only after a row has reached or passed JoinBytes; the extra 256 bytes hold
        // that last row without a reallocation.
        out.reserve(JoinBytes + 256);
        for (long id = 1; out.size() < JoinBytes; ++id) {
            out += std::to_string(id);
            out += ";\"";
            out += names[rng() % 6];
            out += "\";";
            out += std::to_string(rng() % 100000);
            out += ';';
            out += units[rng() % 4];
            out += ';';
            // One row in four gets a line break inside quotes, and half of those get a second one.
            // On average a record takes 1 + 1/4 * 1.5 = 1.375 lines, so about 11 lines come from 8
            // records.
            if (rng() % 4 == 0) {
                out += "\"Примечание к товару,\r\nвторая строка; с разделителем";
                if (rng() % 2)
                    out += "\r\nи третья";
                out += '"';
            } else {
                out += "без примечания";
            }
            out += ";12.50\r\n";
        }
        return out;
    }();
    return text;
}

// The text split once and kept as the source for BM_JoinQuotedLines. It is handed out const
// because each iteration needs the lines still unjoined.
const rtl::TStringList& ImportLines()
{
    static const rtl::TStringList lines = [] {
        rtl::TStringList l;
        l.SetText(ImportText());
        return l;
    }();
    return lines;
}

void BM_SplitLines(benchmark::State& state)
{
    const std::string& text = ImportText();
    TTimedPart timed(state);
    for (auto _ : state) {
        // Held by pointer so that the list can be destroyed at a chosen point, while the library's
        // timing is paused. Freeing the lines is then part of neither clock.
        auto lines = std::make_unique<rtl::TStringList>();
        timed.Run([&] { lines->SetText(text); });
        state.PauseTiming();
        lines.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    timed.Report("split");
}

void BM_JoinQuotedLines(benchmark::State& state)
{
    const rtl::TStringList& source = ImportLines();
    TTimedPart timed(state);
    for (auto _ : state) {
        state.PauseTiming();
        // Joining changes the list it is given, so each iteration works on a fresh copy. Reusing
        // one list would leave nothing to join from the second iteration on. The copy is made with
        // timing paused and outside Run.
        auto lines = std::make_unique<rtl::TStringList>(source);
        rtl::TStringList delta;
        state.ResumeTiming();
        timed.Run([&] { frame::JoinQuotedLines(lines.get(), '"', ';', &delta); });
        state.PauseTiming();
        // Read before the list is released. The count after joining is the number of records,
        // lower than the number of source lines whenever a quoted field spans lines.
        state.counters["records"] = lines->Count();
        lines.reset();
        state.ResumeTiming();
    }
    // Uses the size of the original text, as BM_SplitLines does, so the two throughput figures
    // share one measure.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * ImportText().size()));
    timed.Report("join");
}

// ---- the tree ----------------------------------------------------------

// Rows 1..n of a tree of eight children per node (the parent of k is k / 8),
// stored from the last to the first: every child comes before its parent.
nucpack::TNDataStore& TreeStore()
{
    // Built once and alive until the program ends; the data sets of both tree benchmarks point at
    // this one store.
    static vcl::TOwnedPtr<nucpack::TNDataStore> store = [] {
        auto s = vcl::MakeComponent<nucpack::TNDataStore>();
        s->AddField("ID", nucpack::ftLargeint);
        s->AddField("PARENT_ID", nucpack::ftLargeint);
        s->AddField("CAPTION", nucpack::ftString, 255);
        s->AddField("VERSION", nucpack::ftInteger);
        // Counts down, so a parent is stored after its children. Integer division sends 8..15 to
        // parent 1 and 16..23 to parent 2, while 1..7 have a Null parent and are the top rows.
        // With 1,000,000 rows the first one stored is 1000000, with parent 125000.
        for (long long k = static_cast<long long>(TreeRows); k >= 1; --k)
            s->AddRow({rtl::Variant(k), k >= 8 ? rtl::Variant(k / 8) : rtl::Variant::Null(),
                       rtl::Variant("Группа единиц " + std::to_string(k)), rtl::Variant(static_cast<int>(k % 5 + 1))});
        return s;
    }();
    return *store;
}

void BM_ReadRows(benchmark::State& state)
{
    auto set = vcl::MakeComponent<nucpack::TNDataSet>();
    set->SetDataStore(&TreeStore());
    // Opened once, before the loop: the baseline measures reading rows, not opening the set.
    set->Open();
    TTimedPart timed(state);
    struct TRow {
        std::string ID, Version, ParentID, Caption;
    };
    for (auto _ : state) {
        std::vector<TRow> rows;
        timed.Run([&] {
            // The fields are looked up once per pass rather than per row, so the loop below is
            // left with moving the cursor and converting values.
            nucpack::TNField* id = set->FindField("ID");
            nucpack::TNField* parent = set->FindField("PARENT_ID");
            nucpack::TNField* caption = set->FindField("CAPTION");
            nucpack::TNField* version = set->FindField("VERSION");
            rows.reserve(static_cast<std::size_t>(set->RecordCount()));
            // Paired with EnableControls after the loop, because the same set is walked again in
            // the next iteration.
            set->DisableControls();
            for (set->First(); !set->Eof(); set->Next())
                rows.push_back({id->AsString(), version->AsString(), parent->AsString(), caption->AsString()});
            set->EnableControls();
        });
        // Keeps the compiler from dropping the copied strings as unused, which would make the
        // baseline too cheap.
        benchmark::DoNotOptimize(rows.data());
        state.PauseTiming();
        // The strings are destroyed while timing is paused.
        rows = {};
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(TreeRows);
    timed.Report("read");
}

void BM_BuildTreeFromDataSet(benchmark::State& state)
{
    auto set = vcl::MakeComponent<nucpack::TNDataSet>();
    set->SetDataStore(&TreeStore());
    set->Open();
    TTimedPart timed(state);
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = vcl::MakeComponent<vcl::TTreeView>();
        // Must be set before the build, since it decides the class of the nodes that the build
        // creates.
        tree->OnCreateNodeClass = [](vcl::TTreeNodes* owner) {
            return std::make_unique<deskpack::TStdRefTreeNode>(owner);
        };
        state.ResumeTiming();
        timed.Run([&] {
            frame::BuildTreeFromDataSet(tree.get(), set.get(), "ID", "PARENT_ID", "CAPTION", "UNIT_GROUP", "Группы");
        });
        state.PauseTiming();
        // The tree must hold a node for every row and one more: 1,000,000 rows give 1,000,001
        // nodes. The check runs outside the timed part.
        if (tree->Items().Count() != static_cast<int>(TreeRows) + 1)
            state.SkipWithError("the tree lost rows");
        tree.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(TreeRows);
    timed.Report("tree");
}

// MinTime makes the library raise the iteration count until a run lasts about a second, so a slow
// case may get only a few iterations.
BENCHMARK(BM_SplitLines)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_JoinQuotedLines)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ReadRows)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BuildTreeFromDataSet)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void PrintPair(const char* what, const std::string& measured, const char* against, const std::string& base)
{
    // The names must match those given to Report. Indexing the map adds a missing name with 0, so
    // a pair with a benchmark left out by a filter prints nothing, and the division below never
    // meets a zero.
    const double m = Seconds[measured], b = Seconds[base];
    if (m <= 0 || b <= 0)
        return;
    std::printf("%-22s %9.1f ms   %-28s %9.1f ms   ratio %.2f (goal <= 3)\n", what, m * 1000, against, b * 1000, m / b);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows from argv; whatever is left over ends the program
    // before the costly data is built.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Asking for the size builds the text here, and the next statement builds the row store, so
    // neither cost falls inside a benchmark. Both are built even when a filter selects other
    // benchmarks.
    std::printf("JoinQuotedLines text: %zu bytes; tree rows: %zu\n", ImportText().size(), TreeRows);
    TreeStore();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintPair("JoinQuotedLines", "join", "split into lines (SetText)", "split");
    PrintPair("BuildTreeFromDataSet", "tree", "read the rows alone", "read");
    return 0;
}

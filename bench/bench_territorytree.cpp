// The territory tree over 20,000 generated territories five levels deep
// (one region, each territory with twelve below it):
//   Territory/LoadRows        the rows put into the store (the baseline)
//   Territory/FillTree        the tree built from nothing
//   Territory/RebuildOneRow   the tree brought in step after one renamed row
//   Territory/PruneFilter     the budget-level filter "2,5" applied (rebuild
//                             and pruning: most territories move up)
// Each of the last three should stay within three times the baseline; the
// figures are printed after the run.
//
// Rows: 20000 by default; KADREF_BENCH_TERRITORIES=N for another count.
#include "books/organizations/TerritoryList_Form.h"

#include "platform/nucpack/NDataSet.h"
#include "platform/nucpack/NDataStore.h"
#include "platform/product/OrgStores.h"
#include "platform/vcl/Forms.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// Not const because main may replace it from the environment, which has to happen before the first
// load.
std::size_t Territories = 20000;
// Level and LoadRows both derive a parent from this with the same formula, (id - 2) / Branching +
// 1; change them together or the levels will not fit the tree.
constexpr std::size_t Branching = 12;

// Mean milliseconds per iteration of each benchmark.
std::map<std::string, double> Means;

nucpack::TNDataStore& Store()
{
    static nucpack::TNDataStore* store = [] {
        nucpack::TNDataStore& s = product::TerritoryStore();
        // Set before Open, so a request is answered in-process with no records and the rows come
        // only from LoadRows.
        s.SetRequestHandler([](const std::string&) { return std::string("<DATA RECORD_COUNT=\"0\"/>"); });
        s.Open();
        return &s;
    }();
    return *store;
}

int Level(std::size_t id)
{
    int level = 1;
    // Climbs from parent to parent until it reaches 1. Id 14 goes to (14 - 2) / 12 + 1 = 2, then
    // to 1, so it is on level 3. Level 2 holds 2..13, level 3 holds 14..157, level 4 holds
    // 158..1885, and 20000 is on level 5. Stopping at 1 also keeps the unsigned i - 2 from
    // wrapping.
    for (std::size_t i = id; i > 1; i = (i - 2) / Branching + 1)
        ++level;
    return level;
}

void LoadRows()
{
    nucpack::TNDataStore& s = Store();
    // Field positions are looked up once per load instead of once per row.
    const int fId = s.FieldIndexByName("ID"), fVersion = s.FieldIndexByName("VERSION"),
              fParent = s.FieldIndexByName("PARENT_ID"), fCaption = s.FieldIndexByName("CAPTION"),
              fCode = s.FieldIndexByName("CODE"), fLevel = s.FieldIndexByName("BUDGLEVEL_ID");
    s.BeginUpdate();
    // Each load replaces the former rows, so the store holds Territories rows however often this
    // runs. From the second load on, the measured time includes dropping the old ones.
    s.Clear();
    for (std::size_t i = 1; i <= Territories; ++i) {
        nucpack::TNRow row(static_cast<std::size_t>(s.FieldCount()));
        row[static_cast<std::size_t>(fId)] = rtl::Variant(static_cast<long long>(i));
        row[static_cast<std::size_t>(fVersion)] = rtl::Variant(1LL);
        // Row 1 is the only one without a parent, which makes it the single root. Parents always
        // have lower ids, so they are stored before their children.
        if (i > 1)
            row[static_cast<std::size_t>(fParent)] = rtl::Variant(static_cast<long long>((i - 2) / Branching + 1));
        row[static_cast<std::size_t>(fCaption)] = rtl::Variant("Территория " + std::to_string(i));
        // Scatters the codes so that they do not follow the id order: ids 1, 2, 3 get 919, 838,
        // 757. The sequence repeats after 1000 ids, so codes are not unique in larger sets.
        row[static_cast<std::size_t>(fCode)] = rtl::Variant(std::to_string((i * 7919) % 1000));
        row[static_cast<std::size_t>(fLevel)] = rtl::Variant(static_cast<long long>(Level(i)));
        s.AddRow(row);
    }
    s.EndUpdate();
}

// Times the body per iteration, keeping the mean under the name.
template <class Setup, class Body>
void Timed(benchmark::State& state, const char* name, Setup setup, Body body)
{
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Runs outside both the library's timing and the clock below, so a benchmark can restore
        // its starting state here at no cost to its figure.
        setup();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        body();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    // Overwritten if the library calls the benchmark again with more iterations, so the last
    // call's mean remains.
    Means[name] = total / static_cast<double>(state.iterations());
}

vcl::TOwnedPtr<organizations::TTerritoryTreeForm> Tree()
{
    // Lets a tree benchmark run alone under a filter, when BenchLoadRows has not filled the store.
    if (Store().GetRecordCount() == 0)
        LoadRows();
    auto tree = vcl::CreateForm<organizations::TTerritoryTreeForm>();
    tree->cds->Open();
    return tree;
}

void BenchLoadRows(benchmark::State& state)
{
    Timed(
        state, "load", [] {}, [] { LoadRows(); });
    state.counters["rows"] = static_cast<double>(Store().GetRecordCount());
}

void BenchFillTree(benchmark::State& state)
{
    // The tree is emptied before each pass, so every RefreshTree has to create all the nodes
    // again.
    auto tree = Tree();
    Timed(
        state, "fill", [&] { tree->TreeView->Items().Clear(); }, [&] { tree->RefreshTree(); });
    state.counters["nodes"] = static_cast<double>(tree->TreeView->Items().Count());
}

void BenchRebuildOneRow(benchmark::State& state)
{
    auto tree = Tree();
    // This first fill is not measured; it gives each timed refresh a complete tree to bring up to
    // date.
    tree->RefreshTree();
    nucpack::TNDataStore& s = Store();
    int n = 0;
    Timed(
        state, "rebuild",
        [&] {
            // The counter makes the caption new each time, so every refresh has a real change to
            // find. The edit goes to the shared store and the last name stays there for later
            // benchmarks.
            s.SetValue(static_cast<int>(Territories / 2), "CAPTION",
                       rtl::Variant("Переименована " + std::to_string(++n)));
        },
        [&] { tree->RefreshTree(); });
    state.counters["nodes"] = static_cast<double>(tree->TreeView->Items().Count());
}

void BenchPruneFilter(benchmark::State& state)
{
    auto tree = Tree();
    tree->RefreshTree();
    // The filter is cleared before each pass; otherwise the second one would set a value already
    // in place. The timed body only assigns the value, so it measures the work that the assignment
    // itself sets off.
    Timed(
        state, "filter", [&] { tree->edtBudgLevel->SetValue(rtl::Variant::Null(), ""); },
        [&] { tree->edtBudgLevel->SetValue(rtl::Variant(std::string("2,5")), "2,5"); });
    // Read while the filter is still applied, so this counts the nodes of the pruned tree.
    state.counters["nodes"] = static_cast<double>(tree->TreeView->Items().Count());
}

} // namespace

int main(int argc, char** argv)
{
    if (const char* rows = std::getenv("KADREF_BENCH_TERRITORIES"))
        Territories = static_cast<std::size_t>(std::strtoull(rows, nullptr, 10));
    // Text that is not a number also reads as 0 and becomes one row, the root alone.
    if (Territories == 0)
        Territories = 1;
    benchmark::RegisterBenchmark("Territory/LoadRows", BenchLoadRows)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Territory/FillTree", BenchFillTree)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Territory/RebuildOneRow", BenchRebuildOneRow)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Territory/PruneFilter", BenchPruneFilter)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The ratios need the baseline, so nothing is printed if a filter left it out. If only another
    // benchmark was left out, its mean reads as 0 and its line shows 0.00.
    if (Means.count("load") && Means["load"] > 0) {
        const double load = Means["load"];
        std::printf("fill / load: %.2f (goal: at most 3)\n", Means["fill"] / load);
        std::printf("rebuild after one changed row / load: %.2f (goal: at most 3)\n", Means["rebuild"] / load);
        std::printf("pruning filter / load: %.2f (goal: at most 3)\n", Means["filter"] / load);
    }
    return 0;
}

// Tree view node lists: the cost per node of each operation on a small and
// a large tree, which should stay about the same (no growth with size):
//   Clear of one wide level              10,000 vs 200,000 nodes
//   MoveTo of a middle sibling to the end 10,000 vs 200,000 siblings
//   Items[i] for every i                  10,000 vs 200,000 nodes
//   a chain built and freed               10,000 vs 100,000 levels
#include "platform/vcl/ComCtrls.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// Seconds per node of the timed part, by benchmark and size, for the summary.
std::map<std::pair<std::string, long>, double> PerNode;

// Dividing by iterations and by n gives the cost of one node: 0.002 s over 10 iterations at n =
// 10,000 is 20 ns. With no iterations the result is 0, which Summary treats as nothing to print.
// The name passed here must match the one main gives to Summary.
void Record(benchmark::State& state, const std::string& name, double seconds, long iterations)
{
    const long n = static_cast<long>(state.range(0));
    state.counters["ns_per_node"] =
        iterations ? seconds * 1e9 / static_cast<double>(iterations) / static_cast<double>(n) : 0;
    // Kept in seconds, while the counter above is in nanoseconds. The library may call a benchmark
    // function several times while it settles the iteration count; the last call's value
    // overwrites the earlier ones.
    PerNode[{name, n}] = iterations ? seconds / static_cast<double>(iterations) / static_cast<double>(n) : 0;
}

// The null sibling puts all n nodes on the root level. Node i carries i as its data, which
// BM_ItemByIndex adds up.
vcl::TOwnedPtr<vcl::TTreeView> WideTree(int n)
{
    auto tree = vcl::MakeComponent<vcl::TTreeView>(nullptr);
    vcl::TTreeNodes& items = tree->Items();
    for (int i = 0; i < n; ++i)
        items.Add(nullptr, "node")->SetDataInt(i);
    return tree;
}

void BM_Clear(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    double total = 0;
    long runs = 0;
    for (auto _ : state) {
        // Clear uses the tree up, so each iteration builds a new one before the clock starts. Its
        // destruction comes after the clock is read, so neither is timed.
        auto tree = WideTree(n);
        const auto t0 = Clock::now();
        tree->Items().Clear();
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        total += s;
        ++runs;
    }
    Record(state, "Clear", total, runs);
}

void BM_MoveToEnd(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    auto tree = WideTree(n);
    vcl::TTreeNode* middle = tree->Items().Item(n / 2);
    vcl::TTreeNode* last = tree->Items().Item(n - 1);
    double total = 0;
    long runs = 0;
    for (auto _ : state) {
        // n moves: the middle node to the end and back, n / 2 times.
        const auto t0 = Clock::now();
        // Read before the moves, because once the node is at the end its previous sibling is a
        // different node.
        vcl::TTreeNode* after = middle->GetPrevSibling();
        // At n = 10,000 this is 5,000 round trips of two moves, so the division by n in Record
        // gives the cost of one move.
        for (int i = 0; i < n / 2; ++i) {
            middle->MoveTo(last, vcl::TNodeAttachMode::naAdd);
            middle->MoveTo(after, vcl::TNodeAttachMode::naInsert);
        }
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        total += s;
        ++runs;
    }
    Record(state, "MoveTo", total, runs);
}

void BM_ItemByIndex(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    auto tree = WideTree(n);
    const vcl::TTreeNodes& items = tree->Items();
    double total = 0;
    long runs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // The sum needs 64 bits: for 200,000 nodes it reaches 19,999,900,000. DoNotOptimize below
        // keeps the compiler from dropping the loop.
        std::int64_t sum = 0;
        for (int i = 0; i < items.Count(); ++i)
            sum += items[i]->DataInt();
        benchmark::DoNotOptimize(sum);
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        total += s;
        ++runs;
    }
    Record(state, "Items[i]", total, runs);
}

void BM_DeepChain(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    double total = 0;
    long runs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            // The inner scope destroys the tree before the clock is read, so creating and
            // destroying it are timed along with the nodes.
            auto tree = vcl::MakeComponent<vcl::TTreeView>(nullptr);
            vcl::TTreeNode* node = nullptr;
            // The first AddChild gets a null parent and makes a root node; each later node goes
            // under the one before it, which gives n levels.
            for (int i = 0; i < n; ++i)
                node = tree->Items().AddChild(node, "level");
            tree->Items().Clear();
        }
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        total += s;
        ++runs;
    }
    Record(state, "chain build+free", total, runs);
}

// UseManualTime makes the library go by the times given to SetIterationTime. The sizes must be the
// ones main passes to Summary, or no summary line is printed.
BENCHMARK(BM_Clear)->Arg(10000)->Arg(200000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveToEnd)->Arg(10000)->Arg(200000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemByIndex)->Arg(10000)->Arg(200000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeepChain)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

void Summary(const std::string& name, long small, long large)
{
    // A pair that was not recorded, for instance because a filter left the benchmark out, reads as
    // 0 here and the line is skipped. That also keeps b / a from dividing by zero.
    const double a = PerNode[{name, small}], b = PerNode[{name, large}];
    if (a <= 0 || b <= 0)
        return;
    std::printf("%-18s %7ld: %8.1f ns/node   %7ld: %8.1f ns/node   ratio %.2f (goal: about 1)\n", name.c_str(), small,
                a * 1e9, large, b * 1e9, b / a);
}

} // namespace

int main(int argc, char** argv)
{
    // Initialize takes the library's own flags out of argv; any argument it leaves is reported and
    // ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n");
    Summary("Clear", 10000, 200000);
    Summary("MoveTo", 10000, 200000);
    Summary("Items[i]", 10000, 200000);
    Summary("chain build+free", 10000, 100000);
    return 0;
}

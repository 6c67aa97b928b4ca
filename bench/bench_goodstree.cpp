// The goods and services tree over generated goods records in five levels:
//   GoodsTree/ReadRows      reading the fields the tree shows from every row
//                           of the tree data set (the measure to compare with)
//   GoodsTree/FillTree      FillTree into an empty tree
//   GoodsTree/Refresh       FillTree over a filled tree after 1% of the rows
//                           changed their caption (nodes updated in place)
// FillTree and Refresh should each stay within three times ReadRows.
//
// Rows: 200000 by default; KADREF_BENCH_GOODS=20000 for a smaller run.
#include "books/goods/GoodsTree_Form.h"

#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/rtl/DateUtils.h"
#include "platform/vcl/Forms.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

// Number of rows to generate. main may replace it, which has to happen before the first call of
// Store(), because the rows are built once and then kept.
std::size_t Goods = 200000;
// Row i gets the ID kBase + i, so row 1 is 1900000001. Parent links add the same base, and the two
// must stay in step.
constexpr std::int64_t kBase = 1900000000;

// The goods store, filled in-process (no server): five levels, each record
// of the first four levels a category of ten below it.
nucpack::TNDataStore& Store()
{
    // The lambda runs on the first call only. Later calls return the same store, so all three
    // benchmarks share its rows, including the captions Refresh has changed.
    static nucpack::TNDataStore* store = [] {
        deskpack::TSysSession session;
        session.UserID = 1;
        session.BudgetID = 12;
        session.Prefix = 1;
        session.WorkDate = rtl::EncodeDate(2026, 12, 1);
        deskpack::SysDM().SetSession(session);
        deskpack::SysDM().SetObjectAccessLevel("GOODSREAL", 3);
        nucpack::TNDataStore& s = goods::GoodsStore();
        // Every request is answered with zero records, so Open needs no server and the loop below
        // supplies all the rows.
        s.SetRequestHandler([](const std::string&) { return std::string("<DATA RECORD_COUNT=\"0\"/>"); });
        s.Open();
        s.BeginUpdate();
        const int fId = s.FieldIndexByName("ID"), fParent = s.FieldIndexByName("PARENT_ID"),
                  fCaption = s.FieldIndexByName("CAPTION"), fCode = s.FieldIndexByName("CODE"),
                  fFlag = s.FieldIndexByName("GOODS_FLAG"), fActual = s.FieldIndexByName("IS_ACTUAL");
        // Level sizes 20, 200, 2000, 20000, the rest on level five.
        std::size_t levelStart = 1, levelSize = 20, parentStart = 0;
        for (std::size_t i = 1; i <= Goods; ++i) {
            // With 200000 rows the levels start at rows 1, 21, 221, 2221 and 22221. The test
            // levelSize < Goods ends the growth: once levelSize is 200000, the last level takes
            // the remaining 177780 rows.
            if (i >= levelStart + levelSize && levelSize < Goods) {
                parentStart = levelStart;
                levelStart += levelSize;
                levelSize *= 10;
            }
            nucpack::TNRow row(static_cast<std::size_t>(s.FieldCount()));
            row[static_cast<std::size_t>(fId)] = rtl::Variant(static_cast<long long>(kBase + i));
            // Ten consecutive rows share a parent: rows 21 to 30 get row 1, rows 31 to 40 get row
            // 2. On the first level parentStart is still 0, so those 20 rows keep PARENT_ID unset
            // and become the roots.
            if (parentStart != 0)
                row[static_cast<std::size_t>(fParent)] =
                    rtl::Variant(static_cast<long long>(kBase + parentStart + (i - levelStart) / 10));
            row[static_cast<std::size_t>(fCaption)] = rtl::Variant("Товар № " + std::to_string(i));
            // Every seventh row is left without a CODE, so the readers meet unset values too.
            if (i % 7 != 0)
                row[static_cast<std::size_t>(fCode)] = rtl::Variant(std::to_string(100000 + i));
            // The flag is 1 while the level ends within the rows. Level four ends at row 22220 and
            // gets 1; level five would run to row 222220 and gets 0.
            row[static_cast<std::size_t>(fFlag)] = rtl::Variant(levelStart + levelSize <= Goods ? 1LL : 0LL);
            row[static_cast<std::size_t>(fActual)] = rtl::Variant(1LL);
            s.AddRow(row);
        }
        s.EndUpdate();
        return &s;
    }();
    return *store;
}

// A form and the row filter lent to it, built anew for each benchmark call. Filter is declared
// after Form and so destroyed before it, which is why the destructor first takes the filter off
// the form.
struct TTree {
    vcl::TOwnedPtr<goods::TGoodsTreeForm> Form = vcl::CreateForm<goods::TGoodsTreeForm>();
    goods::TGoodsFilter Filter{""};
    TTree()
    {
        // The store is filled and the filter set before cds opens, so the opened data set starts
        // with both.
        Store();
        Filter.CategoryRuleOff = true;
        Form->SetOwnRowFilter(&Filter);
        Form->cds->Open();
    }
    ~TTree() { Form->SetOwnRowFilter(nullptr); }
};

void ReadRows(benchmark::State& state)
{
    TTree tree;
    nucpack::TNDataSet& cds = *tree.Form->cds;
    for (auto _ : state) {
        // The lengths are summed and handed to DoNotOptimize so that the compiler can't drop the
        // text conversions.
        std::size_t length = 0;
        for (int i = 0; i < cds.RecordCount(); ++i) {
            length += rtl::VarToStr(cds.FieldValueAt(i, *tree.Form->cdsFieldCAPTION)).size();
            length += rtl::VarToStr(cds.FieldValueAt(i, *tree.Form->cdsFieldCODE)).size();
            benchmark::DoNotOptimize(cds.FieldValueAt(i, *tree.Form->cdsFieldID));
            benchmark::DoNotOptimize(cds.FieldValueAt(i, *tree.Form->cdsFieldPARENT_ID));
            benchmark::DoNotOptimize(cds.FieldValueAt(i, *tree.Form->cdsFieldVERSION));
            benchmark::DoNotOptimize(cds.FieldValueAt(i, *tree.Form->cdsFieldGOODS_FLAG));
            benchmark::DoNotOptimize(cds.FieldValueAt(i, *tree.Form->cdsFieldIS_ACTUAL));
        }
        benchmark::DoNotOptimize(length);
    }
    state.counters["rows"] = cds.RecordCount();
}

void FillTree(benchmark::State& state)
{
    TTree tree;
    for (auto _ : state) {
        // Clearing is kept off the clock, so each iteration times the building of all nodes from
        // nothing.
        state.PauseTiming();
        tree.Form->TreeView->Items().Clear();
        state.ResumeTiming();
        tree.Form->FillTree();
    }
    state.counters["nodes"] = tree.Form->TreeView->Items().Count();
}

void Refresh(benchmark::State& state)
{
    TTree tree;
    // This untimed first fill gives the timed calls existing nodes to work on.
    tree.Form->FillTree();
    nucpack::TNDataStore& s = Store();
    const int fCaption = s.FieldIndexByName("CAPTION");
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        // Round 1 changes rows 1, 101, 201 and so on, round 2 rows 2, 102, 202: 2000 of 200000
        // each time. The round number in the caption gives a row a new text when its turn comes
        // again in round 101.
        for (int i = round % 100; i < s.GetRecordCount(); i += 100)
            s.SetValue(i, fCaption, rtl::Variant("Изменено " + std::to_string(round) + "/" + std::to_string(i)));
        // The data set catches up with the store while the clock is stopped, so only FillTree is
        // measured.
        tree.Form->cds->SoftRefresh();
        state.ResumeTiming();
        tree.Form->FillTree();
    }
    state.counters["nodes"] = tree.Form->TreeView->Items().Count();
}

BENCHMARK(ReadRows)->Name("GoodsTree/ReadRows")->Unit(benchmark::kMillisecond);
BENCHMARK(FillTree)->Name("GoodsTree/FillTree")->Unit(benchmark::kMillisecond);
BENCHMARK(Refresh)->Name("GoodsTree/Refresh")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Read before any benchmark runs, since the first one fills the store. Text that doesn't start
    // with a number gives 0, and the store then stays empty.
    if (const char* rows = std::getenv("KADREF_BENCH_GOODS"))
        Goods = static_cast<std::size_t>(std::strtoull(rows, nullptr, 10));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

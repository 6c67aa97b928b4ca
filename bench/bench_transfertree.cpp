// The tree of purpose codes over generated codes in four levels:
//   TransferTree/ReadRows   filtering the rows into the tree's data set and
//                           reading the fields the tree shows (the measure
//                           to compare with)
//   TransferTree/FillTree   the first fill, into an empty tree
//   TransferTree/Merge      a rebuild over the same rows (every node kept)
// FillTree and Merge should each stay within three times ReadRows.
//
// Codes: 100000 by default; KADREF_BENCH_GRANTS=10000 for a smaller run.
#include "books/transfers/PurposefulGrantList_Form.h"

#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/DateUtils.h"
#include "platform/vcl/Forms.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

std::size_t Grants = 100000;
constexpr std::int64_t kBase = 2500000000;

std::string NoRows(const std::string&)
{
    return "<DATA RECORD_COUNT=\"0\"/>";
}

// The codes' store, filled in-process (no server): levels of 10, 100, 1000
// codes, the rest on the fourth level.
nucpack::TNDataStore& Store()
{
    static nucpack::TNDataStore* store = [] {
        deskpack::TSysSession session;
        session.UserID = 1;
        session.Prefix = 1;
        session.WorkDate = rtl::EncodeDate(2026, 12, 1);
        deskpack::SysDM().SetSession(session);
        product::ClientDM().PurposefulGrantKbk().SetRequestHandler(NoRows);
        nucpack::TNDataStore& s = product::ClientDM().PurposefulGrants();
        s.SetRequestHandler(NoRows);
        s.Open();
        s.BeginUpdate();
        const int fId = s.FieldIndexByName("ID"), fParent = s.FieldIndexByName("PARENT_ID"),
                  fCode = s.FieldIndexByName("CODE"), fDescription = s.FieldIndexByName("DESCRIPTION"),
                  fVersion = s.FieldIndexByName("VERSION");
        std::size_t levelStart = 1, levelSize = 10, parentStart = 0;
        for (std::size_t i = 1; i <= Grants; ++i) {
            if (i >= levelStart + levelSize && levelSize < 1000) {
                parentStart = levelStart;
                levelStart += levelSize;
                levelSize *= 10;
            } else if (i >= levelStart + levelSize) {
                parentStart = levelStart;
                levelStart += levelSize;
                levelSize = Grants;
            }
            nucpack::TNRow row(static_cast<std::size_t>(s.FieldCount()));
            row[static_cast<std::size_t>(fId)] = rtl::Variant(static_cast<long long>(kBase + i));
            row[static_cast<std::size_t>(fVersion)] = rtl::Variant(1LL);
            if (parentStart != 0)
                row[static_cast<std::size_t>(fParent)] = rtl::Variant(
                    static_cast<long long>(kBase + parentStart + (i - levelStart) % (levelStart - parentStart)));
            row[static_cast<std::size_t>(fCode)] = rtl::Variant(std::to_string(100000 + i));
            row[static_cast<std::size_t>(fDescription)] = rtl::Variant("Целевое назначение № " + std::to_string(i));
            s.AddRow(row);
        }
        s.EndUpdate();
        return &s;
    }();
    return *store;
}

struct TTree {
    vcl::TOwnedPtr<transfers::TPurposefulGrantTreeForm> Form = vcl::CreateForm<transfers::TPurposefulGrantTreeForm>();
    TTree()
    {
        Form->cds->SetDataStore(&Store());
        Form->cds->Open();
        // Every filter at "all"; this fills the tree once.
        Form->actRestoreFilterExecute(nullptr);
    }
};

void ReadRows(benchmark::State& state)
{
    TTree tree;
    nucpack::TNDataSet& cds = *tree.Form->cds;
    const char* names[] = {"ID", "PARENT_ID", "VERSION", "CODE", "DESCRIPTION", "KD_CODE", "KDF_CODE"};
    std::vector<nucpack::TNField*> fields;
    for (const char* name : names)
        fields.push_back(&cds.FieldByName(name));
    for (auto _ : state) {
        cds.SoftRefresh();
        std::size_t length = 0;
        for (int i = 0; i < cds.RecordCount(); ++i)
            for (nucpack::TNField* f : fields)
                length += rtl::VarToStr(cds.FieldValueAt(i, *f)).size();
        benchmark::DoNotOptimize(length);
    }
    state.counters["rows"] = cds.RecordCount();
}

void FillTree(benchmark::State& state)
{
    TTree tree;
    for (auto _ : state) {
        state.PauseTiming();
        tree.Form->TreeView->Items().Clear();
        state.ResumeTiming();
        tree.Form->RefreshTree();
    }
    state.counters["nodes"] = tree.Form->TreeView->Items().Count();
}

void Merge(benchmark::State& state)
{
    TTree tree;
    for (auto _ : state)
        tree.Form->RefreshTree();
    state.counters["nodes"] = tree.Form->TreeView->Items().Count();
}

BENCHMARK(ReadRows)->Name("TransferTree/ReadRows")->Unit(benchmark::kMillisecond);
BENCHMARK(FillTree)->Name("TransferTree/FillTree")->Unit(benchmark::kMillisecond);
BENCHMARK(Merge)->Name("TransferTree/Merge")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (const char* rows = std::getenv("KADREF_BENCH_GRANTS"))
        Grants = static_cast<std::size_t>(std::strtoull(rows, nullptr, 10));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The organizations list over generated organizations:
//   OrgList/SearchOnly    SoftRefresh with only the search-text test
//   OrgList/FullFilter    SoftRefresh with the organization filter of a
//                         browsing list after typing (all seventeen steps)
//   OrgList/Selection     the same in selection mode, with an INN prefix,
//                         a territory set and a view of open organizations
//   OrgReference/FindRecord  TAXCODE;KPP of the last organization (one pass)
// The full filter should stay within twice the search-only time.
//
// Rows: 1000000 by default; KADREF_BENCH_ORGS=100000 for a smaller run.
#include "books/organizations/OrgFilter.h"
#include "books/organizations/OrgList_Form.h"

#include "platform/deskpack/DataModules.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NDText.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/product/OrgStores.h"
#include "platform/rtl/DateUtils.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::size_t Orgs = 1000000;

const char* Kinds[] = {"МБОУ «Средняя общеобразовательная школа № %zu»", "МБДОУ «Детский сад № %zu»",
                       "МАУК «Централизованная библиотечная система № %zu»", "ООО «Стройресурс-%zu»",
                       "АО «Лесопромышленный комбинат № %zu»", "БУЗ ВО «Районная больница № %zu»"};

// The organizations store, filled in-process (no server) with rows shaped
// as the server sends them.
nucpack::TNDataStore& Store()
{
    static nucpack::TNDataStore* store = [] {
        deskpack::TSysSession session;
        session.UserID = 1;
        session.BudgetID = 12;
        session.WorkDate = rtl::EncodeDate(2026, 12, 1);
        deskpack::SysDM().SetSession(session);
        deskpack::SysDM().SetSysParam("org.require_taxcode", "1");
        deskpack::SysDM().SetAbility("Contractors.All", true);
        nucpack::TNDataStore& s = product::OrgStore();
        s.SetRequestHandler([](const std::string&) { return std::string("<DATA RECORD_COUNT=\"0\"/>"); });
        s.Open();
        s.BeginUpdate();
        const int fId = s.FieldIndexByName("ID"), fName = s.FieldIndexByName("NAME"),
                  fCaption = s.FieldIndexByName("CAPTION"), fDesc = s.FieldIndexByName("DESCRIPTION"),
                  fInn = s.FieldIndexByName("TAXCODE"), fKpp = s.FieldIndexByName("KPP"),
                  fOkato = s.FieldIndexByName("OKATO"), fTerritory = s.FieldIndexByName("TERRITORY_ID"),
                  fRoles = s.FieldIndexByName("ROLEMASK"), fAccess = s.FieldIndexByName("ACCESS_MODE"),
                  fInspector = s.FieldIndexByName("INSPECTOR_ID"), fClose = s.FieldIndexByName("CLOSE_DATE"),
                  fPersonage = s.FieldIndexByName("PERSONAGE");
        char caption[200];
        char inn[16];
        for (std::size_t i = 1; i <= Orgs; ++i) {
            nucpack::TNRow row(static_cast<std::size_t>(s.FieldCount()));
            std::snprintf(caption, sizeof caption, Kinds[i % 6], i);
            std::snprintf(inn, sizeof inn, "35%08zu", i % 100000000);
            row[static_cast<std::size_t>(fId)] = rtl::Variant(static_cast<long long>(i));
            row[static_cast<std::size_t>(fName)] = rtl::Variant(std::to_string(100000 + i));
            row[static_cast<std::size_t>(fCaption)] = rtl::Variant(std::string(caption));
            row[static_cast<std::size_t>(fDesc)] = rtl::Variant(std::string("Организация ") + caption);
            row[static_cast<std::size_t>(fInn)] = rtl::Variant(std::string(inn));
            row[static_cast<std::size_t>(fKpp)] = rtl::Variant(std::string("352501001"));
            row[static_cast<std::size_t>(fOkato)] = rtl::Variant(std::string("19701000"));
            row[static_cast<std::size_t>(fTerritory)] = rtl::Variant(static_cast<long long>(2 + i % 6));
            row[static_cast<std::size_t>(fRoles)] = rtl::Variant(static_cast<long long>(1LL << (i % 20)));
            row[static_cast<std::size_t>(fAccess)] = rtl::Variant(i % 50 == 0 ? 0 : 3);
            row[static_cast<std::size_t>(fPersonage)] = rtl::Variant(1);
            if (i % 10 != 0)
                row[static_cast<std::size_t>(fInspector)] = rtl::Variant(static_cast<long long>(i % 7 + 1));
            if (i % 25 == 0)
                row[static_cast<std::size_t>(fClose)] = rtl::Variant::Date(rtl::EncodeDate(2020, 1, 1));
            s.AddRow(row);
        }
        s.EndUpdate();
        return &s;
    }();
    return *store;
}

const std::string SearchText = nucpack::nd::UpperText("школа № 12");

// The list's view: ordered by CAPTION;ID as the window orders it.
std::unique_ptr<nucpack::TNDataSet> View()
{
    auto view = std::make_unique<nucpack::TNDataSet>();
    view->SetDataStore(&Store());
    view->SetIndexFields("CAPTION;ID");
    return view;
}

void Report(benchmark::State& state, const nucpack::TNDataSet& view)
{
    state.counters["rows"] = static_cast<double>(Store().GetRecordCount());
    state.counters["shown"] = static_cast<double>(view.RecordCount());
}

void SearchOnly(benchmark::State& state)
{
    nucpack::TNDataStore& store = Store();
    auto view = View();
    const int fDesc = store.FieldIndexByName("DESCRIPTION"), fCaption = store.FieldIndexByName("CAPTION"),
              fName = store.FieldIndexByName("NAME");
    view->SetOnFilter([&](nucpack::TNDataStore& s, int row, bool& accept) {
        const nucpack::TNRowHandle h = s.HandleOf(row);
        accept = s.HandleUpperText(h, fDesc).find(SearchText) != std::string_view::npos ||
                 s.HandleUpperText(h, fCaption).find(SearchText) != std::string_view::npos ||
                 s.HandleUpperText(h, fName).find(SearchText) != std::string_view::npos;
    });
    view->Open();
    for (auto _ : state)
        view->SoftRefresh();
    Report(state, *view);
}

void FullFilter(benchmark::State& state)
{
    auto view = View();
    // A browsing list after typing: actual organizations, all roles, the
    // access test, the search text.
    organizations::TOrgFilter filter("", false, Store());
    filter.ActualityState = 2;
    filter.SearchText = SearchText;
    filter.InstallOn(*view);
    view->Open();
    for (auto _ : state)
        view->SoftRefresh();
    Report(state, *view);
}

void Selection(benchmark::State& state)
{
    auto view = View();
    organizations::TOrgFilter filter("TAXCODE=35,ROLEMASK=1048575", true, Store());
    filter.ActualityState = 2;
    filter.TerritorySet = std::make_unique<nucpack::TInt64List>();
    for (std::int64_t t : {2, 3, 4, 5})
        filter.TerritorySet->Add(t);
    filter.SearchText = SearchText;
    filter.InstallOn(*view);
    view->Open();
    for (auto _ : state)
        view->SoftRefresh();
    Report(state, *view);
}

void FindRecord(benchmark::State& state)
{
    nucpack::TNDataStore& store = Store();
    auto reference = com::MakeComObject<organizations::TOrgReference>();
    reference->SetDataStore(&store);
    // The last organization that a selection offers (open, visible, actual).
    const int last = std::max(0, store.GetRecordCount() - 2);
    const rtl::Variant key(rtl::VariantArray{rtl::Variant(store.GetAsString(last, "TAXCODE")),
                                             rtl::Variant(store.GetAsString(last, "KPP"))});
    std::string found;
    for (auto _ : state) {
        rtl::Variant id = reference->FindRecord("TAXCODE;KPP", key);
        benchmark::DoNotOptimize(id);
        found = rtl::VarToStr(id);
    }
    state.SetLabel("found ID " + (found.empty() ? std::string("none") : found));
}

} // namespace

int main(int argc, char** argv)
{
    if (const char* rows = std::getenv("KADREF_BENCH_ORGS"))
        Orgs = static_cast<std::size_t>(std::strtoull(rows, nullptr, 10));
    if (Orgs == 0)
        Orgs = 1;
    benchmark::RegisterBenchmark("OrgList/SearchOnly", SearchOnly)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OrgList/FullFilter", FullFilter)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OrgList/Selection", Selection)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OrgReference/FindRecord", FindRecord)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

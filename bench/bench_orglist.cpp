// The organizations list over generated organizations:
//   OrgList/SearchOnly    SoftRefresh with only the search-text test
//   OrgList/FullFilter    SoftRefresh with the organization filter of a
//                         browsing list after typing (all seventeen steps)
//   OrgList/Selection     the same in selection mode, with an INN prefix,
//                         a territory set and a view of open organizations
//   OrgReference/FindRecord  TAXCODE;KPP of the last organization (one pass)
//   OrgList/SearchChange  a new search text in a browsing list (every row tested)
//   OrgList/NarrowingChange  the search text extended by one character
//   OrgList/ChangeDuringRefilter  a new text typed (queued from another
//                         thread) while a re-filter runs: from its queueing
//                         until the list shows its rows, beside one full pass
//   SQLite/InstrScan      the same predicate over pre-upper-cased columns in
//                         SQLite (in memory, one prepared statement)
// The full filter should stay within twice the search-only time; a search
// change within half the SQLite scan, a narrowing change within a tenth.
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
#include "platform/vcl/Forms.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>

namespace {

std::size_t Orgs = 1000000;

const char* Kinds[] = {"МБОУ «Средняя общеобразовательная школа № %zu»",
                       "МБДОУ «Детский сад № %zu»",
                       "МАУК «Централизованная библиотечная система № %zu»",
                       "ООО «Стройресурс-%zu»",
                       "АО «Лесопромышленный комбинат № %zu»",
                       "БУЗ ВО «Районная больница № %zu»"};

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
    // Two texts in turn: each refresh is a change that tests every row (the
    // same text again would skip the rows it missed).
    const std::string other = nucpack::nd::UpperText("школа № 13");
    bool odd = false;
    for (auto _ : state) {
        filter.SearchText = (odd = !odd) ? other : SearchText;
        view->SoftRefresh();
    }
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
    const std::string other = nucpack::nd::UpperText("школа № 13");
    bool odd = false;
    for (auto _ : state) {
        filter.SearchText = (odd = !odd) ? other : SearchText;
        view->SoftRefresh();
    }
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
    // The first call builds the index over TAXCODE;KPP (once; the store
    // keeps it): timed apart from the calls after it.
    // (The benchmark runs this function more than once: the first run's.)
    static const double firstMs = [&] {
        const auto start = std::chrono::steady_clock::now();
        reference->FindRecord("TAXCODE;KPP", key);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }();
    state.counters["first_call_ms"] = firstMs;
    std::string found;
    for (auto _ : state) {
        rtl::Variant id = reference->FindRecord("TAXCODE;KPP", key);
        benchmark::DoNotOptimize(id);
        found = rtl::VarToStr(id);
    }
    state.SetLabel("found ID " + (found.empty() ? std::string("none") : found));
}

// ---- a search change as the user types it, against SQLite

// The texts typed one after the other: none contains the one before, so
// each change tests every row again.
const std::string ChangeTexts[] = {nucpack::nd::UpperText("школа № 12"), nucpack::nd::UpperText("сад № 7"),
                                   nucpack::nd::UpperText("комбинат № 3")};

// A browsing list's filter and its view (the window's: CAPTION;ID, every
// row tested by the organization filter).
struct TTyping {
    TTyping() : View(::View()), Filter("", false, Store())
    {
        Filter.InstallOn(*View);
        View->Open();
    }
    std::unique_ptr<nucpack::TNDataSet> View;
    organizations::TOrgFilter Filter;
};

void SearchChange(benchmark::State& state)
{
    TTyping t;
    std::size_t next = 0;
    for (auto _ : state) {
        t.Filter.SearchText = ChangeTexts[next++ % 3];
        t.View->SoftRefresh();
    }
    Report(state, *t.View);
}

void NarrowingChange(benchmark::State& state)
{
    // "ШКОЛА № 1" shown, then one more character typed: "ШКОЛА № 12".
    TTyping t;
    const std::string before = nucpack::nd::UpperText("школа № 1"), after = nucpack::nd::UpperText("школа № 12");
    for (auto _ : state) {
        state.PauseTiming();
        t.Filter.SearchText = ChangeTexts[1];
        t.View->SoftRefresh();
        t.Filter.SearchText = before;
        t.View->SoftRefresh();
        t.Filter.SearchText = after;
        state.ResumeTiming();
        t.View->SoftRefresh();
    }
    Report(state, *t.View);
}

void ChangeDuringRefilter(benchmark::State& state)
{
    // A re-filter for one text runs; a third of the way through, another
    // thread (as the host's terminal reader does) queues a new text typed
    // meanwhile. The pass takes it at its next safe point and starts over
    // with it. Timed: from the queueing until the list shows the new text's
    // rows (the re-filter returns).
    TTyping t;
    const auto now = [] { return std::chrono::steady_clock::now(); };
    t.Filter.SearchText = ChangeTexts[0];
    t.View->SoftRefresh();
    const auto started = now();
    t.Filter.SearchText = ChangeTexts[1];
    t.View->SoftRefresh();
    const auto pass = now() - started;
    t.Filter.SearchText = ChangeTexts[2];
    t.View->SoftRefresh();
    const int expected = t.View->RecordCount();
    // The list's edit notes the new text in its filter.
    vcl::Application().SetSafePointHandler([&t](const std::string& line) {
        t.Filter.SearchText = line;
        return true;
    });
    for (auto _ : state) {
        t.Filter.SearchText = ChangeTexts[0];
        t.View->SoftRefresh();
        t.Filter.SearchText = ChangeTexts[1];
        std::chrono::steady_clock::time_point queuedAt;
        std::thread typist([&] {
            std::this_thread::sleep_for(pass / 3);
            queuedAt = now();
            vcl::Application().QueueInput(ChangeTexts[2]);
        });
        t.View->SoftRefresh();
        const auto shown = now();
        typist.join();
        if (vcl::Application().InputPending() || t.View->RecordCount() != expected) {
            while (vcl::Application().TakeInput(0)) {
            }
            state.SkipWithError("the change typed during the re-filter did not show");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(shown - queuedAt).count());
    }
    vcl::Application().SetSafePointHandler({});
    state.counters["pass_ms"] = std::chrono::duration<double, std::milli>(pass).count();
    Report(state, *t.View);
}

// The same rows in SQLite (in memory) with their search columns upper-cased
// at insert, the same predicate (a positive ID, access, the text in one of
// the three columns), one prepared statement stepped to the end.
sqlite3* SqliteOrgs()
{
    static sqlite3* db = [] {
        sqlite3* d = nullptr;
        sqlite3_open(":memory:", &d);
        sqlite3_exec(d,
                     "CREATE TABLE org(id INTEGER, access INTEGER, name_u TEXT, caption_u TEXT, desc_u TEXT);"
                     "BEGIN",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(d, "INSERT INTO org VALUES(?,?,?,?,?)", -1, &ins, nullptr);
        nucpack::TNDataStore& s = Store();
        const int fId = s.FieldIndexByName("ID"), fAccess = s.FieldIndexByName("ACCESS_MODE"),
                  fName = s.FieldIndexByName("NAME"), fCaption = s.FieldIndexByName("CAPTION"),
                  fDesc = s.FieldIndexByName("DESCRIPTION");
        for (int i = 0; i < s.GetRecordCount(); ++i) {
            const nucpack::TNRowHandle h = s.HandleOf(i);
            sqlite3_bind_int64(ins, 1, s.HandleInt(h, fId));
            sqlite3_bind_int64(ins, 2, s.HandleInt(h, fAccess));
            const std::string_view texts[] = {s.HandleUpperText(h, fName), s.HandleUpperText(h, fCaption),
                                              s.HandleUpperText(h, fDesc)};
            std::string copies[3];
            for (int k = 0; k < 3; ++k) {
                copies[k] = std::string(texts[k]);
                sqlite3_bind_text(ins, 3 + k, copies[k].c_str(), static_cast<int>(copies[k].size()), SQLITE_TRANSIENT);
            }
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        sqlite3_exec(d, "COMMIT", nullptr, nullptr, nullptr);
        return d;
    }();
    return db;
}

void SqliteInstrScan(benchmark::State& state)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(SqliteOrgs(),
                       "SELECT id FROM org WHERE id > 0 AND access > 0 AND "
                       "(instr(desc_u, ?1) > 0 OR instr(caption_u, ?1) > 0 OR instr(name_u, ?1) > 0)",
                       -1, &st, nullptr);
    std::size_t next = 0;
    std::int64_t shown = 0;
    for (auto _ : state) {
        const std::string& text = ChangeTexts[next++ % 3];
        sqlite3_bind_text(st, 1, text.c_str(), static_cast<int>(text.size()), SQLITE_STATIC);
        shown = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            ++shown;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    state.counters["shown"] = static_cast<double>(shown);
}

// Prints the benchmarks, then each figure beside its comparison (the
// median when repeated).
class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const std::string& name = r.run_name.function_name;
            const bool aggregate = r.run_type == Run::RT_Aggregate;
            if ((aggregate && r.aggregate_name != "median") || (!aggregate && Medians.count(name)))
                continue;
            if (aggregate)
                Medians.insert(name);
            Times[name] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            if (const auto it = r.counters.find("first_call_ms"); it != r.counters.end())
                FirstFindMs = it->second.value;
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
            std::printf("%-52s %10.3f ms vs %10.3f ms  = %5.2fx%s\n", what, t(a) * 1e3, t(b) * 1e3, x,
                        limit > 0 ? (x <= limit ? "  (goal met)" : "  (over the goal)") : "");
        };
        std::printf("\n== Organizations list, %zu organizations ==\n", Orgs);
        ratio("search change vs SQLite instr scan (goal <= 0.5x)", "OrgList/SearchChange", "SQLite/InstrScan", 0.5);
        ratio("narrowing change vs SQLite instr scan (goal <= 0.1x)", "OrgList/NarrowingChange", "SQLite/InstrScan",
              0.1);
        ratio("full filter vs search only (goal <= 2x)", "OrgList/FullFilter", "OrgList/SearchOnly", 2.0);
        ratio("typed during a re-filter until shown vs one pass", "OrgList/ChangeDuringRefilter",
              "OrgList/SearchChange", 0);
        if (t("OrgReference/FindRecord") > 0)
            std::printf("%-52s %10.3f ms per call (the first, building the index: %.1f ms)\n", "FindRecord TAXCODE;KPP",
                        t("OrgReference/FindRecord") * 1e3, FirstFindMs);
    }

private:
    std::map<std::string, double> Times;
    std::set<std::string> Medians;
    double FirstFindMs = 0;
};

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
    benchmark::RegisterBenchmark("OrgList/SearchChange", SearchChange)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OrgList/NarrowingChange", NarrowingChange)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OrgList/ChangeDuringRefilter", ChangeDuringRefilter)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    benchmark::RegisterBenchmark("SQLite/InstrScan", SqliteInstrScan)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// The organization accounts list over 200000 accounts of 1000 organizations:
//   OrgAccounts/SearchOnly   SoftRefresh with only the quick-search test
//   OrgAccounts/FullFilter   SoftRefresh with the accounts filter of a
//                            browsing list after a search change: all
//                            twenty-two tests, the organization's roles and
//                            actuality and the bank's BIC found by ID
// Each run alternates two search texts, so every refresh is a change that
// tests every row. The full filter should stay within twice the search-only
// time; both figures are printed at the end.
//
// Rows: KADREF_BENCH_ACCOUNTS (200000 by default) over KADREF_BENCH_ACCOUNT_ORGS
// organizations (1000).
#include "books/accounts/OrgAccFilter.h"

#include "platform/deskpack/DataModules.h"
#include "platform/deskpack/StdDM.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NDText.h"
#include "platform/nucpack/NDataSet.h"
#include "platform/product/OrgStores.h"
#include "platform/product/ProductDM.h"
#include "platform/rtl/DateUtils.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

// Both counts are defaults until the first call of Store() reads the environment, so code that
// uses them must call Store() first.
std::size_t Accounts = 200000;
std::size_t Orgs = 1000;

// An unset variable, text without a leading number, zero and negative values all give the default,
// so the result is never 0 unless def is. Store() relies on this when it computes i % Orgs.
std::size_t EnvCount(const char* name, std::size_t def)
{
    const char* text = std::getenv(name);
    const long long value = text ? std::atoll(text) : 0;
    return value > 0 ? static_cast<std::size_t>(value) : def;
}

nucpack::TNRow NewRow(const nucpack::TNDataStore& s)
{
    return nucpack::TNRow(static_cast<std::size_t>(s.FieldCount()));
}

void Set(nucpack::TNRow& row, const nucpack::TNDataStore& s, const char* field, rtl::Variant value)
{
    // The column is looked up by name on every call. That is slow for a large fill, but the fill
    // happens once and outside the timed loops.
    row[static_cast<std::size_t>(s.FieldIndexByName(field))] = std::move(value);
}

rtl::Variant Int(long long v)
{
    return rtl::Variant(v);
}

nucpack::TNDataStore& Store()
{
    // Runs once, on the first call. The session and abilities are set first, then organizations,
    // banks and accounts are filled, the accounts pointing to the other two by ID.
    static nucpack::TNDataStore* store = [] {
        Accounts = EnvCount("KADREF_BENCH_ACCOUNTS", Accounts);
        Orgs = EnvCount("KADREF_BENCH_ACCOUNT_ORGS", Orgs);
        deskpack::TSysSession session;
        session.UserID = 1;
        session.BudgetID = 12;
        session.WorkDate = rtl::EncodeDate(2026, 12, 1);
        deskpack::SysDM().SetSession(session);
        for (const char* ability : {"OrgAccounts.All", "Ppo.All", "Contractors.All"})
            deskpack::SysDM().SetAbility(ability, false);
        // Answers every request with zero records, so the three stores open without a server and
        // hold only the rows added here.
        const auto empty = [](const std::string&) { return std::string("<DATA RECORD_COUNT=\"0\"/>"); };

        nucpack::TNDataStore& orgs = product::OrgStore();
        orgs.SetRequestHandler(empty);
        orgs.Open();
        orgs.BeginUpdate();
        char caption[120];
        for (std::size_t i = 1; i <= Orgs; ++i) {
            nucpack::TNRow row = NewRow(orgs);
            std::snprintf(caption, sizeof caption, "МБОУ «Средняя общеобразовательная школа № %zu»", i);
            Set(row, orgs, "ID", Int(static_cast<long long>(i)));
            Set(row, orgs, "NAME", rtl::Variant(std::to_string(100000 + i)));
            Set(row, orgs, "CAPTION", rtl::Variant(std::string(caption)));
            Set(row, orgs, "TAXCODE", rtl::Variant("35" + std::to_string(10000000 + i)));
            // Bit 0 is set in every mask, which is the bit FullFilter asks for with ORGROLEMASK=1.
            // One more bit varies with i: organization 41 gets 2 | 1 = 3, organization 40 just 1.
            Set(row, orgs, "ROLEMASK", Int((1LL << (i % 40)) | 1));
            // Nine of ten organizations carry INSPECTOR_ID 1, the same number as the session's
            // UserID; every tenth has none.
            if (i % 10 != 0)
                Set(row, orgs, "INSPECTOR_ID", Int(1));
            orgs.AddRow(row);
        }
        orgs.EndUpdate();

        nucpack::TNDataStore& banks = deskpack::StdDM().Bank();
        banks.SetRequestHandler(empty);
        banks.Open();
        for (int b = 1; b <= 20; ++b) {
            nucpack::TNRow row = NewRow(banks);
            Set(row, banks, "ID", Int(b));
            // Gives nine-digit codes from 044525011 for bank 1 to 044525030 for bank 20.
            // FullFilter builds its BicList with the same formula, so change both together.
            Set(row, banks, "BIC", rtl::Variant("0445250" + std::to_string(10 + b)));
            Set(row, banks, "DESCRIPTION", rtl::Variant("Банк " + std::to_string(b)));
            banks.AddRow(row);
        }

        nucpack::TNDataStore& s = deskpack::StdDM().OrgAccount();
        s.SetRequestHandler(empty);
        s.Open();
        s.BeginUpdate();
        for (std::size_t i = 1; i <= Accounts; ++i) {
            nucpack::TNRow row = NewRow(s);
            const long long type = static_cast<long long>(1 + i % 9);
            Set(row, s, "ID", Int(static_cast<long long>(i)));
            // Spreads the accounts evenly: with the defaults each organization gets 200. Account 1
            // belongs to organization 2, and account 1000 wraps round to organization 1. Adding 1
            // keeps the reference within the IDs 1 to Orgs filled above.
            Set(row, s, "ORG_ID", Int(static_cast<long long>(1 + i % Orgs)));
            Set(row, s, "ORGACCTYPE_ID", Int(type));
            Set(row, s, "BANK_ID", Int(static_cast<long long>(1 + i % 20)));
            Set(row, s, "KEEPER_ID", Int(1));
            Set(row, s, "PPO_ID", Int(static_cast<long long>(1 + i % 4)));
            // Every 50th account has access mode 0, which is 4000 of 200000. The constant flags
            // around this line equal the values in FullFilter's condition string.
            Set(row, s, "ACCESS_MODE", Int(i % 50 == 0 ? 0 : 3));
            Set(row, s, "BUDGET_FLAG", Int(1));
            Set(row, s, "DISTRIBUTIVE_FLAG", Int(0));
            Set(row, s, "CASH_FLAG", Int(0));
            Set(row, s, "HAS_PERMISSION", Int(1));
            Set(row, s, "CREDENTIALS_FLAG", Int(1));
            Set(row, s, "ACCOUNT_NUMBER", rtl::Variant("40702810" + std::to_string(100000000000LL + i)));
            Set(row, s, "DESCRIPTION", rtl::Variant(std::string("Расчетный счет")));
            Set(row, s, "CURRENCY_NAME", rtl::Variant(std::string("RUB")));
            // Every 25th account was closed in 2020, before the session's work date in 2026. These
            // include all the accounts with access mode 0, as 50 is a multiple of 25.
            if (i % 25 == 0)
                Set(row, s, "CLOSE_DATE", rtl::Variant::Date(rtl::EncodeDate(2020, 1, 1)));
            s.AddRow(row);
        }
        s.EndUpdate();
        return &s;
    }();
    return *store;
}

// Neither text contains the other, so switching between them never merely narrows the previous
// search. Among 1000 organizations each occurs in eleven captions: number 12 and 120 to 129 for
// the first, 13 and 130 to 139 for the second.
const std::string SearchA = nucpack::nd::UpperText("школа № 12");
const std::string SearchB = nucpack::nd::UpperText("школа № 13");

// Times by benchmark name, written by TRatioReporter and read by main. Looking up a name that did
// not run adds it with 0, which main takes as no figure.
std::map<std::string, double>& Figures()
{
    static std::map<std::string, double> figures;
    return figures;
}

void Report(benchmark::State& state, const nucpack::TNDataSet& view)
{
    // Puts the store's total beside the rows the view accepted, so a run that shows nothing or
    // everything stands out in the output.
    state.counters["rows"] = static_cast<double>(Store().GetRecordCount());
    state.counters["shown"] = static_cast<double>(view.RecordCount());
}

void SearchOnly(benchmark::State& state)
{
    nucpack::TNDataStore& store = Store();
    accounts::TOrgAccLookups lookups;
    accounts::TOrgAccSearch search(lookups);
    nucpack::TNDataSet view;
    view.SetDataStore(&store);
    // The lambda holds search by reference. The view is declared last and so destroyed first,
    // which keeps search and its lookups alive for as long as the view can call the filter.
    view.SetOnFilter(
        [&](nucpack::TNDataStore& s, int row, bool& accept) { accept = search.SearchAccepts(s, s.HandleOf(row)); });
    view.Open();
    bool odd = false;
    for (auto _ : state) {
        // Flips odd and picks the text in one step: SearchB in the first iteration, SearchA in the
        // second. The text must change before SoftRefresh, which would otherwise repeat the
        // previous search.
        search.Text = (odd = !odd) ? SearchB : SearchA;
        view.SoftRefresh();
    }
    Report(state, view);
}

void FullFilter(benchmark::State& state)
{
    // Called before Orgs is used below, because the first call may replace that count from the
    // environment.
    nucpack::TNDataStore& store = Store();
    // Every test set and passed by most rows: the lists hold every value.
    std::string orgs, types = "1,2,3,4,5,6,7,8,9", bics;
    for (std::size_t i = 1; i <= Orgs; ++i)
        orgs += (i > 1 ? "," : "") + std::to_string(i);
    // The inner brackets are needed: without them two character pointers would be added, which
    // does not compile.
    for (int b = 1; b <= 20; ++b)
        bics += (b > 1 ? "," : "") + ("0445250" + std::to_string(10 + b));
    accounts::TOrgAccFilter filter("KEEPER_ID=1,BUDGET_FLAG=1,CASH_FLAG=0,DISTRIBUTIVE_FLAG=0,ORGROLEMASK=1,"
                                   "HAS_PERMISSION=1,CREDENTIALS_FLAG=1,SEC_ACC_ID=0",
                                   false, store, true);
    filter.OrgList = orgs;
    filter.AccTypeList = types;
    filter.BicList = bics;
    filter.InspectorOnly = true;
    // Holds 1 to 4, the full range of the PPO_ID values that Store() hands out with 1 + i % 4.
    filter.PpoList = std::make_unique<nucpack::TInt64List>();
    for (std::int64_t p = 1; p <= 4; ++p)
        filter.PpoList->Add(p);
    // The search works on the filter's own lookups, so it is built after the filter and destroyed
    // before it. The view comes last because it uses both.
    accounts::TOrgAccSearch search(filter.Lookups());
    filter.SetSearch(&search);
    nucpack::TNDataSet view;
    view.SetDataStore(&store);
    filter.InstallOn(view);
    view.Open();
    bool odd = false;
    for (auto _ : state) {
        search.Text = (odd = !odd) ? SearchB : SearchA;
        view.SoftRefresh();
    }
    Report(state, view);
}

// Prints as the console reporter does and also keeps each run's time in Figures() for main. When a
// name is reported again, the later time replaces the earlier one.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            Figures()[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

// These names are the keys main looks up in Figures(), so rename them in both places. Both
// benchmarks use milliseconds, the unit that main prints and that makes the ratio valid.
BENCHMARK(SearchOnly)->Name("OrgAccounts/SearchOnly")->Unit(benchmark::kMillisecond);
BENCHMARK(FullFilter)->Name("OrgAccounts/FullFilter")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double search = Figures()["OrgAccounts/SearchOnly"];
    const double full = Figures()["OrgAccounts/FullFilter"];
    // Skips the line when either benchmark was filtered out, which also prevents a division by
    // zero.
    if (search > 0 && full > 0)
        std::printf("search only %.2f ms, full filter %.2f ms: %.2fx (goal: at most 2x)\n", search, full,
                    full / search);
    benchmark::Shutdown();
    return 0;
}

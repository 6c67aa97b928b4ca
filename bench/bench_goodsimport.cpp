// The goods import over a generated file in five levels (the goal's is
// 100 MB, about a million records), through the dialog against the embedded server,
// beside what it is measured against in the same run:
//   Baseline  JoinQuotedLines over the same text, plus the same insert
//             requests sent straight to a fresh embedded server
//   Dialog    "Применить" of the import dialog: read, join, one request per
//             record with its answer, the log
// The goal: Dialog within 2x of Baseline.
//
// The file is 100 MB by default, the size of the goal (about three minutes
// for both runs); KADREF_BENCH_IMPORT_MB sets another size.
#include "bench/BenchEnv.h"
#include "books/goods/GoodsImport_Form.h"

#include "frame/PlanningUtils.h"
#include "host/server/AppServer.h"
#include "platform/deskpack/SysDM.h"
#include "platform/nucpack/NucXML.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateUtils.h"
#include "platform/vcl/Forms.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::size_t FileBytes = bench::EnvSize("KADREF_BENCH_IMPORT_MB", 100) * 1000 * 1000;

// The host's kernel as far as the dialog needs it: requests go to the
// embedded server; every request text is kept.
class TServerKernel : public host::ILocalKernel {
public:
    explicit TServerKernel(appserver::TAppServer& server) : FServer(server) {}
    std::vector<std::string> Requests;
    // Seconds the server took over the requests.
    double ServerSeconds = 0;

    com::HRESULT QueryInterface(com::REFIID riid, void** ppv) override
    {
        if (!ppv)
            return com::E_POINTER;
        if (riid == com::IID_IUnknown || riid == host::IID_ILocalKernel) {
            *ppv = static_cast<host::ILocalKernel*>(this);
            return com::S_OK;
        }
        *ppv = nullptr;
        return com::E_NOINTERFACE;
    }
    com::ULONG AddRef() override { return 1; }
    com::ULONG Release() override { return 1; }
    com::HRESULT CreateDocument(const std::string&, host::IClientObject*, const std::string&, const std::string&,
                                host::IDocument** doc) override
    {
        *doc = nullptr;
        return com::E_NOTIMPL;
    }
    com::HRESULT CreateReference(const std::string&, host::IClientObject*, const std::string&, const std::string&,
                                 host::IReference** ref) override
    {
        *ref = nullptr;
        return com::E_NOTIMPL;
    }
    com::HRESULT CreateProcessor(const std::string&, host::IClientObject*, const std::string&, const std::string&,
                                 host::IProcessor** proc) override
    {
        *proc = nullptr;
        return com::E_NOTIMPL;
    }
    com::HRESULT CreateModule(const std::string&, host::IClientObject*, const std::string&, const std::string&,
                              host::IClientObject** obj) override
    {
        *obj = nullptr;
        return com::E_NOTIMPL;
    }
    com::HRESULT FindObject(const std::string&, host::IClientObject** obj) override
    {
        *obj = nullptr;
        return com::E_NOTIMPL;
    }
    com::HRESULT ExecXML(const std::string& request, std::string* reply) override
    {
        if (request.rfind("<GOODS ", 0) == 0)
            Requests.push_back(request);
        const auto t0 = std::chrono::steady_clock::now();
        *reply = FServer.Handle(request);
        ServerSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        return com::S_OK;
    }

private:
    appserver::TAppServer& FServer;
};

// Five levels: each record of the first four a category with ten below it;
// every 50th name in quotes over two lines, every 7th with a semicolon.
std::string MakeFile(std::size_t bytes, std::size_t& records)
{
    std::string text = "Уровень;Категория;Наименование;Код;Цена;Описание;Ед. изм.;Описание ед. изм.;Вид\r\n";
    records = 0;
    int levelCount[6] = {0};
    while (text.size() < bytes) {
        // Depth-first: a record goes one level deeper while its parent has
        // room for ten.
        int level = 1;
        while (level < 5 && levelCount[level] > 0 && levelCount[level + 1] < 10)
            ++level;
        ++levelCount[level];
        for (int l = level + 1; l <= 5; ++l)
            levelCount[l] = 0;
        ++records;
        const std::string n = std::to_string(records);
        std::string name = "Товар или услуга номер " + n;
        if (records % 50 == 0)
            name = "\"" + name + "\r\nпродолжение\"";
        else if (records % 7 == 0)
            name = "\"" + name + "; вариант\"";
        text += std::to_string(level) + ";" + (level < 5 ? "0" : "1") + ";" + name + ";" + n + ";" +
                (level == 5 ? "125,50" : "") + ";Описание записи " + n + ";" + (level == 5 ? "шт" : "") + ";;" +
                (level == 5 ? "Товар" : "") + "\r\n";
    }
    return rtl::Utf8ToAnsi(text);
}

// Processor seconds of the process: with other work on the machine, what
// each side used of the wall-clock seconds it took.
double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

struct TFigures {
    double Dialog = 0, DialogServer = 0, Join = 0, Send = 0;
    double DialogCpu = 0, BaselineCpu = 0;
    std::size_t Records = 0, Sent = 0;
};
TFigures Figures;

void RunImport(benchmark::State& state)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "kadref-bench-goodsimport.csv";
    std::size_t records = 0;
    {
        const std::string bytes = MakeFile(FileBytes, records);
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    for (auto _ : state) {
        // Through the dialog.
        appserver::TAppServer server;
        TServerKernel kernel(server);
        nucpack::TKernelScope scope(&kernel);
        deskpack::TSysSession session;
        session.UserID = 1;
        session.BudgetID = 12;
        session.Prefix = 1;
        session.WorkDate = rtl::EncodeDate(2026, 12, 1);
        deskpack::SysDM().SetSession(session);
        deskpack::SysDM().SetObjectAccessLevel("GOODS", 3);
        auto dialog = vcl::CreateForm<goods::TfrmGoodsImport>();
        dialog->Show();
        dialog->edtFileName->SetText(path.string());
        auto t0 = std::chrono::steady_clock::now();
        double cpu0 = CpuSeconds();
        dialog->btnAccept->Click();
        Figures.Dialog = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        Figures.DialogCpu = CpuSeconds() - cpu0;
        Figures.DialogServer = kernel.ServerSeconds;
        Figures.Records = records;
        Figures.Sent = kernel.Requests.size();

        // The measure: the join over the same text, then the same requests
        // straight to a fresh server (which gives the same IDs).
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        rtl::TStringList lines;
        lines.SetText(rtl::DecodeTextBytes(bytes));
        rtl::TStringList delta;
        t0 = std::chrono::steady_clock::now();
        cpu0 = CpuSeconds();
        frame::JoinQuotedLines(&lines, '"', ';', &delta);
        Figures.Join = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        Figures.BaselineCpu = CpuSeconds() - cpu0;
        appserver::TAppServer fresh;
        t0 = std::chrono::steady_clock::now();
        cpu0 = CpuSeconds();
        for (const std::string& request : kernel.Requests)
            benchmark::DoNotOptimize(fresh.Handle(request));
        Figures.Send = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        Figures.BaselineCpu += CpuSeconds() - cpu0;
        dialog->SetStopped(true);
        dialog->InitLog(); // the default agent answers No: the log goes
    }
    std::filesystem::remove(path);
}
BENCHMARK(RunImport)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double baseline = Figures.Join + Figures.Send;
    std::printf("goods import of %zu records (%zu requests, %zu MB):\n", Figures.Records, Figures.Sent,
                FileBytes / 1000000);
    std::printf("  baseline: join %.2f s + inserts straight to the server %.2f s = %.2f s\n", Figures.Join,
                Figures.Send, baseline);
    std::printf("  dialog:   %.2f s, of which the server %.2f s  (%.2fx the baseline; goal within 2x)\n",
                Figures.Dialog, Figures.DialogServer, baseline > 0 ? Figures.Dialog / baseline : 0.0);
    std::printf("  processor time: baseline %.2f s, dialog %.2f s  (%.2fx)\n", Figures.BaselineCpu, Figures.DialogCpu,
                Figures.BaselineCpu > 0 ? Figures.DialogCpu / Figures.BaselineCpu : 0.0);
    // Both servers, the file's text and lines and the requests kept for the
    // baseline live at once at the end of the dialog's run.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("  peak memory of the whole run: %ld MB\n", usage.ru_maxrss / 1024);
    return 0;
}

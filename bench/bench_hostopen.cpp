// Opening the organizations list through the host, as a user does it:
//   kadref-host generate orgs=N --db FILE   (once; the file is kept beside this program)
//   kadref-host --db FILE --registry R SCRIPT  (the script opens the list: "create orgs Kadref.OrgModule")
// against the bare read of the same rows from the same file (the record
// texts selected in stored order with one prepared statement, stepped to the
// end). Printed: the host's wall time and peak RSS beside the read's time
// and the rows' text.
//
// Rows: 1000000 by default; KADREF_BENCH_ORGS=100000 for a smaller run.
#include <sqlite3.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct TRun {
    double Seconds = 0;
    long PeakKb = 0;
    int Status = -1;
};

// Runs the program with the arguments (standard output to /dev/null).
TRun Run(const std::vector<std::string>& args)
{
    TRun run;
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::FILE* null = std::freopen("/dev/null", "w", stdout);
        (void)null;
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.Seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.PeakKb = usage.ru_maxrss;
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The bare read: seconds, and the bytes of the rows' text.
std::pair<double, double> BareRead(const std::string& db)
{
    sqlite3* d = nullptr;
    sqlite3_open_v2(db.c_str(), &d, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(d, "SELECT attrs FROM record WHERE book = 'ORG' ORDER BY seq", -1, &st, nullptr);
    const auto start = Clock::now();
    double bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        bytes += sqlite3_column_bytes(st, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    sqlite3_finalize(st);
    sqlite3_close(d);
    return {seconds, bytes};
}

} // namespace

int main(int, char** argv)
{
    long orgs = 1000000;
    if (const char* env = std::getenv("KADREF_BENCH_ORGS"))
        orgs = std::max(1L, std::strtol(env, nullptr, 10));
    const fs::path here = fs::canonical(fs::path(argv[0])).parent_path();
    const std::string host = (here.parent_path() / "host" / "kadref-host").string();
    if (!fs::exists(host)) {
        std::printf("bench_hostopen: no host at %s\n", host.c_str());
        return 1;
    }
    const std::string db = (here / ("orgs_" + std::to_string(orgs) + ".db")).string();
    // A registry of this build's own, beside it: another checkout's runs
    // do not change which module the host loads.
    const std::string registry = (here / "hostopen.reg").string();
    if (!fs::exists(db)) {
        std::printf("generating %ld organizations into %s ...\n", orgs, db.c_str());
        std::fflush(stdout);
        const TRun gen =
            Run({host, "generate", "orgs=" + std::to_string(orgs), "--db", db + ".part", "--registry", registry});
        if (gen.Status != 0) {
            std::printf("bench_hostopen: generate failed (%d)\n", gen.Status);
            return 1;
        }
        fs::rename(db + ".part", db);
    }
    const std::string script = (here / "open_orgs.kadref").string();
    std::ofstream(script) << "create orgs Kadref.OrgModule\n";

    // The file is read once before anything is timed, so that both sides
    // find it in the page cache. The two sides take turns, so that a machine
    // busy with other work slows both alike; the best time of each is kept,
    // and the highest peak of the host's runs.
    BareRead(db);
    double read = 1e9, text = 0;
    TRun best;
    best.Seconds = 1e9;
    long peakKb = 0;
    for (int i = 0; i < 3; ++i) {
        const auto [seconds, bytes] = BareRead(db);
        read = std::min(read, seconds);
        text = bytes;
        const TRun open = Run({host, "--db", db, "--registry", registry, script});
        if (open.Status != 0) {
            std::printf("bench_hostopen: the host failed (%d)\n", open.Status);
            return 1;
        }
        if (open.Seconds < best.Seconds)
            best = open;
        peakKb = std::max(peakKb, open.PeakKb);
    }
    const double textMb = text / 1e6, peakMb = static_cast<double>(peakKb) * 1024 / 1e6;
    std::printf("\n== Opening the organizations list through the host, %ld organizations ==\n", orgs);
    std::printf("%-52s %10.3f s  vs %10.3f s   = %5.2fx%s\n", "host open vs bare read (goal <= 3x)", best.Seconds, read,
                best.Seconds / read, best.Seconds / read <= 3 ? "  (goal met)" : "  (over the goal)");
    std::printf("%-52s %10.1f MB vs %10.1f MB  = %5.2fx%s\n", "host peak RSS vs rows' text (goal <= 1.5x)", peakMb,
                textMb, peakMb / textMb, peakMb / textMb <= 1.5 ? "  (goal met)" : "  (over the goal)");
    return 0;
}

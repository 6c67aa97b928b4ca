// The server's record checks among many organizations: check_uniq_org (a
// new organization and a duplicate), get_exists and used_in_docs (a
// territory in use and one unused), each a whole request through
// TAppServer::Handle (parse, transaction, reply), against one keyed SQLite
// lookup on the same file: the statement prepared, bound, stepped and
// finalized, as a request issues it (the same lookup through a statement
// kept prepared is printed beside it). The scan the checks made before the
// record keys (every organization's text searched) is printed once for
// comparison.
//
// Rows: 1000000 by default; KADREF_BENCH_ORGS=100000 for a smaller run. The
// generated file is kept beside this program.
#include "host/server/AppServer.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Takes a copy, so the caller's order survives the sort. The list must not be empty. For an even
// count it returns the upper of the two middle values: 1, 2, 3, 4 gives index 2, the value 3.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The space in front stops a name from matching the tail of a longer one. In ` TAXCODE="77"
// KPP="12"`, KPP is found at 13, its value starts at 13 + 6 = 19 and the next quote is at 21,
// giving "12". A missing attribute returns an empty string, just like an empty value. The text is
// not unescaped, so it can go back between quotes in a request as it is.
std::string Attr(const std::string& attrs, const std::string& name)
{
    const std::string lead = " " + name + "=\"";
    const std::size_t at = attrs.find(lead);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + lead.size();
    return attrs.substr(from, attrs.find('"', from) - from);
}

} // namespace

int main(int, char** argv)
{
    long orgs = 1000000;
    // Text that is not a number reads as 0, and the lower bound turns that or a negative count
    // into 1.
    if (const char* env = std::getenv("KADREF_BENCH_ORGS"))
        orgs = std::max(1L, std::strtol(env, nullptr, 10));
    // canonical resolves links and throws if the path does not exist, so argv[0] has to lead to
    // the program from the current directory.
    const fs::path here = fs::canonical(fs::path(argv[0])).parent_path();
    // The count is part of the name, so runs of different sizes keep separate files.
    const std::string db = (here / ("serverchecks_orgs_" + std::to_string(orgs) + ".db")).string();
    if (!fs::exists(db)) {
        std::printf("generating %ld organizations into %s ...\n", orgs, db.c_str());
        std::fflush(stdout);
        // Generation writes under a ".part" name and renames at the end, so a file under the final
        // name is a finished one. A partial file left by an interrupted run is dropped here first.
        fs::remove(db + ".part");
        {
            // The inner block ends this server's life before its files are removed and renamed
            // below.
            appserver::TAppServer server(db + ".part");
            server.Generate("orgs", orgs);
        }
        // SQLite names these companion files after the database, so they would not belong to the
        // renamed file. Removing one that does not exist is not an error.
        fs::remove(db + ".part-wal");
        fs::remove(db + ".part-shm");
        fs::rename(db + ".part", db);
    }
    appserver::TAppServer server(db, false);

    // Sample organizations: every 997th of the generated ones.
    std::vector<std::int64_t> ids;
    // Runs parallel to ids: rows[i] holds the attributes of the record ids[i], and both get one
    // entry per step.
    std::vector<std::string> rows;
    {
        appserver::TStatement st(server.Database(),
                                 "SELECT id, attrs FROM record WHERE book = 'ORG' AND seq % 997 = 0 LIMIT 400");
        while (st.Step()) {
            ids.push_back(st.Int(0));
            rows.push_back(st.Text(1));
        }
    }
    // Also protects the medians below, which need at least one sample.
    if (rows.empty()) {
        std::printf("bench_serverchecks: no organizations in %s\n", db.c_str());
        return 1;
    }

    // The lookups go through the server's own connection, so the baseline and the requests share
    // its settings and page cache.
    sqlite3* raw = server.Database().Handle();
    const char* lookupSql = "SELECT attrs FROM record WHERE book = 'ORG' AND id = ?";
    std::vector<double> lookup, kept;
    sqlite3_stmt* keptSt = nullptr;
    sqlite3_prepare_v2(raw, lookupSql, -1, &keptSt, nullptr);
    std::size_t bytes = 0;
    // Five rounds over at most 400 ids give up to 2000 samples for each way of looking up.
    for (int round = 0; round < 5; ++round)
        for (const std::int64_t id : ids) {
            auto start = Clock::now();
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(raw, lookupSql, -1, &st, nullptr);
            sqlite3_bind_int64(st, 1, id);
            // The size has to be read before the statement is finalized or reset, as the row is
            // gone afterwards.
            if (sqlite3_step(st) == SQLITE_ROW)
                bytes += static_cast<std::size_t>(sqlite3_column_bytes(st, 0));
            sqlite3_finalize(st);
            lookup.push_back(std::chrono::duration<double>(Clock::now() - start).count());
            // The clock restarts here, so the kept statement's sample leaves out the prepare and
            // finalize above.
            start = Clock::now();
            sqlite3_bind_int64(keptSt, 1, id);
            if (sqlite3_step(keptSt) == SQLITE_ROW)
                bytes += static_cast<std::size_t>(sqlite3_column_bytes(keptSt, 0));
            // A stepped statement must be reset before the next bind; otherwise SQLite refuses the
            // new id.
            sqlite3_reset(keptSt);
            kept.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        }
    sqlite3_finalize(keptSt);
    const double base = Median(lookup), baseKept = Median(kept);

    // Request is a plain function pointer, so the lambdas below cannot capture and get all they
    // need from the sampled row and its id.
    struct TCase {
        const char* Name;
        std::string (*Request)(const std::string& row, std::int64_t id);
        const char* Expect; // a text the reply must hold
    };
    const TCase cases[] = {
        {"check_uniq_org, a new organization",
         [](const std::string& row, std::int64_t) {
             // Takes the organization's own tax code and name and changes only the KPP, so the
             // check meets a near match and must still answer that none exists.
             return "<ORG action=\"check_uniq_org\" id=\"-1\" taxcode=\"" + Attr(row, "TAXCODE") +
                    "\" kpp=\"000000000\" name=\"" + Attr(row, "DESCRIPTION") + "\" close_date=\"\"/>";
         },
         "EXISTS=\"0\""},
        {"check_uniq_org, a duplicate (refused)",
         [](const std::string& row, std::int64_t) {
             // All three values are the organization's own, while id -1 presents it as a new
             // record, so the reply must be an error.
             return "<ORG action=\"check_uniq_org\" id=\"-1\" taxcode=\"" + Attr(row, "TAXCODE") + "\" kpp=\"" +
                    Attr(row, "KPP") + "\" name=\"" + Attr(row, "DESCRIPTION") + "\" close_date=\"\"/>";
         },
         "<ERROR"},
        {"get_exists by INN and KPP",
         [](const std::string& row, std::int64_t id) {
             // Sends the record's own ID along with its codes. The expected "0" means that a
             // record does not count as its own duplicate.
             return "<ORG action=\"get_exists\" ID=\"" + std::to_string(id) + "\" TAXCODE=\"" + Attr(row, "TAXCODE") +
                    "\" KPP=\"" + Attr(row, "KPP") + "\"/>";
         },
         "EXISTS=\"0\""},
        {"used_in_docs, a territory in use",
         [](const std::string&, std::int64_t) { return std::string(R"(<TERRITORY action="used_in_docs" ID="2"/>)"); },
         "USED=\"1\""},
        {"used_in_docs, an organization unused",
         [](const std::string&, std::int64_t id) {
             return "<ORG action=\"used_in_docs\" ID=\"" + std::to_string(id) + "\"/>";
         },
         "USED=\"0\""},
    };

    std::printf("\n== The server's record checks among %ld organizations ==\n", orgs);
    std::printf("%-52s %10.2f us (a kept statement: %.2f us)\n", "one keyed SQLite lookup (prepare, step, finalize)",
                base * 1e6, baseKept * 1e6);
    for (const TCase& c : cases) {
        std::vector<double> times;
        for (int round = 0; round < 3; ++round)
            for (std::size_t i = 0; i < rows.size(); ++i) {
                // The request text is built before the clock starts, so only Handle is measured.
                const std::string request = c.Request(rows[i], ids[i]);
                const auto start = Clock::now();
                const std::string reply = server.Handle(request);
                times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
                // Checked after the sample is taken, so the search adds nothing to it. One wrong
                // reply ends the program with 1, and no figure is printed for that case.
                if (reply.find(c.Expect) == std::string::npos) {
                    std::printf("bench_serverchecks: %s answered %s\n", c.Name, reply.substr(0, 300).c_str());
                    return 1;
                }
            }
        const double t = Median(times);
        // The goal is set against the full prepare-to-finalize lookup: with a base of 4 us a check
        // may take 20 us. The ratio to the kept statement is printed for information and does not
        // affect the verdict.
        const bool met = t <= 5 * base;
        char label[160];
        std::snprintf(label, sizeof label, "%s (goal <= 5x)", c.Name);
        std::printf("%-52s %10.2f us vs %8.2f us = %5.2fx%s (%.2fx the kept statement)\n", label, t * 1e6, base * 1e6,
                    t / base, met ? "  (goal met)" : "  (over the goal)", t / baseKept);
    }

    // The scan the checks made without the keys: one needle no organization has.
    {
        const auto start = Clock::now();
        // With no match the statement cannot stop early and has to test every organization's text,
        // which is the full cost of a scan. The time includes preparing it and comes from a single
        // run, not a median.
        appserver::TStatement st(server.Database(),
                                 "SELECT 1 FROM record WHERE book = 'ORG' AND instr(attrs, ' TAXCODE=\"0\"') > 0");
        const bool any = st.Step();
        const double t = std::chrono::duration<double>(Clock::now() - start).count();
        std::printf("%-52s %10.2f us%s\n", "for comparison: one scan of the organizations' text", t * 1e6,
                    any ? " (found?)" : "");
    }
    // Printing the sum keeps the reads in use. Each sampled row is counted ten times: five rounds,
    // two lookups in each.
    std::printf("(%zu bytes looked up)\n", bytes);
    return 0;
}

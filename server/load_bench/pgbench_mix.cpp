/*
 * Turns the server's prepared statements into pgbench scripts, runs them in the load's mix and
 * reports the outcome as a LoadResult. RunPgbench writes one script per LoadKind, starts pgbench,
 * then reads latencies from its transaction logs and the rate from its printed summary. A kind's
 * number ties the parts together: it is the script's position on the command line, the script
 * column in the log and the index into the weights and names. The players used must still have
 * their seeded token hashes, because the scripts look them up by those.
 */
#include "server/load_bench/pgbench_mix.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>

#include "server/game_api.h"
#include "server/load_bench/load_seed.h"
#include "server/player_records.h"
#include "server/score_board.h"
#include "tests/support/run_deflect.h"

namespace deflect::server {
namespace {

// A prepared statement's text with its parameters $1.. given as pgbench variables (":id") or
// expressions: pgbench's prepared mode binds them, as the server does.
std::string Statement(const std::vector<PreparedStatement>& statements, const std::string& name,
                      const std::vector<std::string>& parameters) {
    for (const PreparedStatement& statement : statements) {
        if (statement.name != name) continue;
        std::string text = statement.text;
        // $10 before $1.
        for (size_t n = parameters.size(); n >= 1; --n) {
            // Going down from the highest number matters: replacing $1 first would turn $10 into
            // :lb0. The search resumes after the inserted text, so a parameter is not scanned
            // again for its own marker.
            const std::string marker = "$" + std::to_string(n);
            for (size_t at = text.find(marker); at != std::string::npos;
                 at = text.find(marker, at + parameters[n - 1].size()))
                text.replace(at, marker.size(), parameters[n - 1]);
        }
        return text;
    }
    // A statement renamed in the server stops the run here instead of leaving a script without it.
    throw std::runtime_error("no statement " + name);
}

// Each kind's script: what the server runs for one request of it, after the token's lookup.
std::string Script(LoadKind kind, const PgbenchOptions& options) {
    // Both ends of pgbench's random are included, so firstPlayer 2001 with 2000 players draws from
    // 2001 to 4000.
    const std::string player = fmt::format("\\set i random({}, {})\n", options.firstPlayer,
                                           options.firstPlayer + options.players - 1);
    // \gset ends the query and stores its columns as variables, which is where :id in the later
    // statements comes from. It expects exactly one row, so a player whose token hash was replaced
    // would stop the client.
    const std::string lookup =
        Statement(PlayerRecords::Statements(), "player_by_token", {SeedTokenHashSql(":i")}) +
        " \\gset\n";
    // Needs :span and :id, so scripts set the span and run the lookup ahead of it.
    const std::string own =
        Statement(ScoreBoard::Statements(), "own_score", {":lb", ":span", ":id"}) + ";\n";
    switch (kind) {
        case kSubmit:
            // The exponential's mean is about 600000 / 1000 = 600, like the bulk of the seeded
            // scores. Counting and recording share one transaction, and the last query runs after
            // its commit.
            return player + "\\set score random_exponential(0, 600000, 1000)\n" + lookup +
                   "BEGIN;\n" +
                   Statement(PlayerRecords::Statements(), "count_submission", {":id"}) + ";\n" +
                   Statement(ScoreBoard::Statements(), "record_score", {":lb", ":id", ":score"}) +
                   ";\nCOMMIT;\n" + GameApi::kReadAfterSql + ";\n";
        case kRank:
            return player + "\\set span 0\n" + lookup + own;
        case kTop:
            return player + "\\set span 0\n\\set rows 25\n" + lookup + own +
                   Statement(ScoreBoard::Statements(), "top_scores", {":lb", ":span", ":rows"}) +
                   ";\n";
        // The enumerator that counts the kinds has no script and goes on to the throw.
        case kLoadKinds:
            break;
    }
    throw std::logic_error("no such kind");
}

double Tps(const std::string& output) {
    std::smatch found;
    // From "tps = 1234.5 (without initial connection time)" this takes 1234.5, a rate that
    // excludes connecting.
    if (!std::regex_search(output, found, std::regex(R"(tps = ([0-9.]+) \(without)")))
        throw std::runtime_error("pgbench said no rate: " + output);
    return std::stod(found[1]);
}

}  // namespace

LoadResult RunPgbench(const PgbenchOptions& options) {
    // -n skips vacuuming pgbench's own tables, which these scripts do not use. -j equals -c,
    // giving each client its own thread. -l with the prefix puts the logs in options.folder, which
    // should hold no earlier ones, since every file there named transactions... is read.
    std::vector<std::string> argv = {
        (std::filesystem::path(DEFLECT_POSTGRES_BIN) / "pgbench").string(),
        "-h",
        options.socketFolder,
        "-U",
        options.user,
        "-n",
        "-M",
        "prepared",
        "-c",
        std::to_string(options.clients),
        "-j",
        std::to_string(options.clients),
        "-T",
        std::to_string(options.duration.count()),
        "-D",
        "lb=" + options.leaderboard,
        "-l",
        "--log-prefix=" + (options.folder / "transactions").string()};
    for (int kind = 0; kind < kLoadKinds; ++kind) {
        const std::filesystem::path script = options.folder / fmt::format("kind{}.sql", kind);
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before pgbench opens it.
        std::ofstream(script) << Script(static_cast<LoadKind>(kind), options);
        argv.push_back("-f");
        // The weight follows the @, so weights 2, 1, 1 make submissions 2 of 4 transactions.
        argv.push_back(fmt::format("{}@{}", script.string(), kKindWeights[kind]));
    }
    argv.push_back(options.database);
    const testing::RunResult run = testing::RunProgram(argv, options.folder);
    if (run.exitCode != 0) throw std::runtime_error("pgbench failed: " + run.out + run.err);

    // Its per-transaction log: client, transaction, latency (µs), script, epoch s, µs.
    std::vector<double> ms[kLoadKinds];
    for (const auto& entry : std::filesystem::directory_iterator(options.folder)) {
        if (!entry.path().filename().string().starts_with("transactions")) continue;
        std::ifstream log(entry.path());
        long client = 0, transaction = 0, latency = 0, script = 0;
        std::string rest;
        // getline discards the timestamps so the next read starts on a new line. A latency of 1530
        // is stored as 1.53 ms.
        while (log >> client >> transaction >> latency >> script && std::getline(log, rest))
            if (script >= 0 && script < kLoadKinds) ms[script].push_back(latency / 1000.0);
    }
    LoadResult result;
    result.seconds = static_cast<double>(options.duration.count());
    std::vector<double> all;
    for (int kind = 0; kind < kLoadKinds; ++kind) {
        // Copied before the move on the next line, which leaves ms[kind] without its values.
        all.insert(all.end(), ms[kind].begin(), ms[kind].end());
        result.kinds.push_back(Figures(kKindNames[kind], std::move(ms[kind]), 0));
    }
    result.kinds.push_back(Figures("all", std::move(all), 0));
    result.rate = Tps(run.out);
    return result;
}

}  // namespace deflect::server

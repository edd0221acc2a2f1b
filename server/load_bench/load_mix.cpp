/*
 * Puts a mixed load of leaderboard requests on a server on this machine and sums up latencies and
 * failures. RunLoad starts one thread per connection, and each runs Client until the end time,
 * sending its next request only after the last was answered. Each thread writes to its own
 * Samples, read only after the join, so nothing is locked. Figures then condenses the times for
 * each kind and for all together.
 */
#include "server/load_bench/load_mix.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <thread>

#include <httplib.h>

namespace deflect::server {
namespace {

using Clock = std::chrono::steady_clock;

struct Samples {
    std::vector<double> ms[kLoadKinds];
    long failures[kLoadKinds] = {};
};

// Draws a kind in proportion to its weight by walking the weights. If they were 1, 2 and 7, a roll
// of 2 would fail 2 < 1, become 1, pass 1 < 2 and pick the second kind.
LoadKind Pick(std::mt19937& random) {
    int roll = static_cast<int>(random() %
                                (kKindWeights[kSubmit] + kKindWeights[kRank] + kKindWeights[kTop]));
    for (int kind = 0; kind < kLoadKinds; ++kind) {
        if (roll < kKindWeights[kind]) return static_cast<LoadKind>(kind);
        roll -= kKindWeights[kind];
    }
    return kTop;
}

httplib::Result Send(httplib::Client& client, LoadKind kind, const std::string& scores,
                     const httplib::Headers& headers, std::mt19937& random,
                     std::exponential_distribution<double>& score) {
    if (kind == kRank) return client.Get(scores + "?span=daily&start=player&rows=1", headers);
    if (kind == kTop) return client.Get(scores + "?span=daily&start=top&rows=25", headers);
    return client.Post(scores, headers,
                       "{\"score\": " + std::to_string(std::lround(score(random))) + "}",
                       "application/json");
}

void Client(const LoadOptions& options, int index, Clock::time_point end, Samples& samples) {
    // A fixed seed per connection repeats the same draws in every run, yet differs between
    // connections: 14 for index 0, 7933 for index 1.
    std::mt19937 random(static_cast<unsigned>(index) * 7919u + 14u);
    // The rate is one over the mean, so scores average about 600.
    std::exponential_distribution<double> score(1.0 / 600);
    // Uniform from zero to twice the pause, so the mean is the pause itself: 100 ms gives 0 to
    // 200.
    std::uniform_int_distribution<int> pause(0, 2 * static_cast<int>(options.pause.count()));
    httplib::Client client("127.0.0.1", options.port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    const std::string scores = "/v1/leaderboards/" + options.leaderboard + "/scores";
    // Paced connections start spread over one pause, as players do.
    if (options.pause.count() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random) / 2));
    // Tested only between requests, so the last one may finish after the end.
    while (Clock::now() < end) {
        const std::string& token = options.tokens[random() % options.tokens.size()];
        const httplib::Headers headers = {{"Authorization", "Bearer " + token}};
        const LoadKind kind = Pick(random);
        const auto start = Clock::now();
        const httplib::Result result = Send(client, kind, scores, headers, random, score);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // Failed requests are timed and counted too.
        samples.ms[kind].push_back(ms);
        if (!result || result->status != 200) {
            // The first few say why.
            if (++samples.failures[kind] <= 3)
                std::fprintf(stderr, "%s: %s\n", kKindNames[kind],
                             result ? (std::to_string(result->status) + " " + result->body).c_str()
                                    : httplib::to_string(result.error()).c_str());
        }
        if (options.pause.count() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
    }
}

}  // namespace

// Indexed by LoadKind, so the order must follow its values.
const char* const kKindNames[kLoadKinds] = {
    "submit score", "rank of the day (1 row around the player)", "top of the day (25 rows)"};

LoadFigures Figures(std::string kind, std::vector<double> ms, long failures) {
    LoadFigures figures{std::move(kind), static_cast<long>(ms.size()), failures};
    if (ms.empty()) return figures;
    std::sort(ms.begin(), ms.end());
    // Rounds the rank down: of 200 sorted times, 0.99 * 199 = 197.01 picks index 197.
    auto at = [&](double share) { return ms[static_cast<size_t>(share * (ms.size() - 1))]; };
    figures.p50Ms = at(0.50);
    figures.p99Ms = at(0.99);
    figures.maxMs = ms.back();
    return figures;
}

LoadResult RunLoad(const LoadOptions& options) {
    // Sized before the threads start, as they hold references into it.
    std::vector<Samples> samples(options.connections);
    const auto start = Clock::now();
    const auto end = start + options.duration;
    std::vector<std::thread> clients;
    for (int i = 0; i < options.connections; ++i)
        clients.emplace_back(Client, std::cref(options), i, end, std::ref(samples[i]));
    for (std::thread& client : clients) client.join();

    LoadResult result;
    // Measured after the join, so requests that ran past the end count in the rate's time as well.
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    long allFailures = 0;
    for (int kind = 0; kind < kLoadKinds; ++kind) {
        std::vector<double> ms;
        long failures = 0;
        for (const Samples& client : samples) {
            ms.insert(ms.end(), client.ms[kind].begin(), client.ms[kind].end());
            failures += client.failures[kind];
        }
        // Copied before ms is moved into Figures.
        all.insert(all.end(), ms.begin(), ms.end());
        allFailures += failures;
        result.kinds.push_back(Figures(kKindNames[kind], std::move(ms), failures));
    }
    result.rate = static_cast<double>(all.size()) / result.seconds;
    result.kinds.push_back(Figures("all", std::move(all), allFailures));
    return result;
}

}  // namespace deflect::server

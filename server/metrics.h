#pragma once
// What /metrics shows, in the Prometheus text format: requests counted by route and status, a
// histogram of their times by route, and gauges read when asked (connections, the database
// pools and queue, the replica's lag).

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace deflect::server {

class Metrics {
public:
    struct Gauge {
        std::string name;  // "deflect_connections_open"
        std::string help;
        std::string labels;  // "pool=\"primary\"", or empty
        double value = 0;
    };

    // Upper bounds of the histogram's buckets, in seconds.
    static constexpr std::array<double, 12> kBuckets = {0.001, 0.0025, 0.005, 0.01, 0.02, 0.05,
                                                        0.1,   0.25,   0.5,   1,    2.5,  5};

    void Count(std::string_view method, std::string_view route, int status,
               std::chrono::steady_clock::duration took);
    // The page: the counts, the histograms, then the gauges (one HELP and TYPE for each name).
    std::string Text(const std::vector<Gauge>& gauges) const;

private:
    struct RouteCounts {
        std::string method, route;
        std::map<int, uint64_t> byStatus;
        std::array<uint64_t, kBuckets.size()> inBucket{};  // each bucket alone, not cumulative
        uint64_t count = 0;
        double seconds = 0;
    };

    mutable std::mutex mutex_;
    std::map<std::string, RouteCounts, std::less<>> routes_;  // by "METHOD route"
};

}  // namespace deflect::server

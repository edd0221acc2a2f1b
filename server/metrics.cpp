/*
 * Keeps request counts and times per route and writes them, with the caller's gauges, as one page
 * of text. Count files each request under a key of method and route, creating that entry on first
 * use; Text walks the same map twice, once for the status counter and once for the histogram. One
 * mutex guards the map in both, so a page never shows a request half counted. Gauges are not
 * stored here but come in with each call to Text.
 */
#include "server/metrics.h"

#include <algorithm>

#include <fmt/format.h>

namespace deflect::server {
namespace {

// Escapes backslash, quote and newline, which would otherwise end or break a quoted label value:
// a"b becomes a\"b.
std::string LabelValue(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '\\' || c == '"')
            escaped += {'\\', c};
        else if (c == '\n')
            escaped += "\\n";
        else
            escaped += c;
    }
    return escaped;
}

std::string RouteLabels(const std::string& method, const std::string& route) {
    return fmt::format("method=\"{}\",route=\"{}\"", LabelValue(method), LabelValue(route));
}

}  // namespace

void Metrics::Count(std::string_view method, std::string_view route, int status,
                    std::chrono::steady_clock::duration took) {
    const double seconds = std::chrono::duration<double>(took).count();
    // Finds the first bound not below the time, so a time equal to a bound falls in that bound's
    // bucket, as le (less or equal) requires: 0.003 s gives index 2, the bound 0.005. Above 5 s
    // the index is 12, the array's size, and the request shows only in count, which Text prints as
    // +Inf.
    const auto bucket = static_cast<size_t>(
        std::lower_bound(kBuckets.begin(), kBuckets.end(), seconds) - kBuckets.begin());
    std::string key = fmt::format("{} {}", method, route);
    const std::lock_guard lock(mutex_);
    auto found = routes_.find(key);
    if (found == routes_.end())
        found = routes_
                    .emplace(std::move(key),
                             RouteCounts{std::string(method), std::string(route), {}, {}, 0, 0})
                    .first;
    RouteCounts& counts = found->second;
    ++counts.byStatus[status];
    if (bucket < kBuckets.size()) ++counts.inBucket[bucket];
    ++counts.count;
    counts.seconds += seconds;
}

std::string Metrics::Text(const std::vector<Gauge>& gauges) const {
    std::string text =
        "# HELP deflect_requests_total Requests answered, by route and status.\n"
        "# TYPE deflect_requests_total counter\n";
    const std::lock_guard lock(mutex_);
    for (const auto& [key, counts] : routes_)
        for (const auto& [status, count] : counts.byStatus)
            text += fmt::format("deflect_requests_total{{{},status=\"{}\"}} {}\n",
                                RouteLabels(counts.method, counts.route), status, count);
    text +=
        "# HELP deflect_request_seconds Time from a request's headers to the end of its answer.\n"
        "# TYPE deflect_request_seconds histogram\n";
    for (const auto& [key, counts] : routes_) {
        const std::string labels = RouteLabels(counts.method, counts.route);
        // Buckets are stored apart, but the format wants running totals: a stored 3, 0, 2 is
        // printed as 3, 3, 5.
        uint64_t below = 0;
        for (size_t i = 0; i < kBuckets.size(); ++i) {
            below += counts.inBucket[i];
            text += fmt::format("deflect_request_seconds_bucket{{{},le=\"{}\"}} {}\n", labels,
                                kBuckets[i], below);
        }
        text += fmt::format("deflect_request_seconds_bucket{{{},le=\"+Inf\"}} {}\n", labels,
                            counts.count);
        text += fmt::format("deflect_request_seconds_sum{{{}}} {}\n", labels, counts.seconds);
        text += fmt::format("deflect_request_seconds_count{{{}}} {}\n", labels, counts.count);
    }
    // HELP and TYPE are written when the name differs from the gauge before, so gauges of one name
    // must stand together in the list.
    std::string named;
    for (const Gauge& gauge : gauges) {
        if (gauge.name != named) {
            text +=
                fmt::format("# HELP {} {}\n# TYPE {} gauge\n", gauge.name, gauge.help, gauge.name);
            named = gauge.name;
        }
        text += gauge.labels.empty()
                    ? fmt::format("{} {}\n", gauge.name, gauge.value)
                    : fmt::format("{}{{{}}} {}\n", gauge.name, gauge.labels, gauge.value);
    }
    return text;
}

}  // namespace deflect::server

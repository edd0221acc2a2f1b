/*
 * Checks how telemetry posts are held back: a limited number are on the network, a limited number
 * wait, and once the waiting places are full the oldest waiting post is dropped. Finished and
 * dropped posts both report through the FrameQueue, so callbacks run only when a test calls
 * Deliver.
 */
#include "platform/services/telemetry_poster.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>

#include "platform/http/curl_http_client.h"
#include "platform/log/log.h"
#include "platform/services/frame_queue.h"
#include "tests/support/http_test_server.h"

namespace deflect {
namespace {

using namespace std::chrono_literals;
using testing::HttpTestServer;

FormFields Row(int row) {
    return {{"comColumn", "12"}, {"comRow", std::to_string(row)}};
}

int LinesWith(std::string_view needle) {
    int count = 0;
    for (const std::string& line : Log::Lines()) count += line.find(needle) != std::string::npos;
    return count;
}

TEST(TelemetryPosterTest, ABurstToADeadEndpointKeepsAFewOnTheNetworkAndDropsTheOldestWaiting) {
    constexpr int kBurst = 1000;
    HttpTestServer server(HttpTestServer::Mode::NeverAnswer);
    FrameQueue answers;
    CurlHttpClient http(answers, 10s);
    TelemetryPoster poster(server.Url(), http, answers);
    Log::Reset();
    std::set<int> over;
    for (int row = 0; row < kBurst; ++row)
        poster.Post(Row(row), [&over, row] { over.insert(row); });

    const int kept = TelemetryPoster::kMostInFlight + TelemetryPoster::kMostWaiting;
    EXPECT_EQ(poster.Dropped(), kBurst - kept);
    EXPECT_EQ(LinesWith("telemetry: "), 1) << "said once";
    answers.Deliver();
    EXPECT_EQ(over.size(), static_cast<std::size_t>(kBurst - kept)) << "dropped posts are over";
    // Rows below kMostInFlight went straight to the network, so the first row that could be
    // dropped is kMostInFlight itself.
    EXPECT_EQ(*over.begin(), static_cast<int>(TelemetryPoster::kMostInFlight))
        << "the oldest waiting go first";
    EXPECT_EQ(*over.rbegin(), kBurst - static_cast<int>(TelemetryPoster::kMostWaiting) - 1)
        << "the newest are kept";
    ASSERT_TRUE(server.WaitForRequests(TelemetryPoster::kMostInFlight, 5s));
    // Gives a surplus connection time to show up before the connections are counted.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(server.Connections(), static_cast<int>(TelemetryPoster::kMostInFlight));
    // The server never answers, so the requests are still open when the 50 ms are up.
    EXPECT_EQ(http.Shutdown(50ms), static_cast<int>(TelemetryPoster::kMostInFlight));
}

TEST(TelemetryPosterTest, AsPostsEndTheWaitingOnesGoOut) {
    HttpTestServer server;
    FrameQueue answers;
    CurlHttpClient http(answers, 5s);
    TelemetryPoster poster(server.Url(), http, answers);
    int over = 0;
    for (int row = 0; row < 20; ++row) poster.Post(Row(row), [&over] { ++over; });
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (over < 20 && std::chrono::steady_clock::now() < end) {
        // Without delivery no callback would run; the deadline keeps a lost post from hanging the
        // test.
        answers.Deliver();  // as the frames would
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(over, 20);
    EXPECT_EQ(poster.Dropped(), 0);
    std::set<std::string> bodies;
    for (const auto& request : server.Requests()) bodies.insert(request.body);
    // Each row number makes its own body, so 20 different bodies mean that no post was lost or
    // replaced by a repeat.
    EXPECT_EQ(bodies.size(), 20u);
}

}  // namespace
}  // namespace deflect

#include <chrono>

#include <gtest/gtest.h>

#include "tests/support/http_test_server.h"
#include "tests/support/run_deflect.h"
#include "tests/support/time_out_level.h"

namespace deflect::testing {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

constexpr double kRunSeconds = 20;
// The HTTP client's time-out, which also caps how long an exit waits for a post.
constexpr auto kHttpTimeout = 3s;

// The level's ball is destroyed when its time runs out, and the death posts column 7.
RunResult RunLevel(const ScratchDir& dir, const std::string& endpoint) {
    return RunTimeOutLevel(dir, "[telemetry]\nendpoint = \"" + endpoint + "\"\n", kRunSeconds);
}

TEST(TelemetryPost, TheEndpointReceivesTheDeathOfTheBall) {
    HttpTestServer server;
    ScratchDir dir;
    const RunResult run = RunLevel(dir, server.Url("/macros/exec"));
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/macros/exec");
    EXPECT_EQ(requests[0].headers.at("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[0].body, "comColumn=7&comRow=12");
    EXPECT_EQ(dir.ReadJson("d.json")["telemetry"],
              json::array({{{"comRow", "12"}, {"comColumn", "7"}}}));
}

enum class Endpoint { NothingListens, NeverAnswers };

class TelemetryPostWithoutAnswer : public ::testing::TestWithParam<Endpoint> {};

TEST_P(TelemetryPostWithoutAnswer, TheRunStillEndsOnTimeAndListsThePost) {
    HttpTestServer server(HttpTestServer::Mode::NeverAnswer);
    const std::string endpoint = GetParam() == Endpoint::NeverAnswers
                                     ? server.Url()
                                     : "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/";
    ScratchDir dir;
    const auto started = std::chrono::steady_clock::now();
    const RunResult run = RunLevel(dir, endpoint);
    const auto took = std::chrono::steady_clock::now() - started;

    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_LT(took, std::chrono::duration<double>(kRunSeconds) + kHttpTimeout + 2s);
    EXPECT_EQ(dir.ReadJson("d.json")["telemetry"],
              json::array({{{"comRow", "12"}, {"comColumn", "7"}}}));
    if (GetParam() == Endpoint::NeverAnswers) {
        EXPECT_EQ(server.Requests().size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Endpoints, TelemetryPostWithoutAnswer,
                         ::testing::Values(Endpoint::NothingListens, Endpoint::NeverAnswers));

}  // namespace
}  // namespace deflect::testing

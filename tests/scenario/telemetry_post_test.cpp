#include <chrono>

#include <gtest/gtest.h>

#include "tests/support/http_test_server.h"
#include "tests/support/run_deflect.h"

namespace deflect::testing {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// A basic level whose ball floats in play until its 15 seconds run out; the time-out destroys
// it, and the death posts column 7 with the level's number.
constexpr const char* kTimeOutLevel = R"({"name": "Level_12", "objects": [
  {"name": "Player", "tag": "Players", "components": [
    {"type": "CircleCollider", "radius": 0.15}, {"type": "MovingBody"},
    {"type": "Player", "gravity": 0, "timeLimitReference": "@TextTimeLeft"}]},
  {"name": "StartHole", "components": [
    {"type": "StartHole", "lrStartSpeed": 0, "playerReference": "@Player"}]},
  {"prefab": "TextTimeLeft", "name": "TextTimeLeft", "components": [
    {"type": "TimeLimit", "playerReference": "@Player", "playerScriptReference": "@Player"}]}
]})";
constexpr double kRunSeconds = 20;
// The HTTP client's time-out, which also caps how long an exit waits for a post.
constexpr auto kHttpTimeout = 3s;

RunResult RunLevel(const ScratchDir& dir, const std::string& endpoint) {
    dir.Write("Level_12.json", kTimeOutLevel);
    dir.Write("c.toml", "[telemetry]\nendpoint = \"" + endpoint + "\"\n");
    return RunDeflect({"--headless", "--scene-file", (dir / "Level_12.json").string(), "--config",
                       (dir / "c.toml").string(), "--seconds", std::to_string(kRunSeconds),
                       "--data", (dir / "data").string(), "--dump", (dir / "d.json").string()});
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

#include <chrono>

#include <gtest/gtest.h>

#include "tests/support/dump_reading.h"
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

struct SlowNetwork {
    const char* what;
    HttpTestServer::Mode mode;
    bool listening;
    bool hangs;  // posts stay on the network until their time-out; else they fail at once
};

class TelemetryOnASlowNetwork : public ::testing::TestWithParam<SlowNetwork> {};

// A thousand posts, one a frame: the stage select's difficulty button pressed on every frame.
// Nothing in a frame waits on the network, at most a few posts are on it at once, and the exit
// gives what is still on it half a second, far less than a post's time-out.
TEST_P(TelemetryOnASlowNetwork, ABurstOfPostsHoldsUpNeitherTheFramesNorTheExit) {
    constexpr int kPosts = 1000;
    const SlowNetwork& network = GetParam();
    HttpTestServer server(network.mode);
    const std::string endpoint =
        network.listening ? server.Url() : "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/";
    ScratchDir dir;
    std::string script;
    for (int post = 0; post < kPosts; ++post)
        script += "at " + std::to_string(1 + (post + 0.5) / 60) + " click BtChangeDifficulty\n";
    dir.Write("s.txt", script);
    // The same run without an endpoint shows what the frames cost on this machine now.
    const auto play = [&](const std::string& endpoint, const std::string& data) {
        dir.Write("c.toml", "[telemetry]\nendpoint = \"" + endpoint + "\"\n");
        const auto started = std::chrono::steady_clock::now();
        const RunResult run = RunDeflect(
            {"--headless", "--scene", "StageSelectScene", "--script", (dir / "s.txt").string(),
             "--config", (dir / "c.toml").string(), "--data", (dir / data).string(), "--dump",
             (dir / "d.json").string(), "--trace", (dir / "t.jsonl").string()});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return std::chrono::steady_clock::now() - started;
    };
    const auto alone = play("", "alone");
    const auto took = play(endpoint, "data");
    EXPECT_LT(took - alone, kHttpTimeout - 1s)
        << "no frame and no exit waited for a post's time-out";
    const json dump = dir.ReadJson("d.json");
    EXPECT_EQ(dump["telemetry"].size(), static_cast<size_t>(kPosts));
    int dropLines = 0;
    for (const auto& line : dump["log"])
        dropLines += line.get<std::string>().starts_with("telemetry: ");
    bool droppedAtExit = false;
    for (const json& event : TraceEvents(dir / "t.jsonl", "log"))
        droppedAtExit |=
            event["line"].get<std::string>().find("at exit were dropped") != std::string::npos;
    if (network.hangs) {
        EXPECT_EQ(dropLines, 1) << "the oldest waiting posts dropped, said once";
        // Counted at once, not in all: a run the machine's load stretches past the time-out
        // sends the next four after the first have given up.
        EXPECT_EQ(server.MostAtOnce(), 4) << "at most four posts on the network at once";
        EXPECT_TRUE(droppedAtExit);
    } else {
        EXPECT_LE(dropLines, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Networks, TelemetryOnASlowNetwork,
    ::testing::Values(
        SlowNetwork{"nothing listens", HttpTestServer::Mode::Answer, false, false},
        SlowNetwork{"never answers", HttpTestServer::Mode::NeverAnswer, true, true},
        SlowNetwork{"answers a byte a second", HttpTestServer::Mode::AnswerSlowly, true, true},
        SlowNetwork{"resets the connection", HttpTestServer::Mode::Reset, true, false}),
    [](const ::testing::TestParamInfo<SlowNetwork>& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

}  // namespace
}  // namespace deflect::testing

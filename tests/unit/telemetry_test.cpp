/*
 * Follows a telemetry post from the game's call to the server and back. SendToSpreadSheet returns
 * a sequence that posts a form when first resumed and then waits on a condition until the post is
 * over. The outcome reaches the game in a frame, so the tests let the network finish and then run
 * one frame before they expect the condition to hold. Use creates the world and therefore has to
 * come first in each test.
 */
#include "game/services/telemetry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/run_services.h"
#include "platform/automation/dump_sections.h"
#include "platform/services/http_client.h"
#include "tests/support/http_test_server.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testing::HttpTestServer;

class TelemetryTest : public ::testing::Test {
protected:
    void Use(std::string endpoint) {
        Config config;
        config.telemetry.endpoint = std::move(endpoint);
        world = std::make_unique<testing::TestWorld>(config);
        // The array is spelled out because nlohmann can read nested braces around a single pair as
        // an object instead of a list.
        world->WriteScene("Level_12", {{"objects", json::array({{{"name", "Host"}}})}});
        world->Start("Level_12");
    }

    // Frames run until every post in flight has been handed back, within a generous bound.
    void RunUntilPostsAreOver() {
        const auto end = std::chrono::steady_clock::now() + 5s;
        // No frames run in this loop, so the count has to fall on its own; the one frame
        // afterwards hands the results to the game.
        while (world->services().http().InFlight() > 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(2ms);
        world->RunFrames(1);
    }

    std::unique_ptr<testing::TestWorld> world;
};

TEST_F(TelemetryTest, PostsColumnThenRowAndWaitsUntilThePostIsOver) {
    HttpTestServer server;
    Use(server.Url("/macros/exec"));
    Sequence post = SendToSpreadSheet(world->engine(), "12", TelemetryEvent::Death);
    post.Resume();
    ASSERT_TRUE(server.WaitForRequests(1, 5s));
    EXPECT_FALSE(post.Done());
    // The server has the request, but no frame has run since, so the post cannot be over for the
    // game yet.
    EXPECT_FALSE((*post.Wait().condition)());
    RunUntilPostsAreOver();
    EXPECT_TRUE((*post.Wait().condition)());
    post.Resume();
    EXPECT_TRUE(post.Done());

    const auto request = server.Requests().at(0);
    EXPECT_EQ(request.path, "/macros/exec");
    // The event gives the column, 7 for a death, and the text passed in gives the row. The body is
    // compared as a string, so the order of the fields matters.
    EXPECT_EQ(request.body, "comColumn=7&comRow=12");
    EXPECT_EQ(request.headers.at("content-type"), "application/x-www-form-urlencoded");
}

TEST_F(TelemetryTest, EveryPostIsInTheDumpAndTheTraceWithoutAnEndpoint) {
    Use("");
    Sequence post = SendToSpreadSheet(world->engine(), "1", TelemetryEvent::DifficultyChange);
    post.Resume();
    EXPECT_FALSE((*post.Wait().condition)());
    world->RunFrames(1);
    EXPECT_TRUE((*post.Wait().condition)());

    json dump;
    FillDumpSections(world->engine(), dump);
    EXPECT_EQ(dump["telemetry"], json::array({{{"comRow", "1"}, {"comColumn", "12"}}}));
    const json traced = {
        {"event", "telemetry"}, {"comRow", "1"}, {"comColumn", "12"}, {"sent", false}};
    // Whole objects are compared, so an added or missing field in the event would fail here.
    EXPECT_NE(std::find(world->events.begin(), world->events.end(), traced), world->events.end());
}

TEST_F(TelemetryTest, AHostThatGoesAwayLeavesThePostToFinishAlone) {
    HttpTestServer server;
    Use(server.Url());
    GameObject& host = world->Object("Host");
    world->engine().StartSequence(host,
                                  SendToSpreadSheet(world->engine(), "12", TelemetryEvent::Retry));
    // No frame runs before the wait below, so the post has to go out as soon as the sequence
    // starts and must not depend on its host afterwards.
    world->engine().Destroy(host);
    ASSERT_TRUE(server.WaitForRequests(1, 5s));
    RunUntilPostsAreOver();
    EXPECT_EQ(world->services().http().InFlight(), 0);
    EXPECT_EQ(server.Requests().at(0).body, "comColumn=3&comRow=12");
}

TEST_F(TelemetryTest, AnUnreachableEndpointChangesNothingTheGameSees) {
    Use("http://127.0.0.1:" + std::to_string(testing::UnusedPort()) + "/");
    Sequence post = SendToSpreadSheet(world->engine(), "4", TelemetryEvent::LevelEntry);
    post.Resume();
    RunUntilPostsAreOver();
    // A failed connection has to end the wait as well, or a sequence waiting for the post would
    // hang.
    EXPECT_TRUE((*post.Wait().condition)());
    json dump;
    FillDumpSections(world->engine(), dump);
    EXPECT_EQ(dump["telemetry"], json::array({{{"comRow", "4"}, {"comColumn", "2"}}}));
}

}  // namespace
}  // namespace deflect

/*
 * Runs the time-out level against two server addresses: a remote plain http one must end the run
 * with status 2, and a local one must see no connection while nobody has signed in.
 */
#include <gtest/gtest.h>

#include "tests/support/http_test_server.h"
#include "tests/support/run_deflect.h"
#include "tests/support/time_out_level.h"

namespace deflect::testing {
namespace {

using nlohmann::json;

TEST(ServerBackend, APlainHttpServerElsewhereStopsTheRun) {
    ScratchDir dir;
    const RunResult run = RunTimeOutLevel(
        dir, "[services]\nbackend = \"server\"\nserver = \"http://scores.example.org\"\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("plain http is only allowed to this machine"), std::string::npos)
        << run.err;
}

// Without a sign-in, the countdown's unlock is recorded and answered here: nothing is sent.
TEST(ServerBackend, ARequestBeforeSignInIsRecordedAndNotSent) {
    ScratchDir dir;
    HttpTestServer server;
    // The platform key comes first because in TOML a key after a table header belongs to that
    // table.
    const RunResult run = RunTimeOutLevel(dir,
                                          "platform = \"android\"\n[services]\nbackend = "
                                          "\"server\"\nserver = \"" +
                                              server.Url("") + "\"\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(dir.ReadJson("d.json")["services"],
              json::array({{{"op", "UnlockAchievement"}, {"id", "achievement_time_out"}}}));
    // Connections are counted, not requests, so even one opened and left unused would fail the
    // test.
    EXPECT_EQ(server.Connections(), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "account"));
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "cloud.sqlite3"));
}

}  // namespace
}  // namespace deflect::testing

/*
 * Checks how leaderboard seed text becomes scores and how mistakes in it are reported.
 * ParseLeaderboardSeed takes the text and a file name, which begins its error messages, and
 * returns a list of scores for each leaderboard name. LoadLeaderboardSeed takes a path instead.
 * Both report failure by throwing ConfigError.
 */
#include "platform/emulated/leaderboard_seed.h"

#include <gtest/gtest.h>

#include "platform/config/config.h"

namespace deflect {
namespace {

TEST(LeaderboardSeedTest, ReadsScoresByLeaderboard) {
    const LeaderboardSeed seed = ParseLeaderboardSeed(R"({
        "leaderboard_global_ranking": [
            {"name": "Mina", "score": 4200},
            {"name": "Joon", "score": 900, "daysAgo": 3, "topPagesOnly": true}
        ]
    })",
                                                      "seed.json");
    const std::vector<SeedScore>& scores = seed.at("leaderboard_global_ranking");
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores[0].playerName, "Mina");
    EXPECT_EQ(scores[0].score, 4200);
    // Mina's entry leaves out daysAgo and topPagesOnly, which then default to 0 and false.
    EXPECT_EQ(scores[0].daysAgo, 0);
    EXPECT_EQ(scores[1].daysAgo, 3);
    EXPECT_FALSE(scores[0].topPagesOnly);
    EXPECT_TRUE(scores[1].topPagesOnly);
    // The text gives no ids, so the parser has to supply them and keep these two players apart.
    EXPECT_NE(scores[0].playerId, scores[1].playerId);
}

struct BadSeed {
    std::string text;
    std::string message;
};

class BadSeedTest : public ::testing::TestWithParam<BadSeed> {};

TEST_P(BadSeedTest, NamesFileAndPlace) {
    try {
        ParseLeaderboardSeed(GetParam().text, "seed.json");
        // Reached only if nothing was thrown; without it, accepted text would pass the test.
        FAIL() << "accepted " << GetParam().text;
    } catch (const ConfigError& error) {
        // The whole message is compared, so a change to its wording means a change to the cases
        // below.
        EXPECT_EQ(error.what(), GetParam().message);
    }
}

// The cases go from the outside in: the JSON itself, the top object, a leaderboard's list, then
// the fields of one score. Entries are counted from zero, so lb[0] is the first.
INSTANTIATE_TEST_SUITE_P(
    Seeds, BadSeedTest,
    ::testing::Values(BadSeed{"{", "seed.json: not valid JSON"},
                      BadSeed{"[]", "seed.json: expected an object of leaderboards"},
                      BadSeed{R"({"lb": {}})", "seed.json: lb: expected a list of scores"},
                      BadSeed{R"({"lb": [{"score": 1}]})",
                              "seed.json: lb[0]: \"name\" must be a text"},
                      BadSeed{R"({"lb": [{"name": "A", "score": 1.5}]})",
                              "seed.json: lb[0]: \"score\" must be a whole number"},
                      BadSeed{R"({"lb": [{"name": "A", "score": 1, "daysAgo": -1}]})",
                              "seed.json: lb[0]: \"daysAgo\" must be a number of at least 0"},
                      BadSeed{R"({"lb": [{"name": "A", "score": 1, "topPagesOnly": 1}]})",
                              "seed.json: lb[0]: \"topPagesOnly\" must be true or false"},
                      BadSeed{R"({"lb": [{"name": "A", "score": 1, "rank": 1}]})",
                              "seed.json: lb[0]: unknown key \"rank\""}));

TEST(LeaderboardSeedTest, AMissingFileIsAConfigurationError) {
    EXPECT_THROW(LoadLeaderboardSeed("/nonexistent/seed.json"), ConfigError);
}

}  // namespace
}  // namespace deflect

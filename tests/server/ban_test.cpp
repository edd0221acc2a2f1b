// Taking a cheater's scores out: deleting the player, or banning them (reversibly), leaves every
// other player ranked as a plain sort of the scores that remain.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/server/server_fixture.h"

namespace deflect::testing {
namespace {

using nlohmann::json;
using Ranks = std::vector<std::pair<std::string, int64_t>>;

// The cheater holds the best score, so taking it out must move each other player up by one and
// putting it back must move them down again.
class BanTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // The order fixes the indexes the tests use: 0 is ace, 1 cheat, 2 mid, 3 low. The scores
        // below follow the same order.
        for (const char* name : {"ace", "cheat", "mid", "low"})
            players_.push_back(client().Register(name));
        AgeAccounts();
        // Within the blocks ranks are counted by, with the best score next to it.
        const int64_t scores[] = {900, 1000, 700, 300};
        for (size_t i = 0; i < players_.size(); ++i)
            EXPECT_EQ(client().Submit(players_[i], scores[i]).status, 200);
    }

    // Asks as ace, who must therefore stay in the database; 25 rows are more than the four
    // players, so the whole board comes back.
    Ranks Top(const std::string& span = "daily") {
        Ranks ranks;
        const json page = client().Page(players_[0], span, "top", 25);
        for (const json& row : page["rows"]) ranks.emplace_back(row["name"], row["rank"]);
        return ranks;
    }
    // For a player with a visible score only: a banned one's "player" is null, and converting that
    // to a number throws.
    int64_t OwnRank(const Account& player) {
        return client().Page(player, "all-time", "player", 1)["player"]["rank"];
    }
    // The counts ranks are read from agree with the best scores they count.
    void ExpectCountsAgree() {
        // Recounts best_scores at both levels, each score by itself and blocks of 256 (score >>
        // 8), and counts the results with no identical row in score_counts. 900 and 1000 both fall
        // in block 3, so that block holds 2 before the ban and 1 after it.
        EXPECT_EQ(Query<int64_t>(
                      "SELECT count(*) FROM ("
                      " SELECT leaderboard, span, period, 0 AS level, score AS bucket, count(*)"
                      " FROM best_scores GROUP BY 1, 2, 3, 5"
                      " UNION ALL SELECT leaderboard, span, period, 1, score >> 8, count(*)"
                      " FROM best_scores GROUP BY 1, 2, 3, 5"
                      " EXCEPT SELECT leaderboard, span, period, level, bucket, n"
                      " FROM score_counts WHERE n > 0) wrong"),
                  0);
        // The query above skips counts below zero, so they are looked for here.
        EXPECT_EQ(Query<int64_t>("SELECT count(*) FROM score_counts WHERE n < 0"), 0);
    }
    std::pair<int, std::string> Ban(const char* command, const Account& player) {
        return RunServerCommand({command, "--config", server_->ConfigFile().string(), player.id});
    }

    std::vector<Account> players_;
};

TEST_F(BanTest, DeletingAPlayerKeepsTheRanksOfEveryoneBelow) {
    // Goes straight to the database, past the server, so the counts have to follow without a
    // request.
    Execute("DELETE FROM players WHERE id = '" + players_[1].id + "'");
    for (const std::string span : {"daily", "weekly", "all-time"})
        EXPECT_EQ(Top(span), (Ranks{{"ace", 1}, {"mid", 2}, {"low", 3}})) << span;
    EXPECT_EQ(OwnRank(players_[2]), 2);
    EXPECT_EQ(OwnRank(players_[3]), 3);
    ExpectCountsAgree();
}

TEST_F(BanTest, ABanHidesThePlayersScoresAndRefusesNewOnesUntilUnbanned) {
    const auto [status, output] = Ban("ban", players_[1]);
    ASSERT_EQ(status, 0) << output;
    EXPECT_THAT(output, ::testing::HasSubstr("is banned"));
    EXPECT_EQ(Top(), (Ranks{{"ace", 1}, {"mid", 2}, {"low", 3}}));
    EXPECT_EQ(OwnRank(players_[3]), 3);
    EXPECT_TRUE(client().Page(players_[1], "daily", "player", 5)["player"].is_null());
    // Far above the other scores: if it were counted, it would take first place.
    const ApiAnswer refused = client().Submit(players_[1], 200000);
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(refused.Json()["error"], "banned");
    ExpectCountsAgree();
    EXPECT_EQ(Ban("ban", players_[1]).first, 0);  // banned already: nothing changes

    ASSERT_EQ(Ban("unban", players_[1]).first, 0);
    EXPECT_EQ(Top(), (Ranks{{"cheat", 1}, {"ace", 2}, {"mid", 3}, {"low", 4}}));
    EXPECT_EQ(OwnRank(players_[3]), 4);
    // The best score moves from 1000 to 200000, so the counts must leave block 3 for block 781.
    EXPECT_EQ(client().Submit(players_[1], 200000).status, 200);
    ExpectCountsAgree();
}

TEST_F(BanTest, BanningSomeoneUnknownSaysSo) {
    // A well-formed id, so the command fails for want of the player and not over the id's form.
    const auto [status, output] = Ban("ban", Account{"00000000-0000-0000-0000-000000000000", ""});
    EXPECT_EQ(status, 1);
    EXPECT_THAT(output, ::testing::HasSubstr("there is no player"));
}

}  // namespace
}  // namespace deflect::testing

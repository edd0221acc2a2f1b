/*
 * Checks the server's leaderboard through its HTTP interface: which rows a page holds, how ranks
 * are counted, and which scores are refused. Most tests begin with Players, which registers
 * accounts, ages them and submits one score each, and then compare the pages they read back with
 * ranks worked out by hand or by a plain count. Where a rule depends on the clock, as with
 * periods, account age and the rate limit, the test moves the stored times with SQL instead of
 * waiting.
 */
#include <algorithm>
#include <map>
#include <random>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/server/server_fixture.h"

namespace deflect::testing {
namespace {

using nlohmann::json;

// Keeps only name and rank, so one comparison covers the order, the ties and the length of a page.
std::vector<std::pair<std::string, int64_t>> Rows(const json& page) {
    std::vector<std::pair<std::string, int64_t>> rows;
    for (const json& row : page["rows"]) rows.emplace_back(row["name"], row["rank"]);
    return rows;
}

class LeaderboardTest : public ServerTest {
protected:
    // Players named after their index, each with the given best score, submitted in order.
    std::vector<Account> Players(const std::vector<int64_t>& scores) {
        std::vector<Account> accounts;
        for (size_t i = 0; i < scores.size(); ++i)
            accounts.push_back(client().Register("p" + std::to_string(i)));
        // After the last registration and before the first score: accounts made later would stay
        // new, and a new account may not hold much of a score.
        AgeAccounts();
        for (size_t i = 0; i < scores.size(); ++i)
            EXPECT_EQ(client().Submit(accounts[i], scores[i]).status, 200);
        return accounts;
    }
};

TEST_F(LeaderboardTest, PagesFromTheTopAndAroundThePlayerShareRanksBetweenEqualScores) {
    const auto players = Players({500, 900, 700, 700, 100, 300});
    // Sorted, the scores are 900, 700, 700, 500, 300, 100. Both 700s take rank 2 and the 500 takes
    // rank 4, because three scores are above it; rank 3 is not given out.
    const json top = client().Page(players[4], "daily", "top", 25);
    EXPECT_EQ(Rows(top), (std::vector<std::pair<std::string, int64_t>>{
                             {"p1", 1}, {"p2", 2}, {"p3", 2}, {"p0", 4}, {"p5", 5}, {"p4", 6}}));
    // The asker's own place comes beside the rows, so it can be read even when the page does not
    // reach that far.
    EXPECT_EQ(top["player"]["rank"], 6);
    EXPECT_EQ(top["player"]["score"], 100);

    // Three rows around p0 (rank 4): one above, one below.
    const json around = client().Page(players[0], "daily", "player", 3);
    EXPECT_EQ(Rows(around),
              (std::vector<std::pair<std::string, int64_t>>{{"p3", 2}, {"p0", 4}, {"p5", 5}}));
    // Near the bottom the page fills from above.
    EXPECT_EQ(
        Rows(client().Page(players[4], "daily", "player", 4)),
        (std::vector<std::pair<std::string, int64_t>>{{"p3", 2}, {"p0", 4}, {"p5", 5}, {"p4", 6}}));
    EXPECT_EQ(Rows(client().Page(players[1], "daily", "top", 1)),
              (std::vector<std::pair<std::string, int64_t>>{{"p1", 1}}));
}

TEST_F(LeaderboardTest, OnlyABetterScoreReplacesTheBest) {
    const auto players = Players({400});
    EXPECT_EQ(client().Submit(players[0], 300).Json()["spansBeaten"], 0);
    EXPECT_EQ(client().Page(players[0], "all-time", "top", 5)["player"]["score"], 400);
    // One point more is enough. It beats the best of the day, of the week and of all time, hence
    // 3, where the 300 above beat none.
    EXPECT_EQ(client().Submit(players[0], 401).Json()["spansBeaten"], 3);
    EXPECT_EQ(client().Page(players[0], "all-time", "top", 5)["player"]["score"], 401);
}

TEST_F(LeaderboardTest, APlayerWithoutAScoreGetsThePageFromTheTopAndNoRowOfTheirOwn) {
    const auto players = Players({10, 20});
    const Account newcomer = client().Register("new");
    // A page around the player has no centre without a score, so it starts from the top: 20, then
    // 10.
    const json page = client().Page(newcomer, "weekly", "player", 25);
    EXPECT_TRUE(page["player"].is_null());
    EXPECT_EQ(page["rows"].size(), 2u);
    EXPECT_EQ(page["rows"][0]["score"], 20);
}

TEST_F(LeaderboardTest, EachSpanCountsOnlyItsOwnPeriod) {
    const auto players = Players({800, 200});
    // Everything so far happened last week.
    Execute(
        "UPDATE best_scores SET period = period - 7 WHERE span IN (0, 1);"
        "UPDATE score_counts SET period = period - 7 WHERE span IN (0, 1)");
    // 300 would not beat last week's 800, but p0's score no longer counts for the day or the week,
    // so p1 stands alone there at rank 1. The counts were moved back along with the rows because
    // ranks are taken from them.
    ASSERT_EQ(client().Submit(players[1], 300).status, 200);
    for (const std::string span : {"daily", "weekly"}) {
        const json page = client().Page(players[1], span, "top", 25);
        ASSERT_EQ(page["rows"].size(), 1u) << span;
        EXPECT_EQ(page["rows"][0]["score"], 300);
        EXPECT_EQ(page["player"]["rank"], 1);
    }
    // The all-time span was left in place: p0 keeps 800 and p1 has risen from 200 to 300.
    EXPECT_EQ(Rows(client().Page(players[1], "all-time", "top", 25)),
              (std::vector<std::pair<std::string, int64_t>>{{"p0", 1}, {"p1", 2}}));
}

// Ranks come from counts per value and per block of 256 values, and scores beyond 65536 are
// counted one by one: scores spread over all three, with ties and improvements that move
// players between blocks, must rank as a plain sort does.
TEST_F(LeaderboardTest, RanksAgreeWithASortOfEveryBestScore) {
    // A fixed seed gives the same scores on each run, so a failure can be repeated.
    std::mt19937 random(14);
    // A range of 4 forces ties among 60 players, 300 crosses the first block of 256, and 70000
    // reaches just past 65536. The generator yields 32-bit values, so the last range gives scores
    // up to 4294967295.
    const std::vector<int64_t> ranges = {4, 300, 70000, 5'000'000, 20'000'000'000};
    std::vector<Account> players;
    for (int i = 0; i < 60; ++i) players.push_back(client().Register("p" + std::to_string(i)));
    AgeAccounts();
    std::map<std::string, int64_t> best;
    for (int round = 0; round < 3; ++round) {
        for (const Account& player : players) {
            const int64_t range = ranges[random() % ranges.size()];
            const int64_t score = static_cast<int64_t>(random() % range);
            ASSERT_EQ(client().Submit(player, score).status, 200);
            // Mirrors the server's rule that a lower score changes nothing. The -1 lies below
            // every score, so a first score of 0 is kept too. The right side is evaluated first,
            // so count still sees whether the player had an entry before the left side makes one.
            best[player.id] = std::max(best.count(player.id) ? best[player.id] : -1, score);
        }
    }
    for (const Account& player : players) {
        int64_t above = 0;
        // Counts strictly higher scores, so equal ones share a rank: 9, 7, 7, 5 gives 1, 2, 2, 4.
        for (const auto& [id, score] : best) above += score > best[player.id];
        const json page = client().Page(player, "daily", "player", 25);
        ASSERT_EQ(page["player"]["rank"], above + 1) << best[player.id];
        // The neighbours on the page must carry true ranks as well, not just the player who asked.
        for (const json& row : page["rows"]) {
            int64_t rowAbove = 0;
            for (const auto& [id, score] : best) rowAbove += score > row["score"].get<int64_t>();
            EXPECT_EQ(row["rank"], rowAbove + 1);
        }
    }
}

TEST_F(LeaderboardTest, AnAccountCannotScoreMoreThanTenPointsASecondSinceItWasMade) {
    const Account account = client().Register();
    // Sixty seconds allow 600 points, so 700 is refused and 590 passes. Seconds lost while the
    // test runs only raise the limit, which cannot make 590 fail.
    Execute("UPDATE players SET created_at = now() - interval '60 seconds'");
    const ApiAnswer refused = client().Submit(account, 700);
    EXPECT_EQ(refused.status, 422);
    EXPECT_EQ(refused.Json()["error"], "impossible-score");
    EXPECT_EQ(Query<int>("SELECT count(*) FROM best_scores"), 0);
    EXPECT_THAT(server_->Log(), ::testing::HasSubstr("refused score 700 of player " + account.id));
    EXPECT_EQ(client().Submit(account, 590).status, 200);
}

class RateLimitTest : public LeaderboardTest {
    std::string ExtraConfig() const override { return "[limits]\nscores_per_minute = 3\n"; }
};

TEST_F(RateLimitTest, SubmissionsBeyondTheMinutesLimitAreRefusedAndNotKept) {
    // These first scores already use one of the three submissions, so p0 has two left and the 30
    // below is a fourth.
    const auto players = Players({1, 2, 3});  // one each
    for (int score : {10, 20}) EXPECT_EQ(client().Submit(players[0], score).status, 200);
    const ApiAnswer refused = client().Submit(players[0], 30);
    EXPECT_EQ(refused.status, 429);
    // Still 20: the refused 30 would have been a new best.
    EXPECT_EQ(client().Page(players[0], "daily", "top", 1)["player"]["score"], 20);
    // Other players have their own limit; a new minute starts the count again.
    EXPECT_EQ(client().Submit(players[1], 40).status, 200);
    Execute("UPDATE players SET window_start = now() - interval '61 seconds'");
    EXPECT_EQ(client().Submit(players[0], 30).status, 200);
}

}  // namespace
}  // namespace deflect::testing

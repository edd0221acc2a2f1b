/*
 * Checks how stored scores become a leaderboard page. InSpan decides whether a score's time
 * counts, RankedBest keeps the best counted score of each player and ranks them, and PageOf cuts
 * the wanted rows out of that ranking. The tests pass a fixed present moment, so they do not
 * depend on the clock.
 */
#include "platform/emulated/leaderboard_pages.h"

#include <gtest/gtest.h>

namespace deflect {
namespace {

constexpr int64_t kDay = 24 * 60 * 60;
// 2026-03-04 (a Wednesday) at 12:00 on the local time line.
constexpr int64_t kWednesdayNoon = 20516 * kDay + 12 * 3600;

struct SpanCase {
    const char* what;
    int64_t at;
    LeaderboardSpan span;
    bool counted;
};

class SpanTest : public ::testing::TestWithParam<SpanCase> {};

TEST_P(SpanTest, CountsWhatTheSpanCovers) {
    EXPECT_EQ(InSpan(GetParam().at, GetParam().span, kWednesdayNoon), GetParam().counted)
        << GetParam().what;
}

// Days begin at midnight and weeks on Sunday. From Wednesday noon, 11 hours back is 01:00 the same
// day and counts, while 12 hours and a second back is 23:59:59 on Tuesday. Three days back is
// Sunday, inside the week, and four is Saturday, outside it.
INSTANTIATE_TEST_SUITE_P(
    Spans, SpanTest,
    ::testing::Values(
        SpanCase{"this morning", kWednesdayNoon - 11 * 3600, LeaderboardSpan::Daily, true},
        SpanCase{"late yesterday", kWednesdayNoon - 12 * 3600 - 1, LeaderboardSpan::Daily, false},
        SpanCase{"last Sunday", kWednesdayNoon - 3 * kDay, LeaderboardSpan::Weekly, true},
        SpanCase{"last Saturday", kWednesdayNoon - 4 * kDay, LeaderboardSpan::Weekly, false},
        SpanCase{"last Saturday", kWednesdayNoon - 4 * kDay, LeaderboardSpan::Daily, false},
        SpanCase{"a year ago", kWednesdayNoon - 365 * kDay, LeaderboardSpan::AllTime, true}));

// "me" appears twice to test that only the 500 is kept, "bo" reached the same 500 a minute
// earlier, and "old" lies two days back, outside Daily but inside AllTime.
std::vector<ScoreRecord> Records() {
    return {{"me", "Me", 300, kWednesdayNoon}, {"ana", "Ana", 900, kWednesdayNoon},
            {"me", "Me", 500, kWednesdayNoon}, {"bo", "Bo", 500, kWednesdayNoon - 60},
            {"cy", "Cy", 100, kWednesdayNoon}, {"old", "Old", 9999, kWednesdayNoon - 2 * kDay}};
}

TEST(RankedBestTest, RanksEachPlayersBestWithEarlierScoresFirstOnTies) {
    const auto ranked = RankedBest(Records(), LeaderboardSpan::Daily, kWednesdayNoon);
    ASSERT_EQ(ranked.size(), 4u);
    EXPECT_EQ(ranked[0].playerId, "ana");
    EXPECT_EQ(ranked[1].playerId, "bo");
    EXPECT_EQ(ranked[2].playerId, "me");
    EXPECT_EQ(ranked[2].score, 500);
    EXPECT_EQ(ranked[2].rank, 3);
    EXPECT_EQ(ranked[3].playerId, "cy");
}

TEST(PageOfTest, CentresOnThePlayerAndCarriesTheirRank) {
    const auto ranked = RankedBest(Records(), LeaderboardSpan::AllTime, kWednesdayNoon);
    const LeaderboardPage page = PageOf(ranked, "me", LeaderboardStart::PlayerCentered, 1);
    ASSERT_TRUE(page.scores);
    ASSERT_EQ(page.scores->size(), 1u);
    EXPECT_EQ(page.scores->at(0).playerId, "me");
    ASSERT_TRUE(page.playerScore);
    // Over all time "old" leads with 9999, followed by ana, bo and me, so the rank is 4 where the
    // daily ranking gives 3.
    EXPECT_EQ(page.playerScore->rank, 4);

    const LeaderboardPage three = PageOf(ranked, "me", LeaderboardStart::PlayerCentered, 3);
    // Three rows around rank 4 are ranks 3 to 5, with the player in the middle.
    ASSERT_EQ(three.scores->size(), 3u);
    EXPECT_EQ(three.scores->at(0).rank, 3);
    EXPECT_EQ(three.scores->at(2).rank, 5);
}

TEST(PageOfTest, TopScoresAreClampedToTheRowLimit) {
    std::vector<ScoreRecord> many;
    for (int i = 0; i < 40; ++i) many.push_back({"p" + std::to_string(i), "P", i, kWednesdayNoon});
    const auto ranked = RankedBest(many, LeaderboardSpan::AllTime, kWednesdayNoon);
    const LeaderboardPage page = PageOf(ranked, "nobody", LeaderboardStart::TopScores, 100);
    // 100 rows are asked for and 40 exist, but a page holds 25 at most.
    ASSERT_EQ(page.scores->size(), 25u);
    EXPECT_EQ(page.scores->front().score, 39);
    EXPECT_FALSE(page.playerScore);
}

TEST(PageOfTest, CentredOnAPlayerWithoutAScoreGivesTheTopAndNoPlayerScore) {
    const auto ranked = RankedBest(Records(), LeaderboardSpan::Daily, kWednesdayNoon);
    const LeaderboardPage page = PageOf(ranked, "zed", LeaderboardStart::PlayerCentered, 2);
    // With nobody to centre on, the page starts at rank 1.
    ASSERT_EQ(page.scores->size(), 2u);
    EXPECT_EQ(page.scores->at(0).playerId, "ana");
    EXPECT_FALSE(page.playerScore);
}

TEST(PageOfTest, AnEmptyRankingGivesAnEmptyList) {
    const LeaderboardPage page = PageOf({}, "me", LeaderboardStart::PlayerCentered, 1);
    // An empty ranking still gives a list, which differs from a page whose scores are absent.
    ASSERT_TRUE(page.scores);
    EXPECT_TRUE(page.scores->empty());
}

}  // namespace
}  // namespace deflect

// The rank of the day on the survival card, from the two leaderboard pages as they answer.

#include "game/front_end/global_rank.h"

#include <gtest/gtest.h>

namespace deflect {
namespace {

constexpr const char* kMe = "local-player";

LeaderboardPage Page(std::vector<LeaderboardEntry> rows) {
    LeaderboardPage page;
    page.status = ServiceStatus::Success;
    page.scores = std::move(rows);
    return page;
}

// An empty optional means that the text on screen is left alone, which differs from setting it to
// a mark. A failed page sets "*", while a successful page without rows changes nothing and writes
// one log line.
TEST(GlobalRank, TheFirstPageGivesTheRankOrAMarkOrNothing) {
    LeaderboardPage failed;  // no score data at all
    const RankStep none = AfterPlayerCenteredPage(failed);
    EXPECT_EQ(none.rankText, "*");
    EXPECT_FALSE(none.askTopScores);
    EXPECT_TRUE(none.log.empty());

    const RankStep empty = AfterPlayerCenteredPage(Page({}));
    EXPECT_EQ(empty.rankText, std::nullopt) << "the rank text keeps what it showed";
    EXPECT_EQ(empty.log, std::vector<std::string>{"QQQQQQ: 0"});
    EXPECT_FALSE(empty.askTopScores);

    // A row found is not shown yet: the rank of 2 is only held, and the top scores are asked for
    // before any text is set.
    const RankStep ranked = AfterPlayerCenteredPage(Page({{kMe, "Player", 900, 2}}));
    EXPECT_TRUE(ranked.askTopScores);
    EXPECT_EQ(ranked.valueToBeSetAsRankText, 2);
    EXPECT_EQ(ranked.testText, "900, VTBSRT: 2");
    EXPECT_EQ(ranked.rankText, std::nullopt);
}

// The player is first when their own row has the score of the top row. Otherwise the rank handed
// in is shown, not the one in the row, so the same rows give "2", "3" or "22". A rank of 1 that
// the rows do not bear out becomes "-".
TEST(GlobalRank, TheTopScoresDecideBetweenFirstPlaceTheRankAndADisagreement) {
    const std::vector<LeaderboardEntry> others = {
        {"mina", "Mina", 4200, 1}, {kMe, "Player", 900, 2}, {"joon", "Joon", 800, 3}};
    // Both rows score 4200, so the player shares first place although the row and the first page
    // say 2.
    const std::vector<LeaderboardEntry> mineFirst = {{"mina", "Mina", 4200, 1},
                                                     {kMe, "Player", 4200, 2}};
    struct Case {
        const char* what;
        std::vector<LeaderboardEntry> rows;
        int64_t rank;
        std::optional<std::string> text, suffix;
    };
    // A suffix comes only with the exact ranks 1, 2 and 3; 22 gets none, since the last digit is
    // not looked at. With no rows, neither text nor suffix is touched.
    const Case cases[] = {
        {"second", others, 2, "2", "nd"},
        {"third", others, 3, "3", "rd"},
        {"fourth: the suffix keeps the scene's text", others, 4, "4", std::nullopt},
        {"twenty-second", others, 22, "22", std::nullopt},
        {"a share of the top score is first, whatever the first page said", mineFirst, 2, "1",
         "st"},
        {"first on one page, missing from the other", others, 1, "-", std::nullopt},
        {"first on one page, another score on the other",
         {{"mina", "Mina", 4200, 1}, {kMe, "Player", 4100, 2}},
         1,
         "-",
         std::nullopt},
        {"no rows", {}, 2, std::nullopt, std::nullopt},
        {"a large rank has no group separators", others, 12345, "12345", std::nullopt},
    };
    for (const Case& c : cases) {
        const RankStep step = AfterTopScoresPage(Page(c.rows), kMe, c.rank);
        EXPECT_EQ(step.rankText, c.text) << c.what;
        EXPECT_EQ(step.suffix, c.suffix) << c.what;
    }
}

TEST(GlobalRank, TheTopScoresWriteTheirLogLinesUpToTheMatch) {
    // Rows are compared in order until both the id and the top score match. Mina has the score but
    // not the id, the player has both, and Joon's row is never reached, so it leaves no log line.
    const RankStep step = AfterTopScoresPage(
        Page({{"mina", "Mina", 4200, 1}, {kMe, "Player", 4200, 2}, {"joon", "Joon", 10, 3}}), kMe,
        2);
    EXPECT_EQ(step.log, (std::vector<std::string>{"VTBSRT: 2", "배열 Length: 3",
                                                  "local-player, mina && 4200, 4200",
                                                  "local-player, local-player && 4200, 4200"}));
    // The log's first line still shows the 2 that was handed in; the match then replaces it with
    // 1.
    EXPECT_EQ(step.valueToBeSetAsRankText, 1);
    EXPECT_TRUE(AfterTopScoresPage(LeaderboardPage{}, kMe, 2).log.empty());
}

}  // namespace
}  // namespace deflect

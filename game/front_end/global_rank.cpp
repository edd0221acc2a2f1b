/*
 * Turns leaderboard answers into instructions for the rank card without touching the card or the
 * service. Each function returns a RankStep, and the caller applies the fields that are set. The
 * rank found on the first page is handed to the second function, which confirms or overrules it.
 */
#include "game/front_end/global_rank.h"

#include <fmt/format.h>

namespace deflect {

RankStep AfterPlayerCenteredPage(const LeaderboardPage& page) {
    RankStep step;
    if (!page.scores) {
        step.rankText = "*";
        return step;
    }
    const std::vector<LeaderboardEntry>& rows = *page.scores;
    step.log.push_back(fmt::format("QQQQQQ: {}", rows.size()));
    if (rows.empty()) return step;
    step.valueToBeSetAsRankText = rows[0].rank;
    step.testText = fmt::format("{}, VTBSRT: {}", rows[0].score, step.valueToBeSetAsRankText);
    step.askTopScores = true;
    return step;
}

RankStep AfterTopScoresPage(const LeaderboardPage& page, std::string_view localPlayerId,
                            int64_t valueToBeSetAsRankText) {
    RankStep step;
    step.valueToBeSetAsRankText = valueToBeSetAsRankText;
    if (!page.scores || page.scores->empty()) return step;
    const std::vector<LeaderboardEntry>& rows = *page.scores;
    const int64_t theScoreOfNumberOneInGlobalRanking = rows[0].score;
    step.log.push_back(fmt::format("VTBSRT: {}", valueToBeSetAsRankText));
    step.log.push_back(fmt::format("배열 Length: {}", rows.size()));
    for (const LeaderboardEntry& row : rows) {
        step.log.push_back(fmt::format("{}, {} && {}, {}", localPlayerId, row.playerId, row.score,
                                       theScoreOfNumberOneInGlobalRanking));
        // Scores are compared, not positions: with 900, 900 and 850, a player in the second row is
        // first as well.
        if (row.playerId == localPlayerId && row.score == theScoreOfNumberOneInGlobalRanking) {
            step.rankText = "1";
            step.valueToBeSetAsRankText = 1;
            step.suffix = "st";
            return step;
        }
    }
    if (valueToBeSetAsRankText == 1) {
        step.rankText = "-";
        return step;
    }
    step.rankText = fmt::format("{}", valueToBeSetAsRankText);
    // From rank 4 on, the suffix stays unset and the card keeps its text.
    if (valueToBeSetAsRankText == 2) step.suffix = "nd";
    if (valueToBeSetAsRankText == 3) step.suffix = "rd";
    return step;
}

}  // namespace deflect

/*
 * Checks how RankRows fills in the ranks of a page from one known rank and the number of players
 * at each score, without a database.
 */
#include "server/score_board.h"

#include <gtest/gtest.h>

namespace deflect::server {
namespace {

std::vector<ScoreRow> RowsOf(std::vector<int64_t> scores) {
    std::vector<ScoreRow> rows;
    for (const int64_t score : scores) rows.push_back({"p" + std::to_string(score), "", score, 0});
    return rows;
}

std::vector<int64_t> RanksOf(const std::vector<ScoreRow>& rows) {
    std::vector<int64_t> ranks;
    for (const ScoreRow& row : rows) ranks.push_back(row.rank);
    return ranks;
}

TEST(ScoreCounting, RanksStepByTheCountOfEachValueFromAnyRowOfThePage) {
    // 900 is held by 3 players (one shown), 700 by 2, 500 by 1.
    const std::vector<std::pair<int64_t, int64_t>> counts = {{900, 3}, {700, 2}, {500, 1}};
    std::vector<ScoreRow> rows = RowsOf({900, 700, 700, 500, 300});
    RankRows(rows, 0, 4, counts);
    EXPECT_EQ(RanksOf(rows), (std::vector<int64_t>{4, 7, 7, 9, 10}));
    // Starting from row 3 with rank 9 must give the same ranks. Downwards 9 + 1 is 10; upwards 9 -
    // 2 is 7 for the 700s, and 7 - 3 is 4 for the 900.
    RankRows(rows, 3, 9, counts);
    EXPECT_EQ(RanksOf(rows), (std::vector<int64_t>{4, 7, 7, 9, 10}));
}

}  // namespace
}  // namespace deflect::server

#include "server/score_board.h"

#include <pqxx/pqxx>

#include <algorithm>
#include <map>

#include <fmt/format.h>

namespace deflect::server {
namespace {

// The count of best scores equal to the score of the row named `table` ($1, $2: board, span).
std::string CountOfValue(const std::string& table) {
    return "(SELECT c.n FROM score_counts c WHERE c.leaderboard = $1 AND c.span = $2"
           " AND c.period = " +
           table + ".period AND c.level = 0 AND c.bucket = " + table + ".score)";
}

// The offset skips columns before the player id, such as the side column of near_scores. The rank
// stays 0 until Page or RankRows sets it.
ScoreRow RowOf(const pqxx::row& row, int offset) {
    return {row[offset].as<std::string>(), row[offset + 1].as<std::string>(),
            row[offset + 2].as<int64_t>(), 0};
}

// The rows of the page: `above` nearest first, then the player, then `below` nearest first,
// trimmed so the player sits in the middle unless one side runs short.
std::vector<ScoreRow> Window(std::vector<ScoreRow> above, ScoreRow me, std::vector<ScoreRow> below,
                             int rows) {
    const int aboveCount = static_cast<int>(above.size());
    const int belowCount = static_cast<int>(below.size());
    // With rows = 10 and plenty on both sides, this takes 5 above and 4 below. With only 2 below,
    // the upper share grows to 10 - 1 - 2 = 7; with only 1 above, up to 8 go below.
    const int takeAbove = std::min(aboveCount, std::max(rows / 2, rows - 1 - belowCount));
    const int takeBelow = std::min(belowCount, rows - 1 - takeAbove);
    // The page runs from best to worst, so the upper rows are reversed. Starting past the first
    // aboveCount - takeAbove of the reversed rows drops those farthest from the player.
    std::vector<ScoreRow> window(above.rbegin() + (aboveCount - takeAbove), above.rend());
    window.push_back(std::move(me));
    window.insert(window.end(), below.begin(), below.begin() + takeBelow);
    return window;
}

}  // namespace

// The anchor must be a valid index, so the rows cannot be empty. Example: scores 500, 400, 400,
// 300 with counts 1, 3, 1 for the distinct values and the second row known to be rank 7 give ranks
// 6, 7, 7, 10. The third holder of 400 is off the page but still counts.
void RankRows(std::vector<ScoreRow>& rows, size_t anchor, int64_t anchorRank,
              const std::vector<std::pair<int64_t, int64_t>>& countOfScore) {
    // Tied rows bring the same score several times; the map keeps the first pair for each.
    const std::map<int64_t, int64_t> counts(countOfScore.begin(), countOfScore.end());
    auto countOf = [&](int64_t score) {
        const auto found = counts.find(score);
        // A value without a count is taken as held once, by the row itself.
        return found != counts.end() ? found->second : 1;
    };
    rows[anchor].rank = anchorRank;
    // Going down, the step is the count of the value being left; going up, it is the count of the
    // value being entered.
    for (size_t i = anchor + 1; i < rows.size(); ++i)
        rows[i].rank = rows[i - 1].rank +
                       (rows[i].score != rows[i - 1].score ? countOf(rows[i - 1].score) : 0);
    // The test comes before the decrement, so the unsigned index stops after 0 and an anchor of 0
    // runs no pass.
    for (size_t i = anchor; i-- > 0;)
        rows[i].rank =
            rows[i + 1].rank - (rows[i].score != rows[i + 1].score ? countOf(rows[i].score) : 0);
}

const std::vector<PreparedStatement>& ScoreBoard::Statements() {
    static const std::vector<PreparedStatement> statements = [] {
        std::vector<PreparedStatement> statements;
        // Takes the score ($3) as the player's best of every span it beats, and moves the
        // counts with it: the value's count, and the block's when the best leaves its block.
        // Counts are touched in one order by every submission, so two never wait on each other
        // in a circle; the player's row, locked first, orders one player's submissions.
        statements.push_back(
            {"record_score",
             "WITH old AS ("
             "  SELECT s, coalesce((SELECT score FROM best_scores WHERE leaderboard = $1"
             "    AND span = s AND period = span_period(s) AND player_id = $2::uuid), -1) AS b"
             "  FROM unnest('{0,1,2}'::smallint[]) AS s),"
             " beaten AS (SELECT s, b FROM old WHERE b < $3),"
             " best AS ("
             "  INSERT INTO best_scores (leaderboard, span, period, player_id, score, set_at)"
             "  SELECT $1, s, span_period(s), $2::uuid, $3, now() FROM beaten"
             "  ON CONFLICT (leaderboard, span, period, player_id)"
             "  DO UPDATE SET score = excluded.score, set_at = excluded.set_at),"
             " changes (s, l, bucket, d) AS ("
             "  SELECT s, 0, $3, 1 FROM beaten"
             "  UNION ALL SELECT s, 0, b, -1 FROM beaten WHERE b >= 0"
             "  UNION ALL SELECT s, 1, $3 >> 8, 1 FROM beaten WHERE b < 0 OR b >> 8 <> $3 >> 8"
             "  UNION ALL SELECT s, 1, b >> 8, -1 FROM beaten"
             "    WHERE b >= 0 AND b >> 8 <> $3 >> 8),"
             " counts AS ("
             "  INSERT INTO score_counts AS c (leaderboard, span, period, level, bucket, n)"
             "  SELECT $1, s, span_period(s), l, bucket, d FROM changes ORDER BY s, l, bucket"
             "  ON CONFLICT (leaderboard, span, period, level, bucket)"
             "  DO UPDATE SET n = c.n + excluded.n)"
             " SELECT count(*) FROM beaten"});
        // The number of best scores above the player's: the values above it in its block, the
        // blocks above it in its group of 65536, and the few scores beyond that group one by one.
        statements.push_back(
            {"own_score",
             "SELECT b.player_id::text, p.name, b.score,"
             " coalesce((SELECT sum(n) FROM score_counts c WHERE c.leaderboard = $1 AND c.span = $2"
             "   AND c.period = b.period AND c.level = 0"
             "   AND c.bucket > b.score AND c.bucket < ((b.score >> 8) + 1) << 8), 0)"
             " + coalesce((SELECT sum(n) FROM score_counts c WHERE c.leaderboard = $1 AND c.span = "
             "$2"
             "   AND c.period = b.period AND c.level = 1"
             "   AND c.bucket > b.score >> 8 AND c.bucket < ((b.score >> 16) + 1) << 8), 0)"
             " + (SELECT count(*) FROM best_scores a WHERE a.leaderboard = $1 AND a.span = $2"
             "   AND a.period = b.period AND a.score >= ((b.score >> 16) + 1) << 16),"
             " b.set_at, " +
                 CountOfValue("b") +
                 " FROM best_scores b JOIN players p ON p.id = b.player_id"
                 " WHERE b.leaderboard = $1 AND b.span = $2 AND b.period = span_period($2)"
                 "   AND b.player_id = $3::uuid"});
        // Each row comes with the count of best scores of its value, which ranks step by.
        statements.push_back(
            {"top_scores",
             "SELECT b.player_id::text, p.name, b.score, " + CountOfValue("b") +
                 " FROM best_scores b JOIN players p ON p.id = b.player_id"
                 " WHERE b.leaderboard = $1 AND b.span = $2 AND b.period = span_period($2)"
                 " ORDER BY b.score DESC, b.set_at, b.player_id LIMIT $3"});

        // Rows ordered just before and just after the player's ($3, $4, $5: score, set_at, id):
        // equal scores first by time, then the other scores, nearest first.
        const std::string near =
            "SELECT '{side}', r.player_id::text, p.name, r.score, " + CountOfValue("r") +
            " FROM ("
            " (SELECT * FROM best_scores WHERE leaderboard = $1 AND span = $2"
            "   AND period = span_period($2) AND score = $3"
            "   AND (set_at, player_id) {tie} ($4, $5::uuid)"
            "   ORDER BY set_at {tieOrder}, player_id {tieOrder} LIMIT $6)"
            " UNION ALL"
            " (SELECT * FROM best_scores WHERE leaderboard = $1 AND span = $2"
            "   AND period = span_period($2) AND score {beyond} $3"
            "   ORDER BY score {scoreOrder}, set_at {tieOrder}, player_id {tieOrder} LIMIT $6)"
            " ORDER BY score {scoreOrder}, set_at {tieOrder}, player_id {tieOrder} LIMIT $6"
            ") r JOIN players p ON p.id = r.player_id";
        const std::string above = fmt::format(
            fmt::runtime(near), fmt::arg("side", "above"), fmt::arg("tie", "<"),
            fmt::arg("tieOrder", "DESC"), fmt::arg("beyond", ">"), fmt::arg("scoreOrder", "ASC"));
        const std::string below = fmt::format(
            fmt::runtime(near), fmt::arg("side", "below"), fmt::arg("tie", ">"),
            fmt::arg("tieOrder", "ASC"), fmt::arg("beyond", "<"), fmt::arg("scoreOrder", "DESC"));
        statements.push_back({"near_scores", "SELECT * FROM (" + above +
                                                 ") a UNION ALL SELECT * FROM (" + below + ") b"});
        return statements;
    }();
    return statements;
}

void ScoreBoard::Prepare(pqxx::connection& connection) {
    PrepareAll(connection, Statements());
}

int ScoreBoard::Record(pqxx::transaction_base& work, const std::string& leaderboard,
                       const std::string& playerId, int64_t score) {
    return work.exec_prepared1("record_score", leaderboard, playerId, score)[0].as<int>();
}

ScorePage ScoreBoard::Page(pqxx::transaction_base& read, const std::string& leaderboard, Span span,
                           const std::string& playerId, bool aroundPlayer, int rows) {
    const auto s = static_cast<int16_t>(span);
    ScorePage page;
    std::vector<std::pair<int64_t, int64_t>> counts;
    const pqxx::result own = read.exec_prepared("own_score", leaderboard, s, playerId);
    if (!own.empty()) {
        page.player = RowOf(own[0], 0);
        page.player->rank = own[0][3].as<int64_t>() + 1;
        counts.emplace_back(page.player->score, own[0][5].as<int64_t>());
    }

    if (aroundPlayer && page.player) {
        std::vector<ScoreRow> above, below;
        if (rows > 1)
            for (const pqxx::row& row :
                 read.exec_prepared("near_scores", leaderboard, s, page.player->score,
                                    own[0][4].c_str(), playerId, rows - 1)) {
                (row[0].as<std::string>() == "above" ? above : below).push_back(RowOf(row, 1));
                counts.emplace_back(row[3].as<int64_t>(), row[4].as<int64_t>());
            }
        page.rows = Window(std::move(above), *page.player, std::move(below), rows);
    } else {
        for (const pqxx::row& row : read.exec_prepared("top_scores", leaderboard, s, rows)) {
            page.rows.push_back(RowOf(row, 0));
            counts.emplace_back(row[2].as<int64_t>(), row[3].as<int64_t>());
        }
    }
    if (page.rows.empty()) return page;

    size_t anchor = 0;
    if (aroundPlayer && page.player)
        anchor = std::find_if(page.rows.begin(), page.rows.end(),
                              [&](const ScoreRow& row) { return row.playerId == playerId; }) -
                 page.rows.begin();
    // The top row of a page from the top ranks first: no score of the span is above it.
    RankRows(page.rows, anchor, aroundPlayer && page.player ? page.player->rank : 1, counts);
    return page;
}

}  // namespace deflect::server

#include "server/player_bans.h"

#include <pqxx/pqxx>

namespace deflect::server {
namespace {

// Marks the player (`mark` takes no row when the player is already so), then moves the scores.
// The player's row lock orders this with the player's submissions.
BanChange Change(pqxx::transaction_base& work, const std::string& playerId, const char* mark,
                 const char* move) {
    if (work.exec_params(mark, playerId).affected_rows() == 0)
        return work.exec_params("SELECT 1 FROM players WHERE id = $1::uuid", playerId).empty()
                   ? BanChange::NoSuchPlayer
                   : BanChange::AlreadySo;
    work.exec_params0(move, playerId);
    return BanChange::Done;
}

}  // namespace

BanChange BanPlayer(pqxx::transaction_base& work, const std::string& playerId) {
    // Deleting the best scores takes them out of the counts (a trigger does).
    return Change(work, playerId,
                  "UPDATE players SET banned_at = now() WHERE id = $1::uuid AND banned_at IS NULL",
                  "WITH moved AS (DELETE FROM best_scores WHERE player_id = $1::uuid RETURNING *)"
                  " INSERT INTO hidden_scores (leaderboard, span, period, player_id, score, set_at)"
                  " SELECT leaderboard, span, period, player_id, score, set_at FROM moved");
}

BanChange UnbanPlayer(pqxx::transaction_base& work, const std::string& playerId) {
    return Change(
        work, playerId,
        "UPDATE players SET banned_at = NULL WHERE id = $1::uuid AND banned_at IS NOT NULL",
        "WITH back AS (DELETE FROM hidden_scores WHERE player_id = $1::uuid RETURNING *),"
        " restored AS ("
        "  INSERT INTO best_scores (leaderboard, span, period, player_id, score, set_at)"
        "  SELECT leaderboard, span, period, player_id, score, set_at FROM back)"
        " INSERT INTO score_counts AS c (leaderboard, span, period, level, bucket, n)"
        " SELECT leaderboard, span, period, 0, score, count(*) FROM back"
        " GROUP BY leaderboard, span, period, score"
        " UNION ALL"
        " SELECT leaderboard, span, period, 1, score >> 8, count(*) FROM back"
        " GROUP BY leaderboard, span, period, score >> 8"
        " ON CONFLICT (leaderboard, span, period, level, bucket) DO UPDATE SET n = c.n + "
        "excluded.n");
}

}  // namespace deflect::server

#include "server/player_bans.h"

#include <pqxx/pqxx>

namespace deflect::server {
namespace {

// Whether the player exists and is banned, after a change that took no row.
BanChange Unchanged(pqxx::transaction_base& work, const std::string& playerId) {
    const pqxx::result found =
        work.exec_params("SELECT 1 FROM players WHERE id = $1::uuid", playerId);
    return found.empty() ? BanChange::NoSuchPlayer : BanChange::AlreadySo;
}

}  // namespace

BanChange BanPlayer(pqxx::transaction_base& work, const std::string& playerId) {
    // The player's row lock orders this with the player's submissions.
    if (work.exec_params("UPDATE players SET banned_at = now()"
                         " WHERE id = $1::uuid AND banned_at IS NULL",
                         playerId)
            .affected_rows() == 0)
        return Unchanged(work, playerId);
    // Deleting the best scores takes them out of the counts (a trigger does).
    work.exec_params0(
        "WITH moved AS (DELETE FROM best_scores WHERE player_id = $1::uuid RETURNING *)"
        " INSERT INTO hidden_scores (leaderboard, span, period, player_id, score, set_at)"
        " SELECT leaderboard, span, period, player_id, score, set_at FROM moved",
        playerId);
    return BanChange::Done;
}

BanChange UnbanPlayer(pqxx::transaction_base& work, const std::string& playerId) {
    if (work.exec_params("UPDATE players SET banned_at = NULL"
                         " WHERE id = $1::uuid AND banned_at IS NOT NULL",
                         playerId)
            .affected_rows() == 0)
        return Unchanged(work, playerId);
    work.exec_params0(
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
        "excluded.n",
        playerId);
    return BanChange::Done;
}

}  // namespace deflect::server

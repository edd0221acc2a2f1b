/*
 * Runs the SQL for player accounts and for two per-minute counters, submissions by player and
 * sign-ups by address. Prepare must run on a connection before the other calls use it, since they
 * name its prepared statements. Each call works inside the caller's transaction and leaves the
 * commit to it, so a count is lost when that transaction rolls back.
 */
#include "server/player_records.h"

#include <pqxx/pqxx>

#include <pqxx/binarystring>

namespace deflect::server {

const std::vector<PreparedStatement>& PlayerRecords::Statements() {
    // Both counters use a fixed window. The right-hand sides in SET read the row as it was before
    // the update, so both CASE tests see the same old window_start. With a window begun at
    // 12:00:00, a call at 12:00:40 adds 1, and one at 12:01:00 restarts the count at 1 and moves
    // the start.
    static const std::vector<PreparedStatement> statements = {
        {"register_player",
         "INSERT INTO players (token_hash, name) VALUES ($1, $2) RETURNING id::text"},
        {"player_by_token", "SELECT id::text, name FROM players WHERE token_hash = $1"},
        {"count_submission",
         "UPDATE players SET"
         " window_scores = CASE WHEN window_start <= now() - interval '1 minute'"
         "                      THEN 1 ELSE window_scores + 1 END,"
         " window_start = CASE WHEN window_start <= now() - interval '1 minute'"
         "                     THEN now() ELSE window_start END"
         " WHERE id = $1"
         " RETURNING window_scores, extract(epoch FROM now() - created_at)::float8,"
         "   banned_at IS NOT NULL"},
        {"count_sign_up",
         "INSERT INTO sign_ups AS s (address, window_start, n) VALUES ($1, now(), 1)"
         " ON CONFLICT (address) DO UPDATE SET"
         " n = CASE WHEN s.window_start <= now() - interval '1 minute'"
         "          THEN 1 ELSE s.n + 1 END,"
         " window_start = CASE WHEN s.window_start <= now() - interval '1 minute'"
         "                     THEN now() ELSE s.window_start END"
         " RETURNING n"},
    };
    return statements;
}

void PlayerRecords::Prepare(pqxx::connection& connection) {
    PrepareAll(connection, Statements());
}

Player PlayerRecords::Register(pqxx::transaction_base& work, std::string_view tokenHash,
                               std::string_view name) {
    // Bound as bytea, so the hash may hold zero bytes or bytes that are not valid text.
    const pqxx::binarystring hash(std::string{tokenHash});
    const pqxx::row row = work.exec_prepared1("register_player", hash, std::string{name});
    return {row[0].as<std::string>(), std::string{name}};
}

std::optional<Player> PlayerRecords::FindByToken(pqxx::transaction_base& work,
                                                 std::string_view tokenHash) {
    const pqxx::binarystring hash(std::string{tokenHash});
    const pqxx::result rows = work.exec_prepared("player_by_token", hash);
    if (rows.empty()) return std::nullopt;
    return Player{rows[0][0].as<std::string>(), rows[0][1].as<std::string>()};
}

PlayerRecords::Submission PlayerRecords::CountSubmission(pqxx::transaction_base& work,
                                                         const std::string& playerId) {
    // exec_prepared1 throws unless exactly one row comes back, so an unknown player id ends in an
    // exception, not a count of zero.
    const pqxx::row row = work.exec_prepared1("count_submission", playerId);
    return {row[0].as<int>(), row[1].as<double>(), row[2].as<bool>()};
}

int PlayerRecords::CountSignUp(pqxx::transaction_base& work, const std::string& address) {
    return work.exec_prepared1("count_sign_up", address)[0].as<int>();
}

}  // namespace deflect::server

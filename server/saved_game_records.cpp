/*
 * Runs the SQL for saved games inside the caller's transaction, which commits or drops the work.
 * Prepare must have run on the connection first. Write takes two statements in a fixed order, the
 * lock on the player's row and then the insert or replace, while the other operations take one
 * each. Read returns the bytes themselves, List only their length.
 */
#include "server/saved_game_records.h"

#include <pqxx/pqxx>

#include <pqxx/binarystring>

namespace deflect::server {
namespace {

// The one form of a write time, shared by Write, Read and List. Its fields have fixed widths, so
// these texts sort in time order.
constexpr const char* kUtcTime =
    "to_char(written_at AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.US\"Z\"')";

}  // namespace

const std::vector<PreparedStatement>& SavedGameRecords::Statements() {
    // A write passes when the name exists already or the player holds fewer than $4 games. With a
    // limit of 3 and 3 games held, a write to an old name replaces it, while a new name selects no
    // row, so nothing is inserted and RETURNING is empty.
    static const std::vector<PreparedStatement> statements = {
        // The player's row is locked first, so two writes of new names cannot both pass the count.
        {"lock_player", "SELECT 1 FROM players WHERE id = $1::uuid FOR UPDATE"},
        {"write_saved_game",
         std::string("INSERT INTO saved_games AS g (player_id, name, data, written_at)"
                     " SELECT $1::uuid, $2, $3, now()"
                     " WHERE EXISTS (SELECT 1 FROM saved_games WHERE player_id = $1::uuid"
                     "               AND name = $2)"
                     "    OR (SELECT count(*) FROM saved_games WHERE player_id = $1::uuid) < $4"
                     " ON CONFLICT (player_id, name) DO UPDATE"
                     " SET data = excluded.data, written_at = excluded.written_at"
                     " RETURNING ") +
             kUtcTime},
        {"read_saved_game", std::string("SELECT data, ") + kUtcTime +
                                " FROM saved_games WHERE player_id = $1::uuid AND name = $2"},
        {"delete_saved_game", "DELETE FROM saved_games WHERE player_id = $1::uuid AND name = $2"},
        {"list_saved_games", std::string("SELECT name, octet_length(data), ") + kUtcTime +
                                 " FROM saved_games WHERE player_id = $1::uuid ORDER BY name"},
    };
    return statements;
}

void SavedGameRecords::Prepare(pqxx::connection& connection) {
    PrepareAll(connection, Statements());
}

std::optional<std::string> SavedGameRecords::Write(pqxx::transaction_base& work,
                                                   const std::string& playerId,
                                                   const std::string& name, const std::string& data,
                                                   int maxGames) {
    // Must come first: a second writer waits here and, under PostgreSQL's default isolation,
    // counts only after the first has committed. Without the lock, two new names could both count
    // 2 games under a limit of 3 and leave 4.
    work.exec_prepared("lock_player", playerId);
    const pqxx::result written =
        work.exec_prepared("write_saved_game", playerId, name, pqxx::binarystring(data), maxGames);
    if (written.empty()) return std::nullopt;
    return written[0][0].as<std::string>();
}

std::optional<SavedGameRecord> SavedGameRecords::Read(pqxx::transaction_base& read,
                                                      const std::string& playerId,
                                                      const std::string& name) {
    const pqxx::result rows = read.exec_prepared("read_saved_game", playerId, name);
    if (rows.empty()) return std::nullopt;
    // Decodes the bytea field, so size() counts the data itself and not its escaped text, as
    // octet_length does for List.
    const pqxx::binarystring data(rows[0][0]);
    return SavedGameRecord{name, data.str(), static_cast<int64_t>(data.size()),
                           rows[0][1].as<std::string>()};
}

bool SavedGameRecords::Delete(pqxx::transaction_base& work, const std::string& playerId,
                              const std::string& name) {
    // No row deleted means the player holds no game of that name, which is reported as false and
    // not as an exception.
    return work.exec_prepared("delete_saved_game", playerId, name).affected_rows() > 0;
}

std::vector<SavedGameRecord> SavedGameRecords::List(pqxx::transaction_base& read,
                                                    const std::string& playerId) {
    std::vector<SavedGameRecord> games;
    // The database sends only each length, so listing large games does not transfer them.
    for (const pqxx::row& row : read.exec_prepared("list_saved_games", playerId))
        games.push_back(
            {row[0].as<std::string>(), {}, row[1].as<int64_t>(), row[2].as<std::string>()});
    return games;
}

}  // namespace deflect::server

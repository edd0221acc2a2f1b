/*
 * Keeps achievements as one database row per player and achievement, written by upserts inside the
 * caller's transaction. Prepare must have run on a connection before the other methods use it,
 * since they call the statements by name. Committing is left to the caller.
 */
#include "server/achievement_records.h"

#include <pqxx/pqxx>

namespace deflect::server {

const std::vector<PreparedStatement>& AchievementRecords::Statements() {
    // Increment inserts a row without setting an unlock time, so a first unlock may meet an
    // existing row: coalesce fills an empty time and otherwise keeps the old one. The steps are
    // added as bigint because an int sum could overflow before least caps it: 2147483640 + 10
    // gives 2147483650, stored as 2147483647.
    static const std::vector<PreparedStatement> statements = {
        {"unlock_achievement",
         "INSERT INTO achievements (player_id, achievement, unlocked_at)"
         " VALUES ($1::uuid, $2, now())"
         " ON CONFLICT (player_id, achievement) DO UPDATE"
         " SET unlocked_at = coalesce(achievements.unlocked_at, excluded.unlocked_at)"},
        {"increment_achievement",
         "INSERT INTO achievements AS a (player_id, achievement, steps)"
         " VALUES ($1::uuid, $2, $3)"
         " ON CONFLICT (player_id, achievement) DO UPDATE"
         " SET steps = least(a.steps::bigint + excluded.steps, 2147483647)"
         " RETURNING steps"},
        {"list_achievements",
         "SELECT achievement, unlocked_at IS NOT NULL, steps FROM achievements"
         " WHERE player_id = $1::uuid ORDER BY achievement"},
    };
    return statements;
}

void AchievementRecords::Prepare(pqxx::connection& connection) {
    PrepareAll(connection, Statements());
}

void AchievementRecords::Unlock(pqxx::transaction_base& work, const std::string& playerId,
                                const std::string& achievement) {
    work.exec_prepared0("unlock_achievement", playerId, achievement);
}

int AchievementRecords::Increment(pqxx::transaction_base& work, const std::string& playerId,
                                  const std::string& achievement, int steps) {
    return work.exec_prepared1("increment_achievement", playerId, achievement, steps)[0].as<int>();
}

std::vector<AchievementRecord> AchievementRecords::List(pqxx::transaction_base& read,
                                                        const std::string& playerId) {
    std::vector<AchievementRecord> records;
    // Columns are read by position, so their order must match the query's.
    for (const pqxx::row& row : read.exec_prepared("list_achievements", playerId))
        records.push_back({row[0].as<std::string>(), row[1].as<bool>(), row[2].as<int>()});
    return records;
}

}  // namespace deflect::server

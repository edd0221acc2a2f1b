#pragma once
// A player's achievements: unlocked or not, and the steps of incremental ones. Every statement
// names the player from the token, so nobody reaches another player's achievements.

#include <string>
#include <vector>

#include <pqxx/connection>
#include <pqxx/transaction_base>

#include "server/prepared_statement.h"

namespace deflect::server {

struct AchievementRecord {
    std::string id;
    bool unlocked = false;
    int steps = 0;
};

class AchievementRecords {
public:
    static const std::vector<PreparedStatement>& Statements();
    static void Prepare(pqxx::connection& connection);

    // Unlocking again keeps the first unlock time.
    static void Unlock(pqxx::transaction_base& work, const std::string& playerId,
                       const std::string& achievement);
    // Returns the steps now held; they stop at the largest 32-bit value.
    static int Increment(pqxx::transaction_base& work, const std::string& playerId,
                         const std::string& achievement, int steps);
    static std::vector<AchievementRecord> List(pqxx::transaction_base& read,
                                               const std::string& playerId);
};

}  // namespace deflect::server

#pragma once
// A player's saved games: named byte strings, each replaced whole by one statement, with the
// time of its last write. Every statement names the player from the token.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <pqxx/connection>
#include <pqxx/transaction_base>

#include "server/prepared_statement.h"

namespace deflect::server {

struct SavedGameRecord {
    std::string name;
    std::string data;  // empty in lists
    int64_t bytes = 0;
    std::string writtenAt;  // UTC, "2024-05-01T12:00:00.123456Z"
};

class SavedGameRecords {
public:
    static const std::vector<PreparedStatement>& Statements();
    static void Prepare(pqxx::connection& connection);

    // Nothing when the player already holds `maxGames` other saved games.
    static std::optional<std::string> Write(pqxx::transaction_base& work,
                                            const std::string& playerId, const std::string& name,
                                            const std::string& data, int maxGames);
    static std::optional<SavedGameRecord> Read(pqxx::transaction_base& read,
                                               const std::string& playerId,
                                               const std::string& name);
    static bool Delete(pqxx::transaction_base& work, const std::string& playerId,
                       const std::string& name);
    static std::vector<SavedGameRecord> List(pqxx::transaction_base& read,
                                             const std::string& playerId);
};

}  // namespace deflect::server

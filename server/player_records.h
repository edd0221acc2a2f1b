#pragma once
// Players: who they are, the hash of their token, when their account was made, and their
// submissions of the current minute.

#include <optional>
#include <string>
#include <string_view>

#include <pqxx/connection>
#include <pqxx/transaction_base>

namespace deflect::server {

struct Player {
    std::string id;
    std::string name;
};

class PlayerRecords {
public:
    static void Prepare(pqxx::connection& connection);

    static Player Register(pqxx::transaction_base& work, std::string_view tokenHash,
                           std::string_view name);
    static std::optional<Player> FindByToken(pqxx::transaction_base& work,
                                             std::string_view tokenHash);

    struct Submission {
        int inWindow = 0;  // this one included
        double accountSeconds = 0;
    };
    // Counts one more score submission in the player's current minute and locks the player's
    // row until the transaction ends, so one player's submissions run one at a time.
    static Submission CountSubmission(pqxx::transaction_base& work, const std::string& playerId);
};

}  // namespace deflect::server

#pragma once
// Players: who they are, the hash of their token, when their account was made, their
// submissions of the current minute and whether they are banned; and the sign-ups of the current
// minute from each address.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pqxx/connection>
#include <pqxx/transaction_base>

#include "server/prepared_statement.h"

namespace deflect::server {

struct Player {
    std::string id;
    std::string name;
};

class PlayerRecords {
public:
    static const std::vector<PreparedStatement>& Statements();
    static void Prepare(pqxx::connection& connection);

    static Player Register(pqxx::transaction_base& work, std::string_view tokenHash,
                           std::string_view name);
    static std::optional<Player> FindByToken(pqxx::transaction_base& work,
                                             std::string_view tokenHash);

    struct Submission {
        int inWindow = 0;  // this one included
        double accountSeconds = 0;
        bool banned = false;
    };
    // Counts one more score submission in the player's current minute and locks the player's
    // row until the transaction ends, so one player's submissions run one at a time, and none
    // passes a ban made meanwhile.
    static Submission CountSubmission(pqxx::transaction_base& work, const std::string& playerId);
    // Counts one more sign-up from the address in its current minute; returns the count, this
    // one included.
    static int CountSignUp(pqxx::transaction_base& work, const std::string& address);
};

}  // namespace deflect::server

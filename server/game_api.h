#pragma once
// The HTTP interface the game's services client speaks: sign-in, scores and pages, achievements
// and saved games, every answer JSON except a saved game's bytes. Handlers run on the HTTP
// library's threads; all they share is the connection pools.

#include <functional>
#include <optional>
#include <string>

#include <httplib.h>
#include <pqxx/transaction>

#include "server/connection_pool.h"
#include "server/player_records.h"
#include "server/server_config.h"
#include "server/token_key.h"

namespace deflect::server {

class GameApi {
public:
    // `replica` may be null: every read then goes to the primary.
    GameApi(const ServerConfig& config, TokenKey key, ConnectionPool& primary,
            ConnectionPool* replica);

    void Install(httplib::Server& server);

    // Prepares every statement the handlers use, on a new connection.
    static void Prepare(pqxx::connection& connection);

private:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    using PlayerHandler =
        std::function<void(const httplib::Request&, httplib::Response&, const Player&)>;

    // Runs a handler and turns what it throws into an error answer.
    Handler Guarded(Handler handler);
    // As Guarded, for a signed-in player: a missing or unknown token is refused first.
    Handler Authorized(PlayerHandler handler);
    Player Authenticate(const httplib::Request& request);

    // Runs `work` in a transaction on the primary and commits it.
    void Write(const std::function<void(pqxx::work&)>& work);
    // As Write, and returns where a replica must have replayed to for the change to show there:
    // any server of the fleet may read it back.
    std::string WriteToReadBack(const std::function<void(pqxx::work&)>& work);
    // A player's own records are read where they were written, so a write shows at once.
    void ReadOwn(const std::function<void(pqxx::transaction_base&)>& read);
    // Runs `read` on the replica when it has replayed past `after`, else on the primary.
    void Read(const std::string& after, const std::function<void(pqxx::transaction_base&)>& read);

    void Register(const httplib::Request& request, httplib::Response& response);
    void SignIn(httplib::Response& response, const Player& player);
    void SubmitScore(const httplib::Request& request, httplib::Response& response,
                     const Player& player);
    void LoadScores(const httplib::Request& request, httplib::Response& response,
                    const Player& player);
    void UnlockAchievement(const httplib::Request& request, httplib::Response& response,
                           const Player& player);
    void IncrementAchievement(const httplib::Request& request, httplib::Response& response,
                              const Player& player);
    void ListAchievements(httplib::Response& response, const Player& player);
    void WriteSavedGame(const httplib::Request& request, httplib::Response& response,
                        const Player& player);
    void ReadSavedGame(const httplib::Request& request, httplib::Response& response,
                       const Player& player);
    void DeleteSavedGame(const httplib::Request& request, httplib::Response& response,
                         const Player& player);
    void ListSavedGames(httplib::Response& response, const Player& player);

    const std::string& KnownLeaderboard(const httplib::Request& request) const;
    const std::string& KnownAchievement(const httplib::Request& request) const;

    const ServerConfig& config_;
    const TokenKey key_;
    ConnectionPool& primary_;
    ConnectionPool* replica_;
};

}  // namespace deflect::server

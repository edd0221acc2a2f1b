#pragma once
// The HTTP interface the game's services client speaks: sign-in, scores and pages, achievements
// and saved games, every answer JSON except a saved game's bytes. Handlers block on the
// database: they run on the work queue's threads, and all they share is the connection pools.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <pqxx/transaction>

#include "server/api_message.h"
#include "server/connection_pool.h"
#include "server/player_records.h"
#include "server/server_config.h"
#include "server/token_key.h"

namespace deflect::server {

class GameApi {
public:
    struct Route;

    // `replica` may be null: every read then goes to the primary.
    GameApi(const ServerConfig& config, TokenKey key, std::shared_ptr<ConnectionPool> primary,
            std::shared_ptr<ConnectionPool> replica);

    // The route a request asks for, or null for none. Every route's variable part (an id, a
    // saved game's name) is the path's third segment.
    static const Route* Find(const ApiRequest& request);
    static std::string_view RouteName(const Route& route);
    // Runs the route's handler and turns what it throws into an error answer.
    ApiResponse Handle(const Route& route, const ApiRequest& request) const;

    // Prepares every statement the handlers use, on a new connection.
    static void Prepare(pqxx::connection& connection);

    const ServerConfig& Config() const { return config_; }
    ConnectionPool& Primary() const { return *primary_; }
    ConnectionPool* Replica() const { return replica_.get(); }

private:
    Player Authenticate(const ApiRequest& request) const;

    // Runs `work` in a transaction on the primary and commits it.
    void Write(const std::function<void(pqxx::work&)>& work) const;
    // As Write, and returns where a replica must have replayed to for the change to show there:
    // any server of the fleet may read it back.
    std::string WriteToReadBack(const std::function<void(pqxx::work&)>& work) const;
    // A player's own records are read where they were written, so a write shows at once.
    void ReadOwn(const std::function<void(pqxx::transaction_base&)>& read) const;
    // Runs `read` on the replica when it answers in time and has replayed past `after`, else on
    // the primary.
    void Read(const std::string& after,
              const std::function<void(pqxx::transaction_base&)>& read) const;

    ApiResponse Health(const ApiRequest& request, const Player* player) const;
    ApiResponse Register(const ApiRequest& request, const Player* player) const;
    ApiResponse SignIn(const ApiRequest& request, const Player* player) const;
    ApiResponse SubmitScore(const ApiRequest& request, const Player* player) const;
    ApiResponse LoadScores(const ApiRequest& request, const Player* player) const;
    ApiResponse UnlockAchievement(const ApiRequest& request, const Player* player) const;
    ApiResponse IncrementAchievement(const ApiRequest& request, const Player* player) const;
    ApiResponse ListAchievements(const ApiRequest& request, const Player* player) const;
    ApiResponse WriteSavedGame(const ApiRequest& request, const Player* player) const;
    ApiResponse ReadSavedGame(const ApiRequest& request, const Player* player) const;
    ApiResponse DeleteSavedGame(const ApiRequest& request, const Player* player) const;
    ApiResponse ListSavedGames(const ApiRequest& request, const Player* player) const;

    const std::string& KnownLeaderboard(const ApiRequest& request) const;
    const std::string& KnownAchievement(const ApiRequest& request) const;
    // The address sign-ups are counted by: the proxy's word for it when one is configured.
    std::string ClientAddress(const ApiRequest& request) const;

    const ServerConfig config_;
    const TokenKey key_;
    const std::shared_ptr<ConnectionPool> primary_;
    const std::shared_ptr<ConnectionPool> replica_;
};

}  // namespace deflect::server

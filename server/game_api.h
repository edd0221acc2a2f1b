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
    // The primary's connection for one request: leased when first needed, kept to its end.
    class PrimaryConnection {
    public:
        explicit PrimaryConnection(ConnectionPool& pool) : pool_(pool) {}
        pqxx::connection& operator*() {
            if (!lease_) lease_.emplace(pool_.Acquire());
            return **lease_;
        }

    private:
        ConnectionPool& pool_;
        std::optional<ConnectionPool::Lease> lease_;
    };

    // `replica` may be null: every read then goes to the primary.
    GameApi(const ServerConfig& config, TokenKey key, std::shared_ptr<ConnectionPool> primary,
            std::shared_ptr<ConnectionPool> replica);

    // The route a request asks for, or null for none. Every route's variable part (an id, a
    // saved game's name) is the path's third segment.
    static const Route* Find(const ApiRequest& request);
    static std::string_view RouteName(const Route& route);
    // Runs the route's handler and turns what it throws into an error answer.
    ApiResponse Handle(const Route& route, const ApiRequest& request) const;

    // Asked after a write's commit: where a replica must have replayed to for it to show there.
    static constexpr const char* kReadAfterSql = "SELECT pg_current_wal_insert_lsn()::text";

    // Prepares every statement the handlers use, on a new connection.
    static void Prepare(pqxx::connection& connection);

    const ServerConfig& Config() const { return config_; }
    ConnectionPool& Primary() const { return *primary_; }
    ConnectionPool* Replica() const { return replica_.get(); }

private:
    Player Authenticate(const ApiRequest& request, PrimaryConnection& primary) const;

    // Runs `work` in a transaction on the primary and commits it.
    static void Write(PrimaryConnection& primary, const std::function<void(pqxx::work&)>& work);
    // As Write, and returns where a replica must have replayed to for the change to show there:
    // any server of the fleet may read it back.
    static std::string WriteToReadBack(PrimaryConnection& primary,
                                       const std::function<void(pqxx::work&)>& work);
    // A player's own records are read where they were written, so a write shows at once.
    static void ReadOwn(PrimaryConnection& primary,
                        const std::function<void(pqxx::transaction_base&)>& read);
    // Runs `read` on the replica when it answers in time and has replayed past `after`, else on
    // the primary.
    void Read(PrimaryConnection& primary, const std::string& after,
              const std::function<void(pqxx::transaction_base&)>& read) const;

    ApiResponse Health(const ApiRequest& request, const Player* player,
                       PrimaryConnection& primary) const;
    ApiResponse Register(const ApiRequest& request, const Player* player,
                         PrimaryConnection& primary) const;
    ApiResponse SignIn(const ApiRequest& request, const Player* player,
                       PrimaryConnection& primary) const;
    ApiResponse SubmitScore(const ApiRequest& request, const Player* player,
                            PrimaryConnection& primary) const;
    ApiResponse LoadScores(const ApiRequest& request, const Player* player,
                           PrimaryConnection& primary) const;
    ApiResponse UnlockAchievement(const ApiRequest& request, const Player* player,
                                  PrimaryConnection& primary) const;
    ApiResponse IncrementAchievement(const ApiRequest& request, const Player* player,
                                     PrimaryConnection& primary) const;
    ApiResponse ListAchievements(const ApiRequest& request, const Player* player,
                                 PrimaryConnection& primary) const;
    ApiResponse WriteSavedGame(const ApiRequest& request, const Player* player,
                               PrimaryConnection& primary) const;
    ApiResponse ReadSavedGame(const ApiRequest& request, const Player* player,
                              PrimaryConnection& primary) const;
    ApiResponse DeleteSavedGame(const ApiRequest& request, const Player* player,
                                PrimaryConnection& primary) const;
    ApiResponse ListSavedGames(const ApiRequest& request, const Player* player,
                               PrimaryConnection& primary) const;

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

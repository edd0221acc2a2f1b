#pragma once
// The game-services client over deflect-server: one place many players share for the ranking,
// the achievements and the saved games. The player's account is a token the server gives at the
// first sign-in, kept in a settings store of its own (the game's data reset leaves it alone, as a
// phone's reset leaves the phone's account). Requests go over the run's HTTP client and answer on
// the frame thread; an unreachable server fails each after the client's time-out. As with the
// emulated client, off Android every request fails at once and every call is recorded.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/automation/service_calls.h"
#include "platform/config/config.h"
#include "platform/services/game_services.h"
#include "platform/services/http_client.h"
#include "platform/services/service_names.h"
#include "platform/settings/settings_store.h"

namespace deflect {

class FrameQueue;

class ServerGameServices final : public GameServices, public SavedGames, public ServiceEvents {
public:
    // "Secret" keeps the value out of the trace.
    static constexpr std::string_view kTokenKey = "SecretGameServicesToken";
    static constexpr const char* kPlayerName = "Player";

    ServerGameServices(const Config& config, HttpClient& http, SettingsStore& account,
                       FrameQueue& answers, ServiceCalls& calls);

    // GameServices
    void Initialize(ClientSettings settings) override;
    void Activate() override;
    void SignIn(bool allowSignInScreens, GameServices::Done done) override;
    void SignOut() override;
    LocalUser CurrentUser() const override;
    SavedGames& savedGames() override { return *this; }
    ServiceEvents& events() override { return *this; }
    void UnlockAchievement(std::string id, GameServices::Done done) override;
    void IncrementAchievement(std::string id, int steps, GameServices::Done done) override;
    void ListAchievements(AchievementsListed listed) override;
    void ShowAchievements() override;
    void SubmitScore(std::string leaderboardId, int64_t score, GameServices::Done done) override;
    void LoadScores(std::string leaderboardId, LeaderboardQuery query,
                    ScoresLoaded loaded) override;
    void ShowLeaderboards(std::string leaderboardId) override;

    // SavedGames
    void Open(std::string name, DataSource source, ConflictPolicy policy, Opened opened) override;
    void ReadData(const SavedGame& game, Read read) override;
    void Write(const SavedGame& game, std::string bytes, SavedGames::Done done) override;
    void Delete(const SavedGame& game) override;
    void List(DataSource source, Listed listed) override;

    // Requests sent to the server so far, and those whose answer has been handed to the game.
    uint64_t Sent() const { return sent_; }
    uint64_t Answered() const { return answered_; }

    // ServiceEvents: the server keeps no events (the game sends none); fetches fail.
    void Increment(std::string id, uint32_t steps) override;
    void Fetch(DataSource source, std::string id, Fetched fetched) override;
    void FetchAll(DataSource source, FetchedAll fetched) override;

private:
    struct Reply {
        ServiceStatus status = ServiceStatus::NetworkError;
        std::string body;
    };
    using Replied = std::function<void(const Reply&)>;

    void Record(nlohmann::json call) { calls_.Record(std::move(call)); }
    // Why a request for a signed-in player cannot be sent now, if it cannot.
    std::optional<ServiceStatus> Refusal() const;
    // Queues an answer made here, for the frame thread.
    void Answer(const char* op, ServiceStatus status, std::function<void()> deliver);
    void AnswerStatus(const char* op, ServiceStatus status, GameServices::Done done);
    // Sends a request with the player's token; `replied` runs on the frame thread. While a
    // sign-in is on its way the request waits for it, and fails as signed out if it fails.
    void Request(const char* op, std::string method, const std::string& path, std::string body,
                 std::string contentType, Replied replied);
    void Send(const char* op, HttpRequest request, Replied replied);
    // Runs `done` with the status of a reply that carries nothing else.
    void RequestStatus(const char* op, std::string method, const std::string& path,
                       std::string body, GameServices::Done done);
    void SignInWith(const std::string& token);
    void Register();
    void FinishSignIn(ServiceStatus status, const nlohmann::json& player);

    const bool available_;
    const std::string server_;
    const ServiceNames names_;
    HttpClient& http_;
    SettingsStore& account_;
    FrameQueue& answers_;
    ServiceCalls& calls_;

    std::optional<ClientSettings> settings_;
    bool active_ = false;
    bool signedIn_ = false;
    std::string token_;
    LocalUser user_;
    std::vector<GameServices::Done> signInsWaiting_;  // one sign-in goes out; the rest wait for it
    std::vector<std::function<void()>> afterSignIn_;  // requests made while it was on its way
    std::string readAfter_;                           // where the player's last score was written
    uint64_t sent_ = 0;
    uint64_t answered_ = 0;
};

}  // namespace deflect

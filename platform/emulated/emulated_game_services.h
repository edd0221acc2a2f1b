#pragma once
// The game-services client of the emulated phone. Its cloud (saved games, achievements, the
// player's scores, events) is a SQLite file in the data folder; other players' scores come from
// the leaderboard seed; sign-in answers as the configuration says. Its leaderboard and
// achievement screens are its own, drawn over the game. Off Android there is no client behind
// it: every request fails and nothing is stored. Every call is recorded for the dump's
// "services" list and traced; answers are queued for the frame thread.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/automation/service_calls.h"
#include "platform/config/config.h"
#include "platform/culture/local_clock.h"
#include "platform/emulated/leaderboard_pages.h"
#include "platform/emulated/leaderboard_seed.h"
#include "platform/emulated/service_overlay.h"
#include "platform/services/game_services.h"
#include "platform/services/service_names.h"

namespace deflect {

class CloudStore;
class Engine;
class FrameQueue;

class EmulatedGameServices final : public GameServices, public SavedGames, public ServiceEvents {
public:
    using Clock = std::function<LocalClock::LocalTime()>;

    // Throws ConfigError for an unreadable seed, std::runtime_error for an unusable cloud file.
    // Calls are recorded in `calls`, which the run's other emulated services share. The screens
    // are drawn on `screens`, which it must not outlive; without one they only are recorded.
    EmulatedGameServices(const Config& config, const std::filesystem::path& dataDir,
                         FrameQueue& answers, ServiceCalls& calls, Clock now,
                         Engine* screens = nullptr);
    ~EmulatedGameServices() override;

    // Every call so far, in order: {"op": ..., arguments}.
    const std::vector<nlohmann::json>& Calls() const { return calls_.List(); }
    bool SignedIn() const { return signedIn_; }
    // Closes the leaderboard or achievements screen, as the player's close button does. False
    // when none is open.
    bool CloseScreen();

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

    // ServiceEvents
    void Increment(std::string id, uint32_t steps) override;
    void Fetch(DataSource source, std::string id, Fetched fetched) override;
    void FetchAll(DataSource source, FetchedAll fetched) override;

private:
    using Kind = ServiceNames::Kind;

    void Record(nlohmann::json call);
    // Why a request for a signed-in player cannot be served now, if it cannot.
    std::optional<ServiceStatus> Refusal() const;
    // Runs a cloud change; a failing cloud file becomes an internal error, logged once.
    ServiceStatus Store(const std::function<void()>& change);
    // Queues an answer for the frame thread.
    void Answer(const char* op, ServiceStatus status, std::function<void()> deliver);
    // The player's scores and the seed's; a page round the player leaves out the seed's scores
    // listed on top pages only.
    std::vector<ScoreRecord> ScoresOf(const std::string& leaderboardId,
                                      LeaderboardStart start = LeaderboardStart::TopScores);
    std::vector<AchievementState> AchievementStates();
    int64_t NowSeconds() const;
    // Whether a screen asked for would show: a signed-in player on an active client.
    bool ScreensShown() const { return active_ && signedIn_; }

    bool available_;
    ServiceStatus signInAnswer_;
    ServiceNames names_;
    FrameQueue& answers_;
    Clock now_;
    std::unique_ptr<CloudStore> cloud_;
    LeaderboardSeed seed_;
    int64_t startSeconds_ = 0;

    std::optional<ClientSettings> settings_;
    bool active_ = false;
    bool signedIn_ = false;
    bool cloudFailureLogged_ = false;
    ServiceCalls& calls_;
    Engine* screens_;
    std::unique_ptr<ServiceOverlay> screen_;
    int backTaker_ = 0;
};

}  // namespace deflect

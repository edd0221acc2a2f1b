#pragma once
// The game's adapter over the game-services client. Callers pass plain values and get a
// success flag back through their callback (on the frame thread); every status other than the
// client's plain success reads as false. The adapter keeps no game state and never retries: it
// is only a view of its run's client, made where it is needed.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/services/game_services.h"

namespace deflect {

class Engine;

class GPGSBinder {
public:
    using OnLogin = std::function<void(bool success, LocalUser user)>;
    using OnDone = std::function<void(bool success)>;
    using OnCloudLoaded = std::function<void(bool success, std::string data)>;
    using OnScores = std::function<void(std::vector<LeaderboardEntry> scores)>;
    using OnPage = std::function<void(bool success, LeaderboardPage page)>;
    using OnEvent = std::function<void(bool success, ServiceEvent event)>;
    using OnEvents = std::function<void(bool success, std::vector<ServiceEvent> events)>;

    // Over the engine's run's client. Without a client every operation does nothing and no
    // callback runs.
    static GPGSBinder Of(Engine& engine);
    explicit GPGSBinder(GameServices* client) : client_(client) {}

    GameServices* Client() const { return client_; }
    SavedGames* SavedGame() const;
    ServiceEvents* Events() const;
    // The platform's record of the local user; `authenticated` tells whether one is signed in.
    LocalUser CurrentUser() const;

    void Init();
    void Login(OnLogin onLoginSuccess = {});
    void Logout();

    void SaveCloud(std::string fileName, std::string saveData, OnDone onCloudSaved = {});
    void LoadCloud(std::string fileName, OnCloudLoaded onCloudLoaded = {});
    void DeleteCloud(std::string fileName, OnDone onCloudDeleted = {});

    void ShowAchievementUI();
    void UnlockAchievement(std::string gpgsId, OnDone onUnlocked = {});
    void IncrementAchievement(std::string gpgsId, int steps, OnDone onUnlocked = {});

    void ShowAllLeaderboardUI();
    void ShowTargetLeaderboardUI(std::string gpgsId);
    void ReportLeaderboard(std::string gpgsId, int64_t score, OnDone onReported = {});
    void LoadAllLeaderboardArray(std::string gpgsId, OnScores onloaded = {});
    void LoadCustomLeaderboardArray(std::string gpgsId, int rowCount,
                                    LeaderboardStart leaderboardStart,
                                    LeaderboardSpan leaderboardTimeSpan, OnPage onloaded = {});

    void IncrementEvent(std::string gpgsId, uint32_t steps);
    void LoadEvent(std::string gpgsId, OnEvent onEventLoaded = {});
    void LoadAllEvent(OnEvents onEventsLoaded = {});

private:
    GameServices* client_;
};

}  // namespace deflect

/*
 * Forwards sign-in, saved games, achievements, leaderboards and events to the run's game-services
 * client and turns its statuses into a bool for the caller. A binder holds one pointer, and its
 * callbacks capture the client or saved-games pointer instead of the binder, so a temporary binder
 * may be gone when the answer comes. The client itself must live until then. Saved games take two
 * steps: opening by file name, then acting on the opened game.
 */
#include "game/services/gpgs_binder.h"

#include "platform/engine/engine.h"
#include "platform/services/game_services.h"

namespace deflect {
namespace {

// Apart from a leaderboard page, which carries its own status, callers learn only that a call
// failed, not why.
bool Succeeded(ServiceStatus status) {
    return status == ServiceStatus::Success;
}

}  // namespace

GPGSBinder GPGSBinder::Of(Engine& engine) {
    // A null client is accepted and kept; the operations check for it when they are called.
    return GPGSBinder(engine.run().gameServices);
}

SavedGames* GPGSBinder::SavedGame() const {
    GameServices* client = Client();
    return client ? &client->savedGames() : nullptr;
}

ServiceEvents* GPGSBinder::Events() const {
    GameServices* client = Client();
    return client ? &client->events() : nullptr;
}

LocalUser GPGSBinder::CurrentUser() const {
    GameServices* client = Client();
    // Without a client the caller gets a default user, not an error.
    return client ? client->CurrentUser() : LocalUser{};
}

// --- sign-in
// --------------------------------------------------------------------------------------

void GPGSBinder::Init() {
    GameServices* client = Client();
    if (!client) return;
    // Initialize comes before Activate because it sets the options, saved games among them, that
    // the client is activated with.
    client->Initialize({.savedGames = true, .debugLog = true});
    client->Activate();
}

void GPGSBinder::Login(OnLogin onLoginSuccess) {
    GameServices* client = Client();
    if (!client) return;
    // Each login initializes and activates the client again, so callers need no separate Init
    // first.
    Init();
    client->SignIn(true, [client, onLoginSuccess](ServiceStatus status) {
        // The user is read when the answer arrives, so it reflects the finished sign-in. It is
        // passed on failure too, next to false.
        if (onLoginSuccess) onLoginSuccess(Succeeded(status), client->CurrentUser());
    });
}

void GPGSBinder::Logout() {
    if (GameServices* client = Client()) client->SignOut();
}

// --- saved games
// ----------------------------------------------------------------------------------

void GPGSBinder::SaveCloud(std::string fileName, std::string saveData, OnDone onCloudSaved) {
    SavedGames* games = SavedGame();
    if (!games) return;
    // The callback's parameter is written deflect::SavedGame because inside this class the plain
    // name SavedGame means the member function. The save data moves into the callback, since it is
    // needed only once the open has succeeded.
    games->Open(std::move(fileName), DataSource::CacheOrNetwork, ConflictPolicy::LastKnownGood,
                [games, saveData = std::move(saveData), onCloudSaved](ServiceStatus status,
                                                                      deflect::SavedGame game) {
                    // A failed open reports false and ends here; otherwise the report waits for
                    // the write, so the two paths never both answer.
                    if (!Succeeded(status)) {
                        if (onCloudSaved) onCloudSaved(false);
                        return;
                    }
                    games->Write(game, saveData, [onCloudSaved](ServiceStatus written) {
                        if (onCloudSaved) onCloudSaved(Succeeded(written));
                    });
                });
}

void GPGSBinder::LoadCloud(std::string fileName, OnCloudLoaded onCloudLoaded) {
    SavedGames* games = SavedGame();
    if (!games) return;
    games->Open(std::move(fileName), DataSource::CacheOrNetwork, ConflictPolicy::LastKnownGood,
                [games, onCloudLoaded](ServiceStatus status, deflect::SavedGame game) {
                    if (!Succeeded(status)) {
                        if (onCloudLoaded) onCloudLoaded(false, {});
                        return;
                    }
                    games->ReadData(game, [onCloudLoaded](ServiceStatus read, std::string bytes) {
                        if (!onCloudLoaded) return;
                        // On failure the data is empty whatever was read, so the flag is what
                        // separates a failed load from an empty save.
                        if (Succeeded(read))
                            onCloudLoaded(true, std::move(bytes));
                        else
                            onCloudLoaded(false, {});
                    });
                });
}

void GPGSBinder::DeleteCloud(std::string fileName, OnDone onCloudDeleted) {
    SavedGames* games = SavedGame();
    if (!games) return;
    games->Open(std::move(fileName), DataSource::CacheOrNetwork, ConflictPolicy::LongestPlaytime,
                [games, onCloudDeleted](ServiceStatus status, deflect::SavedGame game) {
                    // Delete is called without a callback, so true means that the game was opened
                    // and its deletion asked for.
                    if (Succeeded(status)) games->Delete(game);
                    if (onCloudDeleted) onCloudDeleted(Succeeded(status));
                });
}

// --- achievements
// ---------------------------------------------------------------------------------

void GPGSBinder::ShowAchievementUI() {
    if (GameServices* client = Client()) client->ShowAchievements();
}

void GPGSBinder::UnlockAchievement(std::string gpgsId, OnDone onUnlocked) {
    GameServices* client = Client();
    if (!client) return;
    // The client always gets a callback, and the test for an empty one sits inside it, because
    // calling an empty std::function throws.
    client->UnlockAchievement(std::move(gpgsId), [onUnlocked](ServiceStatus status) {
        if (onUnlocked) onUnlocked(Succeeded(status));
    });
}

// The step count is passed on unchecked. The flag tells whether the call succeeded, not whether
// the achievement is now unlocked, despite the callback's name.
void GPGSBinder::IncrementAchievement(std::string gpgsId, int steps, OnDone onUnlocked) {
    GameServices* client = Client();
    if (!client) return;
    client->IncrementAchievement(std::move(gpgsId), steps, [onUnlocked](ServiceStatus status) {
        if (onUnlocked) onUnlocked(Succeeded(status));
    });
}

// --- leaderboards
// ---------------------------------------------------------------------------------

void GPGSBinder::ShowAllLeaderboardUI() {
    if (GameServices* client = Client()) client->ShowLeaderboards({});
}

void GPGSBinder::ShowTargetLeaderboardUI(std::string gpgsId) {
    if (GameServices* client = Client()) client->ShowLeaderboards(std::move(gpgsId));
}

void GPGSBinder::ReportLeaderboard(std::string gpgsId, int64_t score, OnDone onReported) {
    GameServices* client = Client();
    if (!client) return;
    client->SubmitScore(std::move(gpgsId), score, [onReported](ServiceStatus status) {
        if (onReported) onReported(Succeeded(status));
    });
}

void GPGSBinder::LoadAllLeaderboardArray(std::string gpgsId, OnScores onloaded) {
    GameServices* client = Client();
    if (!client) return;
    client->LoadScores(std::move(gpgsId), LeaderboardQuery{}, [onloaded](LeaderboardPage page) {
        // There is no flag here: a page without scores becomes an empty list, so the caller cannot
        // tell missing scores from an empty board.
        if (onloaded) onloaded(page.scores.value_or(std::vector<LeaderboardEntry>{}));
    });
}

void GPGSBinder::LoadCustomLeaderboardArray(std::string gpgsId, int rowCount,
                                            LeaderboardStart leaderboardStart,
                                            LeaderboardSpan leaderboardTimeSpan, OnPage onloaded) {
    GameServices* client = Client();
    if (!client) return;
    // The row count goes into the query unchecked, and only the public collection is asked for.
    const LeaderboardQuery query{leaderboardStart, rowCount, leaderboardTimeSpan,
                                 LeaderboardCollection::Public};
    client->LoadScores(std::move(gpgsId), query, [onloaded](LeaderboardPage page) {
        if (onloaded) onloaded(Succeeded(page.status), std::move(page));
    });
}

// --- events
// ---------------------------------------------------------------------------------------

void GPGSBinder::IncrementEvent(std::string gpgsId, uint32_t steps) {
    // No callback is taken, so the caller gets no sign of failure.
    if (ServiceEvents* events = Events()) events->Increment(std::move(gpgsId), steps);
}

void GPGSBinder::LoadEvent(std::string gpgsId, OnEvent onEventLoaded) {
    ServiceEvents* events = Events();
    if (!events) return;
    // The event is handed on even when the flag is false, so callers must test the flag before
    // using its contents.
    events->Fetch(DataSource::CacheOrNetwork, std::move(gpgsId),
                  [onEventLoaded](ServiceStatus status, ServiceEvent event) {
                      if (onEventLoaded) onEventLoaded(Succeeded(status), std::move(event));
                  });
}

void GPGSBinder::LoadAllEvent(OnEvents onEventsLoaded) {
    ServiceEvents* events = Events();
    if (!events) return;
    events->FetchAll(DataSource::CacheOrNetwork,
                     [onEventsLoaded](ServiceStatus status, std::vector<ServiceEvent> all) {
                         // As in LoadEvent, the list is passed on with a false flag too.
                         if (onEventsLoaded) onEventsLoaded(Succeeded(status), std::move(all));
                     });
}

}  // namespace deflect

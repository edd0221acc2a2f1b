#pragma once
// The phone's game-services client: sign-in, saved games, achievements, leaderboards and events.
// Every call with a callback answers exactly once, on the frame thread, at the start of a later
// frame; nothing here blocks the caller. Resource ids are the console's texts, passed through.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace deflect {

// How a request ended. Only Success counts as success; stale data is a failure for the game.
enum class ServiceStatus {
    Success,
    SuccessWithStaleData,
    SignInRequired,
    Canceled,
    NetworkError,
    Timeout,
    AuthenticationError,
    NotFound,
    InternalError,
};

// The platform's record of the person on the phone, signed in or not.
struct LocalUser {
    std::string id;
    std::string userName;
    bool authenticated = false;
};

struct ClientSettings {
    bool savedGames = false;
    bool debugLog = false;
};

// --- saved games --------------------------------------------------------------------------------

enum class DataSource { CacheOrNetwork, NetworkOnly };
enum class ConflictPolicy { LastKnownGood, LongestPlaytime, MostRecentlySaved };

// An opened saved game; reads and writes go through it.
struct SavedGame {
    std::string name;
    bool open = false;
};

class SavedGames {
public:
    using Opened = std::function<void(ServiceStatus, SavedGame)>;
    using Read = std::function<void(ServiceStatus, std::string bytes)>;
    using Done = std::function<void(ServiceStatus)>;
    using Listed = std::function<void(ServiceStatus, std::vector<std::string> names)>;

    virtual ~SavedGames() = default;
    // Opens the saved game, creating an empty one when the name is new.
    virtual void Open(std::string name, DataSource source, ConflictPolicy policy,
                      Opened opened) = 0;
    virtual void ReadData(const SavedGame& game, Read read) = 0;
    // Replaces the saved game's bytes; the metadata stays as it was.
    virtual void Write(const SavedGame& game, std::string bytes, Done done) = 0;
    virtual void Delete(const SavedGame& game) = 0;
    virtual void List(DataSource source, Listed listed) = 0;
};

// --- events
// ---------------------------------------------------------------------------------------

struct ServiceEvent {
    std::string id;
    uint64_t count = 0;
};

class ServiceEvents {
public:
    using Fetched = std::function<void(ServiceStatus, ServiceEvent)>;
    using FetchedAll = std::function<void(ServiceStatus, std::vector<ServiceEvent>)>;

    virtual ~ServiceEvents() = default;
    virtual void Increment(std::string id, uint32_t steps) = 0;
    virtual void Fetch(DataSource source, std::string id, Fetched fetched) = 0;
    virtual void FetchAll(DataSource source, FetchedAll fetched) = 0;
};

// --- achievements and leaderboards
// ----------------------------------------------------------------

struct AchievementState {
    std::string id;
    bool unlocked = false;
    int steps = 0;
};

enum class LeaderboardStart { TopScores, PlayerCentered };
enum class LeaderboardSpan { Daily, Weekly, AllTime };
enum class LeaderboardCollection { Public, Social };

struct LeaderboardEntry {
    std::string playerId;
    std::string playerName;
    int64_t score = 0;
    int rank = 0;  // 1 is the best
};

struct LeaderboardPage {
    ServiceStatus status = ServiceStatus::InternalError;
    std::string leaderboardId;
    std::optional<LeaderboardEntry> playerScore;  // absent when the player has no score
    // The listed rows, in rank order; absent when the request brought no score data at all.
    std::optional<std::vector<LeaderboardEntry>> scores;
};

struct LeaderboardQuery {
    LeaderboardStart start = LeaderboardStart::TopScores;
    int rowCount = 25;
    LeaderboardSpan span = LeaderboardSpan::AllTime;
    LeaderboardCollection collection = LeaderboardCollection::Public;
};

// Texts for traces, dumps and messages: "success", "cache-or-network", "player-centered", ...
const char* ServiceStatusName(ServiceStatus status);
const char* DataSourceName(DataSource source);
const char* ConflictPolicyName(ConflictPolicy policy);
const char* LeaderboardStartName(LeaderboardStart start);
const char* LeaderboardSpanName(LeaderboardSpan span);
const char* LeaderboardCollectionName(LeaderboardCollection collection);

// --- the client
// -----------------------------------------------------------------------------------

class GameServices {
public:
    using Done = std::function<void(ServiceStatus)>;
    using AchievementsListed = std::function<void(ServiceStatus, std::vector<AchievementState>)>;
    using ScoresLoaded = std::function<void(LeaderboardPage)>;

    virtual ~GameServices() = default;

    // A repeated initialisation keeps the first settings.
    virtual void Initialize(ClientSettings settings) = 0;
    // Makes this client the one the platform's social screens use.
    virtual void Activate() = 0;
    virtual void SignIn(bool allowSignInScreens, Done done) = 0;
    virtual void SignOut() = 0;
    virtual LocalUser CurrentUser() const = 0;

    virtual SavedGames& savedGames() = 0;
    virtual ServiceEvents& events() = 0;

    virtual void UnlockAchievement(std::string id, Done done) = 0;
    virtual void IncrementAchievement(std::string id, int steps, Done done) = 0;
    virtual void ListAchievements(AchievementsListed listed) = 0;
    virtual void ShowAchievements() = 0;

    virtual void SubmitScore(std::string leaderboardId, int64_t score, Done done) = 0;
    virtual void LoadScores(std::string leaderboardId, LeaderboardQuery query,
                            ScoresLoaded loaded) = 0;
    // An empty id shows every leaderboard.
    virtual void ShowLeaderboards(std::string leaderboardId) = 0;
};

}  // namespace deflect

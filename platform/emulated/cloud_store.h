#pragma once
// The emulated cloud on disk: one SQLite file in the data folder that outlives the game, as the
// real cloud would. It holds saved games, achievement states, the player's submitted scores and
// event counts; it knows SQL, not the client's rules.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/game_services.h"

struct sqlite3;

namespace deflect {

struct StoredScore {
    int64_t score = 0;
    int64_t atSeconds = 0;  // local time line, seconds
};

class CloudStore {
public:
    static constexpr const char* kFileName = "cloud.sqlite3";

    // Opens or creates the file; a file that is no database, or a damaged one, is set aside
    // with a log line and an empty cloud started. Every method throws std::runtime_error naming
    // the file when SQLite fails.
    explicit CloudStore(std::filesystem::path file);
    ~CloudStore();
    CloudStore(const CloudStore&) = delete;
    CloudStore& operator=(const CloudStore&) = delete;

    // A new name starts as an empty saved game.
    void CreateSavedGame(const std::string& name);
    std::optional<std::string> ReadSavedGame(const std::string& name);
    void WriteSavedGame(const std::string& name, const std::string& bytes);
    void DeleteSavedGame(const std::string& name);
    std::vector<std::string> SavedGameNames();

    void UnlockAchievement(const std::string& id);
    void IncrementAchievement(const std::string& id, int steps);
    std::optional<AchievementState> Achievement(const std::string& id);

    void AddScore(const std::string& leaderboardId, StoredScore score);
    std::vector<StoredScore> Scores(const std::string& leaderboardId);

    void IncrementEvent(const std::string& id, uint64_t steps);
    std::vector<ServiceEvent> Events();

    const std::filesystem::path& File() const { return file_; }

private:
    class Statement;
    struct ConnectionCloser {
        void operator()(sqlite3* connection) const;
    };

    void Open();
    std::optional<std::string> Damage();
    Statement Prepare(const char* sql);
    void Exec(const char* sql);
    [[noreturn]] void Fail(const char* what) const;

    std::filesystem::path file_;
    std::unique_ptr<sqlite3, ConnectionCloser> connection_;
};

}  // namespace deflect

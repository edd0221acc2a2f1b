/*
 * Keeps saved games, achievement states, scores and event counts in four SQLite tables. The
 * constructor opens the file, checks it, replaces it if it is damaged and then creates the tables,
 * so the other methods can count on them. Each of those prepares a Statement, binds its values,
 * steps it and lets it finalize at the end of the expression or scope. Errors from preparing and
 * stepping meet in Fail, which throws with SQLite's message.
 */
#include "platform/emulated/cloud_store.h"

#include <sqlite3.h>

#include <stdexcept>

#include <fmt/format.h>

#include "platform/files/set_aside.h"
#include "platform/log/log.h"

namespace deflect {
namespace {

// Another process (a second run on the same data folder) may hold the lock briefly.
constexpr int kBusyTimeoutMs = 2000;

// This runs at each start, and IF NOT EXISTS leaves a table that is already there as it is. A
// column added here would therefore not reach existing files. The scores table has no key, so
// equal scores stay as separate rows.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS saved_games (name TEXT PRIMARY KEY, data BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS achievements ("
    " id TEXT PRIMARY KEY, unlocked INTEGER NOT NULL, steps INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS scores ("
    " leaderboard TEXT NOT NULL, score INTEGER NOT NULL, at INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS events (id TEXT PRIMARY KEY, count INTEGER NOT NULL);";

}  // namespace

// One prepared statement, finalized when it goes out of scope.
class CloudStore::Statement {
public:
    // Takes over the prepared statement, which the destructor finalizes. Copying is deleted
    // because two copies would finalize the same handle.
    Statement(CloudStore& store, sqlite3_stmt* statement) : store_(store), statement_(statement) {}
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, while the columns read by Text and Int count from 0.
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's string may go away before
    // the statement runs.
    Statement& Bind(int parameter, const std::string& text) {
        sqlite3_bind_text(statement_, parameter, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    Statement& BindBlob(int parameter, const std::string& bytes) {
        // A zero-length blob must still be a blob, not NULL.
        sqlite3_bind_blob(statement_, parameter, bytes.empty() ? "" : bytes.data(),
                          static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int parameter, int64_t value) {
        sqlite3_bind_int64(statement_, parameter, value);
        return *this;
    }
    // True while there is a row to read.
    bool Step() {
        // A lock held past the busy timeout also ends up in Fail, since its result is neither a
        // row nor done. The exception still finalizes the statement through the destructor.
        const int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW) return true;
        if (result != SQLITE_DONE) store_.Fail("run a statement");
        return false;
    }
    void Run() {
        while (Step()) {
        }
    }
    std::string Text(int column) {
        // Reading by pointer and byte count keeps zero bytes inside saved data. SQLite gives a
        // null pointer for an empty blob, which becomes an empty string here.
        const auto* data = static_cast<const char*>(sqlite3_column_blob(statement_, column));
        return data ? std::string(data, sqlite3_column_bytes(statement_, column)) : std::string();
    }
    int64_t Int(int column) { return sqlite3_column_int64(statement_, column); }

private:
    CloudStore& store_;
    sqlite3_stmt* statement_;
};

void CloudStore::ConnectionCloser::operator()(sqlite3* connection) const {
    // SQLite refuses to close a connection that still has unfinalized statements, so no Statement
    // may outlive the store.
    sqlite3_close(connection);
}

CloudStore::CloudStore(std::filesystem::path file) : file_(std::move(file)) {
    // SQLite may not read the file's contents while opening it, so a damaged file can open without
    // an error. That is why Damage runs as a separate step.
    Open();
    if (const std::optional<std::string> damage = Damage()) {
        // The real cloud would be out of reach; this one starts empty, keeping the file for a
        // look.
        connection_.reset();
        const std::filesystem::path aside = SetAside(file_, SetAsideStamp());
        Log::Write(
            fmt::format("emulated cloud {} cannot be read ({}); moved it to {} and "
                        "started an empty one",
                        file_.string(), *damage, aside.string()));
        Open();
    }
    Exec(kSchema);
}

void CloudStore::Open() {
    sqlite3* connection = nullptr;
    const int result = sqlite3_open_v2(file_.c_str(), &connection,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The handle is stored before the result is looked at, so that Fail can read its message and
    // it gets closed when the constructor throws.
    connection_.reset(connection);  // SQLite hands back a handle even when opening fails
    if (result != SQLITE_OK) Fail("open");
    sqlite3_busy_timeout(connection_.get(), kBusyTimeoutMs);
}

// What SQLite finds wrong with the file, when it is no database or a damaged one.
std::optional<std::string> CloudStore::Damage() {
    sqlite3_stmt* check = nullptr;
    int result = sqlite3_prepare_v2(connection_.get(), "PRAGMA quick_check", -1, &check, nullptr);
    // A healthy file answers with a single row saying "ok". Damage can show up either as a row
    // with another text or as an error code from preparing or stepping.
    if (result == SQLITE_OK) result = sqlite3_step(check);
    std::string verdict = result == SQLITE_ROW
                              ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                              : sqlite3_errmsg(connection_.get());
    // The verdict is already a copy by now; the text SQLite returned does not outlast the
    // statement.
    sqlite3_finalize(check);
    // The low byte of an extended code is its primary code: 267 & 0xff is 11, SQLITE_CORRUPT.
    const int primary = result & 0xff;
    if (result == SQLITE_ROW && verdict == "ok") return std::nullopt;
    if (result != SQLITE_ROW && primary != SQLITE_CORRUPT && primary != SQLITE_NOTADB)
        Fail("check the file");  // locked or out of reach: nothing to set aside for
    // The verdict goes into a log line, so a report of several lines is joined into one.
    for (char& c : verdict)
        if (c == '\n') c = ' ';
    return verdict;
}

CloudStore::~CloudStore() = default;

// Compiles only the first statement in the text, so SQL made of several statements has to go
// through Exec.
CloudStore::Statement CloudStore::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection_.get(), sql, -1, &statement, nullptr) != SQLITE_OK)
        Fail("prepare a statement");
    return Statement(*this, statement);
}

void CloudStore::Exec(const char* sql) {
    if (sqlite3_exec(connection_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail("create its tables");
}

void CloudStore::Fail(const char* what) const {
    const char* reason = connection_ ? sqlite3_errmsg(connection_.get()) : "out of memory";
    throw std::runtime_error(
        fmt::format("emulated cloud {}: cannot {}: {}", file_.string(), what, reason));
}

// An existing name keeps its data, because OR IGNORE skips the insert when the key is taken.
void CloudStore::CreateSavedGame(const std::string& name) {
    Prepare("INSERT OR IGNORE INTO saved_games (name, data) VALUES (?1, ?2)")
        .Bind(1, name)
        .BindBlob(2, "")
        .Run();
}

std::optional<std::string> CloudStore::ReadSavedGame(const std::string& name) {
    Statement select = Prepare("SELECT data FROM saved_games WHERE name = ?1");
    select.Bind(1, name);
    // No row means the name is unknown; a game created but not yet written gives an empty string
    // instead.
    if (!select.Step()) return std::nullopt;
    return select.Text(0);
}

void CloudStore::WriteSavedGame(const std::string& name, const std::string& bytes) {
    Prepare("INSERT OR REPLACE INTO saved_games (name, data) VALUES (?1, ?2)")
        .Bind(1, name)
        .BindBlob(2, bytes)
        .Run();
}

void CloudStore::DeleteSavedGame(const std::string& name) {
    Prepare("DELETE FROM saved_games WHERE name = ?1").Bind(1, name).Run();
}

std::vector<std::string> CloudStore::SavedGameNames() {
    Statement select = Prepare("SELECT name FROM saved_games ORDER BY name");
    std::vector<std::string> names;
    while (select.Step()) names.push_back(select.Text(0));
    return names;
}

// Only the unlocked flag changes on an existing row, so steps counted earlier are kept.
void CloudStore::UnlockAchievement(const std::string& id) {
    Prepare(
        "INSERT INTO achievements (id, unlocked, steps) VALUES (?1, 1, 0)"
        " ON CONFLICT (id) DO UPDATE SET unlocked = 1")
        .Bind(1, id)
        .Run();
}

// Adds to the stored steps and leaves the flag alone: 3 steps and then 2 give 5, with unlocked
// still 0. Nothing here compares the total with a goal.
void CloudStore::IncrementAchievement(const std::string& id, int steps) {
    Prepare(
        "INSERT INTO achievements (id, unlocked, steps) VALUES (?1, 0, ?2)"
        " ON CONFLICT (id) DO UPDATE SET steps = steps + ?2")
        .Bind(1, id)
        .Bind(2, int64_t{steps})
        .Run();
}

std::optional<AchievementState> CloudStore::Achievement(const std::string& id) {
    Statement select = Prepare("SELECT unlocked, steps FROM achievements WHERE id = ?1");
    select.Bind(1, id);
    if (!select.Step()) return std::nullopt;
    return AchievementState{id, select.Int(0) != 0, static_cast<int>(select.Int(1))};
}

void CloudStore::AddScore(const std::string& leaderboardId, StoredScore score) {
    Prepare("INSERT INTO scores (leaderboard, score, at) VALUES (?1, ?2, ?3)")
        .Bind(1, leaderboardId)
        .Bind(2, score.score)
        .Bind(3, score.atSeconds)
        .Run();
}

std::vector<StoredScore> CloudStore::Scores(const std::string& leaderboardId) {
    // Scores with the same second come back in no fixed order.
    Statement select = Prepare("SELECT score, at FROM scores WHERE leaderboard = ?1 ORDER BY at");
    select.Bind(1, leaderboardId);
    std::vector<StoredScore> scores;
    while (select.Step()) scores.push_back({select.Int(0), select.Int(1)});
    return scores;
}

void CloudStore::IncrementEvent(const std::string& id, uint64_t steps) {
    Prepare(
        "INSERT INTO events (id, count) VALUES (?1, ?2)"
        " ON CONFLICT (id) DO UPDATE SET count = count + ?2")
        .Bind(1, id)
        .Bind(2, static_cast<int64_t>(steps))
        .Run();
}

std::vector<ServiceEvent> CloudStore::Events() {
    Statement select = Prepare("SELECT id, count FROM events ORDER BY id");
    std::vector<ServiceEvent> events;
    while (select.Step()) events.push_back({select.Text(0), static_cast<uint64_t>(select.Int(1))});
    return events;
}

}  // namespace deflect

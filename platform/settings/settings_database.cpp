/*
 * Keeps the settings rows in a SQLite file through one connection and four statements that are
 * prepared once and reused. The constructor's order matters: the format is checked before the
 * table is created and the version stamped, and the statements come last because they need the
 * table. Each later call steps its statement, copies any error text and resets the statement
 * before throwing, so a failed call does not block the next one.
 */
#include "platform/settings/settings_database.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include <fmt/format.h>

namespace deflect {
namespace {

constexpr int kFormatVersion = 1;
constexpr const char* kSetFormatVersion = "PRAGMA user_version = 1";
// Another process (the settings command while the game runs) may hold the lock briefly.
constexpr int kBusyTimeoutMs = 2000;

// One key hash may have a row for each kind, because the primary key is the pair.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key_hash BLOB NOT NULL,"
    " kind INTEGER NOT NULL,"
    " name BLOB NOT NULL,"
    " value BLOB NOT NULL,"
    " PRIMARY KEY (key_hash, kind)"
    ") WITHOUT ROWID";

// Copies the blob, since SQLite's pointer does not outlast the next step or reset. A zero-length
// blob comes back as a null pointer and becomes empty bytes.
Bytes ColumnBytes(sqlite3_stmt* statement, int column) {
    const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
    int size = sqlite3_column_bytes(statement, column);
    if (data == nullptr) return {};
    return Bytes(data, data + size);
}

// SQLITE_STATIC makes SQLite keep the pointer without copying, so the bytes must stay alive and
// unmoved until the statement has run.
void BindBytes(sqlite3_stmt* statement, int parameter, const Bytes& bytes) {
    sqlite3_bind_blob(statement, parameter, bytes.data(), static_cast<int>(bytes.size()),
                      SQLITE_STATIC);
}

}  // namespace

void SettingsDatabase::ConnectionCloser::operator()(sqlite3* connection) const {
    sqlite3_close(connection);
}

void SettingsDatabase::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SettingsDatabase::SettingsDatabase(std::filesystem::path file) : file_(std::move(file)) {
    sqlite3* connection = nullptr;
    int result = sqlite3_open_v2(file_.c_str(), &connection,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    connection_.reset(connection);  // SQLite hands back a handle even when opening fails
    if (result != SQLITE_OK) Fail("open");
    sqlite3_busy_timeout(connection_.get(), kBusyTimeoutMs);
    // WAL with NORMAL sync: a write costs no fsync, and a crash loses at most the last writes.
    Exec("PRAGMA journal_mode = WAL", "set the journal mode");
    Exec("PRAGMA synchronous = NORMAL", "set the sync mode");
    // Comes before the stamp below, which would turn a later version, say 2, into 1 and hide it.
    CheckFormatVersion();
    Exec(kCreateTable, "create the settings table");
    Exec(kSetFormatVersion, "record the format version");
    selectAll_ = Prepare("SELECT key_hash, kind, name, value FROM settings");
    put_ = Prepare(
        "INSERT OR REPLACE INTO settings (key_hash, kind, name, value) VALUES (?1, ?2, ?3, ?4)");
    deleteKey_ = Prepare("DELETE FROM settings WHERE key_hash = ?1");
    deleteAll_ = Prepare("DELETE FROM settings");
}

// Members are destroyed in reverse order of declaration, so the statements are finalised before
// the connection closes; sqlite3_close refuses while any remain.
SettingsDatabase::~SettingsDatabase() = default;

std::vector<SettingRow> SettingsDatabase::ReadAll() {
    sqlite3_stmt* statement = selectAll_.get();
    std::vector<SettingRow> rows;
    int result;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        rows.push_back(SettingRow{ColumnBytes(statement, 0), sqlite3_column_int(statement, 1),
                                  ColumnBytes(statement, 2), ColumnBytes(statement, 3)});
    }
    // Copied before the reset, because the text belongs to the connection and later calls may
    // replace it.
    std::string reason = result == SQLITE_DONE ? "" : sqlite3_errmsg(connection_.get());
    sqlite3_reset(statement);
    if (result != SQLITE_DONE) Fail("read", reason);
    return rows;
}

void SettingsDatabase::Put(const SettingRow& row) {
    sqlite3_stmt* statement = put_.get();
    BindBytes(statement, 1, row.keyHash);
    sqlite3_bind_int(statement, 2, row.kind);
    BindBytes(statement, 3, row.name);
    BindBytes(statement, 4, row.value);
    Run(statement, "write");
}

void SettingsDatabase::DeleteKey(const Bytes& keyHash) {
    // Matches on the hash alone, so the rows of every kind under it go.
    BindBytes(deleteKey_.get(), 1, keyHash);
    Run(deleteKey_.get(), "delete");
}

void SettingsDatabase::DeleteAll() {
    Run(deleteAll_.get(), "delete all");
}

// A file from a later format could be misread; refuse it rather than guess.
void SettingsDatabase::CheckFormatVersion() {
    Statement query = Prepare("PRAGMA user_version");
    int result = sqlite3_step(query.get());
    if (result != SQLITE_ROW) Fail("read the format version");
    int version = sqlite3_column_int(query.get(), 0);
    // A new file reads as 0 and passes, as does 1; 2 or more is refused.
    if (version > kFormatVersion) {
        throw std::runtime_error(
            fmt::format("settings database {} has format version {}; this "
                        "build reads version {}",
                        file_.string(), version, kFormatVersion));
    }
}

void SettingsDatabase::Exec(const char* sql, const char* what) {
    if (sqlite3_exec(connection_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(what);
}

SettingsDatabase::Statement SettingsDatabase::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection_.get(), sql, -1, &statement, nullptr) != SQLITE_OK) {
        Fail("prepare a statement");
    }
    return Statement(statement);
}

// Bound blobs point into the caller's row, so bindings are cleared before returning.
void SettingsDatabase::Run(sqlite3_stmt* statement, const char* what) {
    int result = sqlite3_step(statement);
    std::string reason = result == SQLITE_DONE ? "" : sqlite3_errmsg(connection_.get());
    // Without the reset, the statement would not accept new bindings for its next run.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (result != SQLITE_DONE) Fail(what, reason);
}

void SettingsDatabase::Fail(const char* what) const {
    Fail(what, sqlite3_errmsg(connection_.get()));
}

void SettingsDatabase::Fail(const char* what, std::string_view reason) const {
    throw std::runtime_error(
        fmt::format("settings database {}: cannot {}: {}", file_.string(), what, reason));
}

}  // namespace deflect

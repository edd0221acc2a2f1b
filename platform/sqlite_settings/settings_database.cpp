#include "platform/sqlite_settings/settings_database.h"

#include <sqlite3.h>

#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include <fmt/format.h>

namespace deflect {
namespace {

constexpr int kFormatVersion = 1;
constexpr const char* kSetFormatVersion = "PRAGMA user_version = 1";
// Another process (the settings command while the game runs) may hold the lock briefly.
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key_hash BLOB NOT NULL,"
    " kind INTEGER NOT NULL,"
    " name BLOB NOT NULL,"
    " value BLOB NOT NULL,"
    " PRIMARY KEY (key_hash, kind)"
    ") WITHOUT ROWID";

Bytes ColumnBytes(sqlite3_stmt* statement, int column) {
    const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
    int size = sqlite3_column_bytes(statement, column);
    if (data == nullptr) return {};
    return Bytes(data, data + size);
}

void BindBytes(sqlite3_stmt* statement, int parameter, const Bytes& bytes) {
    sqlite3_bind_blob(statement, parameter, bytes.data(), static_cast<int>(bytes.size()),
                      SQLITE_STATIC);
}

// What SQLite says of a file that is no settings database, or no longer one: damaged pages, a
// header it cannot read ("unsupported file format"), tables of another shape. A locked,
// unreachable or full one is not: setting it aside would lose a good file.
bool IsDamage(int result) {
    switch (result & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_ERROR:
            return true;
        default:
            return false;
    }
}

// Without a journal beside it the file is read as it lies, so SQLite leaves no new files
// beside a file that is only being salvaged.
std::string SalvageUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (char c : file.string()) {
        if (c == '%' || c == '?' || c == '#')
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    if (!std::filesystem::exists(file.string() + "-wal")) uri += "?immutable=1";
    return uri;
}

sqlite3_stmt* PrepareOrNull(sqlite3* connection, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr);
    return statement;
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
    CheckPages();
    // Neither writes to a file that has its table and version already, so a file that turns
    // out to be unreadable is set aside exactly as it was found.
    Exec(kCreateTable, "create the settings table");
    if (CheckFormatVersion() == 0) Exec(kSetFormatVersion, "record the format version");
    selectAll_ = Prepare("SELECT key_hash, kind, name, value FROM settings");
    put_ = Prepare(
        "INSERT OR REPLACE INTO settings (key_hash, kind, name, value) VALUES (?1, ?2, ?3, ?4)");
    deleteKey_ = Prepare("DELETE FROM settings WHERE key_hash = ?1");
    deleteAll_ = Prepare("DELETE FROM settings");
}

SettingsDatabase::~SettingsDatabase() = default;

std::vector<SettingRow> SettingsDatabase::ReadAll() {
    sqlite3_stmt* statement = selectAll_.get();
    std::vector<SettingRow> rows;
    int result;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        rows.push_back(SettingRow{ColumnBytes(statement, 0), sqlite3_column_int(statement, 1),
                                  ColumnBytes(statement, 2), ColumnBytes(statement, 3)});
    }
    std::string reason = result == SQLITE_DONE ? "" : sqlite3_errmsg(connection_.get());
    sqlite3_reset(statement);
    if (result != SQLITE_DONE) Fail("read", result, reason);
    return rows;
}

void SettingsDatabase::Apply(const std::vector<SettingChange>& changes) {
    if (changes.size() == 1) {
        Change(changes.front());  // a single statement is a transaction of its own
        return;
    }
    Exec("BEGIN IMMEDIATE", "begin a transaction");
    try {
        for (const SettingChange& change : changes) Change(change);
        Exec("COMMIT", "commit");
    } catch (const std::runtime_error&) {
        sqlite3_exec(connection_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void SettingsDatabase::Change(const SettingChange& change) {
    switch (change.kind) {
        case SettingChange::Kind::Put: {
            sqlite3_stmt* statement = put_.get();
            BindBytes(statement, 1, change.row.keyHash);
            sqlite3_bind_int(statement, 2, change.row.kind);
            BindBytes(statement, 3, change.row.name);
            BindBytes(statement, 4, change.row.value);
            Run(statement, "write");
            return;
        }
        case SettingChange::Kind::DeleteKey:
            BindBytes(deleteKey_.get(), 1, change.row.keyHash);
            Run(deleteKey_.get(), "delete");
            return;
        case SettingChange::Kind::DeleteAll:
            Run(deleteAll_.get(), "delete all");
            return;
    }
}

// A page that does not read back is found now, while the store can still set the file aside,
// rather than at some later write.
void SettingsDatabase::CheckPages() {
    Statement query = Prepare("PRAGMA quick_check");
    const int result = sqlite3_step(query.get());
    if (result != SQLITE_ROW) Fail("check the file");
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0));
    std::string text = verdict ? verdict : "";
    if (text == "ok") return;
    // SQLite's verdict spans lines; the log keeps one line per event.
    for (char& c : text)
        if (c == '\n') c = ' ';
    Fail("check the file", SQLITE_CORRUPT, text);
}

// A file from a later format could be misread; refuse it rather than guess.
int SettingsDatabase::CheckFormatVersion() {
    Statement query = Prepare("PRAGMA user_version");
    int result = sqlite3_step(query.get());
    if (result != SQLITE_ROW) Fail("read the format version");
    int version = sqlite3_column_int(query.get(), 0);
    if (version > kFormatVersion) {
        throw std::runtime_error(
            fmt::format("settings database {} has format version {}; this "
                        "build reads version {}",
                        file_.string(), version, kFormatVersion));
    }
    return version;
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
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (result != SQLITE_DONE) Fail(what, result, reason);
}

void SettingsDatabase::Fail(const char* what) const {
    Fail(what, sqlite3_errcode(connection_.get()), sqlite3_errmsg(connection_.get()));
}

void SettingsDatabase::Fail(const char* what, int result, std::string_view reason) const {
    const std::string message =
        fmt::format("settings database {}: cannot {}: {}", file_.string(), what, reason);
    if (IsDamage(result)) throw DamagedDatabaseError(message);
    throw std::runtime_error(message);
}

std::vector<SettingRow> SettingsDatabase::Salvage(const std::filesystem::path& file) {
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(SalvageUri(file).c_str(), &opened,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    const std::unique_ptr<sqlite3, ConnectionCloser> connection(opened);
    std::map<std::pair<Bytes, int>, SettingRow> found;
    if (result != SQLITE_OK) return {};
    // A row that does not read stops a scan; scanning from both ends keeps the rows on either
    // side of it.
    for (const char* order : {"ASC", "DESC"}) {
        const std::string sql = fmt::format(
            "SELECT key_hash, kind, name, value FROM settings ORDER BY key_hash {0}, kind {0}",
            order);
        const Statement scan(PrepareOrNull(connection.get(), sql.c_str()));
        if (!scan) break;
        while (sqlite3_step(scan.get()) == SQLITE_ROW) {
            SettingRow row{ColumnBytes(scan.get(), 0), sqlite3_column_int(scan.get(), 1),
                           ColumnBytes(scan.get(), 2), ColumnBytes(scan.get(), 3)};
            if (!found.emplace(std::pair(row.keyHash, row.kind), row).second) break;
        }
    }
    std::vector<SettingRow> rows;
    for (auto& [identity, row] : found) rows.push_back(std::move(row));
    return rows;
}

}  // namespace deflect

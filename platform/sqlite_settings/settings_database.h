#pragma once
// The settings table on disk: opaque rows keyed by (key hash, kind). It knows SQL, not crypto.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/sqlite_settings/bytes.h"

struct sqlite3;
struct sqlite3_stmt;

namespace deflect {

struct SettingRow {
    Bytes keyHash;
    int kind = 0;  // SettingKind as stored; rows from a damaged file may hold anything
    Bytes name;
    Bytes value;
};

// One change to the table. DeleteKey uses the row's key hash only, DeleteAll nothing of it.
struct SettingChange {
    enum class Kind { Put, DeleteKey, DeleteAll } kind;
    SettingRow row;
};

// SQLite found the file is not a database, a damaged one, or one of another shape. Unlike a
// locked or unreachable file, such a file will not get better by trying again.
class DamagedDatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SettingsDatabase {
public:
    // Opens or creates the file and checks its pages. Every method throws DamagedDatabaseError
    // when the file is damaged, std::runtime_error naming the file when SQLite fails otherwise.
    explicit SettingsDatabase(std::filesystem::path file);
    ~SettingsDatabase();
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    std::vector<SettingRow> ReadAll();
    // Makes every change, in order, or none of them: one SQL transaction.
    void Apply(const std::vector<SettingChange>& changes);

    // The rows that can still be read from a damaged file: a row that does not read loses only
    // itself and the rows between it and the next that does not. Opens the file read-only and
    // never throws.
    static std::vector<SettingRow> Salvage(const std::filesystem::path& file);

private:
    struct ConnectionCloser {
        void operator()(sqlite3* connection) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    void CheckPages();
    int CheckFormatVersion();  // the version found; throws for a newer one
    void Change(const SettingChange& change);
    void Exec(const char* sql, const char* what);
    Statement Prepare(const char* sql);
    void Run(sqlite3_stmt* statement, const char* what);
    [[noreturn]] void Fail(const char* what) const;
    [[noreturn]] void Fail(const char* what, int result, std::string_view reason) const;

    std::filesystem::path file_;
    std::unique_ptr<sqlite3, ConnectionCloser> connection_;
    Statement selectAll_;
    Statement put_;
    Statement deleteKey_;
    Statement deleteAll_;
};

}  // namespace deflect

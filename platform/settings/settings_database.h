#pragma once
// The settings table on disk: opaque rows keyed by (key hash, kind). It knows SQL, not crypto.

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/settings/bytes.h"

struct sqlite3;
struct sqlite3_stmt;

namespace deflect {

struct SettingRow {
    Bytes keyHash;
    int kind = 0;  // SettingKind as stored; rows from a damaged file may hold anything
    Bytes name;
    Bytes value;
};

class SettingsDatabase {
public:
    // Opens or creates the file. Every method throws std::runtime_error naming the file when
    // SQLite fails.
    explicit SettingsDatabase(std::filesystem::path file);
    ~SettingsDatabase();
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    std::vector<SettingRow> ReadAll();
    // Inserts or replaces the row with the same key hash and kind.
    void Put(const SettingRow& row);
    void DeleteKey(const Bytes& keyHash);
    void DeleteAll();

    const std::filesystem::path& File() const { return file_; }

private:
    struct ConnectionCloser {
        void operator()(sqlite3* connection) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    void CheckFormatVersion();
    void Exec(const char* sql, const char* what);
    Statement Prepare(const char* sql);
    void Run(sqlite3_stmt* statement, const char* what);
    [[noreturn]] void Fail(const char* what) const;
    [[noreturn]] void Fail(const char* what, std::string_view reason) const;

    std::filesystem::path file_;
    std::unique_ptr<sqlite3, ConnectionCloser> connection_;
    Statement selectAll_;
    Statement put_;
    Statement deleteKey_;
    Statement deleteAll_;
};

}  // namespace deflect

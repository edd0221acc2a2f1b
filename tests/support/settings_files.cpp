/*
 * Reads, replaces and edits the files of a data folder from outside the game. The byte functions
 * treat a file as plain content, while the SQL ones each open a short-lived connection that closes
 * on return or on an exception. FillDiskAfter leaves a trigger in the database itself, so its
 * effect outlasts the connection that set it up.
 */
#include "tests/support/settings_files.h"

#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace deflect::testing {
namespace {

struct Closer {
    void operator()(sqlite3* connection) const { sqlite3_close(connection); }
};

std::unique_ptr<sqlite3, Closer> Connect(const std::filesystem::path& database) {
    sqlite3* connection = nullptr;
    // Without the create flag, a missing database is an error and not a new empty file.
    const int result =
        sqlite3_open_v2(database.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr);
    // Ownership is taken before the result is checked, because SQLite usually hands out a
    // connection even when opening fails, and that one has to be closed too. The error text is
    // read from it while it is still open.
    std::unique_ptr<sqlite3, Closer> owned(connection);
    if (result != SQLITE_OK)
        throw std::runtime_error(database.string() + ": " + sqlite3_errmsg(connection));
    return owned;
}

}  // namespace

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Stream buffer iterators skip no white space, so the bytes come out unchanged. A file that
    // cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& folder,
                                                     const std::string& prefix) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(prefix)) files.push_back(entry.path());
    // Directory iteration has no set order, so sorting keeps results the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

void ExecSql(const std::filesystem::path& database, const std::string& sql) {
    const auto connection = Connect(database);
    char* message = nullptr;
    // Several statements may be given. They run in turn up to the first failure, and earlier ones
    // stay in effect unless the SQL opened a transaction around them.
    if (sqlite3_exec(connection.get(), sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // The message belongs to SQLite's allocator, so it is copied before being freed.
        const std::string reason = message ? message : "failed";
        sqlite3_free(message);
        throw std::runtime_error(sql + ": " + reason);
    }
}

void FillDiskAfter(const std::filesystem::path& database, int writes) {
    // The single row of room counts down. With 2 writes, two inserts bring it to 1 and 0 and the
    // third is aborted. Only inserts fire the trigger; a plain UPDATE of settings does not. The
    // settings table must exist, and a second call on the same database throws because room is
    // already there.
    ExecSql(database, "CREATE TABLE room (writes INTEGER); INSERT INTO room VALUES (" +
                          std::to_string(writes) +
                          ");"
                          "CREATE TRIGGER full_disk BEFORE INSERT ON settings BEGIN"
                          " SELECT RAISE(ABORT, 'database or disk is full')"
                          " WHERE (SELECT writes FROM room) <= 0;"
                          " UPDATE room SET writes = writes - 1; END");
}

std::string IntegrityCheck(const std::filesystem::path& database) {
    const auto connection = Connect(database);
    std::string verdict;
    // Called once for each result row, so several problems are joined as "first; second". The
    // lambda captures nothing, as SQLite takes a plain function pointer, and gets the text through
    // the void pointer. Returning 0 lets the query go on.
    const auto collect = [](void* out, int, char** values, char**) {
        auto& text = *static_cast<std::string*>(out);
        if (!text.empty()) text += "; ";
        text += values[0] ? values[0] : "";
        return 0;
    };
    // A file too damaged for the check to run gives SQLite's error text as the verdict, whereas a
    // failure to open it throws from Connect.
    if (sqlite3_exec(connection.get(), "PRAGMA integrity_check", collect, &verdict, nullptr) !=
        SQLITE_OK)
        return sqlite3_errmsg(connection.get());
    return verdict;
}

}  // namespace deflect::testing

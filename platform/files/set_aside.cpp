/*
 * Moves a data file to a free sibling name that carries a time stamp, then moves its SQLite
 * companions after it. SetAside tries the names AsideName builds until one is free for the file
 * and its companions alike, and syncs the folder last, once the renames are done.
 */
#include "platform/files/set_aside.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>

#include "platform/files/place_file.h"

namespace deflect {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCompanions[] = {"-wal", "-shm"};

fs::path Sibling(const fs::path& file, const std::string& suffix) {
    return fs::path(file.string() + suffix);
}

// With stamp S, attempt 1 turns "a/settings.sqlite3" into "a/settings-unreadable-S.sqlite3" and
// attempt 2 into "a/settings-unreadable-S-2.sqlite3".
fs::path AsideName(const fs::path& file, std::string_view stamp, int attempt) {
    const std::string number = attempt == 1 ? "" : fmt::format("-{}", attempt);
    return file.parent_path() / fmt::format("{}-unreadable-{}{}{}", file.stem().string(), stamp,
                                            number, file.extension().string());
}

}  // namespace

std::string SetAsideStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    // tm_year counts from 1900 and tm_mon from 0, so July (6) prints as 07.
    return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}", utc.tm_year + 1900, utc.tm_mon + 1,
                       utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
}

fs::path SetAside(const fs::path& file, std::string_view stamp) {
    fs::path aside;
    for (int attempt = 1;; ++attempt) {
        aside = AsideName(file, stamp, attempt);
        // A companion left by an earlier move would be taken for this file's journal.
        bool companionsFree = true;
        for (const char* companion : kCompanions)
            companionsFree = companionsFree && !fs::exists(Sibling(aside, companion));
        // The name may be taken between AsideName and the move; a false result then leads to the
        // next number.
        if (companionsFree && PlaceWithoutReplacing(file, aside)) break;
    }
    for (const char* companion : kCompanions) {
        const fs::path from = Sibling(file, companion);
        if (fs::exists(from)) PlaceWithoutReplacing(from, Sibling(aside, companion));
    }
    SyncFolder(file.parent_path());
    return aside;
}

}  // namespace deflect

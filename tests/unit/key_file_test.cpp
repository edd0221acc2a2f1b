// The settings key file when several runs start on one empty data folder at once: each makes a
// key, but only the first placed stays, and every run reads that one, so no run's stored values
// are sealed with a key that is later replaced.

#include "platform/sqlite_settings/key_file.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/settings_files.h"
#include "tests/support/temp_folder.h"

namespace deflect {
namespace {

namespace fs = std::filesystem;

// Runs the load in `count` processes released together; each reports the key it got.
std::vector<std::string> KeysOfRunsStartedAtOnce(const fs::path& file, int count) {
    int go[2];
    if (pipe(go) != 0) return {};
    std::vector<std::pair<pid_t, int>> runs;
    for (int i = 0; i < count; ++i) {
        int answer[2];
        if (pipe(answer) != 0) break;
        const pid_t pid = fork();
        if (pid == 0) {
            close(go[1]);
            close(answer[0]);
            char start = 0;
            if (read(go[0], &start, 1) != 0) _exit(2);  // released when the pipe closes
            const SecretKey key = LoadOrCreateKeyFile(file);
            const bool told =
                write(answer[1], key.data(), key.size()) == static_cast<ssize_t>(key.size());
            _exit(told ? 0 : 1);
        }
        close(answer[1]);
        runs.emplace_back(pid, answer[0]);
    }
    close(go[0]);
    close(go[1]);
    std::vector<std::string> keys;
    for (const auto& [pid, answer] : runs) {
        std::string key(kSecretKeySize, '\0');
        const ssize_t got = read(answer, key.data(), key.size());
        close(answer);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        if (got == static_cast<ssize_t>(key.size())) keys.push_back(key);
    }
    return keys;
}

TEST(KeyFile, RunsStartingOnAnEmptyFolderAtOnceAllReadTheOneKeyThatStays) {
    constexpr int kRuns = 8;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const testing::TempFolder folder("deflect-key");
        const fs::path file = folder.path() / "settings.key";
        const std::vector<std::string> keys = KeysOfRunsStartedAtOnce(file, kRuns);
        ASSERT_EQ(keys.size(), static_cast<size_t>(kRuns));
        EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 1u);
        EXPECT_TRUE(keys[0] == testing::ReadBytes(file)) << "the key on the disk is the one read";
        EXPECT_EQ(testing::FilesStartingWith(folder.path(), "settings.key.new-").size(), 0u);
    }
}

}  // namespace
}  // namespace deflect

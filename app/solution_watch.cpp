/*
 * Completes a watched run by filling the caller's RunOptions in place, then stores the solution's
 * difficulty in the data folder those options name. The options are ready only once the
 * constructor returns. The object has to outlive the run, because its destructor deletes the
 * scratch folder the options still point to.
 */
#include "app/solution_watch.h"

#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "app/game_session.h"
#include "app/scratch_folder.h"
#include "app/solution_file.h"
#include "game/rules/settings_keys.h"
#include "platform/sqlite_settings/sqlite_settings_store.h"

namespace deflect {

SolutionWatch::SolutionWatch(RunOptions& options, const std::filesystem::path& dataRoot) {
    options.sceneName = options.watchLevel;
    options.scriptFile = SolutionFile(dataRoot, options.watchLevel);
    std::ifstream file(options.scriptFile);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    // A missing file reads as empty text, so it ends in the same error.
    const std::optional<int> difficulty = SolutionDifficulty(text);
    if (!difficulty)
        throw RunError(fmt::format("{}: no solution here that states its difficulty",
                                   options.scriptFile.string()));
    if (!options.seed) options.seed = SolutionSeed(text);
    // scratch_ stays empty when the caller named a folder, and the destructor then deletes
    // nothing.
    if (options.dataDir.empty()) options.dataDir = scratch_ = ScratchFolder("deflect-watch");
    try {
        SqliteSettingsStore(options.dataDir).SetInt(keys::kDifficulty, *difficulty);
    } catch (const std::runtime_error& error) {
        throw RunError(error.what());
    }
}

SolutionWatch::~SolutionWatch() {
    if (scratch_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
}

}  // namespace deflect

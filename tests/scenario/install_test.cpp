// The game installed into a prefix, as a Linux game is: it runs from any working folder on the
// scenes and font installed beside it, and the desktop finds its entry and icons.

#include <gtest/gtest.h>

#include "tests/support/dump_reading.h"
#include "tests/support/run_deflect.h"

namespace deflect::testing {
namespace {

TEST(Install, TheInstalledGameRunsFromAnyFolderOnItsOwnScenes) {
    ScratchDir dir;
    const std::filesystem::path prefix = dir / "prefix";
    const RunResult installed =
        RunProgram({DEFLECT_CMAKE, "--install", DEFLECT_BUILD_DIR, "--prefix", prefix.string()});
    ASSERT_EQ(installed.exitCode, 0) << installed.out << installed.err;
    const std::filesystem::path game = prefix / "bin" / "deflect";
    const std::filesystem::path share = prefix / "share";
    ASSERT_TRUE(std::filesystem::exists(game));
    EXPECT_NE(ReadText(share / "applications" / "deflect.desktop").find("Exec=deflect"),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(share / "icons/hicolor/256x256/apps/deflect.png"));
    EXPECT_TRUE(std::filesystem::exists(share / "deflect/assets/fonts/DejaVuSans-Bold.ttf"));

    const RunResult run =
        RunProgram({game.string(), "--headless", "--scene", "Level_1", "--seconds", "1", "--data",
                    (dir / "data").string(), "--screenshot", (dir / "shot.png").string()},
                   "/");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "shot.png"));

    // Without a level in the installed tree the game says so, naming the installed file: the
    // source tree it was built from is not where it looks.
    std::filesystem::remove(share / "deflect" / "scenes" / "Level_2.json");
    const RunResult missing = RunProgram({game.string(), "--headless", "--scene", "Level_2",
                                          "--seconds", "1", "--data", (dir / "data").string()},
                                         "/");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find((share / "deflect" / "scenes" / "Level_2.json").string()),
              std::string::npos)
        << missing.err;
}

}  // namespace
}  // namespace deflect::testing

// Screenshots from the real binary: headless, and when a windowed run finds no display.

#include <cstdlib>
#include <set>

#include <SDL_image.h>
#include <gtest/gtest.h>

#include "tests/support/run_deflect.h"

namespace deflect::testing {
namespace {

// Stays all zero when the file cannot be loaded, so a missing screenshot shows up as failed size
// checks in the tests.
struct Picture {
    int width = 0, height = 0;
    // Distinct values among the sampled pixels, so a lower bound for the whole image.
    size_t colours = 0;
};

Picture ReadPicture(const std::filesystem::path& file) {
    Picture picture;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return picture;
    // One 32-bit format whatever the file holds, so each pixel reads as a single Uint32.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    picture.width = surface->w;
    picture.height = surface->h;
    std::set<Uint32> colours;
    // Every third pixel of every third row is enough to tell a drawn scene from a blank one: 427
    // by 240 samples at 1280x720.
    for (int y = 0; y < surface->h; y += 3) {
        // The pitch counts bytes and may include padding, so the row offset is added before the
        // cast to pixels.
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; x += 3) colours.insert(row[x]);
    }
    picture.colours = colours.size();
    SDL_FreeSurface(surface);
    return picture;
}

TEST(Screenshot, AHeadlessRunWritesTheLastFrameAt1280x720) {
    ScratchDir dir;
    const RunResult run =
        RunDeflect({"--headless", "--scene", "Level_1", "--seconds", "1.5", "--data",
                    (dir / "data").string(), "--screenshot", (dir / "shot.png").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Picture picture = ReadPicture(dir / "shot.png");
    EXPECT_EQ(picture.width, 1280);
    EXPECT_EQ(picture.height, 720);
    EXPECT_GT(picture.colours, 8u) << "a drawn level, not a single colour";
}

TEST(Screenshot, AFileThatCannotBeWrittenEndsTheRunWithStatusTwo) {
    ScratchDir dir;
    // The test never creates no-such-folder, so opening the file for writing fails.
    const RunResult run =
        RunDeflect({"--headless", "--scene", "Level_1", "--data", (dir / "data").string(),
                    "--screenshot", (dir / "no-such-folder" / "shot.png").string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("cannot write the screenshot"), std::string::npos) << run.err;
}

TEST(Screenshot, WithoutADisplayAWindowedRunSaysSoAndRunsHeadless) {
    ScratchDir dir;
    const char* display = std::getenv("DISPLAY");
    // Copied before unsetenv, which may invalidate the pointer getenv returned.
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // Naming the driver keeps SDL from falling back to another one that needs no display.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    const RunResult run = RunDeflect({"--scene", "Level_1", "--seconds", "1", "--data",
                                      (dir / "data").string(), "--dump", (dir / "d.json").string(),
                                      "--screenshot", (dir / "shot.png").string()});
    unsetenv("SDL_VIDEODRIVER");
    // Put back before the first assertion that can leave the test early.
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Then the run's log, as a windowed run's goes to standard error.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1),
              "deflect: no display available; running headless\n");
    EXPECT_EQ(dir.ReadJson("d.json")["frame"], 60) << "one virtual second";
    EXPECT_EQ(ReadPicture(dir / "shot.png").width, 1280);
}

}  // namespace
}  // namespace deflect::testing

/*
 * Checks keyframed clips at two levels: the parsed track is sampled directly at chosen times, then
 * a VideoPlayer component plays the same clip in a scene and moves its child Dot. The expected
 * values all come from kSlide, so a change to its keys or length must be carried into both sets of
 * cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/log/log.h"
#include "platform/ui/image.h"
#include "platform/ui/video_player.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {
using nlohmann::json;

// A dot that moves 100 pixels right and fades in over the first second of a two-second clip,
// and doubles in width only from 1 s to 2 s.
constexpr const char* kSlide = R"({"length": 2, "tracks": [{"object": "Dot", "keys": [
    {"t": 0, "position": [0, 10], "alpha": 0},
    {"t": 1, "position": [100, 10], "alpha": 1, "scale": [1, 1]},
    {"t": 2, "scale": [2, 1]}]}]})";

TEST(VideoClip, HoldsBeforeTheFirstAndAfterTheLastKeyAndGoesStraightBetween) {
    const VideoTrack track = VideoClip::Parse(kSlide).tracks.at(0);
    // Each property uses just the keys that name it. At 0.25 s x is a quarter of 100, while width
    // holds the 1 of its first key at 1 s. At 1.5 s position has no later key and stays at 100,
    // while width is halfway from 1 to 2.
    const struct {
        float t;
        float x, alpha, width;
    } cases[] = {{-1, 0, 0, 1},  {0, 0, 0, 1},         {0.25f, 25, 0.25f, 1},
                 {1, 100, 1, 1}, {1.5f, 100, 1, 1.5f}, {3, 100, 1, 2}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(track.PositionAt(c.t)->x, c.x) << c.t;
        EXPECT_FLOAT_EQ(*track.AlphaAt(c.t), c.alpha) << c.t;
        EXPECT_FLOAT_EQ(track.ScaleAt(c.t)->x, c.width) << c.t;
    }
}

TEST(VideoClip, ABadClipSaysWhatIsWrong) {
    EXPECT_THROW(VideoClip::Parse(R"({"length": 0, "tracks": []})"), std::runtime_error);
    EXPECT_THROW(VideoClip::Parse(R"({"length": 1, "tracks": [{"keys": []}]})"),
                 std::runtime_error);
    // The JSON library's own parse error is not a std::runtime_error, so Parse has to report
    // broken text as one itself.
    EXPECT_THROW(VideoClip::Parse("{"), std::runtime_error);
}

class VideoPlayerTest : public ::testing::Test {
protected:
    void Play(const char* clip, float speed) {
        std::filesystem::create_directories(world.Root() / "assets" / "clips");
        // The file is slide.json whatever clip is asked for, so any other name finds no clip. The
        // temporary stream closes at the end of the statement, before the scene starts.
        std::ofstream(world.Root() / "assets" / "clips" / "slide.json") << kSlide;
        // Dot is placed at -5, -5, a point the slide never visits, so an untouched Dot can be told
        // from a played one.
        world.WriteScene(
            "Video", {{"objects",
                       {{{"name", "Video"},
                         {"position", {640, 360}},
                         {"components",
                          {{{"type", "UiRect"}},
                           {{"type", "VideoPlayer"}, {"clip", clip}, {"playbackSpeed", speed}}}},
                         {"children",
                          {{{"name", "Dot"},
                            {"position", {-5, -5}},
                            {"components", {{{"type", "UiRect"}}, {{"type", "Image"}}}}}}}}}}});
        world.Start("Video");
        // The film goes on while the game is paused.
        world.engine().time().timeScale = 0;
    }
    GameObject& dot() { return world.Object("Dot"); }
    float Alpha() { return world.Get<Image>("Dot").color.a; }

    testing::TestWorld world;
};

TEST_F(VideoPlayerTest, PlaysInRealTimeAtItsSpeedAndLoops) {
    const struct {
        float speed;
        double seconds;
    } cases[] = {{1, 0.5}, {2, 0.25}, {1, 2.5}, {0.5, 1}};
    for (const auto& c : cases) {
        Play("slide", c.speed);
        world.RunSeconds(c.seconds);
        // The scene's first frame plays too; the dot's share of the way along the slide.
        const double into = std::fmod(c.speed * (c.seconds + 1.0 / 60), 2);
        // The slide ends at 1 s of the 2 s clip, hence the cap. For speed 1 and 2.5 s, 2.517 wraps
        // to 0.517, so x is near 51.7 on the second pass.
        const double share = std::min(into, 1.0);
        // Even at speed 0.5 one frame moves the dot 0.83 pixels, so a run one frame off fails.
        EXPECT_NEAR(dot().LocalPosition().x, 100 * share, 0.5) << c.speed << " " << c.seconds;
        EXPECT_NEAR(Alpha(), share, 0.005) << c.speed << " " << c.seconds;
        EXPECT_FLOAT_EQ(dot().LocalPosition().y, 10);
    }
}

TEST_F(VideoPlayerTest, AClipThatCannotBeReadIsReportedAndLeavesTheSceneAsPlaced) {
    Play("missing", 1);
    world.RunSeconds(0.5);
    EXPECT_FLOAT_EQ(dot().LocalPosition().x, -5);
    int reports = 0;
    for (const std::string& line : Log::Lines())
        reports += line.starts_with("video clip 'missing' is not played: ");
    // Some thirty frames pass, yet the failure is logged once, not on every frame.
    EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace deflect

// The shipped scenes' bounds: a ball in play whose centre leaves them dies at once, with all that a
// death does. A level's lie just outside its frame; survival's band runs from the chasing wall's
// back between the course's floor and ceiling, so a ball below the course, above it or behind
// the wall scores no more.

#include <ostream>

#include <gtest/gtest.h>

#include "game/ball/player.h"
#include "game/rules/number_text.h"
#include "game/rules/settings_keys.h"
#include "game/rules/time_limit.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {

struct OutCase {
    const char* what;
    const char* scene;
    Vec2 place;
    bool fromWall;  // place is from the chasing wall's position, else from the world's origin
    friend void PrintTo(const OutCase& c, std::ostream* out) { *out << c.what; }
};

class OutOfBoundsTest : public ::testing::TestWithParam<OutCase> {
protected:
    void SetUp() override {
        world.CopyShippedScene(GetParam().scene);
        world.settings().SetInt(keys::kDifficulty, 1);
        world.Start(GetParam().scene);
        for (int frame = 0; frame < 180 && !ball().isGravityExistent; ++frame) world.RunFrames(1);
        ASSERT_TRUE(ball().isGravityExistent) << "launched";
    }
    Player& ball() { return world.Get<Player>("Player"); }
    testing::TestWorld world;
};

TEST_P(OutOfBoundsTest, TheBallDiesAtOnceWithTheDeathPanelAfter) {
    const OutCase& c = GetParam();
    const Vec3 origin = c.fromWall ? world.Object("ChasingWalls").Position() : Vec3{};
    world.Object("Player").SetPosition({origin.x + c.place.x, origin.y + c.place.y, 0});
    world.RunFrames(3);  // two fixed steps at least
    ASSERT_FALSE(ball().isPlayerAlive) << c.what;
    int outs = 0, deaths = 0;
    for (const auto& event : world.events) {
        outs += event["event"] == "out-of-bounds";
        deaths += event["event"] == "death";
    }
    EXPECT_EQ(outs, 1);
    EXPECT_EQ(deaths, 1);
    const float score = world.Get<TimeLimit>("TextTimeLeft").timelimit;
    world.RunSeconds(0.6);
    EXPECT_TRUE(world.Object("PanelDeath").ActiveSelf());
    EXPECT_EQ(world.Get<TimeLimit>("TextTimeLeft").timelimit, score) << "the count stops";
    if (c.fromWall) {
        EXPECT_EQ(world.settings().GetInt(keys::kBestSurvivalModeScore), CeilToInt(score))
            << "the run's score is the best";
    }
}

// Level_2's frame runs from (-8, -4.5) to (36, 4.5), walls at either end.
INSTANTIATE_TEST_SUITE_P(
    Places, OutOfBoundsTest,
    ::testing::Values(OutCase{"past a level's end wall", "Level_2", {38, 0}, false},
                      OutCase{"below a level's floor", "Level_2", {10, -6}, false},
                      OutCase{"below the survival course", "SurvivalMode_0", {12, -6}, true},
                      OutCase{"above the survival course", "SurvivalMode_0", {12, 6}, true},
                      OutCase{"behind the chasing wall", "SurvivalMode_0", {-3, 0}, true}));

}  // namespace
}  // namespace deflect

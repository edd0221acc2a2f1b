/*
 * Builds small survival scenes from JSON and checks two things: how pool fragments are laid side
 * by side to extend the course, and how the chasing wall moves and lets the course grow again. The
 * builders refer to other objects by "@name", so Player, SurvivalModeManager and Fragment0 onwards
 * must be spelled alike in all of them. The fragment tests call the manager directly and run no
 * frames, while the wall tests advance fixed steps and read back the wall's position or the
 * manager's alreadyProcessed flag. In both fixtures Start has to run before any object is looked
 * up.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "game/ball/player.h"
#include "game/mechanisms/chasing_walls.h"
#include "game/mechanisms/survival_mode_manager.h"
#include "platform/log/log.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {
using nlohmann::json;

json Ball(float x) {
    return {{"name", "Player"},
            {"tag", "Players"},
            {"position", {x, 0}},
            {"components",
             {{{"type", "CircleCollider"}, {"radius", 0.15}},
              {{"type", "MovingBody"}},
              {{"type", "Player"}}}}};
}

// The parked position at y = 500 is far from the slots at y = -40, so a fragment that was never
// placed cannot be mistaken for one standing in a slot.
json Fragment(const std::string& name) {
    return {
        {"name", name},
        {"position", {0, 500}},
        {"children",
         {{{"name", "Trigger"},
           {"tag", "SurvivalFragmentTrigger"},
           {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {1, 20}}}}}}}}};
}

json Manager(int fragments, float width = 100) {
    // Starts as an explicit array, so that zero fragments give an empty list instead of null.
    json pool = json::array();
    for (int i = 0; i < fragments; ++i) pool.push_back("@Fragment" + std::to_string(i));
    return {{"name", "SurvivalModeManager"},
            {"components",
             {{{"type", "SurvivalModeManager"},
               {"playerReference", "@Player"},
               {"playerScriptReference", "@Player"},
               {"widthOfEachFragment", width},
               {"mapFragments", pool}}}}};
}

bool Logged(const std::string& words) {
    for (const std::string& line : Log::Lines())
        if (line.find(words) != std::string::npos) return true;
    return false;
}

class SurvivalTest : public ::testing::Test {
protected:
    void Start(int fragments, float width = 100) {
        json objects = {Ball(0), Manager(fragments, width)};
        for (int i = 0; i < fragments; ++i)
            objects.push_back(Fragment("Fragment" + std::to_string(i)));
        world.WriteScene("Survival", {{"objects", objects}});
        world.Start("Survival");
    }
    SurvivalModeManager& manager() { return world.Get<SurvivalModeManager>("SurvivalModeManager"); }
    // Pool index of the fragment standing in slot n.
    int FragmentAt(int n) {
        // The comparison is exact, so a fragment counts only if it sits on the very value
        // FragmentSlot returns. The result is -1 when the slot is bare, for example because its
        // fragment has since been moved further on.
        const Vec3 slot = FragmentSlot(manager().widthOfEachFragment, n);
        for (size_t i = 0; i < manager().mapFragments.size(); ++i)
            if (manager().mapFragments[i]->Position() == slot) return static_cast<int>(i);
        return -1;
    }
    testing::TestWorld world;
};

TEST_F(SurvivalTest, PlacesEachFragmentAtTheNextSlot) {
    Start(3);
    EXPECT_EQ(manager().currentMapFragmentNumber, -1);
    // Nothing is laid yet, so this is slot 0 at x = -160. Each fragment laid adds one width: the
    // sixth stands at 100 * 5 - 160 = 340.
    EXPECT_EQ(manager().CalculatePointOfNextFragment(), (Vec3{-160, -40, 0}));
    // Six pulls from a pool of three reuse fragments, so each position is checked right after its
    // pull, before the fragment can move again.
    for (int n = 0; n < 6; ++n) {
        manager().PullFragment();
        const int placed = manager().currentMapFragmentNumber;
        ASSERT_GE(placed, 0);
        EXPECT_EQ(manager().mapFragments[placed]->Position(),
                  (Vec3{100.0f * static_cast<float>(n) - 160, -40, 0}));
        EXPECT_EQ(manager().mapFragmentCount, n + 1);
    }
}

TEST_F(SurvivalTest, SlotsFollowTheWidth) {
    Start(2, 50);
    for (int n = 0; n < 4; ++n) manager().PullFragment();
    // Four fragments are laid, so the next slot is 4: 50 * 4 - 160 = 40.
    EXPECT_EQ(manager().CalculatePointOfNextFragment(), (Vec3{40, -40, 0}));
    EXPECT_EQ(FragmentAt(3), manager().currentMapFragmentNumber);
    // The pool holds indices 0 and 1 only, so 1 minus one index is the other. This also shows that
    // the fragment before the last stays where it was.
    EXPECT_EQ(FragmentAt(2), 1 - FragmentAt(3));
}

TEST_F(SurvivalTest, NeverDrawsTheFragmentLaidLastAndReachesAllOthers) {
    Start(4);
    std::set<std::pair<int, int>> successions;
    int last = -1;
    for (int n = 0; n < 400; ++n) {
        const int drawn = manager().DrawNextFragment();
        // Drawing alone does not lay a fragment, so the test records the draw itself; the next
        // draw must avoid this number.
        manager().currentMapFragmentNumber = drawn;
        ASSERT_NE(drawn, last) << "draw " << n;
        if (last >= 0) successions.insert({last, drawn});
        last = drawn;
    }
    // Four fragments with three possible successors each give 4 * 3 = 12 ordered pairs. The 399
    // successions leave about 33 for each pair if the draw is even, so missing one by chance is
    // very unlikely.
    EXPECT_EQ(successions.size(), 12u) << "every other fragment follows every fragment";
}

TEST_F(SurvivalTest, TwoFragmentsAlternate) {
    Start(2);
    manager().PullFragment();
    const int first = manager().currentMapFragmentNumber;
    for (int n = 1; n < 8; ++n) {
        manager().PullFragment();
        // With two fragments and no repeats each draw has a single outcome. If the first is 1,
        // pull n = 1 gives (1 + 1) % 2 = 0 and n = 2 gives 1 again.
        EXPECT_EQ(manager().currentMapFragmentNumber, (first + n) % 2) << n;
    }
}

TEST_F(SurvivalTest, TheSeedFixesTheCourse) {
    auto course = [this] {
        Start(5);
        // Seeded after Start, so both courses begin from the same generator state whatever the
        // scene start drew from it. The indices 0 to 4 are one digit each, which keeps the joined
        // string unambiguous.
        world.engine().random().seed(42);
        std::string drawn;
        for (int n = 0; n < 20; ++n) {
            manager().PullFragment();
            drawn += std::to_string(manager().currentMapFragmentNumber);
        }
        return drawn;
    };
    EXPECT_EQ(course(), course());
}

TEST_F(SurvivalTest, OneFragmentMovesOnAlone) {
    Start(1);
    manager().PullFragment();
    manager().PullFragment();  // would draw forever if it insisted on another fragment
    // The same fragment is laid twice, first in slot 0 and then in slot 1 at 100 * 1 - 160 = -60.
    EXPECT_EQ(world.Object("Fragment0").Position(), (Vec3{-60, -40, 0}));
    EXPECT_EQ(manager().mapFragmentCount, 2);
    EXPECT_TRUE(Logged("only one map fragment"));
}

TEST_F(SurvivalTest, AnEmptyPoolPlacesNothing) {
    Start(0);
    manager().PullFragment();
    EXPECT_EQ(manager().mapFragmentCount, 0);
    EXPECT_EQ(manager().currentMapFragmentNumber, -1);
    EXPECT_TRUE(Logged("pool is empty"));
}

class WallTest : public ::testing::Test {
protected:
    void Start(float ballX) {
        // The wall starts at x = 0, so the ball's x is also its distance. The nonzero y and z
        // would reveal a move that overwrote them.
        json wall = {{"name", "ChasingWalls"},
                     {"position", {0, 2, 1}},
                     {"components",
                      {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {1, 20}}},
                       {{"type", "MovingBody"}},
                       {{"type", "ChasingWalls"},
                        {"survivalModeManagerScriptReference", "@SurvivalModeManager"},
                        {"playerReference", "@Player"},
                        {"playerScriptReference", "@Player"}}}}};
        json other = {{"name", "Other"},
                      {"position", {1.2, 0}},
                      {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}}}}};
        json fragment = Fragment("Fragment0");
        // Replaces the parked position, because the wall has to be able to reach this trigger.
        fragment["position"] = {0.9, 0};
        world.WriteScene("Wall", {{"objects", {Ball(ballX), Manager(1), fragment, other, wall}}});
        world.Start("Wall");
    }
    float WallX() { return world.Object("ChasingWalls").Position().x; }
    // The tests count on one wall move for each frame of 0.02 s.
    void Steps(int n) { world.RunFrames(n, 0.02); }
    testing::TestWorld world;
};

struct WallCase {
    float ballX;
    float step;
};

class WallSpeedTest : public WallTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WallSpeedTest, MovesRightFasterWhenTheBallIsFar) {
    Start(GetParam().ballX);
    Steps(3);
    EXPECT_EQ(WallX(), 0) << "the ball is not in play yet";
    world.Get<Player>("Player").isGravityExistent = true;
    Steps(1);
    EXPECT_NEAR(WallX(), GetParam().step, 1e-6f) << GetParam().ballX;
    EXPECT_EQ(world.Object("ChasingWalls").Position().y, 2);
    EXPECT_EQ(world.Object("ChasingWalls").Position().z, 1);
}

// The limit of 18 belongs to the fast side: 17.9 moves the wall by 0.07 and 18 by 0.21. The
// negative positions show that the size of the distance counts, while the wall still moves right.
INSTANTIATE_TEST_SUITE_P(Distances, WallSpeedTest,
                         ::testing::Values(WallCase{17.9f, 0.07f}, WallCase{18, 0.21f},
                                           WallCase{-17.9f, 0.07f}, WallCase{-40, 0.21f}));

TEST_F(WallTest, PassingAFragmentTriggerLetsTheCourseGrowAgain) {
    // After all 13 steps the wall is at 13 * 0.21 = 2.73, still more than 18 from x = 40, so it
    // keeps the fast step throughout.
    Start(40);
    auto& manager = world.Get<SurvivalModeManager>("SurvivalModeManager");
    world.Get<Player>("Player").isGravityExistent = true;
    Steps(1);
    manager.alreadyProcessed = true;
    // The wall's right edge is at 0.5; the fragment trigger spans 0.4 to 1.4, the other 0.7
    // to 1.7. At 0.21 a step the wall has passed the fragment trigger after nine steps and the
    // other trigger after ten.
    Steps(8);
    // Counting the step before the flag was raised, nine steps put the wall at 1.89. Its left edge
    // at 1.39 is still just inside the fragment trigger, which ends at 1.4.
    EXPECT_TRUE(manager.alreadyProcessed);
    Steps(1);
    // The tenth step brings the left edge to 1.6, past the fragment trigger but still inside the
    // other one, which ends at 1.7.
    EXPECT_FALSE(manager.alreadyProcessed);
    manager.alreadyProcessed = true;
    // The next step already takes the left edge to 1.81 and out of the other trigger, which must
    // leave the flag raised.
    Steps(3);
    EXPECT_TRUE(manager.alreadyProcessed) << "only fragment triggers count";
}

}  // namespace
}  // namespace deflect

/*
 * Hands trigger contacts straight to the ball's handler and checks what they do to the countdown,
 * effects, sounds, panels, asset releases and stored settings. A test passes its own items to
 * Start, which adds them to a common scene, writes it and starts it; Enter then plays the contact,
 * and the results are read from the components, the settings store and the world's event log.
 * Settings the ball must find at its start are stored before Start, while the countdown and the
 * ball's fields are set after it. The traffic light and the expiring countdown reach the ball
 * through running frames instead of Enter.
 */
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ball/player.h"
#include "game/level_screen/ui_manager.h"
#include "game/mechanisms/item_particle_durations.h"
#include "game/mechanisms/survival_mode_manager.h"
#include "game/rules/settings_keys.h"
#include "game/rules/time_limit.h"
#include "platform/graphics/sprite.h"
#include "tests/support/settings_files.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {
using nlohmann::json;

// The effect waits at (1000, 1000), so finding it at an item's position later proves that the
// contact moved it. An "@" before a name refers to an object of the scene, here the effect itself.
json Effect(const std::string& name) {
    return {{"name", name},
            {"position", {1000, 1000}},
            {"components",
             {{{"type", "ParticleEffect"}, {"duration", 0.5}},
              {{"type", "ItemParticleDurations"}, {"thisParticle", "@" + name}}}}};
}

json Sound(const std::string& name) {
    return {{"name", name}, {"components", {{{"type", "SoundSource"}}}}};
}

// Names such as Item0 or Red serve to look the object up; the tag is what tells the ball which
// kind of contact it has.
json Item(const std::string& name, const std::string& tag, json position) {
    return {{"name", name},
            {"tag", tag},
            {"position", position},
            {"components", {{{"type", "CircleCollider"}, {"isTrigger", true}, {"radius", 0.2}}}}};
}

// A resting ball far from everything it may be handed, with the countdown, the level screen's
// panels and every effect and sound the trigger handling uses.
json TriggerScene(json extra = json::array()) {
    // The "@" references have to match the names in this list, including those passed to Effect
    // and Sound. Both panels start inactive, so a panel found active later was shown by the code
    // under test.
    json objects = {
        {{"name", "Player"},
         {"tag", "Players"},
         {"position", {0, 0}},
         {"components",
          {{{"type", "Sprite"}, {"shape", "circle"}},
           {{"type", "CircleCollider"}, {"radius", 0.15}},
           {{"type", "MovingBody"}},
           {{"type", "Player"},
            {"uiManagerScriptReference", "@UiManagerScriptReference"},
            {"survivalModeManagerScriptReference", "@SurvivalModeManager"},
            {"particleWhenPlayerIsKilled", "@ParticleWhenPlayerIsKilled"},
            {"audioExplodePlasticBag", "@AudioExplodePlasticBag"},
            {"audioCoin1", "@AudioCoin1"},
            {"particleAddThreeSeconds1", "@ParticleAddThreeSeconds1"},
            {"particleAddThreeSeconds2", "@ParticleAddThreeSeconds2"},
            {"particleAddThreeSeconds3", "@ParticleAddThreeSeconds3"},
            {"particleItemClearStage", "@ParticleItemClearStage"}}}}},
        {{"name", "ParticleWhenPlayerIsKilled"}, {"components", {{{"type", "ParticleEffect"}}}}},
        {{"name", "TextTimeLeft"},
         {"components", {{{"type", "UiRect"}}, {{"type", "Text"}}, {{"type", "TimeLimit"}}}}},
        {{"name", "UiManagerScriptReference"},
         {"components",
          {{{"type", "UIManager"},
            {"playerReference", "@Player"},
            {"textTimelimitReference", "@TextTimeLeft"},
            {"panelDeath", "@PanelDeath"},
            {"panelClear", "@PanelClear"}}}}},
        {{"name", "PanelDeath"}, {"active", false}},
        {{"name", "PanelClear"}, {"active", false}},
        {{"name", "SurvivalModeManager"},
         {"components",
          {{{"type", "SurvivalModeManager"}, {"mapFragments", {"@FragmentA", "@FragmentB"}}}}}},
        {{"name", "FragmentA"}, {"position", {0, 300}}},
        {{"name", "FragmentB"}, {"position", {0, 300}}},
        Effect("ParticleAddThreeSeconds1"),
        Effect("ParticleAddThreeSeconds2"),
        Effect("ParticleAddThreeSeconds3"),
        Effect("ParticleItemClearStage"),
        Sound("AudioExplodePlasticBag"),
        Sound("AudioCoin1"),
    };
    // A test's own objects go after the common ones; the default empty array leaves the scene as
    // it is.
    for (const json& object : extra) objects.push_back(object);
    return {{"objects", objects}};
}

// gtest builds a new fixture object for every test and every parameter row, so each has its own
// world and nothing carries over between them.
class TriggerTest : public ::testing::Test {
protected:
    // The scene name decides behaviour as well as the file: a clear in Level_1 is logged as level
    // 1, and a destruction in SurvivalMode_0 can store a best score.
    void Start(const std::string& scene, json extra = json::array()) {
        world.WriteScene(scene, TriggerScene(std::move(extra)));
        world.Start(scene);
    }
    // No frame runs here, so a test sees the state right after the contact, and it can repeat a
    // contact with the same object at will.
    void Enter(const std::string& object) { ball().OnTriggerEnter(world.Object(object)); }
    // The accessors look the component up at each call, so they keep working after a test starts a
    // second scene, where a stored reference would not be sure to.
    Player& ball() { return world.Get<Player>("Player"); }
    TimeLimit& countdown() { return world.Get<TimeLimit>("TextTimeLeft"); }
    int Played(const std::string& sound) { return world.Get<SoundSource>(sound).playCount; }
    // The keys written to the stored settings, in order.
    std::vector<std::string> Writes() {
        // Deaths and other events share the log with the settings. Filtering keeps the log's
        // order, which lets a test pin the order of the writes.
        std::vector<std::string> keys;
        for (const json& event : world.events)
            if (event["event"] == "setting") keys.push_back(event["key"]);
        return keys;
    }
    int Events(const std::string& type) {
        return static_cast<int>(std::count_if(world.events.begin(), world.events.end(),
                                              [&](const json& e) { return e["event"] == type; }));
    }
    testing::TestWorld world;
};

TEST_F(TriggerTest, TimeItemsTakeTheThreeEffectsInTurnFromTheSecond) {
    json items = json::array();
    for (int i = 0; i < 4; ++i)
        items.push_back(Item("Item" + std::to_string(i), "ItemAddThreeSeconds", {2 + i, 3}));
    Start("Level_7", items);
    countdown().timelimit = 0.5f;
    // Contact i takes effect (i + 1) % 3 + 1, which gives 2, 3 and 1, and 2 again for the fourth
    // item.
    const char* expected[] = {"ParticleAddThreeSeconds2", "ParticleAddThreeSeconds3",
                              "ParticleAddThreeSeconds1", "ParticleAddThreeSeconds2"};
    for (int i = 0; i < 4; ++i) {
        const std::string item = "Item" + std::to_string(i);
        Enter(item);
        EXPECT_EQ(world.Object(expected[i]).Position(), (Vec3{2.0f + i, 3, 0})) << item;
        EXPECT_TRUE(world.Get<ItemParticleDurations>(expected[i]).isOn) << item;
        EXPECT_FALSE(world.Object(item).ActiveSelf()) << item;
    }
    // Each item adds 3 s: 0.5 + 4 * 3 = 12.5. The countdown was set after Start and no frame has
    // run since, so no time has been lost from it.
    EXPECT_FLOAT_EQ(countdown().timelimit, 12.5f) << "0.5 s left and four items";
    EXPECT_EQ(ball().timesOfGettingItem, 4);
    EXPECT_EQ(Played("AudioCoin1"), 4);
    // Four contacts over three effects bring the second one round twice and the first one once.
    EXPECT_EQ(world.Get<ParticleEffect>("ParticleAddThreeSeconds2").playCount, 2);
    EXPECT_EQ(world.Get<ParticleEffect>("ParticleAddThreeSeconds1").playCount, 1);
}

TEST_F(TriggerTest, ClearFreezesTheRunThenRecordsAndCounts) {
    Start("Level_1", json::array({Item("ItemClearStage", "ItemClearStage", {4, 1})}));
    // Gravity and speed are switched on by hand so that the checks below can see the clear take
    // them away.
    ball().isGravityExistent = true;
    ball().speedVector = {0.1f, 0.1f, 0};
    countdown().timelimit = 31;
    Enter("ItemClearStage");

    EXPECT_FALSE(ball().isGravityExistent);
    // A clear stops the ball without destroying it, so the ball still counts as alive.
    EXPECT_TRUE(ball().isPlayerAlive);
    EXPECT_EQ(ball().speedVector, (Vec3{}));
    EXPECT_EQ(Played("AudioCoin1"), 1);
    EXPECT_EQ(world.Object("ParticleItemClearStage").Position(), (Vec3{4, 1, 0}));
    EXPECT_EQ(world.Get<ParticleEffect>("ParticleItemClearStage").playCount, 1);
    EXPECT_FALSE(world.Object("ItemClearStage").ActiveSelf());
    // Comparing the whole list pins the order of the writes and rules out a repeated or additional
    // one.
    EXPECT_EQ(Writes(), (std::vector<std::string>{"SaveData", "PlayLogs", "TheNumberOfPlayLogs",
                                                  "TheCountOfClear", "InterstitialAdCount"}));
    SettingsStore& settings = world.settings();
    // The grade is changed for level 1 alone; the entry for level 2 after it still reads F.
    EXPECT_NE(settings.GetString(keys::kSaveData).find("_1:B_2:F"), std::string::npos)
        << "31 s left grades B: " << settings.GetString(keys::kSaveData);
    EXPECT_NE(settings.GetString(keys::kPlayLogs).find("Level 1, Grade B, 31 seconds left."),
              std::string::npos);
    EXPECT_EQ(settings.GetInt(keys::kTheCountOfClear), 1);
    EXPECT_EQ(settings.GetFloat(keys::kInterstitialAdCount), 1);

    // The two runs bracket the half second: 0.45 s is too early, and 0.45 + 0.1 = 0.55 s is late
    // enough, with 0.05 s to spare on either side for the length of a frame.
    world.RunSeconds(0.45);
    EXPECT_FALSE(world.Object("PanelClear").ActiveSelf());
    world.RunSeconds(0.1);
    EXPECT_TRUE(world.Object("PanelClear").ActiveSelf()) << "the tally shows it 0.5 s later";
    EXPECT_FLOAT_EQ(countdown().timelimit, 31) << "frozen";
}

// One row holds the counts found in the settings and the counts expected after a single clear.
struct CountsCase {
    int32_t clears, logLines;  // stored before the clear
    int32_t clearsAfter, logLinesAfter;
};

class CountersTest : public TriggerTest, public ::testing::WithParamInterface<CountsCase> {};

// The largest count stays where it is rather than wrapping round to a negative one.
TEST_P(CountersTest, GrowFromWhatIsStoredUpToTheLargestCount) {
    // The counts are stored ahead of Start, as those of an earlier run would be.
    const CountsCase c = GetParam();
    world.settings().SetInt(keys::kTheCountOfClear, c.clears);
    world.settings().SetString(keys::kPlayLogs, "an older line\n");
    world.settings().SetInt(keys::kTheNumberOfPlayLogs, c.logLines);
    world.settings().SetFloat(keys::kInterstitialAdCount, 1.5f);
    Start("Level_2", json::array({Item("ItemClearStage", "ItemClearStage", {4, 1})}));
    Enter("ItemClearStage");
    EXPECT_EQ(world.settings().GetInt(keys::kTheCountOfClear), c.clearsAfter);
    // The count grows from the stored number and not from the lines in the text: one older line is
    // stored, yet 9 becomes 10.
    EXPECT_EQ(world.settings().GetInt(keys::kTheNumberOfPlayLogs), c.logLinesAfter);
    // The ad count is a float and grows by a whole 1, so its fraction survives: 1.5 becomes 2.5.
    EXPECT_FLOAT_EQ(world.settings().GetFloat(keys::kInterstitialAdCount), 2.5f);
}

// Adding 1 to the largest int32_t would overflow, which is undefined for signed integers. The last
// two rows swap the limit between the two counts, so both are tried one below it, where they still
// grow, and at it, where they stay.
constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();
INSTANTIATE_TEST_SUITE_P(Counts, CountersTest,
                         ::testing::Values(CountsCase{4, 9, 5, 10}, CountsCase{-3, 0, -2, 1},
                                           CountsCase{kLargest - 1, kLargest, kLargest, kLargest},
                                           CountsCase{kLargest, kLargest - 1, kLargest, kLargest}));

// The disk fills up halfway through the writes of one clear or one death: what the event stores
// is on the disk whole or not at all.
TEST_F(TriggerTest, WhatAClearOrADeathStoresReachesTheDiskTogether) {
    // A clear stores five keys and a survival mode death three, so both have a middle at which the
    // disk can fill up.
    const struct {
        const char* scene;
        const char* item;
        const char* tag;
        std::vector<const char*> keys;
    } cases[] = {
        {"Level_1",
         "ItemClearStage",
         "ItemClearStage",
         {keys::kSaveData, keys::kPlayLogs, keys::kTheNumberOfPlayLogs, keys::kTheCountOfClear,
          keys::kInterstitialAdCount}},
        {"SurvivalMode_0",
         "Needle",
         "NeedleDestroyingBall",
         {keys::kWhetherUserPlayedMoreThanOnce, keys::kInterstitialAdCount,
          keys::kBestSurvivalModeScore}},
    };
    const std::filesystem::path data = world.Root() / "data";
    testing::FillDiskAfter(data / SqliteSettingsStore::kDatabaseFileName, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        Start(c.scene, json::array({Item(c.item, c.tag, {4, 1})}));
        // In survival mode the countdown's value is the score, and it has to be above zero: with
        // no best stored, a score of 0 writes no best score and its key would be missing.
        countdown().timelimit = 50;
        Enter(c.item);
        // A second store opened on the same folder sees what reached the file, whereas the world's
        // own store also answers for values it could not write.
        SqliteSettingsStore onDisk(data);
        for (const char* key : c.keys) {
            EXPECT_TRUE(world.settings().HasKey(key)) << key << " is kept for this run";
            EXPECT_FALSE(onDisk.HasKey(key)) << key;
        }
    }
}

TEST_F(TriggerTest, DestructionHidesTheBallAndShowsTheDeathPanelHalfASecondLater) {
    Start("Level_3", json::array({Item("Needle", "NeedleDestroyingBall", {5, 5})}));
    ball().isGravityExistent = true;
    // Taken before the contact, because the test is about the one release the destruction adds and
    // not about earlier ones.
    const int releases = world.engine().app().assetReleases;
    Enter("Needle");
    EXPECT_FALSE(ball().isPlayerAlive);
    EXPECT_FALSE(ball().isGravityExistent);
    // The sprite's alpha is 0 from the start and a destruction takes 1 off, which gives -1 here.
    EXPECT_FLOAT_EQ(world.Get<Sprite>("Player").color.a, -1) << "hidden on creation already";
    EXPECT_EQ(Played("AudioExplodePlasticBag"), 1);
    EXPECT_EQ(world.Get<ParticleEffect>("ParticleWhenPlayerIsKilled").playCount, 1);
    EXPECT_TRUE(world.settings().GetBool(keys::kWhetherUserPlayedMoreThanOnce));
    EXPECT_EQ(world.engine().app().assetReleases, releases + 1);
    EXPECT_FALSE(world.settings().HasKey(keys::kInterstitialAdCount)) << "basic levels add none";

    // As with the clear panel, 0.45 s and 0.55 s lie on either side of the half second.
    world.RunSeconds(0.45);
    EXPECT_FALSE(world.Object("PanelDeath").ActiveSelf());
    world.RunSeconds(0.1);
    EXPECT_TRUE(world.Object("PanelDeath").ActiveSelf());
}

TEST_F(TriggerTest, AHazardReachingADestroyedBallDestroysItAgain) {
    // Braces around two objects make a JSON array. For a single item the tests call json::array,
    // since braces around one json value may copy it instead of wrapping it.
    Start("Level_3",
          {Item("Needle", "NeedleDestroyingBall", {5, 5}), Item("Red", "TrafficArea", {6, 5})});
    Enter("Needle");
    Enter("Red");
    EXPECT_EQ(Played("AudioExplodePlasticBag"), 2);
    EXPECT_EQ(world.Get<ParticleEffect>("ParticleWhenPlayerIsKilled").playCount, 2);
    // Being destroyed already does not stop the handler, so the alpha drops again, from -1 to -2,
    // and sound, effect and death event come twice.
    EXPECT_FLOAT_EQ(world.Get<Sprite>("Player").color.a, -2);
    EXPECT_EQ(Events("death"), 2);
}

// Here the contact comes from the simulation: the light switches its red zone by the ball's bounce
// count, and the zone lies over the resting ball.
TEST_F(TriggerTest, ATrafficLightTurningRedOverTheBallDestroysIt) {
    json light = {{"name", "Light"},
                  {"position", {0, 3}},
                  {"components",
                   {{{"type", "Sprite"}},
                    {{"type", "TrafficArea"},
                     {"startColorNumber", 1},
                     {"collisionAreaForRedReference", "@CollisionAreaForRedReference"}}}}};
    // The zone is centred on the ball, and its radius grows from the 0.2 of an item to 1, so the
    // ball of radius 0.15 is well inside.
    json zone = Item("CollisionAreaForRedReference", "TrafficArea", {0, 0});
    zone["components"][0]["radius"] = 1;
    Start("Level_5", {light, zone});
    world.RunFrames(3);
    EXPECT_TRUE(ball().isPlayerAlive) << "green";
    for (int bounced : {2, 3, 5}) {  // red, green, red
        ball().timesOfBounced = bounced;
        world.RunFrames(3);
    }
    // Red lasts three frames each time but brings one death, and the green in between lets the
    // zone reach the ball afresh: two reds, two deaths.
    EXPECT_EQ(Events("death"), 2);
    EXPECT_EQ(Played("AudioExplodePlasticBag"), 2);
}

TEST_F(TriggerTest, TheCountdownRunningOutDestroysTheBallOnce) {
    Start("Level_4");
    ball().isGravityExistent = true;
    // No countdown is set, so the scene's own value has to run out within these two seconds.
    world.RunSeconds(2);
    EXPECT_FALSE(ball().isPlayerAlive);
    // Frames go on after the time is up, and none of them may destroy the ball again.
    EXPECT_EQ(Events("death"), 1);
    EXPECT_EQ(Played("AudioExplodePlasticBag"), 1);
}

TEST_F(TriggerTest, AFragmentTriggerGrowsTheCourseOncePerPassOfTheWall) {
    Start("SurvivalMode_0",
          json::array({Item("FragmentTrigger", "SurvivalFragmentTrigger", {9, 9})}));
    auto& manager = world.Get<SurvivalModeManager>("SurvivalModeManager");
    const int releases = world.engine().app().assetReleases;
    Enter("FragmentTrigger");
    // The first contact set alreadyProcessed, so this one adds no fragment, though it still
    // releases assets.
    Enter("FragmentTrigger");
    EXPECT_EQ(manager.mapFragmentCount, 1);
    EXPECT_TRUE(manager.alreadyProcessed);
    EXPECT_EQ(world.engine().app().assetReleases, releases + 2) << "memory is released each time";
    manager.alreadyProcessed = false;  // the wall has passed a fragment trigger
    Enter("FragmentTrigger");
    EXPECT_EQ(manager.mapFragmentCount, 2);
}

// One row pairs the best score found at the start with the score reached and the best score
// expected to be written; -1 stands for a missing key.
struct BestScoreCase {
    int storedBest;  // -1: none stored
    float score;
    int expectedBest;  // -1: nothing stored
};

class BestScoreTest : public TriggerTest, public ::testing::WithParamInterface<BestScoreCase> {};

TEST_P(BestScoreTest, StoresTheRoundedUpScoreOnlyWhenItBeatsTheBestAtTheStart) {
    const BestScoreCase& c = GetParam();
    // This has to precede Start, because the ball reads the best score as the scene starts. A
    // missing key reads as 0, hence the max below.
    if (c.storedBest >= 0) world.settings().SetInt(keys::kBestSurvivalModeScore, c.storedBest);
    Start("SurvivalMode_0", json::array({Item("Needle", "NeedleDestroyingBall", {5, 5})}));
    EXPECT_EQ(ball().lastSurvivalModeScore, std::max(c.storedBest, 0));
    countdown().timelimit = c.score;
    // Writes made while starting the scene are dropped, so what Writes returns was written by the
    // destruction.
    world.events.clear();
    Enter("Needle");
    const std::vector<std::string> writes = Writes();
    const bool stored =
        std::find(writes.begin(), writes.end(), "BestSurvivalModeScore") != writes.end();
    EXPECT_EQ(stored, c.expectedBest >= 0) << c.score;
    if (c.expectedBest >= 0) {
        EXPECT_EQ(world.settings().GetInt(keys::kBestSurvivalModeScore), c.expectedBest);
    }
    // A survival mode death adds 2 to the ad count, where a clear adds 1 and a death in a basic
    // level leaves the key unset.
    EXPECT_FLOAT_EQ(world.settings().GetFloat(keys::kInterstitialAdCount), 2);
}

// Equalling the best is not enough: 100 against 100 writes nothing, while 100.01 rounds up to 101
// and is stored. With nothing stored, 0 does not beat the 0 assumed, but 0.3 is stored as 1.
INSTANTIATE_TEST_SUITE_P(Scores, BestScoreTest,
                         ::testing::Values(BestScoreCase{100, 100.0f, -1},
                                           BestScoreCase{100, 100.01f, 101},
                                           BestScoreCase{100, 101.0f, 101},
                                           BestScoreCase{-1, 0.0f, -1}, BestScoreCase{-1, 0.3f, 1},
                                           BestScoreCase{500, 250.0f, -1}));

}  // namespace
}  // namespace deflect

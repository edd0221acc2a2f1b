/*
 * Drives the review flow through its two steps against a review service that records its calls:
 * RequestWhenDue at the start of a level fetches the review information, and LaunchWhenDue on
 * leaving uses it to show the review panel. The conditions, RequestDue and LaunchDue, are first
 * tested apart, case by case. The later tests follow playReviewInfo through a full run, a run
 * without a request and a failed request. They look at results after RunFrames, which gives the
 * operations time to finish.
 */
#include "game/services/in_app_review_flow.h"

#include <gtest/gtest.h>

#include "game/ball/player.h"
#include "game/rules/settings_keys.h"
#include "game/rules/time_limit.h"
#include "platform/automation/service_calls.h"
#include "platform/emulated/emulated_review.h"
#include "platform/ui/button.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {
using nlohmann::json;

Config Android() {
    Config config;
    config.platform = "android";
    return config;
}

// The least a graded ball needs here: a Player, and the TimeLimit its reference finds by object
// name. The fixture writes this same scene under a level's name and under survival's, so only the
// name tells them apart.
json LevelScene() {
    return {
        {"objects",
         {{{"name", "Player"},
           {"tag", "Players"},
           {"components",
            {{{"type", "Sprite"}}, {{"type", "Player"}, {"timeLimitReference", "@TextTimeLeft"}}}}},
          {{"name", "TextTimeLeft"},
           {"components", {{{"type", "UiRect"}}, {{"type", "Text"}}, {{"type", "TimeLimit"}}}}}}}};
}

class InAppReviewFlowTest : public ::testing::Test {
protected:
    InAppReviewFlowTest()
        : world(Android()), review(world.engine(), world.services().answers(), calls) {
        world.engine().run().review = &review;  // in place of the run's, to read its calls
        world.WriteScene("Level_7", LevelScene());
        world.WriteScene("SurvivalMode_0", LevelScene());
    }
    // A level whose ball would be graded A (or with a time left too small for it).
    void Start(const char* scene, float timeLeft = 1000) {
        // The scene has to be loaded first, since the TimeLimit belongs to it. Level_7 grades A
        // from 18, so 1000 is plenty and 0.5 is only a C.
        world.Start(scene);
        world.Get<TimeLimit>("TextTimeLeft").timelimit = timeLeft;
    }
    void Clears(int count) { world.settings().SetInt(keys::kTheCountOfClear, count); }
    Player& ball() { return world.Get<Player>("Player"); }
    bool PanelShown() { return world.engine().Find("ReviewOverlay") != nullptr; }

    // The order of these members matters: they are built as declared, and review is built from
    // both world and calls.
    testing::TestWorld world;
    ServiceCalls calls;
    EmulatedReview review;
    InAppReviewFlow flow;
};

TEST_F(InAppReviewFlowTest, ALevelRequestsOnAndroidFromElevenClears) {
    struct Case {
        const char* what;
        const char* platform;
        int clears;  // -1: none stored
        bool due;
    };
    const Case cases[] = {
        {"a fresh installation has no clear count", "android", -1, false},
        {"ten clears are one short", "android", 10, false},
        {"eleven clears are enough", "android", 11, true},
        {"any more are enough too", "android", 40, true},
        {"nothing is asked off Android", "desktop", 11, false},
    };
    Start("Level_7");
    for (const Case& c : cases) {
        // The platform is set on the running engine for each case, so one started scene serves
        // them all.
        world.engine().app().platform = c.platform;
        // Removes the previous case's count, so that -1 really leaves none stored.
        world.settings().DeleteKey(keys::kTheCountOfClear);
        if (c.clears >= 0) Clears(c.clears);
        EXPECT_EQ(InAppReviewFlow::RequestDue(world.engine()), c.due) << c.what;
    }
}

TEST_F(InAppReviewFlowTest, LeavingLaunchesOnlyForGradeAAfterTwelveClearsWhenNoInterstitialIsDue) {
    struct Case {
        const char* what;
        const char* scene;
        float timeLeft;
        int clears;
        const char* platform;
        // Measured against that term: 3 is below it, so no interstitial is due, while 10 has
        // reached it.
        float counter;  // the term is 10
        bool due;
    };
    // The first case meets every condition and each later one breaks exactly one, so a failure
    // points to the condition at fault.
    const Case cases[] = {
        {"all hold", "Level_7", 1000, 12, "android", 3, true},
        {"survival", "SurvivalMode_0", 1000, 12, "android", 3, false},
        {"interstitial due", "Level_7", 1000, 12, "android", 10, false},
        {"not grade A", "Level_7", 0.5f, 12, "android", 3, false},
        {"eleven clears", "Level_7", 1000, 11, "android", 3, false},
        {"desktop", "Level_7", 1000, 12, "desktop", 3, false},
    };
    for (const Case& c : cases) {
        Start(c.scene, c.timeLeft);
        world.engine().app().platform = c.platform;
        Clears(c.clears);
        world.settings().SetFloat(keys::kTermOfInterstitialAd, 10);
        world.settings().SetFloat(keys::kInterstitialAdCount, c.counter);
        EXPECT_EQ(InAppReviewFlow::LaunchDue(world.engine(), &ball()), c.due) << c.what;
        EXPECT_FLOAT_EQ(world.settings().GetFloat(keys::kInterstitialAdCount), c.counter)
            << "asking changes nothing: " << c.what;
    }
    EXPECT_FALSE(InAppReviewFlow::LaunchDue(world.engine(), nullptr)) << "no ball, no grade";
}

TEST_F(InAppReviewFlowTest, TheInformationRequestedAtTheStartServesTheLaunchOnLeaving) {
    Clears(11);
    Start("Level_7");
    // The launch needs grade A, so the test stops here if the scene does not give it.
    ASSERT_EQ(ball().ReturnGrade(), "A");
    flow.RequestWhenDue(ball());
    world.RunFrames(2);
    ASSERT_TRUE(flow.playReviewInfo);
    EXPECT_EQ(flow.reviewManager, &review);

    // Eleven clears allow the request, but the launch needs twelve.
    Clears(12);                                                  // the clear of this level
    world.settings().SetFloat(keys::kTermOfInterstitialAd, 10);  // no interstitial due
    flow.LaunchWhenDue(ball(), &ball());
    world.RunFrames(2);
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(flow.playReviewInfo) << "kept until the review screen is done";
    world.Get<Button>("BtReviewStar5").Click();
    world.RunFrames(2);
    EXPECT_FALSE(flow.playReviewInfo);
    // The request made at the start is the first call, so the launch is at index 1.
    ASSERT_EQ(calls.List().size(), 2u);
    EXPECT_EQ(calls.List()[1]["op"], "LaunchReviewFlow");
}

TEST_F(InAppReviewFlowTest, WithoutInformationTheLaunchShowsNothing) {
    Clears(10);  // too few for the request at the start
    Start("Level_7");
    // With 10 clears no request is made and playReviewInfo stays empty. At 12 the conditions for
    // the launch hold, yet there is nothing to launch with; the empty call list shows that the
    // service was reached neither time.
    flow.RequestWhenDue(ball());
    Clears(12);
    world.settings().SetFloat(keys::kTermOfInterstitialAd, 10);
    flow.LaunchWhenDue(ball(), &ball());
    world.RunFrames(2);
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(calls.List().empty());
}

// A service whose every request ends with an error, as a phone without the store would.
class FailingReview final : public ReviewService {
public:
    std::shared_ptr<ReviewRequestOperation> RequestReviewFlow() override {
        // Error and information are both set, so the test notices a flow that keeps the
        // information without looking at the error.
        return std::make_shared<ReviewRequestOperation>(
            ReviewRequestOperation{true, ReviewErrorCode::ServiceUnavailable, ReviewInfo{7}});
    }
    std::shared_ptr<ReviewLaunchOperation> LaunchReviewFlow(ReviewInfo) override {
        ++launches;
        return std::make_shared<ReviewLaunchOperation>(ReviewLaunchOperation{true, {}});
    }
    int launches = 0;
};

TEST_F(InAppReviewFlowTest, AFailedRequestKeepsNoInformationAndLaunchesNothing) {
    // Twelve clears satisfy both the request and the launch, which leaves the error as the reason
    // nothing is launched.
    Clears(12);
    Start("Level_7");
    FailingReview failing;
    // Has to be in place before RequestWhenDue, because the flow takes its service from the run.
    world.engine().run().review = &failing;
    flow.RequestWhenDue(ball());
    world.RunFrames(1);
    EXPECT_EQ(flow.reviewManager, &failing);
    EXPECT_FALSE(flow.playReviewInfo) << "an answer with an error brings nothing";
    world.settings().SetFloat(keys::kTermOfInterstitialAd, 10);
    flow.LaunchWhenDue(ball(), &ball());
    world.RunFrames(1);
    EXPECT_EQ(failing.launches, 0);
}

}  // namespace
}  // namespace deflect

/*
 * Checks the emulated review service's two steps: a request hands out a ReviewInfo, and a launch
 * with it opens a rating panel that stays until a button or CloseReview takes it away. Both calls
 * return an object whose isDone and error are filled in at a frame's end, so the tests run a frame
 * before reading them. A second fixture repeats the calls on a desktop platform, where both are
 * refused.
 */
#include "platform/emulated/emulated_review.h"

#include <gtest/gtest.h>

#include "platform/automation/service_calls.h"
#include "platform/ui/button.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {

Config OnPlatform(const char* platform) {
    Config config;
    config.platform = platform;
    return config;
}

class EmulatedReviewTest : public ::testing::Test {
protected:
    explicit EmulatedReviewTest(const char* platform = "android")
        : world(OnPlatform(platform)), review(world.engine(), world.services().answers(), calls) {
        // The scene has no objects of its own, so a ReviewOverlay found later was put there by the
        // review.
        world.WriteScene("Screen", {{"objects", nlohmann::json::array()}});
        world.Start("Screen");
    }
    ReviewInfo RequestedInfo() {
        const auto request = review.RequestReviewFlow();
        EXPECT_FALSE(request->isDone) << "answers come at the frame's end";
        world.RunFrames(1);
        EXPECT_TRUE(request->isDone);
        EXPECT_EQ(request->error, ReviewErrorCode::NoError);
        return request->result.value_or(ReviewInfo{});
    }
    bool PanelShown() { return world.engine().Find("ReviewOverlay") != nullptr; }

    // Declared in this order because review is built from the world's engine and from calls, and
    // must go before either of them does.
    testing::TestWorld world;
    ServiceCalls calls;
    EmulatedReview review;
};

TEST_F(EmulatedReviewTest, ALaunchShowsTheRatingPanelUntilTheyPickAStar) {
    const auto launch = review.LaunchReviewFlow(RequestedInfo());
    world.RunSeconds(5);
    EXPECT_TRUE(PanelShown());
    EXPECT_FALSE(launch->isDone);
    world.Get<Button>("BtReviewStar4").Click();
    // The click removes the panel at once, while the launch is answered only by the frame run
    // next.
    EXPECT_FALSE(PanelShown());
    world.RunFrames(1);
    EXPECT_TRUE(launch->isDone);
    EXPECT_EQ(launch->error, ReviewErrorCode::NoError);
    ASSERT_EQ(calls.List().size(), 2u);
    EXPECT_EQ(calls.List()[0]["op"], "RequestReviewFlow");
    EXPECT_EQ(calls.List()[1]["op"], "LaunchReviewFlow");
}

TEST_F(EmulatedReviewTest, NotNowClosesItToo) {
    review.LaunchReviewFlow(RequestedInfo());
    world.Get<Button>("BtReviewNotNow").Click();
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(review.CloseReview(5)) << "nothing left to close";
}

TEST_F(EmulatedReviewTest, InformationServesOneLaunchAndOnePanelShowsAtATime) {
    const ReviewInfo info = RequestedInfo();
    // A second, unspent info, so that the busy launch fails for the open panel and not for its
    // info.
    const ReviewInfo other = RequestedInfo();
    review.LaunchReviewFlow(info);
    const auto busy = review.LaunchReviewFlow(other);
    review.CloseReview(3);
    const auto reused = review.LaunchReviewFlow(info);
    const auto unknown = review.LaunchReviewFlow(ReviewInfo{999});
    world.RunFrames(1);
    EXPECT_EQ(busy->error, ReviewErrorCode::AlreadyShowing);
    EXPECT_EQ(reused->error, ReviewErrorCode::InvalidRequest);
    EXPECT_EQ(unknown->error, ReviewErrorCode::InvalidRequest);
    EXPECT_FALSE(PanelShown());
}

class DesktopReviewTest : public EmulatedReviewTest {
protected:
    DesktopReviewTest() : EmulatedReviewTest("desktop") {}
};

TEST_F(DesktopReviewTest, OffAndroidThereIsNoService) {
    const auto request = review.RequestReviewFlow();
    // No request succeeded here, so this info was never handed out; ServiceUnavailable instead of
    // InvalidRequest shows that the platform is judged first.
    const auto launch = review.LaunchReviewFlow(ReviewInfo{1});
    world.RunFrames(1);
    EXPECT_EQ(request->error, ReviewErrorCode::ServiceUnavailable);
    EXPECT_FALSE(request->result);
    EXPECT_EQ(launch->error, ReviewErrorCode::ServiceUnavailable);
    EXPECT_FALSE(PanelShown());
}

}  // namespace
}  // namespace deflect

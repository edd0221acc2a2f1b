#include "platform/emulated/emulated_review.h"

#include <string>

#include "platform/automation/service_calls.h"
#include "platform/emulated/overlay_widgets.h"
#include "platform/engine/engine.h"
#include "platform/log/trace.h"
#include "platform/services/frame_queue.h"

namespace deflect {
namespace {
constexpr Color kDim{0, 0, 0, 0.45f};
constexpr Color kCard{0.16f, 0.17f, 0.2f, 1};
constexpr Vec2 kCardCenter{640, 360};
constexpr Vec2 kStarSize{64, 64};
constexpr float kStarGap = 80;

GameObject& BuildReviewPanel(Engine& engine, EmulatedReview& review) {
    GameObject& panel =
        AddOverlayPanel(engine, nullptr, "ReviewOverlay", {640, 360}, {1280, 720}, kDim);
    GameObject& card =
        AddOverlayPanel(engine, &panel, "ReviewCard", kCardCenter, {560, 300}, kCard);
    AddOverlayLabel(engine, card, "ReviewTitle", "Enjoying deflect?", {640, 460}, {520, 50}, 36);
    AddOverlayLabel(engine, card, "ReviewPrompt", "Tap a star to rate it on the store.", {640, 415},
                    {520, 36}, 24);
    for (int star = 1; star <= EmulatedReview::kStars; ++star) {
        // Star 3 sits on the card's centre: star 1 lands at 640 - 2 * 80 = 480 and star 5 at 800,
        // with 16 pixels between neighbours.
        const float x = kCardCenter.x + (star - 3) * kStarGap;
        AddOverlayButton(engine, card, "BtReviewStar" + std::to_string(star), std::to_string(star),
                         {x, 350}, kStarSize, [&review, star] { review.CloseReview(star); });
    }
    AddOverlayButton(engine, card, "BtReviewNotNow", "Not now", {640, 260}, {200, 56},
                     [&review] { review.CloseReview(0); });
    return panel;
}
}  // namespace

EmulatedReview::EmulatedReview(Engine& engine, FrameQueue& answers, ServiceCalls& calls)
    : engine_(engine),
      answers_(answers),
      calls_(calls),
      available_(engine.config().platform == "android"),
      overlay_(engine, ServiceOverlay::Covers::WholeScreen) {}

EmulatedReview::~EmulatedReview() = default;

std::shared_ptr<ReviewRequestOperation> EmulatedReview::RequestReviewFlow() {
    calls_.Record({{"op", "RequestReviewFlow"}});
    auto request = std::make_shared<ReviewRequestOperation>();
    std::optional<ReviewInfo> info;
    if (available_) {
        // The id counts as unused from here on, before the answer is delivered. Off Android info
        // stays empty, which the queued call turns into ServiceUnavailable.
        info = ReviewInfo{nextInfo_++};
        unusedInfos_.insert(info->id);
    }
    answers_.Post([request, info] {
        request->error = info ? ReviewErrorCode::NoError : ReviewErrorCode::ServiceUnavailable;
        request->result = info;
        request->isDone = true;
        Trace::Emit("review-answer",
                    {{"op", "RequestReviewFlow"}, {"error", ReviewErrorName(request->error)}});
    });
    return request;
}

std::shared_ptr<ReviewLaunchOperation> EmulatedReview::LaunchReviewFlow(ReviewInfo info) {
    calls_.Record({{"op", "LaunchReviewFlow"}, {"info", info.id}});
    auto launch = std::make_shared<ReviewLaunchOperation>();
    if (!available_) {
        Finish(launch, ReviewErrorCode::ServiceUnavailable);
    } else if (open_) {
        // Tested before the id is erased, so a launch refused because a panel is open does not use
        // up its id.
        Finish(launch, ReviewErrorCode::AlreadyShowing);
    } else if (unusedInfos_.erase(info.id) == 0) {
        Finish(launch, ReviewErrorCode::InvalidRequest);
    } else {
        open_ = launch;
        // The overlay keeps this builder and calls it again for every rebuild, so it must make a
        // whole new panel each time.
        overlay_.Open(
            [this](Engine& engine) -> GameObject& { return BuildReviewPanel(engine, *this); });
    }
    return launch;
}

bool EmulatedReview::CloseReview(int stars) {
    if (!open_) return false;
    Trace::Emit("review-closed", {{"stars", stars}});
    overlay_.Close();
    // Emptying open_ here makes a second press return false and lets a new launch start. The star
    // count goes to the trace only: the operation ends with NoError even for "Not now".
    Finish(std::exchange(open_, nullptr), ReviewErrorCode::NoError);
    return true;
}

void EmulatedReview::Finish(std::shared_ptr<ReviewLaunchOperation> launch, ReviewErrorCode error) {
    // The queued call shares ownership, so the operation lives until it is answered even if the
    // caller has dropped it.
    answers_.Post([launch = std::move(launch), error] {
        launch->error = error;
        launch->isDone = true;
        Trace::Emit("review-answer",
                    {{"op", "LaunchReviewFlow"}, {"error", ReviewErrorName(error)}});
    });
}

}  // namespace deflect

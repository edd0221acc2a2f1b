#pragma once
// The review service of the emulated phone. A request answers with fresh review information; a
// launch with it shows a small rating panel ("ReviewOverlay") until the player, or a script's
// click, picks a star ("BtReviewStar1" to "BtReviewStar5") or "BtReviewNotNow". Off Android
// there is no service: every operation ends with ServiceUnavailable. Every call is recorded;
// every answer is queued for the frame thread.

#include <cstdint>
#include <memory>
#include <set>

#include "platform/emulated/service_overlay.h"
#include "platform/services/review.h"

namespace deflect {

class Engine;
class FrameQueue;
class ServiceCalls;

class EmulatedReview final : public ReviewService {
public:
    static constexpr int kStars = 5;

    // Must not outlive the engine; the panel it shows is the engine's objects.
    EmulatedReview(Engine& engine, FrameQueue& answers, ServiceCalls& calls);
    ~EmulatedReview() override;

    std::shared_ptr<ReviewRequestOperation> RequestReviewFlow() override;
    std::shared_ptr<ReviewLaunchOperation> LaunchReviewFlow(ReviewInfo info) override;

    // Closes the rating panel as the player would: 1 to 5 stars, or 0 for "not now". False when
    // no panel is open.
    bool CloseReview(int stars);
    bool ReviewOnScreen() const { return open_ != nullptr; }

private:
    void Finish(std::shared_ptr<ReviewLaunchOperation> launch, ReviewErrorCode error);

    Engine& engine_;
    FrameQueue& answers_;
    ServiceCalls& calls_;
    bool available_;
    uint64_t nextInfo_ = 1;
    std::set<uint64_t> unusedInfos_;
    std::shared_ptr<ReviewLaunchOperation> open_;
    ServiceOverlay overlay_;
};

}  // namespace deflect

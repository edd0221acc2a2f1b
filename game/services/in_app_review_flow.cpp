/*
 * Prompts for a review in two sequences started on a host component: one fetches the review
 * information in advance, the other launches the screen with it. They share reviewManager and
 * playReviewInfo, so the flow object must outlive both sequences. The static checks decide whether
 * each may start.
 */
#include "game/services/in_app_review_flow.h"

#include <functional>

#include "content/scenes.h"
#include "game/ball/player.h"
#include "game/rules/settings_keys.h"
#include "game/services/interstitial_pacing.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/settings/settings_store.h"

namespace deflect {
bool InAppReviewFlow::RequestDue(Engine& engine) {
    SettingsStore& settings = engine.settings();
    // A level started with the count at 11 makes the request; the launch needs 12 by the time the
    // level is left.
    return engine.app().HasReviewPrompt() && settings.HasKey(keys::kTheCountOfClear) &&
           settings.GetInt(keys::kTheCountOfClear, 0) >= kClearsToRequest;
}

bool InAppReviewFlow::LaunchDue(Engine& engine, const Player* ball) {
    if (engine.ActiveScene().name == scenes::kSurvivalModeScene) return false;
    // The read-only test matters: IsTimeToShowInterstitialAd would reset the counter here and the
    // due interstitial would be lost.
    if (IsInterstitialAdDue(engine.settings())) return false;
    if (!ball || ball->ReturnGrade() != "A") return false;
    return engine.app().HasReviewPrompt() &&
           engine.settings().GetInt(keys::kTheCountOfClear, 0) >= kClearsToLaunch;
}

Sequence InAppReviewFlow::RequestInAppReviewFlow(Engine& engine) {
    reviewManager = engine.run().review;
    if (!reviewManager) co_return;
    const auto request = reviewManager->RequestReviewFlow();
    // The request lives in the coroutine's frame, so this reference stays valid while the sequence
    // is suspended.
    const std::function<bool()> answered = [&request] { return request->isDone; };
    co_await WaitUntil(answered);
    // An error leaves any information from an earlier request in place.
    if (request->error == ReviewErrorCode::NoError) playReviewInfo = request->result;
}

Sequence InAppReviewFlow::LauchInAppReviewFlowWhenClear() {
    if (reviewManager && playReviewInfo) {
        const auto launch = reviewManager->LaunchReviewFlow(*playReviewInfo);
        const std::function<bool()> closed = [&launch] { return launch->isDone; };
        co_await WaitUntil(closed);
    }
    // Also reached when nothing was launched; the next launch needs a new request.
    playReviewInfo.reset();
}

void InAppReviewFlow::RequestWhenDue(Component& host) {
    if (RequestDue(host.engine())) host.StartSequence(RequestInAppReviewFlow(host.engine()));
}

void InAppReviewFlow::LaunchWhenDue(Component& host, const Player* ball) {
    if (LaunchDue(host.engine(), ball)) host.StartSequence(LauchInAppReviewFlowWhenClear());
}

}  // namespace deflect

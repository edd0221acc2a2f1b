#pragma once
// The in-app review prompt. After enough clears, a player leaving a level cleared with grade A is
// asked to rate the game: the level's start asks the review service for its information in
// advance, and leaving the cleared level launches the review screen with it. The level screen
// controller holds one flow (the front-end controller carries one too) and calls it under its own
// operation names.

#include <cstdint>
#include <optional>

#include "platform/engine/sequence.h"
#include "platform/services/review.h"

namespace deflect {

class Component;
class Engine;
class Player;

class InAppReviewFlow {
public:
    static constexpr int32_t kClearsToRequest = 11;
    static constexpr int32_t kClearsToLaunch = 12;

    // The client of the last request, and the information it brought; none again after a launch.
    ReviewService* reviewManager = nullptr;
    std::optional<ReviewInfo> playReviewInfo;

    // A level scene's start requests on Android once "TheCountOfClear" holds 11 or more.
    static bool RequestDue(Engine& engine);
    // Leaving a cleared level launches outside survival, while no interstitial is due (asking
    // changes nothing), for grade A of the ball, on Android, after 12 clears.
    static bool LaunchDue(Engine& engine, const Player* ball);

    // The request step: asks the run's review service, waits, keeps the information when the
    // answer has no error.
    Sequence RequestInAppReviewFlow(Engine& engine);
    // The launch step: shows the review screen with the kept information (nothing without any),
    // waits until it is done, then forgets the information whatever the outcome.
    Sequence LauchInAppReviewFlowWhenClear();

    // Each check, then its step as a sequence on the host's object.
    void RequestWhenDue(Component& host);
    void LaunchWhenDue(Component& host, const Player* ball);
};

}  // namespace deflect

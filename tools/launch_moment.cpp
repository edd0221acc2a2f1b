/*
 * Steps a fresh run until its ball is alive, has gravity and the world can be captured, then hands
 * back that snapshot with the launch time. On the way it looks for the how-to-play panel's OK and
 * clicks it through a one-line script, which the run follows from its next step.
 */
#include "tools/launch_moment.h"

#include <stdexcept>

#include <fmt/format.h>

#include "game/ball/player.h"
#include "game/level_screen/panel_how_to_play.h"
#include "platform/automation/script.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "tools/level_run.h"
#include "tools/solver/drag.h"

namespace deflect {
namespace {

// How long a level may take to put its ball in play, in frames.
constexpr long kMostFramesToSettle = 600;

// The how-to-play panel's OK, as a script line for the coming frame; empty without the panel.
std::optional<std::string> OpeningPanelClick(LevelRun& run) {
    if (!run.engine().Find(PanelHowToPlay::kObjectName)) return std::nullopt;
    for (GameObject* object : run.engine().Objects()) {
        const auto* button = object->GetComponent<Button>();
        if (!button || !button->Interactable() || !object->ActiveInHierarchy() ||
            !button->onClick.text.ends_with(".OnOffPanelHowToPlay"))
            continue;
        return fmt::format("at {} click {}", LineTime(run.NextFrame()), object->Name());
    }
    // The panel can be there before its button takes clicks; with nothing returned, the caller
    // asks again on the next frame.
    return std::nullopt;
}

}  // namespace

LaunchMoment SettleAfterLaunch(LevelRun& run) {
    std::vector<std::string> opening;
    std::optional<double> launchedAt;
    for (long waited = 0;; ++waited) {
        // Throws at waited = 601, once 601 frames have run without a snapshot.
        if (waited > kMostFramesToSettle)
            throw std::runtime_error(run.sceneName() + ": the ball is not in play after " +
                                     std::to_string(waited) + " frames");
        if (opening.empty()) {
            if (auto click = OpeningPanelClick(run)) {
                opening.push_back(*click);
                run.Follow(ParseScript(*click, "opening"));
            }
        }
        const Player* ball = run.ball();
        if (ball && ball->isGravityExistent && ball->isPlayerAlive) {
            // Kept from the first frame in play: Capture may give nothing for some frames more, so
            // the launch can lie earlier than the snapshot.
            if (!launchedAt) launchedAt = run.engine().time().time;
            if (auto world = WorldSnapshot::Capture(run.engine()))
                return {std::move(*world), std::move(opening), *launchedAt};
        }
        run.Step();
    }
}

}  // namespace deflect

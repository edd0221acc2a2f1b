/*
 * Turns a press on one of a level's panels into a scene change. Leave picks a row of a constant
 * table by the exit's value, posts telemetry in a sequence of its own, then starts Run, which
 * reads the row step by step and ends by loading a scene. The ways out differ only in the row's
 * data and in the survival cases that Run and Leave test for. They share the time scale, the
 * player's state and the stored settings with the pause code and the UI manager, so the order of
 * the steps matters.
 */
#include "game/level_screen/level_exits.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "content/scenes.h"
#include "game/ball/player.h"
#include "game/level_screen/ui_manager.h"
#include "game/rules/settings_keys.h"
#include "game/rules/stored_count.h"
#include "game/services/telemetry.h"
#include "platform/engine/engine.h"
#include "platform/settings/settings_store.h"

namespace deflect {
namespace {
// Picks the buttons to disable and, in survival, marks a death, which Leave and Run treat apart.
enum class Panel { Clear, Death, Pause };
enum class Destination { ThisLevel, StageSelect, NextLevel };

// Four counted restarts add exactly 1, as 0.25 has an exact float form and the sum gathers no
// rounding error.
constexpr float kCounterPerRestart = 0.25f;
// A panel's transition time; the next level's is longer.
constexpr float kTransition = 0.4f;
// Split in halves around the release of the assets, so the way to the next level waits 1 second,
// and 5 more after an interstitial.
constexpr float kNextLevelTransition = 1;
// Run compares with this exact value, so a route without an interstitial must use the constant and
// not another negative number.
constexpr double kNoInterstitial = -1;
}  // namespace

// One row of the table. It holds no state of a running exit, so a row can serve one level after
// another.
struct LevelExits::Route {
    Panel panel;
    // A pointer to a member rather than an object: the table is built before a UIManager exists,
    // and Run applies it to its own ui_.
    ObjectRef UIManager::*loadingCircle;
    Destination to;
    std::optional<TelemetryEvent> telemetry;
    // Set for the pause panel's routes, which leave while the ball is still in play.
    bool stopsBall;
    // Before the assets are released; the clear panel runs the review check after it.
    double waitFirst;
    bool reviews;
    // Set for the three retries; Run still leaves out a retry after a survival death.
    bool countsTowardsInterstitial;
    // Applies to every route, and comes before an interstitial is offered.
    double waitAfterRelease;
    // After an interstitial this route offered has shown; none is offered when negative.
    double waitAfterInterstitial;
};

namespace {
// In the order of LevelExit.
const std::array<LevelExits::Route, 7> kRoutes = {{
    {.panel = Panel::Clear,
     .loadingCircle = &UIManager::loadingCircleBtRetryOfPanelClear,
     .to = Destination::ThisLevel,
     .telemetry = TelemetryEvent::Retry,
     .stopsBall = false,
     .waitFirst = 0.5 * kTransition,
     .reviews = true,
     .countsTowardsInterstitial = true,
     .waitAfterRelease = 0.5 * kTransition,
     .waitAfterInterstitial = kTransition},
    {.panel = Panel::Clear,
     .loadingCircle = &UIManager::loadingCircleBtLevelSelectOfPanelClear,
     .to = Destination::StageSelect,
     .telemetry = std::nullopt,
     .stopsBall = false,
     .waitFirst = 0.5 * kTransition,
     .reviews = true,
     .countsTowardsInterstitial = false,
     .waitAfterRelease = 0.5 * kTransition,
     .waitAfterInterstitial = kNoInterstitial},
    {.panel = Panel::Clear,
     .loadingCircle = &UIManager::loadingCircleBtGoToNextLevelOfPanelClear,
     .to = Destination::NextLevel,
     .telemetry = TelemetryEvent::NextLevel,
     .stopsBall = false,
     .waitFirst = 0.5 * kNextLevelTransition,
     .reviews = true,
     .countsTowardsInterstitial = false,
     .waitAfterRelease = 0.5 * kNextLevelTransition,
     .waitAfterInterstitial = 5 * kNextLevelTransition},
    {.panel = Panel::Death,
     .loadingCircle = &UIManager::loadingCircleBtRetryOfPanelDeath,
     .to = Destination::ThisLevel,
     .telemetry = TelemetryEvent::Retry,
     .stopsBall = false,
     .waitFirst = 0,
     .reviews = false,
     .countsTowardsInterstitial = true,
     .waitAfterRelease = kTransition,
     .waitAfterInterstitial = kTransition},
    {.panel = Panel::Death,
     .loadingCircle = &UIManager::loadingCircleBtLevelSelectOfPanelDeath,
     .to = Destination::StageSelect,
     .telemetry = std::nullopt,
     .stopsBall = false,
     .waitFirst = 0,
     .reviews = false,
     .countsTowardsInterstitial = false,
     .waitAfterRelease = kTransition,
     .waitAfterInterstitial = kNoInterstitial},
    {.panel = Panel::Pause,
     .loadingCircle = &UIManager::loadingCircleBtRetryOfPanelPause,
     .to = Destination::ThisLevel,
     .telemetry = TelemetryEvent::Retry,
     .stopsBall = true,
     .waitFirst = 0,
     .reviews = false,
     .countsTowardsInterstitial = true,
     .waitAfterRelease = 2 * kTransition / 3,
     .waitAfterInterstitial = kTransition},
    {.panel = Panel::Pause,
     .loadingCircle = &UIManager::loadingCircleBtExitLevelOfPanelPause,
     .to = Destination::StageSelect,
     .telemetry = std::nullopt,
     .stopsBall = true,
     .waitFirst = 0,
     .reviews = false,
     .countsTowardsInterstitial = false,
     .waitAfterRelease = kTransition,
     .waitAfterInterstitial = kNoInterstitial},
}};

// The panel's three buttons, disabled while its way out runs.
std::array<Button*, 3> PanelButtons(const UIManager& ui, Panel panel) {
    // The order within a row does not matter, since Run treats the three alike. An entry may be
    // null where the scene sets no button, and Run skips it.
    switch (panel) {
        case Panel::Clear:
            return {ui.btRetryOfPanelClear.component, ui.btLevelSelectOfPanelClear.component,
                    ui.btGoToNextLevelOfPanelClear.component};
        case Panel::Death:
            return {ui.btRetryOfPanelDeath.component, ui.btLevelSelectOfPanelDeath.component,
                    ui.btWantSkipOnDeathPanel.component};
        case Panel::Pause:
            return {ui.btRestartOfPanelPause.component, ui.btExitLevelOfPanelPause.component,
                    ui.btResumeOfPanelPause.component};
    }
    // Reached by no named Panel value; the array it returns holds null pointers, which Run skips.
    return {};
}
}  // namespace

// The exit's value is the index into the table: RetryFromPause is 5 and takes the sixth row. A new
// exit needs its row at the same position, and the array's size raised.
void LevelExits::Leave(LevelExit exit) {
    const Route& route = kRoutes[static_cast<size_t>(exit)];
    // A survival death has added to the counter already, and posts no retry.
    const bool survivalDeath = ui_.isSurvivalMode && route.panel == Panel::Death;
    // Started apart from Run, so the way out does not wait for the post to finish.
    if (route.telemetry && !survivalDeath)
        ui_.StartSequence(SendToSpreadSheet(ui_.engine(), ui_.LevelRow(), *route.telemetry));
    ui_.StartSequence(Run(route));
}

// The route is held by reference across the waits, which works because the table lasts as long as
// the program. A route passed from a local variable would be gone after the first co_await.
Sequence LevelExits::Run(const Route& route) {
    Engine& engine = ui_.engine();
    const bool survivalDeath = ui_.isSurvivalMode && route.panel == Panel::Death;
    if (route.stopsBall) StopBall();
    // Done before the first wait, so a second press during the waits cannot start another way out.
    for (Button* button : PanelButtons(ui_, route.panel))
        if (button) button->interactable = false;
    if (const ObjectRef& circle = ui_.*route.loadingCircle) circle->SetActive(true);

    // A retry from the clear panel waits 0.2 s here and 0.2 s after the release, 0.4 s in all; the
    // death and pause routes have 0 and go straight on.
    if (route.waitFirst > 0) co_await WaitRealtime(route.waitFirst);
    if (route.reviews)
        ui_.review.LaunchWhenDue(
            ui_, ui_.playerReference ? ui_.playerReference->GetComponent<Player>() : nullptr);
    engine.app().ReleaseUnusedAssets();
    // A survival retry from the pause panel does count, as only the death panel makes a
    // survivalDeath.
    if (route.countsTowardsInterstitial && !survivalDeath) {
        SettingsStore& settings = engine.settings();
        settings.SetFloat(keys::kInterstitialAdCount,
                          settings.GetFloat(keys::kInterstitialAdCount) + kCounterPerRestart);
    }
    co_await WaitRealtime(route.waitAfterRelease);
    // The sentinel is tested first, so a route without an interstitial does not ask for one; the
    // extra wait follows only if one was shown.
    if (route.waitAfterInterstitial != kNoInterstitial &&
        AdMobManager::ShowInterstitialAd(engine, ui_.adMobManager.component))
        co_await WaitRealtime(route.waitAfterInterstitial);
    // Survival's retry from its death panel takes one more transition.
    if (survivalDeath && route.to == Destination::ThisLevel) co_await WaitRealtime(kTransition);

    switch (route.to) {
        case Destination::ThisLevel:
            Reload();
            break;
        case Destination::StageSelect:
            GoToStageSelect();
            break;
        case Destination::NextLevel:
            GoToNextLevel();
            break;
    }
}

// Bypasses Leave and Run: no telemetry, no step of the interstitial counter and no waits.
void LevelExits::RawRestartThisScene() {
    ui_.engine().app().ReleaseUnusedAssets();
    Reload();
}

void LevelExits::StopBall() {
    if (Player* player =
            ui_.playerReference ? ui_.playerReference->GetComponent<Player>() : nullptr) {
        // The speed is cleared before the time scale returns to 1, or the ball would fly on behind
        // the panel during the waits. With gravity off, the back key and the pause button are also
        // refused until the scene changes.
        player->speedVector = Vec3{};
        player->isGravityExistent = false;
    }
    // The pause panel holds the scale at 0, and GoToStageSelect does not set it, so leaving from
    // the pause panel relies on this reset.
    ui_.engine().time().timeScale = 1;
}

// The scale goes back to 1 first; UIManager::OnCreate then applies the difficulty's own, and 1
// stays if the stored difficulty names none.
void LevelExits::Reload() {
    Engine& engine = ui_.engine();
    engine.time().timeScale = 1;
    engine.LoadScene(engine.ActiveScene().name);
}

// The stage select opens on the third of its levels that holds this one.
void LevelExits::GoToStageSelect() {
    // Levels 1 to 10 give 0, 11 to 20 give 1, 21 to 30 give 2. A scene without a level number has
    // n = 0 and leaves the stored position as it was.
    const int32_t n = ui_.Level();
    if (n >= 1 && n <= ui_.theNumberOfStages)
        ui_.engine().settings().SetInt(keys::kStageSelectInitialPosX, (n - 1) / 10);
    ui_.engine().LoadScene(scenes::kStageSelectScene);
}

// Builds the scene's name from the number, so level 10 leads to Level_11; the caller must be sure
// that such a scene exists. The stored position is stepped on from its last value here, not worked
// out from n as in GoToStageSelect.
void LevelExits::GoToNextLevel() {
    const int32_t n = ui_.Level();
    SettingsStore& settings = ui_.engine().settings();
    // The next third of the stage select holds the level after a tenth.
    if (n % 10 == 0)
        settings.SetInt(keys::kStageSelectInitialPosX,
                        CountedOnce(settings.GetInt(keys::kStageSelectInitialPosX)));
    ui_.engine().LoadScene("Level_" + std::to_string(n + 1));
}

}  // namespace deflect

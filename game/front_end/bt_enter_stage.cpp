/*
 * Turns a press on a level's entrance into a scene change. The object's name yields the scene
 * name, which is used twice: as a level number for telemetry and as the scene to load. The press
 * starts two separate sequences, so entering the level does not wait for the telemetry to finish.
 */
#include "game/front_end/bt_enter_stage.h"

#include <memory>
#include <string>

#include "game/front_end/ui_not_stage.h"
#include "game/rules/level_number.h"
#include "game/services/telemetry.h"
#include "platform/engine/engine.h"

namespace deflect {

namespace {}

// With "BtGoTo:Level_12:b" the first colon is at 6, the rest is "Level_12:b" and its colon at 8
// cuts it to "Level_12". Without a second colon the whole rest is taken. The result is a view into
// objectName and is valid only as long as that text.
std::string_view EntranceSceneName(std::string_view objectName) {
    const size_t colon = objectName.find(':');
    if (colon == std::string_view::npos) return {};
    const std::string_view rest = objectName.substr(colon + 1);
    return rest.substr(0, rest.find(':'));
}

void BtEnterStage::BtGoToStage() {
    const std::string_view scene = EntranceSceneName(gameObject().Name());
    StartSequence(SendToSpreadSheet(engine(), std::string(LevelNumberText(scene)),
                                    TelemetryEvent::LevelEntry));
    StartSequence(GoToThisStageAfterWaiting(kSecondsBeforeEntering));
}

// Real-time waits: the level takes over no earlier than the wait after the press, whatever the
// time scale, and only once its load is done.
Sequence BtEnterStage::GoToThisStageAfterWaiting(float timeToWait) {
    if (uiNotStageScriptReference && uiNotStageScriptReference->panelLoadingBasicLevel)
        uiNotStageScriptReference->panelLoadingBasicLevel->SetActive(true);
    const std::shared_ptr<SceneLoad> load =
        engine().LoadSceneInBackground(std::string(EntranceSceneName(gameObject().Name())));
    // Held back until the waits below are over; otherwise a quick load could take over before
    // them.
    load->allowSceneActivation = false;
    engine().app().ReleaseUnusedAssets();
    co_await WaitRealtime(timeToWait);
    // The second wait happens only when the call reports true: 0.8 s without an ad, 1.6 s with
    // one.
    if (AdMobManager::ShowInterstitialAd(engine(), adMobManager.component))
        co_await WaitRealtime(timeToWait);
    load->allowSceneActivation = true;
}

void BtEnterStage::VisitFields(FieldVisitor& visitor) {
    visitor.State("adMobManager", adMobManager);
    visitor.Setting("uiNotStageScriptReference", uiNotStageScriptReference);
}

void BtEnterStage::DeclareMethods(MethodList& methods) {
    methods.Add("BtGoToStage", [this] { BtGoToStage(); });
}

}  // namespace deflect

#pragma once
// A level's entrance on the stage select. Its object name carries its target ("BtGoTo:Level_12");
// a press posts the entry, shows the loading panel and loads the level in the background, offers
// an interstitial, and only then lets the level take over.

#include <string_view>

#include "game/services/ad_mob_manager.h"
#include "platform/engine/component.h"

namespace deflect {

class UINotStage;

class BtEnterStage final : public Component {
    DEFLECT_COMPONENT(BtEnterStage)
public:
    static constexpr float kSecondsBeforeEntering = 0.8f;

    // Scene settings, and the state kept beside them.
    ComponentRef<AdMobManager> adMobManager;
    ComponentRef<UINotStage> uiNotStageScriptReference;

    void BtGoToStage();
    Sequence GoToThisStageAfterWaiting(float timeToWait);

    void VisitFields(FieldVisitor& visitor) override;
    void DeclareMethods(MethodList& methods) override;
};

// The scene an entrance leads to: its name between the first ":" and the next ("BtGoTo:Level_12"
// gives "Level_12"); empty without a ":".
std::string_view EntranceSceneName(std::string_view objectName);

}  // namespace deflect

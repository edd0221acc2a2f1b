/*
 * Seeds the stored difficulty when the component is created.
 */
#include "game/ball/game_inits.h"

#include "game/rules/settings_keys.h"
#include "platform/engine/engine.h"
#include "platform/settings/settings_store.h"

namespace deflect {

namespace {
constexpr int32_t kEasy = 2;
}

void GameInits::OnCreate() {
    SettingsStore& settings = engine().settings();
    // Testing for the key rather than its value keeps any choice already stored.
    if (!settings.HasKey(keys::kDifficulty)) settings.SetInt(keys::kDifficulty, kEasy);
}

}  // namespace deflect

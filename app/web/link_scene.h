#pragma once
// The scenes a link to the page may open. A link is anyone's to write, so outside the debug
// configuration it opens only what the stage select would open with the player's own progress:
// the front end's screens, the first level, every level the record or a skip has opened, and
// survival once a level is cleared.

#include <string_view>

namespace deflect {

class SettingsStore;

bool StageSelectOpens(SettingsStore& settings, std::string_view scene);

}  // namespace deflect

#pragma once
// The dump's "panels" list: the names of the active objects carrying a Panel, in scene order.

#include <nlohmann/json.hpp>

namespace deflect {

class Engine;

nlohmann::json ActivePanels(Engine& engine);

}  // namespace deflect

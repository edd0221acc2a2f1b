#pragma once
// The dump's "panels" list: the names of the active objects carrying a Panel, in scene order.

#include <nlohmann/json.hpp>

namespace deflect {

class Engine;

nlohmann::json ActivePanels(Engine& engine);
// Adds the section to every dump; done as a run's services start, and again by whoever removed
// it.
void AddPanelsSection();

}  // namespace deflect

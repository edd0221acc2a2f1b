/*
 * Filters the engine's object list in its own order; panels that share a name each add an entry,
 * and none gives an empty array.
 */
#include "platform/automation/panels_section.h"

#include "platform/engine/engine.h"
#include "platform/ui/panel.h"

namespace deflect {

nlohmann::json ActivePanels(Engine& engine) {
    nlohmann::json names = nlohmann::json::array();
    for (const GameObject* object : engine.Objects())
        if (object->ActiveInHierarchy() && object->GetComponent<Panel>())
            names.push_back(object->Name());
    return names;
}

}  // namespace deflect

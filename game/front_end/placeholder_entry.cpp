/*
 * Loads the scene named in sceneToEnter when its registered handler is called; the name is a
 * setting that starts as "Level_1".
 */
#include "game/front_end/placeholder_entry.h"

#include "platform/component_registry.h"
#include "platform/engine.h"

namespace deflect {

DEFLECT_REGISTER_COMPONENT(PlaceholderEntry);

void PlaceholderEntry::BtEnterLevel() {
    engine().LoadScene(sceneToEnter);
}

void PlaceholderEntry::VisitFields(FieldVisitor& v) {
    v.Setting("sceneToEnter", sceneToEnter);
}

void PlaceholderEntry::DeclareMethods(MethodList& m) {
    m.Add("BtEnterLevel", [this] { BtEnterLevel(); });
}

}  // namespace deflect

/*
 * Copies the stored progress record into the Text on the same object every frame, so changes show
 * by themselves; without a Text it does nothing.
 */
#include "game/rules/text_grade_string.h"

#include "game/rules/settings_keys.h"
#include "platform/component_registry.h"
#include "platform/engine.h"
#include "platform/settings_store.h"
#include "platform/ui/text.h"

namespace deflect {

DEFLECT_REGISTER_COMPONENT(TextGradeString);

void TextGradeString::OnFrame() {
    if (Text* text = gameObject().GetComponent<Text>())
        text->text = " !! " + engine().settings().GetString(keys::kSaveData);
}

}  // namespace deflect

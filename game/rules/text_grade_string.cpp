/*
 * Writes the stored progress record into the object's text in every frame, and does nothing
 * without a Text.
 */
#include "game/rules/text_grade_string.h"

#include "game/rules/settings_keys.h"
#include "platform/engine/engine.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/text.h"

namespace deflect {

void TextGradeString::OnFrame() {
    if (Text* text = gameObject().GetComponent<Text>())
        text->text = " !! " + engine().settings().GetString(keys::kSaveData);
}

}  // namespace deflect

#pragma once
// The screens' small steps on scene references that a scene may leave unset: showing and hiding
// an object, a panel toggle with the open flag kept beside its panel, and setting a text.

#include <string>
#include <utility>

#include "platform/engine/fields.h"
#include "platform/engine/object.h"
#include "platform/ui/text.h"

namespace deflect {

inline void Show(const ObjectRef& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Shows the panel while its flag is false, hides it otherwise, then flips the flag.
inline void Toggle(const ObjectRef& panel, bool& open) {
    Show(panel, !open);
    open = !open;
}

inline void SetText(const ComponentRef<Text>& text, std::string value) {
    if (text) text->text = std::move(value);
}

}  // namespace deflect

#pragma once
// A text drawn in its object's UiRect.

#include <string>

#include "platform/engine/component.h"

namespace deflect {

class Text final : public Component {
    DEFLECT_COMPONENT(Text)
public:
    std::string text;
    float fontSize = 32;          // pixels on the reference surface
    Color color;
    std::string align = "center";  // left | center | right
    bool bold = false;

    void VisitFields(FieldVisitor& visitor) override;
};

}  // namespace deflect

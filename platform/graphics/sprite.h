#pragma once
// A world-space picture: a vector shape or an image, tinted by a colour whose alpha the game also
// uses to show and hide things, with an optional short label ("+3", "N") upright on it.

#include <string>

#include "platform/engine/component.h"

namespace deflect {

class Sprite final : public Component {
    DEFLECT_COMPONENT(Sprite)
public:
    // box | roundedBox | roundedOutline | circle | ring | triangle | star | spikedBox | polygon |
    // image
    std::string shape = "box";
    std::string image;          // assets/ path when shape is "image"
    Vec3 size{1, 1, 0};
    Color color;
    int32_t order = 0;          // higher draws on top
    // The alpha also fades every sprite below this object, so a picture made of pieces fades
    // as one.
    bool fadesChildren = false;
    std::string label;          // drawn in bold, half the sprite's height, fading with it
    Color labelColor{0, 0, 0, 1};

    // The colour to draw with: the own, its alpha faded by every sprite above that fades its
    // children.
    Color DrawnColor() const;

    void VisitFields(FieldVisitor& visitor) override;
};

}  // namespace deflect

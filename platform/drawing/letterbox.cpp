/*
 * Computes the scale and bars for an output size and maps points both ways between the two
 * surfaces.
 */
#include "platform/drawing/letterbox.h"

#include <algorithm>

#include "platform/ui/ui_rect.h"

namespace deflect {

Letterbox Letterbox::Fit(int outputWidth, int outputHeight) {
    Letterbox box;
    box.outputWidth = outputWidth;
    box.outputHeight = outputHeight;
    // The smaller ratio makes both sides fit: 1920x1200 gives 1.5 and 1.67, so 1.5, a height of
    // 1080 and bars of 60 above and below.
    box.scale =
        std::min(outputWidth / UiRect::kReferenceWidth, outputHeight / UiRect::kReferenceHeight);
    box.left = (outputWidth - box.Width()) * 0.5f;
    box.top = (outputHeight - box.Height()) * 0.5f;
    return box;
}

float Letterbox::Width() const {
    return UiRect::kReferenceWidth * scale;
}
float Letterbox::Height() const {
    return UiRect::kReferenceHeight * scale;
}

Vec2 Letterbox::ToOutput(Vec2 reference) const {
    return {left + reference.x * scale, top + (UiRect::kReferenceHeight - reference.y) * scale};
}

Vec2 Letterbox::ToReference(Vec2 output) const {
    // Undoes ToOutput step by step; scale must not be zero.
    return {(output.x - left) / scale, UiRect::kReferenceHeight - (output.y - top) / scale};
}

}  // namespace deflect

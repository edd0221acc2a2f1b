#pragma once
// The 1280x720 reference surface fitted into an output of any size: scaled uniformly, centred,
// with bars where the aspect ratios differ. The reference has y up, the output y down.

#include "platform/engine/math.h"

namespace deflect {

struct Letterbox {
    int outputWidth = 0, outputHeight = 0;
    float scale = 1;          // output pixels per reference pixel
    float left = 0, top = 0;  // output pixels of the reference's top-left corner

    static Letterbox Fit(int outputWidth, int outputHeight);

    Vec2 ToOutput(Vec2 reference) const;
    Vec2 ToReference(Vec2 output) const;
    // Width and height of the reference area in output pixels.
    float Width() const;
    float Height() const;
};

}  // namespace deflect

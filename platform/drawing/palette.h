#pragma once
// The colours the renderer itself chooses; scenes carry the rest. docs/rendering.md lists the
// whole palette the scenes draw from.

#include "platform/engine/math.h"

namespace deflect::palette {

inline constexpr Color kBars{0, 0, 0, 1};                    // outside the letterboxed screen
inline constexpr Color kNight{0.08f, 0.09f, 0.14f, 1};       // the sky behind every level
inline constexpr Color kMissing{0.85f, 0.2f, 0.85f, 0.85f};  // a picture that could not be read

}  // namespace deflect::palette

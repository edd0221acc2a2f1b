#pragma once
// The tints of the field mechanisms. Red is kept for what kills: the N field is orange, the S
// field blue, and each stands out from the sky as much as the other, also to a player with
// red-green colour blindness (docs/rendering.md).

#include "platform/engine/math.h"

namespace deflect::colors {

inline constexpr Color kMagnetN{0.95f, 0.62f, 0.22f, 0.2f};
inline constexpr Color kMagnetS{0.3f, 0.5f, 1.0f, 0.25f};
inline constexpr Color kTrafficRed{0.5566038f, 0.2599235f, 0.2599235f, 0.7647059f};
inline constexpr Color kTrafficGreen{0.3686275f, 0.5294118f, 0.4509804f, 0.7647059f};
inline constexpr Color kTrafficAmber{0.7843137f, 0.5625381f, 0.3137255f, 0.7647059f};

}  // namespace deflect::colors

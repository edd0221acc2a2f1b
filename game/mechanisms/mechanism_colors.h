#pragma once
// The tints of the field mechanisms, as the levels were painted.

#include "platform/math.h"

namespace deflect::colors {

inline constexpr Color kMagnetN{0.6132076f, 0.2169366f, 0.2169366f, 0.2196078f};
inline constexpr Color kMagnetS{0.04313726f, 0.09411765f, 0.227451f, 0.2196078f};
inline constexpr Color kTrafficRed{0.5566038f, 0.2599235f, 0.2599235f, 0.7647059f};
inline constexpr Color kTrafficGreen{0.3686275f, 0.5294118f, 0.4509804f, 0.7647059f};
inline constexpr Color kTrafficAmber{0.7843137f, 0.5625381f, 0.3137255f, 0.7647059f};

}  // namespace deflect::colors

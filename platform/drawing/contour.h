#pragma once
// A closed outline in output pixels; a shape may have several (a ring has its hole).

#include <vector>

#include "platform/engine/math.h"

namespace deflect {

using Contour = std::vector<Vec2>;

}  // namespace deflect

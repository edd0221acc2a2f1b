/*
 * Tests for the limit before adding, because signed overflow is undefined.
 */
#include "game/rules/stored_count.h"

#include <limits>

namespace deflect {

int32_t CountedOnce(int32_t count) {
    return count == std::numeric_limits<int32_t>::max() ? count : count + 1;
}

}  // namespace deflect

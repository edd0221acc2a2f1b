#pragma once
// Counts kept in the stored settings (clears, play-log lines) only ever grow by one. A count
// that has reached the largest whole number stays there: wrapping round to a negative count would
// undo everything that waits for the count to be large, for good.

#include <cstdint>

namespace deflect {

// count + 1, or count itself once it is the largest 32-bit value.
int32_t CountedOnce(int32_t count);

}  // namespace deflect

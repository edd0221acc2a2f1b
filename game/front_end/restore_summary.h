#pragma once
// What the restore's done panel says: what came back from the cloud and what it replaced, so a
// player who restored an older backup sees it at once (and can undo it).

#include <cstdint>
#include <string>

#include "game/front_end/restore_undo.h"
#include "platform/culture/culture.h"

namespace deflect {

// One line each for the levels cleared with their grades, the best score and the play log's
// length, each with the value it replaced; a play log whose read failed says it was kept.
std::string RestoreSummary(const ProgressValues& replaced, const ProgressValues& restored,
                           int32_t stages, const Culture& culture);

}  // namespace deflect

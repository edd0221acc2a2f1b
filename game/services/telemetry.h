#pragma once
// Telemetry: one form post per tracked action to the configured spreadsheet endpoint, sent in the
// background. Its outcome is never read; nothing in the game waits for it.

#include <string>

#include "platform/engine/sequence.h"

namespace deflect {

class Engine;

// Posts comColumn then comRow, and waits until the request completes or fails. Start it on the
// caller: StartSequence(SendToSpreadSheet(engine(), row, 7)).
Sequence SendToSpreadSheet(Engine& engine, std::string comRow, int comColumn);

}  // namespace deflect

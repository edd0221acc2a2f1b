#pragma once
// Telemetry: one form post per tracked action to the configured spreadsheet endpoint, sent in the
// background. Its outcome is never read; nothing in the game waits for it.

#include <string>

#include "content/telemetry_events.h"
#include "platform/engine/sequence.h"

namespace deflect {

class Engine;

// Posts the event's column then comRow, and waits until the request completes or fails. Start it
// on the caller: StartSequence(SendToSpreadSheet(engine(), row, TelemetryEvent::Death)).
Sequence SendToSpreadSheet(Engine& engine, std::string comRow, TelemetryEvent event);

}  // namespace deflect

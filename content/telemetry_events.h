#pragma once
// The actions telemetry posts, each by the spreadsheet column its post names ("comColumn"). The
// row ("comRow") is the level's number, or "1" for a change of difficulty.

namespace deflect {

enum class TelemetryEvent : int {
    LevelEntry = 2,
    Retry = 3,
    SkipRequest = 4,
    NextLevel = 5,
    Clear = 6,
    Death = 7,
    DifficultyChange = 12,
};

}  // namespace deflect

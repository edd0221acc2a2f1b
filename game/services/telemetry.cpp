#include "game/services/telemetry.h"

#include <functional>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/services/telemetry_poster.h"

namespace deflect {

Sequence SendToSpreadSheet(Engine& engine, std::string comRow, TelemetryEvent event) {
    TelemetryPoster* poster = engine.run().telemetry;
    if (!poster) co_return;
    // Shared with the poster: the post may outlive this sequence when its host goes away.
    auto over = std::make_shared<bool>(false);
    poster->Post({{"comColumn", std::to_string(static_cast<int>(event))}, {"comRow", comRow}},
                 [over] { *over = true; });
    const std::function<bool()> posted = [over] { return *over; };
    co_await WaitUntil(posted);
}

}  // namespace deflect

#pragma once
// The event trace: one JSON object per event as it happens (scene loaded, trigger, clear, death,
// stored-setting write, telemetry post, service call, log line). Silent unless a sink is set.

#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace deflect {

class Trace {
public:
    using Sink = std::function<void(const nlohmann::json& event)>;

    // Records {"event": type, ...fields}; fields must be a JSON object or null.
    static void Emit(std::string_view type, nlohmann::json fields = nullptr);
    static void SetSink(Sink sink);
    // Lets a hot path skip building an event nobody records.
    static bool Enabled();
};

}  // namespace deflect

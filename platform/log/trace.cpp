/*
 * Merges an event's type and fields into one JSON object and hands it to a single process-wide
 * sink.
 */
#include "platform/log/trace.h"

namespace deflect {
namespace {
Trace::Sink& CurrentSink() {
    static Trace::Sink sink;
    return sink;
}
}  // namespace

void Trace::Emit(std::string_view type, nlohmann::json fields) {
    const Sink& sink = CurrentSink();
    if (!sink) return;
    nlohmann::json event = nlohmann::json::object();
    event["event"] = type;
    // Null, the default, adds nothing; a field named "event" would replace the type.
    if (fields.is_object()) event.update(fields);
    sink(event);
}

void Trace::SetSink(Sink sink) { CurrentSink() = std::move(sink); }

bool Trace::Enabled() { return static_cast<bool>(CurrentSink()); }

}  // namespace deflect

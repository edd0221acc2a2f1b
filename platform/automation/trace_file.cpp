/*
 * Stamps every trace event with the clock's frame and time and writes it as one flushed JSON line.
 * Log lines share the stream: a log listener emits them as trace events, which come back through
 * the installed sink.
 */
#include "platform/automation/trace_file.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/log/log.h"
#include "platform/log/trace.h"

namespace deflect {
namespace {
// Real time adds up 1/60 steps; to the nanosecond, frame 150 reads as 2.5 seconds.
double Seconds(double value) {
    return std::round(value * 1e9) / 1e9;
}
}  // namespace

TraceFile::TraceFile(const std::filesystem::path& file, Clock clock)
    : out_(file, std::ios::binary | std::ios::trunc),
      clock_(std::move(clock)),
      open_(std::make_shared<bool>(true)) {
    if (!out_) throw std::runtime_error(fmt::format("cannot write the trace {}", file.string()));
    Trace::SetSink([this](const nlohmann::json& event) {
        nlohmann::json stamped = event;
        const TraceStamp stamp = clock_ ? clock_() : TraceStamp{};
        // An event that brings its own frame or realTime keeps it.
        if (!stamped.contains("frame")) stamped["frame"] = stamp.frame;
        if (!stamped.contains("realTime")) stamped["realTime"] = Seconds(stamp.realTime);
        out_ << stamped.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n'
             << std::flush;
    });
    // The listener outlives this object, so it holds only a weak pointer: once open_ is reset,
    // lock() yields null and the line is skipped.
    Log::AddListener([open = std::weak_ptr<bool>(open_)](const std::string& line) {
        if (open.lock()) Trace::Emit("log", {{"line", line}});
    });
}

TraceFile::~TraceFile() {
    Trace::SetSink(nullptr);
    open_.reset();
}

}  // namespace deflect

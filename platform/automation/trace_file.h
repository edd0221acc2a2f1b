#pragma once
// --trace FILE: every trace event, and every log line, as one JSON object per line, stamped with
// the frame and real time it happened at. Each line is flushed, so a crash keeps what came before.

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace deflect {

struct TraceStamp {
    long frame = 0;
    double realTime = 0;
};

class TraceFile {
public:
    using Clock = std::function<TraceStamp()>;

    // Installs the trace sink; throws std::runtime_error when the file cannot be opened.
    TraceFile(const std::filesystem::path& file, Clock clock);
    // Removes the sink; later events go nowhere.
    ~TraceFile();
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

private:
    std::ofstream out_;
    Clock clock_;
    // Log listeners cannot be removed; this tells ours that the file is gone.
    std::shared_ptr<bool> open_;
};

}  // namespace deflect

/*
 * Checks that a TraceFile writes emitted events and log lines as one JSON object per line, stamped
 * with the frame and time that its callback returns. It records only while it lives, so inner
 * blocks end a trace at a chosen point.
 */
#include "platform/automation/trace_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/log/trace.h"

namespace deflect {
namespace {
using nlohmann::json;

std::vector<json> ReadLines(const std::filesystem::path& file) {
    std::vector<json> lines;
    std::ifstream in(file);
    // A line cut short makes the parser throw, which fails the test.
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

class TraceFileTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Reset(); }
    void TearDown() override {
        Log::Reset();
        std::filesystem::remove(file);
    }
    // The process id keeps test processes that run side by side off each other's file.
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("deflect-trace-" + std::to_string(::getpid()) + ".jsonl");
    TraceStamp now{7, 0.125};
};

TEST_F(TraceFileTest, WritesStampedEventsAndLogLinesOnePerLine) {
    {
        TraceFile trace(file, [this] { return now; });
        Trace::Emit("scene-loaded", {{"scene", "Prototype1"}});
        // Readable at once: each line is flushed as it is written.
        EXPECT_EQ(ReadLines(file).size(), 1u);
        // The callback reads this member at each write, so the next line gets the new stamp.
        now = {8, 0.25};
        Log::Write("ball lost");
    }
    // The trace is gone by now, so neither of these may reach the file.
    Trace::Emit("after", nullptr);
    Log::Write("after");
    const std::vector<json> expected = {
        {{"event", "scene-loaded"}, {"scene", "Prototype1"}, {"frame", 7}, {"realTime", 0.125}},
        {{"event", "log"}, {"line", "ball lost"}, {"frame", 8}, {"realTime", 0.25}}};
    EXPECT_EQ(ReadLines(file), expected);
}

TEST_F(TraceFileTest, ASecondTraceDoesNotRepeatLogLines) {
    {
        // If this trace left its log listener behind, the line below would be written twice.
        TraceFile first(file, [this] { return now; });
    }
    TraceFile second(file, [this] { return now; });
    Log::Write("once");
    EXPECT_EQ(ReadLines(file).size(), 1u);
}

TEST_F(TraceFileTest, UnwritableFileThrows) {
    EXPECT_THROW(TraceFile("/nonexistent/dir/t.jsonl", [this] { return now; }), std::runtime_error);
}

}  // namespace
}  // namespace deflect

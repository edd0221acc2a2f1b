/*
 * Stores written lines and calls the listeners in the order they were added, until Reset drops
 * both. All of it shares one function-local static, built on first use, so other static
 * initialisers can already log.
 */
#include "platform/log/log.h"

namespace deflect {
namespace {
struct LogState {
    std::vector<std::string> lines;
    std::vector<Log::Listener> listeners;
};
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

void Log::Write(std::string_view line) {
    LogState& state = State();
    state.lines.emplace_back(line);
    for (const Listener& listener : state.listeners) listener(state.lines.back());
}

const std::vector<std::string>& Log::Lines() { return State().lines; }

void Log::AddListener(Listener listener) { State().listeners.push_back(std::move(listener)); }

void Log::Reset() { State() = LogState{}; }

}  // namespace deflect

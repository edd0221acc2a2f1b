#pragma once
// The game's log: plain text lines, kept for the state dump and passed to every listener
// (standard error, the trace file).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace deflect {

class Log {
public:
    using Listener = std::function<void(const std::string& line)>;

    static void Write(std::string_view line);
    static const std::vector<std::string>& Lines();
    static void AddListener(Listener listener);
    // Forget lines and listeners; a fresh run (or test) starts clean.
    static void Reset();
};

}  // namespace deflect

#pragma once
// The command line: a game run with its options, or `deflect settings ...`.

#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/run_options.h"

namespace deflect {

// A one-line message for arguments that cannot be used; the process exits with status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CommandLine {
    enum class Mode { Run, Settings, Done } mode = Mode::Run;  // Done: help was printed
    RunOptions run;
    std::vector<std::string> settingsArgs;  // the words after `settings`
};

// Environment lookup, so tests can parse without touching the process environment.
using GetEnv = std::function<const char*(const char* name)>;

// $XDG_DATA_HOME/deflect, else $HOME/.local/share/deflect.
std::filesystem::path DefaultDataDir(const GetEnv& getEnv);

// Help goes to out. Throws UsageError.
CommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out,
                             const GetEnv& getEnv);

}  // namespace deflect

#pragma once
// Where the game's scenes/ and assets/ are: beside an installed binary, or the source tree the
// binary was built from.

#include <filesystem>

namespace deflect {

// The running binary, from /proc/self/exe; empty when that cannot be read.
std::filesystem::path RunningExecutable();

// <exe dir>/../share/deflect when it holds scenes/, else the source tree the build came from.
std::filesystem::path FindDataRoot(const std::filesystem::path& exe);

}  // namespace deflect

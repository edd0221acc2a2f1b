#pragma once
// Raw bytes as they go to and from the settings database: hashes and sealed boxes.

#include <vector>

namespace deflect {

using Bytes = std::vector<unsigned char>;

}  // namespace deflect

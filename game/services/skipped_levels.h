#pragma once
// The skipped-level record ("SkippedLevels"): the numbers of the levels skipped with a rewarded
// ad, in the order they were skipped, joined by "_" ("7_12_12"). The stage select opens
// entrances from it.

#include <string>
#include <string_view>

#include "platform/settings/settings_store.h"

namespace deflect {

// An empty record counts as none, so the result never starts with "_".
std::string AppendSkippedLevel(std::string_view record, int level);

void RecordSkippedLevel(SettingsStore& settings, int level);

}  // namespace deflect

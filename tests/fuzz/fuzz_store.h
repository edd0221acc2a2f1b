#pragma once
// One real settings store for a fuzz run, in a folder of its own that goes with the process.

#include "platform/sqlite_settings/sqlite_settings_store.h"

namespace deflect::testing {

SqliteSettingsStore& FuzzStore();

}  // namespace deflect::testing

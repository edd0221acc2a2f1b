/*
 * Builds one settings store on first use and hands the same one to later callers.
 */
#include "tests/fuzz/fuzz_store.h"

#include "tests/support/temp_folder.h"

namespace deflect::testing {

SqliteSettingsStore& FuzzStore() {
    // Declared before the store, so it is destroyed after it.
    static const TempFolder folder("deflect-fuzz");
    static SqliteSettingsStore store(folder.path());
    return store;
}

}  // namespace deflect::testing

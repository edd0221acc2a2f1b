/*
 * Calls the page's script object, which must exist by then.
 */
#include "platform/web/browser_storage.h"

#include <emscripten.h>

namespace deflect {

void WriteStorageThrough() {
    EM_ASM(Module.deflectStorage.writeThrough());
}

}  // namespace deflect

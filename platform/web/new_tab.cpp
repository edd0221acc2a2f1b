/*
 * Checks the address's scheme in script, then asks the browser for a tab.
 */
#include "platform/web/new_tab.h"

#include <emscripten.h>

namespace deflect {
namespace {

EM_JS(int, OpenTab, (const char* address), {
    const url = UTF8ToString(address);
    const scheme = url.slice(0, url.indexOf(":") + 1).toLowerCase();
    if (scheme !== "http:" && scheme !== "https:") return 0;
    window.open(url, "_blank", "noopener");
    return 1;
});

}  // namespace

bool OpenInNewTab(const std::string& address) {
    return OpenTab(address.c_str()) != 0;
}

}  // namespace deflect

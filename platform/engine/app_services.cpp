/*
 * Handles the requests that need more than a flag: opening an address, which is handed to the
 * backend's opener if it passes the checks, and releasing assets, which only raises a counter.
 */
#include "platform/engine/app_services.h"

#include <fmt/format.h>

#include "platform/log/log.h"
#include "platform/log/trace.h"

namespace deflect {
namespace {
bool IsWebAddress(const std::string& address) {
    return address.starts_with("https://") || address.starts_with("http://");
}
}  // namespace

void AppServices::OpenAddress(std::string address) {
    // Traced and remembered ahead of the checks, so a refused address is recorded too.
    Trace::Emit("open-address", {{"address", address}});
    lastOpenedAddress = address;
    if (!IsWebAddress(address)) {
        Log::Write(fmt::format("not opening '{}': only http and https addresses are opened",
                               address));
        return;
    }
    if (!addressOpener) {
        Log::Write(fmt::format("a run without a window does not open {}", address));
        return;
    }
    if (!addressOpener(address))
        Log::Write(fmt::format("cannot open {} in the browser", address));
}

void AppServices::ReleaseUnusedAssets() { ++assetReleases; }

}  // namespace deflect

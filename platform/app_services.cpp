/*
 * Records requests as facts to read back: the last opened address and a count of asset releases.
 */
#include "platform/app_services.h"

#include "platform/log.h"
#include "platform/trace.h"

namespace deflect {

void AppServices::OpenAddress(std::string address) {
    Trace::Emit("open-address", {{"address", address}});
    lastOpenedAddress = std::move(address);
}

void AppServices::ReleaseUnusedAssets() { ++assetReleases; }

}  // namespace deflect

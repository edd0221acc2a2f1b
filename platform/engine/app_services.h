#pragma once
// Application-level facts and requests: platform identity, target frame rate, quit, opening an
// address, releasing memory. Backends read the requests; the game only asks.

#include <functional>
#include <string>

namespace deflect {

struct AppServices {
    std::string platform = "desktop";  // "desktop" or "android"
    int targetFrameRate = -1;          // -1: the display's rate
    bool quitRequested = false;
    std::string lastOpenedAddress;
    int assetReleases = 0;
    // A scene the start-up opens in place of the title, once (the command line's --scene).
    std::string firstSceneOverride;

    // Opens an address in the system's browser; set by a backend that can (the window).
    std::function<bool(const std::string& address)> addressOpener;

    bool IsAndroid() const { return platform == "android"; }
    void Quit() { quitRequested = true; }
    // Only http and https addresses are opened; without an opener (headless) the address is
    // only logged.
    void OpenAddress(std::string address);
    // Unused assets are released and caches trimmed; there is no garbage collector to force.
    void ReleaseUnusedAssets();
};

}  // namespace deflect

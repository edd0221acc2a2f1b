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

    // What the platform offers, asked by what it is for rather than by the platform's name.
    // The phone has each of them; the desktop and the page have none.
    // Sign-in, leaderboards, achievements and events of a game-services client.
    bool HasGameServices() const { return OnPhone(); }
    // Saved games in the game-services client's cloud.
    bool HasCloudSaves() const { return OnPhone(); }
    // Banner, interstitial and rewarded ads.
    bool HasAds() const { return OnPhone(); }
    // The in-app review prompt.
    bool HasReviewPrompt() const { return OnPhone(); }
    // A system back key, which pauses a level and quits from it.
    bool HasBackKey() const { return OnPhone(); }
    // The game picks its frame rate rather than taking the display's.
    bool PicksFrameRate() const { return OnPhone(); }
    void Quit() { quitRequested = true; }
    // Only http and https addresses are opened; without an opener (headless) the address is
    // only logged.
    void OpenAddress(std::string address);
    // Unused assets are released and caches trimmed; there is no garbage collector to force.
    void ReleaseUnusedAssets();

private:
    bool OnPhone() const { return platform == "android"; }
};

}  // namespace deflect

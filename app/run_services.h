#pragma once
// The phone services of one game run put together: the game-services client (emulated, or over
// deflect-server as the configuration's [services] backend says), the emulated ads and review,
// the HTTP client and the telemetry poster, with the queue that hands their answers to the frame
// thread. The app makes one per run, after the engine and ended before it, and hands each service
// to the engine's run context, where game code reaches it. It fills the dump's "panels",
// "services" and "telemetry" lists.

#include <memory>

#include "platform/automation/service_calls.h"
#include "platform/services/frame_queue.h"

namespace deflect {

class Engine;
class EmulatedAds;
class EmulatedGameServices;
class EmulatedReview;
class GameServices;
class HttpClient;
class ServerGameServices;
class SettingsStore;
class TelemetryPoster;

class RunServices {
public:
    // Throws ConfigError for an unreadable leaderboard seed, std::runtime_error for an unusable
    // emulated cloud file or account store.
    // windowed: ads end by themselves, as no script is there to end them.
    explicit RunServices(Engine& engine, bool windowed = false);
    // Bounded: see Shutdown.
    ~RunServices();
    RunServices(const RunServices&) = delete;
    RunServices& operator=(const RunServices&) = delete;

    GameServices& gameServices() { return *gameServices_; }
    // Only with the emulated backend (the default).
    EmulatedGameServices& emulatedGameServices();
    EmulatedAds& ads() { return *ads_; }
    EmulatedReview& review() { return *review_; }
    HttpClient& http();
    TelemetryPoster& telemetry() { return *telemetry_; }
    FrameQueue& answers() { return answers_; }

    // Hands every queued answer to the game. Runs between frames by itself; tests may call it.
    int DeliverAnswers() { return answers_.Deliver(); }
    // Headless, a request to the game-services server takes no virtual time: each frame starts
    // once the requests sent before it have been answered (each within the HTTP time-out), so
    // a run with the server is as repeatable as one with the emulated client.
    void AwaitServerAnswers();
    // Ends the HTTP client: requests still in flight get a short grace (half a second on the
    // desktop), then are dropped. Returns how many were dropped; the end of the run logs them.
    int Shutdown();

private:
    Engine& engine_;
    FrameQueue answers_;
    ServiceCalls calls_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<SettingsStore> account_;  // the server client's token, beside the settings
    std::unique_ptr<GameServices> gameServices_;
    ServerGameServices* server_ = nullptr;  // the same client, when it is the server's
    std::unique_ptr<EmulatedAds> ads_;
    std::unique_ptr<EmulatedReview> review_;
    std::unique_ptr<TelemetryPoster> telemetry_;
};

}  // namespace deflect

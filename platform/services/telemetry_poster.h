#pragma once
// Telemetry posts: one form per tracked action. Every post is recorded for the dump's
// "telemetry" list and traced, whether or not it reaches anything; it is sent only when an
// endpoint is configured. The outcome is never reported, only that the post is over.
//
// A slow or dead endpoint must cost the game nothing: a few posts are on the network at once,
// the rest wait in a short queue, and when that is full the oldest waiting post is dropped
// (with one log line the first time), so memory stays bounded whatever the endpoint does.

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/form_encoding.h"

namespace deflect {

class FrameQueue;
class HttpClient;

class TelemetryPoster {
public:
    static constexpr std::size_t kMostInFlight = 4;
    static constexpr std::size_t kMostWaiting = 64;

    TelemetryPoster(std::string endpoint, HttpClient& http, FrameQueue& answers);

    // `over` runs on the frame thread once the post completed, failed or was dropped; at the
    // next frame when nothing was sent.
    void Post(const FormFields& fields, std::function<void()> over);
    // Each post's fields, in the order posted.
    const std::vector<nlohmann::json>& Posts() const { return posts_; }
    // Posts dropped unsent because the queue was full.
    int Dropped() const { return dropped_; }

private:
    struct Waiting {
        FormFields fields;
        std::function<void()> over;
    };

    void Send(Waiting post);
    void SendWaiting();
    void DropOldest();

    std::string endpoint_;
    HttpClient& http_;
    FrameQueue& answers_;
    std::vector<nlohmann::json> posts_;
    std::deque<Waiting> waiting_;
    std::size_t inFlight_ = 0;
    int dropped_ = 0;
};

}  // namespace deflect

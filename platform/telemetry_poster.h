#pragma once
// Telemetry posts: one form per tracked action. Every post is recorded for the dump's
// "telemetry" list and traced, whether or not it reaches anything; it is sent only when an
// endpoint is configured. The outcome is never reported, only that the post is over.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/current_instance.h"
#include "platform/form_encoding.h"

namespace deflect {

class FrameQueue;
class HttpClient;

class TelemetryPoster : public CurrentInstance<TelemetryPoster> {
public:
    TelemetryPoster(std::string endpoint, HttpClient& http, FrameQueue& answers);

    // `over` runs on the frame thread once the post completed or failed; at the next frame when
    // nothing was sent.
    void Post(const FormFields& fields, std::function<void()> over);
    // Each post's fields, in the order posted.
    const std::vector<nlohmann::json>& Posts() const { return posts_; }

private:
    std::string endpoint_;
    HttpClient& http_;
    FrameQueue& answers_;
    std::vector<nlohmann::json> posts_;
};

}  // namespace deflect

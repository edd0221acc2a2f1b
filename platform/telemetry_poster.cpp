/*
 * Records each form as JSON, traces it and, with an endpoint set, sends it over HTTP.
 */
#include "platform/telemetry_poster.h"

#include "platform/frame_queue.h"
#include "platform/http_client.h"
#include "platform/trace.h"

namespace deflect {

TelemetryPoster::TelemetryPoster(std::string endpoint, HttpClient& http, FrameQueue& answers)
    : endpoint_(std::move(endpoint)), http_(http), answers_(answers) {}

void TelemetryPoster::Post(const FormFields& fields, std::function<void()> over) {
    nlohmann::json post = nlohmann::json::object();
    for (const auto& [name, value] : fields) post[name] = value;
    // Copied before "sent" is added, so Posts() keeps the form's fields while the trace also
    // carries the flag.
    posts_.push_back(post);
    post["sent"] = !endpoint_.empty();
    Trace::Emit("telemetry", post);

    if (endpoint_.empty()) {
        // Queued, so the callback does not run inside Post.
        if (over) answers_.Post(std::move(over));
        return;
    }
    HttpRequest request{"POST", endpoint_, kFormContentType, FormBody(fields), {}};
    http_.Send(std::move(request), [over = std::move(over)](const HttpResult&) {
        if (over) over();
    });
}

}  // namespace deflect

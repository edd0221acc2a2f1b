/*
 * Records and traces each form, then sends it over HTTP when there is an endpoint. Posts to be
 * sent pass through one waiting queue; each answer frees a request slot and pulls the next from
 * the front. The queue and the counter have no lock, so Post belongs on the frame thread, where
 * the answers arrive.
 */
#include "platform/services/telemetry_poster.h"

#include <utility>

#include "platform/log/log.h"
#include "platform/log/trace.h"
#include "platform/services/frame_queue.h"
#include "platform/services/http_client.h"

namespace deflect {

TelemetryPoster::TelemetryPoster(std::string endpoint, HttpClient& http, FrameQueue& answers)
    : endpoint_(std::move(endpoint)), http_(http), answers_(answers) {}

void TelemetryPoster::Post(const FormFields& fields, std::function<void()> over) {
    nlohmann::json post = nlohmann::json::object();
    for (const auto& [name, value] : fields) post[name] = value;
    // Recorded before "sent" is added, so the list holds the fields alone.
    posts_.push_back(post);
    post["sent"] = !endpoint_.empty();
    Trace::Emit("telemetry", post);

    if (endpoint_.empty()) {
        if (over) answers_.Post(std::move(over));
        return;
    }
    // With 4 posts on the network and 64 waiting, the 69th drops the oldest waiting one, then
    // joins the queue.
    if (waiting_.size() == kMostWaiting) DropOldest();
    waiting_.push_back({fields, std::move(over)});
    SendWaiting();
}

void TelemetryPoster::SendWaiting() {
    while (inFlight_ < kMostInFlight && !waiting_.empty()) {
        Waiting post = std::move(waiting_.front());
        waiting_.pop_front();
        Send(std::move(post));
    }
}

// The answer comes on the frame thread, where the next waiting post goes out.
void TelemetryPoster::Send(Waiting post) {
    ++inFlight_;
    HttpRequest request{"POST", endpoint_, kFormContentType, FormBody(post.fields), {}};
    http_.Send(std::move(request), [this, over = std::move(post.over)](const HttpResult&) {
        --inFlight_;
        if (over) over();
        SendWaiting();
    });
}

// The newest posts say most about what the player does now.
void TelemetryPoster::DropOldest() {
    if (dropped_++ == 0)
        Log::Write("telemetry: the endpoint does not keep up; dropping the oldest waiting posts");
    std::function<void()> over = std::move(waiting_.front().over);
    waiting_.pop_front();
    // Goes through the frame queue because Post is still running; a direct call could post again
    // and change the queue under it.
    if (over) answers_.Post(std::move(over));
}

}  // namespace deflect

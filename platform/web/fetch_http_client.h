#pragma once
// HTTP through the browser's fetch, for the one-threaded page: Send hands the request to fetch
// and returns; the answer comes back on the page's only thread and is queued for the start of
// the next frame, as the desktop client's are. Each request has the same time-out as on the
// desktop (an AbortController), so one that never answers still ends.

#include <chrono>
#include <cstddef>
#include <map>

#include "platform/services/http_client.h"

namespace deflect {

class FrameQueue;

class FetchHttpClient final : public HttpClient {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{3000};
    // As the desktop client: a larger answer fails rather than fill the memory.
    static constexpr size_t kMaxAnswerBytes = 1 << 20;

    explicit FetchHttpClient(FrameQueue& answers,
                             std::chrono::milliseconds timeout = kDefaultTimeout);
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    void Send(HttpRequest request, Done done) override;
    int InFlight() const override { return static_cast<int>(inFlight_.size()); }
    std::chrono::milliseconds Timeout() const override { return timeout_; }
    // The browser cannot be waited on: what is in flight is dropped unanswered.
    int Shutdown() override;

    // Called by the page's fetch when request `id` ends.
    void Finished(int id, HttpResult result);

private:
    FrameQueue& answers_;
    const std::chrono::milliseconds timeout_;
    int nextId_ = 1;
    bool stopped_ = false;
    std::map<int, Done> inFlight_;
};

}  // namespace deflect

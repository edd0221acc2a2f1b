#pragma once
// HTTP over libcurl on one worker thread that carries every request at once. Each request has a
// time-out; shutting down gives the requests in flight a short grace, then abandons them, so the
// game never hangs at exit on an endpoint that does not answer.

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/services/http_client.h"

namespace deflect {

class FrameQueue;
struct CurlLibrary;

class CurlHttpClient final : public HttpClient {
public:
    // Long enough for a slow phone network to post a few bytes; short enough that a run's exit
    // is never held up noticeably.
    static constexpr std::chrono::milliseconds kDefaultTimeout{3000};
    // An answer larger than this fails: no service the game talks to sends more.
    static constexpr size_t kMaxAnswerBytes = 1 << 20;

    // What is still in flight when the game ends gets this long: the exit is never held up
    // noticeably, however slow the network.
    static constexpr std::chrono::milliseconds kExitGrace{500};

    explicit CurlHttpClient(FrameQueue& answers,
                            std::chrono::milliseconds timeout = kDefaultTimeout);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void Send(HttpRequest request, Done done) override;
    int InFlight() const override { return inFlight_; }

    // Takes no more requests; gives those in flight up to `grace` (kExitGrace unless given) to
    // finish, then drops the rest unanswered. Returns how many were dropped. Only the first call
    // sets the grace.
    int Shutdown() override { return Shutdown(kExitGrace); }
    int Shutdown(std::chrono::milliseconds grace);

    std::chrono::milliseconds Timeout() const override { return timeout_; }

private:
    struct Transfer;

    void StartWorker();
    void Work();
    void TakePending(std::vector<std::unique_ptr<Transfer>>& running);
    void Finish(std::unique_ptr<Transfer> transfer, HttpResult result);

    FrameQueue& answers_;
    const std::chrono::milliseconds timeout_;
    const CurlLibrary* curl_ = nullptr;  // opened by the first request
    void* multi_ = nullptr;              // CURLM, touched by the worker once it runs

    std::mutex mutex_;
    std::vector<std::unique_ptr<Transfer>> pending_;
    bool stopping_ = false;
    std::chrono::steady_clock::time_point deadline_;
    std::atomic<int> inFlight_{0};
    int abandoned_ = 0;
    std::thread worker_;
};

}  // namespace deflect

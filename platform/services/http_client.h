#pragma once
// Outgoing HTTP requests. Send never blocks: the request runs elsewhere (a worker thread, or the
// browser's own fetch on a one-threaded build) and `done` runs once, on the frame thread, when it
// completes, fails or times out.

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace deflect {

struct HttpRequest {
    std::string method = "POST";
    std::string url;
    std::string contentType;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // beyond the content type
};

struct HttpResult {
    bool completed = false;  // an answer arrived, whatever its status
    long status = 0;
    std::string error;  // why there was no answer
    std::string body;   // the answer's body, when it is no larger than the client takes
};

class HttpClient {
public:
    using Done = std::function<void(const HttpResult&)>;

    virtual ~HttpClient() = default;
    virtual void Send(HttpRequest request, Done done) = 0;
    // Requests started and not yet handed back.
    virtual int InFlight() const = 0;
    // How long a request may take before it ends as timed out.
    virtual std::chrono::milliseconds Timeout() const = 0;
    // Takes no more requests and gives those in flight a bounded time to end; returns how many
    // were dropped unanswered.
    virtual int Shutdown() = 0;
};

}  // namespace deflect

#pragma once
// HTTP/1.1 on a few event-driven threads: every connection is a coroutine, so an idle keep-alive
// connection costs a socket and a buffer, never a thread. The server defends itself: it bounds
// the headers' size and count, the time to send headers and body and the idle time between
// requests, the body's size (refused from its announced length, before any of it is read), and
// the connections open in all and from one address.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "server/api_message.h"

namespace deflect::server {

struct HttpLimits {
    size_t headerBytes = 16384;  // the request line and every header
    size_t headerFields = 100;
    uint64_t bodyBytes = 262144;
    std::chrono::milliseconds headerTime{10'000};  // from a request's first byte to its last header
    std::chrono::milliseconds bodyTime{20'000};    // to read the body, and to write the answer
    std::chrono::milliseconds idleTime{75'000};    // between requests on a kept-alive connection
    size_t connections = 10000;
    size_t connectionsPerAddress = 1024;
};

class HttpServer {
public:
    // Takes its answer: may be called from any thread, exactly once.
    using Respond = std::function<void(ApiResponse)>;
    // Called on a connection's thread for each whole request.
    using Handler = std::function<void(ApiRequest&&, Respond)>;
    // Called once an answer is written: the request's method ("-" when none was read), the route
    // and status of the answer, and the time from the request's headers to the answer's end.
    using Answered = std::function<void(std::string_view method, std::string_view route, int status,
                                        std::chrono::steady_clock::duration)>;

    HttpServer(int threads, HttpLimits limits, Handler handler, Answered answered);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and listens (port 0: any free one) and returns the port; throws std::runtime_error
    // when the address cannot be had, a port another program holds included.
    int Listen(const std::string& host, int port);
    // Starts serving on the threads.
    void Start();
    // Takes effect for each connection at its next request.
    void SetLimits(const HttpLimits& limits);
    // Stops accepting, closes idle connections at once and the others once their request is
    // answered, for at most `grace`; then ends the threads.
    void Stop(std::chrono::milliseconds grace);

    size_t OpenConnections() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace deflect::server

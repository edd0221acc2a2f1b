#pragma once
// A real HTTP server on the loopback interface for tests: binds 127.0.0.1 on a free port, records
// every request (method, path, headers, body) and answers "200 OK", at once or a byte a second,
// or accepts and never answers, or resets the connection. It stops when destroyed, or by itself
// once its lifetime is over, so a test that forgets it cannot hang.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace deflect::testing {

struct RecordedRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

class HttpTestServer {
public:
    // Slowly: the answer goes out one byte a second. Reset: once the request has arrived, the
    // connection is reset (TCP RST) instead of answered.
    enum class Mode { Answer, NeverAnswer, AnswerSlowly, Reset };

    explicit HttpTestServer(Mode mode = Mode::Answer,
                            std::chrono::seconds lifetime = std::chrono::seconds(60));
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path = "/post") const;

    std::vector<RecordedRequest> Requests() const;
    // Connections accepted so far, answered or not.
    int Connections() const { return connections_; }
    // The most connections open at one moment so far.
    int MostAtOnce() const { return mostAtOnce_; }
    // True once `count` requests have arrived; false when the wait ran out first.
    bool WaitForRequests(size_t count, std::chrono::milliseconds timeout) const;
    void Stop();

private:
    struct Client {
        int fd;
        std::string received;
        bool recorded = false;
        size_t answered = 0;  // bytes of the answer sent so far, slowly
        std::chrono::steady_clock::time_point nextByte;
    };

    void Serve(std::chrono::steady_clock::time_point end);
    void Accept(std::vector<Client>& clients);
    // True when the client is done with and can be closed.
    bool Read(Client& client);
    // True once the whole answer has gone.
    bool SendSlowly(Client& client);
    void Record(RecordedRequest request);

    Mode mode_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> mostAtOnce_{0};
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::vector<RecordedRequest> requests_;
    std::thread thread_;
};

// A loopback port on which nothing listens (it was free a moment ago).
int UnusedPort();

}  // namespace deflect::testing

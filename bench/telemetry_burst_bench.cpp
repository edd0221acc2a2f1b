// What a burst of telemetry posts costs the frame that makes them, on an endpoint that never
// answers (a listening socket that accepts nothing) and one where nothing listens: the frame only
// queues, so the cost must not depend on the network.

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/http/curl_http_client.h"
#include "platform/services/frame_queue.h"
#include "platform/services/telemetry_poster.h"

namespace deflect {
namespace {

constexpr int kBurst = 1000;

// A loopback port whose connections are never accepted, so a request hangs until its time-out.
class SilentPort {
public:
    SilentPort() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(fd_, 64);
        socklen_t size = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~SilentPort() { close(fd_); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/exec"; }

private:
    int fd_;
    int port_ = 0;
};

void Burst(benchmark::State& state, const std::string& endpoint) {
    FrameQueue answers;
    CurlHttpClient http(answers);
    TelemetryPoster poster(endpoint, http, answers);
    for (auto _ : state) {
        for (int post = 0; post < kBurst; ++post)
            poster.Post({{"comColumn", "12"}, {"comRow", "1"}}, [] {});
        answers.Deliver();
    }
    state.counters["dropped"] = poster.Dropped();
    http.Shutdown(std::chrono::milliseconds(0));
}

void BM_BurstToAnEndpointThatNeverAnswers(benchmark::State& state) {
    const SilentPort port;
    Burst(state, port.Url());
}

void BM_BurstToAPortNothingListensOn(benchmark::State& state) {
    Burst(state, "http://127.0.0.1:9/exec");
}

BENCHMARK(BM_BurstToAnEndpointThatNeverAnswers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BurstToAPortNothingListensOn)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace deflect

BENCHMARK_MAIN();

#pragma once
// A bare TCP connection to a local server, for tests that must send what no HTTP client would
// (half a request, a flood of headers, a length it never sends) and see whether the server
// answers or closes. Every wait is bounded; the bounds are far above any answer's time, so they
// only stop a test that would otherwise hang.

#include <chrono>
#include <string>
#include <string_view>

namespace deflect::testing {

struct RawAnswer {
    int status = 0;  // 0: the connection closed before a whole status line came
    std::string head;
    std::string body;
};

class RawConnection {
public:
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(RawConnection&& other) noexcept;
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // False once the server has closed or reset the connection.
    bool Send(std::string_view bytes);
    // Reads one answer (its body by Content-Length).
    RawAnswer Read(std::chrono::seconds bound = std::chrono::seconds(30));
    // Whether the server closed it: at once, without waiting.
    bool Closed();
    // Waits until the server closes it; false when it is still open after `bound`.
    bool WaitClosed(std::chrono::seconds bound = std::chrono::seconds(30));

private:
    // Reads what is there within `timeoutMs` into pending_; false on end or error.
    bool Fill(int timeoutMs);

    int socket_ = -1;
    std::string pending_;
};

// A GET of the health route on a kept-alive connection.
inline constexpr std::string_view kHealthRequest =
    "GET /v1/health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

}  // namespace deflect::testing

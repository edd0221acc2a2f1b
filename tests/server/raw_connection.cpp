/*
 * Speaks HTTP over a bare blocking socket. Fill moves received bytes to the end of pending_, and
 * Read cuts one whole answer off its front, so bytes of a following answer wait there for the next
 * Read. WaitClosed throws received bytes away, while Closed looks at the socket without taking
 * anything from it.
 */
#include "tests/server/raw_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <stdexcept>
#include <utility>

namespace deflect::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Header names ignore case, so the search runs on a lowered copy, whose positions match those in
// `head`. The 17 is the length of the searched text with its leading line break; std::stoul skips
// the space after the colon. Without the header the body counts as empty.
size_t ContentLength(const std::string& head) {
    std::string lower;
    for (const char c : head)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const size_t at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos) return 0;
    return std::stoul(head.substr(at + 17));
}

}  // namespace

RawConnection::RawConnection(int port) : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (socket_ < 0 ||
        ::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot connect to port " + std::to_string(port));
}

RawConnection::~RawConnection() {
    if (socket_ >= 0) ::close(socket_);
}

// The moved-from object is left with -1, so its destructor does not close the descriptor that now
// belongs here.
RawConnection::RawConnection(RawConnection&& other) noexcept
    : socket_(std::exchange(other.socket_, -1)), pending_(std::move(other.pending_)) {}

bool RawConnection::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        // A send may take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a closed
        // connection an error return; otherwise SIGPIPE would end the test process.
        const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

bool RawConnection::Fill(int timeoutMs) {
    pollfd waiting{socket_, POLLIN, 0};
    // Running out of time counts as still open, so callers can wait in short steps and check their
    // own deadline between them.
    if (::poll(&waiting, 1, timeoutMs) <= 0) return true;
    char bytes[65536];
    const ssize_t got = ::recv(socket_, bytes, sizeof bytes, 0);
    if (got <= 0) return false;
    pending_.append(bytes, static_cast<size_t>(got));
    return true;
}

// The head keeps the line break of its last header (+ 2), and the body starts after the blank line
// (+ 4). From "HTTP/1.1 200 OK" the status is read after the first space, giving 200. If the
// connection ends or `bound` passes first, the empty answer with status 0 is returned and the
// partial bytes stay in pending_.
RawAnswer RawConnection::Read(std::chrono::seconds bound) {
    const auto end = Clock::now() + bound;
    RawAnswer answer;
    bool open = true;
    while (open && Clock::now() < end) {
        const size_t headEnd = pending_.find("\r\n\r\n");
        if (headEnd != std::string::npos) {
            const std::string head = pending_.substr(0, headEnd + 2);
            const size_t length = ContentLength(head);
            if (pending_.size() >= headEnd + 4 + length) {
                answer.head = head;
                answer.status = std::stoi(head.substr(head.find(' ') + 1));
                answer.body = pending_.substr(headEnd + 4, length);
                pending_.erase(0, headEnd + 4 + length);
                return answer;
            }
        }
        open = Fill(100);
    }
    return answer;
}

bool RawConnection::Closed() {
    pollfd waiting{socket_, POLLIN, 0};
    if (::poll(&waiting, 1, 0) <= 0) return false;
    char byte;
    // At the end of a connection poll reports it readable and recv returns 0. MSG_PEEK leaves a
    // byte that did arrive for Read; such an unread byte makes the result false.
    const ssize_t got = ::recv(socket_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return got <= 0;
}

bool RawConnection::WaitClosed(std::chrono::seconds bound) {
    const auto end = Clock::now() + bound;
    while (Clock::now() < end) {
        if (!Fill(100)) return true;
        // Whatever the server sends before closing is dropped, so a later Read cannot find it.
        pending_.clear();
    }
    return false;
}

}  // namespace deflect::testing

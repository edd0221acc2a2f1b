/*
 * Runs a small HTTP responder on one background thread that polls the listening socket and every
 * open connection together. The constructor binds, reads back the port and listens before it
 * starts the thread, so a client can connect as soon as the object exists. Bytes gather per
 * connection in Read until Parse finds a whole request; Record then stores it and wakes waiters,
 * and the mode decides what the client gets. The client list belongs to the serving thread alone,
 * while the request list is shared with the tests under the mutex.
 */
#include "tests/support/http_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>

namespace deflect::testing {
namespace {

// The longest one pass of Serve waits, so a stop, the end of the lifetime or a due slow byte is
// noticed soon even when no socket stirs.
constexpr int kPollMs = 20;
constexpr const char* kAnswer =
    "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\nConnection: close\r\n"
    "\r\nOK";

int BindLoopback(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("test server: no socket");
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // Nothing owns the descriptor yet, so it must be closed before the throw or it would leak.
        close(fd);
        throw std::runtime_error("test server: cannot bind 127.0.0.1");
    }
    return fd;
}

int PortOf(int fd) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

std::string Lower(std::string text) {
    // The character goes in as unsigned because tolower is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The whole request once it has arrived: head, then as many body bytes as Content-Length says.
std::optional<RecordedRequest> Parse(const std::string& received) {
    const size_t headEnd = received.find("\r\n\r\n");
    // Read calls again with the longer text after each receive, so an unfinished head is simply
    // tried again from its start.
    if (headEnd == std::string::npos) return std::nullopt;
    RecordedRequest request;
    size_t lineStart = 0;
    size_t lineEnd = received.find("\r\n");
    const std::string requestLine = received.substr(0, lineEnd);
    const size_t space = requestLine.find(' ');
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from 4,
    // "/a".
    const size_t secondSpace = requestLine.find(' ', space + 1);
    request.method = requestLine.substr(0, space);
    request.path = requestLine.substr(space + 1, secondSpace - space - 1);
    // The last header line ends exactly at headEnd, so the loop stops before the blank line, and
    // does not run at all when there are no headers.
    while (lineEnd < headEnd) {
        lineStart = lineEnd + 2;
        lineEnd = received.find("\r\n", lineStart);
        const std::string line = received.substr(lineStart, lineEnd - lineStart);
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        request.headers[Lower(line.substr(0, colon))] = Trimmed(line.substr(colon + 1));
    }
    size_t length = 0;
    if (auto found = request.headers.find("content-length"); found != request.headers.end())
        length = std::stoul(found->second);
    // The 4 is the blank line's "\r\n\r\n": with headEnd 60 and a length of 5, 69 bytes must have
    // arrived.
    if (received.size() < headEnd + 4 + length) return std::nullopt;
    request.body = received.substr(headEnd + 4, length);
    return request;
}

}  // namespace

HttpTestServer::HttpTestServer(Mode mode, std::chrono::seconds lifetime) : mode_(mode) {
    listener_ = BindLoopback(0);
    port_ = PortOf(listener_);
    listen(listener_, 16);
    // The deadline is worked out here, in the constructing thread, so the lifetime counts from
    // construction.
    thread_ =
        std::thread([this, end = std::chrono::steady_clock::now() + lifetime] { Serve(end); });
}

HttpTestServer::~HttpTestServer() {
    Stop();
}

void HttpTestServer::Stop() {
    stopping_ = true;
    // The join comes before the close because the thread still polls the listener until it ends. A
    // second call finds nothing to join or close, so a test may stop the server before the
    // destructor does.
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
    listener_ = -1;
}

std::string HttpTestServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<RecordedRequest> HttpTestServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

bool HttpTestServer::WaitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // The condition is checked before the first wait, so requests that came before this call count
    // too.
    return arrived_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

void HttpTestServer::Record(RecordedRequest request) {
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(request));
    }
    arrived_.notify_all();
}

void HttpTestServer::Serve(std::chrono::steady_clock::time_point end) {
    std::vector<Client> clients;
    while (!stopping_ && std::chrono::steady_clock::now() < end) {
        // The listener is entry 0 and client i is entry i + 1; the list is rebuilt each pass
        // because clients come and go.
        std::vector<pollfd> watched{{listener_, POLLIN, 0}};
        for (const Client& client : clients) watched.push_back({client.fd, POLLIN, 0});
        // Slow answers go out between reads, so no early continue.
        if (poll(watched.data(), watched.size(), kPollMs) < 0) continue;
        // Closes first, so a connection that ended is never counted beside the one after it.
        for (size_t i = 1; i < watched.size(); ++i) {
            if (!(watched[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Client& client = clients[i - 1];
            if (Read(client)) {
                close(client.fd);
                // Only marked here: erasing now would shift the later clients away from their poll
                // entries.
                client.fd = -1;
            }
        }
        // Accepting must follow the reads, which pair the clients with the entries made before
        // poll.
        if (watched[0].revents & POLLIN) Accept(clients);
        for (Client& client : clients) {
            if (client.fd >= 0 && client.recorded && mode_ == Mode::AnswerSlowly &&
                SendSlowly(client)) {
                close(client.fd);
                client.fd = -1;
            }
        }
        std::erase_if(clients, [](const Client& client) { return client.fd < 0; });
    }
    for (const Client& client : clients) close(client.fd);
}

void HttpTestServer::Accept(std::vector<Client>& clients) {
    const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    ++connections_;
    clients.push_back(Client{fd, {}, false, 0, {}});
    // Clients closed in this pass are still in the list with fd -1, so its size would count too
    // many.
    const int open = static_cast<int>(
        std::count_if(clients.begin(), clients.end(), [](const Client& c) { return c.fd >= 0; }));
    mostAtOnce_ = std::max(mostAtOnce_.load(), open);
}

bool HttpTestServer::Read(Client& client) {
    char buffer[4096];
    const ssize_t got = recv(client.fd, buffer, sizeof buffer, 0);
    if (got <= 0) return true;  // the other side closed
    client.received.append(buffer, static_cast<size_t>(got));
    // A connection records one request at most; later bytes are still read so that its closing is
    // noticed.
    if (client.recorded) return false;
    std::optional<RecordedRequest> request = Parse(client.received);
    if (!request) return false;
    client.recorded = true;
    Record(std::move(*request));
    switch (mode_) {
        case Mode::NeverAnswer:
            return false;
        case Mode::AnswerSlowly:
            // Due at once, so the first byte goes out in this same pass of Serve.
            client.nextByte = std::chrono::steady_clock::now();
            return false;
        case Mode::Reset: {
            const linger abort{1, 0};  // closing now sends RST rather than FIN
            setsockopt(client.fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            return true;
        }
        case Mode::Answer:
            break;
    }
    // Without MSG_NOSIGNAL, a client that has already gone would raise SIGPIPE and could end the
    // whole test process.
    send(client.fd, kAnswer, std::char_traits<char>::length(kAnswer), MSG_NOSIGNAL);
    return true;
}

bool HttpTestServer::SendSlowly(Client& client) {
    const auto now = std::chrono::steady_clock::now();
    if (now < client.nextByte) return false;
    send(client.fd, kAnswer + client.answered, 1, MSG_NOSIGNAL);
    // The answer has 85 bytes, so at least 84 seconds pass between its first and last; a server
    // with a shorter lifetime stops partway.
    client.nextByte = now + std::chrono::seconds(1);
    return ++client.answered == std::char_traits<char>::length(kAnswer);
}

int UnusedPort() {
    const int fd = BindLoopback(0);
    const int port = PortOf(fd);
    close(fd);
    return port;
}

}  // namespace deflect::testing

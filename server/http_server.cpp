/*
 * Serves HTTP/1.1 with coroutines spread over several io_contexts, each run by one thread, so what
 * belongs to one connection needs no lock. Accept runs on the first context and deals sockets out
 * in turn. Serve then reads a request, passes it through Dispatch to the handler, and writes the
 * answer back on the connection's own thread, or ends the connection through Refuse. The mutex
 * guards the connection counts and the set of live connections, which Stop uses to find and wait
 * for them. Listen must come before Start, since Accept uses the acceptor that Listen stores.
 */
#include "server/http_server.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <boost/asio.hpp>
#include <boost/asio/as_tuple.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace deflect::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// Makes an awaited operation give back its error code in a tuple instead of throwing, so a dropped
// connection is an ordinary branch.
constexpr auto kTuple = asio::as_tuple(asio::use_awaitable);
// An answer that ends a connection while the client is still sending (a flood of headers, a
// body too large) is followed by reading and dropping the rest for a moment: closing with
// unread input resets the connection, and the client may lose the answer with it.
constexpr auto kLingerTime = std::chrono::seconds(2);
constexpr size_t kLingerBytes = 1 << 20;
// A failed accept (no file descriptors left) is tried again after this long.
constexpr auto kAcceptPause = std::chrono::milliseconds(100);
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

using Message = http::request<http::string_body>;
using Response = http::response<http::string_body>;

// Method, target and fields are copied because the message hands them out as views into its own
// storage; only the body is moved.
ApiRequest ToApi(Message&& message, const std::string& address, Clock::time_point received) {
    ApiRequest request;
    request.method = std::string(message.method_string());
    request.target = std::string(message.target());
    ParseTarget(request.target, request);
    for (const auto& field : message)
        request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    request.body = std::move(message.body());
    request.peerAddress = address;
    request.received = received;
    return request;
}

// set() replaces a field of the same name, so an entry in the answer's headers wins over
// contentType, and of two entries with one name the last stays. prepare_payload comes after the
// body is in place because it derives Content-Length from it.
Response ToBeast(ApiResponse&& answer, unsigned version, bool keepAlive) {
    Response response{static_cast<http::status>(answer.status), version};
    if (!answer.contentType.empty()) response.set(http::field::content_type, answer.contentType);
    for (auto& [name, value] : answer.headers) response.set(name, value);
    response.body() = std::move(answer.body);
    response.keep_alive(keepAlive);
    response.prepare_payload();
    return response;
}

// Tells a malformed request from a client that went away: both come in the parser's error
// category, but end_of_stream and partial_message only mean the input stopped, and there is nobody
// to answer. The size limits also belong to this category, so Serve has to test for them first.
bool IsParseError(const beast::error_code& error) {
    return error.category() == http::make_error_code(http::error::bad_method).category() &&
           error != http::error::end_of_stream && error != http::error::partial_message;
}

ApiResponse TooLarge() {
    return ErrorAnswer(413, "too-large", "the body is too large");
}

ApiResponse HeadersTooLarge() {
    return ErrorAnswer(431, "headers-too-large", "the request's headers are too many or too long");
}

}  // namespace

struct HttpServer::Impl {
    // What Stop needs of a connection; touched on the connection's own thread only.
    struct Connection {
        // Lets Stop post work to the connection's thread instead of touching the stream from its
        // own.
        asio::any_io_executor executor;
        // Points into Serve's coroutine frame; null once that connection is ending.
        beast::tcp_stream* stream = nullptr;
        // True only while waiting for the first byte of a request, when cancelling loses no work.
        bool idle = false;
    };

    // Counts a connection in and out, and keeps what Stop needs of it.
    class Admission {
    public:
        // Admit has already raised the counts, so this only adds the connection to the live set,
        // while the destructor undoes both. Create one only after a successful Admit.
        Admission(Impl& server, std::string address, std::shared_ptr<Connection> connection)
            : server_(server), address_(std::move(address)), connection_(std::move(connection)) {
            std::lock_guard lock(server_.mutex);
            server_.live.insert(connection_);
        }
        ~Admission() {
            // A task posted by Stop may still hold the Connection after the stream is gone; the
            // null tells it to do nothing.
            connection_->stream = nullptr;
            {
                std::lock_guard lock(server_.mutex);
                server_.live.erase(connection_);
                // Dropping the entry at zero keeps the map from growing with every address ever
                // seen.
                if (--server_.perAddress[address_] == 0) server_.perAddress.erase(address_);
                --server_.open;
            }
            server_.closed.notify_all();
        }
        Admission(const Admission&) = delete;
        Admission& operator=(const Admission&) = delete;

    private:
        Impl& server_;
        const std::string address_;
        const std::shared_ptr<Connection> connection_;
    };

    // threadCount must be at least 1, as Accept and Listen rely on a first context. The work
    // guards keep run() from returning while a context has no connections.
    Impl(int threadCount, HttpLimits limits, Handler handle, Answered answer)
        : limits(std::make_shared<const HttpLimits>(limits)),
          handler(std::move(handle)),
          answered(std::move(answer)) {
        for (int i = 0; i < threadCount; ++i) {
            contexts.push_back(std::make_unique<asio::io_context>(1));
            guards.push_back(asio::make_work_guard(*contexts.back()));
        }
    }

    bool Admit(const std::string& address);
    asio::awaitable<void> Accept();
    asio::awaitable<void> Serve(tcp::socket socket, std::string address);
    asio::awaitable<ApiResponse> Dispatch(ApiRequest request);
    asio::awaitable<void> Refuse(beast::tcp_stream& stream, ApiResponse answer, unsigned version,
                                 std::string_view method, Clock::time_point since);

    std::atomic<std::shared_ptr<const HttpLimits>> limits;
    const Handler handler;
    const Answered answered;
    std::atomic<bool> stopping{false};

    // Guards perAddress, open and live.
    mutable std::mutex mutex;
    std::condition_variable closed;
    std::map<std::string, size_t, std::less<>> perAddress;
    size_t open = 0;
    std::set<std::shared_ptr<Connection>> live;

    // Declared last: their pending coroutines end, and count themselves out, before the above go.
    std::vector<std::unique_ptr<asio::io_context>> contexts;
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> guards;
    std::unique_ptr<tcp::acceptor> acceptor;
    // Used by Accept alone, so it needs no lock.
    size_t nextContext = 0;
    std::vector<std::thread> threads;
};

// Checks and counts under one lock, so two callers cannot both take the last place. With
// connectionsPerAddress at 1024, an address holding 1023 is admitted and one holding 1024 is
// refused. A refusal changes no count.
bool HttpServer::Impl::Admit(const std::string& address) {
    const std::shared_ptr<const HttpLimits> now = limits.load();
    std::lock_guard lock(mutex);
    const auto found = perAddress.find(address);
    if (open >= now->connections ||
        (found != perAddress.end() && found->second >= now->connectionsPerAddress))
        return false;
    ++perAddress[address];
    ++open;
    return true;
}

asio::awaitable<void> HttpServer::Impl::Accept() {
    while (!stopping) {
        // Takes the contexts in turn: with four of them, connections go to 0, 1, 2, 3, then 0
        // again. The accepted socket is bound to the chosen context, though this coroutine goes on
        // running on the first.
        asio::io_context& context = *contexts[nextContext++ % contexts.size()];
        auto [error, socket] = co_await acceptor->async_accept(context, kTuple);
        if (stopping || error == asio::error::operation_aborted) break;
        if (error) {
            // Without the pause, an error that persists would make this loop spin.
            asio::steady_timer pause(co_await asio::this_coro::executor, kAcceptPause);
            co_await pause.async_wait(kTuple);
            continue;
        }
        beast::error_code ignored;
        // Fails when the peer has already gone; the error is checked below together with the
        // limits.
        const tcp::endpoint peer = socket.remote_endpoint(ignored);
        std::string address = peer.address().to_string();
        // Past a limit the connection is closed unanswered: answering would cost as much as
        // what the limit saves.
        if (ignored || !Admit(address)) {
            socket.close(ignored);
            continue;
        }
        // The connection is counted from here on, and the Admission inside Serve is what counts it
        // out.
        asio::co_spawn(context, Serve(std::move(socket), std::move(address)), asio::detached);
    }
}

// Turns the handler's callback into something Serve can await. The completion handler can only be
// moved, while std::function needs a copyable callable, hence the shared_ptr. Posting to the
// associated executor keeps the coroutine off the thread that calls back.
asio::awaitable<ApiResponse> HttpServer::Impl::Dispatch(ApiRequest request) {
    return asio::async_initiate<const asio::use_awaitable_t<>, void(ApiResponse)>(
        [this, request = std::move(request)](auto resume) mutable {
            // The answer comes on another thread; the coroutine goes on on its own.
            auto waiting = std::make_shared<decltype(resume)>(std::move(resume));
            handler(std::move(request), [waiting](ApiResponse answer) {
                const auto executor = asio::get_associated_executor(*waiting);
                asio::post(executor, [waiting, answer = std::move(answer)]() mutable {
                    (*waiting)(std::move(answer));
                });
            });
        },
        asio::use_awaitable);
}

// Sends a final answer with keep-alive off, then drains what the client is still sending. The
// caller must end the connection afterwards, because unread input may remain.
asio::awaitable<void> HttpServer::Impl::Refuse(beast::tcp_stream& stream, ApiResponse answer,
                                               unsigned version, std::string_view method,
                                               Clock::time_point since) {
    const std::string_view route = answer.route;
    const int status = answer.status;
    Response response = ToBeast(std::move(answer), version, false);
    // Set once, so the write and the draining share the same two seconds.
    stream.expires_after(kLingerTime);
    auto [error, written] = co_await http::async_write(stream, response, kTuple);
    answered(method, route, status, Clock::now() - since);
    if (error) co_return;
    beast::error_code ignored;
    // Closing only the sending side shows the client where the answer ends, while reading can go
    // on.
    stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
    // Shared by the connections of one thread, which is harmless as the bytes are never looked at,
    // and it keeps 16 KB out of each coroutine frame.
    static thread_local char dropped[16384];
    // Ends at a read error, at the deadline or at the byte cap: 64 full reads of 16384 bytes make
    // exactly 1048576.
    for (size_t total = 0; total < kLingerBytes;) {
        auto [readError, bytes] = co_await stream.async_read_some(asio::buffer(dropped), kTuple);
        if (readError) break;
        total += bytes;
    }
}

asio::awaitable<void> HttpServer::Impl::Serve(tcp::socket socket, std::string address) {
    auto connection = std::make_shared<Connection>();
    beast::tcp_stream stream(std::move(socket));
    connection->executor = stream.get_executor();
    connection->stream = &stream;
    // Comes after the executor and stream are set, because Stop may use the connection once it is
    // in the live set. Being declared after the stream, it is destroyed first and clears the
    // pointer while the stream still exists.
    const Admission admission(*this, address, connection);
    beast::error_code ignored;
    // Answers are small: sent at once, not held back for a delayed acknowledgement.
    stream.socket().set_option(tcp::no_delay(true), ignored);
    // Outlives a single request: bytes of a following request that arrived early stay here for the
    // next round.
    beast::flat_buffer buffer;
    while (!stopping) {
        // One snapshot serves the whole round, so a SetLimits in between cannot mix old and new
        // values.
        const std::shared_ptr<const HttpLimits> now = limits.load();
        // Waiting for the first byte has its own deadline, so headerTime starts only once a
        // request has begun. With bytes left over from the last read there is nothing to wait for.
        if (buffer.size() == 0) {
            connection->idle = true;
            stream.expires_after(now->idleTime);
            auto [error, bytes] = co_await stream.async_read_some(buffer.prepare(4096), kTuple);
            connection->idle = false;
            // Covers an idle timeout, a client that closed and a cancel from Stop; none of them
            // calls for an answer.
            if (error) break;
            buffer.commit(bytes);
        }

        http::request_parser<http::string_body> parser;
        parser.header_limit(static_cast<std::uint32_t>(now->headerBytes));
        parser.body_limit(now->bodyBytes);
        stream.expires_after(now->headerTime);
        auto [headerError, headerBytes] =
            co_await http::async_read_header(stream, buffer, parser, kTuple);
        const Clock::time_point since = Clock::now();
        // Beast writes HTTP/1.1 as 11; it is the fallback when the headers never completed.
        const unsigned version = parser.is_header_done() ? parser.get().version() : 11;
        const std::string method =
            parser.is_header_done() ? std::string(parser.get().method_string()) : "-";
        // The limit errors are tested before IsParseError, which would otherwise turn them into a
        // 400. The field count can only be checked once the headers are in: with headerFields at
        // 100, a request with 100 passes and one with 101 gets a 431.
        std::optional<ApiResponse> refusal;
        if (headerError == http::error::header_limit)
            refusal = HeadersTooLarge();
        else if (headerError == http::error::body_limit)
            refusal = TooLarge();
        else if (IsParseError(headerError))
            refusal = ErrorAnswer(400, "bad-request", "the request cannot be read");
        else if (headerError)
            break;  // closed, or too slow to send its headers
        else if (static_cast<size_t>(std::distance(parser.get().begin(), parser.get().end())) >
                 now->headerFields)
            refusal = HeadersTooLarge();
        if (refusal) {
            co_await Refuse(stream, std::move(*refusal), version, method, since);
            break;
        }

        if (!parser.is_done()) {
            // Such a client holds its body back until told to go on. An announced length over the
            // limit has been refused by now, so that body is never invited.
            if (beast::iequals(parser.get()[http::field::expect], "100-continue")) {
                stream.expires_after(now->bodyTime);
                auto [error, bytes] = co_await asio::async_write(
                    stream, asio::buffer(kContinue.data(), kContinue.size()), kTuple);
                if (error) break;
            }
            stream.expires_after(now->bodyTime);
            auto [bodyError, bodyBytes] = co_await http::async_read(stream, buffer, parser, kTuple);
            // A chunked body announces no length, so only reading it shows that it is too large.
            if (bodyError == http::error::body_limit) {
                ApiResponse tooLarge = TooLarge();
                co_await Refuse(stream, std::move(tooLarge), version, method, since);
                break;
            }
            if (bodyError) break;
        }

        Message message = parser.release();
        // Read now, because the message is moved away next.
        const bool keepAlive = message.keep_alive();
        // Built apart, not as a temporary of the co_await: gcc 12 destroys those twice.
        ApiRequest request = ToApi(std::move(message), address, since);
        ApiResponse answer = co_await Dispatch(std::move(request));
        const std::string_view route = answer.route;
        const int status = answer.status;
        Response response = ToBeast(std::move(answer), version, keepAlive && !stopping);
        // The deadline set for reading kept running while the handler worked and may be spent, so
        // the write gets a new one.
        stream.expires_after(now->bodyTime);
        auto [writeError, written] = co_await http::async_write(stream, response, kTuple);
        // Reported even when the write failed.
        answered(method, route, status, Clock::now() - since);
        if (writeError || !response.keep_alive()) break;
    }
    stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream.close();
}

HttpServer::HttpServer(int threads, HttpLimits limits, Handler handler, Answered answered)
    : impl_(std::make_unique<Impl>(threads, limits, std::move(handler), std::move(answered))) {}

// Stop empties the thread list, so this acts only on a server started and not yet stopped. With no
// grace, requests still open are cut off.
HttpServer::~HttpServer() {
    if (!impl_->threads.empty()) Stop(std::chrono::milliseconds(0));
}

int HttpServer::Listen(const std::string& host, int port) {
    asio::io_context& context = *impl_->contexts.front();
    beast::error_code error;
    tcp::resolver resolver(context);
    const auto found = resolver.resolve(
        host, std::to_string(port), tcp::resolver::numeric_service | tcp::resolver::passive, error);
    auto acceptor = std::make_unique<tcp::acceptor>(context);
    if (!error) {
        // Only the first resolved address is tried. Each step below runs only if the one before
        // succeeded, so the first failure is the one reported.
        const tcp::endpoint endpoint = found.begin()->endpoint();
        // Only a socket in TIME_WAIT may share the port: a server already listening on it is
        // refused (no SO_REUSEPORT).
        if (!acceptor->open(endpoint.protocol(), error) &&
            !acceptor->set_option(tcp::acceptor::reuse_address(true), error) &&
            !acceptor->bind(endpoint, error))
            acceptor->listen(asio::socket_base::max_listen_connections, error);
    }
    if (error)
        throw std::runtime_error(
            fmt::format("cannot listen on {}:{}: {}", host, port, error.message()));
    impl_->acceptor = std::move(acceptor);
    // Asked of the socket, since with port 0 the system picks the number.
    return impl_->acceptor->local_endpoint().port();
}

void HttpServer::Start() {
    asio::co_spawn(*impl_->contexts.front(), impl_->Accept(), asio::detached);
    for (const auto& context : impl_->contexts)
        impl_->threads.emplace_back([&context] { context->run(); });
}

void HttpServer::SetLimits(const HttpLimits& limits) {
    impl_->limits.store(std::make_shared<const HttpLimits>(limits));
}

// Must not be called from one of the server's own threads, as it joins them.
void HttpServer::Stop(std::chrono::milliseconds grace) {
    Impl& server = *impl_;
    // Set before the tasks are posted: a connection either sees the flag at its next loop test or
    // is already idle when its task runs and cancels the read.
    server.stopping = true;
    // The acceptor is closed on the thread that uses it, which also ends the pending accept.
    if (server.acceptor)
        asio::post(*server.contexts.front(), [&server] {
            beast::error_code ignored;
            server.acceptor->close(ignored);
        });
    std::unique_lock lock(server.mutex);
    for (const std::shared_ptr<Impl::Connection>& connection : server.live)
        asio::post(connection->executor, [connection] {
            if (connection->stream && connection->idle) connection->stream->cancel();
        });
    // Admission's destructor signals this. Running out of grace is not an error; the connections
    // left are cut off below.
    server.closed.wait_for(lock, grace, [&server] { return server.open == 0; });
    lock.unlock();
    for (auto& guard : server.guards) guard.reset();
    // Makes run() return even with operations pending; coroutines still suspended are destroyed
    // along with their contexts.
    for (const auto& context : server.contexts) context->stop();
    for (std::thread& thread : server.threads) thread.join();
    server.threads.clear();
}

size_t HttpServer::OpenConnections() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->open;
}

}  // namespace deflect::server

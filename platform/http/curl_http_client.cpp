/*
 * Carries HTTP requests on a worker thread and posts their outcomes to a FrameQueue. Send queues a
 * Transfer and wakes the worker; Work prepares it, drives it through the shared multi handle and
 * passes it to Finish when done. The mutex guards the pending list, the stop flag and the
 * deadline, while the list of running transfers belongs to the worker alone. Shutdown sets the
 * deadline, joins the worker and then frees the multi handle.
 */
#include "platform/http/curl_http_client.h"

#include <algorithm>

#include "platform/http/curl_library.h"
#include "platform/services/frame_queue.h"

namespace deflect {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kMaxRedirects = 5;
// The worker wakes at least this often to check the shutdown deadline.
constexpr int kPollMs = 50;

// Keeps the answer's body; returning short of the size given ends the transfer with an error.
size_t KeepBody(char* data, size_t size, size_t count, void* kept) {
    auto& body = *static_cast<std::string*>(kept);
    const size_t bytes = size * count;
    // Checked before appending, so the kept body cannot outgrow the limit; one of exactly
    // kMaxAnswerBytes still passes.
    if (body.size() + bytes > CurlHttpClient::kMaxAnswerBytes) return 0;
    body.append(data, bytes);
    return bytes;
}

CURLM* Multi(void* handle) {
    return static_cast<CURLM*>(handle);
}

}  // namespace

// One request with the memory libcurl uses while it runs. The easy handle holds the addresses of
// body, error and the request's body, so a Transfer is not copied and lives behind a unique_ptr,
// whose moves leave it in place.
struct CurlHttpClient::Transfer {
    explicit Transfer(const CurlLibrary& library) : curl(library) {}
    ~Transfer() {
        // The handle goes before the header list it refers to. It is null when Prepare has not
        // run; freeing a null list does nothing.
        if (easy) curl.easy_cleanup(easy);
        curl.slist_free_all(headers);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    const CurlLibrary& curl;
    HttpRequest request;
    Done done;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    char error[CURL_ERROR_SIZE] = {};

    void Prepare(std::chrono::milliseconds timeout) {
        // Named as libcurl's own, so its checks of each option's type still apply.
        const auto curl_easy_setopt = curl.easy_setopt;
        const auto curl_slist_append = curl.slist_append;
        easy = curl.easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        if (request.method == "GET") {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        } else {
            // A redirect after a form post is followed with GET, as browsers do.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
            // libcurl does not copy these bytes, so request.body must stay unchanged until the
            // transfer ends. The explicit size lets a body contain zero bytes.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
            // For PUT and the like this changes just the method word; the body still travels as in
            // a POST.
            if (request.method != "POST")
                curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        }
        if (!request.contentType.empty())
            headers = curl_slist_append(headers, ("Content-Type: " + request.contentType).c_str());
        for (const auto& [name, value] : request.headers)
            headers = curl_slist_append(headers, (name + ": " + value).c_str());
        // A header with no value removes the one libcurl would add itself, which could make a
        // larger post wait for the server's go-ahead.
        headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "deflect");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
        // Time-outs must not rely on signals here, since the transfers run on a thread of their
        // own.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, KeepBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    }
};

CurlHttpClient::CurlHttpClient(FrameQueue& answers, std::chrono::milliseconds timeout)
    : answers_(answers), timeout_(timeout) {}

CurlHttpClient::~CurlHttpClient() {
    Shutdown();
}

void CurlHttpClient::Send(HttpRequest request, Done done) {
    if (!curl_) curl_ = CurlLibrary::Get();
    if (!curl_) {
        HttpResult failed;
        failed.error = "libcurl is not available";
        // Failure takes the same way as an answer, through the queue, rather than calling `done`
        // from here.
        if (done) answers_.Post([done = std::move(done), failed] { done(failed); });
        return;
    }
    auto transfer = std::make_unique<Transfer>(*curl_);
    transfer->request = std::move(request);
    transfer->done = std::move(done);
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        // Counted from queueing on, so InFlight includes requests the worker has not yet taken.
        ++inFlight_;
        pending_.push_back(std::move(transfer));
        if (!worker_.joinable()) StartWorker();
    }
    curl_->multi_wakeup(Multi(multi_));
}

void CurlHttpClient::StartWorker() {
    // Created before the thread starts, because Work uses it at once.
    multi_ = curl_->multi_init();
    worker_ = std::thread([this] { Work(); });
}

int CurlHttpClient::Shutdown(std::chrono::milliseconds grace) {
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) {
            stopping_ = true;
            deadline_ = Clock::now() + grace;
        }
    }
    // After the join the worker is no longer joinable, so a second call, such as the destructor's,
    // skips this and returns the same count. Cleanup must wait for the join: the worker uses the
    // handle to its end.
    if (worker_.joinable()) {
        curl_->multi_wakeup(Multi(multi_));
        worker_.join();
        curl_->multi_cleanup(Multi(multi_));
        multi_ = nullptr;
    }
    return abandoned_;
}

void CurlHttpClient::TakePending(std::vector<std::unique_ptr<Transfer>>& running) {
    std::vector<std::unique_ptr<Transfer>> taken;
    {
        std::lock_guard lock(mutex_);
        // The swap keeps the lock short; Send need not wait while libcurl sets up the handles.
        taken.swap(pending_);
    }
    for (auto& transfer : taken) {
        transfer->Prepare(timeout_);
        curl_->multi_add_handle(Multi(multi_), transfer->easy);
        running.push_back(std::move(transfer));
    }
}

void CurlHttpClient::Finish(std::unique_ptr<Transfer> transfer, HttpResult result) {
    // The easy handle must leave the multi handle before the Transfer's destructor cleans it up at
    // the end of this call.
    curl_->multi_remove_handle(Multi(multi_), transfer->easy);
    if (transfer->done) answers_.Post([done = std::move(transfer->done), result] { done(result); });
    // Lowered after posting, so a finished request leaves the count once its answer is in the
    // queue.
    --inFlight_;
}

void CurlHttpClient::Work() {
    std::vector<std::unique_ptr<Transfer>> running;
    while (true) {
        TakePending(running);
        int active = 0;
        curl_->multi_perform(Multi(multi_), &active);
        int left = 0;
        while (CURLMsg* message = curl_->multi_info_read(Multi(multi_), &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto at = std::find_if(running.begin(), running.end(), [&](const auto& transfer) {
                return transfer->easy == message->easy_handle;
            });
            if (at == running.end()) continue;
            HttpResult result;
            // Completed means the exchange itself worked: a 404 is completed too, with its status
            // and body.
            result.completed = message->data.result == CURLE_OK;
            curl_->easy_getinfo((*at)->easy, CURLINFO_RESPONSE_CODE, &result.status);
            if (result.completed)
                result.body = std::move((*at)->body);
            else
                result.error =
                    (*at)->error[0] ? (*at)->error : curl_->easy_strerror(message->data.result);
            // Finish removes the handle, after which libcurl's message is no longer valid, so the
            // result is filled in before this.
            std::unique_ptr<Transfer> done = std::move(*at);
            running.erase(at);
            Finish(std::move(done), std::move(result));
        }
        {
            std::lock_guard lock(mutex_);
            // A request queued since TakePending forces another round, even past the deadline, so
            // that it is either answered or counted as abandoned.
            if (stopping_ && pending_.empty() && (running.empty() || Clock::now() >= deadline_))
                break;
        }
        curl_->multi_poll(Multi(multi_), nullptr, 0, kPollMs, nullptr);
    }
    // Past the deadline: drop what is left without an answer; the run is ending.
    abandoned_ = static_cast<int>(running.size());
    // Handles are detached first; the Transfers themselves are freed when `running` goes out of
    // scope.
    for (auto& transfer : running) {
        curl_->multi_remove_handle(Multi(multi_), transfer->easy);
        --inFlight_;
    }
}

}  // namespace deflect

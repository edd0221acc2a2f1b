#include "platform/web/fetch_http_client.h"

#include <emscripten.h>

#include <string>

#include "platform/frame_queue.h"

namespace deflect {
namespace {

// The one client the page's fetch answers to.
FetchHttpClient* answering = nullptr;

// Ends with a call to deflect_fetch_finished: completed 1 with the status when an answer came,
// completed 0 with the reason when none did.
EM_JS(void, StartFetch, (int id, const char* method, const char* url, const char* type,
                         const char* body, int timeoutMs), {
    const finish = (completed, status, reason) => {
        const text = allocateUTF8(reason);
        Module._deflect_fetch_finished(id, completed, status, text);
        _free(text);
    };
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), timeoutMs);
    const headers = {};
    const contentType = UTF8ToString(type);
    if (contentType) headers["Content-Type"] = contentType;
    const methodText = UTF8ToString(method);
    fetch(UTF8ToString(url), {
        method: methodText,
        headers: headers,
        body: methodText === "GET" ? undefined : UTF8ToString(body),
        signal: abort.signal,
    }).then((response) => finish(1, response.status, ""),
            (error) => finish(0, 0, abort.signal.aborted ? "timed out" : String(error)))
      .finally(() => clearTimeout(timer));
});

}  // namespace

FetchHttpClient::FetchHttpClient(FrameQueue& answers, std::chrono::milliseconds timeout)
    : answers_(answers), timeout_(timeout) {
    answering = this;
}

FetchHttpClient::~FetchHttpClient() {
    if (answering == this) answering = nullptr;
}

void FetchHttpClient::Send(HttpRequest request, Done done) {
    if (stopped_) {
        answers_.Post([done = std::move(done)] { done({false, 0, "shut down"}); });
        return;
    }
    const int id = nextId_++;
    inFlight_.emplace(id, std::move(done));
    StartFetch(id, request.method.c_str(), request.url.c_str(), request.contentType.c_str(),
               request.body.c_str(), static_cast<int>(timeout_.count()));
}

int FetchHttpClient::Shutdown() {
    stopped_ = true;
    const int dropped = InFlight();
    inFlight_.clear();
    return dropped;
}

void FetchHttpClient::Finished(int id, HttpResult result) {
    auto found = inFlight_.find(id);
    if (found == inFlight_.end()) return;
    Done done = std::move(found->second);
    inFlight_.erase(found);
    if (done) answers_.Post([done = std::move(done), result = std::move(result)] { done(result); });
}

}  // namespace deflect

extern "C" EMSCRIPTEN_KEEPALIVE void deflect_fetch_finished(int id, int completed, int status,
                                                            const char* reason) {
    if (deflect::answering)
        deflect::answering->Finished(id, {completed != 0, status, reason ? reason : ""});
}

/*
 * Sends each request through the browser's fetch and hands its answer to the caller's callback by
 * way of a frame queue. Send files the callback under a fresh id and starts the fetch; when that
 * ends, the script calls deflect_fetch_finished, which passes the result to the client held in
 * answering. Finished then takes the callback out of the map and posts it, so a callback runs from
 * the queue and not inside Send or the fetch.
 */
#include "platform/web/fetch_http_client.h"

#include <emscripten.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/frame_queue.h"

namespace deflect {
namespace {

// The one client the page's fetch answers to.
FetchHttpClient* answering = nullptr;

// Ends with a call to deflect_fetch_finished: completed 1 with the status and the body when an
// answer came, completed 0 with the reason when none did (or its body was too large to take).
EM_JS(void, StartFetch, (int id, const char* method, const char* url, const char* headers,
                         const char* body, int timeoutMs, int maxBytes), {
    const finish = (completed, status, reason, text) => {
        const reasonText = allocateUTF8(reason);
        const bodyText = allocateUTF8(text);
        Module._deflect_fetch_finished(id, completed, status, reasonText, bodyText);
        _free(reasonText);
        _free(bodyText);
    };
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), timeoutMs);
    const methodText = UTF8ToString(method);
    fetch(UTF8ToString(url), {
        method: methodText,
        headers: JSON.parse(UTF8ToString(headers)),
        body: methodText === "GET" || methodText === "HEAD" ? undefined : UTF8ToString(body),
        signal: abort.signal,
    }).then((response) => response.arrayBuffer().then((bytes) => {
        if (bytes.byteLength > maxBytes) {
            finish(0, response.status, "the answer is larger than " + maxBytes + " bytes", "");
        } else {
            finish(1, response.status, "", new TextDecoder().decode(bytes));
        }
    })).catch((error) => finish(0, 0, abort.signal.aborted ? "timed out" : String(error), ""))
      .finally(() => clearTimeout(timer));
});

std::string HeadersJson(const HttpRequest& request) {
    nlohmann::json headers = nlohmann::json::object();
    // Starting from an object makes a request without headers give {} and not null. A listed
    // header named exactly Content-Type replaces contentType, as both use the same key.
    if (!request.contentType.empty()) headers["Content-Type"] = request.contentType;
    for (const auto& [name, value] : request.headers) headers[name] = value;
    return headers.dump();
}

}  // namespace

FetchHttpClient::FetchHttpClient(FrameQueue& answers, std::chrono::milliseconds timeout)
    : answers_(answers), timeout_(timeout) {
    answering = this;
}

FetchHttpClient::~FetchHttpClient() {
    // A client made later may have taken over; its registration must stay.
    if (answering == this) answering = nullptr;
}

void FetchHttpClient::Send(HttpRequest request, Done done) {
    if (stopped_) {
        answers_.Post([done = std::move(done)] {
            HttpResult result;
            result.error = "shut down";
            done(result);
        });
        return;
    }
    // The counter only moves on, so an answer that arrives late cannot reach another request's
    // callback.
    const int id = nextId_++;
    inFlight_.emplace(id, std::move(done));
    // The temporary header text lives until this call returns, which is enough: the script turns
    // its pointers into strings before fetch starts its asynchronous work.
    StartFetch(id, request.method.c_str(), request.url.c_str(), HeadersJson(request).c_str(),
               request.body.c_str(), static_cast<int>(timeout_.count()),
               static_cast<int>(kMaxAnswerBytes));
}

int FetchHttpClient::Shutdown() {
    stopped_ = true;
    const int dropped = InFlight();
    // The callbacks are destroyed without being run; an answer that still arrives finds no id in
    // Finished and is ignored.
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
                                                            const char* reason, const char* body) {
    if (!deflect::answering) return;
    deflect::HttpResult result;
    result.completed = completed != 0;
    result.status = status;
    result.error = reason;
    result.body = body;
    deflect::answering->Finished(id, std::move(result));
}

/*
 * Supplies the HttpClient of the browser build, constructed on the caller's queue.
 */
#include "app/http_backend.h"

#include "platform/web/fetch_http_client.h"

namespace deflect {

std::unique_ptr<HttpClient> MakeHttpClient(FrameQueue& answers) {
    return std::make_unique<FetchHttpClient>(answers);
}

}  // namespace deflect

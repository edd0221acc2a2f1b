/*
 * Builds the libcurl client and hands its ownership to the caller.
 */
#include "app/http_backend.h"

#include "platform/http/curl_http_client.h"

namespace deflect {

std::unique_ptr<HttpClient> MakeHttpClient(FrameQueue& answers) {
    return std::make_unique<CurlHttpClient>(answers);
}

}  // namespace deflect

#pragma once
// The HTTP client of the build: libcurl on a worker thread on the desktop, the browser's fetch
// in the page. Each build links one definition.

#include <memory>

namespace deflect {

class FrameQueue;
class HttpClient;

std::unique_ptr<HttpClient> MakeHttpClient(FrameQueue& answers);

}  // namespace deflect

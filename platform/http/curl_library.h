#pragma once
// libcurl, opened on the first request rather than linked: a run that talks to no server (no
// telemetry endpoint, the emulated services) never maps it, nor the two dozen libraries it
// brings, about 5 MB of the game's memory.

#include <curl/curl.h>

namespace deflect {

struct CurlLibrary {
    decltype(&curl_global_init) global_init;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_poll) multi_poll;
    decltype(&curl_multi_wakeup) multi_wakeup;
    decltype(&curl_multi_cleanup) multi_cleanup;

    // Opened and initialised once, from any thread; null when libcurl cannot be opened, with one
    // log line.
    static const CurlLibrary* Get();
};

}  // namespace deflect

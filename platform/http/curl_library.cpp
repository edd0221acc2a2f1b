/*
 * Loads libcurl at run time and fills a table with its functions, looked up by name. The first Get
 * runs Open, which finds the functions, initialises the library and hands out the table; later
 * calls return the same pointer.
 */
#include "platform/http/curl_library.h"

#include <dlfcn.h>

#include <string>

#include "platform/log/log.h"

namespace deflect {
namespace {

// The soname of Debian's libcurl4 (either TLS flavour).
constexpr const char* kLibrary = "libcurl.so.4";

template <class Function>
bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

const CurlLibrary* Open() {
    // RTLD_NOW makes unresolved symbols fail here instead of during a request.
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    static CurlLibrary curl{};
    const bool found =
        library && Find(library, "curl_global_init", curl.global_init) &&
        Find(library, "curl_easy_init", curl.easy_init) &&
        Find(library, "curl_easy_setopt", curl.easy_setopt) &&
        Find(library, "curl_easy_getinfo", curl.easy_getinfo) &&
        Find(library, "curl_easy_cleanup", curl.easy_cleanup) &&
        Find(library, "curl_easy_strerror", curl.easy_strerror) &&
        Find(library, "curl_slist_append", curl.slist_append) &&
        Find(library, "curl_slist_free_all", curl.slist_free_all) &&
        Find(library, "curl_multi_init", curl.multi_init) &&
        Find(library, "curl_multi_add_handle", curl.multi_add_handle) &&
        Find(library, "curl_multi_remove_handle", curl.multi_remove_handle) &&
        Find(library, "curl_multi_perform", curl.multi_perform) &&
        Find(library, "curl_multi_info_read", curl.multi_info_read) &&
        Find(library, "curl_multi_poll", curl.multi_poll) &&
        Find(library, "curl_multi_wakeup", curl.multi_wakeup) &&
        Find(library, "curl_multi_cleanup", curl.multi_cleanup);
    if (!found) {
        // The && chain stops at the first failure, so this message describes that one.
        const char* why = dlerror();
        Log::Write(std::string("http: cannot use ") + kLibrary + ": " +
                   (why ? why : "a function is missing") + "; requests fail");
        return nullptr;
    }
    curl.global_init(CURL_GLOBAL_DEFAULT);
    return &curl;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
    // C++ runs this initialiser once even when threads race. A null result is kept as well: no
    // second attempt, no second log line.
    static const CurlLibrary* const curl = Open();
    return curl;
}

}  // namespace deflect

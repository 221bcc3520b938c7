// The table of libcurl's functions, from the system's libcurl loaded at the first download.
#include <dlfcn.h>

#include <string>

#include "platform/curl_library.hpp"
#include "platform/http.hpp"

namespace clip2md::platform::curl {
namespace {

// The name the build gives: the library of the ABI the headers describe.
constexpr char LIBRARY_NAME[] = CLIP2MD_LIBCURL_NAME;

// dlerror gives the message of the latest failed dl call and clears it, so a second call in a row
// would find null; hence the fallback text and the immediate copy into a string.
std::string last_error() {
    const char* text = dlerror();
    return text != nullptr ? text : "unknown error";
}

// Function is deduced from the slot, so the cast takes the type the table declares. Nothing checks
// that the name fits the slot: each pair must be kept matched by hand.
template <typename Function>
void find(void* handle, const char* name, Function& slot) {
    void* address = dlsym(handle, name);
    if (address == nullptr) {
        throw HttpError(HttpFailure::transfer,
                        std::string("libcurl lacks ") + name + ": " + last_error());
    }
    slot = reinterpret_cast<Function>(address);
}

// Gives a complete table or throws HttpError: the first missing function ends the lookup, so no
// caller sees a half-filled one. RTLD_NOW makes unresolved symbols fail here instead of at a later
// call.
Library loaded() {
    // Never closed: libcurl's global state lives as long as the process.
    void* handle = dlopen(LIBRARY_NAME, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        throw HttpError(HttpFailure::transfer,
                        std::string("libcurl could not be loaded: ") + last_error());
    }
    Library library{};
    find(handle, "curl_global_init", library.global_init);
    find(handle, "curl_easy_strerror", library.easy_strerror);
    find(handle, "curl_easy_init", library.easy_init);
    find(handle, "curl_easy_cleanup", library.easy_cleanup);
    find(handle, "curl_easy_setopt", library.easy_setopt);
    find(handle, "curl_easy_getinfo", library.easy_getinfo);
    find(handle, "curl_easy_perform", library.easy_perform);
    find(handle, "curl_slist_append", library.slist_append);
    find(handle, "curl_slist_free_all", library.slist_free_all);
    find(handle, "curl_url", library.url);
    find(handle, "curl_url_cleanup", library.url_cleanup);
    find(handle, "curl_url_set", library.url_set);
    find(handle, "curl_url_get", library.url_get);
    find(handle, "curl_free", library.free);
    find(handle, "curl_multi_init", library.multi_init);
    find(handle, "curl_multi_cleanup", library.multi_cleanup);
    find(handle, "curl_multi_add_handle", library.multi_add_handle);
    find(handle, "curl_multi_remove_handle", library.multi_remove_handle);
    find(handle, "curl_multi_perform", library.multi_perform);
    find(handle, "curl_multi_poll", library.multi_poll);
    find(handle, "curl_multi_info_read", library.multi_info_read);
    return library;
}

}  // namespace

// The table is filled on the first call, and concurrent first callers wait for that one load. If
// loading throws, the static stays uninitialized and the next call tries again.
const Library& library() {
    static const Library table = loaded();
    return table;
}

}  // namespace clip2md::platform::curl

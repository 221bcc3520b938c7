// What every download through libcurl shares, whether one page (http_get) or many images at once
// (http_get_many): libcurl's start-up, the check of an address, and the rules a transfer follows.
// Only the platform layer's libcurl sources include this.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/curl_library.hpp"
#include "platform/http.hpp"

namespace clip2md::platform::curl {

struct EasyCleanup {
    void operator()(CURL* handle) const { library().easy_cleanup(handle); }
};
struct ListCleanup {
    void operator()(curl_slist* list) const { library().slist_free_all(list); }
};
using Easy = std::unique_ptr<CURL, EasyCleanup>;
using HeaderList = std::unique_ptr<curl_slist, ListCleanup>;

// curl_global_init, once per process. Throws HttpError when libcurl cannot start.
void initialise_once();

// The address as libcurl will request it: https when it names no scheme, and refused
// (HttpError bad_address) unless it is a well-formed http or https URL.
std::string checked_url(const std::string& address);

HeaderList header_list(const HttpHeaders& headers);

// Seconds, lowered to CLIP2MD_TEST_HTTP_TIME_LIMIT when that variable is set and lower.
long capped(long seconds);

// A new easy handle, throwing HttpError when libcurl cannot make one.
Easy new_transfer();

// Sets an option, throwing HttpError when libcurl refuses it.
template <typename Value>
void set(CURL* handle, CURLoption option, Value value) {
    const CURLcode result = library().easy_setopt(handle, option, value);
    if (result != CURLE_OK) {
        throw HttpError(HttpFailure::transfer, std::string("libcurl refused an option: ") +
                                                   library().easy_strerror(result));
    }
}

// The rules of every download: http and https only, up to 10 redirects, every encoding this
// libcurl decodes, certificates verified (CURL_CA_BUNDLE honoured), the connection and stall time
// limits, at most total_ms milliseconds for the whole transfer and a body announced longer than
// body_limit refused; cookie_file (UTF-8 path, "" for none) only read, never written.
void apply_download_rules(CURL* handle, curl_off_t body_limit, long total_ms,
                          const std::string& cookie_file);

// A text libcurl has about a transfer (CURLINFO_CONTENT_TYPE, say); "" when it has none.
std::string_view text_info(CURL* handle, CURLINFO info);

// The failure a finished transfer met, worded from libcurl's error_text when it has one;
// body_started: whether any of the final answer's body had arrived.
HttpError transfer_error(CURL* handle, CURLcode result, const char* error_text, bool body_started);

}  // namespace clip2md::platform::curl

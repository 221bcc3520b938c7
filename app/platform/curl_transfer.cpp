// The rules every libcurl download follows, the same on every system.
#include "platform/curl_transfer.hpp"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "platform/environment.hpp"

namespace clip2md::platform::curl {
namespace {

constexpr long REDIRECT_LIMIT = 10;
constexpr char ALLOWED_SCHEMES[] = "http,https";

// Time limits in seconds. A transfer that moves fewer than STALL_SPEED bytes per second over
// STALL_WINDOW seconds counts as stalled, so no server can hold the program for long.
constexpr long CONNECT_LIMIT = 15;
constexpr long STALL_WINDOW = 20;
constexpr long STALL_SPEED = 100;

// Lets tests shorten every time limit to this many seconds; it can only lower them.
constexpr char TIME_LIMIT_VARIABLE[] = "CLIP2MD_TEST_HTTP_TIME_LIMIT";

struct UrlCleanup {
    void operator()(CURLU* url) const { library().url_cleanup(url); }
};
struct StringCleanup {
    void operator()(char* text) const { library().free(text); }
};
using Url = std::unique_ptr<CURLU, UrlCleanup>;
using CurlString = std::unique_ptr<char, StringCleanup>;

HttpFailure failure_of(CURLcode code) {
    switch (code) {
        case CURLE_UNSUPPORTED_PROTOCOL:
            // The address itself was checked, so only a redirect can lead here.
            return HttpFailure::unsupported_scheme;
        case CURLE_URL_MALFORMAT:
            return HttpFailure::bad_address;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
            return HttpFailure::connect;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_USE_SSL_FAILED:
            return HttpFailure::tls;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpFailure::timeout;
        case CURLE_TOO_MANY_REDIRECTS:
            return HttpFailure::too_many_redirects;
        case CURLE_FILESIZE_EXCEEDED:
            return HttpFailure::too_large;
        default:
            return HttpFailure::transfer;
    }
}

// Whether libcurl stopped because the answer's headers passed its limit. Versions word and
// number it differently: one header line too long for its buffer is "out of memory", too many
// of them a receive error naming the headers, and newer versions have a code of its own.
bool is_header_limit(CURLcode result, std::string_view text) {
#if LIBCURL_VERSION_NUM >= 0x080600
    if (result == CURLE_TOO_LARGE) {
        return true;
    }
#endif
    return result == CURLE_OUT_OF_MEMORY ||
           (result == CURLE_RECV_ERROR && text.find("headers") != std::string_view::npos);
}

}  // namespace

void initialise_once() {
    static const CURLcode result = library().global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK) {
        throw HttpError(HttpFailure::transfer,
                        std::string("libcurl could not start: ") + library().easy_strerror(result));
    }
}

std::string checked_url(const std::string& address) {
    const Url url(library().url());
    if (!url) {
        throw std::bad_alloc();
    }
    if (library().url_set(url.get(), CURLUPART_URL, address.c_str(), CURLU_DEFAULT_SCHEME) !=
        CURLUE_OK) {
        throw HttpError(HttpFailure::bad_address, "not a valid address: " + address);
    }
    char* part = nullptr;
    library().url_get(url.get(), CURLUPART_SCHEME, &part, 0);
    const CurlString scheme(part);
    if (!scheme ||
        (std::string_view(scheme.get()) != "http" && std::string_view(scheme.get()) != "https")) {
        throw HttpError(HttpFailure::bad_address, "not an http or https address: " + address);
    }
    part = nullptr;
    library().url_get(url.get(), CURLUPART_URL, &part, 0);
    const CurlString whole(part);
    if (!whole) {
        throw HttpError(HttpFailure::bad_address, "not a valid address: " + address);
    }
    return whole.get();
}

HeaderList header_list(const HttpHeaders& headers) {
    HeaderList list;
    for (const auto& [name, value] : headers) {
        // "Name;" is libcurl's way to send a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        curl_slist* longer = library().slist_append(list.get(), line.c_str());
        if (longer == nullptr) {
            throw std::bad_alloc();
        }
        static_cast<void>(list.release());
        list.reset(longer);
    }
    return list;
}

long capped(long seconds) {
    const std::optional<std::string> text = environment_variable(TIME_LIMIT_VARIABLE);
    if (!text) {
        return seconds;
    }
    char* end = nullptr;
    const long cap = std::strtol(text->c_str(), &end, 10);
    return end != text->c_str() && *end == '\0' && cap > 0 ? std::min(seconds, cap) : seconds;
}

Easy new_transfer() {
    Easy easy(library().easy_init());
    if (!easy) {
        throw HttpError(HttpFailure::transfer, "libcurl could not make a request");
    }
    return easy;
}

void apply_download_rules(CURL* handle, curl_off_t body_limit, long total_ms,
                          const std::string& cookie_file) {
    set(handle, CURLOPT_NOSIGNAL, 1L);

    set(handle, CURLOPT_PROTOCOLS_STR, ALLOWED_SCHEMES);
    set(handle, CURLOPT_REDIR_PROTOCOLS_STR, ALLOWED_SCHEMES);
    set(handle, CURLOPT_FOLLOWLOCATION, 1L);
    set(handle, CURLOPT_MAXREDIRS, REDIRECT_LIMIT);
    set(handle, CURLOPT_ACCEPT_ENCODING, "");  // every encoding this libcurl can decode

    set(handle, CURLOPT_CONNECTTIMEOUT, capped(CONNECT_LIMIT));
    set(handle, CURLOPT_LOW_SPEED_TIME, capped(STALL_WINDOW));
    set(handle, CURLOPT_LOW_SPEED_LIMIT, STALL_SPEED);
    set(handle, CURLOPT_TIMEOUT_MS, total_ms);
    // Refuses a too long body from its Content-Length before any of it arrives; the caller's
    // write callback catches bodies without one and compressed bodies that inflate past it.
    set(handle, CURLOPT_MAXFILESIZE_LARGE, body_limit);

    set(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    set(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // Where a TLS library checks revocation (Schannel), a CA without a revocation list is still
    // accepted; the others ignore this.
    set(handle, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_REVOKE_BEST_EFFORT));
    // As with curl's own tool: a CA file named here replaces the system's trust store.
    // libcurl takes file names in UTF-8 (on Windows it is built to pass them on as UTF-16).
    if (const std::optional<std::string> bundle = environment_variable("CURL_CA_BUNDLE");
        bundle && !bundle->empty()) {
        set(handle, CURLOPT_CAINFO, bundle->c_str());
        // Not every TLS library has a CA folder to drop; where none exists this is refused,
        // and there is nothing to drop.
        library().easy_setopt(handle, CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    }

    // libcurl reads the file and matches each cookie's domain and path; with no cookie jar set
    // it never writes the file back, so what the server sets stays in this transfer.
    if (!cookie_file.empty()) {
        set(handle, CURLOPT_COOKIEFILE, cookie_file.c_str());
    }
}

std::string_view text_info(CURL* handle, CURLINFO info) {
    const char* text = nullptr;
    library().easy_getinfo(handle, info, &text);
    return text != nullptr ? text : "";
}

HttpError transfer_error(CURL* handle, CURLcode result, const char* error_text, bool body_started) {
    const std::string_view text =
        *error_text != '\0' ? error_text : library().easy_strerror(result);
    HttpFailure failure = failure_of(result);
    long status = 0;
    library().easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    // The address itself was checked, so a malformed one after a redirect response is the
    // redirect's target. A libcurl built for HTTP alone (the Windows build) cannot even
    // parse a file: address, which the others refuse as another scheme: so is this one.
    if (result == CURLE_URL_MALFORMAT && status >= 300 && status <= 399) {
        failure = HttpFailure::unsupported_scheme;
    }
    // libcurl takes an answer without a status line for HTTP/0.9, which it refuses as a
    // protocol it does not support; that is a server speaking something else, not a redirect.
    if ((result == CURLE_UNSUPPORTED_PROTOCOL &&
         (status == 0 || text.find("HTTP/0.9") != std::string_view::npos)) ||
        result == CURLE_WEIRD_SERVER_REPLY) {
        failure = HttpFailure::not_http;
    }
    if (!body_started && is_header_limit(result, text)) {
        return HttpError(HttpFailure::header_too_large,
                         "the response headers are larger than libcurl accepts");
    }
    return HttpError(failure, std::string(text));
}

}  // namespace clip2md::platform::curl

// HTTP(S) GET.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace clip2md::platform {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpResponse {
    long status = 0;
    std::string content_type;  // the Content-Type header of the final response, "" if none
    std::string final_url;     // the address answered last, after every redirect
    std::string body;          // decompressed bytes, not yet decoded to text
};

// Why a request failed; the caller words the message for the user.
enum class HttpFailure {
    bad_address,         // not an http or https URL, or malformed
    unsupported_scheme,  // a redirect to something other than http or https
    not_http,            // the server answered with something that is not HTTP
    header_too_large,    // the response headers passed the HTTP library's limit
    connect,             // name lookup or connection failed
    tls,                 // handshake failed or the certificate was not trusted
    timeout,             // no connection in time, or the transfer stalled
    too_many_redirects,  // more than 10, or a loop
    too_large,           // the body passed the size cap
    transfer,            // anything else during the transfer
};

class HttpError : public std::runtime_error {
  public:
    HttpError(HttpFailure failure, const std::string& detail)
        : std::runtime_error(detail), failure_(failure) {}
    HttpFailure failure() const noexcept { return failure_; }

  private:
    HttpFailure failure_;
};

// Sets the HTTP library up, as it asks, once and before any other thread runs. http_get does it
// when it has not been done; done at start it keeps the set-up of the TLS library out of the
// time of the first article. A failure here is reported by http_get.
void prepare_http() noexcept;

// GET url with the given request headers, following up to 10 redirects over http and https
// only, verifying certificates (CURL_CA_BUNDLE, when set, names the CA file to trust), accepting
// compressed responses, bounded in time and in body size. The status is not checked here.
// An address without a scheme is fetched over https; any scheme but http and https is
// bad_address. Bodies over 64 MiB are too_large. A connection takes at most 15 s, a transfer
// that stalls (under 100 bytes/s for 20 s) is given up, and the whole request at most 60 s;
// CLIP2MD_TEST_HTTP_TIME_LIMIT (seconds) in the environment lowers all three, for tests.
// cookie_file, when not empty, names a Netscape-format cookie file (UTF-8 path) whose cookies
// are sent where their domain and path match; it is only read, never written.
// Throws HttpError.
HttpResponse http_get(const std::string& url, const HttpHeaders& headers,
                      const std::string& cookie_file = {});

}  // namespace clip2md::platform

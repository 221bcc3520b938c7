// HTTP(S) GET through libcurl, the same on every system.
#include <curl/curl.h>

#include <string>
#include <utility>

#include "platform/curl_transfer.hpp"
#include "platform/http.hpp"

namespace clip2md::platform {
namespace {

constexpr curl_off_t BODY_LIMIT = curl_off_t{64} << 20;
constexpr long TOTAL_LIMIT = 60;  // seconds

struct Body {
    std::string bytes;
    bool too_large = false;
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    Body& body = *static_cast<Body*>(user);
    const std::size_t length = size * count;
    if (body.bytes.size() + length > static_cast<std::size_t>(BODY_LIMIT)) {
        body.too_large = true;
        return 0;  // anything short of length aborts the transfer
    }
    if (body.bytes.capacity() < static_cast<std::size_t>(BODY_LIMIT)) {
        // Room for the largest body at once, so that it is never copied as it grows: a copy
        // holds the old and the new buffer together, up to half as much again as the cap, and
        // more where a length announced for a compressed body sized the first buffer. Pages
        // nothing is written to take no memory, so only what arrives is resident.
        body.bytes.reserve(static_cast<std::size_t>(BODY_LIMIT));
    }
    body.bytes.append(data, length);
    return length;
}

}  // namespace

void prepare_http() noexcept {
    try {
        curl::initialise_once();
    } catch (const HttpError&) {
        // Reported by the first request.
    }
}

HttpResponse http_get(const std::string& url, const HttpHeaders& headers,
                      const std::string& cookie_file) {
    curl::initialise_once();
    const std::string address = curl::checked_url(url);
    const curl::Easy easy = curl::new_transfer();
    CURL* handle = easy.get();
    const curl::HeaderList request_headers = curl::header_list(headers);
    Body body;
    char error_text[CURL_ERROR_SIZE] = "";

    curl::set(handle, CURLOPT_URL, address.c_str());
    curl::set(handle, CURLOPT_HTTPHEADER, request_headers.get());
    curl::set(handle, CURLOPT_WRITEFUNCTION, &collect);
    curl::set(handle, CURLOPT_WRITEDATA, &body);
    curl::set(handle, CURLOPT_ERRORBUFFER, error_text);
    curl::apply_download_rules(handle, BODY_LIMIT, curl::capped(TOTAL_LIMIT) * 1000, cookie_file);

    const CURLcode result = curl::library().easy_perform(handle);
    if (result != CURLE_OK) {
        if (body.too_large) {
            throw HttpError(HttpFailure::too_large, "the response body is larger than 64 MiB");
        }
        throw curl::transfer_error(handle, result, error_text, !body.bytes.empty());
    }

    HttpResponse response;
    curl::library().easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
    response.content_type = curl::text_info(handle, CURLINFO_CONTENT_TYPE);
    response.final_url = curl::text_info(handle, CURLINFO_EFFECTIVE_URL);
    response.body = std::move(body.bytes);
    return response;
}

}  // namespace clip2md::platform

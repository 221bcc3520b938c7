// Many HTTP(S) GETs at once, each body streamed to the caller as it arrives.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/http.hpp"

namespace clip2md::platform {

// A response as its body begins (or, for an empty body, as it ends), after every redirect.
struct BatchResponseHead {
    long status = 0;
    std::string_view content_type;                  // "" when the answer named none
    std::optional<std::uint64_t> announced_length;  // the Content-Length, when there was one
};

// The caller's side of a batch. Every call comes from the thread that runs http_get_many, for
// one address at a time (index: its place in the list); none may throw.
class BatchReceiver {
  public:
    virtual ~BatchReceiver() = default;
    // The answer to urls[index] has come; false refuses it and ends its transfer.
    virtual bool accept(std::size_t index, const BatchResponseHead& head) noexcept = 0;
    // The next piece of an accepted body; false ends the transfer.
    virtual bool receive(std::size_t index, std::string_view bytes) noexcept = 0;
    // The transfer of urls[index] is over: failure is empty when its whole body was received,
    // otherwise it says why not. After a refusal by accept or receive it is a transfer failure;
    // the receiver knows its own reason better.
    virtual void finished(std::size_t index, const std::optional<HttpError>& failure) noexcept = 0;
};

struct BatchSettings {
    HttpHeaders headers;       // sent with every request
    std::string cookie_file;   // as for http_get; "" for none
    std::size_t parallel = 4;  // transfers at once (0 counts as 1)
    // For the whole batch: what is not done by then fails as a timeout, started or not.
    // CLIP2MD_TEST_HTTP_TIME_LIMIT lowers it as it lowers http_get's limits.
    std::chrono::seconds time_limit{60};
    // A body longer than this fails as too_large: refused from its Content-Length when it has
    // one, and ended when it grows past the limit otherwise.
    std::uint64_t body_limit = std::uint64_t{64} << 20;
};

// GETs each of urls under the rules of http_get (schemes, redirects, certificates, cookies, the
// connection and stall limits), at most settings.parallel at a time, and tells receiver what
// comes. Each address gets exactly one finished() call; they come in the order the transfers end.
void http_get_many(std::span<const std::string> urls, const BatchSettings& settings,
                   BatchReceiver& receiver);

}  // namespace clip2md::platform

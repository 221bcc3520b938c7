/*
 * Checks text for malformed UTF-8 and reports the first bad byte's offset by exception, both in
 * the message and as a stored value.
 */
#include "utf8.hpp"

#include <string>

#include "quorvel/core/utf8.hpp"
#include "quorvel/quorvel.hpp"

namespace quorvel {

InvalidUtf8::InvalidUtf8(std::size_t offset)
    : std::runtime_error("invalid UTF-8 at byte offset " + std::to_string(offset)),
      offset_(offset) {}

namespace detail {

void require_utf8(std::string_view text) {
    // Offset 0 is a real failure, so the result is compared with npos, not zero.
    if (const std::size_t at = core::first_invalid_utf8(text); at != std::string_view::npos) {
        throw InvalidUtf8(at);
    }
}

}  // namespace detail
}  // namespace quorvel

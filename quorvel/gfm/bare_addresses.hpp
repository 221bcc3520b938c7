// Addresses that a GitHub reader turns into links on its own where they stand in text: web
// addresses with their scheme, host names starting "www." and e-mail addresses. Written with
// escapes inside, they would be linked with the backslashes as part of the address.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace quorvel::gfm {

enum class AddressKind : unsigned char {
    scheme,  // "http://…", "https://…", "ftp://…"
    www,     // "www.…", which a reader links to "http://www.…"
    email,   // "name@host.org"
};

struct BareAddress {
    std::size_t start;
    std::size_t end;
    AddressKind kind;
};

// The address that the byte at `trigger` of `text` belongs to, where that byte is the ':' of
// "://", the '.' of "www." or the '@' of an e-mail address, and the address starts no earlier
// than `earliest`; its end leaves out the punctuation a reader leaves out (a sentence's full
// stop, an unbalanced parenthesis, an entity-like ";" suffix). Nothing when the text there is
// no address.
std::optional<BareAddress> bare_address_at(std::string_view text, std::size_t trigger,
                                           std::size_t earliest);

}  // namespace quorvel::gfm

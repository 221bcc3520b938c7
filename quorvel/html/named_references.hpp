// HTML's named character references, as the standard lists them.
#pragma once

#include <span>
#include <string_view>

namespace quorvel::html {

// A name with its ";" where the page must write one; the legacy references that browsers also
// accept without it appear a second time without. The value is UTF-8 (one or two characters).
struct NamedReference {
    std::string_view name;
    std::string_view text;
};

// Sorted by name, byte by byte.
extern const std::span<const NamedReference> NAMED_REFERENCES;

}  // namespace quorvel::html

// A check of UTF-8 well-formedness written for the fuzz targets, so that they do not take the
// word of the code under test about what is well-formed.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace fuzz {

// The offset of the first byte that does not start a well-formed UTF-8 sequence (a shortest
// form of a code point up to U+10FFFF that is no surrogate), or nothing when all of text is
// well-formed.
std::optional<std::size_t> first_invalid_utf8(std::string_view text);

}  // namespace fuzz

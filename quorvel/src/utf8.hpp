// The converters' refusal of input that is not UTF-8.
#pragma once

#include <string_view>

namespace quorvel::detail {

// Throws InvalidUtf8 at the first byte that does not start a well-formed sequence (overlong
// forms, surrogates and code points past U+10FFFF are not well-formed).
void require_utf8(std::string_view text);

}  // namespace quorvel::detail

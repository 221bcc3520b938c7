// Writes bytes as a C++ string literal, so that a failing input can be pasted into a test.
#pragma once

#include <string>
#include <string_view>

namespace quorvel_test {

// Printable ASCII stays; control characters, quotes and backslashes are escaped; well-formed
// UTF-8 sequences become \u or \U escapes; any other byte becomes \x followed by "" so that the
// next character cannot extend the escape.
std::string cpp_literal(std::string_view bytes);

}  // namespace quorvel_test

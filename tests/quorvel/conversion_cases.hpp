// Hand-written conversions that pin down the converter's behaviour, quirks included. Both the
// converter and the reference converter of the tests must reproduce every one of them.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace quorvel_test {

struct ConversionCase {
    std::string_view name;  // a test-name suffix: letters, digits and underscores
    std::string_view html;
    std::string_view markdown;
};

std::span<const ConversionCase> conversion_cases();

// Keeps GoogleTest from dumping the raw bytes of every parameter.
inline void PrintTo(const ConversionCase& c, std::ostream* out) {
    *out << c.name;
}

}  // namespace quorvel_test

// Small random HTML fragments that exercise the converter's tables: the tags they name, nested
// and interleaved at random, with attributes, line breaks, carriage returns, stray angle
// brackets, Unicode white space and its lookalikes, case variants of tag names (the Kelvin sign
// for "k" among them), and Chinese text. Always valid UTF-8.
#pragma once

#include <random>
#include <string>

namespace quorvel_test {

std::string random_html(std::mt19937& rng);

}  // namespace quorvel_test

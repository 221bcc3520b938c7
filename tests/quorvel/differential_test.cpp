// The converter against the reference converter on many small random fragments, byte for byte.
//
// Every fragment comes from its own generator seeded with (seed, index), so a failure names what
// reproduces it. QUORVEL_DIFF_SEED runs one other seed instead of the fixed ones, and
// QUORVEL_DIFF_COUNT changes the number of fragments per seed.
#include <gtest/gtest.h>

#include <quorvel/quorvel.hpp>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <random>
#include <string>
#include <vector>

#include "cpp_literal.hpp"
#include "oracle.hpp"
#include "random_html.hpp"

namespace {

constexpr std::uint32_t FRAGMENTS_PER_SEED = 1000;
constexpr int MISMATCHES_REPORTED_PER_SEED = 5;

std::uint32_t from_environment(const char* name, std::uint32_t fallback) {
    const char* value = std::getenv(name);
    return value == nullptr || *value == '\0'
               ? fallback
               : static_cast<std::uint32_t>(std::strtoul(value, nullptr, 0));
}

std::vector<std::uint32_t> seeds() {
    if (std::getenv("QUORVEL_DIFF_SEED") != nullptr) {
        return {from_environment("QUORVEL_DIFF_SEED", 0)};
    }
    return {1, 2, 3, 4, 20240501};
}

// The conversion, or the exception's message marked so that it cannot pass for Markdown.
template <typename Converter>
std::string outcome(Converter convert, const std::string& html) {
    try {
        return convert(html);
    } catch (const std::exception& error) {
        return std::string{"<<threw: "} + error.what() + ">>";
    }
}

class Differential : public testing::TestWithParam<std::uint32_t> {};

TEST_P(Differential, ConverterAgreesWithReference) {
    const std::uint32_t seed = GetParam();
    const std::uint32_t count = from_environment("QUORVEL_DIFF_COUNT", FRAGMENTS_PER_SEED);
    int mismatches = 0;
    for (std::uint32_t index = 0; index < count && mismatches < MISMATCHES_REPORTED_PER_SEED;
         ++index) {
        std::seed_seq sequence{seed, index};
        std::mt19937 rng{sequence};
        const std::string html = quorvel_test::random_html(rng);
        const std::string expected =
            outcome([](const std::string& text) { return quorvel_oracle::convert(text); }, html);
        const std::string actual =
            outcome([](const std::string& text) { return quorvel::convert(text); }, html);
        if (actual != expected) {
            ++mismatches;
            ADD_FAILURE() << "seed " << seed << ", fragment " << index
                          << " (QUORVEL_DIFF_SEED=" << seed << " QUORVEL_DIFF_COUNT=" << index + 1
                          << " reaches it)\n  input:     " << quorvel_test::cpp_literal(html)
                          << "\n  reference: " << quorvel_test::cpp_literal(expected)
                          << "\n  converter: " << quorvel_test::cpp_literal(actual);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Differential, testing::ValuesIn(seeds()));

}  // namespace

// The shape every table pattern has, compiled at build time.
//
// A pattern is an opening literal (which may hold "\s"), then any number of steps, each a lazy
// gap (".*?", or "(.*?)" when captured) followed by a literal. For that shape a backtracking
// engine's result is reached without backtracking: each literal goes to its earliest position
// after the one before it, and when a literal has no such position no later start can match
// either (see matcher.hpp). Compiling the tables' own texts keeps them the single source of
// truth; anything outside this shape fails the build.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>

namespace quorvel::detail {

struct Step {
    bool captured = false;     // the gap before the literal is a group
    std::string_view literal;  // never empty, never holds a line feed
};

struct LazyPattern {
    static constexpr std::size_t MAX_STEPS = 8;

    // The opening literal, byte for byte, except that byte white_space_at (if any) stands for
    // "\s". The bytes before that position are ASCII.
    std::array<char, 16> opener{};
    std::size_t opener_size = 0;
    std::size_t white_space_at = NPOS;

    std::array<Step, MAX_STEPS> steps{};
    std::size_t step_count = 0;
    std::size_t group_count = 0;

    static constexpr std::size_t NPOS = static_cast<std::size_t>(-1);
};

namespace pattern_syntax {

constexpr bool starts_with(std::string_view text, std::size_t at, std::string_view prefix) {
    return text.substr(at, prefix.size()) == prefix;
}

constexpr bool is_meta(char c) {
    return std::string_view(".*?+()[]{}|^$\\").find(c) != std::string_view::npos;
}

constexpr std::string_view LAZY_GAP = ".*?";
constexpr std::string_view CAPTURED_GAP = "(.*?)";
constexpr std::string_view WHITE_SPACE_ESCAPE = "\\s";

}  // namespace pattern_syntax

// Throws (and so fails a constant evaluation) for any pattern outside the supported shape.
constexpr LazyPattern compile_pattern(std::string_view source) {
    using namespace pattern_syntax;
    LazyPattern pattern;
    std::size_t at = 0;

    while (at < source.size() && !starts_with(source, at, LAZY_GAP) &&
           !starts_with(source, at, CAPTURED_GAP)) {
        if (pattern.opener_size == pattern.opener.size())
            throw std::logic_error("opener too long");
        if (starts_with(source, at, WHITE_SPACE_ESCAPE)) {
            if (pattern.white_space_at != LazyPattern::NPOS) {
                throw std::logic_error("one \\s at most");
            }
            pattern.white_space_at = pattern.opener_size;
            pattern.opener[pattern.opener_size++] = '\0';
            at += WHITE_SPACE_ESCAPE.size();
            continue;
        }
        const char c = source[at];
        if (is_meta(c) || c == '\n' || c == '\0')
            throw std::logic_error("unsupported syntax");
        if (pattern.white_space_at == LazyPattern::NPOS && static_cast<unsigned char>(c) >= 0x80) {
            throw std::logic_error("the opener must be ASCII up to \\s");
        }
        pattern.opener[pattern.opener_size++] = c;
        ++at;
    }
    if (pattern.opener_size == 0 || pattern.white_space_at == 0) {
        throw std::logic_error("a pattern starts with a literal character");
    }

    while (at < source.size()) {
        Step step;
        if (starts_with(source, at, CAPTURED_GAP)) {
            step.captured = true;
            ++pattern.group_count;
            at += CAPTURED_GAP.size();
        } else if (starts_with(source, at, LAZY_GAP)) {
            at += LAZY_GAP.size();
        } else {
            throw std::logic_error("unsupported syntax");
        }
        const std::size_t literal_start = at;
        while (at < source.size() && !starts_with(source, at, LAZY_GAP) &&
               !starts_with(source, at, CAPTURED_GAP)) {
            const char c = source[at];
            if (is_meta(c) || c == '\n' || c == '\0')
                throw std::logic_error("unsupported syntax");
            ++at;
        }
        step.literal = source.substr(literal_start, at - literal_start);
        if (step.literal.empty())
            throw std::logic_error("a gap must be followed by a literal");
        if (pattern.step_count == LazyPattern::MAX_STEPS)
            throw std::logic_error("too many steps");
        pattern.steps[pattern.step_count++] = step;
    }
    if (pattern.group_count > 2)
        throw std::logic_error("two groups at most");
    return pattern;
}

}  // namespace quorvel::detail

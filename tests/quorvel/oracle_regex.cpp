/*
 * Finds the matches of a pattern with PCRE2 and reports them as byte offsets with copied groups. A
 * pattern has its "\s" expanded, is compiled under the given rules and is then cached for the life
 * of the process, while every search gets match data and limits of its own. The cache is the only
 * state shared between calls, and a mutex guards it. PCRE2 failures in set-up, compiling or
 * matching are thrown as std::runtime_error, so the caller never gets a partial list.
 */
#include "oracle_regex.hpp"

#include <pcre2.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace quorvel_oracle {
namespace {

// PCRE2's own "\s" follows its character tables, not Unicode's White_Space property; this class
// is that property spelled out. U+180E, U+200B and U+FEFF are deliberately absent.
constexpr std::string_view WHITE_SPACE_CLASS =
    "[\\x{9}-\\x{d}\\x{20}\\x{85}\\x{a0}\\x{1680}\\x{2000}-\\x{200a}\\x{2028}\\x{2029}"
    "\\x{202f}\\x{205f}\\x{3000}]";

// The patterns are short and the inputs small, but nested lazy gaps backtrack a lot: allow far
// more than the defaults, and fail loudly beyond that.
constexpr std::uint32_t MATCH_LIMIT = 200'000'000;
// The match limit bounds the total work of one search, the depth limit how far backtracking nests.
// Raising only one would leave the other's default in force.
constexpr std::uint32_t DEPTH_LIMIT = 200'000'000;

std::string pcre2_message(int error_code) {
    PCRE2_UCHAR buffer[256];
    if (pcre2_get_error_message(error_code, buffer, sizeof buffer) < 0) {
        // A negative result means that PCRE2 has no text for the code or that the buffer is too
        // small; the bare number is still reported.
        return "PCRE2 error " + std::to_string(error_code);
    }
    return reinterpret_cast<const char*>(buffer);
}

// Reads escapes as pairs, so in an escaped backslash followed by "s" the "s" stays a plain letter.
// "\S" is copied unchanged and keeps PCRE2's own meaning, and a lone backslash at the end is left
// for the compiler to reject.
std::string with_unicode_white_space(std::string_view pattern) {
    std::string result;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '\\' || i + 1 == pattern.size()) {
            result += pattern[i];
        } else if (pattern[i + 1] == 's') {
            result += WHITE_SPACE_CLASS;
            ++i;
        } else {
            // Any other escape, an escaped backslash included, is copied whole.
            result.append(pattern, i, 2);
            ++i;
        }
    }
    return result;
}

// These deleters let unique_ptr own the PCRE2 handles, so they are freed when an exception leaves
// a function midway.
struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
using Code = std::unique_ptr<pcre2_code, CodeDeleter>;

struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
using MatchData = std::unique_ptr<pcre2_match_data, MatchDataDeleter>;

struct MatchContextDeleter {
    void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};
using MatchContext = std::unique_ptr<pcre2_match_context, MatchContextDeleter>;

struct CompileContextDeleter {
    void operator()(pcre2_compile_context* context) const { pcre2_compile_context_free(context); }
};

Code compile(std::string_view pattern, MatchRules rules) {
    const std::unique_ptr<pcre2_compile_context, CompileContextDeleter> context{
        pcre2_compile_context_create(nullptr)};
    // Set explicitly because PCRE2's default newline is chosen when the library is built, and it
    // decides where "." stops in a line_bound pattern.
    if (!context || pcre2_set_newline(context.get(), PCRE2_NEWLINE_LF) != 0) {
        throw std::runtime_error("cannot set up a PCRE2 compile context");
    }
    // UTF mode makes "." take a whole character, makes caseless matching use Unicode folding and
    // has the subject checked for valid UTF-8.
    std::uint32_t options = PCRE2_UTF;
    if (rules == MatchRules::block_pass) {
        options |= PCRE2_CASELESS | PCRE2_DOTALL;
    }
    const std::string expanded = with_unicode_white_space(pattern);
    int error_code = 0;
    PCRE2_SIZE error_offset = 0;
    Code code{pcre2_compile(reinterpret_cast<PCRE2_SPTR>(expanded.data()), expanded.size(), options,
                            &error_code, &error_offset, context.get())};
    if (!code) {
        // The offset counts within the expanded pattern, so the message quotes that one and not
        // the pattern passed in.
        throw std::runtime_error("cannot compile \"" + expanded + "\" at " +
                                 std::to_string(error_offset) + ": " + pcre2_message(error_code));
    }
    return code;
}

// The rules are part of the key because the same text compiles differently under each. The
// reference stays valid after the lock is released: map nodes do not move, and an entry that
// compiled is never erased.
const pcre2_code& compiled(std::string_view pattern, MatchRules rules) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, MatchRules>, Code> cache;
    const std::lock_guard lock{mutex};
    auto [slot, inserted] = cache.try_emplace({std::string{pattern}, rules});
    if (inserted) {
        try {
            slot->second = compile(pattern, rules);
        } catch (...) {
            // Without this the empty slot would remain, and the next call for the same pattern
            // would dereference a null pointer instead of reporting the error again.
            cache.erase(slot);
            throw;
        }
    }
    return *slot->second;
}

MatchContext raised_limits() {
    MatchContext context{pcre2_match_context_create(nullptr)};
    if (!context || pcre2_set_match_limit(context.get(), MATCH_LIMIT) != 0 ||
        pcre2_set_depth_limit(context.get(), DEPTH_LIMIT) != 0) {
        throw std::runtime_error("cannot set up a PCRE2 match context");
    }
    return context;
}

}  // namespace

std::vector<Match> find_all(std::string_view pattern, MatchRules rules, std::string_view subject) {
    const pcre2_code& code = compiled(pattern, rules);
    // Sized from the pattern, so every group has a slot and a result of 0 is not expected below.
    const MatchData data{pcre2_match_data_create_from_pattern(&code, nullptr)};
    if (!data) {
        throw std::runtime_error("cannot allocate PCRE2 match data");
    }
    const MatchContext context = raised_limits();
    const auto* text = reinterpret_cast<PCRE2_SPTR>(subject.data());
    std::vector<Match> matches;
    std::size_t offset = 0;
    for (;;) {
        // The whole subject is passed with an offset instead of a shortened view, so the positions
        // stay relative to its start and assertions can look at the text before the offset.
        const int rc =
            pcre2_match(&code, text, subject.size(), offset, 0, data.get(), context.get());
        if (rc == PCRE2_ERROR_NOMATCH) {
            break;
        }
        if (rc <= 0) {
            throw std::runtime_error("matching \"" + std::string{pattern} + "\" failed: " +
                                     (rc == 0 ? "too few group slots" : pcre2_message(rc)));
        }
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
        Match match{ovector[0], ovector[1], {}};
        if (match.end == match.start) {
            // None of the converter's patterns can match the empty text; resuming at the same
            // place would loop for ever.
            throw std::runtime_error("\"" + std::string{pattern} + "\" matched the empty text");
        }
        // Groups that took no part in the match read as empty.
        const std::uint32_t slots = pcre2_get_ovector_count(data.get());
        // Goes by the slot count, not by rc, which leaves out unset groups at the end. For
        // "(a)|(b)" on "a", rc is 2 but there are 3 slots, so groups[2] exists and is empty.
        for (std::uint32_t group = 0; group < slots; ++group) {
            const PCRE2_SIZE begin = ovector[2 * group];
            const PCRE2_SIZE end = ovector[2 * group + 1];
            match.groups.emplace_back(begin == PCRE2_UNSET ? std::string_view{}
                                                           : subject.substr(begin, end - begin));
        }
        // The match is known not to be empty here, so the offset grows each time and the loop
        // ends.
        offset = match.end;
        matches.push_back(std::move(match));
    }
    return matches;
}

}  // namespace quorvel_oracle

// The pattern matching of the reference converter, done by PCRE2 so that it shares no code with
// the converter under test.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel_oracle {

enum class MatchRules {
    // Case-insensitive by Unicode case folding, and "." also matches a line feed.
    block_pass,
    // Case-sensitive, and "." matches anything but a line feed (a carriage return included).
    line_bound,
};

struct Match {
    std::size_t start = 0;
    std::size_t end = 0;              // one past the match's last byte
    std::vector<std::string> groups;  // groups[0] is the whole match, then group 1, 2, ...
};

// Every non-overlapping match of pattern in subject, each search resuming where the previous
// match ended. "\s" in pattern means exactly the Unicode White_Space characters.
// Throws std::runtime_error when PCRE2 reports any error or limit, so a match is never silently
// lost; invalid UTF-8 in subject is such an error.
std::vector<Match> find_all(std::string_view pattern, MatchRules rules, std::string_view subject);

}  // namespace quorvel_oracle

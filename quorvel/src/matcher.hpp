// Finding the successive matches of a compiled pattern, as a backtracking engine would.
//
// Why no backtracking is needed: every pattern is an opening literal and then lazy gaps each
// followed by a literal. Placing each literal at its earliest position after the previous one
// gives the leftmost-shortest result. If some literal has no such position, a later start
// places every earlier literal no earlier, so it fails too: in the block mode the row has no
// further match at all, and in the line mode no later start fails to hit the same line end,
// unless its opening "\s" is that very line feed. Each search therefore moves forward only, and
// a scan is linear in the text it covers.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "lazy_pattern.hpp"
#include "row_set.hpp"

namespace quorvel::detail {

enum class Mode {
    // Case-insensitive (Unicode simple case folding) and "." matches a line feed too.
    block,
    // Case-sensitive and "." matches anything but a line feed.
    line,
};

struct Match {
    std::size_t start = 0;
    std::size_t end = 0;
    // [first, second) of each group, in pattern order.
    std::array<std::pair<std::size_t, std::size_t>, 2> groups{};

    std::string_view group(std::string_view text, std::size_t index) const {
        return text.substr(groups[index].first, groups[index].second - groups[index].first);
    }
};

// A place where the openings of some rows may start.
struct Opening {
    std::size_t at;
    RowSet rows;
};

// Where the opening literal of pattern that starts at `at` ends, or npos.
std::size_t opener_end_at(std::string_view text, const LazyPattern& pattern, Mode mode,
                          std::size_t at);

// The non-overlapping matches of one pattern, left to right, each search resuming where the
// previous match ended. Where the opening may start is told by the caller, either all at once
// (next) or one place at a time (next_at).
class MatchScanner {
  public:
    // For next_at.
    MatchScanner(std::string_view text, const LazyPattern& pattern, Mode mode)
        : text_(text), pattern_(pattern), mode_(mode) {}

    // For next: the candidates, in increasing order, whose row set holds `row`, where the
    // opening may start. Each is still checked before use.
    MatchScanner(std::string_view text, const LazyPattern& pattern, Mode mode,
                 std::span<const Opening> candidates, RowSet row)
        : text_(text), pattern_(pattern), mode_(mode), candidates_(candidates), row_(row) {}

    std::optional<Match> next();

    // For a caller that offers every possible start in increasing order itself: the match that
    // starts at `start`, if the scan would find one there.
    std::optional<Match> next_at(std::size_t start);

  private:
    // Places the steps after an opening that starts at `start` and ends at `opener_end`.
    std::optional<Match> complete(std::size_t start, std::size_t opener_end);
    std::size_t find_opener(std::size_t from, std::size_t& opener_end);
    // Where literal occurs first in [from, limit), and where that occurrence ends.
    std::size_t find_literal(std::string_view literal, std::size_t from, std::size_t limit,
                             std::size_t& found_end) const;
    std::size_t literal_end_at(std::string_view literal, std::size_t at) const;
    std::size_t line_end_from(std::size_t at);

    std::string_view text_;
    const LazyPattern& pattern_;
    Mode mode_;
    std::span<const Opening> candidates_;
    RowSet row_ = 0;
    std::size_t cursor_ = 0;
    bool exhausted_ = false;
    // The first line feed at or after line_end_from_, cached so that long lines are scanned once.
    std::size_t line_end_from_ = 0;
    std::size_t line_end_ = std::string_view::npos;
};

// Every match that scanner finds in text (the text it scans) replaced by what make_replacement
// appends to the output. Returns false, leaving out untouched, when there is no match at all.
template <typename Replace>
bool replace_matches(std::string_view text, MatchScanner& scanner, std::string& out,
                     Replace&& make_replacement) {
    std::optional<Match> match = scanner.next();
    if (!match)
        return false;
    std::string result;
    result.reserve(text.size());
    std::size_t copied = 0;
    do {
        result.append(text.substr(copied, match->start - copied));
        make_replacement(*match, result);
        copied = match->end;
    } while ((match = scanner.next()));
    result.append(text.substr(copied));
    out = std::move(result);
    return true;
}

// Removes every match that scanner finds in text from `base` on (the part it must be
// scanning, so that match positions count from base), in place: the kept bytes only move
// towards the front, behind every place the scanner still reads.
inline bool remove_matches(std::string& text, std::size_t base, MatchScanner& scanner) {
    std::optional<Match> match = scanner.next();
    if (!match)
        return false;
    const auto at = [&](std::size_t offset) {
        return text.begin() + static_cast<std::ptrdiff_t>(base + offset);
    };
    std::size_t kept = match->start;
    std::size_t copied = match->end;
    while ((match = scanner.next())) {
        kept = static_cast<std::size_t>(std::copy(at(copied), at(match->start), at(kept)) - at(0));
        copied = match->end;
    }
    text.erase(base + kept, copied - kept);
    return true;
}

}  // namespace quorvel::detail

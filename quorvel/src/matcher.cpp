#include "matcher.hpp"

#include <algorithm>
#include <cstring>

#include "quorvel/core/character_classes.hpp"
#include "unicode_rules.hpp"

namespace quorvel::detail {
namespace {

constexpr std::size_t NPOS = std::string_view::npos;

bool is_ascii_letter(unsigned char c) {
    return character_classes::is_ascii_letter(static_cast<char>(c));
}

bool has_at(std::string_view text, std::size_t at, std::string_view bytes) {
    return text.size() - at >= bytes.size() && text.compare(at, bytes.size(), bytes) == 0;
}

// The length of the non-ASCII character at `at` that folds onto the ASCII letter lower, or 0.
std::size_t folded_non_ascii_length(unsigned char lower, std::string_view text, std::size_t at) {
    for (std::size_t i = 0; i < FOLDED_ONTO_ASCII.size(); ++i) {
        const std::string_view bytes = FOLDED_ONTO_ASCII_UTF8[i].view();
        if (FOLDED_ONTO_ASCII[i].lower == lower && has_at(text, at, bytes))
            return bytes.size();
    }
    return 0;
}

// How many bytes of text at `at` match the pattern character c without regard to case, or 0.
inline std::size_t folded_length(char c, std::string_view text, std::size_t at) {
    const auto t = static_cast<unsigned char>(text[at]);
    const auto p = static_cast<unsigned char>(c);
    if (t == p)
        return 1;
    if (!is_ascii_letter(p))
        return 0;
    // p | 0x20 is a lower-case letter, so only its two cases give the same value.
    if ((t | 0x20) == (p | 0x20))
        return 1;
    return t >= 0x80 ? folded_non_ascii_length(p | 0x20, text, at) : 0;
}

// Which ASCII bytes are white space, looked up rather than searched for: after "<p" it is
// nearly always an ASCII byte that decides.
constexpr std::array<bool, 0x80> ASCII_WHITE_SPACE = [] {
    std::array<bool, 0x80> table{};
    for (const char32_t c : WHITE_SPACE) {
        if (c < 0x80)
            table[c] = true;
    }
    return table;
}();

// The length of the Unicode White_Space character at `at` (which lies inside text), or 0.
std::size_t white_space_length(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return ASCII_WHITE_SPACE[lead] ? 1 : 0;
    for (const Utf8Bytes& bytes : WHITE_SPACE_UTF8) {
        if (bytes.lead() == lead && has_at(text, at, bytes.view()))
            return bytes.view().size();
    }
    return 0;
}

// The first position in [from, limit) whose byte can start a match of the pattern character c.
std::size_t find_first_char(std::string_view text, char c, Mode mode, std::size_t from,
                            std::size_t limit) {
    if (from >= limit)
        return NPOS;
    if (mode == Mode::line || !is_ascii_letter(static_cast<unsigned char>(c))) {
        const void* hit = std::memchr(text.data() + from, c, limit - from);
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : NPOS;
    }
    for (std::size_t at = from; at < limit; ++at) {
        if (folded_length(c, text, at) != 0)
            return at;
    }
    return NPOS;
}

}  // namespace

std::size_t MatchScanner::literal_end_at(std::string_view literal, std::size_t at) const {
    if (mode_ == Mode::line)
        return has_at(text_, at, literal) ? at + literal.size() : NPOS;
    if (text_.size() - at >= literal.size()) {
        // Usually the text is ASCII here, and then one byte matches one pattern character.
        std::size_t k = 0;
        for (; k < literal.size(); ++k) {
            const auto t = static_cast<unsigned char>(text_[at + k]);
            const auto p = static_cast<unsigned char>(literal[k]);
            if (t == p)
                continue;
            if (t >= 0x80)
                break;
            if (!is_ascii_letter(p) || (t | 0x20) != (p | 0x20))
                return NPOS;
        }
        if (k == literal.size())
            return at + k;
    }
    for (const char c : literal) {
        if (at >= text_.size())
            return NPOS;
        const std::size_t length = folded_length(c, text_, at);
        if (length == 0)
            return NPOS;
        at += length;
    }
    return at;
}

std::size_t opener_end_at(std::string_view text, const LazyPattern& pattern, Mode mode,
                          std::size_t at) {
    for (std::size_t k = 0; k < pattern.opener_size; ++k) {
        if (at >= text.size())
            return NPOS;
        std::size_t length = 0;
        if (k == pattern.white_space_at) {
            length = white_space_length(text, at);
        } else if (mode == Mode::block) {
            length = folded_length(pattern.opener[k], text, at);
        } else {
            length = text[at] == pattern.opener[k] ? 1 : 0;
        }
        if (length == 0)
            return NPOS;
        at += length;
    }
    return at;
}

std::size_t MatchScanner::find_opener(std::size_t from, std::size_t& opener_end) {
    for (; !candidates_.empty(); candidates_ = candidates_.subspan(1)) {
        const Opening& candidate = candidates_.front();
        if (candidate.at < from || (candidate.rows & row_) == 0)
            continue;
        opener_end = opener_end_at(text_, pattern_, mode_, candidate.at);
        if (opener_end != NPOS)
            return candidate.at;
    }
    return NPOS;
}

std::size_t MatchScanner::find_literal(std::string_view literal, std::size_t from,
                                       std::size_t limit, std::size_t& found_end) const {
    while (true) {
        const std::size_t at = find_first_char(text_, literal[0], mode_, from, limit);
        if (at == NPOS)
            return NPOS;
        found_end = literal_end_at(literal, at);
        if (found_end != NPOS)
            return at;
        from = at + 1;
    }
}

std::size_t MatchScanner::line_end_from(std::size_t at) {
    if (line_end_ != NPOS && line_end_from_ <= at && at <= line_end_)
        return line_end_;
    const void* hit = std::memchr(text_.data() + at, '\n', text_.size() - at);
    line_end_from_ = at;
    line_end_ =
        hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text_.data()) : text_.size();
    return line_end_;
}

std::optional<Match> MatchScanner::next() {
    while (!exhausted_) {
        std::size_t opener_end = 0;
        const std::size_t start = find_opener(cursor_, opener_end);
        if (start == NPOS)
            break;
        if (std::optional<Match> match = complete(start, opener_end))
            return match;
    }
    exhausted_ = true;
    return std::nullopt;
}

std::optional<Match> MatchScanner::next_at(std::size_t start) {
    if (exhausted_ || start < cursor_)
        return std::nullopt;
    const std::size_t opener_end = opener_end_at(text_, pattern_, mode_, start);
    if (opener_end == NPOS)
        return std::nullopt;
    return complete(start, opener_end);
}

std::optional<Match> MatchScanner::complete(std::size_t start, std::size_t at) {
    Match match;
    match.start = start;
    std::size_t group = 0;
    for (std::size_t k = 0; k < pattern_.step_count; ++k) {
        const Step& step = pattern_.steps[k];
        const std::size_t limit = mode_ == Mode::block ? text_.size() : line_end_from(at);
        std::size_t literal_end = 0;
        const std::size_t found = find_literal(step.literal, at, limit, literal_end);
        if (found == NPOS) {
            if (limit == text_.size()) {
                exhausted_ = true;
            } else {
                // Every later start on this line fails at the same line feed, except one whose
                // opening "\s" is that line feed itself.
                cursor_ = pattern_.white_space_at == LazyPattern::NPOS
                              ? limit + 1
                              : std::max(start + 1, limit - pattern_.white_space_at);
            }
            return std::nullopt;
        }
        if (step.captured)
            match.groups[group++] = {at, found};
        at = literal_end;
    }
    match.end = at;
    cursor_ = at;
    return match;
}

}  // namespace quorvel::detail

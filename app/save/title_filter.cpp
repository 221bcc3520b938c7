/*
 * Parses TITLE_FILTER once into ranges of code points, then walks the title one character at a
 * time and copies the bytes of each character the class does not match.
 */
#include "save/title_filter.hpp"

#include <stdexcept>
#include <utility>
#include <vector>

#include "quorvel/core/utf8.hpp"

namespace clip2md {

namespace {

using quorvel::core::next_utf8_char;
using quorvel::core::Utf8Char;

// A bracket expression of single characters and ranges, optionally negated.
class CharacterClass {
  public:
    explicit CharacterClass(std::string_view expression) {
        std::vector<char32_t> chars;
        for (std::size_t pos = 0; pos < expression.size();) {
            const Utf8Char c = next_utf8_char(expression, pos);
            chars.push_back(c.code_point);
            pos += c.length;
        }
        if (chars.size() < 3 || chars.front() != U'[' || chars.back() != U']') {
            throw std::logic_error("not a bracket expression: " + std::string(expression));
        }
        std::size_t i = 1;
        const std::size_t end = chars.size() - 1;
        // A caret negates only in first place; later ones become ranges of one character.
        negated_ = chars[i] == U'^';
        if (negated_) {
            ++i;
        }
        while (i < end) {
            // A dash makes a range only when a character follows it before the bracket: in "[a-]"
            // end is 3, so 1 + 2 < 3 fails and both "a" and the dash are literal.
            if (i + 2 < end && chars[i + 1] == U'-') {
                ranges_.emplace_back(chars[i], chars[i + 2]);
                i += 3;
            } else {
                ranges_.emplace_back(chars[i], chars[i]);
                ++i;
            }
        }
    }

    bool matches(char32_t c) const {
        bool member = false;
        for (const auto& [first, last] : ranges_) {
            member = member || (c >= first && c <= last);
        }
        // With TITLE_FILTER "a" is a member, so true != true is false and it stays; a space is
        // not, so it goes.
        return member != negated_;
    }

  private:
    bool negated_ = false;
    std::vector<std::pair<char32_t, char32_t>> ranges_;
};

}  // namespace

std::string filter_title(std::string_view title) {
    static const CharacterClass removed(TITLE_FILTER);
    std::string kept;
    for (std::size_t pos = 0; pos < title.size();) {
        const Utf8Char c = next_utf8_char(title, pos);
        if (!removed.matches(c.code_point)) {
            kept.append(title.substr(pos, c.length));
        }
        pos += c.length;
    }
    return kept;
}

}  // namespace clip2md

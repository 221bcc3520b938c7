/*
 * Scans JSON-LD text once from left to right and picks out four facts about an article, with no
 * tree built and no syntax checked. A loop over single characters tracks the open objects and
 * arrays on a stack, each remembered with the key it is the value of. Strings are decoded as they
 * are met, and each is either the next key or a value matched by its own key and the key around
 * it. The first non-empty value found for a field stays.
 */
#include "json_ld.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "quorvel/core/character_classes.hpp"
#include "quorvel/core/utf8.hpp"

namespace quorvel::article {

namespace {

// Deeper nesting than this is read for its strings, but without telling whose they are.
constexpr std::size_t DEEPEST_KEYS = 64;

// Four hex digits at json[at], or -1.
long read_hex4(std::string_view json, std::size_t at) {
    if (at + 4 > json.size()) {
        return -1;
    }
    long value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const int digit = character_classes::hex_digit_value(json[at + i]);
        if (digit < 0) {
            return -1;
        }
        // For "00e9" the value goes 0, 0, 14, then 14 * 16 + 9 = 233.
        value = value * 16 + digit;
    }
    return value;
}

// The string starting after the quote at json[at - 1]; at ends past its closing quote.
std::string read_string(std::string_view json, std::size_t& at) {
    std::string out;
    while (at < json.size() && json[at] != '"') {
        // A backslash that is the very last byte has nothing to escape and is kept as an ordinary
        // character.
        if (json[at] != '\\' || at + 1 >= json.size()) {
            out += json[at++];
            continue;
        }
        const char escaped = json[at + 1];
        at += 2;
        // Escaped line breaks, tabs and their kin become plain spaces; an escaped quote, backslash
        // or slash falls to the default and stands for itself.
        switch (escaped) {
            case 'n':
            case 'r':
            case 't':
            case 'f':
            case 'b':
                out += ' ';
                break;
            case 'u': {
                long c = read_hex4(json, at);
                if (c < 0) {
                    break;
                }
                at += 4;
                if (c >= 0xD800 && c <= 0xDBFF && at + 6 <= json.size() && json[at] == '\\' &&
                    json[at + 1] == 'u') {
                    const long low = read_hex4(json, at + 2);
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                        at += 6;
                    }
                }
                core::append_utf8(out, c >= 0xD800 && c <= 0xDFFF ? core::REPLACEMENT_CHARACTER
                                                                  : static_cast<char32_t>(c));
                break;
            }
            default:
                out += escaped;
        }
    }
    // In an unterminated string this leaves at one past the end, which the caller's loop condition
    // also takes as finished.
    ++at;
    return out;
}

// What each open object or array is the value of.
struct Level {
    std::string key;
    bool object;
};

}  // namespace

JsonLdArticle read_json_ld(std::string_view json) {
    JsonLdArticle found;
    std::vector<Level> levels;
    std::size_t depth = 0;
    std::string key;  // the key of the value that comes next in the innermost object
    bool expecting_key = false;
    const auto parent_key = [&]() -> std::string_view {
        return levels.empty() ? std::string_view() : std::string_view(levels.back().key);
    };
    const auto grandparent_key = [&]() -> std::string_view {
        return levels.size() < 2 ? std::string_view()
                                 : std::string_view(levels[levels.size() - 2].key);
    };
    // An empty string does not claim a field, so a later value can still fill it.
    const auto take = [&](std::string& field, std::string value) {
        if (field.empty()) {
            field = std::move(value);
        }
    };
    std::size_t at = 0;
    while (at < json.size()) {
        const char c = json[at++];
        switch (c) {
            case '{':
            case '[':
                // depth counts every open bracket, while levels holds only the outermost
                // DEEPEST_KEYS of them. The test on closing mirrors this one, so a level is popped
                // only for a bracket that pushed one.
                if (depth++ < DEEPEST_KEYS) {
                    // An array's items are values of the key the array is the value of.
                    const bool in_array = !levels.empty() && !levels.back().object;
                    levels.push_back(Level{in_array ? levels.back().key : key, c == '{'});
                }
                expecting_key = c == '{';
                key.clear();
                break;
            case '}':
            case ']':
                // A stray closing bracket at depth 0 is ignored, and either kind closes the
                // innermost level.
                if (depth > 0 && depth-- <= DEEPEST_KEYS) {
                    levels.pop_back();
                }
                expecting_key = false;
                break;
            case ',':
                expecting_key = !levels.empty() && levels.back().object && depth <= DEEPEST_KEYS;
                key.clear();
                break;
            case '"': {
                std::string value = read_string(json, at);
                if (expecting_key) {
                    key = std::move(value);
                    expecting_key = false;
                    break;
                }
                if (depth > DEEPEST_KEYS) {
                    break;
                }
                // In "author": [{"name": "A"}] the object inherits "author" from its array, so
                // "name" is seen directly under "author". In "author": ["A"] the string has no key
                // of its own and takes the array's.
                const bool in_array = !levels.empty() && !levels.back().object;
                const std::string_view owner = in_array ? parent_key() : std::string_view(key);
                const std::string_view around = in_array ? grandparent_key() : parent_key();
                if (owner == "headline") {
                    take(found.headline, std::move(value));
                } else if (owner == "datePublished") {
                    take(found.published, std::move(value));
                } else if (owner == "author") {
                    take(found.author, std::move(value));
                } else if (owner == "name" && around == "author") {
                    take(found.author, std::move(value));
                } else if (owner == "name" && around == "publisher") {
                    take(found.publisher, std::move(value));
                }
                break;
            }
            // Colons, white space, numbers and literals change no state.
            default:
                break;
        }
    }
    return found;
}

}  // namespace quorvel::article

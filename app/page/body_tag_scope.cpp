#include "page/body_tag_scope.hpp"

#include <algorithm>
#include <string>

#include "page/html_writer.hpp"
#include "quorvel/core/character_classes.hpp"

namespace clip2md {

namespace {

using character_classes::is_ascii_digit;
using character_classes::is_ascii_letter;
using character_classes::to_ascii_lower;

bool equal_ignoring_case(std::string_view text, std::string_view lower) {
    return text.size() == lower.size() &&
           std::equal(text.begin(), text.end(), lower.begin(),
                      [](char c, char l) { return to_ascii_lower(c) == l; });
}

bool contains_ignoring_case(std::string_view text, std::string_view lower) {
    return std::search(text.begin(), text.end(), lower.begin(), lower.end(),
                       [](char c, char l) { return to_ascii_lower(c) == l; }) != text.end();
}

// The name as a reader of tags takes it: letters and digits from a letter on.
std::string_view tag_word(std::string_view name) {
    if (name.empty() || !is_ascii_letter(name.front())) {
        return {};
    }
    const auto end = std::find_if(name.begin(), name.end(),
                                  [](char c) { return !is_ascii_letter(c) && !is_ascii_digit(c); });
    return name.substr(0, static_cast<std::size_t>(end - name.begin()));
}

}  // namespace

bool tag_name_is(std::string_view name, std::string_view lower) {
    return equal_ignoring_case(tag_word(name), lower);
}

bool BodyTagScope::start(std::string_view name,
                         std::span<const quorvel::HtmlAttribute> attributes) {
    if (!written()) {
        ++inside_void_;
        return false;
    }
    const bool tag_read = raw_end_.empty();
    if (!tag_read) {
        // An attribute value keeps "<!--...-->" as it is, "</script" and all.
        for (const quorvel::HtmlAttribute& attribute : attributes) {
            // As written: "&lt;/script" ends nothing.
            if (const std::optional<std::string> value =
                    written_attribute_markup(name, attribute)) {
                end_raw_stretch_in(*value);
            }
        }
    }
    if (is_written_void(name)) {
        inside_void_ = 1;
    } else {
        raw_text_.push_back(equal_ignoring_case(name, "script") ||
                            equal_ignoring_case(name, "style"));
    }
    if (tag_read) {
        if (tag_name_is(name, "script")) {
            raw_end_ = "</script";
        } else if (tag_name_is(name, "style")) {
            raw_end_ = "</style";
        }
    }
    return tag_read;
}

bool BodyTagScope::end(std::string_view name) {
    if (!written()) {
        --inside_void_;
        return false;
    }
    if (!raw_text_.empty()) {
        raw_text_.pop_back();
    }
    if (raw_end_.empty()) {
        return true;
    }
    // "</" and the name: the stretch ends at this very tag, which is read.
    const std::string_view word = raw_end_.substr(2);
    if (name.size() >= word.size() && equal_ignoring_case(name.substr(0, word.size()), word)) {
        raw_end_ = {};
        return true;
    }
    return false;
}

void BodyTagScope::text(std::string_view content, quorvel::TextKind kind) {
    // Escaped text holds no "<"; text written as it is may.
    if (written() && (kind == quorvel::TextKind::raw || (!raw_text_.empty() && raw_text_.back()))) {
        end_raw_stretch_in(content);
    }
}

void BodyTagScope::comment(std::string_view content) {
    if (written()) {
        end_raw_stretch_in(content);
    }
}

void BodyTagScope::instruction(std::string_view target, std::optional<std::string_view> data) {
    if (written()) {
        end_raw_stretch_in(target);
        end_raw_stretch_in(data.value_or(std::string_view()));
    }
}

// What follows the end in the same piece of markup is not read for tags: a comment, an attribute
// value or raw text does not hold the tags the filters act on.
void BodyTagScope::end_raw_stretch_in(std::string_view written_markup) {
    if (!raw_end_.empty() && contains_ignoring_case(written_markup, raw_end_)) {
        raw_end_ = {};
    }
}

}  // namespace clip2md

// Reading the tags of serialised markup (an article body as HtmlWriter writes it) without a
// parser: where each tag is, its name, and its attributes, so that a few tags can be changed
// and the rest of the text kept byte for byte.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clip2md {

struct MarkupTag {
    std::string_view name;  // as written
    bool is_end;
    std::size_t start;  // its "<"
    std::size_t end;    // one past its ">"
};

// Calls visit for each tag of markup in order. Comments and the raw text of <script> and
// <style> elements are skipped: what looks like a tag in them is none. A "<" that starts no tag
// is text.
void for_each_tag(std::string_view markup, const std::function<void(const MarkupTag&)>& visit);

// Whether a tag name is lower, compared without regard to case.
bool tag_name_is(std::string_view name, std::string_view lower);

struct MarkupAttribute {
    std::string_view name;             // as written
    std::optional<std::string> value;  // with the entities HtmlWriter writes decoded; nothing
                                       // for an attribute written by name alone
    std::size_t start;                 // the first byte of its name in the markup
    std::size_t end;                   // one past its value (or its name)
};

// The attributes of a start tag, in order.
std::vector<MarkupAttribute> tag_attributes(std::string_view markup, const MarkupTag& tag);

}  // namespace clip2md

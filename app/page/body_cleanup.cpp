#include "page/body_cleanup.hpp"

#include "page/markup_tags.hpp"

namespace clip2md {

// What is kept is copied in runs, up to each tag that changes.
std::string clean_body(std::string_view markup) {
    std::string out;
    out.reserve(markup.size());
    std::size_t copied = 0;  // markup before this is in out
    const auto replace = [&](const MarkupTag& tag, std::string_view with) {
        out.append(markup.substr(copied, tag.start - copied));
        out.append(with);
        copied = tag.end;
    };
    for_each_tag(markup, [&](const MarkupTag& tag) {
        if (tag_name_is(tag.name, "a")) {
            replace(tag, "");
        } else if (tag_name_is(tag.name, "br") && !tag.is_end) {
            replace(tag, "\n");
        }
    });
    out.append(markup.substr(copied));
    return out;
}

}  // namespace clip2md

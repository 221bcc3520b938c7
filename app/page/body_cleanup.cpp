#include "page/body_cleanup.hpp"

#include <string>

#include "page/html_writer.hpp"

namespace clip2md {

void BodyCleanup::start_element(std::string_view name,
                                std::span<const quorvel::HtmlAttribute> attributes) {
    if (inside_line_break_ > 0) {
        ++inside_line_break_;
        return;
    }
    if (!scope_.start(name, attributes)) {
        open_.push_back(Start::passed);
        next_.start_element(name, attributes);
    } else if (tag_name_is(name, "a")) {
        // Nothing written, but the parent has a child all the same, which decides whether its
        // end tag is written.
        open_.push_back(Start::left_out);
        next_.text({}, quorvel::TextKind::decoded);
    } else if (tag_name_is(name, "br")) {
        next_.text("\n", quorvel::TextKind::decoded);
        if (is_written_void(name)) {
            // Nothing inside a void element is written, its end neither.
            inside_line_break_ = 1;
        } else {
            open_.push_back(Start::line_feed);
        }
    } else {
        open_.push_back(Start::passed);
        next_.start_element(name, attributes);
    }
}

void BodyCleanup::end_element(std::string_view name) {
    if (inside_line_break_ > 0) {
        if (--inside_line_break_ == 0) {
            scope_.end(name);
        }
        return;
    }
    const bool end_read = scope_.end(name);
    if (open_.empty()) {
        next_.end_element(name);
        return;
    }
    const Start start = open_.back();
    open_.pop_back();
    // A link's end goes with its start; a line break that is no void element keeps its end
    // tag as written. (A link's end is read as a tag whenever its start was: what stops tags
    // from being read ends inside the link.) A link that starts where tags are not read but ends
    // after a "</script" or "</style" written inside it loses its end tag alone.
    if (start == Start::passed) {
        if (!(end_read && tag_name_is(name, "a"))) {
            next_.end_element(name);
        }
    } else if (start == Start::line_feed) {
        write_end_tag(name);
    }
}

void BodyCleanup::text(std::string_view content, quorvel::TextKind kind) {
    if (inside_line_break_ > 0) {
        return;
    }
    scope_.text(content, kind);
    next_.text(content, kind);
}

void BodyCleanup::comment(std::string_view content) {
    if (inside_line_break_ > 0) {
        return;
    }
    scope_.comment(content);
    next_.comment(content);
}

void BodyCleanup::processing_instruction(std::string_view target,
                                         std::optional<std::string_view> data) {
    if (inside_line_break_ > 0) {
        return;
    }
    scope_.instruction(target, data);
    next_.processing_instruction(target, data);
}

void BodyCleanup::write_end_tag(std::string_view name) {
    std::string tag = "</";
    tag += name;
    tag += '>';
    next_.text(tag, quorvel::TextKind::raw);
}

}  // namespace clip2md

// The writer's entry points: each event of the parser dispatched by element kind to the
// code for that kind, and what the end of an element undoes.

#include <algorithm>
#include <utility>

#include "html_record.hpp"
#include "writer_state.hpp"

namespace quorvel {

using namespace gfm;

// Writes the text gathered since the last element started or ended. A parser may hand over
// one text in pieces (libxml2 ends one at each character reference), and whether a character
// needs an escape, or an address goes on, depends on the text on both sides of it.
void GfmWriter::State::flush_text() {
    if (!pending_text.empty()) {
        write_text(pending_text);
        pending_text.clear();
    }
}

void GfmWriter::State::start(std::string_view name, Attributes attributes) {
    flush_text();
    if (skipped_depth > 0) {
        ++skipped_depth;
        return;
    }
    const ElementKind kind = kind_of(name);
    const std::uint8_t marks = class_marks(attribute(attributes, "class").value_or(""));
    const bool math_script = kind == ElementKind::script &&
                             attribute(attributes, "type").value_or("").starts_with("math/tex");
    if (kind == ElementKind::dropped || (kind == ElementKind::script && !math_script) ||
        name == "mjx-container" || is_hidden(attributes) || is_furniture(attributes, marks)) {
        skipped_depth = 1;
        return;
    }
    std::uint32_t flags = 0;
    if (kind == ElementKind::details && details_depth == 0) {
        block_boundary();
        details_start = record.size();
    }
    if (recording() || kind == ElementKind::details) {
        append_start_tag(record, name, attributes);
    }
    if (details_depth > 0) {
        if (kind == ElementKind::details) {
            ++details_depth;
        }
        frames.push(kind == ElementKind::details ? std::uint32_t{ENDS_DETAILS} : std::uint32_t{0});
        return;
    }
    if (in_math) {
        if (name == "annotation" &&
            attribute(attributes, "encoding").value_or("") == "application/x-tex") {
            capturing_tex = true;
            flags |= ENDS_TEX_CAPTURE;
        }
        frames.push(flags);
        return;
    }
    if (code != Code::none) {
        if (table.loose_code && (kind == ElementKind::preformatted || kind == ElementKind::code)) {
            start_code_in_cell(kind, attributes);
            flags |= ENDS_CODE;
        } else {
            start_in_code(kind, attributes, flags);
        }
        frames.push(flags);
        return;
    }
    if (marks & TEX_ATTRIBUTE_CLASS) {
        if (const auto formula = attribute(attributes, "data-tex")) {
            std::string_view f = trimmed(*formula);
            const bool display = f.ends_with("\\\\");
            if (display) {
                f.remove_suffix(2);
            }
            write_math(f, display);
            skipped_depth = 1;
            return;
        }
    }
    if (math_script || (marks & KATEX_CLASS) || name == "math") {
        in_math = true;
        capturing_tex = math_script;
        math_display =
            math_script
                ? attribute(attributes, "type")->find("mode=display") != std::string_view::npos
                : display_wrappers > 0 || attribute(attributes, "display").value_or("") == "block";
        tex.clear();
        frames.push(ENDS_MATH);
        return;
    }
    if (marks & KATEX_DISPLAY_CLASS) {
        ++display_wrappers;
        flags |= ENDS_DISPLAY_MATH;
    }
    switch (kind) {
        case ElementKind::block:
        case ElementKind::paragraph:
            if (name == "figure") {
                start_highlight_figure(attributes, flags);
            }
            block_boundary();
            flags |= ENDS_BLOCK;
            break;
        case ElementKind::heading:
            block_boundary();
            if (inline_only == 0) {
                pending_heading = name[1] - '0';
                flags |= ENDS_HEADING;
            }
            ++inline_only;
            flags |= ENDS_INLINE_ONLY;
            break;
        case ElementKind::blockquote:
            block_boundary();
            if (inline_only == 0 && push_container("> ", true)) {
                flags |= POPS_CONTAINER;
            }
            flags |= ENDS_BLOCK;
            break;
        case ElementKind::unordered_list:
        case ElementKind::ordered_list:
            start_list(kind == ElementKind::ordered_list, attributes, flags);
            flags |= ENDS_BLOCK;
            break;
        case ElementKind::list_item:
            start_list_item(flags);
            flags |= ENDS_BLOCK;
            break;
        case ElementKind::preformatted:
        case ElementKind::code:
            start_code(kind, attributes);
            flags |= ENDS_CODE;
            break;
        case ElementKind::line_break:
            if (inline_only > 0 && segment != Segment::cell) {
                pending_space = true;
            } else if (segment != Segment::none && !at_segment_start) {
                ++pending_breaks;
            }
            break;
        case ElementKind::thematic_break:
            block_boundary();
            if (inline_only == 0) {
                // On the line of a "- " list marker, "---" would read as a break of
                // its own instead of the item's content.
                const bool after_marker =
                    std::any_of(containers.begin(), containers.end(),
                                [](const Container& c) { return c.marker_pending; });
                begin_block(false);
                out += after_marker ? "___" : "---";
                end_block();
            }
            break;
        case ElementKind::image:
            start_image(attributes);
            break;
        case ElementKind::picture:
            ++pictures;
            picture_source.clear();
            flags |= ENDS_PICTURE;
            break;
        case ElementKind::picture_source:
            if (pictures > 0 && picture_source.empty()) {
                for (const std::string_view set : {"data-srcset", "srcset"}) {
                    picture_source = largest_candidate(attribute(attributes, set).value_or(""));
                    if (!picture_source.empty()) {
                        break;
                    }
                }
            }
            break;
        case ElementKind::link:
            start_link(attributes, flags);
            break;
        case ElementKind::emphasis:
        case ElementKind::strong:
        case ElementKind::strikethrough: {
            const SpanKind span = kind == ElementKind::emphasis ? SpanKind::emphasis
                                  : kind == ElementKind::strong ? SpanKind::strong
                                                                : SpanKind::strikethrough;
            push_span(span, "", "");
            flags |= POPS_SPAN;
            break;
        }
        case ElementKind::kept_inline_html: {
            std::string opener = "<";
            opener += name;
            opener += '>';
            std::string closer = "</";
            closer += name;
            closer += '>';
            push_span(SpanKind::kept_html, opener, closer);
            flags |= POPS_SPAN;
            break;
        }
        case ElementKind::table:
            start_table(attributes, flags);
            break;
        case ElementKind::table_head:
            break;
        case ElementKind::table_foot:
            if (takes_table_parts() && table.foot_begin == SIZE_MAX) {
                table.foot_begin = table.rows.size();
                flags |= ENDS_TABLE_FOOT;
            }
            break;
        case ElementKind::table_row:
            if (takes_table_parts()) {
                start_row();
            } else {
                block_boundary();
            }
            break;
        case ElementKind::table_cell:
        case ElementKind::table_caption:
            if (!takes_table_parts()) {
                block_boundary();
                flags |= ENDS_BLOCK;
            } else if (kind == ElementKind::table_cell && starts_code_cell(attributes)) {
                flags |= ENDS_CODE_CELL;
            } else {
                start_cell(attributes, kind == ElementKind::table_caption, flags);
            }
            break;
        case ElementKind::details:
            start_details(flags);
            break;
        case ElementKind::transparent:
        case ElementKind::script:
        case ElementKind::dropped:
            break;
    }
    frames.push(flags);
}

void GfmWriter::State::end(std::string_view name) {
    flush_text();
    if (skipped_depth > 0) {
        --skipped_depth;
        return;
    }
    if (frames.empty()) {
        return;
    }
    const std::uint32_t flags = frames.pop();
    if (recording() && !(flags & ENDS_TABLE) && !name.empty()) {
        append_end_tag(record, name);
    }
    if (flags & ENDS_DETAILS) {
        end_details();
        return;
    }
    if (details_depth > 0) {
        return;
    }
    if (flags & ENDS_TEX_CAPTURE) {
        capturing_tex = false;
    }
    if (flags & ENDS_MATH) {
        in_math = false;
        capturing_tex = false;
        write_math(tex, math_display);
        return;
    }
    if (in_math) {
        return;
    }
    if (flags & ENDS_CODE_CELL) {
        end_code_cell();
    }
    if (code != Code::none && !(flags & ENDS_CODE)) {
        end_in_code(flags);
    }
    if (flags & ENDS_CODE) {
        const Code ended = code;
        code = Code::none;
        if (table.code_cell_open) {
            end_code_in_cell();
        } else if (ended == Code::block) {
            block_boundary();
            write_code_block();
        } else {
            write_inline_code(code_text);
        }
    }
    if (flags & ENDS_DISPLAY_MATH) {
        --display_wrappers;
    }
    if (flags & ENDS_HIGHLIGHT_FIGURE) {
        --highlight_figures;
    }
    if (flags & ENDS_CELL) {
        end_cell((flags & ENDS_CAPTION) != 0);
    } else if (flags & ENDS_HEADING) {
        if (segment == Segment::heading) {
            end_segment();
        }
        pending_heading = 0;
    }
    if (flags & ENDS_INLINE_ONLY) {
        --inline_only;
    }
    if (flags & POPS_SPAN) {
        pop_span();
    }
    if (flags & ENDS_BLOCK) {
        block_boundary();
    }
    if (flags & POPS_CONTAINER) {
        pop_container();
    }
    if (flags & ENDS_LIST_ITEM && !lists.empty()) {
        lists.back().item_open = false;
    }
    if (flags & POPS_LIST) {
        end_list();
    }
    if (flags & ENDS_PICTURE) {
        --pictures;
        picture_source.clear();
    }
    if (flags & ENDS_TABLE_FOOT) {
        table.foot_end = table.rows.size();
    }
    if (flags & ENDS_NESTED_TABLE) {
        --table.nested;
    }
    if (flags & ENDS_TABLE) {
        end_table();
    }
}

void GfmWriter::State::text(std::string_view content, TextKind kind) {
    if (skipped_depth > 0) {
        return;
    }
    if (kind == TextKind::raw) {
        if (in_math && capturing_tex) {
            tex += content;
        }
        return;
    }
    if (recording()) {
        append_html_text(record, content);
    }
    if (details_depth > 0) {
        return;
    }
    if (in_math) {
        if (capturing_tex) {
            tex += content;
        }
        return;
    }
    if (code != Code::none) {
        code_text += content;
        return;
    }
    pending_text += content;
}

std::string GfmWriter::State::finish() {
    flush_text();
    while (!frames.empty()) {
        end("");
    }
    end_segment();
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) {
        out.pop_back();
    }
    if (!out.empty()) {
        out += '\n';
    }
    return std::move(out);
}

GfmWriter::GfmWriter(GfmOptions options) : state_(std::make_unique<State>(std::move(options))) {}

GfmWriter::~GfmWriter() = default;

void GfmWriter::start_element(std::string_view name, std::span<const HtmlAttribute> attributes) {
    state_->start(name, attributes);
}

void GfmWriter::end_element(std::string_view name) {
    state_->end(name);
}

void GfmWriter::text(std::string_view content, TextKind kind) {
    state_->text(content, kind);
}

void GfmWriter::comment(std::string_view) {}

void GfmWriter::reserve(std::size_t markdown_bytes) {
    state_->out.reserve(markdown_bytes);
}

std::string GfmWriter::finish() {
    return state_->finish();
}

}  // namespace quorvel

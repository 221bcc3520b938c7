// The writer's entry points: each event of the parser routed to the formula, code or details it
// is inside of, or else to the handler of its element's kind (element_handlers.cpp).

#include <memory>
#include <utility>

#include "html_record.hpp"
#include "writer_state.hpp"

namespace quorvel {

using namespace gfm;

// The conventions of pages that the element alone does not tell, looked at as each element is
// routed: what is no part of the article (furniture, hidden elements, scripts), and the formulas
// written by KaTeX, MathJax, MathML or a TeX attribute, whose TeX is what the Markdown keeps.
namespace {

// MathJax's source script, the one script whose text is content.
bool is_tex_script(const ElementStart& element) {
    return element.kind == ElementKind::script &&
           attribute(element.attributes, "type").value_or("").starts_with("math/tex");
}

}  // namespace

bool GfmWriter::State::is_dropped(const ElementStart& element) const {
    return element.kind == ElementKind::dropped ||
           (element.kind == ElementKind::script && !is_tex_script(element)) ||
           element.name == "mjx-container" || is_hidden(element.attributes) ||
           is_furniture(element.attributes, element.marks);
}

// Starts the formula the element holds, if it holds one, and says so; its content is then no
// longer written as text.
bool GfmWriter::State::starts_formula(const ElementStart& element) {
    if (element.marks & TEX_ATTRIBUTE_CLASS) {
        if (const auto formula = attribute(element.attributes, "data-tex")) {
            std::string_view f = trim_html_space(*formula);
            const bool display = f.ends_with("\\\\");
            if (display) {
                f.remove_suffix(2);
            }
            write_math(f, display);
            skipped_depth = 1;
            return true;
        }
    }
    const bool tex_script = is_tex_script(element);
    if (!tex_script && !(element.marks & KATEX_CLASS) && element.name != "math") {
        return false;
    }
    in_math = true;
    capturing_tex = tex_script;
    math_display =
        tex_script
            ? attribute(element.attributes, "type")->find("mode=display") != std::string_view::npos
            : display_wrappers > 0 ||
                  attribute(element.attributes, "display").value_or("") == "block";
    tex.clear();
    frames.push(ENDS_MATH);
    return true;
}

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
    const ElementStart element{
        .name = name,
        .kind = kind_of(name),
        .attributes = attributes,
        .marks = class_marks(attribute(attributes, "class").value_or("")),
    };
    if (is_dropped(element)) {
        skipped_depth = 1;
        return;
    }
    if (element.kind == ElementKind::details && details_depth == 0) {
        block_boundary();
        details_start = record.size();
    }
    if (recording() || element.kind == ElementKind::details) {
        append_start_tag(record, name, attributes);
    }
    if (details_depth > 0) {
        if (element.kind == ElementKind::details) {
            ++details_depth;
        }
        frames.push(element.kind == ElementKind::details ? std::uint32_t{ENDS_DETAILS} : 0);
    } else if (in_math) {
        start_in_formula(element);
    } else if (code != Code::none) {
        start_inside_code(element);
    } else if (!starts_formula(element)) {
        std::uint32_t flags = 0;
        if (element.marks & KATEX_DISPLAY_CLASS) {
            ++display_wrappers;
            flags |= ENDS_DISPLAY_MATH;
        }
        start_element_of_kind(element, flags);
        frames.push(flags);
    }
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
    if (details_depth > 0 || ends_in_formula(flags)) {
        return;
    }
    if (code != Code::none || (flags & (ENDS_CODE | ENDS_CODE_CELL))) {
        end_code_frame(flags);
    }
    if (flags != 0) {
        undo_frame(flags);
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
    return finish_document();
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

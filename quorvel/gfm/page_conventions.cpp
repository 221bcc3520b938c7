// The conventions of pages that the element alone does not tell: what is no part of the article
// (furniture, hidden elements, scripts), and the formulas written by KaTeX, MathJax, MathML or a
// TeX attribute, whose TeX is what the Markdown keeps.

#include "writer_state.hpp"

namespace quorvel {

using namespace gfm;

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

// Inside a formula only the annotation that holds KaTeX's TeX counts.
void GfmWriter::State::start_in_formula(const ElementStart& element) {
    std::uint32_t flags = 0;
    if (element.name == "annotation" &&
        attribute(element.attributes, "encoding").value_or("") == "application/x-tex") {
        capturing_tex = true;
        flags |= ENDS_TEX_CAPTURE;
    }
    frames.push(flags);
}

// Whether the end of an element belongs to a formula, which is written when its own element
// ends.
bool GfmWriter::State::ends_in_formula(std::uint32_t flags) {
    if (flags & ENDS_TEX_CAPTURE) {
        capturing_tex = false;
    }
    if (flags & ENDS_MATH) {
        in_math = false;
        capturing_tex = false;
        write_math(tex, math_display);
        return true;
    }
    return in_math;
}

}  // namespace quorvel

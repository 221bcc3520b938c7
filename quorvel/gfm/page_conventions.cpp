// Inside the formulas written by KaTeX, MathJax or MathML (found in gfm_writer.cpp): only their
// TeX is kept, written when the formula's own element ends.

#include "writer_state.hpp"

namespace quorvel {

using namespace gfm;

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

/*
 * Replays a page's events into a recording, keeping the chosen blocks without their dropped
 * subtrees. A start tag that opens a block takes the next verdict, and the depths then decide
 * whether it is recorded. End tags undo this by depth alone, so starts and ends must arrive
 * balanced.
 */
#include "body_extraction.hpp"

#include "element_hints.hpp"
#include "page_survey.hpp"

namespace quorvel::article {

namespace {

bool is_code(std::string_view name) {
    return name == "pre" || name == "code";
}

}  // namespace

void BodyExtraction::start_element(std::string_view name,
                                   std::span<const HtmlAttribute> attributes) {
    const bool block = opens_block(name);
    const Verdict verdict =
        block && next_block_ < verdicts_.size() ? verdicts_[next_block_] : Verdict::keep;
    // Counted before any return, in skipped parts too, or later blocks would get the wrong
    // verdicts.
    next_block_ += block ? 1 : 0;
    if (skip_depth_ > 0) {
        ++skip_depth_;
        return;
    }
    if (body_depth_ == 0) {
        if (verdict == Verdict::body) {
            body_depth_ = 1;
            code_depth_ = is_code(name) ? 1 : 0;
            body_.start_element(name, attributes);
        }
        return;
    }
    bool leave_out = verdict == Verdict::drop;
    if (!block || code_depth_ > 0) {
        // In code, only what is not shown: its lines are blocks too short to judge, and its
        // names are the program's.
        const Hints hints = hints_of(attributes);
        leave_out = hints.hidden || tag_of(name) == Tag::dropped ||
                    (code_depth_ == 0 && hints.never_content);
    }
    if (leave_out) {
        skip_depth_ = 1;
        return;
    }
    ++body_depth_;
    code_depth_ += is_code(name) ? 1 : 0;
    body_.start_element(name, attributes);
}

void BodyExtraction::end_element(std::string_view name) {
    if (skip_depth_ > 0) {
        // A dropped div holding one p takes the depth through 1, 2, 1, 0, so the div's own end is
        // swallowed too.
        --skip_depth_;
        return;
    }
    if (body_depth_ == 0) {
        return;
    }
    --body_depth_;
    code_depth_ -= is_code(name) && code_depth_ > 0 ? 1 : 0;
    body_.end_element(name);
}

void BodyExtraction::text(std::string_view content, TextKind kind) {
    if (body_depth_ > 0 && skip_depth_ == 0) {
        // Text of another kind is still recorded below, but alone it leaves kept_text_ false.
        kept_text_ =
            kept_text_ || (kind == TextKind::decoded &&
                           content.find_first_not_of(" \t\n\r\f") != std::string_view::npos);
        body_.text(content, kind);
    }
}

}  // namespace quorvel::article

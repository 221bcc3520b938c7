// Inline code and fenced code blocks: the fence depends on the whole text, which the writer
// collects before handing it over.

#include <algorithm>
#include <string>
#include <vector>

#include "markdown_renderer.hpp"

namespace quorvel::gfm {

namespace {

// Calls each(start, end) for each run of backticks in text.
template <typename Each>
void for_each_backtick_run(std::string_view text, Each&& each) {
    std::size_t start = text.find('`');
    while (start != std::string_view::npos) {
        const std::size_t end = std::min(text.find_first_not_of('`', start), text.size());
        each(start, end);
        start = text.find('`', end);
    }
}

// The backtick runs of a code's text: the longest, which the fence of a code written alone
// outgrows, and those at its ends, which join the runs of a code written right beside it.
struct BacktickRuns {
    std::size_t leading = 0;
    std::size_t longest = 0;
    std::size_t trailing = 0;
};

BacktickRuns backtick_runs(std::string_view text) {
    BacktickRuns runs;
    for_each_backtick_run(text, [&](std::size_t start, std::size_t end) {
        runs.longest = std::max(runs.longest, end - start);
        runs.leading = start == 0 ? end : runs.leading;
        runs.trailing = end == text.size() ? end - start : 0;
    });
    return runs;
}

// cmark-gfm, which GitHub renders with, reads no code span whose fence is longer than this.
constexpr std::size_t LONGEST_READ_FENCE = 1000;

}  // namespace

// Two code spans side by side cannot both be written: the closing fence of the first and the
// opening fence of the second would be one run of backticks, which closes neither, and a reader
// would take everything up to a later run of the first fence's length as one code holding
// backticks the page does not have. A code right after another, with nothing written between
// them, joins it instead: one span whose text is both, as a reader sees them side by side.
// Joining writes only the new text and the closing fence again, unless the fence must change or
// padding appear, which writes the whole span again. The fence of a joined span need only differ
// from every run inside, so it is the shortest length no run has: a long run, say of many codes
// of one backtick each, then costs no long fence written again at each join, and codes of one
// shape joined over and over settle on a fence after a few.
void MarkdownRenderer::write_inline_code(std::string_view code) {
    std::string collapsed;
    append_collapsed(code, [&](std::string_view word) { collapsed += word; });
    // White space at the edges of a code is shown outside it, as a browser does, since a reader
    // strips one space from both ends of a code only when both have one and keeps it otherwise.
    // A code joining the one before holds the white space between them instead.
    const bool joins = last_inline_code.end == out.size();
    if (collapsed.empty()) {
        // White space alone still sets apart the codes around it.
        last_inline_code.space_after |= joins && !code.empty();
        pending_space |= !code.empty();
        return;
    }
    if (joins && last_inline_code.space_after) {
        pending_space = false;
    } else if (!joins && is_html_space(code.front())) {
        pending_space = true;
    }
    if (!begin_markup()) {
        return;
    }
    if (last_inline_code.end != out.size()) {
        last_inline_code = {.start = out.size(), .end = out.size()};
    }
    join_inline_code(code, collapsed);
}

// Appends the collapsed text of `code` to the inline code written last, which is empty when
// nothing joins it, and writes the span whole again where its fence or padding changes.
void MarkdownRenderer::join_inline_code(std::string_view code, std::string_view collapsed) {
    InlineCode& last = last_inline_code;
    const std::size_t pad = last.padded ? 1 : 0;
    CodeJoin join{.text_start = last.start + last.fence + pad};
    join.text_end = out.size() - last.fence - pad;
    join.joined = join.text_end > join.text_start;
    join.space = join.joined && (last.space_after || is_html_space(code.front()));
    join.before = join.joined && !join.space ? out[join.text_end - 1] : ' ';
    const BacktickRuns runs = backtick_runs(collapsed);
    const std::size_t across = join.before == '`' ? last.trailing + runs.leading : 0;
    const std::size_t longest = std::max({last.longest, runs.longest, across});
    join.fence_kept = join.joined && counts_joined_runs(collapsed, join);
    last.trailing = runs.leading == collapsed.size() && join.before == '`'
                        ? last.trailing + collapsed.size()
                        : runs.trailing;
    last.space_after = is_html_space(code.back());
    const bool in_link = notes_link_colon(collapsed, join.before);
    const char first = join.joined ? out[join.text_start] : collapsed.front();
    const bool padded = last.padded || first == '`' || collapsed.back() == '`' ||
                        (in_link && last.holds_link_colon);
    if (join.fence_kept && padded == last.padded) {
        out.resize(join.text_end);
        out += join.space ? " " : "";
        out += collapsed;
    } else {
        rewrite_inline_code(collapsed, join, longest, padded);
    }
    out += padded ? " " : "";
    out.append(last.fence, '`');
    last.longest = longest;
    last.end = out.size();
    end_markup();
    pending_space |= last.space_after;
    // The closing backticks of a code holding "]:" may read as a definition's destination, and
    // a quote or parenthesis opening the next word as its title (up to a closing one at the end
    // of the paragraph).
    title_may_follow = in_link && last.holds_link_colon;
}

// Counts the backtick runs of the joined span with those `collapsed` adds, and says whether its
// fence is still no run inside.
bool MarkdownRenderer::counts_joined_runs(std::string_view collapsed, const CodeJoin& join) {
    InlineCode& last = last_inline_code;
    std::vector<std::uint32_t>& lengths = inline_code_run_lengths;
    const auto count = [&](std::size_t length, int change) {
        if (length <= LONGEST_READ_FENCE) {
            lengths[length] += static_cast<std::uint32_t>(change);
        }
    };
    if (!last.runs_counted) {
        lengths.assign(LONGEST_READ_FENCE + 1, 0);
        for_each_backtick_run(
            std::string_view(out).substr(join.text_start, join.text_end - join.text_start),
            [&](std::size_t start, std::size_t end) { count(end - start, 1); });
        last.runs_counted = true;
    }
    for_each_backtick_run(collapsed, [&](std::size_t start, std::size_t end) {
        const bool joins_run = start == 0 && join.before == '`';
        count(last.trailing, joins_run ? -1 : 0);
        count(end - start + (joins_run ? last.trailing : 0), 1);
    });
    return last.fence <= LONGEST_READ_FENCE && lengths[last.fence] == 0;
}

// In the text of a link, a "]:" in the code would end the link's "[" as the label of a link
// reference definition when the link starts a paragraph, since a reader looks for those before
// it looks for code. With a space before the closing backtick whatever follows the "]:" is no
// longer a definition's destination alone on its line; a reader strips the padding again. A
// "]:" that ends the code has only the padding after it, so the destination would be the
// closing backticks and what follows up to the link's "](url)": the link's own destination then
// starts after a space, which leaves that word an unbalanced "(" and so no destination, and
// which a reader skips in the link. Says whether the code is in a link.
bool MarkdownRenderer::notes_link_colon(std::string_view collapsed, char before) {
    const auto link = std::find_if(spans.begin(), spans.end(), [](const Span& s) {
        return s.kind == SpanKind::link && s.active;
    });
    const bool in_link = link != spans.end();
    const bool colon_across = before == ']' && collapsed.front() == ':';
    last_inline_code.holds_link_colon |=
        colon_across || collapsed.find("]:") != std::string_view::npos;
    if (in_link && (collapsed.ends_with("]:") || (colon_across && collapsed.size() == 1))) {
        link->spaced_destination = true;
    }
    return in_link;
}

// The fence or the padding in front of the text changes: the span is written whole, up to its
// closing padding and fence.
void MarkdownRenderer::rewrite_inline_code(std::string_view collapsed, const CodeJoin& join,
                                           std::size_t longest, bool padded) {
    InlineCode& last = last_inline_code;
    const std::string text = out.substr(join.text_start, join.text_end - join.text_start);
    out.resize(last.start);
    if (!join.joined) {
        last.fence = longest + 1;
    } else if (!join.fence_kept) {
        const auto& lengths = inline_code_run_lengths;
        const auto unused = std::find(lengths.begin() + 1, lengths.end(), 0u);
        // Only runs of every length up to the longest a reader takes leave no fence it reads;
        // doubling then keeps the span from being written again at each join.
        last.fence = unused != lengths.end() ? static_cast<std::size_t>(unused - lengths.begin())
                                             : std::max(longest + 1, 2 * last.fence);
    }
    last.padded = padded;
    out.append(last.fence, '`');
    out += padded ? " " : "";
    out += text;
    out += join.space ? " " : "";
    out += collapsed;
}

void MarkdownRenderer::write_code_block(std::string_view code, std::string_view info) {
    if (code.starts_with("\r\n")) {
        code.remove_prefix(2);
    } else if (code.starts_with('\n')) {
        code.remove_prefix(1);
    }
    // The line end of the last line; blank lines before it are part of the code.
    if (code.ends_with('\n')) {
        code.remove_suffix(code.ends_with("\r\n") ? 2 : 1);
    }
    begin_block(false);
    const std::string fence(std::max<std::size_t>(3, backtick_runs(code).longest + 1), '`');
    out += fence;
    out += info;
    std::string prefix;
    append_prefix(prefix, false);
    std::string_view blank_prefix = prefix;
    while (!blank_prefix.empty() && blank_prefix.back() == ' ') {
        blank_prefix.remove_suffix(1);
    }
    std::size_t start = 0;
    while (start <= code.size() && !code.empty()) {
        std::size_t end = code.find('\n', start);
        if (end == std::string_view::npos) {
            end = code.size();
        }
        std::string_view line = code.substr(start, end - start);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        out += '\n';
        out += line.empty() ? blank_prefix : std::string_view(prefix);
        out += line;
        start = end + 1;
    }
    out += '\n';
    out += prefix;
    out += fence;
    end_block();
}

}  // namespace quorvel::gfm

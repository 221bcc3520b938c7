/*
 * Converts HTML in three steps: block elements are found by pattern, the content of each is
 * rewritten as it is found, and leftover markup is deleted from the joined result. Only listed
 * block elements are rendered, so text outside them never reaches the output. The order of the
 * shared tables matters, because each inline or delete pattern works on what the previous one
 * left. Errors from the matching layer pass straight through to the caller.
 */
#include "oracle.hpp"

#include <quorvel/quorvel.hpp>

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "oracle_regex.hpp"

namespace quorvel_oracle {
namespace {

// The positions are byte offsets into the HTML, the end being one past the last byte. The content
// is already rewritten when the element is made, and tag is only a view of a table row's kind, so
// the tables must outlive it.
struct Element {
    std::size_t start_pos;
    std::size_t end_pos;
    std::string content;
    std::string_view tag;
};

// A kind without a row is a mistake in the tables, so it throws instead of rendering without
// markup.
const quorvel::MarkdownRow& markdown_row(std::string_view kind) {
    for (const quorvel::MarkdownRow& row : quorvel::MARKDOWN) {
        if (row.kind == kind) {
            return row;
        }
    }
    throw std::logic_error("no Markdown row for kind " + std::string{kind});
}

// In a table head the row tag, and in a table row the cell tags, first drop every line feed of
// the content, whether the row's pattern then matches or not.
bool drops_line_feeds(std::string_view block_kind, std::string_view inline_kind) {
    return (block_kind == "thead" && inline_kind == "tr") ||
           (block_kind == "tr" && (inline_kind == "th" || inline_kind == "td"));
}

// The first rule that applies wins.
std::string replacement(std::string_view block_kind, std::string_view inline_kind,
                        const Match& match) {
    // Group 0 is the whole match. For links and images group 1 is the target and group 2 the
    // label, so the output swaps their order.
    const std::vector<std::string>& group = match.groups;
    if (inline_kind == "a") {
        return "[" + group[2] + "](" + group[1] + ")";
    }
    if (inline_kind == "img") {
        return "![" + group[2] + "](" + group[1] + ")";
    }
    if (block_kind == "ul" && inline_kind == "li") {
        return "- " + group[1];
    }
    if (block_kind == "ol" && inline_kind == "li") {
        return "1. " + group[1];
    }
    if (block_kind == "thead" && inline_kind == "tr") {
        return group[1] + "\n";
    }
    if (block_kind == "tr" && (inline_kind == "th" || inline_kind == "td")) {
        return "|" + group[1];
    }
    // Kinds whose special form depends on the block, such as li outside ul and ol, also end up
    // here and need a row of their own.
    const quorvel::MarkdownRow& row = markdown_row(inline_kind);
    return std::string{row.prefix} + group[1] + std::string{row.suffix};
}

// Each row rewrites the output of the rows before it, so their order is part of the result. In an
// ol block "<b>x</b> <li>y</li>" becomes "**x** 1. y".
std::string parse_inline(std::string content, std::string_view block_kind) {
    for (const quorvel::PatternRow& row : quorvel::INLINE_ELEMENTS) {
        if (drops_line_feeds(block_kind, row.kind)) {
            // This must come before the search: "." does not cross a line feed under these rules,
            // and the match offsets must refer to the shortened text.
            std::erase(content, '\n');
        }
        std::string rewritten;
        // End of the last match in content. The text between matches is copied from there, so
        // content must not change until the loop is over.
        std::size_t copied = 0;
        for (const Match& match : find_all(row.pattern, MatchRules::line_bound, content)) {
            rewritten.append(content, copied, match.start - copied);
            rewritten += replacement(block_kind, row.kind, match);
            copied = match.end;
        }
        rewritten.append(content, copied);
        content = std::move(rewritten);
    }
    return content;
}

std::string render(const Element& element) {
    const quorvel::MarkdownRow& row = markdown_row(element.tag);
    return std::string{row.prefix} + element.content + std::string{row.suffix};
}

// No listed element strictly encloses another. Both ends must lie strictly inside: of the spans
// 0-20 and 5-10 only the first stays, while 0-20 and 0-10 are both kept.
std::vector<Element> block_elements(std::string_view html) {
    std::vector<Element> listed;
    for (const quorvel::PatternRow& row : quorvel::BlOCK_ELEMENTS) {
        for (const Match& match : find_all(row.pattern, MatchRules::block_pass, html)) {
            // A pattern without a group of its own yields an element with empty content.
            const std::string group = match.groups.size() > 1 ? match.groups[1] : std::string{};
            Element candidate{match.start, match.end, parse_inline(group, row.kind), row.kind};
            bool enclosed = false;
            std::vector<Element> kept;
            for (Element& element : listed) {
                if (element.start_pos < candidate.start_pos &&
                    element.end_pos > candidate.end_pos) {
                    enclosed = true;
                }
                if (element.start_pos > candidate.start_pos &&
                    element.end_pos < candidate.end_pos) {
                    continue;  // the candidate strictly encloses it
                }
                kept.push_back(std::move(element));
            }
            listed = std::move(kept);
            if (!enclosed) {
                // An enclosed candidate has removed nothing from the list: whatever it encloses
                // would also lie inside its encloser, and such a pair is never listed together.
                listed.push_back(std::move(candidate));
            }
        }
    }
    // Elements were added in table order, so the sort must be stable for those with the same start
    // to stay in that order.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const Element& a, const Element& b) { return a.start_pos < b.start_pos; });
    return listed;
}

// Deletes in a single pass: text that closes up around a removed match is not searched again for
// this pattern, though the next pattern sees it.
std::string without_matches(std::string text, std::string_view pattern) {
    std::string rest;
    std::size_t copied = 0;
    for (const Match& match : find_all(pattern, MatchRules::line_bound, text)) {
        rest.append(text, copied, match.start - copied);
        copied = match.end;
    }
    rest.append(text, copied);
    return rest;
}

}  // namespace

std::string convert(std::string_view html) {
    std::string markdown;
    for (const Element& element : block_elements(html)) {
        markdown += render(element);
    }
    for (const std::string_view pattern : quorvel::DELETE_ELEMENTS) {
        markdown = without_matches(std::move(markdown), pattern);
    }
    return markdown;
}

}  // namespace quorvel_oracle

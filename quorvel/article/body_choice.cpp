#include "body_choice.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace quorvel::article {

namespace {

// How the kind of element inclines it to be the article (div and its kin) or not (lists,
// headings), before its text is read.
int tag_weight(Tag tag) {
    switch (tag) {
        case Tag::div:
        case Tag::section:
            return 5;
        case Tag::article:
        case Tag::main:
            return 10;
        case Tag::pre:
        case Tag::td:
        case Tag::blockquote:
            return 3;
        case Tag::ol:
        case Tag::ul:
        case Tag::dl:
        case Tag::li:
        case Tag::form:
            return -3;
        case Tag::heading1:
        case Tag::heading:
        case Tag::th:
            return -5;
        default:
            return 0;
    }
}

double final_score(const Block& block) {
    if (block.content_score <= 0 || block.outside_article || block.hidden ||
        (block.hints.never_content && !block.hints.declares_article)) {
        return 0;
    }
    const int declared = block.hints.declares_article ? 25 : 0;
    return (block.content_score + tag_weight(block.tag) + block.hints.class_weight + declared) *
           (1.0 - block.link_density());
}

bool inside(const std::vector<Block>& blocks, std::uint32_t inner, std::uint32_t outer) {
    return inner > outer && inner <= blocks[outer].last_inside;
}

// Several blocks scoring nearly as high as the best, and not inside it, are parts of one
// article the page split (a lead apart from the text, pages of one story): the article is the
// nearest block holding most of them.
std::uint32_t widen_to_split_parts(const std::vector<Block>& blocks, std::uint32_t best,
                                   const std::array<std::uint32_t, 5>& runners_up) {
    const double best_score = final_score(blocks[best]);
    std::vector<std::uint32_t> close;
    for (const std::uint32_t other : runners_up) {
        if (other != NO_BLOCK && final_score(blocks[other]) >= 0.75 * best_score &&
            !inside(blocks, other, best)) {
            close.push_back(other);
        }
    }
    if (close.size() < 3) {
        return best;
    }
    for (std::uint32_t at = blocks[best].parent; at != NO_BLOCK; at = blocks[at].parent) {
        if (blocks[at].tag == Tag::body || blocks[at].tag == Tag::html ||
            blocks[at].tag == Tag::document) {
            break;
        }
        const auto held = std::count_if(close.begin(), close.end(), [&](std::uint32_t other) {
            return inside(blocks, other, at);
        });
        if (held >= 3) {
            return at;
        }
    }
    return best;
}

// Wrappers that add next to nothing to the best block hold its heading or its lead, if
// anything, so the body is the outermost of them.
std::uint32_t widen_to_wrappers(const std::vector<Block>& blocks, std::uint32_t best) {
    for (std::uint32_t parent = blocks[best].parent; parent != NO_BLOCK;
         parent = blocks[best].parent) {
        const Block& p = blocks[parent];
        if (p.tag == Tag::body || p.tag == Tag::html || p.tag == Tag::document ||
            p.outside_article || p.hidden) {
            break;
        }
        const std::uint32_t extra = p.text.weight - blocks[best].text.weight;
        if (extra > blocks[best].text.weight / 10 + 30) {
            break;
        }
        best = parent;
    }
    return best;
}

// A sibling of the body continues it when it scores well itself, or when it is a paragraph of
// prose rather than of links (a lead or a subtitle set apart from the text, a paragraph the
// markup left outside): text of its own, none in blocks inside it, and nothing in its names
// that says it is the page around the article (a copyright line, a byline). A block of text
// other than a paragraph counts only before the body, where a lead stands; after it, such a
// block is a copyright or a signature.
bool continues_body(const Block& sibling, bool before, double threshold) {
    if (sibling.hidden || sibling.outside_article || sibling.hints.never_content) {
        return false;
    }
    if (final_score(sibling) >= threshold) {
        return true;
    }
    const bool paragraph =
        sibling.tag == Tag::p || (before && sibling.own.weight == sibling.text.weight &&
                                  (sibling.tag == Tag::div || sibling.tag == Tag::section));
    if (!paragraph || sibling.hints.class_weight < 0) {
        return false;
    }
    const double links = sibling.link_density();
    return (sibling.text.weight >= 80 && links < 0.25 && sibling.text.punctuation > 0) ||
           (sibling.text.weight > 0 && links == 0 && sibling.text.punctuation > 0);
}

// The block after the title's heading that says what the page's description says is the
// article's subtitle when it stands beside the heading as one short piece of prose: no links,
// no blocks inside, no name of the page around it.
bool is_subtitle(const Block& block, std::uint32_t title_parent) {
    switch (block.tag) {
        case Tag::p:
        case Tag::div:
        case Tag::section:
        case Tag::heading:
            break;
        default:
            return false;
    }
    return block.parent == title_parent && !block.hidden && !block.outside_article &&
           !block.hints.never_content && block.hints.class_weight >= 0 &&
           block.own.weight == block.text.weight && block.link_weight == 0 &&
           block.text.weight > 0 && block.text.weight <= 600;
}

// Inside the body, a block whose text is mostly links, or that holds more form fields, list
// items or pictures than prose, is the page around the article that sits inside it (a share
// bar, a list of tags or related posts, a gallery of thumbnails).
bool clutter(const Block& block, float score) {
    switch (block.tag) {
        case Tag::div:
        case Tag::section:
        case Tag::table:
        case Tag::ul:
        case Tag::ol:
        case Tag::dl:
        case Tag::other:
        case Tag::header:
        case Tag::footer:
            break;
        default:
            return false;
    }
    const int weight = block.hints.class_weight;
    // Code keeps whatever its wrapper is called ("code-toolbar").
    if (weight + score < 0 && block.code_blocks == 0) {
        return true;
    }
    if (block.text.punctuation >= 10) {
        return false;
    }
    const bool list = block.tag == Tag::ul || block.tag == Tag::ol;
    const double links = block.link_density();
    const std::uint32_t paragraphs = block.paragraphs;
    // Several paragraphs with a link here and there ("see more: ...") are the article's text.
    const bool prose = paragraphs >= 3;
    return (block.images > 1 && 2 * paragraphs < block.images && block.text.weight < 200) ||
           (!list && block.list_items > paragraphs + 100) ||
           (block.inputs > 0 && 3 * block.inputs > paragraphs) ||
           // Empty containers; an empty element of another kind is a rule or a player.
           (block.tag != Tag::other && block.text.weight == 0 && block.images == 0 &&
            block.code_blocks == 0) ||
           (weight < 25 && links > 0.2 + (list ? 0.1 : 0.0) + (prose ? 0.2 : 0.0)) ||
           (weight >= 25 && links > 0.5);
}

bool never_in_body(const Block& block) {
    const bool anchored_heading = block.hints.never_content_by_id_only &&
                                  (block.tag == Tag::heading || block.tag == Tag::heading1);
    return block.hidden || block.outside_article || block.tag == Tag::dropped ||
           (block.hints.never_content && !block.hints.declares_article && !anchored_heading) ||
           // A header in an article holds its title and byline, given apart; one long enough to
           // be more is read as any other block.
           (block.tag == Tag::header && block.text.weight < 400) ||
           (block.tag == Tag::footer && block.text.punctuation < 5);
}

}  // namespace

std::vector<Verdict> choose_body(const std::vector<Block>& blocks, std::uint32_t title_block,
                                 std::uint32_t subtitle_block) {
    std::vector<std::pair<double, std::uint32_t>> scored;
    std::uint32_t body_element = NO_BLOCK;
    for (std::uint32_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].tag == Tag::body && body_element == NO_BLOCK) {
            body_element = i;
        }
        if (const double score = final_score(blocks[i]); score > 0) {
            scored.emplace_back(score, i);
        }
    }
    // The best and the five after it, best first.
    const std::size_t top = std::min<std::size_t>(scored.size(), 6);
    std::partial_sort(scored.begin(), scored.begin() + static_cast<std::ptrdiff_t>(top),
                      scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::uint32_t best = top == 0 ? NO_BLOCK : scored[0].second;
    std::array<std::uint32_t, 5> runners_up;
    runners_up.fill(NO_BLOCK);
    for (std::size_t i = 1; i < top; ++i) {
        runners_up[i - 1] = scored[i].second;
    }
    if (best == NO_BLOCK) {
        // No paragraph anywhere: the whole page's text, if it has any.
        best = body_element == NO_BLOCK ? 0 : body_element;
        if (blocks[best].text.weight == 0) {
            return {};
        }
    }
    if (top > 0) {
        best = widen_to_wrappers(blocks, widen_to_split_parts(blocks, best, runners_up));
    }

    std::vector<Verdict> verdicts(blocks.size(), Verdict::keep);
    for (std::uint32_t i = 0; i < blocks.size(); ++i) {
        if (never_in_body(blocks[i]) || clutter(blocks[i], blocks[i].content_score)) {
            verdicts[i] = Verdict::drop;
        }
    }
    // The blocks around the one that most of the body's paragraphs sit in are wrappers of the
    // article when their names speak of content as much as of the page around it
    // ("l-sidebar-fixed l-article-body-segment"): they stay, or the article would go with them.
    // A comment thread longer than the post it follows is named for comments alone.
    std::uint32_t prose = best;
    for (std::uint32_t i = best + 1; i <= blocks[best].last_inside; ++i) {
        if (blocks[i].content_score > blocks[prose].content_score && !blocks[i].hidden &&
            !blocks[i].outside_article) {
            prose = i;
        }
    }
    for (std::uint32_t at = prose; at != best && at != NO_BLOCK; at = blocks[at].parent) {
        if (blocks[at].hints.class_weight >= 0) {
            verdicts[at] = Verdict::keep;
        }
    }
    if (title_block != NO_BLOCK) {
        verdicts[title_block] = Verdict::drop;
        if (subtitle_block != NO_BLOCK && subtitle_block < best &&
            is_subtitle(blocks[subtitle_block], blocks[title_block].parent)) {
            verdicts[subtitle_block] = Verdict::body;
        }
    }
    verdicts[best] = Verdict::body;
    const std::uint32_t parent = blocks[best].parent;
    if (parent != NO_BLOCK && blocks[best].tag != Tag::body && blocks[best].tag != Tag::html) {
        const double threshold = std::max(10.0, 0.2 * (top == 0 ? 0.0 : scored[0].first));
        for (std::uint32_t i = parent + 1; i <= blocks[parent].last_inside;
             i = blocks[i].last_inside + 1) {
            if (i != best && continues_body(blocks[i], i < best, threshold)) {
                verdicts[i] = Verdict::body;
            }
        }
    }
    return verdicts;
}

}  // namespace quorvel::article

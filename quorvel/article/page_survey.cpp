#include "page_survey.hpp"

#include <algorithm>

namespace quorvel::article {

namespace {

// A paragraph counts once it holds about a short sentence.
constexpr std::uint32_t PARAGRAPH_WEIGHT = 25;

bool scores_as_paragraph(const Block& block) {
    switch (block.tag) {
        case Tag::document:
        case Tag::html:
        case Tag::body:
        case Tag::table:
        case Tag::ul:
        case Tag::ol:
        case Tag::dl:
        case Tag::li:
        case Tag::th:
        case Tag::heading1:
        case Tag::heading:
        case Tag::nav:
        case Tag::aside:
        case Tag::form:
        case Tag::dropped:
            return false;
        default:
            return block.own.weight >= PARAGRAPH_WEIGHT && !block.hidden &&
                   !block.outside_article && !block.hints.never_content;
    }
}

}  // namespace

bool opens_block(std::string_view name) {
    return !is_inline(name);
}

PageSurvey::PageSurvey() {
    Block document;
    document.tag = Tag::document;
    blocks_.push_back(document);
    current_ = 0;
}

void PageSurvey::finish() {
    blocks_[0].last_inside = static_cast<std::uint32_t>(blocks_.size() - 1);
}

void PageSurvey::start_element(std::string_view name, std::span<const HtmlAttribute> attributes) {
    const bool link = name == "a";
    links_open_ += link ? 1 : 0;
    if (!opens_block(name)) {
        const Hints hints = hints_of(attributes);
        const bool silent = hints.hidden || name == "math";
        silent_open_ += silent ? 1 : 0;
        if (current_ != NO_BLOCK && name == "img") {
            ++blocks_[current_].images;
        }
        metadata_.start(name, attributes, NO_BLOCK);
        open_.push_back(Open{NO_BLOCK, link, silent});
        return;
    }
    Block block;
    block.parent = current_;
    block.tag = tag_of(name);
    block.hints = hints_of(attributes);
    const Block* parent = current_ == NO_BLOCK ? nullptr : &blocks_[current_];
    block.hidden = block.hints.hidden || (parent != nullptr && parent->hidden);
    // Only what the markup declares to be outside the article holds for all inside it: a name
    // like "comments" or "share" on a wrapper of the whole page must not silence the article,
    // so such a block is only never chosen itself, and left out where it stands in the body.
    block.outside_article = (parent != nullptr && parent->outside_article) ||
                            block.hints.landmark_outside || block.tag == Tag::nav ||
                            block.tag == Tag::aside;
    const bool silent = block.tag == Tag::dropped || block.hidden;
    silent_open_ += silent ? 1 : 0;
    const auto index = static_cast<std::uint32_t>(blocks_.size());
    block.last_inside = index;
    if (parent != nullptr) {
        Block& p = blocks_[current_];
        p.paragraphs += block.tag == Tag::p ? 1 : 0;
        p.list_items += block.tag == Tag::li ? 1 : 0;
        p.inputs += name == "input" || name == "select" || name == "textarea" ? 1 : 0;
        p.headings += block.tag == Tag::heading || block.tag == Tag::heading1 ? 1 : 0;
        p.code_blocks += block.tag == Tag::pre ? 1 : 0;
    }
    blocks_.push_back(block);
    metadata_.start(name, attributes, index);
    open_.push_back(Open{index, link, silent});
    current_ = index;
}

void PageSurvey::end_element(std::string_view name) {
    if (open_.empty()) {
        return;
    }
    const Open closing = open_.back();
    open_.pop_back();
    links_open_ -= closing.link ? 1 : 0;
    silent_open_ -= closing.silent ? 1 : 0;
    metadata_.end(name);
    if (closing.block != NO_BLOCK && closing.block != 0) {
        close_block(closing.block);
    }
}

void PageSurvey::close_block(std::uint32_t index) {
    Block& block = blocks_[index];
    block.last_inside = static_cast<std::uint32_t>(blocks_.size() - 1);
    current_ = block.parent;
    if (scores_as_paragraph(block)) {
        give_score(block);
    }
    if (current_ == NO_BLOCK) {
        return;
    }
    Block& parent = blocks_[current_];
    parent.text += block.text;
    parent.link_weight += block.link_weight;
    parent.paragraphs += block.paragraphs;
    parent.list_items += block.list_items;
    parent.images += block.images;
    parent.inputs += block.inputs;
    parent.headings += block.headings;
    parent.code_blocks += block.code_blocks;
}

// A paragraph's score goes to the block it sits in, half of it to the one around that, and a
// little to three more: the article is the block most of the prose sits in or just under.
void PageSurvey::give_score(const Block& paragraph) {
    const double linked = static_cast<double>(paragraph.own_link_weight) /
                          std::max<std::uint32_t>(paragraph.own.weight, 1);
    if (linked > 0.5) {
        return;
    }
    const double score =
        (1.0 + paragraph.own.punctuation + std::min(paragraph.own.weight / 100.0, 3.0)) *
        (1.0 - linked);
    std::uint32_t at = paragraph.parent;
    for (int level = 0; level < 5 && at != NO_BLOCK; ++level) {
        const double share = level == 0 ? 1.0 : level == 1 ? 0.5 : 1.0 / (level * 3);
        blocks_[at].content_score += static_cast<float>(score * share);
        at = blocks_[at].parent;
    }
}

void PageSurvey::text(std::string_view content, TextKind kind) {
    metadata_.text(content);
    if (kind == TextKind::raw || silent_open_ > 0) {
        return;
    }
    const TextMeasure measure = measure_text(content);
    Block& block = blocks_[current_];
    block.text += measure;
    block.own += measure;
    if (links_open_ > 0) {
        block.link_weight += measure.weight;
        block.own_link_weight += measure.weight;
    }
}

}  // namespace quorvel::article

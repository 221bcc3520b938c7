// What an element's own markup says about its part in the page, before any of its text is read:
// its tag, its class and id names, its role, and whether it is shown at all.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "quorvel/html_events.hpp"

namespace quorvel::article {

// The kinds of element the finder tells apart; every other name is `other` (a block-level
// container, or an inline element when is_inline says so).
enum class Tag : std::uint8_t {
    other,
    // The whole page: what holds the elements that nothing else does (a fragment's top level).
    document,
    html,
    body,
    article,
    main,
    section,
    div,
    p,
    pre,
    blockquote,
    td,
    th,
    table,
    ul,
    ol,
    li,
    dl,
    heading1,
    heading,  // h2 to h6
    figure,
    nav,
    aside,
    header,
    footer,
    form,
    // Never part of an article's text: scripts, styles, controls, frames and templates.
    dropped,
};

Tag tag_of(std::string_view name);

// Elements inside running text (links, emphasis, images), whose text belongs to the block
// around them.
bool is_inline(std::string_view name);

struct Hints {
    // From class and id: about +25 for names of content ("article", "post-body", "content"),
    // about -25 for those of the page around it ("comment", "sidebar", "share", "related").
    int class_weight = 0;
    // Names of what is never the article (a comment list, a share bar, a cookie banner), which
    // no text inside makes so: left out wherever it is.
    bool never_content = false;
    // never_content comes from the id alone, which on a heading is its anchor, made of its own
    // words ("shared_ptr", "related-work"), and says nothing of its part in the page.
    bool never_content_by_id_only = false;
    // Not shown: `hidden`, `aria-hidden`, a hiding class, or a style of display:none.
    bool hidden = false;
    // role="navigation", "complementary", "banner", "contentinfo" and the like.
    bool landmark_outside = false;
    // role="main" or role="article", or itemprop="articleBody".
    bool declares_article = false;
};

Hints hints_of(std::span<const HtmlAttribute> attributes);

// The attribute's value, or nothing when the element has no such attribute.
std::string_view attribute(std::span<const HtmlAttribute> attributes, std::string_view name);

}  // namespace quorvel::article

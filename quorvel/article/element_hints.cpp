#include "element_hints.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "quorvel/core/character_classes.hpp"

namespace quorvel::article {

namespace {

using character_classes::is_ascii_digit;
using character_classes::is_ascii_letter;
using character_classes::to_ascii_lower;

constexpr std::array<std::pair<std::string_view, Tag>, 36> TAGS{{
    {"a", Tag::other},
    {"article", Tag::article},
    {"aside", Tag::aside},
    {"blockquote", Tag::blockquote},
    {"body", Tag::body},
    {"button", Tag::dropped},
    {"dd", Tag::other},
    {"div", Tag::div},
    {"dl", Tag::dl},
    {"embed", Tag::dropped},
    {"figure", Tag::figure},
    {"footer", Tag::footer},
    {"form", Tag::form},
    {"h1", Tag::heading1},
    {"h2", Tag::heading},
    {"h3", Tag::heading},
    {"h4", Tag::heading},
    {"h5", Tag::heading},
    {"h6", Tag::heading},
    {"header", Tag::header},
    {"html", Tag::html},
    {"iframe", Tag::dropped},
    {"input", Tag::dropped},
    {"li", Tag::li},
    {"main", Tag::main},
    {"nav", Tag::nav},
    {"noscript", Tag::dropped},
    {"ol", Tag::ol},
    {"p", Tag::p},
    {"pre", Tag::pre},
    {"script", Tag::dropped},
    {"section", Tag::section},
    {"select", Tag::dropped},
    {"style", Tag::dropped},
    {"table", Tag::table},
    {"td", Tag::td},
}};

// Not "head": a page that never closes its head (old pages write <body> after a script in it)
// would otherwise silence its whole body; what the head holds is dropped element by element.
constexpr std::array<std::string_view, 8> MORE_DROPPED{
    "template", "textarea", "object", "svg", "canvas", "dialog", "link", "title",
};

// Class names that hide their element, or show it to screen readers only: utility classes, and
// names that start with a hiding word ("hidden-content", "hide-more") unless they hide it on
// some screens only ("hidden-xs", "hide-on-mobile"). A hiding word further in a name
// ("mw-hide-empty-elt", "field--label-hidden") speaks of a behaviour or of a part.
constexpr std::array<std::string_view, 2> HIDING_WORDS{"hidden", "hide"};
constexpr std::array<std::string_view, 9> HIDING_CLASSES{
    "hidden",
    "hide",
    "is-hidden",
    "d-none",
    "display-none",
    "invisible",
    "sr-only",
    "visually-hidden",
    "screen-reader-text",
};
constexpr std::array<std::string_view, 10> SCREEN_WORDS{
    "xs", "sm", "md", "lg", "xl", "mobile", "desktop", "phone", "tablet", "print",
};

// Sorted, for a binary search.
constexpr std::array<std::string_view, 36> INLINE{
    "a",  "abbr", "b", "bdi",  "bdo",   "big",  "br",     "cite",   "code", "data", "del",  "dfn",
    "em", "font", "i", "img",  "ins",   "kbd",  "label",  "mark",   "math", "nobr", "q",    "rp",
    "rt", "ruby", "s", "samp", "small", "span", "strike", "strong", "sub",  "sup",  "time", "u",
};

// Words of class and id names, matched whole (class names are cut into words at every
// character that is not a letter or a digit, and where a lower-case letter meets a capital).
constexpr std::array<std::string_view, 17> CONTENT_WORDS{
    "article", "articles", "body",  "content", "contents", "entry", "hentry", "main",   "markdown",
    "post",    "postbody", "prose", "rich",    "richtext", "story", "blog",   "detail",
};

constexpr std::array<std::string_view, 56> AROUND_WORDS{
    "ad",     "ads",      "aside",      "author",  "banner",    "bar",    "breadcrumb",
    "byline", "catalog",  "combx",      "contact", "copyright", "crumb",  "disclaimer",
    "donate", "download", "extra",      "follow",  "foot",      "footer", "header",
    "hot",    "keywords", "like",       "likes",   "links",     "login",  "masthead",
    "menu",   "meta",     "modal",      "more",    "nav",       "navbar", "navigation",
    "next",   "pager",    "pagination", "popular", "popup",     "prev",   "previous",
    "print",  "promo",    "qr",         "qrcode",  "reward",    "rss",    "side",
    "signin", "signup",   "similar",    "tag",     "tags",      "toc",    "tool",
};

constexpr std::array<std::string_view, 6> MORE_AROUND_WORDS{
    "toolbar", "tools", "trending", "vote", "widget", "sns",
};

// Stems found anywhere in a name, for what sites write as one word ("commentlist",
// "sharebox", "relatedposts"). Each also makes its element never part of the article.
constexpr std::array<std::string_view, 16> NEVER_CONTENT_STEMS{
    "advert",  "breadcrumb", "comment", "consent", "cookie",  "newsletter", "outbrain", "recommend",
    "related", "share",      "sidebar", "social",  "sponsor", "subscri",    "taboola",  "tagcloud",
};

constexpr std::array<std::string_view, 10> NEVER_CONTENT_WORDS{
    "ad", "ads", "donate", "login", "modal", "pager", "pagination", "popup", "qrcode", "reward",
};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& words, std::string_view word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

struct NameVerdict {
    bool content = false;
    bool around = false;
    bool never_content = false;
};

// Reads one class or id value word by word.
NameVerdict judge_name(std::string_view value) {
    NameVerdict verdict;
    std::string lowered;
    lowered.reserve(std::min<std::size_t>(value.size(), 256));
    std::string word;
    const auto judge_word = [&] {
        if (word.empty()) {
            return;
        }
        verdict.content = verdict.content || contains(CONTENT_WORDS, word);
        const bool never = contains(NEVER_CONTENT_WORDS, word);
        verdict.around = verdict.around || never || contains(AROUND_WORDS, word) ||
                         contains(MORE_AROUND_WORDS, word);
        verdict.never_content = verdict.never_content || never;
        word.clear();
    };
    char previous = ' ';
    // A class list of a hostile page may be megabytes long; what decides is in its first words.
    for (const char c : value.substr(0, 256)) {
        const bool alphanumeric = is_ascii_letter(c) || is_ascii_digit(c);
        if (!alphanumeric || (c >= 'A' && c <= 'Z' && previous >= 'a' && previous <= 'z')) {
            judge_word();
        }
        if (alphanumeric) {
            word += to_ascii_lower(c);
        }
        lowered += alphanumeric ? to_ascii_lower(c) : ' ';
        previous = c;
    }
    judge_word();
    for (const std::string_view stem : NEVER_CONTENT_STEMS) {
        if (lowered.find(stem) != std::string::npos) {
            verdict.around = true;
            verdict.never_content = true;
        }
    }
    return verdict;
}

// Whether a part of a class name names a kind of screen or a size of one.
bool names_a_screen(std::string_view rest) {
    std::size_t at = 0;
    while (at < rest.size()) {
        const std::size_t end = std::min(rest.find_first_of("-_", at), rest.size());
        if (contains(SCREEN_WORDS, rest.substr(at, end - at))) {
            return true;
        }
        at = end + 1;
    }
    return false;
}

// Whether one of the class list's names hides its element.
bool class_hides(std::string_view classes) {
    // Longer names are a component's, not a utility's.
    constexpr std::size_t LONGEST = 40;
    std::size_t at = 0;
    while (at < classes.size()) {
        const std::size_t end = std::min(classes.find_first_of(" \t\n\r\f", at), classes.size());
        if (end - at <= LONGEST) {
            std::string name;
            for (const char c : classes.substr(at, end - at)) {
                name += to_ascii_lower(c);
            }
            const std::string_view whole(name);
            const std::size_t first_end = std::min(whole.find_first_of("-_"), whole.size());
            if (contains(HIDING_CLASSES, whole) ||
                (contains(HIDING_WORDS, whole.substr(0, first_end)) &&
                 !names_a_screen(whole.substr(first_end)))) {
                return true;
            }
        }
        at = end + 1;
    }
    return false;
}

bool contains_lowered(std::string_view haystack, std::string_view needle) {
    if (needle.size() > haystack.size()) {
        return false;
    }
    for (std::size_t at = 0; at + needle.size() <= haystack.size(); ++at) {
        std::size_t i = 0;
        while (i < needle.size() && to_ascii_lower(haystack[at + i]) == needle[i]) {
            ++i;
        }
        if (i == needle.size()) {
            return true;
        }
    }
    return false;
}

// "display: none", however spaced. Not "visibility: hidden": pages hide their article so until
// a script has laid it out and shows it (WeChat's articles do), while what is never to be shown
// takes no room at all.
bool style_hides(std::string_view style) {
    std::string squeezed;
    for (const char c : style.substr(0, 1024)) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            squeezed += to_ascii_lower(c);
        }
    }
    return squeezed.find("display:none") != std::string::npos;
}

}  // namespace

Tag tag_of(std::string_view name) {
    for (const auto& [tag_name, tag] : TAGS) {
        if (tag_name == name) {
            return tag;
        }
    }
    return contains(MORE_DROPPED, name) ? Tag::dropped : Tag::other;
}

bool is_inline(std::string_view name) {
    return std::binary_search(INLINE.begin(), INLINE.end(), name);
}

std::string_view attribute(std::span<const HtmlAttribute> attributes, std::string_view name) {
    for (const HtmlAttribute& a : attributes) {
        if (a.name == name) {
            return a.value.value_or(std::string_view());
        }
    }
    return {};
}

Hints hints_of(std::span<const HtmlAttribute> attributes) {
    Hints hints;
    bool never_by_class = false;
    for (const HtmlAttribute& a : attributes) {
        const std::string_view value = a.value.value_or(std::string_view());
        if (a.name == "class" || a.name == "id") {
            const NameVerdict verdict = judge_name(value);
            hints.class_weight += (verdict.content ? 25 : 0) - (verdict.around ? 25 : 0);
            hints.never_content = hints.never_content || verdict.never_content;
            never_by_class = never_by_class || (a.name == "class" && verdict.never_content);
            hints.hidden = hints.hidden || (a.name == "class" && class_hides(value));
        } else if (a.name == "hidden") {
            hints.hidden = true;
        } else if (a.name == "aria-hidden") {
            hints.hidden = hints.hidden || value == "true";
        } else if (a.name == "style") {
            hints.hidden = hints.hidden || style_hides(value);
        } else if (a.name == "role") {
            hints.landmark_outside = value == "navigation" || value == "complementary" ||
                                     value == "banner" || value == "contentinfo" ||
                                     value == "dialog" || value == "alertdialog" ||
                                     value == "menu" || value == "menubar";
            hints.declares_article =
                hints.declares_article || value == "main" || value == "article";
        } else if (a.name == "itemprop") {
            hints.declares_article =
                hints.declares_article || contains_lowered(value, "articlebody");
        }
    }
    hints.never_content_by_id_only = hints.never_content && !never_by_class;
    return hints;
}

}  // namespace quorvel::article

/*
 * Writes a short piece of random HTML into a string, every choice drawn from the generator that
 * the caller passes in. The entry point builds one Generator per call, whose top-level loop asks
 * for nodes; a node is text, a separator, a lone tag or an element, and an element asks for nodes
 * again one level deeper until the depth limit ends the recursion. All of them append to the same
 * string, so overlap comes simply from the order of writing. The random engine is shared by
 * reference, so adding, removing or reordering a draw changes all that follows for a given seed.
 */
#include "random_html.hpp"

#include <array>
#include <cctype>
#include <string_view>

namespace quorvel_test {
namespace {

// Source of lone tags and of mismatched end tags. Names here and in the two lists below must be
// lower-case ASCII letters and digits, as full_width counts from 'a'.
constexpr auto TAG_NAMES = std::to_array<std::string_view>(
    {"h1",   "h2",   "h3", "h4",     "h5", "h6",  "blockquote", "ul",     "ol", "li",
     "pre",  "code", "p",  "thead",  "tr", "td",  "th",         "b",      "i",  "del",
     "span", "div",  "em", "strong", "a",  "img", "abbr",       "article"});

// The only list that holds "table", whose own children then come from INLINE_NAMES or TAG_NAMES,
// since likely_child has no case for it.
constexpr auto BLOCK_NAMES =
    std::to_array<std::string_view>({"h1", "h2", "h3", "h4", "h5", "h6", "blockquote", "ul", "ol",
                                     "pre", "p", "thead", "tr", "div", "table"});

constexpr auto INLINE_NAMES = std::to_array<std::string_view>(
    {"b", "i", "del", "em", "strong", "a", "img", "code", "span", "abbr", "p"});

// Unicode white space; then characters that look like it, or whose UTF-8 differs from that of
// a white-space character only in the last byte.
constexpr auto SEPARATORS = std::to_array<std::string_view>(
    {" ",      "\t",     "\n",     "\r",     "\r\n",   "\v",     "\f",
     "\u0085", "\u00a0", "\u1680", "\u2000", "\u200a", "\u2028", "\u2029",
     "\u202f", "\u205f", "\u3000", "\u180e", "\u200b", "\ufeff", "\u0084",
     "\u00a1", "\u1681", "\u2027", "\u2030", "\u205e", "\u2060", "\u3001"});

// start_tag writes a random separator before each of these, so a lookalike of white space can join
// an attribute to the tag name.
constexpr auto ATTRIBUTES = std::to_array<std::string_view>(
    {"class=x", "id=\"y\"", "href=\"u\"", "href='v'", "href=w", "src=\"s\"", "title=\"t\"", ""});

constexpr auto LINK_ATTRIBUTES = std::to_array<std::string_view>(
    {"href=\"u\"", "href='v'", "class=\"c\" href=\"w\" title=\"t\"", "href=\"x\"\nclass=c"});

constexpr auto IMAGE_ATTRIBUTES =
    std::to_array<std::string_view>({"src=\"s\"", "alt=a src=\"t\"", "src='q'"});

// Beside plain words there are halves of markup, such as a lone quote or an end tag, which can
// open or close something in the text around them. U+212A and U+017F are the characters that
// Unicode case folding turns into "k" and "s".
constexpr auto TEXTS = std::to_array<std::string_view>(
    {"x",      "ab", "中文", "段落，文字。", "\u3000",     "\u212a", "k",     "<",
     ">",      "</", "/>",   "&amp;",        "\U0001f600", "<hr/>",  "<HR/>", "<hr>",
     "\u017f", "\"", "=\"",  "\">",          "href=\"",    "src=\"", "</a>",  "</img>"});

// Serves one fragment: the choice of mixed case is drawn once, in the constructor.
class Generator {
  public:
    explicit Generator(std::mt19937& rng) : rng_(rng), vary_case_(chance(3)) {}

    std::string fragment() {
        std::string html;
        // Now and then a longer fragment, where many elements enclose and overlap one another.
        for (int nodes = chance(10) ? uniform(10, 40) : uniform(1, 5); nodes > 0; --nodes) {
            node(html, "", 0);
        }
        return html;
    }

  private:
    // An element at depth d gets at most 3 - d children, so one at depth 3 has none. A top-level
    // node thus grows to 1 + 3 + 6 + 6 = 16 nodes at most.
    static constexpr int MAX_DEPTH = 3;

    // Both ends are included, and low must not exceed high.
    int uniform(int low, int high) { return std::uniform_int_distribution{low, high}(rng_); }

    // True once in one_in draws.
    bool chance(int one_in) { return uniform(1, one_in) == 1; }

    template <std::size_t N>
    std::string_view pick(const std::array<std::string_view, N>& choices) {
        return choices[static_cast<std::size_t>(uniform(0, static_cast<int>(N) - 1))];
    }

    void node(std::string& html, std::string_view parent, int depth) {
        // Of ten equal outcomes three give text, one a separator, one a lone start tag, one a lone
        // end tag and four an element.
        switch (uniform(0, 9)) {
            case 0:
            case 1:
            case 2:
                html += pick(TEXTS);
                break;
            case 3:
                html += pick(SEPARATORS);
                break;
            case 4:
                start_tag(html, pick(TAG_NAMES));
                break;
            case 5:
                end_tag(html, pick(TAG_NAMES));
                break;
            default:
                element(html, chance(3) ? pick(TAG_NAMES) : likely_child(parent), depth);
        }
    }

    // Mostly the markup that the tables expect: items in lists, cells in rows, code in pre,
    // inline markup in the rest.
    std::string_view likely_child(std::string_view parent) {
        // An empty parent stands for the top level of the fragment.
        if (parent == "ul" || parent == "ol") {
            return "li";
        }
        if (parent == "thead") {
            return chance(4) ? "th" : "tr";
        }
        if (parent == "tr") {
            return chance(2) ? "td" : "th";
        }
        if (parent == "pre") {
            return "code";
        }
        if (parent.empty() || parent == "blockquote" || parent == "div" || parent == "article") {
            return pick(BLOCK_NAMES);
        }
        return pick(INLINE_NAMES);
    }

    void element(std::string& html, std::string_view name, int depth) {
        start_tag(html, name);
        for (int children = uniform(0, MAX_DEPTH - depth); children > 0; --children) {
            node(html, name, depth + 1);
        }
        // One element in ten stays open. Of the others, one in eight is closed by a randomly
        // picked name, which may still be the right one.
        if (!chance(10)) {
            end_tag(html, chance(8) ? pick(TAG_NAMES) : name);
        }
    }

    void start_tag(std::string& html, std::string_view name) {
        html += '<';
        html += spelled(name);
        // One link in four fails this test and falls through to the general attributes, so links
        // without an address occur too.
        if (name == "a" && !chance(4)) {
            html += ' ';
            html += pick(LINK_ATTRIBUTES);
        } else if (name == "img" && !chance(4)) {
            html += ' ';
            html += pick(IMAGE_ATTRIBUTES);
        } else if (chance(3)) {
            for (int attributes = uniform(1, 2); attributes > 0; --attributes) {
                html += pick(SEPARATORS);
                html += pick(ATTRIBUTES);
            }
        }
        // The self-closing form is independent of the name, and element still writes children and
        // an end tag after it.
        html += chance(12) ? "/>" : ">";
    }

    void end_tag(std::string& html, std::string_view name) {
        html += "</";
        html += spelled(name);
        html += '>';
    }

    // In some fragments tag names come in mixed case, with the Kelvin sign for "k" and, rarely,
    // full-width letters that only look like ASCII ones.
    std::string spelled(std::string_view name) {
        if (!vary_case_) {
            return std::string{name};
        }
        std::string result;
        for (const char c : name) {
            // One roll decides each character: "k" turns into the Kelvin sign on 0 to 5 and into
            // "K" on 6 and 7, other letters into capitals on 0 to 7. A digit comes out unchanged
            // on any roll.
            const int roll = uniform(0, 19);
            if (c == 'k' && roll < 6) {
                result += "\u212a";
            } else if (roll < 8) {
                result += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            } else if (roll == 19 && std::isalpha(static_cast<unsigned char>(c))) {
                full_width(result, c);
            } else {
                result += c;
            }
        }
        return result;
    }

    // U+FF41 to U+FF5A, the full-width small letters, in UTF-8.
    static void full_width(std::string& out, char letter) {
        // For 'a' the code point is U+FF41, which gives the bytes EF BD 81.
        const unsigned code_point = 0xff41U + static_cast<unsigned>(letter - 'a');
        out += static_cast<char>(0xe0U | (code_point >> 12));
        out += static_cast<char>(0x80U | ((code_point >> 6) & 0x3fU));
        out += static_cast<char>(0x80U | (code_point & 0x3fU));
    }

    // Must stay declared before vary_case_, whose initializer already draws from it.
    std::mt19937& rng_;
    bool vary_case_;
};

}  // namespace

std::string random_html(std::mt19937& rng) {
    return Generator{rng}.fragment();
}

}  // namespace quorvel_test

// quorvel: HTML fragment to Markdown, driven by fixed, ordered tables of patterns.
//
// There is no document tree. The block pass finds block elements anywhere in the text, keeps
// those that no other block match strictly encloses, rewrites the inline markup of each, renders
// them in document order and finally deletes leftover span and div tags. The output is a stored
// file format: every quirk of the tables below is part of it.
//
// Text is UTF-8 in std::string; every position is a byte offset into the converted text.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvel {

// The Markdown written around an element of each kind.
struct MarkdownRow {
    std::string_view kind;
    std::string_view prefix;
    std::string_view suffix;
};

inline constexpr std::array<MarkdownRow, 27> MARKDOWN{{
    {"h1", "\n# ", "\n"},
    {"h2", "\n## ", "\n"},
    {"h3", "\n### ", "\n"},
    {"h4", "\n#### ", "\n"},
    {"h5", "\n##### ", "\n"},
    {"h6", "\n###### ", "\n"},
    {"code", "`", "`"},
    {"ul", "", ""},
    {"ol", "", ""},
    {"li", "- ", ""},
    {"blockquote", "\n> ", "\n"},
    {"em", "**", "**"},
    {"strong", "**", "**"},
    {"block_code", "\n```\n", "\n```\n"},
    {"span", "", ""},
    {"p", "\n", "\n"},
    {"p_with_out_class", "\n", "\n"},  // spelt so on purpose: other code relies on the kind
    {"inline_p", "", ""},
    {"inline_p_with_out_class", "", ""},
    {"b", "**", "**"},
    {"i", "*", "*"},
    {"del", "~~", "~~"},
    {"hr", "\n---", "\n\n"},
    {"thead", "\n", "|------\n"},
    {"td", "|", ""},
    {"th", "|", ""},
    {"tr", "", "\n"},
}};

// A kind and the pattern that finds elements of that kind. The patterns use a small subset of
// Perl-compatible syntax: literal text, "\s", lazy gaps ".*?" and captured lazy gaps "(.*?)".
struct PatternRow {
    std::string_view kind;
    std::string_view pattern;
};

// Searched over the whole input, case-insensitively (Unicode simple case folding), with "."
// matching line feeds too. The row order only decides the order in which matches are found.
// BlOCK_ELEMENTS is spelt so on purpose: other code relies on the name; keep it.
inline constexpr std::array<PatternRow, 15> BlOCK_ELEMENTS{{
    {"h1", "<h1.*?>(.*?)</h1>"},
    {"h2", "<h2.*?>(.*?)</h2>"},
    {"h3", "<h3.*?>(.*?)</h3>"},
    {"h4", "<h4.*?>(.*?)</h4>"},
    {"h5", "<h5.*?>(.*?)</h5>"},
    {"h6", "<h6.*?>(.*?)</h6>"},
    {"hr", "<hr/>"},
    {"blockquote", "<blockquote.*?>(.*?)</blockquote>"},
    {"ul", "<ul.*?>(.*?)</ul>"},
    {"ol", "<ol.*?>(.*?)</ol>"},
    {"block_code", "<pre.*?><code.*?>(.*?)</code></pre>"},
    {"p", "<p\\s.*?>(.*?)</p>"},
    {"p_with_out_class", "<p>(.*?)</p>"},
    {"thead", "<thead.*?>(.*?)</thead>"},
    {"tr", "<tr>(.*?)</tr>"},
}};

// Applied in this order to the content of every block element, each row on the result of the
// rows before it: case-sensitive, and "." stops at a line feed.
inline constexpr std::array<PatternRow, 17> INLINE_ELEMENTS{{
    {"td", "<td>(.*?)</td>"},
    {"tr", "<tr>(.*?)</tr>"},
    {"th", "<th>(.*?)</th>"},
    {"b", "<b>(.*?)</b>"},
    {"i", "<i>(.*?)</i>"},
    {"del", "<del>(.*?)</del>"},
    {"inline_p", "<p\\s.*?>(.*?)</p>"},
    {"inline_p_with_out_class", "<p>(.*?)</p>"},
    {"code", "<code.*?>(.*?)</code>"},
    {"span", "<span.*?>(.*?)</span>"},
    {"ul", "<ul.*?>(.*?)</ul>"},
    {"ol", "<ol.*?>(.*?)</ol>"},
    {"li", "<li.*?>(.*?)</li>"},
    {"img", "<img.*?src=\"(.*?)\".*?>(.*?)</img>"},
    {"a", "<a.*?href=\"(.*?)\".*?>(.*?)</a>"},
    {"em", "<em.*?>(.*?)</em>"},
    {"strong", "<strong.*?>(.*?)</strong>"},
}};

// Removed, in this order, from the joined output: case-sensitive, "." stops at a line feed.
inline constexpr std::array<std::string_view, 4> DELETE_ELEMENTS{
    "<span.*?>",
    "</span>",
    "<div.*?>",
    "</div>",
};

// Thrown for input that is not well-formed UTF-8; offset() is where the bad sequence starts.
class InvalidUtf8 : public std::runtime_error {
  public:
    explicit InvalidUtf8(std::size_t offset);
    std::size_t offset() const noexcept { return offset_; }

  private:
    std::size_t offset_;
};

// One element found by a pattern: where its match lies in the input, and its content.
class Element {
  public:
    std::size_t start_pos = 0;
    std::size_t end_pos = 0;  // one past the match's last byte
    std::string content;
    std::string tag;  // a kind of MARKDOWN
    bool is_block = false;

    // A block element's content is rewritten by parse_inline() here, as it is made.
    Element(std::size_t start_pos, std::size_t end_pos, std::string content, std::string tag,
            bool is_block = false);

    // The kind's prefix, the content, the kind's suffix.
    std::string render() const;

    // Rewrites the inline markup of content into Markdown, row by row of INLINE_ELEMENTS.
    void parse_inline();
};

// The Markdown of html. Nothing is kept between calls, so threads may convert at the same time.
// Throws InvalidUtf8 when html is not well-formed UTF-8.
std::string to_markdown(std::string_view html);

// The same Markdown, appended to out: a caller that writes into a buffer of its own (or converts
// many fragments into one text) makes no copy. Throws InvalidUtf8, out unchanged, when html is
// not well-formed UTF-8.
void append_markdown(std::string_view html, std::string& out);

class Quorvel {
  public:
    std::string html;
    std::string _markdown;

    explicit Quorvel(std::string html = {});

    // Converts the stored html anew at every call.
    std::string markdown();

    // Converts the given text, stores the result in _markdown and returns it.
    // Throws InvalidUtf8 when html is not well-formed UTF-8.
    std::string convert(std::string_view html);
};

// The converter that the free function convert() uses.
extern Quorvel _inst;

// _inst.convert(html). It stores into the shared _inst: threads that convert at the same time
// should each use a Quorvel of their own.
std::string convert(std::string_view html);

}  // namespace quorvel

/*
 * Builds a random HTML page and, in step with it, the tree a Markdown reader should find after
 * conversion. Each grammar function returns a Piece whose two strings grow side by side, so a
 * change to one side needs the matching change to the other. Control runs from document() to
 * block(), which recurses through lists and quotes, then to inlines() and inline_item(), which
 * call each other until a depth limit leaves only text. All draws come from one random engine, so
 * their number and order decide the document for a seed. The tree notation must stay equal to the
 * one read_back() writes.
 */
#include "gfm_documents.hpp"

#include <random>
#include <string>
#include <string_view>
#include <utility>

namespace quorvel_test {

namespace {

// A piece of the document: its HTML and the tree it must read back as.
struct Piece {
    std::string html;
    std::string tree;
    bool lone_strong = false;  // one strong emphasis element and nothing else
};

// Serves for text and for attribute values alike. The attributes here are written in double
// quotes, so the double quote is escaped and the single quote can stay: a<"b becomes a&lt;&quot;b.
// The tree side gets the unescaped string.
std::string escape_html(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

class Generator {
  public:
    explicit Generator(unsigned seed) : random_(seed) {}

    Piece document() {
        Piece doc;
        // At least one block, so neither string of a document is empty.
        const int blocks = between(1, 6);
        for (int i = 0; i < blocks; ++i) {
            join_block(doc, block(0));
        }
        return doc;
    }

  private:
    // The only state of the generator. Each draw advances it, so a draw added, removed or moved
    // changes everything drawn after it for the same seed.
    std::mt19937 random_;

    // Both ends are included. The standard leaves the algorithm of this distribution to the
    // library, so one seed can give different documents under different standard libraries.
    int between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    // chance(30) holds for the draws 1 to 30 out of 100; 0 would never hold and 100 always would.
    bool chance(int percent) { return between(1, 100) <= percent; }

    template <typename T, std::size_t N>
    const T& pick(const T (&choices)[N]) {
        // The upper end is N - 1 because between() includes it. The result refers into the
        // caller's array, which must outlive it; the arrays passed here are static.
        return choices[static_cast<std::size_t>(between(0, static_cast<int>(N) - 1))];
    }

    // Only the tree gets a separator, the space that TreeWriter::children() writes before each
    // block but the first. The HTML of neighbours touches: p(a) and p(b) join to "p(a) p(b)" over
    // <p>a</p><p>b</p>.
    static void join_block(Piece& into, const Piece& block) {
        into.html += block.html;
        into.tree += into.tree.empty() ? "" : " ";
        into.tree += block.tree;
    }

    std::string word() {
        // Strings rather than chars, since some glyphs take several bytes in UTF-8. None is a
        // space or a line end, so a word has no white space that a conversion could fold.
        static constexpr std::string_view GLYPHS[] = {
            "a", "b",  "Z",  "0", "1", "7", "中", "文", "，", "。", "!", "?",  "*", "_",
            "[", "]",  "<",  ">", "&", "`", "~",  "|",  "#",  "-",  "+", "=",  ".", "(",
            ")", "\\", "\"", "'", ":", ";", "$",  "/",  "%",  "x",  "y", "真",
        };
        std::string w;
        const int length = between(1, 5);
        for (int i = 0; i < length; ++i) {
            w += pick(GLYPHS);
        }
        return w;
    }

    // Inline content: items separated by single spaces. `open` marks the emphasis kinds
    // already around it (0 emphasis, 1 strong, 2 strikethrough), which do not nest in
    // themselves; links do not nest either.
    Piece inlines(int depth, unsigned open, bool in_link, bool breaks_allowed,
                  std::string_view break_tree) {
        // break_tree is how a break reads back where this content stands: "br" in a paragraph,
        // "<br>" in a table cell, where it comes back as raw HTML. It is unused when
        // breaks_allowed is false.
        Piece piece;
        const int items = between(1, 4);
        for (int i = 0; i < items; ++i) {
            if (i > 0) {
                // A break takes the place of the space instead of joining it, so no space stands
                // beside a <br>.
                if (breaks_allowed && chance(10)) {
                    piece.html += "<br>";
                    piece.tree += break_tree;
                } else {
                    piece.html += " ";
                    piece.tree += " ";
                }
            }
            const Piece item = inline_item(depth, open, in_link);
            piece.html += item.html;
            piece.tree += item.tree;
            // True only for a single item that is itself strong; with two or more items each pass
            // stores false. The emphasis case of inline_item() relies on this to know when to swap
            // the two.
            piece.lone_strong = items == 1 && item.lone_strong;
        }
        return piece;
    }

    // Two emphasis elements of one kind side by side, the second at times inside a span, read
    // back as one emphasis holding the content of both (a strong one then counts as the lone
    // content around it). They meet between two words, which read back as one text; the content
    // away from the meeting point is drawn as any other.
    Piece adjacent_emphasis(int depth, unsigned open, bool in_link, std::string_view tag,
                            std::string_view tree_opener, bool strong) {
        // The caller has already set this kind's bit in open, so neither half can hold the same
        // kind again.
        const Piece before = inlines(depth + 1, open, in_link, false, "");
        const Piece after = inlines(depth + 1, open, in_link, false, "");
        const std::string last = word();
        const std::string first = word();
        const std::string start = "<" + std::string(tag) + ">";
        const std::string end = "</" + std::string(tag) + ">";
        std::string second = start + escape_html(first) + " " + after.html + end;
        // The span goes around the second element only, so the two are no longer direct siblings
        // although nothing visible parts them. The expected tree stays the same.
        if (chance(30)) {
            second = "<span>" + second + "</span>";
        }
        // With before "a", last "b", first "c" and after "d", two em elements give <em>a
        // b</em><em>c d</em> and the tree *(a bc d). The content has several items, so it is never
        // a lone strong and needs no swap.
        return {
            start + before.html + " " + escape_html(last) + end + second,
            std::string(tree_opener) + before.tree + " " + last + first + " " + after.tree + ")",
            strong};
    }

    // Of the ten kinds, 0 to 3 are text, 4 to 6 emphasis, 7 a link, 8 an image and 9 code. A 7
    // drawn inside a link falls through to code. From depth 3 on only text and addresses are left,
    // which ends the recursion with inlines().
    Piece inline_item(int depth, unsigned open, bool in_link) {
        const int kind = depth >= 3 ? 0 : between(0, 9);
        if (kind <= 3 && !in_link && chance(10)) {
            return address();
        }
        if (kind <= 3) {
            const std::string w = word();
            return {escape_html(w), w};
        }
        if (kind <= 6) {
            static constexpr const char* TAGS[][3] = {
                {"em", "i", "*("}, {"strong", "b", "**("}, {"del", "s", "~("}};
            const int k = between(0, 2);
            // Bit k of open stands for TAGS[k]. Within a strong element open has the value 2 set,
            // so drawing k = 1 again gives up this item and draws another at the same depth.
            if (open & (1u << k)) {
                return inline_item(depth, open, in_link);
            }
            const char* tag = chance(50) ? TAGS[k][0] : TAGS[k][1];
            if (chance(20)) {
                return adjacent_emphasis(depth, open | (1u << k), in_link, tag, TAGS[k][2], k == 1);
            }
            Piece inner = inlines(depth + 1, open | (1u << k), in_link, false, "");
            std::string tree = TAGS[k][2] + inner.tree + ")";
            // An emphasis whose only content is a strong emphasis reads back strong-outside.
            if (k == 0 && inner.lone_strong) {
                // inner.tree has the form **(x): substr drops its three opening characters and its
                // last parenthesis, four in all, and leaves x. The result **(*(x)) matches what
                // TreeWriter::swapped_chain() writes.
                tree = "**(*(" + inner.tree.substr(3, inner.tree.size() - 4) + "))";
            }
            return {std::string("<") + tag + ">" + inner.html + "</" + tag + ">", tree, k == 1};
        }
        if (kind == 7 && !in_link) {
            static constexpr const char* URLS[] = {"http://x.org/a", "a b", "f(1)", "/p?q=1&r=2",
                                                   "u"};
            const std::string url = pick(URLS);
            // Passing in_link as true keeps both nested links and bare addresses out of the link
            // text, since an address would read back as a link of its own.
            const Piece inner = inlines(depth + 1, open, true, false, "");
            return {"<a href=\"" + escape_html(url) + "\">" + inner.html + "</a>",
                    "a[" + url + "](" + inner.tree + ")"};
        }
        if (kind == 8) {
            static constexpr const char* SOURCES[] = {"i.png", "/a/b c.jpg", "x(1).gif"};
            const std::string src = pick(SOURCES);
            const std::string alt = chance(50) ? word() : "";
            if (chance(30)) {
                // A placeholder in src, the image in a source set: its largest candidate.
                static constexpr const char* SETS[][2] = {
                    {"s.jpg 480w, l.jpg 1200w, m.jpg 800w", "l.jpg"},
                    {"a.png, c.png 3x, b.png 2x", "c.png"},
                    {"data:image/png;base64,AA 9x, y,2.jpg 2x", "y,2.jpg"},
                };
                // The bound 2 is the last index of SETS and must follow its size. In the second
                // set a.png has no descriptor and counts as 1x, so c.png at 3x wins. In the third
                // the data: candidate is passed over despite its 9x, and the comma inside y,2.jpg
                // belongs to the address.
                const auto& set = SETS[between(0, 2)];
                const char* attribute = chance(50) ? "srcset" : "data-srcset";
                return {std::string("<img src=\"data:image/gif;base64,R0\" ") + attribute + "=\"" +
                            set[0] + "\" alt=\"" + escape_html(alt) + "\">",
                        "img[" + std::string(set[1]) + "](" + alt + ")"};
            }
            return {"<img src=\"" + escape_html(src) + "\" alt=\"" + escape_html(alt) + "\">",
                    "img[" + src + "](" + alt + ")"};
        }
        // Codes side by side, some in a span, read back as one code holding all their text.
        Piece codes;
        std::string text;
        // 85 in 100 draws give a single code, the others a run of two or three.
        const int count = chance(15) ? between(2, 3) : 1;
        for (int i = 0; i < count; ++i) {
            std::string code = word();
            if (chance(50)) {
                code += " " + word();
            }
            // A link's code ending in "]:" is the start of a link reference definition when the
            // link opens a paragraph: too rare among random words to come up by chance.
            if (in_link && chance(20)) {
                code += "]:";
            }
            const std::string element = "<code>" + escape_html(code) + "</code>";
            // The first code never gets a span; a later one does in 30 of 100 cases.
            codes.html += i > 0 && chance(30) ? "<span>" + element + "</span>" : element;
            text += code;
        }
        // Escaping runs once over the joined text, with nothing between the parts: the codes "a"
        // and "b c" are expected as one code "ab c".
        codes.tree = code_tree(text);
        return codes;
    }

    // An address standing in text, which a GitHub reader links by itself, at times with the
    // end of a sentence after it.
    Piece address() {
        struct Address {
            const char* text;
            const char* url;
        };
        static constexpr Address ADDRESSES[] = {
            {"http://x.org/a_b", "http://x.org/a_b"},
            {"https://x.org/p?q=1&r=$2#f_g", "https://x.org/p?q=1&r=$2#f_g"},
            {"ftp://x.org/*a*/[b]", "ftp://x.org/*a*/[b]"},
            {"http://x.org/f_(1)", "http://x.org/f_(1)"},
            {"www.x.org/a_b", "http://www.x.org/a_b"},
            {"a_b.c@x-y.org", "mailto:a_b.c@x-y.org"},
        };
        static constexpr const char* AFTER[] = {"", "", ".", ",", ")", "!"};
        const Address& a = pick(ADDRESSES);
        const std::string after = pick(AFTER);
        return {escape_html(std::string(a.text) + after),
                "a[" + std::string(a.url) + "](" + a.text + ")" + after};
    }

    // A code as the reader's tree writes it, its backticks and backslashes escaped.
    static std::string code_tree(std::string_view text) {
        // Must escape exactly as the code branch of TreeWriter::node() does, or equal codes would
        // compare as different.
        std::string tree = "`";
        for (const char c : text) {
            tree += c == '`' || c == '\\' ? "\\" : "";
            tree += c;
        }
        return tree + "`";
    }

    std::string code_text() {
        std::string code;
        const int lines = between(1, 4);
        for (int i = 0; i < lines; ++i) {
            if (i > 0) {
                code += '\n';
            }
            if (chance(20)) {
                code += "  ";
            }
            // An empty line in 15 of 100 cases. After the indent above, such a line holds two
            // spaces and nothing else.
            code += chance(15) ? "" : word() + " " + word();
        }
        // Keeps the code from being empty or opening with an empty line: a first line "" followed
        // by "a b" becomes "x", then "a b".
        return code.empty() || code.front() == '\n' ? "x" + code : code;
    }

    Piece block(int depth) {
        // From depth 3 on only paragraphs and headings remain. Lists and quotes pass depth + 1 to
        // their blocks, so containers nest at most three deep.
        const int kind = between(0, depth >= 3 ? 2 : 7);
        switch (kind) {
            case 0:
            case 1: {
                const Piece inner = inlines(0, 0, false, true, "br");
                return {"<p>" + inner.html + "</p>", "p(" + inner.tree + ")"};
            }
            case 2: {
                const int level = between(1, 6);
                const Piece inner = inlines(0, 0, false, false, "");
                const std::string tag = "h" + std::to_string(level);
                return {"<" + tag + ">" + inner.html + "</" + tag + ">",
                        tag + "(" + inner.tree + ")"};
            }
            case 3:
            case 4: {
                const bool ordered = chance(50);
                // The draw can also give 1, which is written as a plain <ol>; the tree names the
                // number in either case, as in ol1(. For an unordered list the value is not used.
                const int start = ordered && chance(30) ? between(0, 20) : 1;
                Piece list{
                    ordered ? (start == 1 ? "<ol>" : "<ol start=\"" + std::to_string(start) + "\">")
                            : "<ul>",
                    ordered ? "ol" + std::to_string(start) + "(" : "ul("};
                const int items = between(1, 3);
                for (int i = 0; i < items; ++i) {
                    Piece item;
                    // Half of the items hold bare text directly in the li. The tree still expects
                    // a paragraph there, because a CommonMark item keeps its text in one.
                    if (chance(50)) {
                        const Piece inner = inlines(0, 0, false, true, "br");
                        item = {inner.html, "p(" + inner.tree + ")"};
                    } else {
                        const int blocks = between(1, 3);
                        for (int b = 0; b < blocks; ++b) {
                            join_block(item, block(depth + 1));
                        }
                    }
                    list.html += "<li>" + item.html + "</li>";
                    list.tree += (i > 0 ? " li(" : "li(") + item.tree + ")";
                }
                list.html += ordered ? "</ol>" : "</ul>";
                list.tree += ")";
                return list;
            }
            case 5: {
                Piece inner;
                const int blocks = between(1, 3);
                for (int b = 0; b < blocks; ++b) {
                    join_block(inner, block(depth + 1));
                }
                return {"<blockquote>" + inner.html + "</blockquote>", "q(" + inner.tree + ")"};
            }
            case 6: {
                static constexpr const char* LANGUAGES[] = {"", "cpp", "python", "c++"};
                const std::string language = pick(LANGUAGES);
                const std::string code = code_text();
                const std::string attribute =
                    language.empty() ? "" : " class=\"language-" + language + "\"";
                // The line end that closes the last line is not part of the code.
                return {"<pre><code" + attribute + ">" + escape_html(code) + "</code></pre>",
                        "code[" + language + "](" + code + (code.ends_with('\n') ? ")" : "\n)")};
            }
            default:
                return table();
        }
    }

    Piece table() {
        const int columns = between(1, 3);
        const int rows = between(1, 3);
        Piece t{"<table>", "table["};
        for (int c = 0; c < columns; ++c) {
            // A dash stands for a column without alignment, as TreeWriter writes it: three columns
            // give table[-,-,-].
            t.tree += c > 0 ? ",-" : "-";
        }
        t.tree += "](";
        // At times the last row is the table's foot, which the page puts before its body.
        const bool foot_first = rows > 1 && chance(25);
        std::string foot;
        for (int r = 0; r < rows; ++r) {
            std::string row = "<tr>";
            t.tree += r > 0 ? " tr(" : "tr(";
            for (int c = 0; c < columns; ++c) {
                const char* tag = r == 0 ? "th" : "td";
                // A table row is one line in Markdown, so a break in a cell is expected as the raw
                // tag <br>.
                const Piece inner = inlines(0, 0, false, true, "<br>");
                row += std::string("<") + tag + ">" + inner.html + "</" + tag + ">";
                t.tree += (c > 0 ? " td(" : "td(") + inner.tree + ")";
            }
            row += "</tr>";
            t.tree += ")";
            // The tree takes the rows in reading order throughout; only the HTML sets the foot
            // aside. Of three rows, the page holds first, third, second, and the tree first,
            // second, third.
            if (foot_first && r == 0) {
                t.html += "<thead>" + row + "</thead>";
            } else if (foot_first && r == rows - 1) {
                foot = "<tfoot>" + row + "</tfoot>";
            } else {
                t.html += row;
            }
        }
        if (foot_first) {
            // 8 is the length of "</thead>". Cell text is escaped, so the first match is the tag
            // written above and not content. With two rows the body stays empty.
            const std::size_t body_start = t.html.find("</thead>") + 8;
            t.html.insert(body_start, foot + "<tbody>");
            t.html += "</tbody>";
        }
        t.html += "</table>";
        t.tree += ")";
        return t;
    }
};

}  // namespace

// A fresh generator for each call makes the result depend on the seed alone, not on earlier calls.
GfmDocument gfm_document(unsigned seed) {
    Piece doc = Generator(seed).document();
    return {std::move(doc.html), std::move(doc.tree)};
}

}  // namespace quorvel_test

/*
 * Parses Markdown with cmark-gfm and writes the resulting node tree as one compact string, so that
 * tests can compare structure instead of Markdown spelling. read_back() sets up the parser and its
 * extensions, then TreeWriter walks the tree: children() puts the separators, node() picks the
 * notation for a type, and wrap() goes back into children(). All of them append to the one string
 * out, so the output follows document order, and the recursion goes as deep as the tree.
 */
#include "gfm_read_back.hpp"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <memory>
#include <stdexcept>

namespace {

// Deleters that let unique_ptr release the library's C objects, also when TreeWriter throws.
struct ParserFree {
    void operator()(cmark_parser* p) const { cmark_parser_free(p); }
};
struct NodeFree {
    void operator()(cmark_node* n) const { cmark_node_free(n); }
};

// Names are compared because the node types of extensions get their numbers at registration and
// have no enum constants.
std::string_view type_of(cmark_node* node) {
    return cmark_node_get_type_string(node);
}

std::string literal(cmark_node* node) {
    // The library gives null for a node without a literal, and building a std::string from null is
    // undefined.
    const char* text = cmark_node_get_literal(node);
    return text == nullptr ? std::string() : std::string(text);
}

class TreeWriter {
  public:
    std::string out;

    void children(cmark_node* parent) {
        bool first = true;
        for (cmark_node* c = cmark_node_first_child(parent); c != nullptr; c = cmark_node_next(c)) {
            // Blocks are parted by one space, inline nodes by nothing, since their own text
            // carries the spaces. Two paragraphs give "p(a) p(b)".
            if (is_block(c) && !first) {
                out += ' ';
            }
            node(c);
            first = false;
        }
    }

  private:
    // A block type handled in node() must be named here too, or it would run into the block before
    // it.
    static bool is_block(cmark_node* node) {
        const std::string_view t = type_of(node);
        return t == "paragraph" || t == "heading" || t == "list" || t == "item" ||
               t == "block_quote" || t == "code_block" || t == "html_block" ||
               t == "thematic_break" || t == "table" || t == "table_row" || t == "table_header" ||
               t == "table_cell";
    }

    // The head may be empty: tables and links write their bracketed part first and use this only
    // for the parentheses.
    void wrap(std::string_view head, cmark_node* node) {
        out += head;
        out += '(';
        children(node);
        out += ')';
    }

    // An emphasis around a lone strong emphasis is written strong-outside.
    bool swapped_chain(cmark_node* node) {
        // Requires exactly one child. With text beside the strong element the nesting order
        // carries meaning, and node() writes it as it stands.
        cmark_node* const only = cmark_node_first_child(node);
        if (type_of(node) != "emph" || only == nullptr || cmark_node_next(only) != nullptr ||
            type_of(only) != "strong") {
            return false;
        }
        out += "**(*(";
        // Descends from the strong node, not from the emphasis, since both openers are already
        // written.
        children(only);
        out += "))";
        return true;
    }

    void node(cmark_node* node) {
        const std::string_view t = type_of(node);
        if (t == "paragraph") {
            wrap("p", node);
        } else if (t == "heading") {
            wrap("h" + std::to_string(cmark_node_get_heading_level(node)), node);
        } else if (t == "list") {
            if (cmark_node_get_list_type(node) == CMARK_ORDERED_LIST) {
                wrap("ol" + std::to_string(cmark_node_get_list_start(node)), node);
            } else {
                wrap("ul", node);
            }
        } else if (t == "item") {
            wrap("li", node);
        } else if (t == "block_quote") {
            wrap("q", node);
        } else if (t == "thematic_break") {
            out += "hr";
        } else if (t == "code_block") {
            // The literal of a code block includes its last line end, so the closing parenthesis
            // comes after a line break.
            out +=
                "code[" + std::string(cmark_node_get_fence_info(node)) + "](" + literal(node) + ")";
        } else if (t == "html_block") {
            std::string html = literal(node);
            while (!html.empty() && html.back() == '\n') {
                html.pop_back();
            }
            out += "html(" + html + ")";
        } else if (t == "table") {
            out += "table[";
            const uint8_t* const alignments = cmark_gfm_extensions_get_table_alignments(node);
            const uint16_t columns = cmark_gfm_extensions_get_table_columns(node);
            for (uint16_t i = 0; i < columns; ++i) {
                out += i > 0 ? "," : "";
                // The library stores an alignment as a letter and 0 for none, so a plain column
                // followed by a left-aligned one gives table[-,l].
                out += alignments[i] == 0 ? '-' : static_cast<char>(alignments[i]);
            }
            out += "]";
            wrap("", node);
        } else if (t == "table_row" || t == "table_header") {
            // Header and body rows read the same; the header is known by coming first.
            wrap("tr", node);
        } else if (t == "table_cell") {
            wrap("td", node);
        } else if (t == "text") {
            out += literal(node);
        } else if (t == "softbreak") {
            // A line wrapped in the Markdown source thus compares equal to one with a space there.
            out += ' ';
        } else if (t == "linebreak") {
            out += "br";
        } else if (t == "code") {
            out += '`';
            // The escapes keep a backtick within the code apart from the one that closes it in the
            // tree.
            for (const char c : literal(node)) {
                out += c == '`' || c == '\\' ? "\\" : "";
                out += c;
            }
            out += '`';
        } else if (t == "html_inline") {
            // Emphasis written as raw tags reads the same as emphasis written with marks. The tags
            // are separate sibling nodes, so each adds only its half of the pair. Other tags, such
            // as <br>, pass through unchanged.
            const std::string html = literal(node);
            if (html == "<em>") {
                out += "*(";
            } else if (html == "<strong>") {
                out += "**(";
            } else if (html == "<del>") {
                out += "~(";
            } else if (html == "</em>" || html == "</strong>" || html == "</del>") {
                out += ")";
            } else {
                out += html;
            }
        } else if (t == "strong") {
            wrap("**", node);
        } else if (t == "emph") {
            if (!swapped_chain(node)) {
                wrap("*", node);
            }
        } else if (t == "strikethrough") {
            wrap("~", node);
        } else if (t == "link" || t == "image") {
            out += t == "link" ? "a[" : "img[";
            out += cmark_node_get_url(node);
            const std::string_view title = cmark_node_get_title(node);
            // The title part appears only when there is one, so a link without a title is just
            // a[url](text).
            if (!title.empty()) {
                out += "|";
                out += title;
            }
            out += "]";
            wrap("", node);
        } else {
            // Fails loudly on a type without a notation, rather than dropping it from the tree
            // unnoticed.
            throw std::logic_error("unexpected node " + std::string(t));
        }
    }
};

}  // namespace

std::string read_back(std::string_view markdown) {
    // Must come before the lookups by name below, which find only registered extensions.
    cmark_gfm_core_extensions_ensure_registered();
    const std::unique_ptr<cmark_parser, ParserFree> parser(
        cmark_parser_new(CMARK_OPT_DEFAULT | CMARK_OPT_UNSAFE));
    // Without these the parser knows plain CommonMark: a table would read as a paragraph and a
    // bare www address as text.
    for (const char* name : {"table", "strikethrough", "autolink"}) {
        cmark_parser_attach_syntax_extension(parser.get(), cmark_find_syntax_extension(name));
    }
    cmark_parser_feed(parser.get(), markdown.data(), markdown.size());
    // The finished tree belongs to the caller, apart from the parser. Declared later, it is freed
    // first.
    const std::unique_ptr<cmark_node, NodeFree> document(cmark_parser_finish(parser.get()));
    TreeWriter writer;
    // Starts at the children, so the document node leaves no mark and empty Markdown gives an
    // empty string.
    writer.children(document.get());
    return writer.out;
}

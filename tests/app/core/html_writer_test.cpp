// The HTML writer held against libxml2's own serialisation: each case is a small tree built with
// libxml2's tree API, written out by libxml2 and by the writer from the same nodes as events.
#include "page/html_writer.hpp"

#include <gtest/gtest.h>
#include <libxml/HTMLtree.h>
#include <libxml/tree.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clip2md {
namespace {

// A node of a case: an element with attributes and children, or a leaf.
struct Node {
    // A text node holds decoded text, whose markup characters are escaped on writing; a raw_text
    // node is written as it stands.
    enum class Kind { element, text, raw_text, comment, instruction };
    Kind kind;
    std::string name;  // element name, or a processing instruction's target
    // A value of nullopt is an attribute without a value, which is distinct from an empty one.
    std::vector<std::pair<std::string, std::optional<std::string>>> attributes;
    // Must be set for text, raw_text and comment, since build and report dereference it unchecked;
    // only an instruction may go without.
    std::optional<std::string> content;  // text, comment, or an instruction's data
    std::vector<Node> children;
};

Node element(std::string name,
             std::vector<std::pair<std::string, std::optional<std::string>>> attributes = {},
             std::vector<Node> children = {}) {
    return {Node::Kind::element, std::move(name), std::move(attributes), std::nullopt,
            std::move(children)};
}
Node text(std::string content) {
    return {Node::Kind::text, {}, {}, std::move(content), {}};
}
Node raw_text(std::string content) {
    return {Node::Kind::raw_text, {}, {}, std::move(content), {}};
}
Node comment(std::string content) {
    return {Node::Kind::comment, {}, {}, std::move(content), {}};
}
Node instruction(std::string target, std::optional<std::string> data) {
    return {Node::Kind::instruction, std::move(target), {}, std::move(data), {}};
}

// The pointer borrows the string's buffer, so the string must outlive the call it is passed to.
// Where no length goes with it, libxml2 reads up to the first null character.
const xmlChar* x(const std::string& s) {
    return reinterpret_cast<const xmlChar*>(s.c_str());
}

// xmlFreeDoc frees the tree linked into the document as well, so the nodes under the root need no
// freeing of their own.
struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// Turns a case into libxml2 nodes, depth first. The node returned has no parent yet: the caller
// must link it into a tree, which then owns it.
xmlNode* build(xmlDoc* doc, const Node& node) {
    switch (node.kind) {
        case Node::Kind::text:
            return xmlNewDocText(doc, x(*node.content));
        case Node::Kind::raw_text:
            // libxml2's HTML serialiser writes a CDATA node's content without escaping, which
            // makes it the counterpart of the writer's raw text.
            return xmlNewCDataBlock(doc, x(*node.content), static_cast<int>(node.content->size()));
        case Node::Kind::comment:
            return xmlNewDocComment(doc, x(*node.content));
        case Node::Kind::instruction:
            return xmlNewDocPI(doc, x(node.name), node.content ? x(*node.content) : nullptr);
        case Node::Kind::element:
            break;
    }
    xmlNode* const built = xmlNewDocNode(doc, nullptr, x(node.name), nullptr);
    for (const auto& [name, value] : node.attributes) {
        // A null value gives an attribute with no value node, which libxml2 writes as the bare
        // name.
        xmlNewProp(built, x(name), value ? x(*value) : nullptr);
    }
    for (const Node& child : node.children) {
        // xmlAddChild may merge a text node into a text sibling just before it and free the added
        // one, so the child's pointer is not kept.
        xmlAddChild(built, build(doc, child));
    }
    return built;
}

// Gives the reference string for a case. The document has no DTD and only the root element is
// dumped, so nothing surrounds the element that the writer would not write.
std::string written_by_libxml2(const Node& node) {
    const std::unique_ptr<xmlDoc, DocFree> doc(htmlNewDocNoDtD(nullptr, nullptr));
    xmlNode* const root = build(doc.get(), node);
    // Hands the tree to the document; without this it would not be freed with it.
    xmlDocSetRootElement(doc.get(), root);
    xmlBuffer* const buffer = xmlBufferCreate();
    xmlOutputBuffer* const output = xmlOutputBufferCreateBuffer(buffer, nullptr);
    // Format 0 keeps libxml2 from adding line breaks of its own, which the writer's output would
    // not match.
    htmlNodeDumpFormatOutput(output, doc.get(), root, "UTF-8", 0);
    // Closing flushes what is still pending into the buffer, so it has to come before the buffer
    // is read. It frees the output object but not the buffer, which is freed separately below.
    xmlOutputBufferClose(output);
    std::string written(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                        static_cast<std::size_t>(xmlBufferLength(buffer)));
    xmlBufferFree(buffer);
    return written;
}

// Plays a case as the events of a document-order walk: an element's start, its children, then its
// end. It switches over the same kinds as build, so a new kind needs a branch in both.
void report(const Node& node, quorvel::HtmlEventSink& sink) {
    switch (node.kind) {
        case Node::Kind::text:
            sink.text(*node.content, quorvel::TextKind::decoded);
            return;
        case Node::Kind::raw_text:
            sink.text(*node.content, quorvel::TextKind::raw);
            return;
        case Node::Kind::comment:
            sink.comment(*node.content);
            return;
        case Node::Kind::instruction:
            sink.processing_instruction(node.name, node.content);
            return;
        case Node::Kind::element:
            break;
    }
    std::vector<quorvel::HtmlAttribute> attributes;
    for (const auto& [name, value] : node.attributes) {
        // Names and values are views into the node's strings, which stay alive throughout the
        // call.
        attributes.push_back(
            {name, value ? std::optional<std::string_view>(*value) : std::nullopt});
    }
    sink.start_element(node.name, attributes);
    for (const Node& child : node.children) {
        report(child, sink);
    }
    // The end is reported for void elements too, so leaving out the end tag of br, for instance,
    // is up to the writer.
    sink.end_element(node.name);
}

// The writer fills out through the reference it is given, so out is declared first and outlives
// it.
std::string written_by_writer(const Node& node) {
    std::string out;
    HtmlWriter writer(out);
    report(node, writer);
    return out;
}

struct WriterCase {
    std::string_view name;
    Node node;
};

// GoogleTest finds this by argument-dependent lookup and shows the name in place of the bytes of
// the structure.
void PrintTo(const WriterCase& c, std::ostream* os) {
    *os << c.name;
}

// There are no expected strings here: the reference comes from the libxml2 the test is linked
// with, at run time. A case therefore needs only a tree that both build and report can walk.
class WritesAsLibxml2 : public testing::TestWithParam<WriterCase> {};

TEST_P(WritesAsLibxml2, TheSameNodes) {
    const Node& node = GetParam().node;
    EXPECT_EQ(written_by_writer(node), written_by_libxml2(node));
}

// Gives 63 cases, three for each of 21 names. The three case names repeat from element to element,
// so a failure is told apart by the two strings compared. BR and Li are there because libxml2
// looks names up without regard to letter case.
std::vector<WriterCase> element_cases() {
    std::vector<WriterCase> cases;
    // Every element whose end tag libxml2's table treats specially, and a few that it does not,
    // each childless and with a child.
    for (const char* name : {"area", "base",  "basefont", "br",    "col",      "frame", "hr",
                             "img",  "input", "isindex",  "link",  "meta",     "param", "li",
                             "html", "body",  "p",        "embed", "x-custom", "BR",    "Li"}) {
        cases.push_back({"empty", element(name)});
        cases.push_back({"with_text", element(name, {}, {text("t")})});
        cases.push_back({"with_element", element(name, {}, {element("b", {}, {text("t")})})});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Elements, WritesAsLibxml2, testing::ValuesIn(element_cases()));

// libxml2 percent-escapes href, src and action as addresses, and name only on an a element, which
// is why the same name value is tried on a and on input. Boolean attributes such as selected lose
// their value whatever it is. A value with only double quotes is put in single quotes; one with
// both kinds is put in double quotes, with its double quotes escaped.
INSTANTIATE_TEST_SUITE_P(
    Attributes, WritesAsLibxml2,
    testing::Values(WriterCase{"plain", element("p", {{"class", "a b"}, {"id", "x"}})},
                    WriterCase{"without_value", element("input", {{"disabled", std::nullopt},
                                                                  {"data-x", std::nullopt}})},
                    WriterCase{"empty_value", element("p", {{"title", ""}})},
                    WriterCase{"boolean_with_value",
                               element("option", {{"selected", "selected"}, {"CHECKED", "no"}})},
                    WriterCase{"double_quote", element("p", {{"title", "say \"hi\""}})},
                    WriterCase{"single_quote", element("p", {{"title", "it's"}})},
                    WriterCase{"both_quotes", element("p", {{"title", "it's \"x\""}})},
                    WriterCase{"markup_characters", element("p", {{"title", "a<b>c&d"}})},
                    WriterCase{"server_side_include", element("p", {{"alt", "<!-- ssi --> < x"}})},
                    WriterCase{"unclosed_comment", element("p", {{"alt", "<!-- open"}})},
                    WriterCase{"script_entity", element("p", {{"data-x", "&{script}; & &{open"}})},
                    WriterCase{"control_characters", element("p", {{"title", "a\x01\tb\x1f\nc"}})},
                    WriterCase{"address", element("a", {{"href", " \t/x?q=中文&r=%41 #f"}})},
                    WriterCase{"address_quotes", element("img", {{"src", "a\"b'c"}})},
                    WriterCase{"address_upper_case", element("form", {{"ACTION", "a b"}})},
                    WriterCase{"address_empty", element("a", {{"href", "  "}})},
                    WriterCase{"name_of_a", element("a", {{"name", "a b<"}})},
                    WriterCase{"name_of_another", element("input", {{"name", "a b<"}})}));

// Where libxml2 would make an address unreachable, the writer departs from it: the brackets of
// an IPv6 host stay, while brackets anywhere else are escaped as libxml2 escapes them.
TEST(HtmlWriterAddresses, KeepTheBracketsOfAnIpv6Host) {
    // The expected addresses are spelled out since libxml2 is no reference here. Brackets count as
    // a host's only right after the two slashes that open the address or follow its scheme. In the
    // third case the leading space goes, the capital scheme and the host's brackets stay, and the
    // path's space and brackets become %20, %5B and %5D. In the last one the brackets come before
    // the slashes, so they are escaped.
    const std::pair<std::string, std::string> cases[] = {
        {"http://[::1]:8080/a.png", "http://[::1]:8080/a.png"},
        {"http://[::1]", "http://[::1]"},
        {" HTTPS://[2001:db8::7]/a b[1].png", "HTTPS://[2001:db8::7]/a%20b%5B1%5D.png"},
        {"//[::1]?q=[x]", "//[::1]?q=%5Bx%5D"},
        {"/p/[::1]/a.png", "/p/%5B::1%5D/a.png"},
        {"a[1].png", "a%5B1%5D.png"},
        {"x:[y]//z", "x:%5By%5D//z"},
    };
    for (const auto& [source, written] : cases) {
        EXPECT_EQ(written_by_writer(element("img", {{"src", source}})),
                  "<img src=\"" + written + "\">")
            << source;
    }
}

// Text in script and style stays unescaped, also under the capital name STYLE. In
// void_with_children libxml2 drops all that br holds, leaving only the break and the text after
// it, so the writer has to swallow the events, nested ones included, until the end of that br. An
// instruction closes with a plain angle bracket, without the question mark XML would put before
// it.
INSTANTIATE_TEST_SUITE_P(
    Content, WritesAsLibxml2,
    testing::Values(
        WriterCase{"text_escapes", element("p", {}, {text("<b> & \"q\" 'a' 中文 é")})},
        WriterCase{"text_control_characters", element("p", {}, {text("a\x01\x0b\x7f\tb\r\nc")})},
        WriterCase{"text_in_script", element("script", {}, {text("if (a < b && c) {}")})},
        WriterCase{"text_in_style", element("STYLE", {}, {text("p > a {}")})},
        WriterCase{"raw_text", element("div", {}, {raw_text("a < b & c")})},
        WriterCase{"pieces_in_order", element("div", {},
                                              {text("a&"), comment(" c "), text("<b"),
                                               raw_text("&"), element("br"), text("")})},
        WriterCase{"comment", element("div", {}, {comment("x -- y <p>")})},
        WriterCase{"empty_comment", element("div", {}, {comment("")})},
        WriterCase{"instruction", element("div", {}, {instruction("php", "echo 1;")})},
        WriterCase{"instruction_without_data",
                   element("div", {}, {instruction("x", std::nullopt)})},
        WriterCase{"instruction_empty_data", element("div", {}, {instruction("x", "")})},
        WriterCase{
            "void_with_children",
            element("div", {},
                    {element("br", {}, {text("t"), element("i", {}, {text("u")}), comment("c")}),
                     text("after")})},
        WriterCase{"nested", element("ul", {{"class", "l"}},
                                     {element("li", {}, {text("one")}), element("li"),
                                      element("li", {}, {element("p")})})}));

}  // namespace
}  // namespace clip2md

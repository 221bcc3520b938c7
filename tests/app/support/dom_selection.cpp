/*
 * Answers a selector by building a libxml2 tree of the page, turning the selector into XPath,
 * sorting the resulting nodes and returning the first, an element as HTML and a text node as its
 * content. Small deleters let unique_ptr own libxml2's objects. The document is declared before
 * the context and the result, so it is freed after them.
 */
#include "dom_selection.hpp"

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <climits>
#include <memory>
#include <new>
#include <stdexcept>

#include "page/libxml2_silence.hpp"

namespace clip2md::testing_support {

namespace {

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

struct XPathContextFree {
    void operator()(xmlXPathContext* context) const { xmlXPathFreeContext(context); }
};

struct XPathObjectFree {
    void operator()(xmlXPathObject* object) const { xmlXPathFreeObject(object); }
};

struct BufferFree {
    void operator()(xmlBuffer* buffer) const { xmlBufferFree(buffer); }
};

struct OutputBufferClose {
    void operator()(xmlOutputBuffer* output) const { xmlOutputBufferClose(output); }
};

std::string serialise(xmlDoc* doc, xmlNode* node) {
    const std::unique_ptr<xmlBuffer, BufferFree> buffer(xmlBufferCreate());
    if (!buffer) {
        throw std::bad_alloc();
    }
    {
        // The output buffer writes into buffer, so this scope closes it before the content is read
        // below.
        const std::unique_ptr<xmlOutputBuffer, OutputBufferClose> output(
            xmlOutputBufferCreateBuffer(buffer.get(), nullptr));
        if (!output) {
            throw std::bad_alloc();
        }
        htmlNodeDumpFormatOutput(output.get(), doc, node, "UTF-8", 0);
        if (xmlOutputBufferFlush(output.get()) < 0) {
            throw std::runtime_error("libxml2 could not serialise an element");
        }
    }
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                       static_cast<std::size_t>(xmlBufferLength(buffer.get())));
}

// The conditions of a compound joined by "and", its type tested with self::.
std::string conditions_to_xpath(const CompoundSelector& compound) {
    // true() gives the later conditions something to follow with " and ": .ad becomes true() and
    // contains(...).
    std::string conditions = compound.type.empty() ? "true()" : "self::" + compound.type;
    for (const std::string& name : compound.classes) {
        // The added spaces make the test match whole names: class="note big" becomes " note big ",
        // which holds " big " but not " bi ".
        conditions += " and contains(concat(' ', normalize-space(@class), ' '), ' " + name + " ')";
    }
    for (const std::string& id : compound.ids) {
        conditions += " and @id='" + id + "'";
    }
    return conditions;
}

// Each condition becomes a predicate of its own, and all must hold: p#x:not(div) gives
// p[@id='x'][not(self::div)].
std::string compound_to_xpath(const CompoundSelector& compound) {
    std::string step = compound.type.empty() ? "*" : compound.type;
    for (const std::string& name : compound.classes) {
        step += "[contains(concat(' ', normalize-space(@class), ' '), ' " + name + " ')]";
    }
    for (const std::string& id : compound.ids) {
        step += "[@id='" + id + "']";
    }
    for (const CompoundSelector& negated : compound.negations) {
        step += "[not(" + conditions_to_xpath(negated) + ")]";
    }
    return step;
}

}  // namespace

std::string css_to_xpath(const CssSelector& selector) {
    std::string xpath;
    for (const CompoundSelector& compound : selector.compounds) {
        // The first compound is looked for at any depth. After it, "div p" gives //div//p, while a
        // combinator other than descendant gives a child step, as in //div/p.
        xpath += xpath.empty() || compound.combinator == Combinator::descendant ? "//" : "/";
        xpath += compound_to_xpath(compound);
    }
    if (selector.selects_text) {
        // Takes only text nodes directly under the element, not those of its descendants.
        xpath += "/text()";
    }
    return xpath;
}

std::optional<std::string> dom_select_first(std::string_view utf8_html,
                                            const CssSelector& selector) {
    silence_libxml2();
    // htmlReadMemory takes the length as an int, so a longer page must be stopped before the cast.
    if (utf8_html.size() > static_cast<std::size_t>(INT_MAX)) {
        throw std::length_error("the page is too large to parse");
    }
    // HTML_PARSE_IGNORE_ENC keeps a charset declared in the page from overriding the UTF-8 passed
    // below.
    constexpr int OPTIONS = HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR |
                            HTML_PARSE_NOWARNING | HTML_PARSE_IGNORE_ENC | XML_PARSE_HUGE;
    const std::unique_ptr<xmlDoc, DocFree> doc(htmlReadMemory(
        utf8_html.data(), static_cast<int>(utf8_html.size()), nullptr, "UTF-8", OPTIONS));
    if (!doc) {
        return std::nullopt;
    }
    const std::string xpath = css_to_xpath(selector);
    const std::unique_ptr<xmlXPathContext, XPathContextFree> context(xmlXPathNewContext(doc.get()));
    if (!context) {
        throw std::bad_alloc();
    }
    const std::unique_ptr<xmlXPathObject, XPathObjectFree> result(
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath.c_str()), context.get()));
    if (!result || result->type != XPATH_NODESET) {
        throw std::runtime_error("libxml2 could not evaluate the XPath expression " + xpath);
    }
    xmlNodeSet* nodes = result->nodesetval;
    if (nodes == nullptr || nodes->nodeNr == 0) {
        return std::nullopt;
    }
    // An XPath node set has no promised order, so it is sorted before the first node is taken.
    xmlXPathNodeSetSort(nodes);
    xmlNode* first = nodes->nodeTab[0];
    if (first->type == XML_ELEMENT_NODE) {
        return serialise(doc.get(), first);
    }
    // A matched node without content gives an empty string, which keeps it apart from the nullopt
    // of no match.
    return first->content == nullptr ? std::string()
                                     : std::string(reinterpret_cast<const char*>(first->content));
}

}  // namespace clip2md::testing_support

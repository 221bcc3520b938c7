/*
 * Parsing and querying both go through libxml2's C interface. The constructor quiets the library
 * and then keeps the parsed tree in doc_, which later selections only read. A selection turns the
 * CSS selector into XPath, evaluates it against that tree and returns the first match as a string
 * of its own. What libxml2 allocates is held by smart pointers, so early returns and exceptions
 * release it.
 */
#include "html_page.hpp"

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/xmlerror.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <climits>
#include <stdexcept>

#include "css_selector.hpp"

namespace clip2md {

namespace {

void ignore_message(void*, const char*, ...) {}

void ignore_error(void*, xmlErrorPtr) {}

// libxml2 reports what it tolerates on standard error unless told otherwise; the user of a
// console program has no use for notes about a web page's malformed markup.
void silence_libxml2() {
    // The initialiser of the static runs on the first call only, so later pages skip the set-up.
    static const bool silenced = [] {
        xmlInitParser();
        xmlSetGenericErrorFunc(nullptr, ignore_message);
        xmlSetStructuredErrorFunc(nullptr, ignore_error);
        return true;
    }();
    (void)silenced;
}

// Objects from libxml2 must go back through its own free functions; the default deleter would use
// delete.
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

// Writes node and its subtree into a memory buffer and copies that into a string. Throws
// std::bad_alloc when either buffer cannot be created.
std::string serialise(xmlDoc* doc, xmlNode* node) {
    const std::unique_ptr<xmlBuffer, BufferFree> buffer(xmlBufferCreate());
    if (!buffer) {
        throw std::bad_alloc();
    }
    {
        // The inner scope closes the output before buffer is read; buffer stays owned by its own
        // pointer.
        const std::unique_ptr<xmlOutputBuffer, OutputBufferClose> output(
            xmlOutputBufferCreateBuffer(buffer.get(), nullptr));
        if (!output) {
            throw std::bad_alloc();
        }
        // Format 0: no white space added, so the markup's line structure stays the page's own.
        htmlNodeDumpFormatOutput(output.get(), doc, node, "UTF-8", 0);
        // Output may still be pending after the dump; flushing moves it into buffer and reveals a
        // write error.
        if (xmlOutputBufferFlush(output.get()) < 0) {
            throw std::runtime_error("libxml2 could not serialise an element");
        }
    }
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                       static_cast<std::size_t>(xmlBufferLength(buffer.get())));
}

}  // namespace

HtmlPage::HtmlPage(std::string_view utf8_html) {
    silence_libxml2();
    // htmlReadMemory takes the length as an int, so a larger size would be changed by the cast
    // below.
    if (utf8_html.size() > static_cast<std::size_t>(INT_MAX)) {
        throw std::length_error("the page is too large to parse");
    }
    constexpr int options = HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR |
                            HTML_PARSE_NOWARNING | HTML_PARSE_IGNORE_ENC;
    doc_.reset(htmlReadMemory(utf8_html.data(), static_cast<int>(utf8_html.size()), nullptr,
                              "UTF-8", options));
}

std::optional<std::string> HtmlPage::select_first(std::string_view selector) const {
    const std::string xpath = css_to_xpath(selector);
    if (!doc_) {
        return std::nullopt;
    }
    const std::unique_ptr<xmlXPathContext, XPathContextFree> context(
        xmlXPathNewContext(doc_.get()));
    if (!context) {
        throw std::bad_alloc();
    }
    const std::unique_ptr<xmlXPathObject, XPathObjectFree> result(
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath.c_str()), context.get()));
    // Only a node set has nodes to pick from; an expression giving a number, string or boolean
    // ends here too.
    if (!result || result->type != XPATH_NODESET) {
        throw std::runtime_error("libxml2 could not evaluate the XPath expression " + xpath);
    }
    xmlNodeSet* nodes = result->nodesetval;
    // An empty result can come as a null set or as one with no nodes.
    if (nodes == nullptr || nodes->nodeNr == 0) {
        return std::nullopt;
    }
    // Evaluation does not promise document order, so entry 0 is the first match only after this
    // sort.
    xmlXPathNodeSetSort(nodes);
    xmlNode* first = nodes->nodeTab[0];
    if (first->type == XML_ELEMENT_NODE) {
        return serialise(doc_.get(), first);
    }
    // A match without content gives an empty string, which the caller can tell from no match at
    // all.
    return first->content == nullptr ? std::string()
                                     : std::string(reinterpret_cast<const char*>(first->content));
}

}  // namespace clip2md

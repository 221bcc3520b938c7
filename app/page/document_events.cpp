#include "page/document_events.hpp"

#include <libxml/HTMLparser.h>
#include <libxml/SAX2.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlversion.h>

#include <climits>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "page/libxml2_silence.hpp"

namespace clip2md {

namespace {

struct ParserContextFree {
    void operator()(htmlParserCtxt* context) const { htmlFreeParserCtxt(context); }
};

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

std::string_view view(const xmlChar* text) {
    return text == nullptr ? std::string_view() : reinterpret_cast<const char*>(text);
}

std::string_view view(const xmlChar* text, int length) {
    return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)};
}

// The page as libxml2's input. The text is well-formed UTF-8, and the parser is told so
// directly: told of a charset by name, it would also convert the text from UTF-8 to UTF-8 into a
// second copy.
void push_page(htmlParserCtxt& context, const std::string& page) {
    xmlParserInputBuffer* const buffer = xmlParserInputBufferCreateMem(
        page.data(), static_cast<int>(page.size()), XML_CHAR_ENCODING_NONE);
    if (buffer == nullptr) {
        throw std::bad_alloc();
    }
    xmlParserInput* const input = xmlNewIOInputStream(&context, buffer, XML_CHAR_ENCODING_NONE);
    if (input == nullptr) {
        xmlFreeParserInputBuffer(buffer);
        throw std::bad_alloc();
    }
#if LIBXML_VERSION >= 21400
    // The parser reads every input as UTF-8 unless told otherwise, and no longer keeps a charset
    // of its own.
    if (xmlCtxtPushInput(&context, input) < 0) {
        xmlFreeInputStream(input);
        throw std::bad_alloc();
    }
#else
    if (inputPush(&context, input) < 0) {
        xmlFreeInputStream(input);
        throw std::bad_alloc();
    }
    context.charset = XML_CHAR_ENCODING_UTF8;
#endif
}

// One parse: libxml2's tree builder still gets every event, and each is reported to the sink
// beside it.
class Parse {
  public:
    Parse(quorvel::HtmlEventSink& sink, const bool& stop_requested)
        : sink_(sink), stop_requested_(stop_requested) {}

    void run(const std::string& page);

  private:
    static Parse& of(void* context) {
        return *static_cast<Parse*>(static_cast<htmlParserCtxt*>(context)->_private);
    }

    static void on_start_document(void* context);
    static void on_start_element(void* context, const xmlChar* name, const xmlChar** attributes);
    static void on_end_element(void* context, const xmlChar* name);
    static void on_characters(void* context, const xmlChar* text, int length);
    static void on_cdata(void* context, const xmlChar* text, int length);
    static void on_comment(void* context, const xmlChar* text);
    static void on_processing_instruction(void* context, const xmlChar* target,
                                          const xmlChar* data);

    // Runs one step of ours; an exception stops the parse and is thrown again once libxml2 has
    // returned, as it must not pass through libxml2's C code. So does a stop that the sink asks
    // for.
    template <typename Step>
    void guarded(Step&& step) {
        if (failure_ || stopped_) {
            return;
        }
        try {
            step();
        } catch (...) {
            failure_ = std::current_exception();
            xmlStopParser(context_.get());
        }
    }
    void stop_if_asked() {
        if (stop_requested_ && !stopped_) {
            stopped_ = true;
            xmlStopParser(context_.get());
        }
    }

    // A node that the builder adds to the open element, reported when it went into the innermost
    // element reported open.
    template <typename Build, typename Report>
    void leaf(Build&& build, Report&& report) {
        guarded([&] { follow_parser(); });
        build();
        guarded([&] {
            if (inside_innermost()) {
                report();
            }
        });
        stop_if_asked();
    }

    void follow_parser();
    bool inside_innermost() const;
    void element_opened(xmlNode* parent, const xmlChar* const* attributes);
    void end_innermost();
    void forget_innermost();
    bool keeps_after_end(const xmlNode& element) const;

    quorvel::HtmlEventSink& sink_;
    const bool& stop_requested_;
    bool stopped_ = false;
    std::exception_ptr failure_;
    std::vector<xmlNode*> open_;  // the elements reported open, innermost last
    bool top_kept_ = false;       // open_.front() has ended, see keeps_after_end()
    std::vector<quorvel::HtmlAttribute> attributes_;  // of the element opening, reused
    xmlDoc* doc_ = nullptr;  // the document that libxml2 builds; the parser gives it up at the end
    xmlSAXHandler builder_{};  // libxml2's tree builder, which every event still reaches
    std::unique_ptr<htmlParserCtxt, ParserContextFree> context_;
};

void Parse::run(const std::string& page) {
    // libxml2 makes no document of an empty text.
    if (page.empty()) {
        return;
    }
    if (page.size() > static_cast<std::size_t>(INT_MAX)) {
        throw std::length_error("the page is too large to parse");
    }
    silence_libxml2();
    context_.reset(htmlNewParserCtxt());
    if (!context_) {
        throw std::bad_alloc();
    }
    context_->_private = this;
    builder_ = *context_->sax;
    xmlSAXHandler& handler = *context_->sax;
    handler.startDocument = on_start_document;
    handler.startElement = on_start_element;
    handler.endElement = on_end_element;
    handler.characters = on_characters;
    handler.cdataBlock = on_cdata;
    handler.comment = on_comment;
    handler.processingInstruction = on_processing_instruction;

    // Without XML_PARSE_HUGE, libxml2 stops at elements nested 256 deep and cuts text nodes at
    // 10 MB, and the rest of the page would be lost without a word; the download's size cap
    // bounds the page instead.
    constexpr int options = HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR |
                            HTML_PARSE_NOWARNING | HTML_PARSE_IGNORE_ENC | XML_PARSE_HUGE;
    push_page(*context_, page);
    htmlCtxtUseOptions(context_.get(), options);
    htmlParseDocument(context_.get());
    const std::unique_ptr<xmlDoc, DocFree> doc(context_->myDoc);
    context_->myDoc = nullptr;
    // The parser closes every element at the end of the page but the kept top element; should
    // it have stopped short, what is open ends where it stands, as the document holds it.
    guarded([&] {
        follow_parser();
        while (!open_.empty() && !stopped_) {
            sink_.end_element(view(open_.back()->name));
            open_.pop_back();
            stop_if_asked();
        }
    });
    if (failure_) {
        std::rethrow_exception(failure_);
    }
}

void Parse::on_start_document(void* context) {
    Parse& parse = of(context);
    parse.builder_.startDocument(context);
    parse.doc_ = parse.context_->myDoc;
}

void Parse::on_start_element(void* context, const xmlChar* name, const xmlChar** attributes) {
    Parse& parse = of(context);
    xmlNode* const parent = parse.context_->node;
    parse.guarded([&] { parse.follow_parser(); });
    // The document gets the element without its attributes: they are reported from the
    // parser's own report, and nothing reads them from the document, so making and freeing
    // them there would be work for nothing.
    parse.builder_.startElement(context, name, nullptr);
    parse.guarded([&] { parse.element_opened(parent, attributes); });
    parse.stop_if_asked();
}

void Parse::on_end_element(void* context, const xmlChar* name) {
    Parse& parse = of(context);
    xmlNode* const element = parse.context_->node;
    // With no element open the parser's own handler does nothing either.
    parse.guarded([&] {
        parse.follow_parser();
        if (element != nullptr) {
            parse.end_innermost();
        }
    });
    parse.builder_.endElement(context, name);
    parse.guarded([&] {
        if (element != nullptr) {
            parse.forget_innermost();
        }
    });
    parse.stop_if_asked();
}

void Parse::on_characters(void* context, const xmlChar* text, int length) {
    Parse& parse = of(context);
    parse.leaf([&] { parse.builder_.characters(context, text, length); },
               [&] { parse.sink_.text(view(text, length), quorvel::TextKind::decoded); });
}

// The content of script and style, which the parser reports as it is.
void Parse::on_cdata(void* context, const xmlChar* text, int length) {
    Parse& parse = of(context);
    parse.leaf([&] { parse.builder_.cdataBlock(context, text, length); },
               [&] { parse.sink_.text(view(text, length), quorvel::TextKind::raw); });
}

void Parse::on_comment(void* context, const xmlChar* text) {
    Parse& parse = of(context);
    parse.leaf([&] { parse.builder_.comment(context, text); },
               [&] { parse.sink_.comment(view(text)); });
}

void Parse::on_processing_instruction(void* context, const xmlChar* target, const xmlChar* data) {
    Parse& parse = of(context);
    parse.leaf([&] { parse.builder_.processingInstruction(context, target, data); },
               [&] {
                   parse.sink_.processing_instruction(
                       view(target), data == nullptr ? std::nullopt : std::optional(view(data)));
               });
}

// Whether what the builder has just added went into the innermost element reported open. Outside
// every element (after the end of the top element), the document keeps no text, and comments and
// processing instructions go beside the elements, not into the kept top element.
bool Parse::inside_innermost() const {
    return context_->node != nullptr && !open_.empty() && open_.back() == context_->node;
}

// libxml2 drops an element whose start tag the page ends inside without telling its handler
// (the element stays in the document): the elements open here that the parser no longer has
// open end as if it had said so.
void Parse::follow_parser() {
    while (!open_.empty() && open_.back() != context_->node && !(top_kept_ && open_.size() == 1)) {
        end_innermost();
        forget_innermost();
    }
    if (context_->node != nullptr && (open_.empty() || open_.back() != context_->node)) {
        throw std::logic_error("the HTML parser has an element open that it did not open");
    }
}

void Parse::element_opened(xmlNode* parent, const xmlChar* const* attributes) {
    xmlNode* const element = context_->node;
    if (element == nullptr || element == parent) {
        // libxml2 ran out of memory making the element.
        throw std::bad_alloc();
    }
    if (parent == nullptr && top_kept_ && element->parent != open_.front()) {
        // A doctype late in the page becomes the document's first child, and what follows goes
        // beside the top element from then on: it can get nothing more.
        top_kept_ = false;
        sink_.end_element(view(open_.front()->name));
        open_.pop_back();
    }
    open_.push_back(element);
    attributes_.clear();
    for (; attributes != nullptr && attributes[0] != nullptr; attributes += 2) {
        attributes_.push_back({view(attributes[0]), attributes[1] == nullptr
                                                        ? std::nullopt
                                                        : std::optional(view(attributes[1]))});
    }
    sink_.start_element(view(element->name), attributes_);
}

// The innermost element ends, unless it is the kept top element.
void Parse::end_innermost() {
    if (keeps_after_end(*open_.back())) {
        top_kept_ = true;
        return;
    }
    sink_.end_element(view(open_.back()->name));
}

// A closed element has been reported, and only the order of nodes still matters to the parser
// (it looks at the last child of the open element to decide whether white space is text), so
// the element keeps its place, as an empty shell, and all before it goes.
void Parse::forget_innermost() {
    if (top_kept_ && open_.size() == 1) {
        return;
    }
    xmlNode* const element = open_.back();
    xmlFreeNodeList(element->children);
    element->children = nullptr;
    element->last = nullptr;
    if (element->parent != nullptr && element->parent->type == XML_ELEMENT_NODE) {
        while (element->prev != nullptr) {
            xmlNode* const earlier = element->prev;
            xmlUnlinkNode(earlier);
            xmlFreeNode(earlier);
        }
    }
    open_.pop_back();
}

// What the parser finds after the end of the page's top element (after "</html>") it adds to
// the document's first child when that is an element: the top element gets children after its
// end. So it stays open here until the page ends.
bool Parse::keeps_after_end(const xmlNode& element) const {
    return element.parent == reinterpret_cast<const xmlNode*>(doc_) && doc_->children == &element;
}

}  // namespace

void DocumentEvents::parse(const std::string& utf8_html, quorvel::HtmlEventSink& sink) {
    stop_requested_ = false;
    Parse(sink, stop_requested_).run(utf8_html);
}

}  // namespace clip2md

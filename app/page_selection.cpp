#include "page_selection.hpp"

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/SAX2.h>
#include <libxml/parserInternals.h>
#include <libxml/uri.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <array>
#include <climits>
#include <exception>
#include <memory>
#include <new>
#include <stdexcept>
#include <string_view>

#include "selector_matching.hpp"

namespace clip2md {

namespace {

void ignore_message(void*, const char*, ...) {}

void ignore_error(void*, xmlErrorPtr) {}

// libxml2 reports what it tolerates on standard error unless told otherwise; the user of a
// console program has no use for notes about a web page's malformed markup.
void silence_libxml2() {
    static const bool silenced = [] {
        xmlInitParser();
        xmlSetGenericErrorFunc(nullptr, ignore_message);
        xmlSetStructuredErrorFunc(nullptr, ignore_error);
        return true;
    }();
    (void)silenced;
}

struct ParserContextFree {
    void operator()(htmlParserCtxt* context) const { htmlFreeParserCtxt(context); }
};

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

struct OutputBufferClose {
    void operator()(xmlOutputBuffer* output) const { xmlOutputBufferClose(output); }
};

std::string_view name_of(const xmlNode& element) {
    return element.name == nullptr ? std::string_view()
                                   : reinterpret_cast<const char*>(element.name);
}

// What each byte of a text becomes as libxml2 writes it into an HTML document: itself (null),
// an entity, or nothing (the control characters that XML has no place for).
constexpr std::array<const char*, 256> TEXT_ESCAPES = [] {
    std::array<const char*, 256> escapes{};
    for (unsigned char c = 0; c < 0x20; ++c) {
        if (c != '\t' && c != '\n' && c != '\r') {
            escapes[c] = "";
        }
    }
    escapes['<'] = "&lt;";
    escapes['>'] = "&gt;";
    escapes['&'] = "&amp;";
    return escapes;
}();

struct XmlFree {
    void operator()(xmlChar* text) const { xmlFree(text); }
};

// An attribute value as libxml2 escapes it for an HTML document: "<", ">" and "&" as entities,
// but for "<!--...-->" and "&{...}" (server-side includes and the script entities of old HTML),
// kept as they are; the control characters that XML has no place for left out.
std::string escaped_attribute_value(std::string_view value) {
    std::string escaped;
    escaped.reserve(value.size());
    for (std::size_t at = 0; at < value.size(); ++at) {
        const char c = value[at];
        if (c == '<') {
            const std::size_t comment_end =
                value.compare(at, 4, "<!--") == 0 ? value.find("-->", at) : std::string_view::npos;
            if (comment_end != std::string_view::npos) {
                escaped.append(value.substr(at, comment_end + 3 - at));
                at = comment_end + 2;
            } else {
                escaped += "&lt;";
            }
        } else if (c == '>') {
            escaped += "&gt;";
        } else if (c == '&') {
            const std::size_t brace_end =
                value.compare(at, 2, "&{") == 0 ? value.find('}', at) : std::string_view::npos;
            if (brace_end != std::string_view::npos) {
                escaped.append(value.substr(at, brace_end + 1 - at));
                at = brace_end;
            } else {
                escaped += "&amp;";
            }
        } else if (TEXT_ESCAPES[static_cast<unsigned char>(c)] == nullptr) {
            escaped += c;
        }
    }
    return escaped;
}

// <script> and <style>, whose text libxml2 writes as it is, in any case.
bool is_raw_text_element(const xmlChar* name) {
    // Most names are ruled out by their first letter, without a comparison.
    return name != nullptr && (name[0] == 's' || name[0] == 'S') &&
           (xmlStrcasecmp(name, reinterpret_cast<const xmlChar*>("script")) == 0 ||
            xmlStrcasecmp(name, reinterpret_cast<const xmlChar*>("style")) == 0);
}

// An element open in the parser, with what has been written of it.
struct OpenElement {
    xmlNode* node;
    // Void elements (<br>, <img>) are written as their start tag alone, children or not.
    bool is_void;
    // A childless element is written "<p></p>", but "<li>" for the few that the HTML parser's
    // table marks to save their end tag (except <html> and <body>); one with children always
    // gets its end tag. These are libxml2's own rules, followed so that writing an element a
    // piece at a time gives what writing it whole would.
    bool end_tag_when_childless;
    xmlNode* last_written_child = nullptr;
    // The page's first top element after its end: see keeps_after_end().
    bool kept = false;
};

// What one selector selects, as the parse goes on.
struct Answer {
    // suspended: an element that has ended but may still be added to, see keeps_after_end().
    enum class State { searching, writing, suspended, done };
    State state = State::searching;
    std::size_t depth = 0;          // an element being written: its place among the open ones
    const xmlNode* text = nullptr;  // a text child found, whose text may still grow
    std::optional<std::string> value;
};

class PageScan {
  public:
    PageScan(const std::string& page, std::span<const CssSelector> selectors)
        : page_(page), selectors_(selectors), matching_(selectors), answers_(selectors.size()) {}

    std::vector<std::optional<std::string>> run();

  private:
    static PageScan& of(void* context) {
        return *static_cast<PageScan*>(static_cast<htmlParserCtxt*>(context)->_private);
    }

    // The parser's events, each handed on to libxml2's own tree builder first or last.
    static void on_start_document(void* context);
    static void on_start_element(void* context, const xmlChar* name, const xmlChar** attributes);
    static void on_end_element(void* context, const xmlChar* name);
    static void on_characters(void* context, const xmlChar* text, int length);
    static void on_cdata(void* context, const xmlChar* text, int length);
    static void on_ignorable_white_space(void* context, const xmlChar* text, int length);
    static void on_comment(void* context, const xmlChar* text);
    static void on_processing_instruction(void* context, const xmlChar* target,
                                          const xmlChar* data);
    static int on_output(void* context, const char* bytes, int length);

    // Runs one event of ours; an exception stops the parse and is thrown again once libxml2
    // has returned, as it must not pass through libxml2's C code.
    template <typename Event>
    void guarded(Event&& event) {
        if (failure_) {
            return;
        }
        try {
            event();
        } catch (...) {
            fail(std::current_exception());
        }
    }

    void fail(std::exception_ptr failure) {
        if (!failure_) {
            failure_ = std::move(failure);
        }
        xmlStopParser(context_.get());
    }

    void follow_parser();
    void element_opened(xmlNode* parent, const xmlChar* const* attributes);
    void element_closing();
    bool keeps_after_end(const xmlNode& element) const;
    void finish_innermost();
    void element_closed(xmlNode* element);
    void suspend_innermost_answers();
    void resume_innermost_answers();
    void text_added();
    void settle_texts();
    void finish_open_answers();

    void write_start_tag(const xmlNode& element, const xmlChar* const* attributes);
    void write_attribute(const xmlNode& element, const xmlChar* name, const xmlChar* value);
    void write_quoted(std::string_view value);
    void write_new_children(OpenElement& element);
    void write_text(const xmlNode& text);
    void write_end_tag(const OpenElement& element);
    void write(std::string_view bytes);
    void write_with_libxml2(xmlNode* node);
    void check_output() const;

    const std::string& page_;
    std::span<const CssSelector> selectors_;
    SelectorMatching matching_;
    std::vector<Answer> answers_;
    std::vector<OpenElement> open_;
    std::size_t writing_ = 0;     // answers being written
    std::size_t unanswered_ = 0;  // answers not done yet
    std::exception_ptr failure_;
    xmlDoc* doc_ = nullptr;  // the document that libxml2 builds; the parser gives it up at the end
    xmlSAXHandler builder_{};  // libxml2's tree builder, which every event still reaches
    std::unique_ptr<htmlParserCtxt, ParserContextFree> context_;
    std::unique_ptr<xmlOutputBuffer, OutputBufferClose> output_;  // closed before the answers
};

std::vector<std::optional<std::string>> PageScan::run() {
    silence_libxml2();
    if (page_.size() > static_cast<std::size_t>(INT_MAX)) {
        throw std::length_error("the page is too large to parse");
    }
    std::vector<std::optional<std::string>> values(selectors_.size());
    // libxml2 makes no document of an empty text.
    if (page_.empty() || selectors_.empty()) {
        return values;
    }
    context_.reset(htmlNewParserCtxt());
    output_.reset(xmlOutputBufferCreateIO(on_output, nullptr, this, nullptr));
    if (!context_ || !output_) {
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
    handler.ignorableWhitespace = on_ignorable_white_space;
    handler.comment = on_comment;
    handler.processingInstruction = on_processing_instruction;
    unanswered_ = answers_.size();

    // Without XML_PARSE_HUGE, libxml2 stops at elements nested 256 deep and cuts text nodes at
    // 10 MB, and the rest of the page would be lost without a word; the download's size cap
    // bounds the page instead.
    constexpr int options = HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR |
                            HTML_PARSE_NOWARNING | HTML_PARSE_IGNORE_ENC | XML_PARSE_HUGE;
    // libxml2 reads its own copy of the text. Told that the text is UTF-8 with a named charset,
    // it would also convert it from UTF-8 to UTF-8 into a second copy; it is well-formed UTF-8,
    // and the parser is told so directly (the page's own declarations are ignored).
    xmlParserInputBuffer* const buffer = xmlParserInputBufferCreateMem(
        page_.data(), static_cast<int>(page_.size()), XML_CHAR_ENCODING_NONE);
    if (buffer == nullptr) {
        throw std::bad_alloc();
    }
    xmlParserInput* const input =
        xmlNewIOInputStream(context_.get(), buffer, XML_CHAR_ENCODING_NONE);
    if (input == nullptr) {
        xmlFreeParserInputBuffer(buffer);
        throw std::bad_alloc();
    }
    if (inputPush(context_.get(), input) < 0) {
        xmlFreeInputStream(input);
        throw std::bad_alloc();
    }
    context_->charset = XML_CHAR_ENCODING_UTF8;
    htmlCtxtUseOptions(context_.get(), options);
    htmlParseDocument(context_.get());
    const std::unique_ptr<xmlDoc, DocFree> doc(context_->myDoc);
    context_->myDoc = nullptr;
    guarded([&] {
        follow_parser();
        settle_texts();
        finish_open_answers();
    });

    if (failure_) {
        std::rethrow_exception(failure_);
    }
    check_output();
    for (std::size_t i = 0; i < answers_.size(); ++i) {
        values[i] = std::move(answers_[i].value);
    }
    return values;
}

void PageScan::on_start_document(void* context) {
    PageScan& scan = of(context);
    scan.builder_.startDocument(context);
    scan.doc_ = scan.context_->myDoc;
}

void PageScan::on_start_element(void* context, const xmlChar* name, const xmlChar** attributes) {
    PageScan& scan = of(context);
    xmlNode* const parent = scan.context_->node;
    scan.guarded([&] {
        scan.follow_parser();
        scan.settle_texts();
        if (scan.writing_ > 0 && parent != nullptr) {
            scan.write_new_children(scan.open_.back());
        }
    });
    // The document gets the element without its attributes: they are matched and written from
    // the parser's report, and nothing reads them from the document, so making and freeing
    // them there would be work for nothing.
    scan.builder_.startElement(context, name, nullptr);
    scan.guarded([&] { scan.element_opened(parent, attributes); });
}

void PageScan::on_end_element(void* context, const xmlChar* name) {
    PageScan& scan = of(context);
    xmlNode* const element = scan.context_->node;
    // With no element open the parser's own handler does nothing either.
    scan.guarded([&] {
        scan.follow_parser();
        if (element != nullptr) {
            scan.element_closing();
        }
    });
    scan.builder_.endElement(context, name);
    scan.guarded([&] {
        if (element != nullptr) {
            scan.element_closed(element);
        }
    });
}

void PageScan::on_characters(void* context, const xmlChar* text, int length) {
    PageScan& scan = of(context);
    scan.guarded([&] { scan.follow_parser(); });
    scan.builder_.characters(context, text, length);
    scan.guarded([&] { scan.text_added(); });
}

void PageScan::on_cdata(void* context, const xmlChar* text, int length) {
    PageScan& scan = of(context);
    scan.guarded([&] { scan.follow_parser(); });
    scan.builder_.cdataBlock(context, text, length);
    scan.guarded([&] { scan.text_added(); });
}

void PageScan::on_ignorable_white_space(void* context, const xmlChar* text, int length) {
    PageScan& scan = of(context);
    scan.guarded([&] { scan.follow_parser(); });
    scan.builder_.ignorableWhitespace(context, text, length);
    scan.guarded([&] { scan.text_added(); });
}

void PageScan::on_comment(void* context, const xmlChar* text) {
    PageScan& scan = of(context);
    scan.guarded([&] {
        scan.follow_parser();
        scan.settle_texts();
    });
    scan.builder_.comment(context, text);
}

void PageScan::on_processing_instruction(void* context, const xmlChar* target,
                                         const xmlChar* data) {
    PageScan& scan = of(context);
    scan.guarded([&] {
        scan.follow_parser();
        scan.settle_texts();
    });
    scan.builder_.processingInstruction(context, target, data);
}

int PageScan::on_output(void* context, const char* bytes, int length) {
    PageScan& scan = *static_cast<PageScan*>(context);
    try {
        for (Answer& answer : scan.answers_) {
            if (answer.state == Answer::State::writing) {
                answer.value->append(bytes, static_cast<std::size_t>(length));
            }
        }
    } catch (...) {
        scan.fail(std::current_exception());
        return -1;
    }
    return length;
}

// libxml2 drops an element whose start tag the page ends inside without telling its handler
// (the element stays in the document): the elements open here that the parser no longer has
// open are closed as if it had said so.
void PageScan::follow_parser() {
    while (!open_.empty() && open_.back().node != context_->node && !open_.back().kept) {
        element_closing();
        element_closed(open_.back().node);
    }
    if (context_->node != nullptr && (open_.empty() || open_.back().node != context_->node)) {
        throw std::logic_error("the HTML parser has an element open that it did not open");
    }
}

void PageScan::element_opened(xmlNode* parent, const xmlChar* const* attributes) {
    xmlNode* const element = context_->node;
    if (element == nullptr || element == parent) {
        // libxml2 ran out of memory making the element.
        throw std::bad_alloc();
    }
    bool child_of_innermost = parent != nullptr;
    if (parent == nullptr && !open_.empty() && element->parent == open_.back().node) {
        // Added to the kept first top element, after what it got before its end.
        child_of_innermost = true;
        resume_innermost_answers();
        if (writing_ > 0) {
            write_new_children(open_.back());
        }
    }
    matching_.open(element->name, attributes, child_of_innermost);
    open_.push_back(OpenElement{element, false, true});
    for (std::size_t i = 0; i < answers_.size(); ++i) {
        Answer& answer = answers_[i];
        if (answer.state == Answer::State::searching && !selectors_[i].selects_text &&
            matching_.innermost_matches(i)) {
            answer.state = Answer::State::writing;
            answer.depth = open_.size() - 1;
            answer.value.emplace();
            // An element is written about as long as it was in the page, and what is left of
            // the page is the most it can have in it but for escapes: room for that, made at
            // once, saves copying the answer over as it grows, and costs no memory that is not
            // written to.
            const long consumed = std::clamp<long>(xmlByteConsumed(context_.get()), 0,
                                                   static_cast<long>(page_.size()));
            answer.value->reserve(page_.size() - static_cast<std::size_t>(consumed));
            ++writing_;
        }
    }
    if (writing_ > 0) {
        OpenElement& opened = open_.back();
        const htmlElemDesc* const info = htmlTagLookup(element->name);
        const std::string_view name = name_of(*element);
        opened.is_void = info != nullptr && info->empty != 0;
        opened.end_tag_when_childless =
            !(info != nullptr && info->saveEndTag != 0 && name != "html" && name != "body");
        write_start_tag(*element, attributes);
    }
}

void PageScan::element_closing() {
    settle_texts();
    if (keeps_after_end(*open_.back().node)) {
        open_.back().kept = true;
        suspend_innermost_answers();
        return;
    }
    finish_innermost();
}

// What the parser finds after the end of the page's top element (after "</html>") it adds to
// the document's first child when that is an element: the top element gets children after its
// end. So it is kept open here until the page ends, for what comes to be matched and written as
// it will be in the document.
bool PageScan::keeps_after_end(const xmlNode& element) const {
    return element.parent == reinterpret_cast<const xmlNode*>(doc_) && doc_->children == &element;
}

// Writes the rest of the innermost open element, and ends the answers that it is.
void PageScan::finish_innermost() {
    if (writing_ == 0) {
        return;
    }
    OpenElement& element = open_.back();
    write_new_children(element);
    write_end_tag(element);
    const std::size_t depth = open_.size() - 1;
    for (Answer& answer : answers_) {
        if (answer.state == Answer::State::writing && answer.depth == depth) {
            answer.state = Answer::State::done;
            --writing_;
            --unanswered_;
        }
    }
}

// A closed element has been written where it had to be, and only the order of nodes still
// matters to the parser (it looks at the last child of the open element to decide whether white
// space is text), so the element keeps its place, as an empty shell, and all before it goes.
void PageScan::element_closed(xmlNode* element) {
    if (open_.back().kept) {
        return;
    }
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
    matching_.close();
    open_.pop_back();
    if (!open_.empty() && element->parent == open_.back().node) {
        open_.back().last_written_child = element;
        if (open_.back().kept) {
            suspend_innermost_answers();
        }
    }
    if (unanswered_ == 0) {
        xmlStopParser(context_.get());
    }
}

void PageScan::suspend_innermost_answers() {
    const std::size_t depth = open_.size() - 1;
    for (Answer& answer : answers_) {
        if (answer.state == Answer::State::writing && answer.depth == depth) {
            answer.state = Answer::State::suspended;
            --writing_;
        }
    }
}

void PageScan::resume_innermost_answers() {
    const std::size_t depth = open_.size() - 1;
    for (Answer& answer : answers_) {
        if (answer.state == Answer::State::suspended && answer.depth == depth) {
            answer.state = Answer::State::writing;
            ++writing_;
        }
    }
}

void PageScan::text_added() {
    if (open_.empty() || open_.back().node != context_->node) {
        return;
    }
    const xmlNode* const last = context_->node->last;
    if (last == nullptr || (last->type != XML_TEXT_NODE && last->type != XML_CDATA_SECTION_NODE)) {
        return;
    }
    for (std::size_t i = 0; i < answers_.size(); ++i) {
        Answer& answer = answers_[i];
        if (answer.state == Answer::State::searching && answer.text == nullptr &&
            selectors_[i].selects_text && matching_.innermost_matches(i)) {
            answer.text = last;
        }
    }
}

// A text node grows while more characters arrive for it; any other event ends it.
void PageScan::settle_texts() {
    for (Answer& answer : answers_) {
        if (answer.text != nullptr && answer.state == Answer::State::searching) {
            answer.value = answer.text->content == nullptr
                               ? std::string()
                               : std::string(reinterpret_cast<const char*>(answer.text->content));
            answer.state = Answer::State::done;
            --unanswered_;
        }
    }
}

// The parser closes every element at the end of the page but the kept top element; should it
// have stopped short, the elements being written are finished as they stand, as a document
// would have held them.
void PageScan::finish_open_answers() {
    while (!open_.empty()) {
        if (open_.back().kept) {
            resume_innermost_answers();
        }
        finish_innermost();
        matching_.close();
        open_.pop_back();
    }
}

// The start tag, the same whatever follows it, with the attributes as libxml2 writes them.
void PageScan::write_start_tag(const xmlNode& element, const xmlChar* const* attributes) {
    write("<");
    write(name_of(element));
    for (; attributes != nullptr && attributes[0] != nullptr; attributes += 2) {
        write_attribute(element, attributes[0], attributes[1]);
    }
    write(">");
}

// As libxml2 writes an attribute of an HTML element: boolean attributes (checked, selected, ...)
// and attributes without a value by name alone; values quoted, with entities for "<", ">" and
// "&"; addresses (href, src, action, and the name of <a>) without leading white space and with
// the characters that URLs cannot hold %-escaped.
void PageScan::write_attribute(const xmlNode& element, const xmlChar* name, const xmlChar* value) {
    write(" ");
    write(reinterpret_cast<const char*>(name));
    if (value == nullptr || htmlIsBooleanAttr(name) != 0) {
        return;
    }
    write("=");
    const std::string escaped = escaped_attribute_value(reinterpret_cast<const char*>(value));
    const auto is = [&](const char* other) {
        return xmlStrcasecmp(name, reinterpret_cast<const xmlChar*>(other)) == 0;
    };
    const bool is_address =
        is("href") || is("action") || is("src") ||
        (is("name") && xmlStrcasecmp(element.name, reinterpret_cast<const xmlChar*>("a")) == 0);
    if (!is_address) {
        write_quoted(escaped);
        return;
    }
    const std::size_t start = escaped.find_first_not_of(" \t\n\r");
    const std::string address = start == std::string::npos ? std::string() : escaped.substr(start);
    const std::unique_ptr<xmlChar, XmlFree> url_escaped(
        xmlURIEscapeStr(reinterpret_cast<const xmlChar*>(address.c_str()),
                        reinterpret_cast<const xmlChar*>("@/:=?;#%&,+<>")));
    if (!url_escaped) {
        write_quoted(escaped);
        return;
    }
    write_quoted(reinterpret_cast<const char*>(url_escaped.get()));
}

// In double quotes, or in single quotes when the value holds a double quote but no single one;
// holding both, in double quotes with the double quotes as entities.
void PageScan::write_quoted(std::string_view value) {
    if (value.find('"') == std::string_view::npos) {
        write("\"");
        write(value);
        write("\"");
    } else if (value.find('\'') == std::string_view::npos) {
        write("'");
        write(value);
        write("'");
    } else {
        write("\"");
        std::size_t from = 0;
        for (std::size_t quote = value.find('"'); quote != std::string_view::npos;
             from = quote + 1, quote = value.find('"', from)) {
            write(value.substr(from, quote - from));
            write("&quot;");
        }
        write(value.substr(from));
        write("\"");
    }
}

// Text, comments and processing instructions are complete once a sibling follows them or their
// parent closes; elements were written as they opened and closed.
void PageScan::write_new_children(OpenElement& element) {
    if (element.is_void) {
        return;
    }
    xmlNode* child = element.last_written_child == nullptr ? element.node->children
                                                           : element.last_written_child->next;
    for (; child != nullptr; child = child->next) {
        if (child->type == XML_TEXT_NODE) {
            write_text(*child);
        } else if (child->type != XML_ELEMENT_NODE) {
            write_with_libxml2(child);
        }
        element.last_written_child = child;
    }
}

// Text as libxml2 writes it into an HTML document (see TEXT_ESCAPES), without the copy that it
// makes of each text on the way; raw inside <script> and <style>.
void PageScan::write_text(const xmlNode& text) {
    if (text.content == nullptr) {
        return;
    }
    const char* const content = reinterpret_cast<const char*>(text.content);
    const bool raw = text.name == xmlStringTextNoenc ||
                     (text.parent != nullptr && is_raw_text_element(text.parent->name));
    if (raw) {
        write(content);
        return;
    }
    const char* run = content;
    const char* at = content;
    for (; *at != '\0'; ++at) {
        const char* const replacement = TEXT_ESCAPES[static_cast<unsigned char>(*at)];
        if (replacement == nullptr) {
            continue;
        }
        write(std::string_view(run, static_cast<std::size_t>(at - run)));
        write(replacement);
        run = at + 1;
    }
    write(std::string_view(run, static_cast<std::size_t>(at - run)));
}

void PageScan::write_end_tag(const OpenElement& element) {
    if (element.is_void || (element.node->children == nullptr && !element.end_tag_when_childless)) {
        return;
    }
    write("</");
    write(name_of(*element.node));
    write(">");
}

void PageScan::write(std::string_view bytes) {
    for (Answer& answer : answers_) {
        if (answer.state == Answer::State::writing) {
            answer.value->append(bytes);
        }
    }
}

// libxml2 writes into its output buffer, which is emptied into the answers at once, so that
// what it writes keeps its place among what is written directly.
void PageScan::write_with_libxml2(xmlNode* node) {
    htmlNodeDumpFormatOutput(output_.get(), doc_, node, "UTF-8", 0);
    if (xmlOutputBufferFlush(output_.get()) < 0) {
        check_output();
    }
}

void PageScan::check_output() const {
    if (output_->error != 0) {
        throw std::runtime_error("libxml2 could not serialise an element");
    }
}

}  // namespace

std::vector<std::optional<std::string>> select_on_page(const std::string& utf8_html,
                                                       std::span<const CssSelector> selectors) {
    return PageScan(utf8_html, selectors).run();
}

}  // namespace clip2md

// Writing an element back out as HTML from the parser's events, byte for byte as libxml2 writes
// the same nodes of its document (htmlNodeDumpFormatOutput, without formatting), so that the
// page selection answers what a whole-document query would, without a document.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quorvel/html_events.hpp"

namespace clip2md {

// Appends to out, as the events arrive: tag names as reported, attributes quoted and escaped,
// void elements (<br>, <img>) as their start tag alone with nothing inside them written, text
// escaped but for script and style and raw text, comments and processing instructions as they
// came. The few elements that the HTML table lets go without an end tag (<li>, and the void
// ones) get none when they stay empty; every other element gets one.
class HtmlWriter final : public quorvel::HtmlEventSink {
  public:
    explicit HtmlWriter(std::string& out) : out_(out) {}

    void start_element(std::string_view name,
                       std::span<const quorvel::HtmlAttribute> attributes) override;
    void end_element(std::string_view name) override;
    void text(std::string_view content, quorvel::TextKind kind) override;
    void comment(std::string_view content) override;
    void processing_instruction(std::string_view target,
                                std::optional<std::string_view> data) override;

    // start_element(), but with the value of the first src attribute (one added right after the
    // name when there is none) set to source, written as a plain value: escaped and in double
    // quotes, never %-escaped as an address, so that a local image reference or a request
    // address goes out exactly as given.
    void start_element_with_source(std::string_view name,
                                   std::span<const quorvel::HtmlAttribute> attributes,
                                   std::string_view source);

  private:
    struct OpenElement {
        bool is_void;
        bool end_tag_when_childless;
        bool raw_text;  // script and style
        bool has_children = false;
    };

    // Whether what comes now is written: not inside a void element. A child marks its parent
    // as having children, which decides the parent's end tag.
    bool child_written();
    // Opens the element and writes "<" and its name; false when it is not written at all.
    bool open_start_tag(std::string_view name);
    void write_attribute(std::string_view element, const quorvel::HtmlAttribute& attribute);
    void write_quoted(std::string_view value);

    std::string& out_;
    std::vector<OpenElement> open_;
    std::size_t inside_void_ = 0;  // elements opened inside a void element, not written
    std::string value_;            // an attribute value being escaped, reused
};

// Whether the writer writes an element of this name as a void element: its start tag alone,
// with nothing inside it.
bool is_written_void(std::string_view name);

// An attribute's value of an element as the writer writes it between its quotes, entities and
// all (before a double quote is escaped for quotes of its own): nothing for an attribute written
// by name alone.
std::optional<std::string> written_attribute_markup(std::string_view element,
                                                    const quorvel::HtmlAttribute& attribute);

// The value of an attribute of an element as the writer writes it between its quotes (before a
// double quote is escaped for quotes of its own), with the entities it writes decoded again:
// nothing for an attribute written by name alone. An address loses its leading white space and
// gets the %-escapes the writer adds, which is how whoever reads the written body sees it.
std::optional<std::string> written_attribute_value(std::string_view element,
                                                   const quorvel::HtmlAttribute& attribute);

}  // namespace clip2md

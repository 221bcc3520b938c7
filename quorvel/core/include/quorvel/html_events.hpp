// The stream of a parsed HTML document, as a parser reports it: elements opening and closing,
// their text, comments and processing instructions. Whoever parses (libxml2's push parser in the
// article saver, quorvel::HtmlParser in the library and the filter) reports into a sink; whoever
// consumes (the page selection, the Markdown writers) is a sink. Parsers know nothing of output
// and consumers nothing of parsing, so a page is parsed once whatever reads it.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace quorvel {

// One attribute of a start tag as the parser read it. An attribute written without a value
// (`<input disabled>`) has no value, which a writer of HTML must tell from an empty one.
struct HtmlAttribute {
    std::string_view name;
    std::optional<std::string_view> value;
};

enum class TextKind {
    // Character data with references decoded.
    decoded,
    // The content of an element whose text HTML does not decode (script, style): exactly as the
    // page has it, to be written back unescaped.
    raw,
};

// Every view passed to a sink is valid only for the duration of the call. Names are in lower
// case, as HTML parsers report them; every text is UTF-8.
class HtmlEventSink {
  public:
    virtual void start_element(std::string_view name,
                               std::span<const HtmlAttribute> attributes) = 0;
    virtual void end_element(std::string_view name) = 0;
    // A text may arrive in several pieces; a sink that needs it whole joins them.
    virtual void text(std::string_view content, TextKind kind) = 0;
    virtual void comment(std::string_view content) = 0;
    // `<?target data>`, which only a writer of HTML keeps; data is absent when the instruction
    // has none, which writes differently from an empty one.
    virtual void processing_instruction(std::string_view /*target*/,
                                        std::optional<std::string_view> /*data*/) {}

  protected:
    ~HtmlEventSink() = default;
};

}  // namespace quorvel

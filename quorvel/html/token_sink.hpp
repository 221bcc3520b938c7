// Between the tokenizer and the tree repair: the tags, texts and comments of a document in the
// order the bytes have them, before anything is balanced. The tokenizer knows the syntax and
// nothing of which element may hold which; the tree repair knows nesting and nothing of bytes.
#pragma once

#include <span>
#include <string_view>

#include "quorvel/html_events.hpp"

namespace quorvel::html {

// Views are valid only for the duration of the call. Tag and attribute names are in ASCII lower
// case; texts and attribute values are UTF-8 with character references decoded (raw text, the
// content of script and style, excepted).
class TokenSink {
  public:
    // self_closing: the tag ended in "/>", which HTML honours only for void and foreign
    // elements.
    virtual void start_tag(std::string_view name, std::span<const HtmlAttribute> attributes,
                           bool self_closing) = 0;
    virtual void end_tag(std::string_view name) = 0;
    // A text may arrive in several pieces, never split inside a character.
    virtual void text(std::string_view content, TextKind kind) = 0;
    virtual void comment(std::string_view content) = 0;

  protected:
    ~TokenSink() = default;
};

}  // namespace quorvel::html

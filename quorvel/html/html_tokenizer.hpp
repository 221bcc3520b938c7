// HTML's tokenizer: bytes in, the tags, texts and comments they hold out, in document order and
// unbalanced. Silent on malformed markup, which it reads as browsers do.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "token_sink.hpp"

namespace quorvel::html {

class HtmlTokenizer {
  public:
    explicit HtmlTokenizer(TokenSink& sink);
    HtmlTokenizer(const HtmlTokenizer&) = delete;
    HtmlTokenizer& operator=(const HtmlTokenizer&) = delete;

    // The next piece of a UTF-8 document; a piece may end anywhere. What the piece finishes is
    // reported, read in place where it can be; an unfinished token is kept for the next piece.
    void feed(std::string_view piece);
    // The end of the document: what is kept is reported as the end of input leaves it.
    void finish();
    // No further token is reported, even from the call under way.
    void stop() noexcept { stopped_ = true; }
    bool stopped() const noexcept { return stopped_; }

    // How the text after a start tag is read.
    enum class Mode {
        data,
        // Up to its end tag, as written (script, style).
        raw_text,
        // Up to its end tag, references decoded but no tag recognised (title, textarea).
        rcdata,
        // Everything to the end of input, as written.
        plaintext,
    };

  private:
    // A name or value as the bytes have it, before lower-casing or decoding.
    struct Span {
        const char* begin = nullptr;
        std::size_t size = 0;
    };
    struct RawAttribute {
        Span name;
        Span value;
        bool has_value = false;
    };

    TokenSink& sink_;
    Mode mode_ = Mode::data;
    // The element whose end tag ends raw text or rcdata.
    std::string_view text_element_;
    // The start of a token that the pieces so far do not finish.
    std::string pending_;
    // pending_ is read again once it holds this much, so that a token fed a byte at a time is
    // not read again for every byte.
    std::size_t retry_at_ = 0;
    // Decoded texts and lower-cased names, reused from token to token.
    std::vector<char> scratch_;
    std::vector<RawAttribute> raw_attributes_;
    std::vector<HtmlAttribute> attributes_;
    std::unordered_set<std::string_view> attribute_names_;
    bool stopped_ = false;

    // Reads the tokens of input; returns how many bytes were read. Unless last, stops before a
    // token that more input could change.
    std::size_t tokenize(std::string_view input, bool last);
    const char* data_text(const char* at, const char* end, bool last);
    const char* element_text(const char* at, const char* end, bool last);
    const char* markup(const char* at, const char* end, bool last);
    const char* tag(const char* name, const char* end, bool last, bool is_end);
    const char* comment(const char* body, const char* end, bool last);
    const char* bogus_comment(const char* body, const char* end, bool last);
    void report_text(const char* begin, const char* end, TextKind kind, bool decode);
    void report_tag(Span name, bool is_end, bool self_closing);
    std::string_view lower_case(Span name, char*& out);
};

}  // namespace quorvel::html

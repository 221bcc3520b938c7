// The faithful Markdown writer: CommonMark with GitHub's tables and strikethrough, keeping the
// page's structure (nested lists, tables, code with its language, images, formulas) where the
// table-driven converter keeps its fixed output.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "quorvel/html_events.hpp"

namespace quorvel {

struct GfmOptions {
    // The page's address: relative link and image addresses are resolved against it. Left
    // empty, addresses are written as the page has them.
    std::string base_url;
    // Given an image's (resolved) address, the address to write instead, or nothing to keep it:
    // how a caller that saves images next to the article points at its copies.
    std::function<std::optional<std::string>(std::string_view)> image_address;
};

// Writes Markdown from the events of one parsed document (or of the part of it the caller
// passes on). Feed it the events, then take the result from finish().
class GfmWriter final : public HtmlEventSink {
  public:
    explicit GfmWriter(GfmOptions options = {});
    ~GfmWriter();
    GfmWriter(const GfmWriter&) = delete;
    GfmWriter& operator=(const GfmWriter&) = delete;

    void start_element(std::string_view name, std::span<const HtmlAttribute> attributes) override;
    void end_element(std::string_view name) override;
    void text(std::string_view content, TextKind kind) override;
    void comment(std::string_view content) override;

    // Makes room for about this much Markdown at once, for a caller that knows the size of the
    // page: a long article's output is then not copied again and again as it grows.
    void reserve(std::size_t markdown_bytes);

    // Ends the document and hands over the Markdown: blocks separated by one blank line, the
    // last followed by a line end (nothing at all for a document without content).
    std::string finish();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// Parses HTML and writes it as Markdown. Throws InvalidUtf8 (quorvel.hpp) for input that is not
// well-formed UTF-8.
std::string to_gfm(std::string_view html, const GfmOptions& options = {});

}  // namespace quorvel

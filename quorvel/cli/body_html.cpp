/*
 * Serialises an article by replaying its body into a sink that appends each event to one string as
 * markup. Output follows event order, with no tree or stack kept, so tags balance only as far as
 * the replayed events do.
 */
#include "body_html.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "quorvel/core/html_escaping.hpp"

namespace quorvel_cli {

namespace {

constexpr std::array<std::string_view, 14> VOID_ELEMENTS{
    "area",  "base", "br",   "col",   "embed",  "hr",    "img",
    "input", "link", "meta", "param", "source", "track", "wbr",
};

bool is_void(std::string_view name) {
    return std::find(VOID_ELEMENTS.begin(), VOID_ELEMENTS.end(), name) != VOID_ELEMENTS.end();
}

class HtmlText final : public quorvel::HtmlEventSink {
  public:
    explicit HtmlText(std::string& out) : out_(out) {}

    void start_element(std::string_view name,
                       std::span<const quorvel::HtmlAttribute> attributes) override {
        out_ += '<';
        out_ += name;
        for (const quorvel::HtmlAttribute& a : attributes) {
            out_ += ' ';
            out_ += a.name;
            // An attribute without a value is written as its bare name.
            if (a.value) {
                out_ += "=\"";
                quorvel::core::append_html_escaped(out_, *a.value, true);
                out_ += '"';
            }
        }
        out_ += '>';
    }
    void end_element(std::string_view name) override {
        // An HTML parser reads </br> as another <br>, so an end tag here would double the line
        // break.
        if (!is_void(name)) {
            out_ += "</";
            out_ += name;
            out_ += '>';
        }
    }
    void text(std::string_view content, quorvel::TextKind kind) override {
        // Parsers don't decode entities inside script or style, so escaping would turn a < into a
        // literal &lt; there.
        if (kind == quorvel::TextKind::raw) {
            out_ += content;
        } else {
            quorvel::core::append_html_escaped(out_, content, false);
        }
    }
    void comment(std::string_view) override {}

  private:
    // Held by reference: the string must outlive the writer.
    std::string& out_;
};

}  // namespace

std::string body_html(const quorvel::FoundArticle& article) {
    std::string out;
    HtmlText writer(out);
    article.replay_body(writer);
    return out;
}

}  // namespace quorvel_cli

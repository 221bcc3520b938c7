// The HTML parser on any bytes, fed whole and fed in pieces: the events are balanced, and the
// pieces change nothing but how a text is split. The bytes need not be UTF-8: nothing stops a
// library user from handing the parser any, and no byte may make it read past its input.
#include <quorvel/html_parser.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "finding.hpp"

namespace {

// The events as one text, pieces of one text joined; notes an end that does not match.
class Transcript final : public quorvel::HtmlEventSink {
  public:
    std::string events;
    std::string fault;

    void start_element(std::string_view name,
                       std::span<const quorvel::HtmlAttribute> attributes) override {
        add("<");
        events += name;
        for (const quorvel::HtmlAttribute& attribute : attributes) {
            events += ' ';
            events += attribute.name;
            if (attribute.value) {
                events += "=\"";
                events += *attribute.value;
                events += '"';
            }
        }
        events += ">";
        open_.emplace_back(name);
    }
    void end_element(std::string_view name) override {
        if (fault.empty() && (open_.empty() || open_.back() != name)) {
            fault = "end of " + std::string(name) + " that is not the innermost open element";
        }
        if (!open_.empty()) {
            open_.pop_back();
        }
        add("</");
        events += name;
        events += ">";
    }
    void text(std::string_view content, quorvel::TextKind kind) override {
        if (last_text_ != kind) {
            add(kind == quorvel::TextKind::raw ? "[raw:" : "[");
            last_text_ = kind;
        }
        events += content;
    }
    void comment(std::string_view content) override {
        add("<!--");
        events += content;
        events += "-->";
    }

    void check_closed() {
        if (fault.empty() && !open_.empty()) {
            fault = std::to_string(open_.size()) + " elements left open";
        }
    }

  private:
    std::vector<std::string> open_;
    std::optional<quorvel::TextKind> last_text_;

    void add(std::string_view marker) {
        last_text_.reset();
        events += marker;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte sets the size of the pieces; the rest is the document.
    const std::size_t piece = 1 + data[0] % 16;
    const std::string_view html(reinterpret_cast<const char*>(data) + 1, size - 1);

    Transcript whole;
    quorvel::parse_html(html, whole);
    whole.check_closed();
    if (!whole.fault.empty()) {
        fuzz::report_finding("unbalanced events", html, {{"fault", whole.fault}});
    }

    Transcript pieces;
    quorvel::HtmlParser parser(pieces);
    for (std::size_t at = 0; at < html.size(); at += piece) {
        parser.feed(html.substr(at, piece));
    }
    parser.finish();
    pieces.check_closed();
    if (pieces.events != whole.events || !pieces.fault.empty()) {
        const std::string piece_size = std::to_string(piece);
        fuzz::report_finding("pieces change the events", html,
                             {{"piece size", piece_size},
                              {"whole", whole.events},
                              {"in pieces", pieces.events},
                              {"fault", pieces.fault}});
    }
    return 0;
}

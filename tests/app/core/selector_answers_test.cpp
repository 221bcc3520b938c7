// The selector answers hand the selected element's events to another consumer (as the Markdown
// writer will read the body), with or without its HTML.
#include "page/selector_answers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page/document_events.hpp"

namespace clip2md {
namespace {

// Each event as a line.
class EventLog final : public quorvel::HtmlEventSink {
  public:
    std::vector<std::string> lines;

    void start_element(std::string_view name,
                       std::span<const quorvel::HtmlAttribute> attributes) override {
        std::string line = "<" + std::string(name);
        for (const quorvel::HtmlAttribute& attribute : attributes) {
            // A missing value is logged as "(none)", so <p hidden> becomes "<p hidden=(none)" and
            // stays distinct from an empty value, which leaves nothing after the equals sign.
            line += " " + std::string(attribute.name) + "=" +
                    std::string(attribute.value.value_or("(none)"));
        }
        lines.push_back(line);
        last_was_text_ = false;
    }
    void end_element(std::string_view name) override {
        lines.push_back("</" + std::string(name));
        last_was_text_ = false;
    }
    // Pieces of one text joined, as they may arrive split.
    void text(std::string_view content, quorvel::TextKind kind) override {
        const std::string start = kind == quorvel::TextKind::raw ? "raw " : "text ";
        // The prefix carries the kind, so raw text straight after ordinary text opens a new line,
        // while another piece of the same kind is appended. The expected lines therefore hold
        // however the parser splits a text.
        if (!lines.empty() && lines.back().starts_with(start) && last_was_text_) {
            lines.back() += content;
        } else {
            lines.push_back(start + std::string(content));
        }
        last_was_text_ = true;
    }
    void comment(std::string_view content) override {
        lines.push_back("comment " + std::string(content));
        last_was_text_ = false;
    }

  private:
    bool last_was_text_ = false;
};

TEST(SelectorAnswers, SendsTheSelectedElementsEventsToAnotherConsumer) {
    const std::string page =
        "<html><head><title>T</title></head><body><div class=body>a &amp; b<br>"
        "<script>x<y</script><!--c--><p hidden>p</div><div class=body>second</div>";
    // The &amp; arrives decoded, br and the unclosed p each get an end event, and the second div,
    // which also matches .body, adds nothing.
    const std::vector<std::string> expected_events = {
        "<div class=body", "text a & b",       "<br",    "</br", "<script", "raw x<y", "</script",
        "comment c",       "<p hidden=(none)", "text p", "</p",  "</div"};
    const std::vector<CssSelector> selectors = {parse_css_selector("title::text"),
                                                parse_css_selector(".body")};
    for (const bool write_html : {true, false}) {
        SCOPED_TRACE(write_html ? "with its HTML" : "instead of its HTML");
        EventLog log;
        DocumentEvents parser;
        // The callback refers to parser, so parser has to be declared first and outlive answers.
        SelectorAnswers answers(selectors, page.size(), [&] { parser.stop(); });
        // Index 1 is the place of .body in selectors. The log is registered before parse because
        // the events reach it while the page is being read.
        answers.send_element_events(1, log, write_html);
        parser.parse(page, answers);
        const std::vector<std::optional<std::string>> found = answers.take();
        EXPECT_EQ(log.lines, expected_events);
        EXPECT_EQ(found[0], "T");
        // The HTML is written anew, not copied: class gains quotes, p gains its end tag and & is
        // escaped again, while script text keeps its bare <. Without HTML the answer is an empty
        // string, not nullopt, so the element still counts as found.
        EXPECT_EQ(found[1], write_html ? std::optional<std::string>(
                                             "<div class=\"body\">a &amp; b<br><script>x<y</script>"
                                             "<!--c--><p hidden>p</p></div>")
                                       : std::optional<std::string>(""));
    }
}

}  // namespace
}  // namespace clip2md

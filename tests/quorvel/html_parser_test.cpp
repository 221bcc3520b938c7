// The HTML parser: what a sink hears for small documents, fed whole or in pieces.
#include "quorvel/html_parser.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// Writes every event as a line: "<name a=v b>", "</name>", "text", "raw:text", "!comment".
// Pieces of one text are joined, since the parser may report a text in several calls.
class Recorder : public quorvel::HtmlEventSink {
  public:
    std::vector<std::string> events;
    // Highest number of elements open at once. end_element() never lowers it, so it can still be
    // read after the parser has closed everything.
    int deepest = 0;

    void start_element(std::string_view name,
                       std::span<const quorvel::HtmlAttribute> attributes) override {
        std::string line = "<" + std::string(name);
        for (const quorvel::HtmlAttribute& attribute : attributes) {
            line += " " + std::string(attribute.name);
            // An attribute without a value and one with an empty value must stay distinct, so the
            // optional is tested and not the length: `disabled` gives " disabled", `value=""`
            // gives " value=".
            if (attribute.value) {
                line += "=" + std::string(*attribute.value);
            }
        }
        add(line + ">");
        open_names.emplace_back(name);
        deepest = std::max(deepest, static_cast<int>(open_names.size()));
    }

    void end_element(std::string_view name) override {
        // A sink relies on the events being well nested.
        EXPECT_FALSE(open_names.empty()) << "end of " << name << " with nothing open";
        // EXPECT_FALSE records a failure and goes on, so this second check is what keeps back()
        // and pop_back() from running on an empty vector.
        if (!open_names.empty()) {
            EXPECT_EQ(open_names.back(), name);
            open_names.pop_back();
        }
        add("</" + std::string(name) + ">");
    }

    void text(std::string_view content, quorvel::TextKind kind) override {
        const char* const prefix = kind == quorvel::TextKind::raw ? "raw:" : "text:";
        // An empty optional equals no kind, so the first text never reaches back() on an empty
        // vector. While the kind is set, the last line is a text of that kind: pieces "a" and "b"
        // become "text:ab".
        if (last_text_kind == kind) {
            events.back() += content;
        } else {
            add(prefix + std::string(content));
            // Has to follow add(), which clears the field; set earlier, it would be lost and the
            // next piece would start a line of its own.
            last_text_kind = kind;
        }
    }

    void comment(std::string_view content) override { add("!" + std::string(content)); }

    // Looks only at the depth; whether each end carried the right name was checked when it arrived
    // in end_element().
    bool balanced() const { return open_names.empty(); }

  private:
    std::vector<std::string> open_names;
    // Kind of the text that ends `events`; empty when nothing is recorded yet or the last event
    // was not a text.
    std::optional<quorvel::TextKind> last_text_kind;

    // Every new line passes through here and ends the current run of text. In "a</</p>b" the
    // comment between the letters therefore leaves two text lines, not "text:ab".
    void add(std::string line) {
        events.push_back(std::move(line));
        last_text_kind.reset();
    }
};

using Events = std::vector<std::string>;

// `html` is read as a C string, so a document in this table would end at its first NUL byte.
struct Case {
    const char* what;
    const char* html;
    Events events;
};

// Void elements get an end event too: `<input>` is followed at once by `</input>`, which keeps the
// events well nested. In the misnested case `</b>` first closes the open `<i>`, then `<b>`; the
// "z" after it belongs to `<p>` alone, and `<i>` is not opened again.
const Case CASES[] = {
    {"references decoded",
     "<p>a &amp; b&lt;&#x4e2d;</p>",
     {"<p>", "text:a & b<\xE4\xB8\xAD", "</p>"}},
    {"attribute values decoded, an attribute without a value has none",
     "<input disabled value=\"\" title='x &quot;y&quot;'>",
     {"<input disabled value= title=x \"y\">", "</input>"}},
    {"script and style content raw",
     "<script>if (a<b) x = '&amp;';</script><style>p > a {}</style>",
     {"<script>", "raw:if (a<b) x = '&amp;';", "</script>", "<style>", "raw:p > a {}", "</style>"}},
    {"comments", "<div><!-- note --></div>", {"<div>", "! note ", "</div>"}},
    {"misnested inline elements repaired into a tree",
     "<p><b>x<i>y</b>z</p>",
     {"<p>", "<b>", "text:x", "<i>", "text:y", "</i>", "</b>", "text:z", "</p>"}},
    {"elements left open closed at the end",
     "<div><ul><li>one<li>two",
     {"<div>", "<ul>", "<li>", "text:one", "</li>", "<li>", "text:two", "</li>", "</ul>",
      "</div>"}},
    {"the same element nested in itself closes one at a time",
     "<div><div><div>a</div>b</div>c<span><span>d</div>e",
     {"<div>", "<div>", "<div>", "text:a", "</div>", "text:b", "</div>", "text:c", "<span>",
      "<span>", "text:d", "</span>", "</span>", "</div>", "text:e"}},
    {"a stray end tag ignored", "<p>a</span>b</p>", {"<p>", "text:ab", "</p>"}},
    // Where libxml2, the parser before ours, read differently from browsers: it dropped the
    // rest of a document that starts with an end tag, cut a tag name at the first character
    // that is not a letter or digit, and read "<pre/>" as an empty element.
    {"an end tag at the start loses nothing", "</img>x", {"text:x"}},
    {"a tag name runs up to white space, / or >",
     "<h3\u205Eclass=x>ab</h3>",
     {"<h3\u205Eclass=x>", "text:ab", "</h3\u205Eclass=x>"}},
    {"</ followed by < is a comment up to >",
     "<p>a</</p>b",
     {"<p>", "text:a", "!</p", "text:b", "</p>"}},
    {"/> on an element that is not void is ignored", "<pre/>x", {"<pre>", "text:x", "</pre>"}},
    {"the end of input right after </ leaves it as text", "a </", {"text:a </"}},
    {"the page's charset declaration ignored: bytes stay UTF-8",
     "<meta charset=\"gbk\"><p>\xC3\xA9</p>",
     {"<meta charset=gbk>", "</meta>", "<p>", "text:\xC3\xA9", "</p>"}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Failures then show the description in place of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

class HtmlParserEvents : public testing::TestWithParam<Case> {};

TEST_P(HtmlParserEvents, WholeDocument) {
    Recorder recorder;
    quorvel::parse_html(GetParam().html, recorder);
    EXPECT_EQ(recorder.events, GetParam().events);
    EXPECT_TRUE(recorder.balanced());
}

// Pieces may split a tag, a reference or a character anywhere.
TEST_P(HtmlParserEvents, OneByteAtATime) {
    Recorder recorder;
    quorvel::HtmlParser parser(recorder);
    // Taken by reference so that the one-byte view points into the document itself. The two bytes
    // of \xC3\xA9 thus arrive in two calls and must still come out as one character.
    for (const char& byte : std::string_view(GetParam().html)) {
        parser.feed(std::string_view(&byte, 1));
    }
    // Some input can be judged only here: the "</" that ends "a </" could still begin a tag until
    // the parser learns that nothing follows.
    parser.finish();
    EXPECT_EQ(recorder.events, GetParam().events);
    EXPECT_TRUE(recorder.balanced());
}

INSTANTIATE_TEST_SUITE_P(Cases, HtmlParserEvents, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<Case>& info) {
                             // Test names may not hold the spaces and punctuation of `what`, so
                             // the index is used. A case inserted in the middle renames those
                             // after it.
                             return "case" + std::to_string(info.index);
                         });

// Stops at the end of the first paragraph.
class StopAfterParagraph : public Recorder {
  public:
    // Set after construction, because the parser's constructor already needs the sink. It must be
    // set before the first `</p>` is fed, since end_element() uses it unchecked.
    quorvel::HtmlParser* parser = nullptr;
    void end_element(std::string_view name) override {
        // Recorded before stopping, so the end that triggers the stop is still among the events.
        Recorder::end_element(name);
        if (name == "p") {
            parser->stop();
        }
    }
};

TEST(HtmlParser, StopsFromInsideACallback) {
    StopAfterParagraph recorder;
    quorvel::HtmlParser parser(recorder);
    recorder.parser = &parser;
    // The piece goes on after the stop: "<p>second" must stay unreported although it was already
    // handed over, and so must the later feed() and finish().
    parser.feed("<p>first</p><p>second");
    EXPECT_TRUE(parser.stopped());
    parser.feed("</p><p>third</p>");
    parser.finish();
    EXPECT_EQ(recorder.events, (Events{"<p>", "text:first", "</p>"}));
}

class ThrowOnImage : public Recorder {
  public:
    void start_element(std::string_view name,
                       std::span<const quorvel::HtmlAttribute> attributes) override {
        // Throws before the base class records anything, so the image leaves no line in `events`.
        if (name == "img") {
            throw std::runtime_error("no images");
        }
        Recorder::start_element(name, attributes);
    }
};

TEST(HtmlParser, ASinksExceptionStopsTheParseAndComesOut) {
    ThrowOnImage recorder;
    quorvel::HtmlParser parser(recorder);
    EXPECT_THROW(parser.feed("<p>a<img src=x>b</p><p>c</p>"), std::runtime_error);
    EXPECT_TRUE(parser.stopped());
    // Finishing after the exception must not report an end for the `<p>` still open, which is why
    // balanced() is not expected here.
    parser.finish();
    EXPECT_EQ(recorder.events, (Events{"<p>", "text:a"}));
}

// The parser stays silent about markup it repairs: the console belongs to the program.
TEST(HtmlParser, WritesNothingOnStandardError) {
    std::FILE* const capture = std::tmpfile();
    ASSERT_NE(capture, nullptr);
    // Sends out what was buffered earlier while the descriptor still leads to the real standard
    // error; otherwise it would land in the capture and be counted.
    std::fflush(stderr);
    const int saved = dup(fileno(stderr));
    // Redirecting the descriptor, not just a stream object, also catches output written by other
    // means in this process.
    dup2(fileno(capture), fileno(stderr));
    Recorder recorder;
    quorvel::parse_html(
        "<!DOCTYPE bogus><p><foo:bar x=1 x=2>&bogus; &#0; <tr></td></p></div>\xFF<a <b", recorder);
    // Must come before the descriptor is restored: text still buffered would otherwise go to the
    // real standard error and the capture would look empty.
    std::fflush(stderr);
    dup2(saved, fileno(stderr));
    std::fseek(capture, 0, SEEK_END);
    EXPECT_EQ(std::ftell(capture), 0);
    std::fclose(capture);
    EXPECT_TRUE(recorder.balanced());
}

// Texts of many megabytes and nesting thousands deep are reported whole, not cut.
TEST(HtmlParser, HugeTextAndDeepNesting) {
    // 12 << 20 is 12,582,912 bytes. However many pieces the parser reports, Recorder joins them,
    // so exactly three events are expected.
    const std::string long_text(12 << 20, 'x');
    Recorder recorder;
    quorvel::parse_html("<p>" + long_text + "</p>", recorder);
    ASSERT_EQ(recorder.events.size(), 3u);
    EXPECT_EQ(recorder.events[1], "text:" + long_text);

    constexpr int DEPTH = 5000;
    std::string nested;
    for (int i = 0; i < DEPTH; ++i) {
        nested += "<div>";
    }
    nested += "deep";
    Recorder deep;
    quorvel::parse_html(nested, deep);
    // Equality also shows that no wrapper elements are reported around the input, as one more
    // would make it 5001. No `<div>` is closed in the document, so the balance below depends on
    // the parser ending all of them.
    EXPECT_EQ(deep.deepest, DEPTH);
    EXPECT_TRUE(deep.balanced());
}

}  // namespace

// The tokenizer alone: the tokens a document's bytes make, before any nesting is repaired.
#include "html_tokenizer.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using quorvel::HtmlAttribute;
using quorvel::TextKind;

// Writes every token as a line: "<name a=v b/>", "</name>", "text:...", "raw:...", "!comment".
// Pieces of one text are joined, since a text may be reported in several calls.
class TokenRecorder : public quorvel::html::TokenSink {
  public:
    std::vector<std::string> tokens;

    void start_tag(std::string_view name, std::span<const HtmlAttribute> attributes,
                   bool self_closing) override {
        std::string line = "<" + std::string(name);
        for (const HtmlAttribute& attribute : attributes) {
            line += " " + std::string(attribute.name);
            // Keeps `hidden`, which has no value, apart from `b=`, whose value is empty.
            if (attribute.value) {
                line += "=" + std::string(*attribute.value);
            }
        }
        // The slash is recorded because the tokenizer passes it on for any element and does not
        // interpret it. It counts only right before ">": `<br/>` keeps it, `<a/ b>` becomes "<a
        // b>".
        add(line + (self_closing ? "/>" : ">"));
    }
    // Nesting is not checked here, unlike in the parser's tests: an end tag with no start, such as
    // a lone "</P>", is a valid token.
    void end_tag(std::string_view name) override { add("</" + std::string(name) + ">"); }
    void text(std::string_view content, TextKind kind) override {
        // A sink may look at the first and last byte of a piece, as CharacterChecker does. Checked
        // per call, because joining would hide an empty piece in the middle of a text.
        EXPECT_FALSE(content.empty()) << "an empty text reported";
        // Only tokens separate texts: "a</>b" gives "text:ab", since the dropped "</>" reports
        // nothing in between. The empty optional matches no kind, which also covers the very first
        // text.
        if (last_text_kind == kind) {
            tokens.back() += content;
        } else {
            add((kind == TextKind::raw ? "raw:" : "text:") + std::string(content));
            // Set after add(), which has just cleared it.
            last_text_kind = kind;
        }
    }
    void comment(std::string_view content) override { add("!" + std::string(content)); }

  private:
    // Holds a kind only while the last entry of `tokens` is a text that may still grow.
    std::optional<TextKind> last_text_kind;

    void add(std::string line) {
        tokens.push_back(std::move(line));
        last_text_kind.reset();
    }
};

using Tokens = std::vector<std::string>;

// `html` is a std::string and not a C string so that a document can contain a NUL byte, given with
// an explicit length as in std::string("a\0b", 3).
struct Case {
    const char* what;
    std::string html;
    Tokens tokens;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

// References take the longest known name: "&notin;" is decoded whole, while "&notit;" becomes the
// sign for "&not" followed by "it;". In an attribute "&notit" and "&copy=2" stay as written,
// because a letter or "=" follows a name without ";". The four numbers that are zero, a surrogate
// or too large each give one U+FFFD. Where a letter such as "b" follows a \x escape, the literal
// is split, since the escape would otherwise swallow it as a hex digit.
const Case CASES[] = {
    // Text and "<"
    {"plain text", "just text", {"text:just text"}},
    {"a < not followed by a letter, /, ! or ? is text",
     "a < b <3 <= c <",
     {"text:a < b <3 <= c <"}},
    {"NUL becomes U+FFFD",
     std::string("a\0b", 3),
     {"text:a\xEF\xBF\xBD"
      "b"}},
    // Tags
    {"names lower-cased, attributes in their three forms and without a value",
     "<DIV Class=\"a b\" ID='x' data-N=7 hidden>",
     {"<div class=a b id=x data-n=7 hidden>"}},
    {"the first of repeated attributes wins", "<p a=1 A=2 b a=3>", {"<p a=1 b>"}},
    {"many repeated attributes",
     "<p a0 a1 a2 a3 a4 a5 a6 a7 a8 a9 b0 b1 b2 b3 b4 b5 b6 b7 a0=x b7=y c>",
     {"<p a0 a1 a2 a3 a4 a5 a6 a7 a8 a9 b0 b1 b2 b3 b4 b5 b6 b7 c>"}},
    {"self-closing, and a / elsewhere ignored",
     "<br/><img / src=x/><a/ b>",
     {"<br/>", "<img src=x/>", "<a b>"}},
    {"an empty value before >, an = starting a name, quotes without space after",
     "<a b= ><c =d><e f=\"1\"g='2'>",
     {"<a b=>", "<c =d>", "<e f=1 g=2>"}},
    {"quoted values keep > and white space", "<a title=\"x > y\n\">", {"<a title=x > y\n>"}},
    {"end tags lower-cased, their attributes dropped",
     "</P><//a></DIV class=x>",
     {"</p>", "!/a", "</div>"}},
    {"</> dropped, a bogus end tag becomes a comment", "a</>b</ 3>c", {"text:ab", "! 3", "text:c"}},
    {"a tag cut by the end of input is dropped", "a<div class=\"x", {"text:a"}},
    {"an end of input right after </ is text", "a</", {"text:a</"}},
    // Comments and declarations
    {"comments", "<!-- a -- b --><!----><!-- c --!>", {"! a -- b ", "!", "! c "}},
    {"abrupt empty comments", "<!-->a<!--->b", {"!", "text:a", "!", "text:b"}},
    {"an unclosed comment runs to the end", "<!-- open", {"! open"}},
    {"doctype dropped in any case", "<!DOCTYPE html><!doctype x>a", {"text:a"}},
    {"other declarations, processing instructions and CDATA are bogus comments",
     "<!ELEMENT x><?xml version=\"1.0\"?><![CDATA[x<y]]>",
     {"!ELEMENT x", "!?xml version=\"1.0\"?", "![CDATA[x<y]]"}},
    // References
    {"named references, with and without ;",
     "&amp;&lt&copy;&notin;&notit;&AMP",
     {"text:&<\xC2\xA9\xE2\x88\x89\xC2\xACit;&"}},
    {"a reference of two characters", "&NotEqualTilde;", {"text:\xE2\x89\x82\xCC\xB8"}},
    {"unknown references stay as written",
     "&bogus; &; & &#; &#x; &amp",
     {"text:&bogus; &; & &#; &#x; &"}},
    {"numeric references",
     "&#65;&#x42;&#X43&#0;&#xD800;&#x110000;&#99999999999999;",
     {"text:ABC\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}},
    {"numeric references 0x80 to 0x9F read as windows-1252",
     "&#x80;&#150;&#x81;",
     {"text:\xE2\x82\xAC\xE2\x80\x93\xC2\x81"}},
    {"in attributes a legacy reference before a letter, digit or = stays",
     "<a href=\"?x=1&copy=2&copy;&copy&notit&amp;\" t='&lt3 &lt'>",
     {"<a href=?x=1&copy=2\xC2\xA9\xC2\xA9&notit& t=&lt3 <>"}},
    // Text elements
    {"script content raw up to its end tag in any case",
     "<script>if (a<b && c</scripts) x='&amp;'</SCRIPT >after",
     {"<script>", "raw:if (a<b && c</scripts) x='&amp;'", "</script>", "text:after"}},
    {"style, xmp, iframe, noembed and noframes raw",
     "<style>a<b</style><xmp><p></xmp><iframe>&amp;</iframe><noembed><i></noembed>"
     "<noframes><b></noframes/>",
     {"<style>", "raw:a<b", "</style>", "<xmp>", "raw:<p>", "</xmp>", "<iframe>", "raw:&amp;",
      "</iframe>", "<noembed>", "raw:<i>", "</noembed>", "<noframes>", "raw:<b>", "</noframes>"}},
    {"title and textarea decoded, tags inside are text",
     "<title>a &amp; <b></title><textarea>x</b>&lt;</textarea>",
     {"<title>", "text:a & <b>", "</title>", "<textarea>", "text:x</b><", "</textarea>"}},
    {"raw text with no end tag runs to the end", "<script>a</scrip", {"<script>", "raw:a</scrip"}},
    {"plaintext: the rest is text, as written",
     "<plaintext>a</plaintext>&amp;<b>",
     {"<plaintext>", "text:a</plaintext>&amp;<b>"}},
    {"script with math/tex keeps its TeX raw",
     "<script type=\"math/tex\">a<b & c</script>",
     {"<script type=math/tex>", "raw:a<b & c", "</script>"}},
    {"UTF-8 untouched",
     "<p title=\"\xE4\xB8\xAD\">\xF0\x9F\x98\x80\xC3\xA9</p>",
     {"<p title=\xE4\xB8\xAD>", "text:\xF0\x9F\x98\x80\xC3\xA9", "</p>"}},
};

Tokens whole(std::string_view html) {
    TokenRecorder recorder;
    quorvel::html::HtmlTokenizer tokenizer(recorder);
    tokenizer.feed(html);
    // Needed before the tokens are read: whether the "</" in "a</" is text or the beginning of a
    // tag is settled only by the end of input.
    tokenizer.finish();
    return recorder.tokens;
}

class Tokenize : public testing::TestWithParam<Case> {};

TEST_P(Tokenize, WholeDocument) {
    EXPECT_EQ(whole(GetParam().html), GetParam().tokens);
}

// The same tokens however the document is cut: a piece may end inside a tag, a reference, an end
// tag of raw text or a character.
TEST_P(Tokenize, InPieces) {
    const std::string& html = GetParam().html;
    // Size 1 cuts between all bytes; the larger sizes shift the cuts, so that a piece also ends in
    // the middle of a construct after several bytes were read at once. Each size gets a fresh
    // tokenizer, as no state may carry over.
    for (std::size_t size = 1; size <= 7; ++size) {
        TokenRecorder recorder;
        quorvel::html::HtmlTokenizer tokenizer(recorder);
        for (std::size_t at = 0; at < html.size(); at += size) {
            // substr() shortens the last piece by itself: 10 bytes in pieces of 4 are fed as 4, 4
            // and 2.
            tokenizer.feed(std::string_view(html).substr(at, size));
        }
        tokenizer.finish();
        EXPECT_EQ(recorder.tokens, GetParam().tokens) << "pieces of " << size;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Tokenize, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<Case>& info) {
                             // The descriptions contain spaces and punctuation, which test names
                             // may not, hence the index.
                             return "case" + std::to_string(info.index);
                         });

// A text reported in pieces is never cut inside a character, whatever the pieces are.
class CharacterChecker : public TokenRecorder {
  public:
    void text(std::string_view content, TextKind kind) override {
        // front() and back() require a piece that is not empty; the base class checks for that
        // only afterwards.
        const auto first = static_cast<unsigned char>(content.front());
        const auto last = static_cast<unsigned char>(content.back());
        // Continuation bytes have the form 10xxxxxx: 0xB8 & 0xC0 is 0x80 and fails, while the lead
        // byte 0xE4 gives 0xC0 and passes.
        EXPECT_NE(first & 0xC0, 0x80) << "a text starts inside a character";
        // Rejects a piece that ends in a lead byte. One that ends after two of three bytes, E4 B8,
        // passes here, but the next piece would then start with AD and fail the check above.
        EXPECT_TRUE(last < 0x80 || (last & 0xC0) == 0x80) << "a text ends inside a character";
        TokenRecorder::text(content, kind);
    }
};

TEST(Tokenizer, PiecesNeverSplitACharacter) {
    const std::string html = "\xE4\xB8\xAD\xE6\x96\x87<script>\xF0\x9F\x98\x80</script>\xC3\xA9";
    // Both pieces are never empty: the document has 29 bytes and the cut runs from 1 to 28. It
    // falls inside characters of two, three and four bytes, in ordinary and in raw text, and
    // inside both tags.
    for (std::size_t cut = 1; cut < html.size(); ++cut) {
        CharacterChecker recorder;
        quorvel::html::HtmlTokenizer tokenizer(recorder);
        tokenizer.feed(std::string_view(html).substr(0, cut));
        tokenizer.feed(std::string_view(html).substr(cut));
        tokenizer.finish();
        EXPECT_EQ(recorder.tokens, (Tokens{"text:\xE4\xB8\xAD\xE6\x96\x87", "<script>",
                                           "raw:\xF0\x9F\x98\x80", "</script>", "text:\xC3\xA9"}))
            << "cut at " << cut;
    }
}

class StopAtBold : public TokenRecorder {
  public:
    // Filled in once the tokenizer exists, as its constructor takes the sink; start_tag() uses it
    // unchecked at the first `<b>`.
    quorvel::html::HtmlTokenizer* tokenizer = nullptr;
    void start_tag(std::string_view name, std::span<const HtmlAttribute> attributes,
                   bool self_closing) override {
        // Recorded before stop(), so "<b>" is the last token expected.
        TokenRecorder::start_tag(name, attributes, self_closing);
        if (name == "b") {
            tokenizer->stop();
        }
    }
};

TEST(Tokenizer, NothingAfterStop) {
    StopAtBold recorder;
    quorvel::html::HtmlTokenizer tokenizer(recorder);
    recorder.tokenizer = &tokenizer;
    // "c</b>" sits in the same piece as the tag that stops, so the tokenizer has to abandon input
    // it already holds, not merely refuse later calls.
    tokenizer.feed("a<b>c</b>");
    tokenizer.feed("<i>");
    tokenizer.finish();
    EXPECT_EQ(recorder.tokens, (Tokens{"text:a", "<b>"}));
}

}  // namespace

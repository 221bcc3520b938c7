// The tree repair: which balanced elements a sequence of tags becomes. The tags are written in a
// small markup of the test's own, read by a reader that knows no HTML rules, so that each case
// shows the tokens going in and the events coming out.
#include "tree_repair.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using quorvel::HtmlAttribute;
using quorvel::TextKind;
using quorvel::html::TreeRepair;

// Writes the events as markup again: "<a href=x>", "</a>", texts as they are, comments as
// "<!--c-->" and raw texts as "{raw}". Every end must close the innermost open element.
class Recorder : public quorvel::HtmlEventSink {
  public:
    // Everything reported so far, in order; the tests compare this text with the expected one.
    std::string events;
    // Counts start events, not start tags: a tag that the repair drops leaves it unchanged, and an
    // end tag that yields an element raises it.
    std::size_t starts = 0;
    // The largest number of elements open at once; closing elements does not lower it.
    std::size_t deepest = 0;
    std::string last_started;

    void start_element(std::string_view name, std::span<const HtmlAttribute> attributes) override {
        events += "<" + std::string(name);
        for (const HtmlAttribute& attribute : attributes) {
            events += " " + std::string(attribute.name);
            if (attribute.value) {
                events += "=" + std::string(*attribute.value);
            }
        }
        events += ">";
        // Kept as a string of its own, since the view passed in need not outlive the call.
        open_names.emplace_back(name);
        last_started = name;
        ++starts;
        deepest = std::max(deepest, open_names.size());
    }

    void end_element(std::string_view name) override {
        // Comes before the look at the last name, which is undefined on an empty vector. A failed
        // ASSERT returns from this method only, so the repair runs on and the end is left out of
        // the events; a test that must stop has to ask for the failure itself.
        ASSERT_FALSE(open_names.empty()) << "end of " << name << " with nothing open";
        ASSERT_EQ(open_names.back(), name) << "end of " << name << " inside another element";
        open_names.pop_back();
        events += "</" + std::string(name) + ">";
    }

    void text(std::string_view content, TextKind kind) override {
        // The braces are what makes the kind of a text visible in the events; decoded text gets no
        // mark. Nothing is escaped in either.
        events += kind == TextKind::raw ? "{" + std::string(content) + "}" : std::string(content);
    }

    void comment(std::string_view content) override {
        events += "<!--" + std::string(content) + "-->";
    }

    // True also before the first event, so it says something about the repair only after finish.
    bool balanced() const { return open_names.empty(); }

    std::size_t depth() const { return open_names.size(); }

    bool is_open(std::string_view name) const {
        return std::find(open_names.begin(), open_names.end(), name) != open_names.end();
    }

  private:
    // The innermost element is last. Names may repeat, as the same element can be open many times.
    std::vector<std::string> open_names;
};

// Feeds the tags of `markup` one by one: "<name a=1 b>" a start tag, "<name/>" a self-closing
// one, "</name>" an end tag, "<!--c-->" a comment, anything else text.
void feed(std::string_view markup, TreeRepair& repair) {
    // Each '<' in the markup must have a '>' after it, and neither character can stand in a text
    // or a value, for the reader has no quoting or escapes.
    while (!markup.empty()) {
        if (markup.front() != '<') {
            // Without a further '<' the search gives npos, and the minimum makes the text run to
            // the end.
            const std::size_t text = std::min(markup.find('<'), markup.size());
            repair.text(markup.substr(0, text), TextKind::decoded);
            markup.remove_prefix(text);
            continue;
        }
        const std::size_t close = markup.find('>');
        // Takes what lies between the brackets: in "<br>" the '>' is at 3, so two characters from
        // position 1 give "br".
        std::string_view tag = markup.substr(1, close - 1);
        markup.remove_prefix(close + 1);
        if (tag.starts_with("!--")) {
            // The tag is now "!--c--": three characters are skipped and five in all left out,
            // which leaves "c". For "<!---->" the length comes to 5 - 5 = 0, an empty comment that
            // is still passed on.
            repair.comment(tag.substr(3, tag.size() - 5));
            continue;
        }
        if (tag.starts_with('/')) {
            repair.end_tag(tag.substr(1));
            continue;
        }
        const bool self_closing = tag.ends_with('/');
        // The slash goes before the attributes are read, so that "<path d=M0/>" gives the value
        // "M0" and not "M0/". A value can therefore not end in a slash of its own when it is the
        // last.
        if (self_closing) {
            tag.remove_suffix(1);
        }
        std::vector<HtmlAttribute> attributes;
        const std::size_t name_end = std::min(tag.find(' '), tag.size());
        const std::string_view name = tag.substr(0, name_end);
        std::string_view rest = tag.substr(name_end);
        while (!rest.empty()) {
            // At the top of each round the rest begins with the space before the next attribute.
            // One space only is removed, so attributes must be parted by single spaces.
            rest.remove_prefix(1);
            const std::string_view pair = rest.substr(0, rest.find(' '));
            rest.remove_prefix(pair.size());
            const std::size_t equals = pair.find('=');
            // A name without '=' gets no value at all, which differs from an empty value: Recorder
            // writes the first as "alt" and the second as "alt=".
            if (equals == std::string_view::npos) {
                attributes.push_back({pair, std::nullopt});
            } else {
                attributes.push_back({pair.substr(0, equals), pair.substr(equals + 1)});
            }
        }
        // The views in the name and attributes point into the markup, and the vector lives only
        // until the end of this round.
        repair.start_tag(name, attributes, self_closing);
    }
}

// Runs one document from its first tag to finish, which has to come last because it reports the
// ends of whatever is still open. The balance is checked with EXPECT, as ASSERT cannot be used in
// a function that returns a value.
std::string repaired(std::string_view markup) {
    Recorder recorder;
    TreeRepair repair(recorder);
    feed(markup, repair);
    repair.finish();
    EXPECT_TRUE(recorder.balanced());
    return recorder.events;
}

// One row of the tables below: the markup given to feed and the exact text that Recorder must hold
// afterwards.
struct Case {
    const char* what;
    const char* tokens;
    const char* events;
};

// GoogleTest finds this by argument-dependent lookup and prints the description with a failing
// case, which matters because the generated test names carry only an index.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

// Recorder writes a start and an end for these as for any element, so a line break appears as
// "<br></br>". The end tags differ by name: "</br>" and an unmatched "</p>" create an element,
// while "</img>" and "</input>" leave no event. In the last row the object stops the search for a
// paragraph, so the outer one stays open and an empty one appears inside.
const Case VOID_ELEMENTS[] = {
    {"void elements end where they start, with their attributes", "<p>a<br>b<img src=x alt>c<hr/>",
     "<p>a<br></br>b<img src=x alt></img>c</p><hr></hr>"},
    {"an image tag is an img, but in svg", "<p><image src=x>a</p><svg><image href=y/></svg>",
     "<p><img src=x></img>a</p><svg><image href=y></image></svg>"},
    {"the old void elements too", "<basefont><bgsound><frame><keygen>x",
     "<basefont></basefont><bgsound></bgsound><frame></frame><keygen></keygen>x"},
    {"an end tag of a void element is dropped", "<p>a</img>b</input></p>", "<p>ab</p>"},
    {"</br> is a line break", "<p>a</br>b</p>", "<p>a<br></br>b</p>"},
    {"</p> with no paragraph open is an empty paragraph", "<div>a</p>b</div>",
     "<div>a<p></p>b</div>"},
    {"</p> does not reach a paragraph outside a table cell", "<p><object>a</p>b</object></p>",
     "<p><object>a<p></p>b</object></p>"},
};

// An end tag looks outward for its element and closes all it passes, unless something on the way
// stops it; then the tag is dropped and the text after it stays where it was. In
// "<b><i>a</b>b</i>c" the end of b closes i first, and i is not opened again as the HTML
// standard's algorithm would do, so the later "</i>" finds nothing and "bc" stands outside both. A
// cell stops a div's end, an inner list stops an item's, and a div stops a span's.
const Case END_TAGS[] = {
    {"an end tag closes what its element holds", "<div><span><em>a</div>b",
     "<div><span><em>a</em></span></div>b"},
    {"an end tag of an element not open is dropped", "<div>a</span>b</section></div>c",
     "<div>ab</div>c"},
    {"misnested formatting", "<b><i>a</b>b</i>c", "<b><i>a</i></b>bc"},
    {"the same element nested in itself closes one at a time",
     "<div><div><div>a</div>b</div>c</div>d", "<div><div><div>a</div>b</div>c</div>d"},
    {"a div's end inside a cell leaves the table whole",
     "<div><table><tr><td>a</div>b</td></tr></table>c</div>",
     "<div><table><tr><td>ab</td></tr></table>c</div>"},
    {"formatting's end inside a cell leaves the table whole",
     "<b><table><tr><th>a</b>b</th></tr></table></b>c",
     "<b><table><tr><th>ab</th></tr></table></b>c"},
    {"a table's end closes its rows and cells", "<table><tr><td><div>a</table>b",
     "<table><tr><td><div>a</div></td></tr></table>b"},
    {"a cell's end stays within its own table",
     "<table><tr><td><table><tr><th>a</td>b</table></td></table>",
     "<table><tr><td><table><tr><th>ab</th></tr></table></td></tr></table>"},
    {"</li> does not reach an item outside an inner list", "<ul><li>a<ol>b</li>c</ol></ul>",
     "<ul><li>a<ol>bc</ol></li></ul>"},
    {"an ordinary element's end does not reach past a block inside it",
     "<span><div>a</span>b</div>c</span>", "<span><div>ab</div>c</span>"},
    {"a custom element's end closes the inline elements inside it", "<x-note><b>a</x-note>b",
     "<x-note><b>a</b></x-note>b"},
    {"any heading's end closes the open heading", "<h1>a</h2>b<h3>c</h3>", "<h1>a</h1>b<h3>c</h3>"},
    {"</body> and </html> leave them open to the end of the document",
     "<html><body><p>a</body></html>b", "<html><body><p>ab</p></body></html>"},
    {"a second html or body adds nothing", "<html><body><div><body class=x><html>a",
     "<html><body><div>a</div></body></html>"},
};

// Here it is a start tag that ends elements, and the rows come in pairs of a kind: what gets
// closed, and what shields an outer element from it. An item closes the open item of its own list,
// but not one outside an inner list or a quotation; a cell closes its neighbour, but not the cell
// around a nested table. In the long row a fresh paragraph precedes each block, so each "<p></p>"
// in the result proves that the block after it closed one, while the blocks themselves nest.
const Case IMPLIED_ENDS[] = {
    {"a block closes an open paragraph", "<p>a<div>b</div>c", "<p>a</p><div>b</div>c"},
    {"a paragraph closes a paragraph", "<p>a<p>b", "<p>a</p><p>b</p>"},
    {"a block closes a paragraph through its inline elements", "<p><b>a<ul><li>b",
     "<p><b>a</b></p><ul><li>b</li></ul>"},
    {"a table closes an open paragraph", "<p>a<table><tr><td>b",
     "<p>a</p><table><tr><td>b</td></tr></table>"},
    {"every block that cannot sit in a paragraph",
     "<p><address><p><article><p><aside><p><blockquote><p><center><p><details><p><dialog>"
     "<p><dir><p><dl><p><fieldset><p><figcaption><p><figure><p><footer><p><form><p><header>"
     "<p><hgroup><p><main><p><menu><p><nav><p><ol><p><pre><p><section><p><summary><p><ul>"
     "<p><listing><p><xmp><p><plaintext>",
     "<p></p><address><p></p><article><p></p><aside><p></p><blockquote><p></p><center><p></p>"
     "<details><p></p><dialog><p></p><dir><p></p><dl><p></p><fieldset><p></p><figcaption><p></p>"
     "<figure><p></p><footer><p></p><form><p></p><header><p></p><hgroup><p></p><main><p></p>"
     "<menu><p></p><nav><p></p><ol><p></p><pre><p></p><section><p></p><summary><p></p><ul><p>"
     "</p><listing><p></p><xmp><p></p><plaintext></plaintext></xmp></listing></ul></summary>"
     "</section></pre></ol></nav></menu></main></hgroup></header></form></footer></figure>"
     "</figcaption></fieldset></dl></dir></dialog></details></center></blockquote></aside>"
     "</article></address>"},
    {"a block inside a button or a cell leaves the paragraph outside it open",
     "<p><button><div>a</div></button><object><div>b",
     "<p><button><div>a</div></button><object><div>b</div></object></p>"},
    {"a heading closes a heading that is the current element", "<h1>a<h2>b",
     "<h1>a</h1><h2>b</h2>"},
    {"a heading inside another heading's inline element nests", "<h1><span>a<h2>b",
     "<h1><span>a<h2>b</h2></span></h1>"},
    {"an item closes the open item", "<ul><li>a<li>b</ul>", "<ul><li>a</li><li>b</li></ul>"},
    {"an item closes the open item with the paragraph it holds", "<ul><li><p>a<li>b",
     "<ul><li><p>a</p></li><li>b</li></ul>"},
    {"nested lists with items left open", "<ul><li>a<ul><li>b<li>c</ul><li>d</ul>",
     "<ul><li>a<ul><li>b</li><li>c</li></ul></li><li>d</li></ul>"},
    {"an item inside a quotation inside an item nests", "<ul><li>a<blockquote><li>b",
     "<ul><li>a<blockquote><li>b</li></blockquote></li></ul>"},
    {"an item closes an open paragraph", "<p>a<li>b", "<p>a</p><li>b</li>"},
    {"terms and descriptions close each other", "<dl><dt>a<dd>b<dt>c<dd><div>d<dd>e</dl>",
     "<dl><dt>a</dt><dd>b</dd><dt>c</dt><dd><div>d</div></dd><dd>e</dd></dl>"},
    {"a description in a nested list stays there", "<dl><dd>a<dl><dt>b</dl><dd>c</dl>",
     "<dl><dd>a<dl><dt>b</dt></dl></dd><dd>c</dd></dl>"},
    {"a row closes the open row and its cells", "<table><tr><td>a<tr><td>b</table>",
     "<table><tr><td>a</td></tr><tr><td>b</td></tr></table>"},
    {"a row closes a cell left directly in the table", "<table><td>a<tr><td>b</table>",
     "<table><td>a</td><tr><td>b</td></tr></table>"},
    {"a cell closes the open cell", "<table><tr><td>a<th>b<td>c</table>",
     "<table><tr><td>a</td><th>b</th><td>c</td></tr></table>"},
    {"a cell closes what the open cell holds", "<table><tr><td><div><b>a<td>b",
     "<table><tr><td><div><b>a</b></div></td><td>b</td></tr></table>"},
    {"a cell of a nested table leaves the outer cell open",
     "<table><tr><td><table><tr><td>a<td>b</table>c</table>",
     "<table><tr><td><table><tr><td>a</td><td>b</td></tr></table>c</td></tr></table>"},
    {"a table in a table's rows ends that table", "<table><tr><table><tr><td>a</table>b",
     "<table><tr></tr></table><table><tr><td>a</td></tr></table>b"},
    {"a table in a caption nests", "<table><caption><table><tr><td>a</table>b</table>",
     "<table><caption><table><tr><td>a</td></tr></table>b</caption></table>"},
    {"a section closes the open section", "<table><thead><tr><th>a<tbody><tr><td>b<tfoot>c",
     "<table><thead><tr><th>a</th></tr></thead><tbody><tr><td>b</td></tr></tbody><tfoot>c"
     "</tfoot></table>"},
    {"the parts of a table outside any table are ignored, their content kept",
     "<div><tr><td>a</td><th>b</tr><tbody><thead><tfoot><caption><colgroup><col>c</div>",
     "<div>abc</div>"},
    {"columns close what is open in their table", "<table><tr><td>a<colgroup><col></table>",
     "<table><tr><td>a</td></tr><colgroup><col></col></colgroup></table>"},
    {"a caption closes nothing outside its table", "<div><table><caption>a</caption>b",
     "<div><table><caption>a</caption>b</table></div>"},
    {"options and groups close each other",
     "<select><option>a<option>b<optgroup><option>c<optgroup>d</select>",
     "<select><option>a</option><option>b</option><optgroup><option>c</option></optgroup>"
     "<optgroup>d</optgroup></select>"},
    {"a link closes an open link", "<a href=1>a<a href=2>b</a>c",
     "<a href=1>a</a><a href=2>b</a>c"},
    {"a link closes an open link through the blocks inside it", "<a href=1><div>a<a href=2>b",
     "<a href=1><div>a</div></a><a href=2>b</a>"},
    {"a link in a cell leaves a link outside the table open",
     "<a href=1><table><tr><td><a href=2>a</table>",
     "<a href=1><table><tr><td><a href=2>a</a></td></tr></table></a>"},
    {"a button closes an open button", "<button>a<button>b",
     "<button>a</button><button>b</button>"},
};

// Inside svg and math a slash ends the element at once; on HTML's names it has no effect, so
// "<div/>a<span/>b" nests the span in the div. An HTML start tag such as p or ul first closes the
// foreign elements around it, except within foreignobject, where HTML's rules hold again. In the
// last row the link inside svg neither closes the outer link nor takes its end: the first "</a>"
// ends the inner one and the second the outer.
const Case FOREIGN_CONTENT[] = {
    {"MathML's self-closing elements end at once",
     "<math><semantics><mrow><mspace width=1em/><mi>x</mi></mrow>"
     "<annotation encoding=application/x-tex>x</annotation></semantics></math>",
     "<math><semantics><mrow><mspace width=1em></mspace><mi>x</mi></mrow>"
     "<annotation encoding=application/x-tex>x</annotation></semantics></math>"},
    {"svg's self-closing elements end at once", "<svg><path d=M0/><g/></svg>a",
     "<svg><path d=M0></path><g></g></svg>a"},
    {"a self-closing svg or math is empty", "<p><svg/>a<math/>b",
     "<p><svg></svg>a<math></math>b</p>"},
    {"self-closing is ignored on HTML's own elements", "<div/>a<span/>b",
     "<div>a<span>b</span></div>"},
    {"self-closing is ignored in HTML inside svg",
     "<svg><foreignobject><b/>a</b></foreignobject></svg>",
     "<svg><foreignobject><b>a</b></foreignobject></svg>"},
    {"an svg left open ends where a paragraph starts", "<svg><path d=x><p>a",
     "<svg><path d=x></path></svg><p>a</p>"},
    {"HTML's elements do not nest in foreign ones", "<div><math><mrow><ul><li>a",
     "<div><math><mrow></mrow></math><ul><li>a</li></ul></div>"},
    {"foreign elements close by name", "<svg><g><path d=x>a</g>b</svg>c",
     "<svg><g><path d=x>a</path></g>b</svg>c"},
    {"a paragraph's end closes the svg inside it", "<p><svg><path>a</p>b",
     "<p><svg><path>a</path></svg></p>b"},
    {"an HTML element's end does not reach out of svg's HTML inside it",
     "<span>a<svg><desc>b</span>c", "<span>a<svg><desc>bc</desc></svg></span>"},
    {"a foreign element of an HTML element's name closes by its own end",
     "<a href=1>a<svg><a>b</a>c</svg>d</a>e", "<a href=1>a<svg><a>b</a>c</svg>d</a>e"},
};

// Comments do not end a paragraph, and an empty one is reported like any other.
const Case PASSING_THROUGH[] = {
    {"texts and comments where they come", "<p>a<!--note-->b<!---->",
     "<p>a<!--note-->b<!----></p>"},
    {"the end of the document closes everything, innermost first", "<div><ul><li><b>a",
     "<div><ul><li><b>a</b></li></ul></div>"},
    {"unknown elements nest as written", "<x-a><x-b>a</x-b><x-b>b</x-a>",
     "<x-a><x-b>a</x-b><x-b>b</x-b></x-a>"},
};

// One fixture for all the tables; each instantiation below runs its rows under a prefix of its
// own.
class TreeRepairCases : public testing::TestWithParam<Case> {};

TEST_P(TreeRepairCases, Events) {
    EXPECT_EQ(repaired(GetParam().tokens), GetParam().events);
}

// Test names may hold only letters, digits and underscores, so the descriptions cannot serve. The
// index restarts at 0 for each table, and a row inserted in the middle renumbers those after it.
auto case_name = [](const testing::TestParamInfo<Case>& info) {
    return "case" + std::to_string(info.index);
};

INSTANTIATE_TEST_SUITE_P(VoidElements, TreeRepairCases, testing::ValuesIn(VOID_ELEMENTS),
                         case_name);
INSTANTIATE_TEST_SUITE_P(EndTags, TreeRepairCases, testing::ValuesIn(END_TAGS), case_name);
INSTANTIATE_TEST_SUITE_P(ImpliedEnds, TreeRepairCases, testing::ValuesIn(IMPLIED_ENDS), case_name);
INSTANTIATE_TEST_SUITE_P(ForeignContent, TreeRepairCases, testing::ValuesIn(FOREIGN_CONTENT),
                         case_name);
INSTANTIATE_TEST_SUITE_P(PassingThrough, TreeRepairCases, testing::ValuesIn(PASSING_THROUGH),
                         case_name);

TEST(TreeRepair, RawTextKeepsItsKind) {
    Recorder recorder;
    TreeRepair repair(recorder);
    // The repair is told the kind of each text by its caller, so the test passes raw here and
    // decoded after the end tag, and looks for braces around the first alone.
    repair.start_tag("script", {}, false);
    repair.text("a<b", TextKind::raw);
    repair.end_tag("script");
    repair.text("&", TextKind::decoded);
    repair.finish();
    EXPECT_EQ(recorder.events, "<script>{a<b}</script>&");
}

// Pages that open an element again and again without closing it: every one is reported open and
// closed at the end, in order.
TEST(TreeRepair, DeepRepetitionClosesEveryElementAtTheEnd) {
    constexpr std::size_t DEPTH = 100'000;
    // A block, an inline element, a custom one and a foreign one: in none of these does a new
    // start end the open element of the same name.
    for (const std::string_view name : {"div", "span", "x-custom", "svg"}) {
        SCOPED_TRACE(name);
        Recorder recorder;
        TreeRepair repair(recorder);
        for (std::size_t i = 0; i < DEPTH; ++i) {
            repair.start_tag(name, {}, false);
        }
        repair.text("deep", TextKind::decoded);
        repair.finish();
        EXPECT_TRUE(recorder.balanced());
        EXPECT_EQ(recorder.starts, DEPTH);
        // Together with the count of starts this shows that no element was closed early to keep
        // the nesting shallow.
        EXPECT_EQ(recorder.deepest, DEPTH);
        const std::string start = "<" + std::string(name) + ">";
        const std::string end = "</" + std::string(name) + ">";
        std::string expected;
        for (std::size_t i = 0; i < DEPTH; ++i) {
            expected += start;
        }
        expected += "deep";
        for (std::size_t i = 0; i < DEPTH; ++i) {
            expected += end;
        }
        // For "x-custom" both texts have 100,000 times 10 + 11 bytes plus the four of "deep",
        // 2,100,004 in all.
        EXPECT_EQ(recorder.events, expected);
    }
}

// Elements whose start ends the one before stay one deep in what holds them however many come.
TEST(TreeRepair, RepeatedItemsAndParagraphsDoNotNest) {
    // An empty container means that the elements come at the top level.
    struct Repeated {
        std::string_view container;
        std::string_view name;
    };
    for (const auto& [container, name] :
         {Repeated{"", "p"}, Repeated{"ul", "li"}, Repeated{"", "h1"}, Repeated{"table", "td"},
          Repeated{"select", "option"}}) {
        SCOPED_TRACE(name);
        Recorder recorder;
        TreeRepair repair(recorder);
        if (!container.empty()) {
            repair.start_tag(container, {}, false);
        }
        for (int i = 0; i < 100'000; ++i) {
            // The cells come straight after the table's start tag with no row between, and the
            // depth of 2 checked below shows that none is put in for them.
            repair.start_tag(name, {}, false);
            repair.text("x", TextKind::decoded);
        }
        repair.finish();
        EXPECT_TRUE(recorder.balanced());
        // The container adds one start of its own: 100,001 for the items of a list, 100,000 for
        // paragraphs.
        EXPECT_EQ(recorder.starts, 100'000U + (container.empty() ? 0 : 1));
        EXPECT_EQ(recorder.deepest, container.empty() ? 1U : 2U);
    }
}

// Alternating names cannot share an entry, so every element is one deep in the stack. End tags of
// names not open are dropped there, and an end tag closes its innermost element and only what
// lies inside it.
TEST(TreeRepair, DeepAlternatingElementsCloseOneEndAtATime) {
    Recorder recorder;
    TreeRepair repair(recorder);
    for (int i = 0; i < 50'000; ++i) {
        repair.start_tag("b", {}, false);
        repair.start_tag("i", {}, false);
    }
    // Marks where the events of the 100,000 start tags end, so that the checks below look only at
    // what the end tags add.
    const std::size_t opened = recorder.events.size();
    for (int i = 0; i < 50'000; ++i) {
        // No "u" is open, so the search for one has the whole stack before it every time and must
        // leave no event.
        repair.end_tag("u");
    }
    EXPECT_EQ(recorder.events.size(), opened);
    // The innermost element is an "i", so it has to close before the "b" around it: two ends, and
    // 99,998 elements left.
    repair.end_tag("b");
    EXPECT_EQ(recorder.events.substr(opened), "</i></b>");
    EXPECT_EQ(recorder.depth(), 99'998U);
    // The innermost is now the "i" of the pair before, which closes alone.
    repair.end_tag("i");
    EXPECT_EQ(recorder.events.substr(opened), "</i></b></i>");
    repair.finish();
    EXPECT_TRUE(recorder.balanced());
    // Still the full 100,000 after everything has closed, for the ends do not lower this figure.
    EXPECT_EQ(recorder.deepest, 100'000U);
}

// A sink that fails at one chosen name. It throws before handing the call to Recorder, so the
// failed event is neither written nor counted, and events shows exactly what had succeeded up to
// then.
class ThrowOnName : public Recorder {
  public:
    // Both are views, set by the tests to string literals; other text would have to outlive the
    // sink.
    std::string_view failing_start;
    std::string_view failing_end;

    void start_element(std::string_view name, std::span<const HtmlAttribute> attributes) override {
        if (name == failing_start) {
            throw std::runtime_error("start");
        }
        Recorder::start_element(name, attributes);
    }

    void end_element(std::string_view name) override {
        if (name == failing_end) {
            throw std::runtime_error("end");
        }
        Recorder::end_element(name);
    }
};

TEST(TreeRepair, TheSinksExceptionsComeOut) {
    {
        ThrowOnName sink;
        sink.failing_start = "img";
        TreeRepair repair(sink);
        repair.start_tag("p", {}, false);
        // The paragraph may hold an image, so nothing is closed first and the failing start is the
        // only event this tag would begin with.
        EXPECT_THROW(repair.start_tag("img", {}, false), std::runtime_error);
        EXPECT_EQ(sink.events, "<p>");
    }
    {
        ThrowOnName sink;
        sink.failing_end = "p";
        TreeRepair repair(sink);
        repair.start_tag("p", {}, false);
        repair.start_tag("b", {}, false);
        // A div ends the open paragraph, and the "b" inside has to end before it. That first end
        // is recorded, the paragraph's end throws, and so the div is not started.
        EXPECT_THROW(repair.start_tag("div", {}, false), std::runtime_error);
        EXPECT_EQ(sink.events, "<p><b></b>");
    }
    {
        ThrowOnName sink;
        sink.failing_end = "li";
        TreeRepair repair(sink);
        repair.start_tag("li", {}, false);
        // Ends written at the end of the document let exceptions through too. Balance is not
        // checked in these blocks, since the element whose end failed is still open for Recorder.
        EXPECT_THROW(repair.finish(), std::runtime_error);
    }
}

// Whatever tags come, in whatever order, the events are balanced: every end closes the innermost
// open element, and nothing stays open after the end of the document. And nothing is lost: every
// start tag opens its element, but a second html or body, which may join the first, and the parts
// of a table while no table is open.
TEST(TreeRepair, AnyTagsGiveBalancedEventsAndOpenEveryElement) {
    // A name added here must keep the checks below true. "image" would fail, as it is reported
    // under the name "img", and so would "col", "colgroup" or "tfoot", which are dropped outside a
    // table but are not in the list of names that may be ignored.
    static constexpr std::string_view NAMES[] = {
        "a",    "b",       "i",       "p",      "div",      "span",   "li",     "ul",
        "ol",   "dl",      "dt",      "dd",     "table",    "tbody",  "thead",  "tr",
        "td",   "th",      "caption", "h1",     "h2",       "br",     "img",    "hr",
        "body", "html",    "svg",     "math",   "mi",       "path",   "g",      "foreignobject",
        "desc", "title",   "select",  "option", "optgroup", "button", "object", "template",
        "pre",  "x-custom"};
    for (unsigned seed = 1; seed <= 300; ++seed) {
        // Names the seed in a failure, which is enough to repeat that sequence with the same
        // standard library.
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::uniform_int_distribution<std::size_t> pick(0, std::size(NAMES) - 1);
        // 0 to 3 give a start tag, 4 a self-closing one, 5 a text and 6 to 9 an end tag. With
        // starts only slightly ahead of ends, elements both pile up and close.
        std::uniform_int_distribution<int> action(0, 9);
        Recorder recorder;
        TreeRepair repair(recorder);
        for (int token = 0; token < 400; ++token) {
            const std::string_view name = NAMES[pick(random)];
            const int chosen = action(random);
            if (chosen <= 4) {
                // Taken directly before the start tag, because end tags such as "</br>" can start
                // elements as well and would spoil a running count of tags.
                const std::size_t starts = recorder.starts;
                repair.start_tag(name, {}, chosen == 4);
                // Exactly one element more, and under the name given: a tag that opened an extra
                // parent, or another element in its place, would fail here.
                const bool opened = recorder.starts == starts + 1 && recorder.last_started == name;
                const bool may_join = name == "html" || name == "body";
                // Asked after the tag was handled, when a part of a table that was accepted still
                // has its table open around it.
                const bool may_be_ignored =
                    !recorder.is_open("table") &&
                    (name == "tr" || name == "td" || name == "th" || name == "tbody" ||
                     name == "thead" || name == "caption");
                const bool ignored = recorder.starts == starts;
                // Being ignored is allowed for a second html or body and for table parts, not
                // required: the first html of a sequence opens as usual.
                ASSERT_TRUE(opened || ((may_join || may_be_ignored) && ignored)) << name;
            } else if (chosen == 5) {
                repair.text("t", TextKind::decoded);
            } else {
                repair.end_tag(name);
            }
            // The ASSERTs in Recorder leave only its own method, so without this line the loop
            // would go on after an unbalanced end and bury the first failure under later ones.
            ASSERT_FALSE(testing::Test::HasFatalFailure());
        }
        repair.finish();
        // Only after finish must nothing be open; between the tags above, open elements are the
        // normal state.
        ASSERT_TRUE(recorder.balanced());
    }
}

}  // namespace

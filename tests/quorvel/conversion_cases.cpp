/*
 * Supplies a fixed table of conversions, each made of a test name, an HTML fragment and the exact
 * Markdown expected for it, and hands the table out as a read-only view. The table sits in an
 * unnamed namespace, so other source files reach it only through conversion_cases(), and the
 * parameterized tests run once per row. Rows are grouped by topic: block rendering first, then
 * inline rewriting, white space after a paragraph tag's name, case folding, carriage returns and
 * text in other scripts. No row depends on another, so their order serves the reader. The table is
 * built at compile time, so no set-up call has to come first.
 */
#include "conversion_cases.hpp"

#include <array>

namespace quorvel_test {
namespace {

// The fence written before and after a code block.
#define FENCE "\n```\n"

// std::to_array deduces the number of rows, so a new row needs no size adjusted. Each name becomes
// part of a GoogleTest test name and must be unique, since GoogleTest refuses duplicates. The
// fields view string literals and end at the first NUL, so no row can hold that character. Line
// feeds are exact: a heading and a paragraph each open and close with one, so HeadingThenParagraph
// expects two between Title and Body. FENCE relies on the joining of adjacent literals: around "b"
// it gives a line feed, three backticks, a line feed, b, then the same fence again.
constexpr std::array CASES = std::to_array<ConversionCase>({
    // Block pass: what is kept, and how it is rendered.
    {"EmptyInput", "", ""},
    {"TextOutsideBlocksIsDropped", "plain<p>x</p>tail", "\nx\n"},
    {"HeadingThenParagraph", "<h2>Title</h2><p>Body</p>", "\n## Title\n\nBody\n"},
    {"AllHeadingLevels", "<h1>1</h1><h2>2</h2><h3>3</h3><h4>4</h4><h5>5</h5><h6>6</h6>",
     "\n# 1\n\n## 2\n\n### 3\n\n#### 4\n\n##### 5\n\n###### 6\n"},
    {"BlockTagsIgnoreCase", "<H1>A</H1><H2>b</h2>", "\n# A\n\n## b\n"},
    {"Rule", "<hr/>", "\n---\n\n"},
    {"RuleUpperCase", "<HR/>", "\n---\n\n"},
    {"RuleWithoutSlashIsNotARule", "<hr>", ""},
    {"QuotationMarksOnlyFirstLine", "<blockquote>l1\nl2</blockquote>", "\n> l1\nl2\n"},
    {"DivTagsDeletedAtTheEnd", "<blockquote><div>q</div></blockquote>", "\n> q\n"},
    {"DivWithAttributesDeleted", "<p><div class=x>y</div></p>", "\ny\n"},
    {"EnclosingElementRemovesEarlierInnerOnes", "<blockquote><h3>x</h3><h3>y</h3></blockquote>",
     "\n> <h3>x</h3><h3>y</h3>\n"},
    {"EnclosedElementFoundLaterIsRefused", "<blockquote><thead>x</thead></blockquote>",
     "\n> <thead>x</thead>\n"},
    {"EnclosedRuleIsRemoved", "<blockquote>a<hr/>b</blockquote>", "\n> a<hr/>b\n"},
    {"NestedSameKindEndsAtFirstEndTag", "<blockquote>a<blockquote>b</blockquote>c</blockquote>",
     "\n> a<blockquote>b\n"},
    {"PartlyOverlappingElementsBothStay", "<h1>a<h2>b</h1>c</h2>", "\n# a<h2>b\n\n## b</h1>c\n"},
    {"SharedEndKeepsBoth", "<p class=a>1<p>2</p>", "\n1<p>2\n\n2\n"},
    {"CodeBlockKeepsLineFeeds", "<pre><code class=x>a\nb</code></pre>", FENCE "a\nb" FENCE},
    {"LineFeedBetweenPreAndCodeStartTags", "<pre>\n<code>x</code></pre>", ""},
    {"LineFeedBetweenCodeAndPreEndTags", "<pre><code>x</code>\n</pre>", ""},
    {"CodeBlockStartsAtFirstPre", "<pre>a</pre><pre><code>b</code></pre>", FENCE "b" FENCE},
    {"CodeBlockOfSeveralCodeElements", "<pre><code>a</code><code>b</code></pre>",
     FENCE "a</code><code>b" FENCE},
    {"CodeBlockContentIsRewritten", "<pre><code>x <b>y</b></code></pre>", FENCE "x **y**" FENCE},
    {"HeadingKeepsItsWhiteSpace", "<h1 class=t>\n  T\n</h1>", "\n# \n  T\n\n"},
    {"RowWithAttributesIsNotARow", "<tr class=a><td>1</td></tr>", ""},
    {"ParagraphWithSpaceOnly", "<p >x</p>", "\nx\n"},
    {"ParagraphAttributesAfterLineFeed", "<p\nclass=a>x</p>", "\nx\n"},
    {"UnclosedParagraph", "<p>x", ""},
    {"EmptyParagraph", "<p></p>", "\n\n"},
    {"CharacterReferencesStay", "<p>&lt;b&gt; &amp;</p>", "\n&lt;b&gt; &amp;\n"},

    // Inline rewriting.
    {"EmphasisStrikeAndCodeSpans",
     "<p>a <b>b</b> <em>e</em> <i>i</i> <del>d</del> <code>c</code></p>",
     "\na **b** **e** *i* ~~d~~ `c`\n"},
    {"StrongIsTwoAsterisks", "<p><strong class=s>x</strong></p>", "\n**x**\n"},
    {"InlineRowsRunInOrder", "<p><em><b>x</b></em><b><i>y</i></b></p>", "\n****x*******y***\n"},
    {"CodeSpanWithAttributes", "<p><code class=x>c</code></p>", "\n`c`\n"},
    {"ListItemsRunTogether", "<ul><li>a</li><li>b</li></ul>", "- a- b"},
    {"ListItemsOnTheirOwnLines", "<ul>\n<li>a</li>\n<li>b</li>\n</ul>", "\n- a\n- b\n"},
    {"OrderedItemsAllNumberedOne", "<ol><li>a</li>\n<li>b</li></ol>", "1. a\n1. b"},
    {"ItemMarkerFollowsTheBlockKind", "<blockquote><ol><li>x</li></ol></blockquote>", "\n> - x\n"},
    {"ListInsideQuotation", "<blockquote><ul><li>x</li></ul></blockquote>", "\n> - x\n"},
    {"ParagraphInsideQuotationLosesItsTags", "<blockquote><p>x</p></blockquote>", "\n> x\n"},
    {"Table",
     "<table><thead><tr><th>A</th><th>B</th></tr></thead><tbody><tr><td>1</td><td>2</td></tr>"
     "</tbody></table>",
     "\n|A|B\n|------\n|1|2\n"},
    {"TableWithLineFeedAfterEveryTag",
     "<table>\n<thead>\n<tr>\n<th>\nA</th>\n<th>\nB</th>\n</tr>\n</thead>\n<tbody>\n<tr>\n<td>\n1"
     "</td>\n<td>\n2</td>\n</tr>\n</tbody>\n</table>\n",
     "\n|A|B\n|------\n|1|2\n"},
    {"RowLosesLineFeedsInsideCells", "<tr><td>a\nb</td></tr>", "|ab\n"},
    {"RowKeepsIndentation", "<tr>\n  <td>1</td>\n  <td>2</td>\n</tr>", "  |1  |2\n"},
    {"RowKeepsCarriageReturns", "<tr>\r\n<td>1</td>\r\n</tr>", "\r|1\r\n"},
    {"HeadCellWithLineFeedKeepsItsTags", "<thead><tr><td>a\nb</td></tr></thead>",
     "\n<td>ab</td>\n|------\n"},
    {"HeadCellOnOneLine", "<thead><tr><td>ab</td></tr></thead>", "\n|ab\n|------\n"},
    {"HeadWithoutRow", "<thead><th>A</th></thead>", "\n|A|------\n"},
    {"HeadDropsLineFeedsWithoutRow", "<thead>a\nb</thead>", "\nab|------\n"},
    {"CellWithAttributesKeepsItsTags", "<tr><td align=c>1</td></tr>", "<td align=c>1</td>\n"},
    {"LinkWithDoubleQuotedHref", "<p><a class=\"c\" href=\"u\" title=\"h\">t</a></p>",
     "\n[t](u)\n"},
    {"LinkTextIsRewrittenFirst", "<p><a href=\"u\"><b>t</b></a></p>", "\n[**t**](u)\n"},
    {"LinkWithSingleQuotedHrefStays", "<p><a href='u'>t</a></p>", "\n<a href='u'>t</a>\n"},
    {"LinkWithUnquotedHrefStays", "<p><a href=u>t</a></p>", "\n<a href=u>t</a>\n"},
    {"SingleQuotedLinkSwallowedByNextLink", "<p><a href='w'>x</a> <a href=\"v\">s</a></p>",
     "\n[s](v)\n"},
    {"LinkPatternStartsAtAbbr", "<p><abbr title=x>y</abbr> <a href=\"u\">t</a></p>", "\n[t](u)\n"},
    {"Image", "<p><img src=\"s\">t</img></p>", "\n![t](s)\n"},
    {"ImageWithoutEndTagStays", "<p><img src=\"s\">t</p>", "\n<img src=\"s\">t\n"},
    {"ImageRunsToTheNextImageEndTag", "<p><img src=\"s1\">a<img src=\"s2\">b</img></p>",
     "\n![a<img src=\"s2\">b](s1)\n"},
    {"InlineRulesRespectCase", "<p>A <B>b</B></p>", "\nA <B>b</B>\n"},
    {"InlineElementAcrossLineFeedStays", "<p>x<b>\ny</b></p>", "\nx<b>\ny</b>\n"},
    {"ListItemAcrossLineFeedStays", "<ul><li>a\nb</li></ul>", "<li>a\nb</li>"},
    {"RowDropsLineFeedsBeforeBold", "<tr><td><b>x\ny</b></td></tr>", "|**xy**\n"},
    {"SpanAcrossLineFeedDeletedAtTheEnd", "<p>x<span>\ny</span></p>", "\nx\ny\n"},
    {"NestedListInOrderedList", "<ol><li>a<ul><li>b</li></ul></li></ol>", "1. a<li>b</li>"},
    {"NestedListEndsOuterList", "<ul><li>a<ul><li>b</li></ul></li><li>c</li></ul>", "- a<ul><li>b"},

    // White space after "<p" is Unicode's White_Space, and nothing else.
    {"ParagraphAfterNextLine", "<p\u0085class=a>x</p>", "\nx\n"},
    {"ParagraphAfterVerticalTab", "<p\vclass=a>x</p>", "\nx\n"},
    {"ParagraphAfterFormFeed", "<p\f>x</p>", "\nx\n"},
    {"ParagraphAfterCarriageReturn", "<p\r>x</p>", "\nx\n"},
    {"ParagraphAfterNoBreakSpace", "<p\u00a0>x</p>", "\nx\n"},
    {"ParagraphAfterOghamSpace", "<p\u1680>x</p>", "\nx\n"},
    {"ParagraphAfterEnQuad", "<p\u2000>x</p>", "\nx\n"},
    {"ParagraphAfterHairSpace", "<p\u200a>x</p>", "\nx\n"},
    {"ParagraphAfterLineSeparator", "<p\u2028>x</p>", "\nx\n"},
    {"ParagraphAfterParagraphSeparator", "<p\u2029>x</p>", "\nx\n"},
    {"ParagraphAfterNarrowNoBreakSpace", "<p\u202f>x</p>", "\nx\n"},
    {"ParagraphAfterMediumMathSpace", "<p\u205f>x</p>", "\nx\n"},
    {"ParagraphAfterIdeographicSpace", "<p\u3000class=a>x</p>", "\nx\n"},
    {"NoParagraphAfterMongolianVowelSeparator", "<p\u180e>x</p>", ""},
    {"NoParagraphAfterZeroWidthSpace", "<p\u200b>x</p>", ""},
    {"NoParagraphAfterByteOrderMark", "<p\ufeff>x</p>", ""},
    {"InlineParagraphAfterIdeographicSpace", "<blockquote><p\u3000>x</p></blockquote>", "\n> x\n"},
    {"NoInlineParagraphAfterZeroWidthSpace", "<blockquote><p\u200b>x</p></blockquote>",
     "\n> <p\u200b>x</p>\n"},

    // Case folding in the block pass is Unicode's, not a lookalike table.
    {"AsciiCapitalParagraph", "<P>x</P>", "\nx\n"},
    {"CyrillicErIsNoP", "<\u0420>x</\u0420>", ""},
    {"GreekRhoIsNoP", "<\u03a1>x</\u03a1>", ""},
    {"FullWidthPreIsNoPre", "<\uff30RE><code>x</code></\uff30RE>", ""},
    {"FullWidthHIsNoHeading",
     "<\uff48"
     "1>x</\uff48"
     "1>",
     ""},
    {"KelvinSignInQuotationStartTag", "<bloc\u212aquote>x</blockquote>", "\n> x\n"},
    {"KelvinSignInQuotationEndTag", "<BLOCKQUOTE>x</BLOC\u212aQUOTE>", "\n> x\n"},

    // "." matches a carriage return; only a line feed ends a line.
    {"InlineBoldAcrossCarriageReturn", "<p><b>x\ry</b></p>", "\n**x\ry**\n"},
    {"InlineBoldAcrossCarriageReturnLineFeed", "<p><b>x\r\ny</b></p>", "\n<b>x\r\ny</b>\n"},
    {"CodeBlockKeepsCarriageReturns", "<pre><code>a\r\nb</code></pre>", FENCE "a\r\nb" FENCE},
    {"SpanTagAcrossCarriageReturnDeleted", "<p>x<span\rid=1>y</p>", "\nxy\n"},
    {"SpanTagAcrossLineFeedStays", "<p>x<span\r\nid=1>y</p>", "\nx<span\r\nid=1>y\n"},

    // Text in other scripts passes unchanged.
    {"ChineseHeadingAndParagraph", "<h2>中文标题</h2><p>段落，文字。</p>",
     "\n## 中文标题\n\n段落，文字。\n"},
    {"ChineseWithIdeographicSpace", "<p>全角\u3000空格</p>", "\n全角\u3000空格\n"},
    {"ChineseBold", "<p>日本語<b>太字</b></p>", "\n日本語**太字**\n"},
    {"FourByteCharacters", "<h3>\U0001f600 \U00020000</h3>", "\n### \U0001f600 \U00020000\n"},
});

#undef FENCE

}  // namespace

// The span points at CASES, which has static storage, so it stays valid until the program ends and
// the caller frees nothing. Because CASES is constexpr, it is ready before any dynamic
// initialization runs, and other source files may call this while they set up their own globals or
// register tests. Rows come in the order written above. Copying a ConversionCase, as
// testing::ValuesIn does, copies only pointers and lengths; the copies stay usable because the
// literals behind them live as long as the program.
std::span<const ConversionCase> conversion_cases() {
    // The array converts implicitly to a span of dynamic extent, which is a pointer to the first
    // row plus the row count. That keeps the count out of the declared return type, so adding a
    // row changes nothing in the header. The constexpr array is const, so the span's element type
    // has to be const as well.
    return CASES;
}

}  // namespace quorvel_test

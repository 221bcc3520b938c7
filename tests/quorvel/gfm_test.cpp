// The faithful Markdown mode, item by item: each case's output is read back by a CommonMark +
// GFM reader and compared as a tree (see gfm_read_back.hpp); a few cases also pin the exact
// Markdown where the form itself matters (fences, padding, escapes).
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "gfm_read_back.hpp"
#include "quorvel/gfm.hpp"
#include "quorvel/quorvel.hpp"

namespace {

// One row of a table below: HTML goes in, the Markdown made from it is read back, and the
// resulting tree must match. The fields point at string literals, which live as long as the
// program, so googletest can copy rows freely. A null character cannot be part of a case, since a
// plain C string ends there.
struct Case {
    // Label for a person reading the results. It takes no part in the comparison and is free to
    // hold spaces, punctuation and CJK, because the test names are made from the index instead.
    const char* what;
    // A fragment is enough, and several cases leave out the paragraph or body around it: bare text
    // after a heading is expected back as a paragraph of its own.
    const char* html;
    // Written in the notation of gfm_read_back.hpp and compared character by character, so the
    // single space between blocks and the absence of one between joined texts both count.
    const char* tree;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Case. Without it a failing parameter would be printed as the raw bytes of three pointers. With
// it the label shows up beside a test name that holds just a number.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

// Bare text in an item or a quote is expected inside p(...), whether or not the HTML had a
// paragraph there. The number after ol is the list's first number, so start="7" gives ol7 and a
// list without a start gives ol1. Neighbours of one kind need care in Markdown: two bullet lists
// with the same marker and a blank line between them read as one list, and two quotes on
// consecutive lines read as one quote, yet the trees here demand two of each.
const Case BLOCKS[] = {
    {"headings and paragraphs", "<h1>A</h1><p>b</p><h3>c</h3>text", "h1(A) p(b) h3(c) p(text)"},
    {"thematic break", "<p>a</p><hr><p>b</p>", "p(a) hr p(b)"},
    {"nested blockquotes", "<blockquote><p>a</p><blockquote><p>b</p></blockquote></blockquote>",
     "q(p(a) q(p(b)))"},
    {"adjacent blockquotes stay two", "<blockquote>a</blockquote><blockquote>b</blockquote>",
     "q(p(a)) q(p(b))"},
    {"nested lists", "<ul><li>a<ul><li>b<ol><li>c</li></ol></li></ul></li><li>d</li></ul>",
     "ul(li(p(a) ul(li(p(b) ol1(li(p(c)))))) li(p(d)))"},
    {"ordered list start", "<ol start=\"7\"><li>a</li><li>b</li></ol>", "ol7(li(p(a)) li(p(b)))"},
    {"ul directly inside ul belongs to the item before",
     "<ul><li>a</li><ul><li>b</li></ul><li>c</li></ul>", "ul(li(p(a) ul(li(p(b)))) li(p(c)))"},
    {"item with paragraphs and code",
     "<ol><li><p>a</p><p>b</p><pre><code>x\n  y</code></pre></li><li>c</li></ol>",
     "ol1(li(p(a) p(b) code[](x\n  y\n)) li(p(c)))"},
    {"adjacent lists stay two",
     "<ul><li>a</li></ul><ul><li>b</li></ul><ol><li>c</li></ol>"
     "<ol><li>d</li></ol>",
     "ul(li(p(a))) ul(li(p(b))) ol1(li(p(c))) ol1(li(p(d)))"},
    {"list inside a quote inside a list",
     "<ul><li><blockquote><ul><li>a</li><li>b</li></ul></blockquote></li></ul>",
     "ul(li(q(ul(li(p(a)) li(p(b))))))"},
    {"empty list item keeps its place", "<ol><li></li><li>b</li></ol>", "ol1(li() li(p(b)))"},
    {"figure and caption",
     "<figure><img src=\"i.png\" alt=\"x\"><figcaption>cap</figcaption></figure>",
     "p(img[i.png](x)) p(cap)"},
    {"details stays HTML", "<details><summary>S</summary><p>in</p></details>",
     "html(<details><summary>S</summary><p>in</p></details>)"},
};

// A GFM table must have a header row, so the first row becomes one even without a thead. The
// widest row sets the number of columns and shorter rows are filled up: with three columns, a cell
// x spanning two followed by y gives td(x) td() td(y), and a lone z gives td(z) td() td(). Cells
// hold inline content on a single line, so two paragraphs x and y become "x y", the line end in a
// pre becomes a space, and a table with another inside it is kept whole as HTML.
const Case TABLES[] = {
    {"header from thead, alignment from align and style",
     "<table><thead><tr><th align=\"right\">a</th><th style=\"text-align: center\">b</th>"
     "<th>c</th></tr></thead><tbody><tr><td>1</td><td>2</td><td>3</td></tr></tbody></table>",
     "table[r,c,-](tr(td(a) td(b) td(c)) tr(td(1) td(2) td(3)))"},
    {"first row as header without thead", "<table><tr><td>a</td></tr><tr><td>1</td></tr></table>",
     "table[-](tr(td(a)) tr(td(1)))"},
    {"bar escaped, br kept, blocks flattened",
     "<table><tr><th>a|b</th></tr><tr><td><p>x</p><p>y<br>z</p></td></tr>"
     "<tr><td><code>c|d</code></td></tr></table>",
     "table[-](tr(td(a|b)) tr(td(x y<br>z)) tr(td(`c|d`)))"},
    {"colspan filled with empty cells",
     "<table><tr><th>a</th><th>b</th><th>c</th></tr><tr><td colspan=\"2\">x</td><td>y</td></tr>"
     "<tr><td>z</td></tr></table>",
     "table[-,-,-](tr(td(a) td(b) td(c)) tr(td(x) td() td(y)) tr(td(z) td() td()))"},
    {"table in a cell stays HTML",
     "<table><tr><td>a<table><tr><td>in</td></tr></table></td></tr></table>",
     "html(<table><tr><td>a<table><tr><td>in</td></tr></table></td></tr></table>)"},
    {"cells holding pre without a gutter stay cells",
     "<table><tr><td class=\"code\"><pre>a\nb</pre></td><td><pre>c</pre></td></tr></table>",
     "table[-,-](tr(td(`a b`) td(`c`)))"},
    {"a gutter only counts before the code",
     "<table><tr><td class=\"code\"><pre>a</pre></td><td class=\"gutter\">1</td></tr></table>",
     "table[-,-](tr(td(`a`) td(1)))"},
    {"a foot before the body goes last",
     "<table><thead><tr><th>h</th></tr></thead><tfoot><tr><td>f1</td></tr><tr><td>f2</td></tr>"
     "</tfoot><tbody><tr><td>b1</td></tr><tr><td>b2</td></tr></tbody></table>",
     "table[-](tr(td(h)) tr(td(b1)) tr(td(b2)) tr(td(f1)) tr(td(f2)))"},
    {"a foot first without a head: the body's first row heads the table",
     "<table><tfoot><tr><td>f</td><td>g</td></tr></tfoot><tbody><tr><td>a</td></tr>"
     "<tr><td>b</td><td>c</td></tr></tbody></table>",
     "table[-,-](tr(td(a) td()) tr(td(b) td(c)) tr(td(f) td(g)))"},
    {"a foot already last, and one of a nested table, stay where they are",
     "<table><tr><td>a</td></tr><tfoot><tr><td>f</td></tr></tfoot></table>"
     "<table><tr><td><table><tfoot><tr><td>x</td></tr></tfoot><tr><td>y</td></tr></table>"
     "</td></tr></table>",
     "table[-](tr(td(a)) tr(td(f))) html(<table><tr><td><table><tfoot><tr><td>x</td></tr>"
     "</tfoot><tr><td>y</td></tr></table></td></tr></table>)"},
    {"table in a list item", "<ul><li>x<table><tr><td>a</td></tr></table></li></ul>",
     "ul(li(p(x) table[-](tr(td(a)))))"},
};

// A fenced block's content ends with a line end, hence the "\n" before each closing bracket of
// code[...]. Neighbouring code elements in a pre count as lines when nothing but siblings of their
// kind surround them: a and b give "a\nb\n", but with " + " between them they give "a + b\n". A
// table becomes a fence when a gutter cell stands before the code cell or a highlight figure holds
// it. In the case with one row per line, the cells "a", "", "  b", "" and "c\n" give five lines,
// the empty cells as blank ones.
const Case CODE[] = {
    {"language from class on code", "<pre><code class=\"language-rust\">fn</code></pre>",
     "code[rust](fn\n)"},
    {"language from lang- and hljs on pre",
     "<pre class=\"hljs python\"><code>x</code></pre>"
     "<pre class=\"lang-go\">y</pre>",
     "code[python](x\n) code[go](y\n)"},
    {"language from data-lang", "<pre data-lang=\"sql\">select</pre>", "code[sql](select\n)"},
    {"highlighter markup dropped, entities decoded, white space exact",
     "<pre><code><span class=\"k\">if</span> (a &lt; b)\n\n\t<b>x</b>  = 1;</code></pre>",
     "code[](if (a < b)\n\n\tx  = 1;\n)"},
    {"CSDN line-number gutter left out",
     "<pre><code>a\nb</code><ul class=\"pre-numbering\"><li>1</li><li>2</li></ul></pre>",
     "code[](a\nb\n)"},
    {"hljs-ln table rows become lines",
     "<pre><code class=\"hljs\"><table class=\"hljs-ln\"><tr><td class=\"hljs-ln-numbers\">1</td>"
     "<td class=\"hljs-ln-code\">a</td></tr><tr><td class=\"hljs-ln-numbers\">2</td>"
     "<td class=\"hljs-ln-code\">b</td></tr></table></code></pre>",
     "code[](a\nb\n)"},
    // Highlighters that write one element per line, and the shapes that only look alike.
    {"WeChat: one code per line in a pre",
     "<pre data-lang=\"python\"><code><span class=\"code-snippet_outer\">import os</span></code>"
     "<code><span class=\"code-snippet_outer\">print(1)</span></code></pre>",
     "code[python](import os\nprint(1)\n)"},
    {"WeChat's line-number gutter left out",
     "<section><ul class=\"code-snippet__line-index code-snippet__js\"><li></li><li></li></ul>"
     "<pre><code>a</code><code>b</code></pre></section>",
     "code[](a\nb\n)"},
    {"an empty code line is a blank line", "<pre><code>a</code><code></code><code>b</code></pre>",
     "code[](a\n\nb\n)"},
    {"a code line holding a br is one blank line",
     "<pre><code>a</code><code><span><br></span></code><code>b</code></pre>", "code[](a\n\nb\n)"},
    {"a code line ending in a line end gets no second one",
     "<pre><code>a\n</code><code>b\n</code><code>c</code></pre>", "code[](a\nb\nc\n)"},
    {"one span per line, with or without a line end between",
     "<pre><code><span class=\"line\">a</span><span class=\"line\">b</span></code></pre>"
     "<pre><span class=\"line\">c</span>\n<span class=\"code-line\">d</span></pre>",
     "code[](a\nb\n) code[](c\nd\n)"},
    {"one div, li or p per line, and br",
     "<pre><div>a</div><div>b</div></pre><pre><ol><li>c</li><li>d</li></ol></pre>"
     "<pre><p>e</p><p>f</p></pre><pre>g<br>h</pre>",
     "code[](a\nb\n) code[](c\nd\n) code[](e\nf\n) code[](g\nh\n)"},
    {"a code holding codes is one line among its siblings",
     "<pre><code>a<code>b</code></code><code>c</code><code><code></code></code></pre>",
     "code[](ab\nc\n)"},
    {"token spans stay on their line",
     "<pre><code><span class=\"k\">int</span><span class=\"n\">x</span></code></pre>",
     "code[](intx\n)"},
    {"codes with text between are on one line", "<pre><code>a</code> + <code>b</code></pre>",
     "code[](a + b\n)"},
    {"inline code inside preformatted text", "<pre>run <code>ls</code> now</pre>",
     "code[](run ls now\n)"},
    {"codes that are not siblings stay on one line",
     "<pre><span><code>a</code></span><code>b</code></pre>", "code[](ab\n)"},
    // Static site generators lay a highlighted block out as a table: a gutter of line numbers
    // beside the code.
    {"code table in a highlight figure: gutter left out, lines kept, language from the figure",
     "<figure class=\"highlight js\"><table><tr><td class=\"gutter\"><pre><span class=\"line\">1"
     "</span><br><span class=\"line\">2</span><br><span class=\"line\">3</span><br></pre></td>"
     "<td class=\"code\"><pre><span class=\"line\">  <span class=\"keyword\">if</span> (a &lt; b)"
     "</span><br><span class=\"line\"></span><br><span class=\"line\">\tx  = 1;</span><br></pre>"
     "</td></tr></table></figure>",
     "code[js](  if (a < b)\n\n\tx  = 1;\n)"},
    {"code table without a gutter in a highlight figure",
     "<figure class=\"highlight plain\"><table><tr><td class=\"code\"><pre><span class=\"line\">a"
     "</span><br><span class=\"line\">b</span><br></pre></td></tr></table></figure>",
     "code[plain](a\nb\n)"},
    {"code table without a figure, the code's own language",
     "<table><tbody><tr><td class=\"gutter\"><pre>1\n2</pre></td><td class=\"code\">"
     "<pre class=\"language-py\">x = 1\ny = 2</pre></td></tr></tbody></table>",
     "code[py](x = 1\ny = 2\n)"},
    {"the code's own language wins over the figure's",
     "<figure class=\"highlight js\"><table><tr><td class=\"gutter\"><pre>1</pre></td>"
     "<td class=\"code\"><pre><code class=\"language-ts\">let a</code></pre></td></tr></table>"
     "</figure>",
     "code[ts](let a\n)"},
    {"figure caption kept, code table in a list item",
     "<ul><li>x<figure class=\"highlight sh\"><figcaption><span>run.sh</span></figcaption><table>"
     "<tr><td class=\"gutter\"><pre>1</pre></td><td class=\"code\"><pre>ls |\n  wc</pre></td>"
     "</tr></table></figure></li></ul>",
     "ul(li(p(x) p(run.sh) code[sh](ls |\n  wc\n)))"},
    // Some lay the lines straight into the code cell, kept by their stylesheet's white-space.
    {"code cell without a pre: lines from spans and br, white space exact",
     "<figure class=\"highlight js\"><table><tr><td class=\"gutter\"><span class=\"line\">1"
     "</span><br><span class=\"line\">2</span><br></td><td class=\"code\"><span class=\"line\">"
     "  <span class=\"keyword\">if</span> (a &lt; b)</span><br><span class=\"line\">\tx  = 1;"
     "</span><br></td></tr></table></figure>",
     "code[js](  if (a < b)\n\tx  = 1;\n)"},
    {"code cell holding its text with line ends",
     "<table><tr><td class=\"gutter\">1\n2\n3</td><td class=\"code\">x = 1\n\n  y = 2</td></tr>"
     "</table>",
     "code[](x = 1\n\n  y = 2\n)"},
    {"code cell's text beside a pre kept in order",
     "<table><tr><td class=\"gutter\"><pre>1</pre></td><td class=\"code\">a<pre>b</pre>c</td>"
     "</tr></table>",
     "code[](a\nb\nc\n)"},
    {"white space laying out the markup around a pre is not code",
     "<table>\n<tr>\n  <td class=\"gutter\">\n    <pre>1\n2</pre>\n  </td>\n  <td class=\"code\">\n"
     "    <div class=\"highlight\"><pre class=\"lang-py\">a\n  b</pre></div>\n  </td>\n</tr>\n"
     "</table>",
     "code[py](a\n  b\n)"},
    {"one row per line, with or without a pre: an empty code cell is a blank line",
     "<table><tr><td class=\"gutter\">1</td><td class=\"code\"><pre>a</pre></td></tr>"
     "<tr><td class=\"gutter\">2</td><td class=\"code\"><pre></pre></td></tr>"
     "<tr><td class=\"gutter\">3</td><td class=\"code\">  b</td></tr>"
     "<tr><td class=\"gutter\">4</td><td class=\"code\"></td></tr>"
     "<tr><td class=\"gutter\">5</td><td class=\"code\"><pre>c\n</pre></td></tr></table>",
     "code[](a\n\n  b\n\nc\n)"},
    {"a table after a highlight figure is an ordinary table",
     "<figure class=\"highlight js\"><table><tr><td class=\"code\"><pre>a</pre></td></tr></table>"
     "</figure><table><tr><td class=\"code\"><pre>b</pre></td><td>c</td></tr></table>",
     "code[js](a\n) table[-,-](tr(td(`b`) td(c)))"},
    {"copy toolbars left out",
     "<div class=\"cnblogs_code_toolbar\"><a title=\"复制代码\">复制代码</a></div>"
     "<pre>x</pre><button>复制代码</button><span class=\"copy-code-btn\">复制代码</span>",
     "code[](x\n)"},
    {"inline code", "<p>a <code>x  y</code> b</p>", "p(a `x y` b)"},
    {"inline code holding backticks", "<p><code>`a``b`</code></p>", "p(`\\`a\\`\\`b\\``)"},
    {"white space at the edges of a code shown outside it",
     "<p>x<code>a </code>b <code> c</code>d <code> e </code>f</p>", "p(x`a` b `c`d `e` f)"},
    {"white space before a code and at its edge shown once", "<p>x <code> a</code> b</p>",
     "p(x `a` b)"},
    {"a code of white space alone between words", "<p>x<code> </code>y</p>", "p(x y)"},
    {"white space at the end of a code in emphasis moves out past it",
     "<p><em><code>a </code></em><em>b</em></p>", "p(*(`a`) *(b))"},
};

// Two code spans written side by side would have their fences run together into one run of
// backticks that closes neither: a code right beside another joins it, so that the text reads
// back as the page shows it.
const Case ADJACENT_CODES[] = {
    {"adjacent codes join", "<p><code>a</code><code>b</code></p>", "p(`ab`)"},
    {"adjacent codes join across an element that writes nothing",
     "<p><code>a</code><span><code>b</code></span><b></b><code>c</code></p>", "p(`abc`)"},
    {"first code ends with a backtick", "<p><code>a`</code><code>b</code></p>", "p(`a\\`b`)"},
    {"second code starts with a backtick", "<p><code>a</code><code>``b</code></p>",
     "p(`a\\`\\`b`)"},
    {"backtick runs meet across the join", "<p><code>a`</code><code>`b</code> c</p>",
     "p(`a\\`\\`b` c)"},
    {"codes of backticks alone", "<p><code>`</code><code>`</code><code>``</code>x</p>",
     "p(`\\`\\`\\`\\``x)"},
    {"white space at the join kept as one space",
     "<p><code>a </code><code>b</code><code> </code><code>c</code></p>", "p(`a b c`)"},
    {"space between codes keeps them apart", "<p><code>a</code> <code>b</code></p>", "p(`a` `b`)"},
    {"codes in cells side by side stay apart",
     "<table><tr><td><code>a</code></td><td><code>b</code></td></tr></table>",
     "table[-,-](tr(td(`a`) td(`b`)))"},
    {"codes in adjacent headings stay apart", "<h2><code>a</code></h2><h2><code>b</code></h2>",
     "h2(`a`) h2(`b`)"},
    {"a code in emphasis beside a code outside it",
     "<p><em><code>a</code></em><code>b</code><em><code>c</code></em></p>", "p(*(`a`)`b`*(`c`))"},
    {"link's code joined into ]:", "<p><a href=\"u\"><code>a]</code><code>:</code></a></p>",
     "p(a[u](`a]:`))"},
    {"backtick in text after a code", "<p><code>a</code>`b</p>", "p(`a``b)"},
    {"backtick in text before a code", "<p>a`<code>b</code></p>", "p(a``b`)"},
};

// An emphasis right beside one of the same kind would have the closer of the first and the
// opener of the second run together into delimiters that a reader shows as text: it continues
// the first instead, as a reader sees them side by side.
const Case ADJACENT_EMPHASIS[] = {
    {"adjacent emphasis joins", "<p><em>a</em><em>b</em></p>", "p(*(ab))"},
    {"adjacent strong joins", "<p><strong>c</strong><b>d</b></p>", "p(**(cd))"},
    {"adjacent strikethrough joins", "<p><del>a</del><s>b</s> c</p>", "p(~(ab) c)"},
    {"joins across an element that writes nothing",
     "<p>x<em>a</em><span><em>b</em></span><i></i><em>c</em>y</p>", "p(x*(abc)y)"},
    {"codes inside join too", "<p><em><code>a</code></em><em><code>b</code></em></p>",
     "p(*(`ab`))"},
    {"nested emphasis joins whole", "<p><b><i>a</i></b><b><i>b</i></b></p>", "p(**(*(ab)))"},
    {"only the outer emphasis continues", "<p><b><i>a</i></b><b>c</b></p>", "p(**(*(a)c))"},
    {"punctuation at the join", "<p><em>a.</em><em>b</em> <em>c</em><em>.</em>d</p>",
     "p(*(a.b) *(c).d)"},
    {"punctuation before the inner closer that stays", "<p><b><i>a.</i></b><b>c</b></p>",
     "p(**(*(a).c))"},
    {"CJK punctuation at the join", "<p>真<strong>，真</strong><strong>，她</strong>她</p>",
     "p(真，**(真，她)她)"},
    {"space between emphasis keeps them apart", "<p><em>a</em> <em>b</em><em> c</em></p>",
     "p(*(a) *(b) *(c))"},
    {"emphasis in cells side by side stays apart",
     "<table><tr><td><em>a</em></td><td><em>b</em></td></tr></table>",
     "table[-,-](tr(td(*(a)) td(*(b))))"},
    {"emphasis in adjacent paragraphs stays apart", "<p><b>a</b></p><p><b>b</b></p>",
     "p(**(a)) p(**(b))"},
};

// Delimiters beside white space on their inner side do not open or close an emphasis, so the space
// has to move out: a, a bold " b ", then c reads "a **(b) c". An emphasis cannot span blocks
// either, so a bold around text, a div and text is opened anew in three paragraphs. In a tree,
// "abrb" is a, a hard break and b; the br that ends the paragraph leaves nothing. A link around
// two paragraphs keeps one destination and joins their texts with a space.
const Case INLINES[] = {
    {"emphasis, strong, strikethrough",
     "<p><em>a</em> <i>b</i> <strong>c</strong> <b>d</b> <del>e</del> <s>f</s> <strike>g</strike>"
     "</p>",
     "p(*(a) *(b) **(c) **(d) ~(e) ~(f) ~(g))"},
    {"nested emphasis", "<p><b>a <i>b</i> c</b></p>", "p(**(a *(b) c))"},
    {"emphasis around its whole strong content", "<p><b><i>x</i></b></p>", "p(**(*(x)))"},
    {"adjacent emphasis of different kinds", "<p><b>a</b><i>b</i><b>c</b></p>",
     "p(**(a)*(b)**(c))"},
    {"white space inside emphasis moves out", "<p>a<b> b </b>c</p>", "p(a **(b) c)"},
    {"empty emphasis dropped", "<p>a<b> </b>b</p>", "p(a b)"},
    {"emphasis across blocks", "<b>a<div>b</div>c</b>", "p(**(a)) p(**(b)) p(**(c))"},
    {"links with titles", "<p><a href=\"http://x.org/a\" title=\"T &quot;q&quot;\">l</a></p>",
     "p(a[http://x.org/a|T \"q\"](l))"},
    {"link destinations with spaces or parentheses",
     "<p><a href=\"a b\">x</a> <a href=\"f(1)\">y</a></p>", "p(a[a b](x) a[f(1)](y))"},
    {"images with titles", "<p><img src=\"a.png\" alt=\"A [b]\" title=\"t\"></p>",
     "p(img[a.png|t](A [b]))"},
    {"lazy image sources win over placeholders",
     "<p><img data-src=\"1.png\"><img src=\"data:image/gif;base64,R0\" data-original=\"2.png\">"
     "<img src=\"/img/placeholder.png\" data-actualsrc=\"3.png\"></p>",
     "p(img[1.png]()img[2.png]()img[3.png]())"},
    {"a source that only looks like a placeholder kept when nothing else is named",
     "<p><img src=\"/img/lazyload.png\"><img src=\"blank.gif\" data-src=\"\"></p>",
     "p(img[/img/lazyload.png]()img[blank.gif]())"},
    {"noscript copies dropped",
     "<p><img data-src=\"a.png\"><noscript><img src=\"a.png\">"
     "</noscript></p>",
     "p(img[a.png]())"},
    {"br is a hard break", "<p>a<br>b<br></p>", "p(abrb)"},
    {"sup sub kbd stay HTML", "<p>x<sup>2</sup>y<sub>i</sub><kbd>K</kbd></p>",
     "p(x<sup>2</sup>y<sub>i</sub><kbd>K</kbd>)"},
    {"link around blocks flattened", "<a href=\"u\"><div><p>a</p><p>b</p></div></a>",
     "p(a[u](a b))"},
    // The "]" in the code would close the link's "[" as the label of a link reference
    // definition, which only a paragraph's first line can hold.
    {"code holding ]: at the start of a paragraph's link",
     "<p><a href=\"u\"><code>_]:x</code></a></p>", "p(a[u](`_]:x`))"},
    {"code holding ]: with a title after it", "<p><a href=\"u\"><code>a]:b 'c'</code></a></p>",
     "p(a[u](`a]:b 'c'`))"},
    {"code holding ]: at the start of a list item's link",
     "<ul><li><a href=\"(u)\"><code>a]:b</code> c</a></li></ul>", "ul(li(p(a[(u)](`a]:b` c))))"},
    {"code holding ]: at the start of a quoted link",
     "<blockquote><a href=\"u\"><code>.]:。</code></a></blockquote>", "q(p(a[u](`.]:。`)))"},
};

// The image a reader of the page sees, where scripts load it late or the page offers several.
const Case LAZY_IMAGES[] = {
    {"WordPress's data-lazy-src",
     "<img src=\"data:image/svg+xml,%3Csvg%3E\" data-lazy-src=\"a.jpg\">", "p(img[a.jpg]())"},
    {"a lazy address wins over a src that looks real",
     "<img src=\"/img/loading.gif\" data-original=\"real.jpg\">"
     "<img src=\"small.jpg\" data-src=\"large.jpg\">",
     "p(img[real.jpg]()img[large.jpg]())"},
    {"largest of a lazy source set, by width",
     "<img src=\"data:image/gif;base64,R0\" data-srcset=\"s.jpg 480w, l.jpg 1200w, m.jpg 800w\">",
     "p(img[l.jpg]())"},
    {"largest of srcset behind a placeholder, by density",
     "<img src=\"data:image/gif;base64,R0\" srcset=\"a.jpg, c.jpg 3x, b.jpg 2x\">",
     "p(img[c.jpg]())"},
    {"a real src wins over srcset", "<img src=\"a.jpg\" srcset=\"b.jpg 2x\">", "p(img[a.jpg]())"},
    {"inline data candidates and commas in addresses",
     "<img srcset=\"data:image/png;base64,AA 9x,x,1.jpg 100w, y,2.jpg 200w\">",
     "p(img[y,2.jpg]())"},
    {"a picture's source behind a placeholder img",
     "<picture><source type=\"image/webp\" data-srcset=\"p.webp 1x, q.webp 2x\">"
     "<source srcset=\"r.jpg\"><img src=\"data:image/gif;base64,R0\"></picture>"
     "<picture><source srcset=\"s.jpg\"><img src=\"t.jpg\"></picture>"
     "<img src=\"data:image/gif;base64,R0\" alt=\"none\">",
     "p(img[q.webp]()img[t.jpg]()img[data:image/gif;base64,R0](none))"},
};

// The literal holding \xC2\xA0 is split in two because a hex escape takes in all hex digits that
// follow, and the next character is a "c". The cases with punctuation rest on the flanking rule:
// in "**真，**她" the closer stands after punctuation and before a letter, so it cannot close, and
// the comma is expected outside the strong. A strong of "!" alone between letters has nothing left
// to keep inside if the mark moves out, so there the tree demands that it stays.
const Case TEXT[] = {
    {"white space collapsed, entities decoded", "<p>  a \n\t b&nbsp;c &amp; &lt;d&gt; &#x4e2d;</p>",
     "p(a b\xC2\xA0"
     "c & <d> \xE4\xB8\xAD)"},
    {"markup characters escaped", "<p>\\ * _ [x] &lt;a&gt; & ` ~~s~~ *not*</p>",
     "p(\\ * _ [x] <a> & ` ~~s~~ *not*)"},
    {"line starts escaped", "<p>1. a<br>2) b<br>- c<br>+ d<br># e<br>&gt; f<br>= g</p>",
     "p(1. abr2) bbr- cbr+ dbr# ebr> fbr= g)"},
    {"heading keeps its hashes", "<h2>C# #1 #</h2>", "h2(C# #1 #)"},
    {"CJK punctuation inside strong before a letter", "<p><strong>真，</strong>她</p>",
     "p(**(真)，她)"},
    {"CJK punctuation inside strong after a letter", "<p>她<strong>，真</strong></p>",
     "p(她，**(真))"},
    {"quotes inside emphasis between letters", "<p>a<b>\"q\"</b>b</p>", "p(a\"**(q)\"b)"},
    {"strong of punctuation only between letters", "<p>a<b>!</b>b</p>", "p(a**(!)b)"},
    {"emphasis before a link between letters", "<p>a<b><a href=\"u\">l</a></b>b</p>",
     "p(a**(a[u](l))b)"},
};

// Addresses in text, which a GitHub reader links by itself: read back as links to the very
// address, with nothing of the text around them taken in.
const Case BARE_ADDRESSES[] = {
    {"address with underscores", "<p>see http://example.com/a_b_c.html</p>",
     "p(see a[http://example.com/a_b_c.html](http://example.com/a_b_c.html))"},
    {"markup characters inside an address", "<p>https://x.org/*a*/[b]/`c`~d~?q=1&amp;r=$2#f_g</p>",
     "p(a[https://x.org/*a*/[b]/`c`~d~?q=1&r=$2#f_g](https://x.org/*a*/[b]/`c`~d~?q=1&r=$2#f_g))"},
    {"sentence punctuation and an unbalanced parenthesis left out",
     "<p>(see http://x.org/a_(b)). Or http://x.org/c_d, or ftp://x.org/e_f!</p>",
     "p((see a[http://x.org/a_(b)](http://x.org/a_(b))). Or a[http://x.org/c_d](http://x.org/c_d), "
     "or a[ftp://x.org/e_f](ftp://x.org/e_f)!)"},
    {"www host", "<p>at www.x.org/a_b_c.</p>", "p(at a[http://www.x.org/a_b_c](www.x.org/a_b_c).)"},
    {"e-mail addresses", "<p>mail a_b.c@x-y.org. or <b>d_e@x.org</b></p>",
     "p(mail a[mailto:a_b.c@x-y.org](a_b.c@x-y.org). or **(a[mailto:d_e@x.org](d_e@x.org)))"},
    {"address in a heading and a cell",
     "<h2>http://x.org/a_b</h2><table><tr><td>www.x.org/c_d</td></tr></table>",
     "h2(a[http://x.org/a_b](http://x.org/a_b)) table[-](tr(td(a[http://www.x.org/c_d](www.x.org/"
     "c_d))))"},
    {"no link inside a link's text", "<p><a href=\"u\">see http://x.org/a_b</a></p>",
     "p(a[u](see http://x.org/a_b))"},
    {"what only looks like an address stays text", "<p>xhttp://a_b http:// a@b x:y_z</p>",
     "p(xhttp://a_b http:// a@b x:y_z)"},
    // Linked by this reader and not by others: its text is the address either way.
    {"an underscore in an e-mail host", "<p>a@b_c.org</p>", "p(a[mailto:a@b_c.org](a@b_c.org))"},
};

// Characters escaped only where a reader would otherwise see something else.
const Case NEEDED_ESCAPES[] = {
    {"dollars that could make a formula", "<p>Set PATH to $HOME/bin:$PATH, $5 and $$x$$</p>",
     "p(Set PATH to $HOME/bin:$PATH, $5 and $$x$$)"},
    {"underscores inside words and beside punctuation",
     "<p>snake_case_name _a_ b_ _c 中_文 a_。 x__y</p>",
     "p(snake_case_name _a_ b_ _c 中_文 a_。 x__y)"},
    {"ampersands, and what would be a character reference",
     "<p>AT&amp;T C &amp; C++ &amp;amp; &amp;#35; &amp;x</p>", "p(AT&T C & C++ &amp; &#35; &x)"},
    {"an ampersand whose name goes on in the next text",
     "<p>&amp;<span>amp;</span> &amp;<b>amp;</b></p>", "p(&amp; &**(amp;))"},
    {"hashes in a heading", "<h2>C# &amp; C++ #</h2><h3>#1 ## x</h3><h4>a <i>#</i></h4>",
     "h2(C# & C++ #) h3(#1 ## x) h4(a *(#))"},
    {"hashes at the start of a line", "<p># a</p><p>#tag</p><p>##</p><p>x<br>### y</p>",
     "p(# a) p(#tag) p(##) p(xbr### y)"},
};

// Line breaks in a row: a paragraph break, as a reader sees the gap.
const Case LINE_BREAKS[] = {
    {"two breaks part paragraphs", "<p>a<br><br>b</p>", "p(a) p(b)"},
    {"three breaks and white space between", "<p>a<br> <br>\n<br>b<br>c</p>", "p(a) p(bbrc)"},
    {"emphasis goes on in the next paragraph", "<p><b>a<br><br>b</b></p>", "p(**(a)) p(**(b))"},
    {"in a list item", "<ul><li>a<br><br>b</li></ul>", "ul(li(p(a) p(b)))"},
    {"in a quote before an image", "<blockquote>a<br><br><img src=\"i.png\"></blockquote>",
     "q(p(a) p(img[i.png]()))"},
    {"a cell keeps its breaks", "<table><tr><td>a<br><br>b</td></tr></table>",
     "table[-](tr(td(a<br><br>b)))"},
};

// The pieces around a dropped element must join without a gap, so a and b with five hidden things
// between them read "ab". The display style is matched whatever its case and the spaces around its
// colon, and even when it follows another property.
const Case DROPPED[] = {
    {"script style comments hidden",
     "<p>a<script>x()</script><style>p{}</style><!-- c --><span hidden>h</span>"
     "<span style=\"color:red; DISPLAY : none\">n</span>b</p>",
     "p(ab)"},
    {"head and title dropped", "<html><head><title>T</title></head><body><p>a</p></body></html>",
     "p(a)"},
};

// The reader knows no formulas, so the dollars show up in the tree as ordinary text, and the line
// ends inside a display formula as spaces: "$$", the formula and "$$" on three lines read "$$ z
// $$". In the second case the data-tex value ends in two backslashes once the C++ escapes are
// undone; they mark a display formula and are not part of the output. Pages often carry a rendered
// copy beside the source, so x_1 must come out once, without the x1 next to it.
const Case MATH[] = {
    {"Zhihu formulas", "<p>a <span class=\"ztext-math\" data-tex=\"x^2\">x2</span> b</p>",
     "p(a $x^2$ b)"},
    {"Zhihu display formula",
     "<p><span class=\"ztext-math\" data-tex=\"\\sum_i x\\\\\">s</span></p>", "p($$ \\sum_i x $$)"},
    {"KaTeX from its annotation, rendered copy left out",
     "<p>a <span class=\"katex\"><span class=\"katex-mathml\"><math><semantics><mi>x</mi>"
     "<annotation encoding=\"application/x-tex\">x_1</annotation></semantics></math></span>"
     "<span class=\"katex-html\">x1</span></span> b</p>",
     "p(a $x_1$ b)"},
    {"MathJax scripts, rendered copies left out",
     "<p>a <span class=\"MathJax_Preview\">x</span><span class=\"MathJax\">x</span>"
     "<script type=\"math/tex\">y</script> b</p>"
     "<div class=\"MathJax_Display\">z</div><script type=\"math/tex; mode=display\">z</script>",
     "p(a $y$ b) p($$ z $$)"},
};

// Empty because the cases share no state. All the Case tables run through this one fixture, so a
// further TEST_P on it would run over every row of every table instantiated below.
class GfmCases : public testing::TestWithParam<Case> {};

// Runs once for each row, as a test of its own, so one wrong row neither hides nor stops the
// others.
TEST_P(GfmCases, ReadBackAsTheTree) {
    // Converted without options, so there is no base address and references are expected back just
    // as the HTML had them, such as "u" or "f(1)".
    const std::string markdown = quorvel::to_gfm(GetParam().html);
    // One side is a std::string, so this compares contents and not pointers. The Markdown is added
    // to the message because two trees alone do not tell whether an escape, a fence or a blank
    // line made the difference.
    EXPECT_EQ(read_back(markdown), GetParam().tree) << "Markdown:\n" << markdown;
}

// googletest accepts only letters, digits and underscores in a parameterised test's name and wants
// each name to be unique in its suite. The labels hold spaces and punctuation, so they cannot
// serve.
const auto name_by_index = [](const testing::TestParamInfo<Case>& info) {
    // The index counts from 0 within one table, so "nested blockquotes", the third row of BLOCKS,
    // is case2. A row put in the middle renames all those after it, which matters to anyone who
    // filters by name.
    return "case" + std::to_string(info.index);
};
// A table runs only through a line like this one, so a new array of cases needs its own. The first
// argument becomes the prefix of the test names and must differ from the others on this fixture:
// the first row here is Blocks/GfmCases.ReadBackAsTheTree/case0.
INSTANTIATE_TEST_SUITE_P(Blocks, GfmCases, testing::ValuesIn(BLOCKS), name_by_index);
// One table can be run alone by its prefix, for example with --gtest_filter=Tables/GfmCases.*
INSTANTIATE_TEST_SUITE_P(Tables, GfmCases, testing::ValuesIn(TABLES), name_by_index);
INSTANTIATE_TEST_SUITE_P(Code, GfmCases, testing::ValuesIn(CODE), name_by_index);
// Worked through for codes a and b: written apart they would give "`a``b`", where the double run
// does not match the single opener, so a reader sees one code holding a, two backticks and b. The
// tree would then show two escaped backticks instead of the expected `ab`.
INSTANTIATE_TEST_SUITE_P(AdjacentCodes, GfmCases, testing::ValuesIn(ADJACENT_CODES), name_by_index);
// Worked through for emphases a and b: "*a**b*" reads as one emphasis whose text holds a literal
// "**", while the expected tree is *(ab). Emphases of different kinds side by side are covered by
// INLINES, where they must stay apart.
INSTANTIATE_TEST_SUITE_P(AdjacentEmphasis, GfmCases, testing::ValuesIn(ADJACENT_EMPHASIS),
                         name_by_index);
INSTANTIATE_TEST_SUITE_P(Inlines, GfmCases, testing::ValuesIn(INLINES), name_by_index);
// In a source set the largest descriptor wins: of 480w, 1200w and 800w the second, and an entry
// without a descriptor loses to 3x and 2x. A comma ends an entry only after the white space that
// ends its address, so "y,2.jpg 200w" is one entry. The inline data entry is passed over although
// it claims 9x.
INSTANTIATE_TEST_SUITE_P(LazyImages, GfmCases, testing::ValuesIn(LAZY_IMAGES), name_by_index);
INSTANTIATE_TEST_SUITE_P(Text, GfmCases, testing::ValuesIn(TEXT), name_by_index);
INSTANTIATE_TEST_SUITE_P(BareAddresses, GfmCases, testing::ValuesIn(BARE_ADDRESSES), name_by_index);
// What follows a character decides about its escape, even across elements. An ampersand followed
// by a span with "amp;" would form a character reference in the output, since the span writes
// nothing between them; before a bold the delimiters part the two.
INSTANTIATE_TEST_SUITE_P(NeededEscapes, GfmCases, testing::ValuesIn(NEEDED_ESCAPES), name_by_index);
// Three breaks with white space between them still make one paragraph break, and a single one
// stays a hard break: p(a) p(bbrc). A table row is one line of Markdown and cannot hold
// paragraphs, so a cell keeps both breaks as raw tags.
INSTANTIATE_TEST_SUITE_P(LineBreaks, GfmCases, testing::ValuesIn(LINE_BREAKS), name_by_index);
INSTANTIATE_TEST_SUITE_P(Dropped, GfmCases, testing::ValuesIn(DROPPED), name_by_index);
INSTANTIATE_TEST_SUITE_P(Math, GfmCases, testing::ValuesIn(MATH), name_by_index);

// Where the form of the Markdown is the point, not only what a reader makes of it.
struct Exact {
    // A label for the results, as in Case, and not part of the comparison.
    const char* what;
    // Converted without options, like the HTML of a Case.
    const char* html;
    // The complete output, including the single line end that closes a document with content. An
    // empty document has not even that.
    const char* markdown;
};

// A separate overload is needed because Exact and Case are unrelated types. It too has to stay in
// the namespace of its type to be found.
void PrintTo(const Exact& c, std::ostream* out) {
    *out << c.what;
}

// Some lengths worked out: a run of four backticks inside needs a fence of five, a run of three
// needs four, and a code that starts with one backtick gets two as delimiters plus a space on both
// sides, which a reader strips again. The blank line inside the display formula is left out, so
// that the formula does not fall into two paragraphs. The www address is written as a full link
// because an address in angle brackets needs a scheme. In "\##" one backslash is enough, as the
// line then no longer starts with a hash.
const Exact EXACT[] = {
    {"fence longer than any backtick run inside", "<pre>a ```` b</pre>",
     "`````\na ```` b\n`````\n"},
    {"inline code padded when it starts with a backtick", "<code>`x</code>", "`` `x ``\n"},
    {"adjacent codes written as one", "<code>a</code><code>b</code>", "`ab`\n"},
    {"one blank line between blocks, one line end at the end", "<p>a</p>\n\n<p>b</p>\n",
     "a\n\nb\n"},
    {"bracketed destination", "<a href=\"a b\">x</a>", "[x](<a b>)\n"},
    {"display formula as its own block",
     "<body><script type=\"math/tex; mode=display\">a\n\nb</script>", "$$\na\nb\n$$\n"},
    {"code table as a fence with the figure's language, longer than the backticks inside",
     "<figure class=\"highlight md\"><table><tr><td class=\"gutter\"><pre>1</pre></td>"
     "<td class=\"code\"><pre><span class=\"line\">```</span><br></pre></td></tr></table>"
     "</figure>",
     "````md\n```\n````\n"},
    {"nothing at all for an empty document", "<div> </div>", ""},
    // The tree cannot show an escape that changes nothing: the Markdown itself must not hold it.
    {"no escape where a reader sees the character anyway",
     "<h2>C# &amp; C++</h2><p>snake_case_name AT&amp;T #tag x.y:z a@b</p>",
     "## C# & C++\n\nsnake_case_name AT&T #tag x.y:z a@b\n"},
    {"escapes where a reader would see markup", "<h2>C #</h2><p>_a_ $x$ &amp;amp; #</p><p>##</p>",
     "## C \\#\n\n\\_a\\_ \\$x\\$ \\&amp; #\n\n\\##\n"},
    {"addresses written without escapes inside", "<p>http://x.org/a_b. www.x.org/c_d a_b@x.org</p>",
     "<http://x.org/a_b>. [www.x.org/c\\_d](http://www.x.org/c_d) <a_b@x.org>\n"},
    {"no line holds a lone backslash", "<p>a<br><br>b<br>c</p>", "a\n\nb\\\nc\n"},
    {"no line wrapping",
     "<p>aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm "
     "nnnn oooo pppp qqqq rrrr</p>",
     "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo pppp qqqq "
     "rrrr\n"},
};

// A fixture of its own because TestWithParam is bound to one parameter type.
class GfmExact : public testing::TestWithParam<Exact> {};

// No reader takes part here. A change of form that reads the same, such as a longer fence or a
// needless backslash, passes the tree tests and fails this one.
TEST_P(GfmExact, WritesExactly) {
    // The whole output is compared, so a missing or doubled line end at its end fails too.
    EXPECT_EQ(quorvel::to_gfm(GetParam().html), GetParam().markdown);
}

// name_by_index takes the parameter info of a Case and does not fit Exact, hence a second function
// that names the tests in the same way.
INSTANTIATE_TEST_SUITE_P(Forms, GfmExact, testing::ValuesIn(EXACT),
                         [](const testing::TestParamInfo<Exact>& info) {
                             // Counts from 0, so the row about adjacent codes is case2.
                             return "case" + std::to_string(info.index);
                         });

// Relative references are resolved against the page's address by the usual URL rules, for images
// and links alike. All rows run in one test, so each expectation names its reference on failure.
TEST(Gfm, BaseAddressResolvesLinksAndImages) {
    // The base has a directory, a file name, a query and a fragment, so that the rows can show
    // which of them a reference keeps and which it replaces. Designated initialisers must follow
    // the order in which the members are declared. The image callback is left empty, and the
    // resolved addresses are then expected unchanged.
    const quorvel::GfmOptions options{.base_url = "https://x.org/a/b/page.html?q=1#f",
                                      .image_address = {}};
    // Local to this test, as a row here is put into two different pieces of HTML and not tied to
    // one tree.
    struct Resolution {
        // Placed unescaped between double quotes in an attribute, so a row must not hold a double
        // quote, and an ampersand would be read as HTML.
        const char* reference;
        // The absolute address, which is set into both expected trees as it stands.
        const char* resolved;
    };
    // The file name goes before a relative path is added: the base directory is /a/b/, so "c.png"
    // gives /a/b/c.png, "../c.png" climbs to /a/c.png, and in "./d/../e.png" the d cancels out.
    // "?p=2" keeps the path and replaces the query, while "#top" keeps the query too and replaces
    // only the fragment. "//cdn.org/x.png" takes over just the scheme, and an address with a
    // scheme of its own is left alone.
    const Resolution resolutions[] = {
        {"c.png", "https://x.org/a/b/c.png"},
        {"../c.png", "https://x.org/a/c.png"},
        {"./d/../e.png", "https://x.org/a/b/e.png"},
        {"/root.png", "https://x.org/root.png"},
        {"//cdn.org/x.png", "https://cdn.org/x.png"},
        {"?p=2", "https://x.org/a/b/page.html?p=2"},
        {"#top", "https://x.org/a/b/page.html?q=1#top"},
        {"http://other.org/y", "http://other.org/y"},
    };
    // EXPECT_EQ does not end the test, so one run reports all the rows that fail.
    for (const Resolution& r : resolutions) {
        EXPECT_EQ(
            read_back(quorvel::to_gfm(std::string("<img src=\"") + r.reference + "\">", options)),
            std::string("p(img[") + r.resolved + "]())")
            << r.reference;
        // The same reference as a link, so that links and images cannot drift apart in how they
        // resolve. The text "l" is fixed because only the destination is of interest.
        EXPECT_EQ(read_back(quorvel::to_gfm(std::string("<a href=\"") + r.reference + "\">l</a>",
                                            options)),
                  std::string("p(a[") + r.resolved + "](l))")
            << r.reference;
    }
}

// The callback may give an image another address, for instance that of a downloaded copy, or
// decline. One image goes each way here.
TEST(Gfm, ImageAddressesReplacedByTheCaller) {
    // Filled in member by member because the callback is longer than an initialiser would read
    // well with.
    quorvel::GfmOptions options;
    // Needed for what the callback compares with: both images have relative addresses in the HTML.
    options.base_url = "https://x.org/";
    options.image_address = [](std::string_view address) -> std::optional<std::string> {
        if (address == "https://x.org/kept.png") {
            // The image then keeps its resolved address and does not fall back to the relative
            // one, as the second half of the expected tree shows.
            return std::nullopt;
        }
        return "images/" + std::string(address.substr(address.rfind('/') + 1));
    };
    // The replacement is written as returned: "images/one.png" stays relative and is not resolved
    // against the base a second time. The alt text "1" is untouched by the change of address.
    EXPECT_EQ(read_back(quorvel::to_gfm("<img src=\"/a/one.png\" alt=\"1\"><img src=\"kept.png\">",
                                        options)),
              "p(img[images/one.png](1)img[https://x.org/kept.png]())");
}

// libxml2 hands a text over in pieces, one ending at each character reference: the escapes and
// the addresses are those of the text as one.
TEST(Gfm, TextInPiecesWrittenAsTheWholeText) {
    // Each cut falls where a decision taken too early would go wrong: the address would end at
    // "a=1", the underscore of "a_" would seem to end a word and be escaped, and the last
    // ampersand would look harmless before the "amp;" that makes it a character reference.
    const std::string_view pieces[] = {
        "see https://x.org/?a=1", "&", "b=2 AT", "&", "T a_", "b &", "amp;"};
    // Gets the text in seven calls, the other writer in one. They are separate objects, as a
    // writer gathers one document up to finish().
    quorvel::GfmWriter in_pieces;
    quorvel::GfmWriter whole;
    std::string text;
    // Both writers get the same calls around the text, so any difference in the output can come
    // only from how the text was cut.
    for (quorvel::GfmWriter* writer : {&in_pieces, &whole}) {
        writer->start_element("p", {});
    }
    // No other call comes between the pieces, so they form one stretch of text within the
    // paragraph.
    for (const std::string_view piece : pieces) {
        // Marked as decoded, so the ampersands are characters of the text and not the start of
        // HTML references. The final "&amp;" is therefore five characters that a reader has to see
        // as such.
        in_pieces.text(piece, quorvel::TextKind::decoded);
        // The whole text is built from the same pieces, so the two inputs cannot drift apart when
        // a piece is changed.
        text += piece;
    }
    whole.text(text, quorvel::TextKind::decoded);
    // The paragraph is closed on both writers before their output is taken.
    for (quorvel::GfmWriter* writer : {&in_pieces, &whole}) {
        writer->end_element("p");
    }
    // Kept in a variable because two checks use the result, and finish() is called once on each
    // writer.
    const std::string markdown = in_pieces.finish();
    // Compares the Markdown itself, so even an escape that a reader would not notice counts as a
    // difference.
    EXPECT_EQ(markdown, whole.finish());
    // Equal outputs could still both be wrong, so the tree is checked as well: one link holding
    // both query parts, plain "AT&T" and "a_b", and a literal "&amp;" at the end.
    EXPECT_EQ(read_back(markdown),
              "p(see a[https://x.org/?a=1&b=2](https://x.org/?a=1&b=2) AT&T a_b &amp;)");
}

// Bad input is expected to end the conversion with an exception, so a caller gets no Markdown at
// all in place of a partly converted text.
TEST(Gfm, RefusesInvalidUtf8LikeTheDefaultConverter) {
    // The byte 0xFF occurs nowhere in valid UTF-8, so it is wrong whatever stands around it. The
    // "<" after it is no hex digit, so the escape ends where it should and the literal needs no
    // split.
    EXPECT_THROW(quorvel::to_gfm("<p>a\xFF</p>"), quorvel::InvalidUtf8);
}

}  // namespace

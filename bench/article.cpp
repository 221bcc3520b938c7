// The realistic article of the corpus: the kind of body markup that the article saver hands to the
// converter, with text that mixes English and Chinese as technical blog posts do.
#include <array>
#include <cctype>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "corpus.hpp"

namespace quorvel_bench {

namespace {

// This list and the Chinese one hold the full 64 entries they declare; fewer would leave empty
// views at the end for pick() to return. The words have no markup characters, since they go into
// text and attributes unescaped.
constexpr std::array<std::string_view, 64> ENGLISH_WORDS{
    "the",      "a",       "of",     "to",        "and",       "in",      "is",      "for",
    "with",     "that",    "this",   "we",        "can",       "when",    "each",    "from",
    "not",      "only",    "every",  "after",     "before",    "data",    "system",  "memory",
    "thread",   "buffer",  "server", "request",   "cache",     "pattern", "parser",  "compiler",
    "function", "value",   "table",  "file",      "stream",    "network", "process", "result",
    "error",    "library", "runs",   "returns",   "allocates", "reads",   "writes",  "converts",
    "matches",  "builds",  "fast",   "small",     "large",     "simple",  "correct", "shared",
    "another",  "first",   "last",   "important", "easily",    "quickly", "again",   "still",
};

constexpr std::array<std::string_view, 64> CHINESE_WORDS{
    "数据", "系统", "内存", "线程", "缓冲区", "服务器", "请求", "缓存", "模式", "解析器", "编译",
    "函数", "变量", "配置", "文件", "性能",   "优化",   "测试", "程序", "代码", "网络",   "接口",
    "实现", "问题", "方法", "结果", "错误",   "我们",   "可以", "使用", "这个", "一个",   "因为",
    "所以", "但是", "如果", "然后", "需要",   "通过",   "进行", "已经", "没有", "的",     "了",
    "是",   "在",   "和",   "就",   "也",     "都",     "很",   "更",   "非常", "简单",   "复杂",
    "快速", "重要", "部分", "时候", "之后",   "处理",   "读取", "写入", "转换",
};

// Technical terms that Chinese text keeps in Latin letters, set off by spaces.
constexpr std::array<std::string_view, 12> TERMS{
    "CMake", "Linux", "HTTP", "JSON",   "Python", "C++",
    "GPU",   "API",   "Git",  "Docker", "Redis",  "TCP",
};

struct Markup {
    std::string_view open;
    std::string_view close;
};

// Inline elements that wrap a word; links and images are written apart, with their addresses.
constexpr std::array<Markup, 8> INLINE_MARKUP{{
    {"<b>", "</b>"},
    {"<i>", "</i>"},
    {"<em>", "</em>"},
    {"<strong>", "</strong>"},
    {"<del>", "</del>"},
    {"<code>", "</code>"},
    {"<span class=\"highlight\">", "</span>"},
    {"<span>", "</span>"},
}};

// The engine's sequence is fixed by the standard but the standard distributions are not, so the
// draws are made here to keep the corpus the same on every platform.
class Random {
  public:
    explicit Random(std::uint32_t seed) : engine_(seed) {}

    // Each call uses up one number of the engine, so an added or removed draw changes what is
    // written after it. bound must not be 0.
    std::size_t below(std::size_t bound) { return engine_() % bound; }
    // Both ends are included: between(5, 12) is 5 + below(8). low must not exceed high, or the
    // unsigned difference wraps.
    std::size_t between(std::size_t low, std::size_t high) { return low + below(high - low + 1); }
    // percent(30) is true for the draws 0 to 29.
    bool percent(std::size_t chance) { return below(100) < chance; }

    template <std::size_t N>
    std::string_view pick(const std::array<std::string_view, N>& words) {
        return words[below(N)];
    }

  private:
    std::mt19937 engine_;
};

// Builds one article by appending to out_, from write() through section() and block() down to
// sentences and words. A method closes the tags it opens before it returns, so blocks can follow
// one another in any order. random_ is shared too, so the order of calls decides the text.
class ArticleWriter {
  public:
    explicit ArticleWriter(std::uint32_t seed) : random_(seed) {}

    // min_bytes is checked only between sections, so the result can run past it by most of a
    // section and the closing tag; 0 gives the title alone. out_ is moved out at the end, so a
    // writer serves one call.
    std::string write(std::size_t min_bytes) {
        out_ += "<div class=\"article\">\n<h1 class=\"article-title\">";
        phrase();
        out_ += "</h1>\n";
        while (out_.size() < min_bytes) {
            section();
        }
        out_ += "</div>\n";
        return std::move(out_);
    }

  private:
    void section() {
        out_ += "<div class=\"section\" id=\"s";
        // Counted up before the heading is written, so that ids within the section agree: the
        // first has "s1" and "heading-1".
        out_ += std::to_string(++sections_);
        out_ += "\">\n";
        heading(2);
        for (std::size_t blocks = random_.between(5, 12); blocks > 0; --blocks) {
            block();
        }
        out_ += "</div>\n";
        // This rule stands between sections, outside the div, unlike one that block() writes.
        if (random_.percent(30)) {
            out_ += "<hr/>\n";
        }
    }

    void block() {
        // One draw picks the block, and the bounds are running totals: of 100 draws, 50 give
        // paragraphs, 12 lists, 10 code blocks, 7 tables, 8 quotations, 10 headings (h3 to h6,
        // below the section's h2) and 3 rules.
        const std::size_t draw = random_.below(100);
        if (draw < 50) {
            paragraph();
        } else if (draw < 62) {
            list();
        } else if (draw < 72) {
            code_block();
        } else if (draw < 79) {
            table();
        } else if (draw < 87) {
            quotation();
        } else if (draw < 97) {
            heading(random_.between(3, 6));
        } else {
            out_ += "<hr/>\n";
        }
    }

    void heading(std::size_t level) {
        const std::string level_digit = std::to_string(level);
        out_ += "<h";
        out_ += level_digit;
        const std::size_t attributes = random_.below(3);
        if (attributes == 1) {
            out_ += " id=\"heading-";
            // The section's number, not the heading's own: any heading of section 3 that draws an
            // id gets "heading-3".
            out_ += std::to_string(sections_);
            out_ += "\"";
        } else if (attributes == 2) {
            out_ += " class=\"title\"";
        }
        out_ += ">";
        phrase();
        out_ += "</h";
        out_ += level_digit;
        out_ += ">\n";
    }

    void paragraph() {
        out_ += random_.percent(30) ? "<p class=\"content\">" : "<p>";
        sentences(random_.between(2, 6));
        out_ += "</p>\n";
    }

    void list() {
        const bool ordered = random_.percent(40);
        // The second draw is made only for unordered lists, which gives 40 in 100 ordered, 30 with
        // a class and 30 plain.
        out_ += ordered ? "<ol>\n" : (random_.percent(50) ? "<ul class=\"list\">\n" : "<ul>\n");
        for (std::size_t items = random_.between(3, 7); items > 0; --items) {
            out_ += "<li>";
            sentences(1);
            out_ += "</li>\n";
        }
        out_ += ordered ? "</ol>\n" : "</ul>\n";
    }

    void code_block() {
        out_ += random_.percent(70) ? "<pre><code class=\"language-cpp\">" : "<pre><code>";
        for (std::size_t lines = random_.between(5, 25); lines > 0; --lines) {
            code_line();
            // Inside pre a line break is content, and the last line has one too.
            out_ += "\n";
        }
        out_ += "</code></pre>\n";
    }

    // Code as an article's markup holds it, the characters of markup written as references. In
    // the templates "@" stands for an identifier, "#" for a number and "~" for a Chinese comment.
    void code_line() {
        static constexpr std::array<std::string_view, 7> TEMPLATES{
            "    int @ = @(@, #);",
            "    if (@ &lt; #) {",
            "        return @-&gt;@();",
            "    // ~",
            "    std::vector&lt;std::string&gt; @;",
            "    for (const auto&amp; @ : @) {",
            "    std::printf(\"%d\\n\", @);",
        };
        // Each placeholder draws anew, so "int @ = @(@, #);" can become "int cache_3 =
        // table_0(value_7, 412);". Other characters are copied as they are, references included.
        for (const char c : random_.pick(TEMPLATES)) {
            if (c == '@') {
                out_ += random_.pick(ENGLISH_WORDS);
                // The underscore and digit keep words such as "for" and "this" from standing as
                // C++ keywords.
                out_ += '_';
                out_ += std::to_string(random_.below(10));
            } else if (c == '#') {
                out_ += std::to_string(random_.below(1000));
            } else if (c == '~') {
                words(random_.between(3, 8), true);
            } else {
                out_ += c;
            }
        }
    }

    void table() {
        // Drawn once, so that the header and the rows have the same number of cells.
        const std::size_t columns = random_.between(2, 5);
        out_ += "<table class=\"data\">\n<thead>\n<tr>";
        for (std::size_t column = 0; column < columns; ++column) {
            out_ += "<th>";
            words(random_.between(1, 2), random_.percent(50));
            out_ += "</th>";
        }
        out_ += "</tr>\n</thead>\n<tbody>\n";
        for (std::size_t rows = random_.between(3, 10); rows > 0; --rows) {
            // Some pages put every cell on a line of its own.
            const std::string_view between_cells = random_.percent(30) ? "\n  " : "";
            out_ += "<tr>";
            for (std::size_t column = 0; column < columns; ++column) {
                // Written before each cell, and matched by a break before the closing row tag. The
                // layout is drawn for each row, so one table can mix both.
                out_ += between_cells;
                out_ += "<td>";
                if (random_.percent(40)) {
                    out_ += std::to_string(random_.below(100'000));
                } else {
                    words(random_.between(1, 3), random_.percent(50));
                }
                out_ += "</td>";
            }
            out_ += between_cells.empty() ? "</tr>\n" : "\n</tr>\n";
        }
        out_ += "</tbody>\n</table>\n";
    }

    // Half the quotations wrap their text in a paragraph and half hold it bare, so the converter
    // meets both forms.
    void quotation() {
        if (random_.percent(50)) {
            out_ += "<blockquote>\n<p>";
            sentences(random_.between(1, 3));
            out_ += "</p>\n</blockquote>\n";
        } else {
            out_ += "<blockquote>";
            sentences(random_.between(1, 3));
            out_ += "</blockquote>\n";
        }
    }

    // A heading's text: a few words without markup.
    void phrase() { words(random_.between(2, 6), random_.percent(55)); }

    void sentences(std::size_t count) {
        for (; count > 0; --count) {
            sentence();
        }
    }

    void sentence() {
        const bool chinese = random_.percent(55);
        const std::size_t count = random_.between(6, 16);
        for (std::size_t index = 0; index < count; ++index) {
            // Never in last place, so that a Chinese word comes before the full stop. A term skips
            // the markup and comma draws below, and an English sentence does not spend this draw
            // at all.
            if (chinese && index + 1 < count && random_.percent(6)) {
                out_ += " ";
                out_ += random_.pick(TERMS);
                out_ += " ";
                continue;
            }
            if (!chinese && index > 0) {
                out_ += ' ';
            }
            // A copy, since the capital is written into it and the list is constant.
            std::string word(random_.pick(chinese ? CHINESE_WORDS : ENGLISH_WORDS));
            if (!chinese && index == 0) {
                // toupper() is undefined for negative values, which a plain char can hold.
                word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
            }
            if (random_.percent(8)) {
                marked_up(word);
            } else {
                out_ += word;
            }
            // No comma after the last word, where the full stop follows.
            if (chinese && index + 1 < count && random_.percent(8)) {
                out_ += "，";
            }
        }
        // The English stop brings the space that parts it from the next sentence; Chinese needs
        // none.
        out_ += chinese ? "。" : ". ";
    }

    void marked_up(std::string_view word) {
        // Ten equal cases: 0 to 7 index INLINE_MARKUP, 8 is a link and 9 an image. The last two
        // move up by themselves when the array grows.
        const std::size_t draw = random_.below(INLINE_MARKUP.size() + 2);
        if (draw < INLINE_MARKUP.size()) {
            out_ += INLINE_MARKUP[draw].open;
            out_ += word;
            out_ += INLINE_MARKUP[draw].close;
        } else if (draw == INLINE_MARKUP.size()) {
            link(word);
        } else {
            image(word);
        }
    }

    void link(std::string_view text) {
        out_ += random_.percent(30) ? "<a class=\"link\" href=\"" : "<a href=\"";
        out_ += "https://example.com/articles/";
        out_ += std::to_string(random_.below(100'000));
        out_ += "\"";
        out_ += random_.percent(40) ? " target=\"_blank\">" : ">";
        out_ += text;
        out_ += "</a>";
    }

    // Most pages write images as empty elements; a few close them with a caption in between.
    void image(std::string_view text) {
        out_ += "<img src=\"https://img.example.com/";
        out_ += std::to_string(random_.below(100'000));
        out_ += ".png\" alt=\"";
        out_ += text;
        // In HTML img takes no content, so a parser that follows the standard sees this caption as
        // text after the image.
        if (random_.percent(20)) {
            out_ += "\">";
            out_ += text;
            out_ += "</img>";
        } else {
            out_ += "\" />";
        }
    }

    void words(std::size_t count, bool chinese) {
        for (std::size_t index = 0; index < count; ++index) {
            // Chinese words run on without spaces; English ones have one between them and none at
            // either end.
            if (!chinese && index > 0) {
                out_ += ' ';
            }
            out_ += random_.pick(chinese ? CHINESE_WORDS : ENGLISH_WORDS);
        }
    }

    Random random_;
    std::string out_;
    std::size_t sections_ = 0;
};

}  // namespace

// A new writer for each call starts the engine from seed again, so nothing carries over from an
// earlier article.
std::string make_article(std::size_t min_bytes, std::uint32_t seed) {
    return ArticleWriter(seed).write(min_bytes);
}

}  // namespace quorvel_bench

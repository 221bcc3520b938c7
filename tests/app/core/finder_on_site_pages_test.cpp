// The general article finder on the pages of the site table's sites: without their selectors it
// takes what they take, so that a site whose layout changes keeps working through the finder.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <quorvel/gfm.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "article_error.hpp"
#include "page/article_page.hpp"
#include "page/found_article_page.hpp"
#include "page/sites.hpp"
#include "text_measure.hpp"

namespace clip2md {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Words as the article benchmark cuts them: runs of letters, digits and underscores, every CJK
// character a word of its own, Markdown's marks and white space between them.
std::vector<std::string> words_of(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    const auto end_word = [&] {
        if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    };
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        const char32_t c = quorvel::article::next_code_point(text, at);
        const std::string_view bytes = text.substr(start, at - start);
        if (quorvel::article::is_cjk(c)) {
            end_word();
            words.emplace_back(bytes);
        } else if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
                   (c >= U'0' && c <= U'9') || c == U'_' || c > 0x7F) {
            word += bytes;
        } else {
            end_word();
        }
    }
    end_word();
    return words;
}

// The F1 of the two texts' shingles of four words, counted with multiplicity.
double shingle_f1(std::string_view expected, std::string_view found) {
    using Shingle = std::array<std::string, 4>;
    const auto shingles = [](std::string_view text) {
        const std::vector<std::string> words = words_of(text);
        std::map<Shingle, int> counted;
        for (std::size_t i = 0; i + 4 <= words.size(); ++i) {
            ++counted[{words[i], words[i + 1], words[i + 2], words[i + 3]}];
        }
        return counted;
    };
    const std::map<Shingle, int> want = shingles(expected);
    const std::map<Shingle, int> got = shingles(found);
    int both = 0, wanted = 0, gotten = 0;
    for (const auto& [shingle, count] : want) {
        wanted += count;
        if (const auto it = got.find(shingle); it != got.end()) {
            both += std::min(count, it->second);
        }
    }
    for (const auto& [shingle, count] : got) {
        gotten += count;
    }
    return wanted + gotten == 0 ? 1.0 : 2.0 * both / (wanted + gotten);
}

// The selector's body without the lines that hold the title, the author or the time: a site
// whose body element holds its heading and byline (WeChat's does) repeats there what the
// finder gives apart as the article's metadata.
std::string without_metadata_lines(const Article& article) {
    const std::size_t first = article.heading.find_first_not_of(" \t\n\r");
    const std::string heading =
        first == std::string::npos
            ? std::string()
            : article.heading.substr(first,
                                     article.heading.find_last_not_of(" \t\n\r") + 1 - first);
    std::istringstream lines(article.markdown);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        bool metadata = !heading.empty() && line.find(heading) != std::string::npos;
        for (const std::optional<std::string>& text : article.texts) {
            metadata =
                metadata || (text && !text->empty() && line.find(*text) != std::string::npos);
        }
        if (!metadata) {
            kept += line + '\n';
        }
    }
    return kept;
}

TEST(FinderOnSitePages, TakesTheTitleAndTheBodyTheSitesSelectorsTake) {
    std::map<std::string_view, int> pages_of_site;
    for (const fs::directory_entry& entry :
         fs::recursive_directory_iterator(CLIP2MD_SITE_FIXTURES)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".html") {
            continue;
        }
        // The fixtures are laid out as the sites' addresses are.
        const std::string address =
            "https://" + fs::relative(entry.path(), CLIP2MD_SITE_FIXTURES).generic_string();
        const Site* site = find_site(address);
        ASSERT_NE(site, nullptr) << address;
        ++pages_of_site[site->marker];
        SCOPED_TRACE(address);
        const std::string page = read_file(entry.path());
        const quorvel::GfmOptions gfm{.base_url = address, .image_address = {}};
        const std::array<std::string_view, 2> stated{site->author, site->published};
        const Article by_selectors = extract_article(page, {.content_type = "text/html",
                                                            .title_selector = site->ccs_head,
                                                            .body_selector = site->css_text,
                                                            .text_selectors = stated,
                                                            .conversion = {.gfm = gfm}});
        Article by_finder;
        try {
            by_finder = extract_found_article(page, "text/html", address, gfm);
        } catch (const ArticleError& error) {
            ADD_FAILURE() << "the finder found no article: " << static_cast<int>(error.failure());
            continue;
        }

        EXPECT_EQ(by_finder.title, by_selectors.title);
        const std::string expected = without_metadata_lines(by_selectors);
        const double f1 = shingle_f1(expected, by_finder.markdown);
        EXPECT_GE(f1, 0.98) << "the selectors' body:\n"
                            << expected << "\nthe finder's:\n"
                            << by_finder.markdown;
    }
    for (const Site& site : SITES) {
        EXPECT_GT(pages_of_site[site.marker], 0) << "no page of " << site.marker;
    }
}

// The measure itself: it counts Chinese by character and English by word, and sees a lost
// sentence or an added one.
TEST(FinderOnSitePages, ShingleF1CountsCharactersOfChineseAndWordsOfEnglish) {
    for (const auto& [expected, found, f1] :
         std::vector<std::tuple<std::string, std::string, double>>{
             {"整理照片时，经常需要改名字。", "**整理照片时**，经常需要改名字。", 1.0},
             {"one two three four five", "one two three four five", 1.0},
             {"one two three four five", "one two three four", 2.0 / 3},
             {"一二三四五", "甲乙丙丁", 0.0},
             {"", "", 1.0},
         }) {
        SCOPED_TRACE(expected + " / " + found);
        EXPECT_DOUBLE_EQ(shingle_f1(expected, found), f1);
    }
}

}  // namespace
}  // namespace clip2md

// Our HTML parser against libxml2's, as the faithful writer sees them: the Markdown written
// from either parser's events must be the same on real pages and on generated documents.
//
// Only well-formed documents are compared. On broken markup (the table-driven converter's
// random fragments) libxml2 departs from how browsers read a page in ways that change the
// Markdown: html_parser_test holds one small case of each that was found, with what our parser
// does instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "gfm_documents.hpp"
#include "libxml2_reference_parser.hpp"
#include "quorvel/gfm.hpp"
#include "quorvel/html_parser.hpp"

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ours(std::string_view html, const quorvel::GfmOptions& options) {
    quorvel::GfmWriter writer(options);
    quorvel::parse_html(html, writer);
    return writer.finish();
}

std::string libxml2s(std::string_view html, const quorvel::GfmOptions& options) {
    quorvel::GfmWriter writer(options);
    quorvel_test::parse_html_with_libxml2(html, writer);
    return writer.finish();
}

TEST(HtmlParserDifferential, EverySitesFixturePage) {
    int pages = 0;
    for (const fs::directory_entry& site : fs::directory_iterator(fs::path{GFM_FIXTURE_SITES})) {
        for (const fs::directory_entry& page : fs::recursive_directory_iterator(site.path())) {
            if (!page.is_regular_file() || page.path().extension() != ".html") {
                continue;
            }
            ++pages;
            const std::string html = read_file(page.path());
            const quorvel::GfmOptions options{
                .base_url = "https://" + site.path().filename().string() + "/",
                .image_address = {}};
            EXPECT_EQ(ours(html, options), libxml2s(html, options)) << page.path();
        }
    }
    EXPECT_GT(pages, 0) << "no fixture pages under " << GFM_FIXTURE_SITES;
}

// The round trip's documents: every construct the writer keeps, nested, with the characters
// that need escaping, as well-formed HTML.
TEST(HtmlParserDifferential, GeneratedDocuments) {
    constexpr unsigned SEEDS = 3000;
    for (unsigned seed = 0; seed < SEEDS; ++seed) {
        const std::string html = quorvel_test::gfm_document(seed).html;
        ASSERT_EQ(ours(html, {}), libxml2s(html, {})) << "seed " << seed << ": " << html;
    }
}

}  // namespace

// Round trip: seeded documents of the constructs the faithful Markdown mode keeps, each read
// back from its Markdown by a CommonMark + GFM reader and compared with the tree it was built
// with. QUORVEL_ROUND_TRIPS sets how many documents run (more by hand than in CI).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gfm_documents.hpp"
#include "gfm_read_back.hpp"
#include "quorvel/gfm.hpp"

namespace {

int document_count() {
    const char* const configured = std::getenv("QUORVEL_ROUND_TRIPS");
    return configured != nullptr ? std::atoi(configured) : 3000;
}

// Shapes that seeded documents once got wrong, kept here whatever the generator draws.
const quorvel_test::GfmDocument FOUND_SHAPES[] = {
    {"<p><a href=\"u\"><code>a]:</code></a></p>", "p(a[u](`a]:`))"},
    {"<p><a href=\"http://x.org/a\">x <code>[b c]:</code></a></p><p>d</p>",
     "p(a[http://x.org/a](x `[b c]:`)) p(d)"},
    {"<ul><li><a href=\"f(1)\"><code>。]:</code> <b>z</b></a></li></ul>",
     "ul(li(p(a[f(1)](`。]:` **(z)))))"},
    {"<blockquote><p><a href=\"u\"><code>a]:</code>(</a></p></blockquote>", "q(p(a[u](`a]:`()))"},
    {"<p><a href=\"/p?q=1&amp;r=2\">x <code>%]: </code> '1&amp;</a> y )'</p>",
     "p(a[/p?q=1&r=2](x `%]:` '1&) y )')"},
};

TEST(GfmRoundTrip, FoundShapesReadBackAsTheirTrees) {
    for (const quorvel_test::GfmDocument& shape : FOUND_SHAPES) {
        const std::string markdown = quorvel::to_gfm(shape.html);
        EXPECT_EQ(read_back(markdown), shape.tree) << shape.html << "\nMarkdown:\n" << markdown;
    }
}

TEST(GfmRoundTrip, SeededDocumentsReadBackAsTheirTrees) {
    const int documents = document_count();
    int failures = 0;
    for (int seed = 0; seed < documents && failures < 5; ++seed) {
        const quorvel_test::GfmDocument doc =
            quorvel_test::gfm_document(static_cast<unsigned>(seed));
        const std::string markdown = quorvel::to_gfm(doc.html);
        const std::string tree = read_back(markdown);
        if (tree != doc.tree) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << "\nHTML:\n"
                          << doc.html << "\nMarkdown:\n"
                          << markdown << "\nexpected: " << doc.tree << "\nread back: " << tree;
        }
    }
}

}  // namespace

// The fixture page of each site in the faithful Markdown mode, against the golden file beside
// this test. QUORVEL_UPDATE_GOLDEN=1 writes the golden files anew from the current output
// (review the difference before committing it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "quorvel/gfm.hpp"

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GfmGolden, EverySitesFixturePage) {
    const fs::path sites{GFM_FIXTURE_SITES};
    const fs::path golden{GFM_GOLDEN_DIR};
    const bool update = std::getenv("QUORVEL_UPDATE_GOLDEN") != nullptr;
    int pages = 0;
    for (const fs::directory_entry& site : fs::directory_iterator(sites)) {
        for (const fs::directory_entry& page : fs::recursive_directory_iterator(site.path())) {
            if (!page.is_regular_file() || page.path().extension() != ".html") {
                continue;
            }
            ++pages;
            const std::string host = site.path().filename().string();
            const std::string markdown = quorvel::to_gfm(
                read_file(page.path()), {.base_url = "https://" + host + "/", .image_address = {}});
            const fs::path expected = golden / (host + ".md");
            if (update) {
                std::ofstream(expected, std::ios::binary) << markdown;
                continue;
            }
            ASSERT_TRUE(fs::exists(expected)) << expected << " missing: run with "
                                              << "QUORVEL_UPDATE_GOLDEN=1";
            EXPECT_EQ(markdown, read_file(expected)) << page.path();
        }
    }
    EXPECT_GT(pages, 0) << "no fixture pages under " << sites;
}

}  // namespace

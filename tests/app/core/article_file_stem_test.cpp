#include "save/article_file_stem.hpp"

#include <gtest/gtest.h>

#include "save/article_file.hpp"
#include "saved_file_conventions.hpp"

namespace clip2md {
namespace {

struct StemCase {
    std::string_view title;  // already filtered
    std::string_view address;
    std::string_view expected;
};

TEST(ArticleFileStem, IsTheTitleOrElseTheAddressesLastSegment) {
    const StemCase cases[] = {
        // A title that kept anything names the file, whatever the address.
        {"AB入门", "https://www.cnblogs.com/u/p/14235813.html", "AB入门"},
        {"^", "https://www.cnblogs.com/u/p/14235813.html", "^"},
        // Without one, the last segment of the path, without extension, query or fragment.
        {"", "https://www.cnblogs.com/u/p/14235813.html", "14235813"},
        {"", "https://blog.csdn.net/u/article/details/107908311?spm=1001.2014#c", "107908311"},
        {"", "https://mp.weixin.qq.com/s/Xy3kPq9T_nR4-aJ1?x=1", "Xy3kPq9TnR4aJ1"},
        {"", "https://zhuanlan.zhihu.com/p/157123456/", "157123456"},
        {"", "www.bbsmax.com/A/kvJ3wL1Gzg.tar.gz", "kvJ3wL1Gzgtar"},
        // The segment keeps the title's characters only.
        {"", "https://www.bbsmax.com/A/%E4%B8%AD-v2.html", "E4B8ADv2"},
        {"", "https://www.bbsmax.com/A/.hidden", "hidden"},
        // Nothing left of the segment, or no path at all: a fixed, visible stem.
        {"", "https://www.bbsmax.com/A/-_-.html", UNTITLED_STEM},
        {"", "https://www.bbsmax.com/", UNTITLED_STEM},
        {"", "https://www.bbsmax.com", UNTITLED_STEM},
        {"", "", UNTITLED_STEM},
    };
    for (const StemCase& c : cases) {
        EXPECT_EQ(article_file_stem(c.title, c.address), c.expected) << c.address;
    }
}

// A stem from the address follows the platform's rules for names like any title.
TEST(ArticleFileStem, FromTheAddressKeepsThePlatformsNameRules) {
    EXPECT_EQ(article_file_name(article_file_stem("", "https://www.bbsmax.com/A/CON.html")),
              "CON" + std::string(expected::DEVICE_NAME_SUFFIX));
    EXPECT_EQ(article_file_name(article_file_stem("", "https://www.bbsmax.com/A/-_-")),
              std::string(UNTITLED_STEM) + ".md");
}

}  // namespace
}  // namespace clip2md

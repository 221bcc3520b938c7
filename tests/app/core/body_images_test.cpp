/*
 * Checks relative_reference on image paths: letters, digits and the characters - _ . ~ / come
 * through as they are, and each byte of any other character becomes a percent sign with two
 * upper-case hex digits, so the three UTF-8 bytes of 汉 give %E6%B1%89.
 */
#include "images/body_images.hpp"

#include <gtest/gtest.h>

namespace clip2md {
namespace {

struct ReferenceCase {
    std::string_view path;
    std::string_view reference;
};

class RelativeReference : public testing::TestWithParam<ReferenceCase> {};

TEST_P(RelativeReference, EncodesAllButUnreservedCharactersAndSlashes) {
    EXPECT_EQ(relative_reference(GetParam().path), GetParam().reference);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RelativeReference,
    testing::Values(ReferenceCase{"Abc-1_2.x~.assets/0f.png", "Abc-1_2.x~.assets/0f.png"},
                    ReferenceCase{"汉字.assets/a.jpg", "%E6%B1%89%E5%AD%97.assets/a.jpg"},
                    // Nothing may read as a query, a fragment, an escape or a scheme.
                    ReferenceCase{"a b#c%d?e:f.assets/x.png", "a%20b%23c%25d%3Fe%3Af.assets/x.png"},
                    ReferenceCase{"^x&y\"'<>.assets/z.gif", "%5Ex%26y%22%27%3C%3E.assets/z.gif"}));

}  // namespace
}  // namespace clip2md

/*
 * Checks how the text of a cookie file is judged: check_cookie_file takes the whole text and
 * returns the number of cookies and the numbers of the lines it cannot read. One parameterized
 * test compares both results with a table.
 */
#include "page/cookie_file.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace clip2md {
namespace {

struct CookieFileCase {
    std::string_view name;
    std::string_view content;
    std::size_t cookies;
    std::vector<std::size_t> unreadable_lines;
};

class CookieFileChecking : public testing::TestWithParam<CookieFileCase> {};

TEST_P(CookieFileChecking, CountsTheCookiesAndNamesTheLinesLibcurlWouldSkip) {
    const CookieFileCheck check = check_cookie_file(GetParam().content);
    EXPECT_EQ(check.cookies, GetParam().cookies);
    EXPECT_EQ(check.unreadable_lines, GetParam().unreadable_lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CookieFileChecking,
    testing::Values(
        CookieFileCase{"empty", "", 0, {}},
        CookieFileCase{
            "comments and blank lines only",
            "# Netscape HTTP Cookie File\n\n   \n# https://curl.se/docs/http-cookies.html\n",
            0,
            {}},
        CookieFileCase{"as browsers export it, with CR LF and an HttpOnly cookie",
                       "# Netscape HTTP Cookie File\r\n"
                       ".csdn.net\tTRUE\t/\tFALSE\t1767225600\tUserName\tme\r\n"
                       "#HttpOnly_.zhihu.com\tTRUE\t/\tTRUE\t0\tz_c0\tsecret\r\n",
                       2,
                       {}},
        CookieFileCase{"a cookie without a value", "localhost\tFALSE\t/\tFALSE\t0\tflag\n", 1, {}},
        // What a user might paste instead: the browser's header form, spaces for tabs, a
        // word for a flag, a date for the expiry time.
        CookieFileCase{"lines that are no cookie, numbered from 1",
                       "Cookie: a=1; b=2\n"
                       "localhost FALSE / FALSE 0 a 1\n"
                       "localhost\tFALSE\t/\tFALSE\t0\tgood\tyes\n"
                       "localhost\tyes\t/\tFALSE\t0\ta\t1\n"
                       "localhost\tFALSE\t/\tFALSE\t2026-01-01\ta\t1\n"
                       "localhost\tFALSE\t/\tFALSE\t0\ta\t1\textra",
                       1,
                       {1, 2, 4, 5, 6}}));

}  // namespace
}  // namespace clip2md

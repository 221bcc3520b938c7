// Whole article pages in the shape of a CSDN blog post, for measuring the article saver from the
// download to the saved file: the page around the article (head, styles, scripts, the site's
// navigation, the side bar, comments, recommendations, footer) is what the saver has to parse and
// skip, and the article itself is the converter corpus's generated article.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace clip2md_bench {

// The text of the page's h1.title-article.
inline constexpr std::string_view CSDN_PAGE_TITLE =
    "高性能 C++ 服务器开发实践：内存、线程与网络 I/O 详解";

// A CSDN article page of at least min_bytes bytes, UTF-8, which declares its charset in a <meta>
// tag. The title is CSDN_PAGE_TITLE in an h1.title-article; the body is the first <article>,
// holding the generated article; a second <article> among the recommendations follows it. The
// same arguments give the same bytes.
std::string make_csdn_page(std::size_t min_bytes);

struct BenchPage {
    std::string_view name;  // also the file name without ".html"
    std::size_t min_bytes;
};

// The pages that the benchmark and the end-to-end script measure. 1 MB is 10^6 bytes.
inline constexpr std::array<BenchPage, 2> BENCH_PAGES{{
    {"csdn_1mb", 1'000'000},
    {"csdn_10mb", 10'000'000},
}};

}  // namespace clip2md_bench

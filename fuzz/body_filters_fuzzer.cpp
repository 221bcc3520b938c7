// The article body's filters (clean-up and image sources, on the parser's events on their way to
// the HTML writer) on any page: the body they write, and the images they point, must be exactly
// what the old way gives, which wrote the body as HTML and read its tags back
// (tests/app/support/written_body_reference.*). The body is the page's <body>, and each site's
// body element.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "finding.hpp"
#include "page/css_selector.hpp"
#include "page/page_charset.hpp"
#include "page/sites.hpp"
#include "written_body_reference.hpp"

namespace {

constexpr std::string_view PAGE_URL = "https://example.cn/a/b/page.html?q=1";

std::string joined(const std::vector<std::string>& images) {
    std::string all;
    for (const std::string& image : images) {
        all += image;
        all += '\n';
    }
    return all;
}

void check(std::string_view input, const std::string& page, std::string_view selector) {
    const clip2md::CssSelector parsed = clip2md::parse_css_selector(selector);
    const auto old_way = clip2md::testing_support::pointed_by_text(page, parsed, PAGE_URL);
    const auto new_way = clip2md::testing_support::pointed_by_filters(page, parsed, PAGE_URL);
    if (new_way.html != old_way.html || new_way.images != old_way.images) {
        fuzz::report_finding("the body's filters write another body than the old way", input,
                             {{"selector", selector},
                              {"old way", old_way.html},
                              {"filters", new_way.html},
                              {"old images", joined(old_way.images)},
                              {"filters' images", joined(new_way.images)}});
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string page = clip2md::decode_page(std::string(input), "text/html; charset=utf-8");
    check(input, page, "body");
    for (const clip2md::Site& site : clip2md::SITES) {
        check(input, page, site.css_text);
    }
    return 0;
}

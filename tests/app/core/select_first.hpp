// One page query in the tests: what select_on_page answers for a single selector.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "page/css_selector.hpp"
#include "page/page_selection.hpp"

namespace clip2md {

inline std::optional<std::string> select_first(std::string_view html, std::string_view selector) {
    const CssSelector selectors[] = {parse_css_selector(selector)};
    return select_on_page(std::string(html), selectors).front();
}

}  // namespace clip2md

// The article's title from what the page states: structured data first, then the main heading
// or the document's <title> with the site's name cut off.
#pragma once

#include <string>
#include <string_view>

#include "metadata_reader.hpp"

namespace quorvel::article {

struct ChosenTitle {
    std::string title;
    // What was cut off <title> as the site's name ("知乎", "CSDN博客"), for a page that does
    // not name its site otherwise.
    std::string site_name;
};

ChosenTitle choose_title(const StatedMetadata& stated);

// A document title without the site's name that ends (or starts) it, told by its shape: a
// separator (" - ", " | ", "_", "｜", " — " ...) with a shorter part after it. site_name gets
// the part cut off.
std::string cut_site_name(std::string_view title, std::string* site_name = nullptr);

}  // namespace quorvel::article

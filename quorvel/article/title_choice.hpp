// The article's title from what the page states: structured data first, then the main heading
// or the document's <title> with the site's name cut off.
#pragma once

#include <string>
#include <string_view>

#include "metadata_reader.hpp"
#include "quorvel/event_recording.hpp"

namespace quorvel::article {

struct ChosenTitle {
    std::string title;
    // What was cut off <title> as the site's name ("知乎", "CSDN博客"), for a page that does
    // not name its site otherwise.
    std::string site_name;
};

ChosenTitle choose_title(const StatedMetadata& stated);

// The title of a page that states none (no <title>, no heading, no metadata), from its body:
// the first short line near its start set apart in heading, bold or big type, without links;
// else the body's first line, cut at its first sentence's end or at about thirty characters.
// Empty when the body has no text.
std::string title_from_body(const EventRecording& body);

// A document title without the site's name that ends (or starts) it, told by its shape: a
// separator (" - ", " | ", "_", "｜", " — " ...) with a shorter part after it. site_name gets
// the part cut off.
std::string cut_site_name(std::string_view title, std::string* site_name = nullptr);

}  // namespace quorvel::article

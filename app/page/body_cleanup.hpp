// Preparing the serialised article body for the converter.
#pragma once

#include <string>
#include <string_view>

namespace clip2md {

// The markup with the start and end tags of every <a> element removed, so that link text stays
// in place, and every <br> start tag replaced by a line feed, so that lines keep apart. Tag names
// are compared without regard to case; other tags that merely begin with "a" (<abbr>, <article>)
// are kept, and so are comments and the raw text of <script> and <style> elements.
std::string clean_body(std::string_view markup);

}  // namespace clip2md

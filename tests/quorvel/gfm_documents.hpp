// Seeded documents from a grammar of the constructs the faithful Markdown mode keeps (blocks
// nested in lists and quotes, tables, code, emphasis, links, images, special characters), each
// built with the tree a CommonMark + GFM reader must find in its Markdown.
#pragma once

#include <string>

namespace quorvel_test {

struct GfmDocument {
    std::string html;
    // The element tree and text, as gfm_read_back.hpp writes them.
    std::string tree;
};

GfmDocument gfm_document(unsigned seed);

}  // namespace quorvel_test

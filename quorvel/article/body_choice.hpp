// Which blocks of a surveyed page make the article's body: the block that most of the prose is
// in, with those of its siblings that continue it, less what inside them is not the article.
#pragma once

#include <cstdint>
#include <vector>

#include "page_survey.hpp"

namespace quorvel::article {

enum class Verdict : std::uint8_t {
    // Kept where it stands inside the body, outside it nothing.
    keep,
    // A block the body is made of (its start is where the body's events start).
    body,
    // Left out with all inside it, wherever it is in the body.
    drop,
};

// One verdict per block; empty when the page holds no text at all. title_block is a heading
// that repeats the title (NO_BLOCK for none), left out of the body. subtitle_block is the block
// after it when its text is the page's description (NO_BLOCK for none): a subtitle set apart
// from the body, which opens the body when its markup is that of a short piece of prose.
std::vector<Verdict> choose_body(const std::vector<Block>& blocks, std::uint32_t title_block,
                                 std::uint32_t subtitle_block = NO_BLOCK);

}  // namespace quorvel::article

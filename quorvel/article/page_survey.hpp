// The first reading of a page: one entry for each block-level element (everything but inline
// elements, which add to the block around them), with how much text, prose, links, paragraphs
// and images it holds, and the score that its paragraphs give it as the likely article.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "element_hints.hpp"
#include "metadata_reader.hpp"
#include "quorvel/html_events.hpp"
#include "text_measure.hpp"

namespace quorvel::article {

inline constexpr std::uint32_t NO_BLOCK = static_cast<std::uint32_t>(-1);

struct Block {
    std::uint32_t parent = NO_BLOCK;
    // The last block inside this one (this one's own index when it holds none): blocks are
    // numbered in document order, so those inside a block are the ones up to this.
    std::uint32_t last_inside = 0;
    Tag tag = Tag::other;
    // Hidden, or inside a hidden element; inside navigation or a complementary landmark.
    bool hidden = false;
    bool outside_article = false;
    Hints hints;
    // All of the text inside, and the part of it in no block inside (the block's own prose).
    TextMeasure text;
    TextMeasure own;
    std::uint32_t link_weight = 0;
    std::uint32_t own_link_weight = 0;
    std::uint32_t paragraphs = 0;
    std::uint32_t list_items = 0;
    std::uint32_t images = 0;
    std::uint32_t inputs = 0;
    std::uint32_t headings = 0;
    std::uint32_t code_blocks = 0;
    // What the paragraphs inside give it (theirs, their parents' and a little further up).
    float content_score = 0;

    double link_density() const {
        return text.weight == 0 ? 0.0 : static_cast<double>(link_weight) / text.weight;
    }
};

// Which start tags open a block: all but inline elements. The extraction counts blocks the same
// way, so a block's index is the order of its start tag among blocks.
bool opens_block(std::string_view name);

class PageSurvey final : public HtmlEventSink {
  public:
    // Block 0 is the document, which holds the page's top-level elements.
    PageSurvey();
    void start_element(std::string_view name, std::span<const HtmlAttribute> attributes) override;
    void end_element(std::string_view name) override;
    void text(std::string_view content, TextKind kind) override;
    void comment(std::string_view) override {}

    // After the last event: the document's block is closed.
    void finish();

    const std::vector<Block>& blocks() const { return blocks_; }
    const MetadataReader& metadata() const { return metadata_; }

  private:
    struct Open {
        std::uint32_t block;  // NO_BLOCK for an inline element
        bool link;
        bool silent;  // its text is no one's: scripts, styles, hidden inline elements
    };

    void close_block(std::uint32_t index);
    void give_score(const Block& paragraph);

    std::vector<Block> blocks_;
    std::vector<Open> open_;
    std::uint32_t current_ = NO_BLOCK;
    std::uint32_t links_open_ = 0;
    std::uint32_t silent_open_ = 0;
    MetadataReader metadata_;
};

}  // namespace quorvel::article

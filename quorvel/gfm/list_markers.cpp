// Lists and their items: the marker of each item, numbered or alternating where a list follows
// another, and whether blank lines part the items.

#include <algorithm>
#include <charconv>
#include <utility>

#include "markdown_renderer.hpp"

namespace quorvel::gfm {

// Starts a list whose first item is numbered `number`, if lists have a place here.
ListStart MarkdownRenderer::start_list(bool ordered, std::size_t number) {
    block_boundary();
    if (inline_only > 0) {
        return {};
    }
    ListStart started{.list = true};
    const bool continues_item =
        !lists.empty() && !lists.back().item_open && lists.back().last_item_width > 0;
    if (continues_item) {
        // A list written directly inside a list belongs to the item before it, right under
        // its first line.
        std::array<char, 16> indent;
        indent.fill(' ');
        tight = true;
        if (push_container(std::string_view(indent.data(), lists.back().last_item_width), false)) {
            containers.back().marker_pending = false;
            containers.back().blocks = 1;
            containers.back().first_block_paragraph = true;
            started.container = true;
        }
    }
    char delimiter = ordered ? '.' : '-';
    if (last_list.position == out.size() && last_list.depth == containers.size()) {
        // Right after another list: a different marker keeps the two apart.
        delimiter = ordered ? (last_list.delimiter == '.' ? ')' : '.')
                            : (last_list.delimiter == '-' ? '*' : '-');
    }
    if (!containers.empty() && !containers.back().quote && containers.back().blocks == 1 &&
        containers.back().first_block_paragraph && (!ordered || number == 1)) {
        tight = true;  // a sublist right under the item's first line
    }
    lists.push_back({ordered, delimiter, false, false, static_cast<std::uint32_t>(number), 0});
    return started;
}

void MarkdownRenderer::end_list() {
    const char delimiter = lists.back().delimiter;
    lists.pop_back();
    need_blank = true;
    tight = false;
    last_list = {out.size(), containers.size(), delimiter};
}

// Starts an item of the innermost list, or of a list of its own; true where it got a
// container, which end_list_item and pop_container end.
bool MarkdownRenderer::start_list_item() {
    block_boundary();
    if (inline_only > 0) {
        return false;
    }
    if (lists.empty()) {
        lists.push_back({false, '-', false, false, 1, 0});
    }
    List& list = lists.back();
    std::array<char, 16> marker{};
    std::size_t length = 0;
    if (list.ordered) {
        const auto [end, error] =
            std::to_chars(marker.data(), marker.data() + 10, list.next_number++);
        (void)error;
        length = static_cast<std::size_t>(end - marker.data());
        marker[length++] = list.delimiter;
    } else {
        marker[length++] = list.delimiter;
    }
    marker[length++] = ' ';
    list.item_open = true;
    list.last_item_width = static_cast<std::uint8_t>(length);
    // Items follow each other without blank lines.
    if (std::exchange(list.has_items, true)) {
        tight = true;
    }
    const bool pushed = push_container(std::string_view(marker.data(), length), false);
    tight = true;
    return pushed;
}

void MarkdownRenderer::end_list_item() {
    if (!lists.empty()) {
        lists.back().item_open = false;
    }
}

}  // namespace quorvel::gfm

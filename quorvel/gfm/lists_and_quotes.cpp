// Quotes, lists and list items: the containers whose markers start each line.

#include <algorithm>
#include <charconv>
#include <utility>

#include "writer_state.hpp"

namespace quorvel {

using namespace gfm;

void GfmWriter::State::start_list(bool ordered, Attributes attributes, std::uint32_t& flags) {
    block_boundary();
    if (inline_only > 0) {
        return;
    }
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
            flags |= POPS_CONTAINER;
        }
    }
    const std::size_t number = number_attribute(attributes, "start", 1, 999'999'999);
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
    flags |= POPS_LIST;
}

void GfmWriter::State::end_list() {
    const char delimiter = lists.back().delimiter;
    lists.pop_back();
    need_blank = true;
    tight = false;
    last_list = {out.size(), containers.size(), delimiter};
}

void GfmWriter::State::start_list_item(std::uint32_t& flags) {
    block_boundary();
    if (inline_only > 0) {
        return;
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
    if (push_container(std::string_view(marker.data(), length), false)) {
        flags |= POPS_CONTAINER | ENDS_LIST_ITEM;
    }
    tight = true;
}

}  // namespace quorvel

// details elements, written back as HTML with their content.

#include "writer_state.hpp"

namespace quorvel {

using namespace gfm;

void GfmWriter::State::start_details(std::uint32_t& flags) {
    ++details_depth;
    flags |= ENDS_DETAILS;
}

void GfmWriter::State::end_details() {
    if (--details_depth > 0) {
        return;
    }
    const std::string html = record.substr(details_start);
    if (!table_open) {
        record.clear();
    }
    write_html_block(html);
}

}  // namespace quorvel

#include "save/article_file_stem.hpp"

#include "save/title_filter.hpp"

namespace clip2md {

namespace {

// The path of address, without scheme, host, query and fragment.
std::string_view path_of(std::string_view address) {
    // Cut first, because a query may itself hold "://" or "/" and mislead the searches below.
    address = address.substr(0, address.find_first_of("?#"));
    const std::size_t scheme_end = address.find("://");
    const std::size_t host_start = scheme_end == std::string_view::npos ? 0 : scheme_end + 3;
    const std::size_t path_start = address.find('/', host_start);
    return path_start == std::string_view::npos ? std::string_view() : address.substr(path_start);
}

std::string_view last_segment(std::string_view path) {
    while (!path.empty() && path.back() == '/') {
        path.remove_suffix(1);
    }
    // Without a slash, rfind gives npos, and npos + 1 wraps to 0: the whole path is kept.
    return path.substr(path.rfind('/') + 1);
}

std::string_view without_extension(std::string_view segment) {
    const std::size_t dot = segment.rfind('.');
    // A leading dot starts no extension: ".a" stays whole, "a.b.c" gives "a.b".
    return dot == std::string_view::npos || dot == 0 ? segment : segment.substr(0, dot);
}

}  // namespace

std::string article_file_stem(std::string_view filtered_title, std::string_view address) {
    if (!filtered_title.empty()) {
        return std::string(filtered_title);
    }
    std::string stem = filter_title(without_extension(last_segment(path_of(address))));
    return stem.empty() ? std::string(UNTITLED_STEM) : stem;
}

}  // namespace clip2md

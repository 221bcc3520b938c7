#include "page/saved_page.hpp"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "article_error.hpp"
#include "save/article_file.hpp"

namespace clip2md {

namespace {

// The status a download has when the server answered with the page.
constexpr long HTTP_OK = 200;

[[noreturn]] void fail_to_read(const std::string& file, const std::string& reason) {
    throw ArticleError(ArticleFailure::read_page, file + ": " + reason);
}

}  // namespace

platform::HttpResponse read_saved_page(const std::string& file, const std::string& address) {
    const std::filesystem::path path = utf8_path(file);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // A missing file is said in the same words on every system.
    if (status.type() == std::filesystem::file_type::not_found) {
        fail_to_read(file, "no such file");
    }
    if (error) {
        fail_to_read(file, error.message());
    }
    if (!std::filesystem::is_regular_file(status)) {
        fail_to_read(file, "not a file");
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        fail_to_read(file, error.message());
    }
    if (size > SAVED_PAGE_LIMIT) {
        fail_to_read(file, "larger than 64 MiB");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        fail_to_read(file, "cannot be opened");
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // A file that shrank since its size was taken is read as far as it goes.
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) {
        fail_to_read(file, "cannot be read");
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return platform::HttpResponse{
        .status = HTTP_OK, .content_type = {}, .final_url = address, .body = std::move(bytes)};
}

}  // namespace clip2md

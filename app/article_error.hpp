// Why an article could not be saved, apart from the download itself (see platform/http.hpp).
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

namespace clip2md {

enum class ArticleFailure {
    not_html,   // the server said the page is something else, an image or a PDF say
    no_title,   // the title selector found no text
    no_body,    // the body selector found no element
    write,      // the file could not be written
    read_page,  // the page saved from the browser could not be read
};

class ArticleError : public std::runtime_error {
  public:
    ArticleError(ArticleFailure failure, const std::string& detail)
        : std::runtime_error(detail), failure_(failure) {}
    // A file or folder that could not be written, and the system's reason: what() holds both,
    // and a message can name the path as the user gave it (see shown_path()).
    ArticleError(std::filesystem::path path, const std::string& reason)
        : std::runtime_error(utf8_of(path) + ": " + reason),
          failure_(ArticleFailure::write),
          path_(std::move(path)),
          reason_(reason) {}
    ArticleFailure failure() const noexcept { return failure_; }
    // Empty unless a path could not be written.
    const std::filesystem::path& path() const noexcept { return path_; }
    const std::string& reason() const noexcept { return reason_; }

  private:
    static std::string utf8_of(const std::filesystem::path& path) {
        const std::u8string utf8 = path.u8string();
        return std::string(utf8.begin(), utf8.end());
    }

    ArticleFailure failure_;
    std::filesystem::path path_;
    std::string reason_;
};

}  // namespace clip2md

// Why an article could not be saved, apart from the download itself (see platform/http.hpp).
#pragma once

#include <stdexcept>
#include <string>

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
    ArticleFailure failure() const noexcept { return failure_; }

  private:
    ArticleFailure failure_;
};

}  // namespace clip2md

// Every text the program writes to the console, byte for byte (UTF-8).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "article_error.hpp"
#include "platform/file_manager.hpp"
#include "platform/http.hpp"

namespace clip2md {

// Shown without a line break; the user's Enter ends the line.
inline constexpr std::string_view CONTINUE_PROMPT = "按任意键继续 ";

inline constexpr std::string_view EMPTY_ADDRESS = "错误 请输入网址\n";

inline constexpr std::string_view ARTICLE_SAVED = "获取文章完成\n";

// The sites whose articles the program saves, as the messages and the help name them.
inline constexpr std::string_view SUPPORTED_SITES = "CSDN、bbsmax、博客园、知乎专栏、微信公众号";

// After an article given on the command line was saved: the file, as the user would name it.
std::string article_saved_message(std::string_view file);

// For a clipboard text that names no supported site; the text follows exactly as read.
std::string not_an_article_message(std::string_view clipboard_text);

// For a command-line argument that holds no address of a supported site.
std::string not_an_address_argument_message(std::string_view argument);

// One line saying that no clipboard could be read, and what is missing (reason).
std::string clipboard_unreachable_message(std::string_view reason);

// One line saying that the article was not saved, and why; detail is the technical reason.
// address, when given, is named first, so that a line of a batch says which article failed.
std::string download_failed_message(platform::HttpFailure failure, std::string_view detail,
                                    std::string_view address = {});
// http_status is the downloaded page's status, named when it is not a success (2xx) and the page
// lacks the title or the body.
std::string article_failed_message(ArticleFailure failure, std::string_view detail,
                                   long http_status, std::string_view address = {});
std::string unexpected_failure_message(std::string_view detail, std::string_view address = {});
// Before a supported site's page is given to the general article finder, its selectors having
// found no title or no body in it.
inline constexpr std::string_view FINDER_FALLBACK =
    "按网站的规则找不到文章的标题或正文（网站的版面可能改了），改用通用的正文识别\n";

// For a site that answered with a verification page instead of the article.
std::string verification_required_message(std::string_view address = {});

// Why one image of an article was not saved, in a few words.
inline constexpr std::string_view IMAGE_NOT_HTTP = "图片地址不是 http 或 https 网址";
inline constexpr std::string_view IMAGE_OVER_COUNT_LIMIT = "超过每篇文章 300 张图片的上限";
inline constexpr std::string_view IMAGE_EMPTY = "图片是空的";
// An SVG whose scripts cannot be taken out with certainty, so that it is not saved.
inline constexpr std::string_view IMAGE_UNSAFE_SVG = "SVG 图片中的脚本无法确定地去除";
std::string image_download_cause(platform::HttpFailure failure);
// The server answered with a status other than a success (2xx).
std::string image_status_cause(long http_status);
// The answer was not an image; content_type is what it said it was ("" for nothing).
std::string image_type_cause(std::string_view content_type);

// How far the images of an article have come: done of total, without a line end.
std::string image_progress_message(std::size_t done, std::size_t total);
// After an article saved with its images: how many were saved and failed, and the first
// failure's cause (see article_images.hpp).
std::string images_saved_message(std::size_t saved, std::size_t failed,
                                 std::string_view first_failure);

// The warning, for standard error, that the folder of a saved article is not shown.
std::string folder_not_opened_message(const platform::FolderOpenFailure& failure);

}  // namespace clip2md

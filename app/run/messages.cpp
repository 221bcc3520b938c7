/*
 * Builds the console texts from fixed Chinese phrases and the caller's values, and returns them as
 * strings; writing them out is left to the caller. Failures of an article share one line layout,
 * filled with a cause chosen by the kind of failure and an optional technical detail. Causes for
 * single images are bare phrases without a line end, since the summary of an article's images
 * quotes the first of them inside brackets. There is no shared state, so the functions may be
 * called in any order.
 */
#include "run/messages.hpp"

namespace clip2md {

namespace {

// Empty parts vanish with their punctuation: with only a cause the line is "获取文章失败：下载超时", and an
// address adds itself and a colon before the cause, a detail its brackets after it.
std::string failure_line(std::string_view address, std::string_view cause,
                         std::string_view detail) {
    std::string line = "获取文章失败：";
    if (!address.empty()) {
        line += address;
        line += "：";
    }
    line += cause;
    if (!detail.empty()) {
        line += "（";
        line += detail;
        line += "）";
    }
    line += "\n";
    return line;
}

// The views returned point at literals, so they stay valid after the call. With no default in the
// switch, a compiler that checks enumerations can point out a new failure without a text.
std::string_view download_cause(platform::HttpFailure failure) {
    switch (failure) {
        case platform::HttpFailure::bad_address:
            return "网址无效";
        case platform::HttpFailure::unsupported_scheme:
            return "网页被重定向到不支持的协议，只支持 http 和 https";
        case platform::HttpFailure::not_http:
            return "网站的回答不是 HTTP";
        case platform::HttpFailure::header_too_large:
            return "网站发来的响应头太大";
        case platform::HttpFailure::connect:
            return "无法连接到网站";
        case platform::HttpFailure::tls:
            return "安全连接失败，网站的证书不受信任或握手出错";
        case platform::HttpFailure::timeout:
            return "下载超时";
        case platform::HttpFailure::too_many_redirects:
            return "重定向次数过多";
        case platform::HttpFailure::too_large:
            return "网页太大";
        // Leaves the switch for the general text below, which also serves a value outside the
        // enumeration.
        case platform::HttpFailure::transfer:
            break;
    }
    return "下载出错";
}

std::string_view article_cause(ArticleFailure failure) {
    switch (failure) {
        case ArticleFailure::not_html:
            return "下载的内容不是网页";
        case ArticleFailure::no_title:
            return "网页中找不到文章标题";
        case ArticleFailure::no_body:
            return "网页中找不到文章正文";
        case ArticleFailure::read_page:
            return "无法读取保存的网页";
        // Shares the return after the switch with any value that is not listed, so such a value
        // would be reported as a failed write.
        case ArticleFailure::write:
            break;
    }
    return "无法保存文件";
}

}  // namespace

std::string article_saved_message(std::string_view file) {
    std::string line = "已保存：";
    line += file;
    line += "\n";
    return line;
}

std::string not_an_article_message(std::string_view clipboard_text) {
    std::string message =
        "你的剪切板不是文章的url，目前支持csdn,bbsmax,博客园,:下面是你的剪切板的内容\n";
    // Added unchanged; the line end that follows is added even if the text already has one.
    message += clipboard_text;
    message += "\n";
    return message;
}

std::string not_an_address_argument_message(std::string_view argument) {
    std::string line = "参数不是支持的网站的文章网址：";
    line += argument;
    line += "（目前支持 ";
    // Taken from the shared constant, so a change to it shows here too.
    line += SUPPORTED_SITES;
    line += "）\n";
    return line;
}

std::string clipboard_unreachable_message(std::string_view reason) {
    std::string line = "无法读取剪切板：";
    line += reason;
    line += "\n";
    return line;
}

std::string download_failed_message(platform::HttpFailure failure, std::string_view detail,
                                    std::string_view address) {
    return failure_line(address, download_cause(failure), detail);
}

std::string article_failed_message(ArticleFailure failure, std::string_view detail,
                                   long http_status, std::string_view address) {
    // A copy of its own, because the status may be added to it below.
    std::string full_detail(detail);
    // An error page lacks the article's title and body, so the status explains those two; a
    // file that cannot be written is this machine's doing whatever the server answered.
    const bool page_lacks_article =
        failure == ArticleFailure::no_title || failure == ArticleFailure::no_body;
    // Both ends of 200 to 299 count as success. For no_title with status 404 and detail "x" the
    // brackets hold "x；网站返回了 HTTP 状态 404"; with status 200 they hold just "x".
    if (page_lacks_article && (http_status < 200 || http_status > 299)) {
        // The separator is needed only between two parts; an empty detail leaves the status
        // standing alone.
        if (!full_detail.empty()) {
            full_detail += "；";
        }
        full_detail += "网站返回了 HTTP 状态 " + std::to_string(http_status);
    }
    return failure_line(address, article_cause(failure), full_detail);
}

std::string verification_required_message(std::string_view address) {
    // The advice takes the place of the technical detail, so it appears in brackets after the
    // cause.
    return failure_line(
        address, "网站要求验证",
        "请先在浏览器中打开一次这个网页，或用 --cookies 传入浏览器导出的 Cookie 文件，"
        "或在浏览器中把网页另存为 HTML 文件，再用 --page 传入");
}

std::string unexpected_failure_message(std::string_view detail, std::string_view address) {
    // The detail may be empty, as when something other than a std::exception was thrown; the line
    // then ends with the cause.
    return failure_line(address, "出现意外错误", detail);
}

// Mirrors download_cause() with wording about images, so a new HttpFailure needs a text in both.
// The result has no line end because it is quoted within a longer line.
std::string image_download_cause(platform::HttpFailure failure) {
    switch (failure) {
        case platform::HttpFailure::bad_address:
            return "图片网址无效";
        case platform::HttpFailure::unsupported_scheme:
            return "图片被重定向到不支持的协议";
        case platform::HttpFailure::not_http:
            return "图片网站的回答不是 HTTP";
        case platform::HttpFailure::header_too_large:
            return "图片网站发来的响应头太大";
        case platform::HttpFailure::connect:
            return "无法连接到图片所在的网站";
        case platform::HttpFailure::tls:
            return "图片网站的安全连接失败";
        case platform::HttpFailure::timeout:
            return "下载图片超时";
        case platform::HttpFailure::too_many_redirects:
            return "图片重定向次数过多";
        case platform::HttpFailure::too_large:
            // The size is only text here: if the limit on images changes, this must be changed
            // with it.
            return "图片超过 20 MiB";
        case platform::HttpFailure::transfer:
            break;
    }
    return "下载图片出错";
}

std::string image_status_cause(long http_status) {
    return "服务器没有给出图片（HTTP " + std::to_string(http_status) + "）";
}

std::string image_type_cause(std::string_view content_type) {
    // The type is the server's text: only so much of it, and no control characters, which
    // could move the cursor or recolour the console.
    constexpr std::size_t SHOWN_LENGTH = 60;
    std::string shown;
    // The cut comes before the filter, so dropped characters count towards the 60 bytes and the
    // shown text may be shorter.
    for (const char c : content_type.substr(0, SHOWN_LENGTH)) {
        // Where char is signed, bytes of UTF-8 text from 0x80 up are negative; without the cast
        // they would fail the comparison and be dropped.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) {
            shown += c;
        }
    }
    std::string cause = "下载的内容不是图片";
    // A type made up only of control characters is treated like no type at all, so no empty
    // brackets appear.
    if (!shown.empty()) {
        cause += "（";
        cause += shown;
        cause += "）";
    }
    return cause;
}

std::string image_progress_message(std::size_t done, std::size_t total) {
    // Gives "正在下载图片 3/12" and no more: the caller puts "\r" before it or a line end after it,
    // depending on whether output goes to a terminal.
    return "正在下载图片 " + std::to_string(done) + "/" + std::to_string(total);
}

std::string images_saved_message(std::size_t saved, std::size_t failed,
                                 std::string_view first_failure) {
    std::string line =
        "图片：保存了 " + std::to_string(saved) + " 张，失败 " + std::to_string(failed) + " 张";
    // With no failures first_failure is ignored, so it may then be empty.
    if (failed > 0) {
        line += "（第一张失败的原因：";
        line += first_failure;
        line += "）";
    }
    line += "\n";
    return line;
}

std::string folder_not_opened_message(const platform::FolderOpenFailure& failure) {
    // Tested first, so a missing program is named as the cause even when an error number is
    // present too.
    if (failure.program_missing) {
        return "找不到文件管理器程序 " + failure.program + "，无法打开文件夹 " + failure.folder +
               "\n";
    }
    // Tests whether there is a number, not its value, so the dereference below is valid and an
    // error 0 would be shown as well.
    if (failure.system_error) {
        return "无法启动文件管理器 " + failure.program + "（错误 " +
               std::to_string(*failure.system_error) + "），文件夹 " + failure.folder + " 未打开\n";
    }
    return "无法启动文件管理器程序 " + failure.program + "，文件夹 " + failure.folder + " 未打开\n";
}

}  // namespace clip2md

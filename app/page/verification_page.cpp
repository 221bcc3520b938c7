/*
 * Recognises a verification answer by searching for fixed pieces of text, without parsing JSON or
 * HTML. Three independent tests run in turn, and the first that holds settles the result. They
 * share no state and only read views of the caller's bytes.
 */
#include "page/verification_page.hpp"

#include <array>

#include "quorvel/core/character_classes.hpp"

namespace clip2md {

namespace {

using character_classes::is_ascii_digit;
using character_classes::is_html_space;

// A challenge page is a few kilobytes of script; an article page is far larger.
constexpr std::size_t MAX_CHALLENGE_BYTES = 32 * 1024;
constexpr std::size_t MAX_JSON_ERROR_BYTES = 4 * 1024;

constexpr std::array<std::string_view, 2> ZHIHU_CODES = {"40362", "40352"};

bool holds(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string_view without_leading_space(std::string_view text) {
    while (!text.empty() && is_html_space(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

// {"error":{..."code":40362...}}: a JSON object with an error member whose code is one of
// Zhihu's, as a whole number.
bool is_zhihu_refusal(std::string_view answer) {
    answer = without_leading_space(answer);
    // The size is taken after leading space is dropped, and checked first so that a long answer is
    // never searched.
    if (answer.size() > MAX_JSON_ERROR_BYTES || !answer.starts_with('{') ||
        !holds(answer, "\"error\"")) {
        return false;
    }
    for (std::size_t key = answer.find("\"code\""); key != std::string_view::npos;
         key = answer.find("\"code\"", key + 1)) {
        // Skips the six characters of "code" with its quotes; without a colon next it is no key,
        // and the search goes on.
        std::string_view value = without_leading_space(answer.substr(key + 6));
        if (!value.starts_with(':')) {
            continue;
        }
        value = without_leading_space(value.substr(1));
        for (const std::string_view code : ZHIHU_CODES) {
            // The next character must not be a digit: 40362} matches, 403621 does not. A quoted
            // "40362" fails too, as value then starts with the quote.
            if (value.starts_with(code) &&
                (value.size() == code.size() || !is_ascii_digit(value[code.size()]))) {
                return true;
            }
        }
    }
    return false;
}

bool is_wechat_check(std::string_view answer) {
    return holds(answer, "当前环境异常") && holds(answer, "完成验证后即可继续访问");
}

// Every condition must hold, with either form of location enough; order and distance between the
// pieces do not matter.
bool is_cookie_challenge(std::string_view answer) {
    return answer.size() <= MAX_CHALLENGE_BYTES && holds(answer, "<script") &&
           holds(answer, "document.cookie") &&
           (holds(answer, "location.reload") || holds(answer, "location.href"));
}

}  // namespace

bool looks_like_verification(std::string_view answer) {
    return is_zhihu_refusal(answer) || is_wechat_check(answer) || is_cookie_challenge(answer);
}

}  // namespace clip2md

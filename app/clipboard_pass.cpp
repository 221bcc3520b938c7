/*
 * Takes one text from address to saved article: the site found in the text supplies the marker
 * that locates the address and the selectors that spider_csdn gets. handle_clipboard only adds
 * reading the clipboard in front of handle_clipboard_text.
 */
#include "clipboard_pass.hpp"

#include "address.hpp"
#include "messages.hpp"
#include "platform/clipboard.hpp"
#include "platform/console.hpp"
#include "sites.hpp"
#include "spider.hpp"
#include "user_messages.hpp"

namespace clip2md {

void handle_clipboard(const SaveSettings& settings) {
    std::string text;
    try {
        text = platform::read_clipboard();
    } catch (const platform::ClipboardUnreachable& error) {
        // An unreachable clipboard is reported and ends this pass normally, without an exception
        // to the caller.
        platform::write_out(clipboard_unreachable_message(error.what()));
        return;
    }
    handle_clipboard_text(text, settings);
}

bool handle_clipboard_text(std::string_view text, const SaveSettings& settings) {
    const Site* site = find_site(text);
    if (site == nullptr) {
        tell_user(settings, not_an_article_message(text));
        return false;
    }
    return spider_csdn(extract_address(text, site->marker), site->ccs_head, site->css_text,
                       settings, {site->author, site->published});
}

}  // namespace clip2md

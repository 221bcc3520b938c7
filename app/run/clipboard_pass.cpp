/*
 * Leads a text from the clipboard or the command line to saved articles. find_site() picks the row
 * of the site, the address functions cut the address out of the text, and spider_csdn() gets it
 * with the row's selectors. When no supported site is found, any_site lets the first web address
 * through with empty selectors.
 */
#include "run/clipboard_pass.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "page/sites.hpp"
#include "platform/clipboard.hpp"
#include "platform/console.hpp"
#include "run/address.hpp"
#include "run/messages.hpp"
#include "run/spider.hpp"
#include "run/user_messages.hpp"

namespace clip2md {

void handle_clipboard(const SaveSettings& settings) {
    // Only the read stands in the try block, so an error while saving is not reported as an
    // unreachable clipboard.
    std::string text;
    try {
        text = platform::read_clipboard();
    } catch (const platform::ClipboardUnreachable& error) {
        platform::write_out(clipboard_unreachable_message(error.what()));
        return;
    }
    handle_clipboard_text(text, settings);
}

bool handle_clipboard_text(std::string_view text, const SaveSettings& settings) {
    const Site* site = find_site(text);
    if (site == nullptr && settings.any_site) {
        if (const std::optional<std::string> address = extract_web_address(text)) {
            // No selectors: the finder takes the article out of the page.
            return spider_csdn(*address, {}, {}, settings);
        }
    }
    if (site == nullptr) {
        tell_user(settings, not_an_article_message(text));
        return false;
    }
    return spider_csdn(extract_address(text, site->marker), site->ccs_head, site->css_text,
                       settings, {site->author, site->published, site->byline});
}

bool handle_argument(std::string_view text, const SaveSettings& settings) {
    std::array<std::string_view, SITES.size()> markers;
    std::transform(SITES.begin(), SITES.end(), markers.begin(),
                   [](const Site& site) { return site.marker; });
    std::vector<std::string> addresses = extract_addresses(text, markers);
    // The fallback is for the whole argument: beside an address of a supported site, other web
    // addresses are passed over.
    if (addresses.empty() && settings.any_site) {
        if (const std::optional<std::string> address = extract_web_address(text)) {
            return spider_csdn(*address, {}, {}, settings);
        }
    }
    if (addresses.empty()) {
        tell_user(settings, not_an_address_argument_message(text));
        return false;
    }
    // A saved page has one address, its own.
    if (!settings.page_file.empty()) {
        // The empty case has returned above, so this can only shorten the list, never add an empty
        // address.
        addresses.resize(1);
    }
    bool all_saved = true;
    for (const std::string& address : addresses) {
        // Each address holds a marker; the first row whose marker it holds wins, as for a
        // clipboard text.
        const Site& site = *find_site(address);
        // The save stands to the left of && so that it runs even after an earlier failure; the
        // other way round, one failed address would keep the later ones from being tried.
        all_saved = spider_csdn(address, site.ccs_head, site.css_text, settings,
                                {site.author, site.published, site.byline}) &&
                    all_saved;
    }
    return all_saved;
}

}  // namespace clip2md

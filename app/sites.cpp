/*
 * Lists the supported sites with their selectors and finds the one whose marker occurs in a text.
 */
#include "sites.hpp"

namespace clip2md {

const std::array<Site, 5> SITES{{
    {"csdn.net/", ".title-article", "article"},
    {"bbsmax.com/", ".title", ".post-content"},
    {"cnblogs.com/", "#cb_post_title_url > span", ".postBody"},
    {"zhuanlan.zhihu.com/", "#root > div > main > div > article > header > h1",
     "#root > div > main > div > article > div.Post-RichTextContainer"},
    {"weixin.qq.com/", ".rich_media_title", ".rich_media_area_primary"},
}};

// The marker may stand anywhere in text, and the first match in table order wins; null when none
// fits.
const Site* find_site(std::string_view text) {
    for (const Site& site : SITES) {
        if (text.find(site.marker) != std::string_view::npos) {
            return &site;
        }
    }
    return nullptr;
}

}  // namespace clip2md

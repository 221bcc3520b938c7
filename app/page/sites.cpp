#include "page/sites.hpp"

namespace clip2md {

// The author and time selectors follow what each site shows above or below the article: CSDN
// its bar with the blogger's name and "于 <time> 发布"; bbsmax only a date; cnblogs the line
// "posted @ <time> <blog owner>"; Zhihu the author card and "发布于 <time>"; WeChat the optional
// author line and the time element (which the page's script fills in when the server left it
// empty). WeChat's author line has the author's own element on newer pages and a bare span on
// older ones, and starts with the "原创" badge, a span of the same class, on original articles;
// the body area holds the title and that line.
const std::array<Site, 5> SITES{{
    {"csdn.net/", ".title-article", "article", ".follow-nickName", ".time", ""},
    {"bbsmax.com/", ".title", ".post-content", "", ".meta > .time", ""},
    {"cnblogs.com/", "#cb_post_title_url > span", ".postBody", ".postDesc > a", "#post-date", ""},
    {"zhuanlan.zhihu.com/", "#root > div > main > div > article > header > h1",
     "#root > div > main > div > article > div.Post-RichTextContainer", ".AuthorInfo-name > a",
     ".ContentItem-time", ""},
    {"weixin.qq.com/", ".rich_media_title", ".rich_media_area_primary",
     "#js_author_name, #meta_content > span.rich_media_meta_text:not(#copyright_logo)",
     "#publish_time", "#meta_content"},
}};

const Site* find_site(std::string_view text) {
    for (const Site& site : SITES) {
        if (text.find(site.marker) != std::string_view::npos) {
            return &site;
        }
    }
    return nullptr;
}

}  // namespace clip2md

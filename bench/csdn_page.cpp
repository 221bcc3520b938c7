/*
 * Builds a large Chinese blog page in memory by setting a generated article from quorvel_bench
 * into a fixed shell of head, tool bar, side bar, comments, recommendations and footer. The shell
 * is made in two halves, cut inside the innermost element of the article body, and its pieces are
 * appended in document order, because tags opened by one piece are closed by a later one. The size
 * is steered by the article alone: the shell is measured first and the article is asked for the
 * remaining bytes. The shell consists of constants and of values computed from loop indexes, so it
 * is the same on each call.
 */
#include "csdn_page.hpp"

#include <utility>

#include "corpus.hpp"

namespace clip2md_bench {

namespace {

// Everything before the title: the head with its metadata, style sheets and scripts, and the
// site's tool bar.
constexpr std::string_view HEAD_AND_TOOLBAR = R"(<!DOCTYPE html>
<html lang="zh-CN">
<head>
    <meta charset="utf-8">
    <link rel="canonical" href="https://blog.csdn.net/perf_lab/article/details/135790246"/>
    <meta http-equiv="content-type" content="text/html; charset=utf-8">
    <meta name="referrer" content="always">
    <meta name="viewport" content="width=device-width, initial-scale=1.0, minimum-scale=1.0, maximum-scale=1.0, user-scalable=no">
    <meta name="keywords" content="C++,服务器,内存,线程,网络">
    <meta name="description" content="文章浏览阅读3.4w次，点赞512次，收藏2k次。本文从内存分配、线程模型和网络 I/O 三个方面介绍高性能服务器的开发实践……">
    <title>高性能 C++ 服务器开发实践：内存、线程与网络 I/O 详解_perf_lab的博客-CSDN博客</title>
    <link rel="stylesheet" type="text/css" href="https://csdnimg.cn/release/blogv2/dist/pc/css/detail_enter-af0ead44cd.min.css">
    <link rel="stylesheet" type="text/css" href="https://csdnimg.cn/release/blogv2/dist/pc/themesSkin/skin-whitemove/skin-whitemove-2af9149bdc.min.css">
    <script type="application/ld+json">{"@context":"https://ziyuan.baidu.com/contexts/cambrian.jsonld","@id":"https://blog.csdn.net/perf_lab/article/details/135790246","appid":"1638831770136827","title":"高性能 C++ 服务器开发实践：内存、线程与网络 I/O 详解_perf_lab的博客-CSDN博客","pubDate":"2024-01-22T09:41:07","upDate":"2024-03-02T18:20:55"}</script>
    <style>
        .title-article { font-size: 28px; word-wrap: break-word; color: #222226; }
        article .markdown_views h2 { border-bottom: 1px solid #eee; padding-bottom: 8px; }
        article .markdown_views pre { background: #282c34; border-radius: 4px; }
        .recommend-box .recommend-item-box { border-bottom: 1px solid #f0f0f5; }
        .aside-box .hot-list li > a { display: block; overflow: hidden; text-overflow: ellipsis; }
    </style>
    <script type="text/javascript">
        var username = "perf_lab";
        var nickName = "性能实验室";
        var articleId = "135790246";
        var articleTitle = "高性能 C++ 服务器开发实践：内存、线程与网络 I/O 详解";
        var articleDesc = "本文从内存分配、线程模型和网络 I/O 三个方面介绍高性能服务器的开发实践";
        var blogUrl = "https://blog.csdn.net/perf_lab";
        var isCurrentUserVip = false;
        if (articleId.length > 0 && window.innerWidth < 1320) { document.documentElement.className += " narrow"; }
        function scrollToComment(index) { var list = document.querySelectorAll(".comment-list-item"); if (index >= 0 && index < list.length) { list[index].scrollIntoView(); } }
    </script>
    <script src="https://csdnimg.cn/release/blogv2/dist/pc/js/common-7c8f3b5f87.min.js" type="text/javascript"></script>
    <script src="https://g.csdnimg.cn/??fixed-sidebar/1.1.7/fixed-sidebar.js,report/1.5.3/report.js" type="text/javascript"></script>
</head>
<body class="nodata " style="">
<div id="csdn-toolbar">
    <div class="toolbar-inside">
        <div class="toolbar-container">
            <div class="toolbar-container-left">
                <a href="https://www.csdn.net/" title="CSDN首页"><img src="https://img-home.csdnimg.cn/images/20201124032511.png" alt="CSDN"></a>
                <ul class="toolbar-menus">
                    <li><a href="https://blog.csdn.net/">博客</a></li>
                    <li><a href="https://download.csdn.net/">下载</a></li>
                    <li><a href="https://edu.csdn.net/">学习</a></li>
                    <li><a href="https://bbs.csdn.net/">社区</a></li>
                    <li><a href="https://gitcode.com/">GitCode</a></li>
                    <li><a href="https://ai.csdn.net/">AI</a></li>
                    <li><a href="https://www.csdn.net/vip">会员中心</a></li>
                </ul>
            </div>
            <div class="toolbar-container-middle">
                <form action="https://so.csdn.net/so/search" method="get"><input type="text" name="q" placeholder="搜索"><button type="submit">搜索</button></form>
            </div>
            <div class="toolbar-container-right">
                <a class="toolbar-btn-login" href="https://passport.csdn.net/login">登录</a>
                <a class="toolbar-btn-write" href="https://mp.csdn.net/edit">创作</a>
            </div>
        </div>
    </div>
</div>
<div class="main_father clearfix d-flex justify-content-center" style="height:100%;">
    <div class="container clearfix" id="mainBox">
)";

// The side bar's entries: the author's hot articles and the category list.
constexpr std::array<std::string_view, 12> SIDEBAR_TOPICS{
    "Linux 下 epoll 的水平触发与边缘触发",
    "一文读懂 C++ 内存序",
    "Redis 持久化：RDB 与 AOF",
    "TCP 三次握手与四次挥手",
    "CMake 入门到实战",
    "Docker 镜像瘦身技巧",
    "gdb 调试多线程程序",
    "无锁队列的实现与陷阱",
    "HTTP/2 多路复用原理",
    "jemalloc 与 tcmalloc 对比",
    "perf 火焰图分析 CPU 热点",
    "协程调度器设计",
};

// Appends the complete side bar. The three literals and the two loops form one balanced <aside>:
// each literal between the loops closes the list just filled and opens the next, so their order is
// part of the markup.
void append_sidebar(std::string& page) {
    page += R"(        <aside class="blog_container_aside">
            <div id="asideProfile" class="aside-box">
                <div class="profile-intro d-flex">
                    <div class="avatar-box d-flex justify-content-center flex-column"><a href="https://blog.csdn.net/perf_lab" target="_blank"><img src="https://profile-avatar.csdnimg.cn/default.jpg" class="avatar_pic"></a></div>
                    <div class="user-info d-flex flex-column profile-intro-name-box"><a href="https://blog.csdn.net/perf_lab" class="" id="uid" title="性能实验室" target="_blank"><span class="name">性能实验室</span></a></div>
                </div>
                <div class="data-info d-flex item-tiling"><dl class="text-center"><dd><span class="count">286</span></dd><dt>原创</dt></dl><dl class="text-center"><dd><span class="count">1万+</span></dd><dt>周排名</dt></dl><dl class="text-center"><dd><span class="count">2万+</span></dd><dt>粉丝</dt></dl></div>
            </div>
            <div id="asideHotArticle" class="aside-box">
                <h3 class="aside-title">热门文章</h3>
                <ul class="hotArticle-list">
)";
    // Four passes over the twelve topics give 48 links, so titles repeat from pass to pass while
    // addresses do not.
    for (std::size_t round = 0; round < 4; ++round) {
        for (std::size_t index = 0; index < SIDEBAR_TOPICS.size(); ++index) {
            // The ids stay distinct because index * 37 reaches at most 11 * 37 = 407, below the
            // 1000 that separates two rounds. Round 2, index 3 gives 120000000 + 2000 + 111 =
            // 120002111. A topic list of more than 27 entries could make rounds overlap.
            const std::string id = std::to_string(120000000 + round * 1000 + index * 37);
            page +=
                "                    <li><a href=\"https://blog.csdn.net/perf_lab/article/"
                "details/";
            page += id;
            page += "\" target=\"_blank\">";
            page += SIDEBAR_TOPICS[index];
            page +=
                "<img src=\"https://csdnimg.cn/release/blogv2/dist/pc/img/readCountWhite.png\" "
                "alt=\"\"><span class=\"read\">";
            // The read count varies with both indexes: round 2, index 3 gives 1000 + 2739 + 14 =
            // 3753. The digits differ in number, from 1000 up to 11064, so the entries are not all
            // equally long.
            page += std::to_string(1000 + index * 913 + round * 7);
            page += "</span></a></li>\n";
        }
    }
    page += R"(                </ul>
            </div>
            <div id="asideCategory" class="aside-box flexible-box">
                <h3 class="aside-title">分类专栏</h3>
                <ul>
)";
    // Only the number of topics matters here, not their text: the entries are called by number, so
    // a longer topic list also lengthens this one.
    for (std::size_t index = 0; index < SIDEBAR_TOPICS.size(); ++index) {
        page +=
            "                    <li><a class=\"clearfix special\" href=\"https://blog.csdn.net/"
            "perf_lab/category_";
        // The numbers run from 9000000 to 9000011. The tag links in the article header name
        // categories 9000001 and 9000002, so they point at the second and third entries of this
        // list.
        page += std::to_string(9000000 + index);
        page += ".html\"><span class=\"title oneline\">专栏 ";
        page += std::to_string(index + 1);
        page += "</span><span class=\"special-column-num\">";
        // The article count grows by two per entry, from 3 for the first to 25 for the twelfth.
        page += std::to_string(3 + index * 2);
        page += "篇</span></a></li>\n";
    }
    page += R"(                </ul>
            </div>
        </aside>
)";
}

// From the start of the main column to the start of the article's own markup, the title among it.
constexpr std::string_view ARTICLE_HEADER_FIRST_PART = R"(        <main>
            <div class="blog-content-box">
                <div class="article-header-box">
                    <div class="article-header">
                        <div class="article-title-box">
                            <h1 class="title-article" id="articleContentId">)";

// Starts by closing the <h1> that the part before left open, and ends with <main>, the content
// box, <article> and two nested divs open for the generated article. The style sheet link and the
// hidden svg come after the <article> tag, so whoever selects that element gets them along with
// the text. A raw literal ends at the first closing parenthesis directly followed by a double
// quote; in the svg's style only the semicolon after rgba(0, 0, 0, 0) keeps that pair apart.
constexpr std::string_view ARTICLE_HEADER_SECOND_PART = R"(</h1>
                        </div>
                        <div class="article-info-box">
                            <div class="article-bar-top">
                                <img class="article-type-img" src="https://csdnimg.cn/release/blogv2/dist/pc/img/original.png" alt="">
                                <div class="bar-content">
                                    <a class="follow-nickName" href="https://blog.csdn.net/perf_lab" target="_blank" rel="noopener">性能实验室</a>
                                    <img class="article-time-img" src="https://csdnimg.cn/release/blogv2/dist/pc/img/newUpTime2.png" alt="">
                                    <span class="time">已于&nbsp;2024-03-02 18:20:55&nbsp;修改</span>
                                    <span class="read-count">阅读量3.4w</span>
                                    <a id="blog_detail_zk_collection" class="un-collection" data-report-click='{"mod":"popu_823","spm":"1001.2101.3001.4232","ab":"new"}'>收藏</a>
                                    <span class="get-collection">2k</span>
                                </div>
                            </div>
                            <div class="blog-tags-box">
                                <div class="tags-box artic-tag-box">
                                    <span class="label">分类专栏：</span><a class="tag-link" href="https://blog.csdn.net/perf_lab/category_9000001.html" target="_blank">C++</a><a class="tag-link" href="https://blog.csdn.net/perf_lab/category_9000002.html" target="_blank">服务器开发</a>
                                    <span class="label">文章标签：</span><a class="tag-link" href="https://so.csdn.net/so/search/s.do?q=c%2B%2B" target="_blank">c++</a><a class="tag-link" href="https://so.csdn.net/so/search/s.do?q=linux" target="_blank">linux</a><a class="tag-link" href="https://so.csdn.net/so/search/s.do?q=epoll" target="_blank">epoll</a>
                                </div>
                            </div>
                            <div class="slide-content-box">
                                <div class="article-copyright">
                                    <div class="creativecommons">版权声明：本文为博主原创文章，遵循<a href="http://creativecommons.org/licenses/by-sa/4.0/" target="_blank" rel="noopener"> CC 4.0 BY-SA </a>版权协议，转载请附上原文出处链接和本声明。</div>
                                </div>
                            </div>
                        </div>
                    </div>
                </div>
                <article class="baidu_pl">
                    <div id="article_content" class="article_content clearfix">
                        <link rel="stylesheet" href="https://csdnimg.cn/release/blogv2/dist/mdeditor/css/editerView/kdoc_html_views-1a98987dfd.css">
                        <div id="content_views" class="markdown_views prism-atom-one-dark">
<svg xmlns="http://www.w3.org/2000/svg" style="display: none;">
<path stroke-linecap="round" d="M5,0 0,2.5 5,5z" id="raphael-marker-block" style="-webkit-tap-highlight-color: rgba(0, 0, 0, 0);"></path>
</svg>
)";

// Closes the two divs, the <article> and, after the tool box, the content box, but leaves <main>
// open for the comments and recommendations. The leading line break puts the first end tag on a
// line of its own, however the article ends.
constexpr std::string_view ARTICLE_END = R"(
                        </div>
                    </div>
                </article>
                <div class="more-toolbox">
                    <ul class="toolbox-list">
                        <li class="tool-item tool-item-size tool-active is-like"><span class="count">点赞 512</span></li>
                        <li class="tool-item tool-item-size tool-active is-collection"><span class="count">收藏 2k</span></li>
                        <li class="tool-item tool-item-size tool-active tool-item-comment"><span class="count">评论 96</span></li>
                    </ul>
                </div>
            </div>
)";

// Comments and recommended articles below the article: enough of them that the page around the
// article weighs what a real one does, and one recommendation in an <article> of its own.
void append_comments_and_recommendations(std::string& page) {
    // The page is inside <main> at this point, outside the content box and the main <article>, so
    // nothing appended from here on belongs to the article body.
    page += R"(            <div class="comment-box">
                <div class="comment-list-container">
                    <ul class="comment-list">
)";
    // Everything in a comment is derived from its index. Index 25 gives reader_25, shown as number
    // 26, the date 2024.01.15, topic 25 % 12 = 1 and step 25 % 7 + 1 = 5.
    for (std::size_t index = 0; index < 40; ++index) {
        page +=
            "                        <li class=\"comment-list-item\"><div "
            "class=\"comment-line-box\">"
            "<a href=\"https://blog.csdn.net/reader_";
        page += std::to_string(index);
        page +=
            "\" target=\"_blank\"><img src=\"https://profile-avatar.csdnimg.cn/default.jpg\" "
            "class=\"avatar\"></a><div class=\"right-box\"><span class=\"name\">读者";
        page += std::to_string(index + 1);
        page += "</span><span class=\"date\">2024.01.";
        // The day runs from 10 to 29, so it has two digits without padding and is a valid day of
        // January. With 40 comments, each of the 20 days occurs twice.
        page += std::to_string(10 + index % 20);
        page += "</span><span class=\"new-comment\">";
        // The side bar's topics serve again as comment text. The remainder keeps the index in
        // range whatever the length of the list, as long as it is not empty.
        page += SIDEBAR_TOPICS[index % SIDEBAR_TOPICS.size()];
        page += " 这一节写得很清楚，感谢分享！想问一下第 ";
        page += std::to_string(index % 7 + 1);
        page += " 步在容器里也适用吗？</span></div></div></li>\n";
    }
    // Closes the comment box and opens the recommendation box, which stays open until after the
    // loop. The <article> in it is the shell's second one and follows the main one; its paragraph
    // says in Chinese that it is not part of the main text, which makes it easy to spot if a
    // selection takes in too much.
    page += R"(                    </ul>
                </div>
            </div>
            <div class="recommend-box insert-baidu-box recommend-box-style">
                <article class="recommend-item-box">
                    <h2>推荐阅读：C++ 内存模型与原子操作</h2>
                    <p>这篇文章不属于正文。</p>
                </article>
)";
    // Sixty recommendations, each a self-contained block whose divs are all closed again in its
    // last literal. The same author number goes into the article link and the author link, while
    // the visible name counts from one.
    for (std::size_t index = 0; index < 60; ++index) {
        page +=
            "                <div class=\"recommend-item-box type_blog clearfix\"><div "
            "class=\"content-box\"><div class=\"content-blog display-flex\"><div "
            "class=\"title-box\"><a class=\"tit\" href=\"https://blog.csdn.net/author_";
        page += std::to_string(index);
        page += "/article/details/";
        // The ids run from 130000000 to 130251989, above those of the side bar, so no
        // recommendation links to an article number listed there.
        page += std::to_string(130000000 + index * 4271);
        page += "\" target=\"_blank\"><div class=\"left ellipsis-online ellipsis-online-1\">";
        // Steps of 5 share no factor with the 12 topics, so twelve recommendations in a row show
        // all of them: 0, 5, 10, 3, 8 and so on. With ten topics the same step would alternate
        // between just two.
        page += SIDEBAR_TOPICS[(index * 5) % SIDEBAR_TOPICS.size()];
        page +=
            "</div></a></div><div class=\"info-box display-flex\"><div class=\"info\">"
            "<a href=\"https://blog.csdn.net/author_";
        page += std::to_string(index);
        page += "\" target=\"_blank\"><span class=\"blog-title\">作者";
        page += std::to_string(index + 1);
        page +=
            "的博客</span></a></div><div class=\"info display-flex\"><span "
            "class=\"info-block time\">";
        // Year, month and day cycle with periods 6, 9 and 10, which come together again only after
        // 90 steps, so the 60 dates are all different. Index 25 gives 2020-08-15.
        page += std::to_string(2019 + index % 6);
        // The leading digits of month and day are fixed text, so the remainders must stay single
        // digits: months run from 01 to 09 and days from 10 to 19. A remainder by 12 here would
        // produce months such as 010.
        page += "-0";
        page += std::to_string(1 + index % 9);
        page += "-1";
        page += std::to_string(index % 10);
        page += "</span><span class=\"info-block read\">";
        page += std::to_string(500 + index * 131);
        page +=
            "</span></div></div></div><div class=\"desc-box\"><span class=\"desc "
            "ellipsis-online ellipsis-online-1\">";
        // The description takes its topic by another step and offset, so it never repeats the one
        // in the title: index 0 pairs topics 0 and 3, index 1 pairs 5 and 10. The two could meet
        // only if 2 * index + 3 were a multiple of 12, and that sum is odd.
        page += SIDEBAR_TOPICS[(index * 7 + 3) % SIDEBAR_TOPICS.size()];
        page += "：从原理到实践，附完整代码与性能测试数据……</span></div></div></div>\n";
    }
    // Closes the recommendation box and the <main> that the first part of the article header
    // opened.
    page += "            </div>\n        </main>\n";
}

// The first two end tags close the page's container divs, which the head and tool bar literal
// opened in its last lines; the final ones close the document.
constexpr std::string_view FOOTER = R"(    </div>
</div>
<div id="csdn-footer">
    <p>关于我们 招贤纳士 商务合作 寻求报道 400-660-0108 kefu@csdn.net 在线客服 工作时间 8:30-22:00</p>
    <p>公安备案号11010502030143 京ICP备19004658号 京网文〔2020〕1039-165号 经营性网站备案信息 北京互联网违法和不良信息举报中心</p>
    <p>©1999-2024 北京创新乐知网络技术有限公司</p>
</div>
<script>
    var toolbarSearchExt = '{"landingWord":["c++服务器","epoll"],"queryWord":"","tag":["c++","linux","epoll"],"title":"高性能 C++ 服务器开发实践"}';
    window.csdn && window.csdn.loginBox && window.csdn.loginBox.init();
    (function () { var items = document.querySelectorAll(".recommend-item-box"); for (var i = 0; i < items.length && i < 60; i++) { items[i].setAttribute("data-index", String(i)); } })();
</script>
<script src="https://csdnimg.cn/release/blogv2/dist/pc/js/detail-2a1b6d6f7d.min.js" type="text/javascript"></script>
</body>
</html>
)";

// The page without its article, in two parts: before and after it.
struct PageShell {
    // Ends with the elements around the article still open, so it is not well-formed without the
    // other half.
    std::string before;
    // Begins with the end tags for what the first half left open.
    std::string after;
};

// Appends the pieces in document order, which the tags spanning them require. A change to an
// element that one piece opens and another closes has to be made in both.
PageShell make_shell() {
    PageShell shell;
    shell.before += HEAD_AND_TOOLBAR;
    append_sidebar(shell.before);
    shell.before += ARTICLE_HEADER_FIRST_PART;
    // The title goes into the <h1> as it is, without escaping, so it has to be valid HTML text.
    // The <title>, the metadata and the scripts in the head carry literal titles of their own,
    // which do not follow a change of this constant.
    shell.before += CSDN_PAGE_TITLE;
    shell.before += ARTICLE_HEADER_SECOND_PART;
    shell.after += ARTICLE_END;
    append_comments_and_recommendations(shell.after);
    shell.after += FOOTER;
    return shell;
}

}  // namespace

// Returns a page of at least min_bytes bytes, given that make_article keeps its promise to deliver
// no less than it is asked for. The page is usually somewhat larger, since the article ends with a
// whole section, so a caller that needs the exact size has to take it from the result, as the
// benchmark does for its download check.
std::string make_csdn_page(std::size_t min_bytes) {
    PageShell shell = make_shell();
    // Measured before the move below, which leaves shell.before without a dependable size.
    const std::size_t shell_bytes = shell.before.size() + shell.after.size();
    // The sizes are unsigned, so a request smaller than the shell would wrap round to an enormous
    // number; it becomes 0 instead, and the page is then larger than asked for. With a shell of
    // 70,000 bytes, for example, a request for 1,000,000 leaves 930,000 for the article, and one
    // for 50,000 leaves 0.
    const std::size_t article_bytes = min_bytes > shell_bytes ? min_bytes - shell_bytes : 0;
    std::string page = std::move(shell.before);
    // The seed is left at its default, so equal sizes give equal articles and timings of different
    // runs can be compared.
    page += quorvel_bench::make_article(article_bytes);
    page += shell.after;
    return page;
}

}  // namespace clip2md_bench

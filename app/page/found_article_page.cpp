/*
 * Turns the raw bytes of a page into an Article by running a chain of steps, each of which needs
 * the one before: check the content type, decode, find the article, check its title, then write
 * the body as Markdown. A failed check throws ArticleError, so the visitor runs only for a page
 * that has both a body and a title. The body takes one of two routes to Markdown, chosen by
 * whether gfm options are given.
 */
#include "page/found_article_page.hpp"

#include <quorvel/article.hpp>
#include <quorvel/quorvel.hpp>
#include <utility>
#include <vector>

#include "article_error.hpp"
#include "page/cleaned_body.hpp"
#include "page/page_charset.hpp"
#include "save/title_filter.hpp"

namespace clip2md {

namespace {

// An empty string becomes nullopt, so a missing author or date differs from a stated one.
std::optional<std::string> stated(std::string text) {
    return text.empty() ? std::nullopt : std::optional<std::string>(std::move(text));
}

std::string faithful_markdown(const quorvel::FoundArticle& found, const quorvel::GfmOptions& gfm) {
    quorvel::GfmWriter writer(gfm);
    found.replay_body(writer);
    return writer.finish();
}

// The body as the page selection writes the element a site's selector chose, then as the
// table-driven converter reads a table site's body.
std::string exact_markdown(const quorvel::FoundArticle& found,
                           const std::optional<ImagePointing>& point_images) {
    std::string html;
    write_cleaned_body(found.body(), point_images, html);
    std::string markdown;
    quorvel::append_markdown(html, markdown);
    return markdown;
}

}  // namespace

Article extract_found_article(std::string page_bytes, std::string_view content_type,
                              std::string_view base_url,
                              const std::optional<quorvel::GfmOptions>& gfm,
                              const RecordedBodyVisit& visit_body,
                              const std::optional<ImagePointing>& point_images) {
    if (!may_be_html(content_type)) {
        throw ArticleError(ArticleFailure::not_html, std::string(content_type));
    }
    std::string page = decode_page(std::move(page_bytes), content_type);
    std::optional<quorvel::FoundArticle> found = quorvel::find_article(page, base_url);
    // The found article keeps what it needs of the page.
    std::string().swap(page);
    if (!found) {
        throw ArticleError(ArticleFailure::no_body, {});
    }
    quorvel::ArticleMetadata& metadata = found->metadata;
    if (metadata.title.empty()) {
        throw ArticleError(ArticleFailure::no_title, {});
    }
    std::string title = filter_title(metadata.title);
    if (visit_body) {
        visit_body(title, found->body());
    }
    // With gfm set, point_images has no effect: only the other route reads it.
    std::string markdown =
        gfm ? faithful_markdown(*found, *gfm) : exact_markdown(*found, point_images);
    // Only the gfm route gets leading newlines: "Hi" becomes "\n\nHi", and an empty body a single
    // "\n".
    if (gfm) {
        markdown.insert(0, markdown.empty() ? "\n" : "\n\n");
    }
    // Both entries are pushed even when nullopt, so the author stays at index 0 and the
    // publication time at 1.
    std::vector<std::optional<std::string>> texts;
    texts.push_back(stated(std::move(metadata.author)));
    texts.push_back(stated(std::move(metadata.published)));
    return Article{std::move(metadata.title), std::move(title), std::move(markdown),
                   std::move(texts)};
}

}  // namespace clip2md

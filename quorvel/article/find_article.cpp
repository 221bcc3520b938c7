#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "body_choice.hpp"
#include "body_extraction.hpp"
#include "page_survey.hpp"
#include "quorvel/article.hpp"
#include "quorvel/html_parser.hpp"
#include "title_choice.hpp"

namespace quorvel {

// The page is read twice rather than kept: once to measure its blocks, once to keep the events
// of those chosen. Parsing is cheaper than holding every event of a large page, and memory then
// follows the blocks and the body, not the markup.
std::optional<FoundArticle> find_article(std::string_view html_utf8, std::string_view) {
    article::PageSurvey survey;
    parse_html(html_utf8, survey);
    survey.finish();
    const article::StatedMetadata stated = survey.metadata().stated();
    article::ChosenTitle title = article::choose_title(stated);

    std::uint32_t title_block = article::NO_BLOCK;
    std::uint32_t subtitle_block = article::NO_BLOCK;
    for (const article::Heading& heading : stated.headings) {
        if (!title.title.empty() && heading.text == title.title) {
            title_block = heading.block;
            if (article::says_the_description(heading.next_text, stated.description)) {
                subtitle_block = heading.next_block;
            }
            break;
        }
    }
    const std::vector<article::Verdict> verdicts =
        article::choose_body(survey.blocks(), title_block, subtitle_block);
    if (verdicts.empty()) {
        return std::nullopt;
    }
    FoundArticle found;
    article::BodyExtraction extraction(verdicts, found.body_);
    parse_html(html_utf8, extraction);
    if (!extraction.kept_text()) {
        return std::nullopt;
    }

    found.metadata.title =
        title.title.empty() ? article::title_from_body(found.body_) : std::move(title.title);
    found.metadata.author = stated.author;
    found.metadata.published = stated.published;
    found.metadata.site_name =
        stated.site_name.empty() ? std::move(title.site_name) : stated.site_name;
    return found;
}

}  // namespace quorvel

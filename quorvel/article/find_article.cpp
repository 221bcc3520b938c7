#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "body_choice.hpp"
#include "body_extraction.hpp"
#include "page_survey.hpp"
#include "quorvel/article.hpp"
#include "quorvel/html_parser.hpp"
#include "title_choice.hpp"

namespace quorvel {

namespace {

// What the first reading decides: the title and the metadata, and the verdict on each block.
struct Survey {
    article::StatedMetadata stated;
    article::ChosenTitle title;
    std::vector<article::Verdict> verdicts;
};

Survey survey_page(std::string_view html_utf8) {
    article::PageSurvey survey;
    parse_html(html_utf8, survey);
    survey.finish();
    Survey result{survey.metadata().stated(), {}, {}};
    result.title = article::choose_title(result.stated);

    std::uint32_t title_block = article::NO_BLOCK;
    std::uint32_t subtitle_block = article::NO_BLOCK;
    for (const article::Heading& heading : result.stated.headings) {
        if (!result.title.title.empty() && heading.text == result.title.title) {
            title_block = heading.block;
            if (article::says_the_description(heading.next_text, result.stated.description)) {
                subtitle_block = heading.next_block;
            }
            break;
        }
    }
    result.verdicts = article::choose_body(survey.blocks(), title_block, subtitle_block);
    return result;
}

}  // namespace

// The page is read twice rather than kept: once to measure its blocks, once to keep the events
// of those chosen. Parsing is cheaper than holding every event of a large page, and memory then
// follows the blocks and the body, not the markup. The blocks are let go before the second
// reading, which keeps the body: the two are never held at once.
std::optional<FoundArticle> find_article(std::string_view html_utf8, std::string_view) {
    Survey survey = survey_page(html_utf8);
    if (survey.verdicts.empty()) {
        return std::nullopt;
    }
    FoundArticle found;
    // Room for as much as the whole page, so that a large body is never copied as it grows;
    // what the body does not fill is never touched, and takes no memory.
    found.body_.reserve_for(html_utf8);
    article::BodyExtraction extraction(survey.verdicts, found.body_);
    parse_html(html_utf8, extraction);
    if (!extraction.kept_text()) {
        return std::nullopt;
    }

    found.metadata.title = survey.title.title.empty() ? article::title_from_body(found.body_)
                                                      : std::move(survey.title.title);
    found.metadata.author = std::move(survey.stated.author);
    found.metadata.published = std::move(survey.stated.published);
    found.metadata.site_name = survey.stated.site_name.empty() ? std::move(survey.title.site_name)
                                                               : std::move(survey.stated.site_name);
    return found;
}

}  // namespace quorvel

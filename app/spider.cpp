#include "spider.hpp"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <thread>
#include <utility>

#include "article_error.hpp"
#include "article_file.hpp"
#include "article_file_stem.hpp"
#include "article_page.hpp"
#include "front_matter.hpp"
#include "messages.hpp"
#include "platform/console.hpp"
#include "platform/file_manager.hpp"
#include "platform/http.hpp"
#include "verification_page.hpp"

namespace clip2md {

namespace {

// Long enough to read the message before the prompt follows.
constexpr std::chrono::seconds EMPTY_ADDRESS_PAUSE{5};

// The faithful converter's options, or nothing for the table-driven one. Relative addresses in
// the body are meant relative to where the page was found in the end, after any redirect. Images
// keep their remote addresses: nothing is saved beside the article to point at instead.
std::optional<quorvel::GfmOptions> body_conversion(const SaveSettings& settings,
                                                   const platform::HttpResponse& response) {
    if (!settings.gfm) {
        return std::nullopt;
    }
    return quorvel::GfmOptions{.base_url = response.final_url, .image_address = {}};
}

}  // namespace

bool spider_csdn(const std::string& url, std::string_view ccs_head, std::string_view css_text,
                 const SaveSettings& settings, const DetailSelectors& meta) {
    if (url.empty()) {
        platform::write_out(EMPTY_ADDRESS);
        std::this_thread::sleep_for(EMPTY_ADDRESS_PAUSE);
        return false;
    }
    // The page's HTTP status explains a missing title or body (an error page has neither).
    long http_status = 0;
    // Judged before the page is taken apart, used only when no article is found in it.
    bool verification_shaped = false;
    try {
        const platform::HttpHeaders head{{"User-Agent", std::string(USER_AGENT)}};
        platform::HttpResponse response = platform::http_get(url, head, settings.cookie_file);
        http_status = response.status;
        verification_shaped = looks_like_verification(response.body);
        const std::string_view details[] = {meta.author, meta.published};
        const Article article =
            extract_article(std::move(response.body), response.content_type, ccs_head, css_text,
                            settings.front_matter ? details : std::span<const std::string_view>{},
                            body_conversion(settings, response));
        const std::filesystem::path folder =
            settings.folder ? *settings.folder : std::filesystem::current_path();
        create_folder(folder);
        const std::string preamble = settings.front_matter
                                         ? front_matter({article.heading, url, std::time(nullptr),
                                                         article.texts[0], article.texts[1]})
                                         : "";
        save_article(folder, article_file_stem(article.title, url), article.title, article.markdown,
                     preamble, settings.gfm ? TitleLine::heading : TitleLine::plain);
        platform::write_out(ARTICLE_SAVED);
        if (settings.open_folder) {
            platform::open_folder(folder);
        }
        return true;
    } catch (const platform::HttpError& error) {
        platform::write_out(download_failed_message(error.failure(), error.what()));
    } catch (const ArticleError& error) {
        if (verification_shaped && error.failure() != ArticleFailure::write) {
            platform::write_out(verification_required_message());
        } else {
            platform::write_out(article_failed_message(error.failure(), error.what(), http_status));
        }
    } catch (const std::exception& error) {
        platform::write_out(unexpected_failure_message(error.what()));
    } catch (...) {
        platform::write_out(unexpected_failure_message({}));
    }
    return false;
}

}  // namespace clip2md

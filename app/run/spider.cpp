#include "run/spider.hpp"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "article_error.hpp"
#include "images/local_images.hpp"
#include "page/article_page.hpp"
#include "page/cleaned_body.hpp"
#include "page/found_article_page.hpp"
#include "page/saved_page.hpp"
#include "page/verification_page.hpp"
#include "platform/console.hpp"
#include "platform/file_manager.hpp"
#include "platform/http.hpp"
#include "run/messages.hpp"
#include "run/user_messages.hpp"
#include "save/article_commit.hpp"
#include "save/article_file.hpp"
#include "save/article_file_stem.hpp"
#include "save/front_matter.hpp"
#include "save/output_folder.hpp"
#include "save/staging_folder.hpp"

namespace clip2md {

namespace {

// Long enough to read the message before the prompt follows.
constexpr std::chrono::seconds EMPTY_ADDRESS_PAUSE{5};

// Rewritten in place on a terminal, a line each elsewhere (a log has no use for "\r").
void show_image_progress(std::size_t done, std::size_t total) {
    const bool terminal = platform::standard_output_is_terminal();
    std::string line = terminal ? "\r" : "";
    line += image_progress_message(done, total);
    if (!terminal || done == total) {
        line += '\n';
    }
    platform::write_out(line);
}

// The faithful converter's options, or nothing for the table-driven one. Relative addresses in
// the body are meant relative to where the page was found in the end, after any redirect. The
// images saved beside the article, when they are, replace the addresses they were fetched from.
std::optional<quorvel::GfmOptions> body_conversion(const SaveSettings& settings,
                                                   const platform::HttpResponse& response,
                                                   const std::optional<LocalImages>& images) {
    if (!settings.gfm) {
        return std::nullopt;
    }
    quorvel::GfmOptions options{.base_url = response.final_url, .image_address = {}};
    if (images) {
        options.image_address = [&images](std::string_view address) {
            return images->local_reference(address);
        };
    }
    return options;
}

// A path as the user would write it: one in the output folder starts with the folder as the user
// gave it (with nothing before the name for the current folder); any other path is shown whole.
std::string shown_path(const std::filesystem::path& path, const std::filesystem::path& folder,
                       const std::string& folder_as_given) {
    const std::filesystem::path inside = path.lexically_relative(folder);
    if (inside.empty() || *inside.begin() == "..") {
        const std::u8string whole = path.u8string();
        return std::string(whole.begin(), whole.end());
    }
    if (inside == ".") {
        return folder_as_given.empty() ? "." : folder_as_given;
    }
    const std::u8string name = inside.u8string();
    std::string shown = folder_as_given;
    constexpr auto SEPARATOR = static_cast<char>(std::filesystem::path::preferred_separator);
    if (!shown.empty() && shown.back() != '/' && shown.back() != SEPARATOR) {
        shown += SEPARATOR;
    }
    return shown.append(name.begin(), name.end());
}

bool is_success(long http_status) {
    return http_status >= 200 && http_status <= 299;
}

// The article as the selectors find it in the page, or as the finder does when they find no
// title or no body, which is said first. The selectors' pass takes its page apart: a copy waits
// for the finder.
template <typename BySelectors, typename ByFinder>
Article selected_or_found(std::string page, const BySelectors& by_selectors,
                          const ByFinder& by_finder, const SaveSettings& settings) {
    try {
        return by_selectors(std::string(page));
    } catch (const ArticleError& error) {
        if (error.failure() != ArticleFailure::no_title &&
            error.failure() != ArticleFailure::no_body) {
            throw;
        }
    }
    tell_user(settings, FINDER_FALLBACK);
    return by_finder(std::move(page));
}

}  // namespace

bool spider_csdn(const std::string& url, std::string_view ccs_head, std::string_view css_text,
                 const SaveSettings& settings, const DetailSelectors& meta) {
    if (url.empty()) {
        tell_user(settings, EMPTY_ADDRESS);
        std::this_thread::sleep_for(EMPTY_ADDRESS_PAUSE);
        return false;
    }
    // Named in each message of a batch.
    const std::string_view address = settings.name_addresses ? std::string_view(url) : "";
    // Where the article goes; messages name what failed there as the user gave it.
    std::filesystem::path folder;
    // The page's HTTP status explains a missing title or body (an error page has neither).
    long http_status = 0;
    // Judged before the page is taken apart, used only when no article is found in it.
    bool verification_shaped = false;
    try {
        const platform::HttpHeaders head{{"User-Agent", std::string(USER_AGENT)}};
        platform::HttpResponse response = settings.page_file.empty()
                                              ? platform::http_get(url, head, settings.cookie_file)
                                              : read_saved_page(settings.page_file, url);
        http_status = response.status;
        verification_shaped = looks_like_verification(response.body);
        // Made once something is to be saved in it, and removed again should the save fail;
        // outlives the images' staging folder in it.
        OutputFolder output(settings.folder ? *settings.folder : std::filesystem::current_path());
        folder = output.path();
        // What saves killed here left goes first, making room for this one's.
        if (!settings.markdown_to_stdout) {
            remove_abandoned_staging(folder);
        }
        std::optional<LocalImages> images;
        RecordedBodyVisit fetch_body_images;
        std::optional<ImagePointing> point_images;
        if (settings.images) {
            images.emplace(folder, ImageFetchSettings{response.final_url, settings.cookie_file},
                           show_image_progress);
            // Copied into the conversions below, which are called after this block has ended.
            const auto assets_of = [&](std::string_view title) {
                output.create();
                return article_assets_name(article_file_stem(title, url));
            };
            // The faithful converter is told the local addresses (see body_conversion()); the
            // table-driven one reads the body pointed at them.
            if (settings.gfm) {
                fetch_body_images = [&, assets_of](std::string_view title,
                                                   const quorvel::EventRecording& body) {
                    images->fetch(body, assets_of(title));
                };
            } else {
                fetch_body_images = [&, assets_of](std::string_view title,
                                                   const quorvel::EventRecording& body) {
                    images->fetch(cleaned_body_image_addresses(body, response.final_url),
                                  assets_of(title));
                };
                point_images.emplace(ImagePointing{
                    response.final_url,
                    [&images](std::string_view address) { return images->source_for(address); }});
            }
        }
        const std::optional<quorvel::GfmOptions> conversion =
            body_conversion(settings, response, images);
        const std::string_view details[] = {meta.author, meta.published};
        const auto by_selectors = [&](std::string page) {
            return extract_article(
                std::move(page), response.content_type, ccs_head, css_text,
                settings.front_matter ? details : std::span<const std::string_view>{}, conversion,
                fetch_body_images, point_images);
        };
        const auto by_finder = [&](std::string page) {
            // An error page may well read like an article to the finder: it is not one.
            if (!is_success(response.status)) {
                throw ArticleError(ArticleFailure::no_body, {});
            }
            return extract_found_article(std::move(page), response.content_type, response.final_url,
                                         conversion, fetch_body_images, point_images);
        };
        // A verification answer or an error page holds no article for the finder either.
        const bool finder_may_follow =
            settings.any_site && is_success(response.status) && !verification_shaped;
        const Article article =
            ccs_head.empty() ? by_finder(std::move(response.body))
            : finder_may_follow
                ? selected_or_found(std::move(response.body), by_selectors, by_finder, settings)
                : by_selectors(std::move(response.body));
        const std::string preamble = settings.front_matter
                                         ? front_matter({article.heading, url, std::time(nullptr),
                                                         article.texts[0], article.texts[1]})
                                         : "";
        const TitleLine title_line = settings.gfm ? TitleLine::heading : TitleLine::plain;
        // The heading shows the page's title whole, symbols and spaces too; the title line of the
        // default form has always been the title as filtered for the file's name.
        const std::string_view title_shown =
            settings.gfm ? std::string_view(article.heading) : std::string_view(article.title);
        if (settings.markdown_to_stdout) {
            platform::write_out(
                article_file_content(title_shown, article.markdown, preamble, title_line));
            return true;
        }
        output.create();
        const std::string stem = article_file_stem(article.title, url);
        const std::filesystem::path file = folder / utf8_path(article_file_name(stem));
        if (images) {
            commit_article(
                file, article_file_content(title_shown, article.markdown, preamble, title_line),
                folder / utf8_path(article_assets_name(stem)), images->staged());
        } else {
            save_article(folder, stem, title_shown, article.markdown, preamble, title_line);
        }
        output.keep();
        platform::write_out(settings.name_addresses ? article_saved_message(shown_path(
                                                          file, folder, settings.folder_as_given))
                                                    : std::string(ARTICLE_SAVED));
        // A count of no images says nothing the saved file does not.
        if (images && images->saved() + images->failed() > 0) {
            platform::write_out(
                images_saved_message(images->saved(), images->failed(), images->first_failure()));
        }
        if (settings.open_folder) {
            platform::open_folder(folder);
        }
        return true;
    } catch (const platform::HttpError& error) {
        tell_user(settings, download_failed_message(error.failure(), error.what(), address));
    } catch (const ArticleError& error) {
        if (verification_shaped && error.failure() != ArticleFailure::write) {
            tell_user(settings, verification_required_message(address));
        } else if (!error.path().empty()) {
            // The path the user knows, never a temporary name of ours.
            const std::string detail =
                shown_path(error.path(), folder, settings.folder_as_given) + ": " + error.reason();
            tell_user(settings,
                      article_failed_message(error.failure(), detail, http_status, address));
        } else {
            tell_user(settings,
                      article_failed_message(error.failure(), error.what(), http_status, address));
        }
    } catch (const std::exception& error) {
        tell_user(settings, unexpected_failure_message(error.what(), address));
    } catch (...) {
        tell_user(settings, unexpected_failure_message({}, address));
    }
    return false;
}

}  // namespace clip2md

#include "run/spider.hpp"

#include <array>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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

// What a failure's message says besides the failure itself, learnt as the save goes on.
struct SaveContext {
    // Named in each message of a batch; empty otherwise.
    std::string_view address;
    // Where the article goes; messages name what failed there as the user gave it.
    std::filesystem::path folder;
    // The page's HTTP status explains a missing title or body (an error page has neither).
    long http_status = 0;
    // Judged before the page is taken apart, used only when no article is found in it.
    bool verification_shaped = false;
};

// The page at url as the site answers it, or as the user saved it from the browser.
platform::HttpResponse fetch_page(const std::string& url, const SaveSettings& settings) {
    const platform::HttpHeaders head{{"User-Agent", std::string(USER_AGENT)}};
    return settings.page_file.empty() ? platform::http_get(url, head, settings.cookie_file)
                                      : read_saved_page(settings.page_file, url);
}

// The copies of the article's images when the settings ask for them, staged in folder.
// Relative image addresses are meant relative to where the page was found in the end.
std::optional<LocalImages> local_images(const SaveSettings& settings,
                                        const std::filesystem::path& folder,
                                        const std::string& final_url) {
    if (!settings.images) {
        return std::nullopt;
    }
    return std::optional<LocalImages>(std::in_place, folder,
                                      ImageFetchSettings{final_url, settings.cookie_file},
                                      show_image_progress);
}

// How the body becomes Markdown. Relative addresses in the body are meant relative to where the
// page was found in the end, after any redirect. The images' copies, when there are, replace the
// addresses they were fetched from: the faithful converter is told them, the table-driven one
// reads the body pointed at them. Their folder is named after the article's file, in the output
// folder, which is made then.
BodyConversion body_conversion(const SaveSettings& settings, const std::string& final_url,
                               LocalImages* images, OutputFolder& output, const std::string& url) {
    BodyConversion conversion;
    if (settings.gfm) {
        conversion.gfm = quorvel::GfmOptions{.base_url = final_url, .image_address = {}};
    }
    if (images == nullptr) {
        return conversion;
    }
    const auto assets_of = [&output, &url](std::string_view title) {
        output.create();
        return article_assets_name(article_file_stem(title, url));
    };
    if (settings.gfm) {
        conversion.gfm->image_address = [images](std::string_view address) {
            return images->local_reference(address);
        };
        conversion.visit_body = [images, assets_of](std::string_view title,
                                                    const quorvel::EventRecording& body) {
            images->fetch(body, assets_of(title));
        };
    } else {
        conversion.visit_body = [images, assets_of, final_url](
                                    std::string_view title, const quorvel::EventRecording& body) {
            images->fetch(cleaned_body_image_addresses(body, final_url), assets_of(title));
        };
        conversion.point_images.emplace(ImagePointing{
            final_url, [images](std::string_view address) { return images->source_for(address); }});
    }
    return conversion;
}

// A site's selectors: none leave the article to the finder.
struct PageSelectors {
    std::string_view title;
    std::string_view body;
    DetailSelectors details;
};

// The article in the answer, taken out by the site's selectors, or by the finder when the site
// has none, or when they find no title or no body and the settings let the finder follow, which
// is said first. The selectors' pass takes its page apart: a copy waits for the finder then.
Article take_article(platform::HttpResponse response, const PageSelectors& selectors,
                     BodyConversion conversion, const SaveSettings& settings,
                     bool verification_shaped) {
    const std::array<std::string_view, 2> details{selectors.details.author,
                                                  selectors.details.published};
    const ArticleRequest request{.content_type = response.content_type,
                                 .title_selector = selectors.title,
                                 .body_selector = selectors.body,
                                 .text_selectors = settings.front_matter
                                                       ? std::span<const std::string_view>(details)
                                                       : std::span<const std::string_view>(),
                                 .byline = selectors.details.byline,
                                 .conversion = std::move(conversion)};
    const auto by_finder = [&](std::string page) {
        // An error page may well read like an article to the finder: it is not one.
        if (!is_success(response.status)) {
            throw ArticleError(ArticleFailure::no_body, {});
        }
        return extract_found_article(std::move(page), response.content_type, response.final_url,
                                     request.conversion.gfm, request.conversion.visit_body,
                                     request.conversion.point_images);
    };
    if (selectors.title.empty()) {
        return by_finder(std::move(response.body));
    }
    // A verification answer or an error page holds no article for the finder either.
    if (!settings.any_site || !is_success(response.status) || verification_shaped) {
        return extract_article(std::move(response.body), request);
    }
    try {
        return extract_article(std::string(response.body), request);
    } catch (const ArticleError& error) {
        if (error.failure() != ArticleFailure::no_title &&
            error.failure() != ArticleFailure::no_body) {
            throw;
        }
    }
    tell_user(settings, FINDER_FALLBACK);
    return by_finder(std::move(response.body));
}

// What the file holds: front matter when asked for, the title line, the body. The heading of
// the faithful form shows the page's title whole, symbols and spaces too; the title line of the
// default form has always been the title as filtered for the file's name.
std::string file_content(const Article& article, const std::string& url,
                         const SaveSettings& settings) {
    const std::string preamble = settings.front_matter
                                     ? front_matter({article.heading, url, std::time(nullptr),
                                                     article.texts[0], article.texts[1]})
                                     : "";
    if (settings.gfm) {
        return article_file_content(article.heading, article.markdown, preamble,
                                    TitleLine::heading);
    }
    return article_file_content(article.title, article.markdown, preamble, TitleLine::plain);
}

// Writes content to the article's file in the output folder, made now, with the folder of the
// images' copies beside it when there are any; returns the file.
std::filesystem::path write_article(std::string_view content, const Article& article,
                                    const std::string& url, OutputFolder& output,
                                    const std::optional<LocalImages>& images) {
    output.create();
    const std::string stem = article_file_stem(article.title, url);
    const std::filesystem::path file = output.path() / utf8_path(article_file_name(stem));
    if (images) {
        commit_article(file, content, output.path() / utf8_path(article_assets_name(stem)),
                       images->staged());
    } else {
        write_file_atomically(file, content);
    }
    output.keep();
    return file;
}

// Says that the article was saved (and where, in a batch), and how its images fared.
void report_saved(const std::filesystem::path& file, const std::optional<LocalImages>& images,
                  const std::filesystem::path& folder, const SaveSettings& settings) {
    platform::write_out(settings.name_addresses ? article_saved_message(shown_path(
                                                      file, folder, settings.folder_as_given))
                                                : std::string(ARTICLE_SAVED));
    // A count of no images says nothing the saved file does not.
    if (images && images->saved() + images->failed() > 0) {
        platform::write_out(
            images_saved_message(images->saved(), images->failed(), images->first_failure()));
    }
}

// Opens the folder in the file manager; a file manager that does not start is worth a warning,
// never a failure of the save.
void show_folder(const std::filesystem::path& folder) {
    if (const std::optional<platform::FolderOpenFailure> failure = platform::open_folder(folder)) {
        platform::write_err(folder_not_opened_message(*failure));
    }
}

// Says in one message why the save failed; called while the failure is being handled.
void report_failure(const SaveContext& context, const SaveSettings& settings) {
    try {
        throw;
    } catch (const platform::HttpError& error) {
        tell_user(settings,
                  download_failed_message(error.failure(), error.what(), context.address));
    } catch (const ArticleError& error) {
        if (context.verification_shaped && error.failure() != ArticleFailure::write) {
            tell_user(settings, verification_required_message(context.address));
        } else if (!error.path().empty()) {
            // The path the user knows, never a temporary name of ours.
            const std::string detail =
                shown_path(error.path(), context.folder, settings.folder_as_given) + ": " +
                error.reason();
            tell_user(settings, article_failed_message(error.failure(), detail, context.http_status,
                                                       context.address));
        } else {
            tell_user(settings, article_failed_message(error.failure(), error.what(),
                                                       context.http_status, context.address));
        }
    } catch (const std::exception& error) {
        tell_user(settings, unexpected_failure_message(error.what(), context.address));
    } catch (...) {
        tell_user(settings, unexpected_failure_message({}, context.address));
    }
}

}  // namespace

bool spider_csdn(const std::string& url, std::string_view ccs_head, std::string_view css_text,
                 const SaveSettings& settings, const DetailSelectors& meta) {
    if (url.empty()) {
        tell_user(settings, EMPTY_ADDRESS);
        std::this_thread::sleep_for(EMPTY_ADDRESS_PAUSE);
        return false;
    }
    SaveContext context;
    context.address = settings.name_addresses ? std::string_view(url) : "";
    try {
        platform::HttpResponse response = fetch_page(url, settings);
        context.http_status = response.status;
        context.verification_shaped = looks_like_verification(response.body);
        // Made once something is to be saved in it, and removed again should the save fail;
        // outlives the images' staging folder in it.
        OutputFolder output(settings.folder ? *settings.folder : std::filesystem::current_path());
        context.folder = output.path();
        // What saves killed here left goes first, making room for this one's.
        if (!settings.markdown_to_stdout) {
            remove_abandoned_staging(output.path());
        }
        std::optional<LocalImages> images =
            local_images(settings, output.path(), response.final_url);
        BodyConversion conversion =
            body_conversion(settings, response.final_url, images ? &*images : nullptr, output, url);
        const Article article =
            take_article(std::move(response), {ccs_head, css_text, meta}, std::move(conversion),
                         settings, context.verification_shaped);
        const std::string content = file_content(article, url, settings);
        if (settings.markdown_to_stdout) {
            platform::write_out(content);
            return true;
        }
        const std::filesystem::path file = write_article(content, article, url, output, images);
        report_saved(file, images, output.path(), settings);
        if (settings.open_folder) {
            show_folder(output.path());
        }
        return true;
    } catch (...) {
        report_failure(context, settings);
    }
    return false;
}

}  // namespace clip2md

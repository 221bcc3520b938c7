#include "images/article_images.hpp"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <exception>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "images/image_type.hpp"
#include "images/sha256.hpp"
#include "images/svg_scripts.hpp"
#include "page/user_agent.hpp"
#include "platform/durable_file.hpp"
#include "platform/http_batch.hpp"
#include "platform/text_file.hpp"
#include "quorvel/core/ascii_text.hpp"
#include "run/messages.hpp"

namespace clip2md {
namespace {

using quorvel::core::is_http_address;

// For all of an article's images together. A page gets 60 s; images are many and four come at
// a time, so three minutes leave room for far more than any article carries (some 100 MB on a
// line of 0.5 MB/s), while a host that answers at a crawl cannot hold the user, who waits for
// the article, much longer than that. A dead connection ends sooner, by the stall rule.
constexpr std::chrono::seconds ARTICLE_TIME_LIMIT{180};

// 128 bits of the hash: no two different images meet by chance, and the names stay short.
constexpr std::size_t NAME_HEX_DIGITS = 32;

// One distinct address on its way from the server to a file. Its first bytes wait in held
// until they show what it is; an SVG's bytes wait there whole, to be made inert before they
// are written.
struct Download {
    std::filesystem::path temporary;
    std::FILE* file = nullptr;
    Sha256 hash;
    std::string content_type;
    std::string_view extension;
    bool settled = false;
    std::string held;
    std::uint64_t bytes = 0;
    ImageOutcome outcome;
};

class ImageSaver : public platform::BatchReceiver {
  public:
    ImageSaver(const std::filesystem::path& folder, std::size_t count,
               const ImageProgress& progress)
        : folder_(folder), downloads_(count), progress_(progress) {}

    ~ImageSaver() override {
        for (Download& download : downloads_) {
            discard(download);
        }
    }
    ImageSaver(const ImageSaver&) = delete;
    ImageSaver& operator=(const ImageSaver&) = delete;

    bool accept(std::size_t index, const platform::BatchResponseHead& head) noexcept override {
        Download& download = downloads_[index];
        try {
            if (head.status < 200 || head.status > 299) {
                return refuse(download, image_status_cause(head.status));
            }
            const std::optional<std::string_view> extension = image_extension(head.content_type);
            if (!extension) {
                return refuse(download, image_type_cause(head.content_type));
            }
            download.content_type = head.content_type;
            download.extension = *extension;
            if (write_failure_) {
                return false;
            }
            download.temporary = folder_ / (".image-" + std::to_string(index) + ".part");
            download.file = platform::open_for_writing(download.temporary);
            if (download.file == nullptr) {
                return fail_to_write(errno);
            }
            return true;
        } catch (const std::system_error& error) {
            return fail_to_write(error.code());
        } catch (const std::exception&) {  // out of memory
            return fail_to_write(ENOMEM);
        }
    }

    bool receive(std::size_t index, std::string_view bytes) noexcept override {
        Download& download = downloads_[index];
        download.bytes += bytes.size();
        try {
            if (!download.settled || download.extension == SVG_EXTENSION) {
                download.held.append(bytes);
                return download.settled || download.held.size() < IMAGE_SNIFF_LENGTH ||
                       settle(download);
            }
        } catch (const std::exception&) {  // out of memory
            return fail_to_write(ENOMEM);
        }
        return write(download, bytes);
    }

    void finished(std::size_t index,
                  const std::optional<platform::HttpError>& failure) noexcept override {
        Download& download = downloads_[index];
        try {
            if (failure) {
                if (download.outcome.failure.empty()) {
                    download.outcome.failure = image_download_cause(failure->failure());
                }
            } else {
                keep(download);
            }
        } catch (const std::system_error& error) {
            fail_to_write(error.code());
        } catch (const std::exception&) {  // out of memory
            fail_to_write(ENOMEM);
        }
        if (download.outcome.file_name.empty()) {
            discard(download);
        }
        ++done_;
        try {
            if (progress_) {
                progress_(done_, downloads_.size());
            }
        } catch (...) {
            if (!progress_failure_) {
                progress_failure_ = std::current_exception();
            }
        }
    }

    // The outcomes, in the order of the addresses given to the batch; rethrows what the
    // progress callback threw, and throws std::system_error when a file could not be written.
    std::vector<ImageOutcome> outcomes() {
        if (progress_failure_) {
            std::rethrow_exception(progress_failure_);
        }
        if (write_failure_) {
            throw std::system_error(write_failure_);
        }
        std::vector<ImageOutcome> outcomes;
        outcomes.reserve(downloads_.size());
        for (Download& download : downloads_) {
            outcomes.push_back(std::move(download.outcome));
        }
        return outcomes;
    }

  private:
    bool refuse(Download& download, std::string cause) noexcept {
        download.outcome.failure = std::move(cause);
        return false;
    }

    // The disk, not the image, failed: whatever the other images would do, the save cannot
    // hold them all, so each one still to come is refused as it answers. The first reason is
    // the one reported.
    bool fail_to_write(std::error_code error) noexcept {
        if (!write_failure_) {
            write_failure_ = error;
        }
        return false;
    }
    bool fail_to_write(int error_number) noexcept {
        return fail_to_write(std::error_code(error_number, std::generic_category()));
    }

    bool write(Download& download, std::string_view bytes) noexcept {
        download.hash.update(bytes);
        if (std::fwrite(bytes.data(), 1, bytes.size(), download.file) != bytes.size()) {
            return fail_to_write(errno);
        }
        return true;
    }

    // The first bytes have come (or all there are): they decide the extension, or that this is
    // no image at all. Bytes held that are not an SVG's go to the file now.
    bool settle(Download& download) {
        download.settled = true;
        const std::optional<std::string_view> extension =
            saved_image_extension(download.extension, download.held);
        if (!extension) {
            return refuse(download, image_type_cause(download.content_type));
        }
        download.extension = *extension;
        if (download.extension == SVG_EXTENSION) {
            return true;
        }
        const bool written = write(download, download.held);
        download.held = std::string();
        return written;
    }

    // An SVG is written only once the whole of it is here and made inert.
    bool write_svg(Download& download) {
        const std::optional<std::string> inert = svg_without_scripts(download.held);
        download.held = std::string();
        if (!inert) {
            return refuse(download, std::string(IMAGE_UNSAFE_SVG));
        }
        return write(download, *inert);
    }

    // The whole body has come: the file gets its name, or, when a file of that name is there,
    // which holds the same bytes, goes.
    void keep(Download& download) {
        if (download.bytes == 0) {
            download.outcome.failure = IMAGE_EMPTY;
            return;
        }
        if ((!download.settled && !settle(download)) ||
            (download.extension == SVG_EXTENSION && !write_svg(download))) {
            return;
        }
        // On the disk before the commit's rename can make the file part of a save.
        if (!platform::flush_to_disk(download.file)) {
            fail_to_write(errno);
            return;
        }
        if (std::fclose(std::exchange(download.file, nullptr)) != 0) {
            fail_to_write(errno);
            return;
        }
        const std::string name = hex(download.hash.finish()).substr(0, NAME_HEX_DIGITS) + "." +
                                 std::string(download.extension);
        const std::filesystem::path target = folder_ / name;
        std::error_code error;
        if (std::filesystem::exists(target, error)) {
            std::filesystem::remove(download.temporary, error);
        } else {
            std::filesystem::rename(download.temporary, target, error);
            if (error) {
                fail_to_write(error);
                return;
            }
        }
        download.temporary.clear();
        download.outcome.file_name = name;
    }

    // Leaves nothing of a download that did not finish.
    static void discard(Download& download) noexcept {
        if (download.file != nullptr) {
            std::fclose(std::exchange(download.file, nullptr));
        }
        if (!download.temporary.empty()) {
            std::error_code ignored;
            std::filesystem::remove(download.temporary, ignored);
            download.temporary.clear();
        }
    }

    std::filesystem::path folder_;
    std::vector<Download> downloads_;
    const ImageProgress& progress_;
    std::size_t done_ = 0;
    std::exception_ptr progress_failure_;
    std::error_code write_failure_;
};

}  // namespace

std::vector<ImageOutcome> fetch_images(std::span<const std::string> addresses,
                                       const std::filesystem::path& folder,
                                       const ImageFetchSettings& settings,
                                       const ImageProgress& progress) {
    // Each address's place among the distinct ones fetched, or its failure before any download.
    std::vector<std::string> fetched;
    std::map<std::string_view, std::size_t> place_of;
    std::vector<std::optional<std::size_t>> places;
    std::vector<ImageOutcome> outcomes(addresses.size());
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        const std::string& address = addresses[i];
        if (!is_http_address(address)) {
            outcomes[i].failure = IMAGE_NOT_HTTP;
            places.emplace_back();
            continue;
        }
        const auto [found, added] = place_of.try_emplace(address, fetched.size());
        if (added && fetched.size() == MAX_IMAGES_PER_ARTICLE) {
            place_of.erase(found);
            outcomes[i].failure = IMAGE_OVER_COUNT_LIMIT;
            places.emplace_back();
            continue;
        }
        if (added) {
            fetched.push_back(address);
        }
        places.emplace_back(found->second);
    }

    platform::BatchSettings batch;
    batch.headers = {{"User-Agent", std::string(USER_AGENT)}};
    // Without an article's address no Referer goes at all: an empty one is a hint of its own.
    if (!settings.referer.empty()) {
        batch.headers.emplace_back("Referer", settings.referer);
    }
    batch.cookie_file = settings.cookie_file;
    batch.parallel = settings.parallel;
    batch.time_limit = ARTICLE_TIME_LIMIT;
    batch.body_limit = MAX_IMAGE_BYTES;
    ImageSaver saver(folder, fetched.size(), progress);
    platform::http_get_many(fetched, batch, saver);
    const std::vector<ImageOutcome> fetched_outcomes = saver.outcomes();

    for (std::size_t i = 0; i < addresses.size(); ++i) {
        if (places[i]) {
            outcomes[i] = fetched_outcomes[*places[i]];
        }
    }
    return outcomes;
}

}  // namespace clip2md

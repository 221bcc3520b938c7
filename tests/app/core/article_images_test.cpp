// fetch_images against the local test server's generated images, into a real temporary folder.
#include "images/article_images.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "local_server.hpp"
#include "page/user_agent.hpp"
#include "platform/http.hpp"
#include "run/messages.hpp"
#include "scoped_env.hpp"
#include "scratch_dir.hpp"

namespace clip2md {
namespace {

using test_support::LocalServer;
using test_support::ScopedEnv;
using test_support::ScratchDir;

constexpr char ARTICLE[] = "https://blog.example.com/article/1";

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> files_in(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// The number the server's /image-stats report gives for key, or -1 when it has none.
long stat_number(const std::string& report, const std::string& key) {
    const std::regex pattern(
        "\"" + std::regex_replace(key, std::regex(R"([.?*+^$()\[\]{}|\\])"), R"(\$&)") +
        "\": (\\d+)");
    std::smatch match;
    return std::regex_search(report, match, pattern) ? std::stol(match[1]) : -1;
}

// Lowers the size that a file of this process may grow to, for as long as it lives; a write
// past it fails with EFBIG rather than ending the process.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_limit_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_limit_;
        limit.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_limit_);
        std::signal(SIGXFSZ, old_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old_limit_{};
    void (*old_handler_)(int) = nullptr;
};

class FetchImagesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        files_ = std::make_unique<ScratchDir>();
        server_ = std::make_unique<LocalServer>(files_->path());
    }
    static void TearDownTestSuite() {
        server_.reset();
        files_.reset();
    }

    void SetUp() override { stats(); }

    // The address of a generated image; query as /image takes it.
    static std::string image(const std::string& query) {
        return server_->http_url("/image?" + query);
    }
    // What the server says about the /image requests since the last call.
    static std::string stats() {
        return platform::http_get(server_->http_url("/image-stats?reset=1"), {}).body;
    }
    // The bytes the server sends for query, fetched without any rule of fetch_images.
    static std::string served(const std::string& query) {
        return platform::http_get(image(query), {{"Referer", ARTICLE}}).body;
    }

    std::vector<ImageOutcome> fetch(const std::vector<std::string>& addresses,
                                    std::size_t parallel = 4) const {
        return fetch_images(addresses, folder_.path(), {ARTICLE, "", parallel});
    }

    ScopedEnv no_http_proxy_{"http_proxy", std::nullopt};
    ScopedEnv no_all_proxy_{"ALL_PROXY", std::nullopt};
    ScratchDir folder_;

    static inline std::unique_ptr<ScratchDir> files_;
    static inline std::unique_ptr<LocalServer> server_;
};

TEST_F(FetchImagesTest, SavesEachImageUnderANameFromItsBytesAndType) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"seed=1&type=image/png", "png"},
        {"seed=2&type=image/jpeg", "jpg"},
        {"seed=3&type=image/svg%2Bxml", "svg"},
        {"seed=4&type=image/webp%3B%20q%3D1", "webp"},
        {"seed=5&type=image/x-made-up", "bin"},
        // Past the bytes that settle what it is, an image goes on to the file as it comes, and
        // an SVG is held whole.
        {"seed=6&bytes=100000", "png"},
        {"seed=7&bytes=100000&type=image/svg%2Bxml", "svg"},
    };
    for (const auto& [query, extension] : cases) {
        const std::vector<ImageOutcome> outcomes = fetch({image(query)});
        ASSERT_EQ(outcomes.size(), 1U);
        EXPECT_EQ(outcomes[0].failure, "") << query;
        EXPECT_TRUE(
            std::regex_match(outcomes[0].file_name, std::regex("[0-9a-f]{32}\\." + extension)))
            << query << ": " << outcomes[0].file_name;
        EXPECT_EQ(read_file(folder_.path() / outcomes[0].file_name), served(query)) << query;
    }
    // Nothing but the images: no temporary file is left.
    EXPECT_EQ(files_in(folder_.path()).size(), cases.size());
}

TEST_F(FetchImagesTest, TheSameBytesGetTheSameNameAndOtherBytesAnother) {
    // Two addresses of the same bytes, one of other bytes of the same size, and the first again
    // in a later call, as a second save of the article does.
    const std::vector<ImageOutcome> first =
        fetch({image("seed=7&bytes=5000"), image("seed=7&bytes=5000&copy=2"),
               image("seed=8&bytes=5000")});
    const std::vector<ImageOutcome> again = fetch({image("seed=7&bytes=5000&copy=3")});
    EXPECT_EQ(first[0].failure, "");
    EXPECT_EQ(first[0].file_name, first[1].file_name);
    EXPECT_NE(first[0].file_name, first[2].file_name);
    EXPECT_EQ(again[0].file_name, first[0].file_name);
    EXPECT_EQ(again[0].failure, "");
    EXPECT_EQ(files_in(folder_.path()),
              (std::set<std::string>{first[0].file_name, first[2].file_name}));
}

TEST_F(FetchImagesTest, SendsTheArticleAsRefererAndTheBrowsersUserAgent) {
    const std::string guarded = "seed=9&referer=" + std::string(ARTICLE);
    const std::vector<ImageOutcome> outcomes = fetch({image(guarded)});
    const std::string report = stats();
    EXPECT_EQ(outcomes[0].failure, "");
    EXPECT_EQ(read_file(folder_.path() / outcomes[0].file_name), served("seed=9"));
    EXPECT_NE(report.find("\"referer\": \"" + std::string(ARTICLE) + "\""), std::string::npos)
        << report;
    EXPECT_NE(report.find("\"user-agent\": \"" + std::string(USER_AGENT) + "\""), std::string::npos)
        << report;
}

TEST_F(FetchImagesTest, NoArticleAddressSendsNoReferer) {
    const std::vector<ImageOutcome> outcomes =
        fetch_images(std::vector<std::string>{image("seed=20")}, folder_.path(), {"", "", 4});
    const std::string report = stats();
    EXPECT_EQ(outcomes[0].failure, "");
    EXPECT_EQ(report.find("\"referer\""), std::string::npos) << report;
    EXPECT_NE(report.find("\"user-agent\""), std::string::npos) << report;
}

TEST_F(FetchImagesTest, AHostThatWantsAnotherRefererRefusesOrSendsItsPlaceholder) {
    const std::string other = "&referer=https://elsewhere.example.com/";
    const std::vector<ImageOutcome> outcomes =
        fetch({image("seed=10" + other), image("seed=11&placeholder=1" + other)});
    EXPECT_EQ(outcomes[0].failure, image_status_cause(403));
    EXPECT_EQ(outcomes[0].file_name, "");
    // A placeholder is an image like any other; only the right Referer avoids it.
    EXPECT_EQ(outcomes[1].failure, "");
    EXPECT_EQ(read_file(folder_.path() / outcomes[1].file_name),
              platform::http_get(image("seed=11&placeholder=1" + other), {}).body);
}

TEST_F(FetchImagesTest, EachFailureHasItsCauseAndLeavesNoFile) {
    const std::string over = std::to_string(MAX_IMAGE_BYTES + 1);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {image("status=404"), image_status_cause(404)},
        {image("status=500"), image_status_cause(500)},
        {image("type=text/html"), image_type_cause("text/html")},
        {image("type=application/octet-stream"), image_type_cause("application/octet-stream")},
        {image("bytes=" + over), image_download_cause(platform::HttpFailure::too_large)},
        {image("bytes=" + over + "&length=0"),
         image_download_cause(platform::HttpFailure::too_large)},
        {image("bytes=0"), std::string(IMAGE_EMPTY)},
        {server_->http_url("/redirect-loop"),
         image_download_cause(platform::HttpFailure::too_many_redirects)},
        {server_->http_url("/redirect?to=ftp://127.0.0.1/x.png"),
         image_download_cause(platform::HttpFailure::unsupported_scheme)},
        {"http://127.0.0.1:1/refused.png", image_download_cause(platform::HttpFailure::connect)},
        {"ftp://127.0.0.1/x.png", std::string(IMAGE_NOT_HTTP)},
        {"data:image/png;base64,iVBORw0KGgo=", std::string(IMAGE_NOT_HTTP)},
        {"//127.0.0.1/relative.png", std::string(IMAGE_NOT_HTTP)},
        {"http://[::1", image_download_cause(platform::HttpFailure::bad_address)},
    };
    std::vector<std::string> addresses;
    for (const auto& [address, cause] : cases) {
        addresses.push_back(address);
    }
    const std::vector<ImageOutcome> outcomes = fetch(addresses);
    ASSERT_EQ(outcomes.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(outcomes[i].failure, cases[i].second) << cases[i].first;
        EXPECT_EQ(outcomes[i].file_name, "") << cases[i].first;
    }
    EXPECT_EQ(files_in(folder_.path()), std::set<std::string>{});
}

// What the bytes are decides, not what the server says they are: an error page sent as an image
// (a host refusing hotlinks with 200) is no image, a mislabelled image keeps its own extension.
TEST_F(FetchImagesTest, TheFirstBytesMustBeOfAnImage) {
    const std::string refusal = "<!DOCTYPE html><html><body>No hotlinking</body></html>";
    const std::string jpeg = "\xFF\xD8\xFF\xE0" + std::string(3000, 'j');
    struct Case {
        std::string name;
        std::string bytes;
        std::string failure;    // "" when saved
        std::string extension;  // of the saved file
    };
    const std::vector<Case> cases = {
        {"refusal.png", refusal, image_type_cause("image/png"), ""},
        {"refusal.svg", refusal, image_type_cause("image/svg+xml"), ""},
        {"sound.gif", std::string("RIFF\x10\0\0\0WAVEfmt ", 16), image_type_cause("image/gif"), ""},
        {"cut.gif", "GIF", image_type_cause("image/gif"), ""},
        // A type without a format this program knows: only markup is refused.
        {"refusal.xbm", "\n  " + refusal, image_type_cause("image/x-xbitmap"), ""},
        {"icon.xbm", "#define icon_width 1\n", "", "bin"},
        {"photo.png", jpeg, "", "jpg"},
        {"drawing.png", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", "", "svg"},
        {"photo.jpg", jpeg, "", "jpg"},
    };
    std::vector<std::string> addresses;
    for (const Case& c : cases) {
        files_->write("sniffed/" + c.name, c.bytes);
        addresses.push_back(server_->http_url("/sniffed/" + c.name));
    }
    const std::vector<ImageOutcome> outcomes = fetch(addresses);
    std::set<std::string> saved;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(outcomes[i].failure, c.failure) << c.name;
        if (c.failure.empty()) {
            EXPECT_TRUE(outcomes[i].file_name.ends_with("." + c.extension))
                << c.name << ": " << outcomes[i].file_name;
            EXPECT_EQ(read_file(folder_.path() / outcomes[i].file_name), c.bytes) << c.name;
            saved.insert(outcomes[i].file_name);
        } else {
            EXPECT_EQ(outcomes[i].file_name, "") << c.name;
        }
    }
    EXPECT_EQ(files_in(folder_.path()), saved);
}

// An SVG opened from the folder is a document of its own: it is saved without what would run.
TEST_F(FetchImagesTest, AnSvgIsSavedWithoutItsScriptsOrNotAtAll) {
    const std::string scripted =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" onload=\"alert(1)\">"
        "<script>alert(2)</script><a href=\"javascript:alert(3)\"><circle r=\"1\"/></a></svg>";
    const std::string entities =
        "<!DOCTYPE svg [<!ENTITY run \"&#60;script&#62;alert(1)&#60;/script&#62;\">]>"
        "<svg xmlns=\"http://www.w3.org/2000/svg\">&run;</svg>";
    files_->write("svg/scripted.svg", scripted);
    files_->write("svg/entities.svg", entities);
    const std::vector<ImageOutcome> outcomes =
        fetch({server_->http_url("/svg/scripted.svg"), server_->http_url("/svg/entities.svg")});
    EXPECT_EQ(outcomes[0].failure, "");
    EXPECT_EQ(read_file(folder_.path() / outcomes[0].file_name),
              "<svg xmlns=\"http://www.w3.org/2000/svg\"><a><circle r=\"1\"/></a></svg>");
    EXPECT_EQ(outcomes[1].failure, IMAGE_UNSAFE_SVG);
    EXPECT_EQ(files_in(folder_.path()), std::set<std::string>{outcomes[0].file_name});
}

TEST_F(FetchImagesTest, AnImageOfExactlyTheLimitIsSaved) {
    const std::string query = "seed=12&length=0&bytes=" + std::to_string(MAX_IMAGE_BYTES);
    const std::vector<ImageOutcome> outcomes = fetch({image(query)});
    EXPECT_EQ(outcomes[0].failure, "");
    EXPECT_EQ(std::filesystem::file_size(folder_.path() / outcomes[0].file_name), MAX_IMAGE_BYTES);
}

// A file that cannot be written is the disk's fault, not the image's: fetch_images throws the
// system's reason and writes no further image, whether the folder is missing or a file grows
// past what the system lets this process write (as a full disk stops it).
TEST_F(FetchImagesTest, AFileThatCannotBeWrittenStopsTheDownloadsWithTheSystemsReason) {
    constexpr rlim_t FILE_SIZE_LIMIT = 64 * 1024;
    struct WriteCase {
        std::string_view name;
        bool missing_folder;
        int reason;
    };
    for (const WriteCase& c :
         {WriteCase{"missing-folder", true, ENOENT}, WriteCase{"file-size-limit", false, EFBIG}}) {
        SCOPED_TRACE(c.name);
        ScratchDir scratch;
        const std::filesystem::path folder =
            c.missing_folder ? scratch.path() / "missing" : scratch.path();
        // A small image, one that cannot be written whole, and one refused as it answers.
        const std::vector<std::string> addresses{image("seed=13&n=" + std::string(c.name)),
                                                 image("seed=14&bytes=200000"),
                                                 image("seed=15&n=" + std::string(c.name))};
        FileSizeLimit limit(c.missing_folder ? RLIM_INFINITY : FILE_SIZE_LIMIT);
        try {
            fetch_images(addresses, folder, {ARTICLE, "", 1});
            ADD_FAILURE() << "no exception";
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code(), std::error_code(c.reason, std::generic_category()));
        }
        if (c.missing_folder) {
            EXPECT_FALSE(std::filesystem::exists(folder));
        } else {
            // The image saved before the failure stays for the caller; no partial file does,
            // and nothing of the image after it.
            EXPECT_EQ(files_in(folder).size(), 1U);
        }
    }
}

TEST_F(FetchImagesTest, TheSameAddressIsFetchedOnceAndSharesItsOutcome) {
    const std::string a = image("seed=15");
    const std::string b = image("status=404");
    const std::vector<ImageOutcome> outcomes = fetch({a, b, a, b, a});
    for (const std::size_t i : {2, 4}) {
        EXPECT_EQ(outcomes[i].file_name, outcomes[0].file_name);
        EXPECT_EQ(outcomes[i].failure, "");
    }
    EXPECT_EQ(outcomes[3].failure, outcomes[1].failure);
    const std::string report = stats();
    EXPECT_EQ(stat_number(report, "/image?seed=15"), 1) << report;
    EXPECT_EQ(stat_number(report, "/image?status=404"), 1) << report;
}

TEST_F(FetchImagesTest, NoMoreThanTheLimitOfDistinctImagesIsFetched) {
    // Past the limit: new addresses fail unasked, an address already taken still shares its
    // image, and an address that is no image address does not count.
    std::vector<std::string> addresses{"data:image/png;base64,AAAA"};
    for (std::size_t i = 0; i < MAX_IMAGES_PER_ARTICLE + 5; ++i) {
        addresses.push_back(image("bytes=10&n=" + std::to_string(i)));
    }
    addresses.push_back(addresses[1]);
    const std::vector<ImageOutcome> outcomes = fetch(addresses);
    ASSERT_EQ(outcomes.size(), addresses.size());
    for (std::size_t i = 1; i <= MAX_IMAGES_PER_ARTICLE; ++i) {
        EXPECT_EQ(outcomes[i].failure, "") << addresses[i];
    }
    for (std::size_t i = MAX_IMAGES_PER_ARTICLE + 1; i < addresses.size() - 1; ++i) {
        EXPECT_EQ(outcomes[i].failure, IMAGE_OVER_COUNT_LIMIT) << addresses[i];
    }
    EXPECT_EQ(outcomes.back().failure, "");
    const std::string report = stats();
    EXPECT_EQ(stat_number(report, "/image?bytes=10&n=299"), 1);
    for (std::size_t i = MAX_IMAGES_PER_ARTICLE; i < MAX_IMAGES_PER_ARTICLE + 5; ++i) {
        EXPECT_EQ(stat_number(report, "/image?bytes=10&n=" + std::to_string(i)), -1) << report;
    }
}

TEST_F(FetchImagesTest, NoMoreDownloadsAtOnceThanAsked) {
    // Each image takes about 0.2 s, long enough for the others to overlap it.
    for (const std::size_t parallel : {1, 3, 4}) {
        std::vector<std::string> addresses;
        for (int i = 0; i < 10; ++i) {
            addresses.push_back(image("bytes=4000&rate=20000&n=" + std::to_string(i)));
        }
        const std::vector<ImageOutcome> outcomes = fetch(addresses, parallel);
        for (const ImageOutcome& outcome : outcomes) {
            EXPECT_EQ(outcome.failure, "");
        }
        const std::string report = stats();
        EXPECT_EQ(stat_number(report, "max_concurrent"), static_cast<long>(parallel)) << report;
    }
}

TEST_F(FetchImagesTest, TheTimeLimitIsForTheWholeArticle) {
    // One download at a time: the slow image uses up the article's time, so the quick one
    // after it is never asked for, and the slow one's part of a file is gone.
    const ScopedEnv limit("CLIP2MD_TEST_HTTP_TIME_LIMIT", "1");
    const std::vector<ImageOutcome> outcomes =
        fetch({image("seed=16&bytes=20000&rate=4000"), image("seed=17")}, 1);
    for (const ImageOutcome& outcome : outcomes) {
        EXPECT_EQ(outcome.failure, image_download_cause(platform::HttpFailure::timeout));
    }
    EXPECT_EQ(stat_number(stats(), "/image?seed=17"), -1);
    EXPECT_EQ(files_in(folder_.path()), std::set<std::string>{});
}

TEST_F(FetchImagesTest, ReportsProgressForEachDistinctDownload) {
    std::vector<std::pair<std::size_t, std::size_t>> calls;
    const std::string a = image("seed=18");
    fetch_images(std::vector<std::string>{a, image("status=404"), a, "ftp://x/y.png"},
                 folder_.path(), {ARTICLE, "", 4},
                 [&](std::size_t done, std::size_t total) { calls.emplace_back(done, total); });
    EXPECT_EQ(calls, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 2}, {2, 2}}));
}

TEST_F(FetchImagesTest, SendsCookiesFromTheCookieFileWithoutWritingIt) {
    const std::string cookies =
        "# Netscape HTTP Cookie File\n127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\tabc123\n";
    const std::filesystem::path cookie_file = folder_.write("cookies.txt", cookies);
    const std::filesystem::path images = folder_.path() / "images";
    std::filesystem::create_directory(images);
    fetch_images(std::vector<std::string>{image("seed=19")}, images,
                 {ARTICLE, cookie_file.string(), 4});
    const std::string report = stats();
    EXPECT_NE(report.find("\"cookie\": \"session=abc123\""), std::string::npos) << report;
    EXPECT_EQ(read_file(cookie_file), cookies);
}

}  // namespace
}  // namespace clip2md

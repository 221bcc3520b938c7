// Saving one article from a 1 MB and a 10 MB CSDN page, phase by phase and whole, in process:
// the download from a server on 127.0.0.1 that this program runs on a thread of its own, the
// decoding to UTF-8, the parsing with the selection of title and body and the body's clean-up on
// its way to the HTML writer, the conversion to Markdown and the writing of the file into a
// temporary folder.
//
// Every phase gets its input from the phases before it, run once before any timing; "extract"
// is decoding through conversion in one call, as the program makes it ("extract_gfm" the same with
// the faithful converter fed in the pass over the page, as clip2md --gfm makes it), and "whole" is
// one article from download to file. All figures are wall-clock time, since the download waits on
// the server thread. bytes_per_second is page bytes per second, whatever the phase's own input.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <quorvel/quorvel.hpp>

#include "benchmark_main.hpp"
#include "csdn_page.hpp"
#include "local_page_server.hpp"
#include "page/article_page.hpp"
#include "page/body_cleanup.hpp"
#include "page/css_selector.hpp"
#include "page/html_writer.hpp"
#include "page/page_charset.hpp"
#include "page/page_selection.hpp"
#include "page/sites.hpp"
#include "platform/http.hpp"
#include "run/spider.hpp"
#include "save/article_file.hpp"
#include "save/title_filter.hpp"
#include "temporary_folder.hpp"

namespace {

using clip2md_bench::BENCH_PAGES;
using clip2md_bench::TemporaryFolder;

// The CSDN address path under which each page is served; the site table picks its selectors.
std::string page_path(std::string_view name) {
    return "/blog.csdn.net/perf_lab/article/details/" + std::string(name) + ".html";
}

// One page, and the input of each phase, made by running the phases once.
struct PagePhases {
    std::size_t page_bytes = 0;
    std::string url;
    std::string ccs_head;
    std::string css_text;
    clip2md::platform::HttpResponse response;
    std::string text;                             // decoded
    std::vector<clip2md::CssSelector> selectors;  // the title's and the body's
    std::string title;                            // filtered
    std::string cleaned;                          // the body cleaned up and written
    std::string markdown;
};

const clip2md::platform::HttpHeaders& request_headers() {
    static const clip2md::platform::HttpHeaders head{
        {"User-Agent", std::string(clip2md::USER_AGENT)}};
    return head;
}

// The title and the body found in one pass, the body cleaned up on its way to the HTML writer
// into body, as extract_article() does.
std::vector<std::optional<std::string>> select_cleaned(
    const std::string& text, std::span<const clip2md::CssSelector> selectors, std::string& body) {
    body.clear();
    body.reserve(text.size());
    clip2md::HtmlWriter writer(body);
    clip2md::BodyCleanup cleanup(writer);
    return clip2md::select_on_page(text, selectors, clip2md::ElementConsumer{1, cleanup});
}

PagePhases run_phases_once(std::size_t page_bytes, const std::string& url) {
    const clip2md::Site* site = clip2md::find_site(url);
    if (site == nullptr) {
        throw std::logic_error("the site table knows no site for " + url);
    }
    PagePhases phases;
    phases.page_bytes = page_bytes;
    phases.url = url;
    phases.ccs_head = site->ccs_head;
    phases.css_text = site->css_text;
    phases.response = clip2md::platform::http_get(url, request_headers());
    if (phases.response.body.size() != page_bytes) {
        throw std::runtime_error("the download of " + url + " gave " +
                                 std::to_string(phases.response.body.size()) + " bytes, not " +
                                 std::to_string(page_bytes));
    }
    phases.text = clip2md::decode_page(phases.response.body, phases.response.content_type);
    phases.selectors = {clip2md::parse_css_selector(phases.ccs_head + "::text"),
                        clip2md::parse_css_selector(phases.css_text)};
    const std::vector<std::optional<std::string>> found =
        select_cleaned(phases.text, phases.selectors, phases.cleaned);
    const std::optional<std::string>& title = found[0];
    if (!title || !found[1]) {
        throw std::runtime_error("the selectors find no title or no body in " + url);
    }
    phases.title = clip2md::filter_title(*title);
    phases.markdown = quorvel::to_markdown(phases.cleaned);
    return phases;
}

void count_page_bytes(benchmark::State& state, const PagePhases& phases) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(phases.page_bytes));
}

void time_download(benchmark::State& state, const PagePhases* phases) {
    for (auto _ : state) {
        const auto response = clip2md::platform::http_get(phases->url, request_headers());
        benchmark::DoNotOptimize(response.body.data());
    }
    count_page_bytes(state, *phases);
}

void time_decode(benchmark::State& state, const PagePhases* phases) {
    for (auto _ : state) {
        const std::string text =
            clip2md::decode_page(phases->response.body, phases->response.content_type);
        benchmark::DoNotOptimize(text.data());
    }
    count_page_bytes(state, *phases);
}

// One pass of the parser over the page that finds the title and writes out the body cleaned up,
// and the title's filter.
void time_select(benchmark::State& state, const PagePhases* phases) {
    std::string body;
    for (auto _ : state) {
        const std::vector<std::optional<std::string>> found =
            select_cleaned(phases->text, phases->selectors, body);
        const std::string filtered = clip2md::filter_title(found[0].value());
        benchmark::DoNotOptimize(filtered.data());
        benchmark::DoNotOptimize(body.data());
    }
    count_page_bytes(state, *phases);
    state.counters["body_bytes"] = static_cast<double>(phases->cleaned.size());
}

void time_convert(benchmark::State& state, const PagePhases* phases) {
    for (auto _ : state) {
        const std::string markdown = quorvel::to_markdown(phases->cleaned);
        benchmark::DoNotOptimize(markdown.data());
    }
    count_page_bytes(state, *phases);
    state.counters["markdown_bytes"] = static_cast<double>(phases->markdown.size());
}

// Each round replaces the file of the round before, as saving an article again does.
void time_write(benchmark::State& state, const PagePhases* phases,
                const std::filesystem::path* folder) {
    for (auto _ : state) {
        const std::filesystem::path file =
            clip2md::save_article(*folder, phases->title, phases->title, phases->markdown);
        benchmark::DoNotOptimize(file.c_str());
    }
    count_page_bytes(state, *phases);
}

// With kept_body, the faithful writer reads the body's events kept from the pass over the page
// (what --images does, to fetch the images first) rather than as they are parsed.
void time_extract(benchmark::State& state, const PagePhases* phases, bool gfm, bool kept_body) {
    const std::optional<quorvel::GfmOptions> conversion =
        gfm ? std::optional(quorvel::GfmOptions{.base_url = phases->url, .image_address = {}})
            : std::nullopt;
    const clip2md::RecordedBodyVisit visit =
        kept_body
            ? clip2md::RecordedBodyVisit([](std::string_view, const quorvel::EventRecording&) {})
            : clip2md::RecordedBodyVisit();
    for (auto _ : state) {
        const clip2md::Article article = clip2md::extract_article(
            phases->response.body, {.content_type = phases->response.content_type,
                                    .title_selector = phases->ccs_head,
                                    .body_selector = phases->css_text,
                                    .conversion = {.gfm = conversion, .visit_body = visit}});
        benchmark::DoNotOptimize(article.markdown.data());
    }
    count_page_bytes(state, *phases);
}

// What spider_csdn does for an article, but for the completion message and the file manager.
void time_whole(benchmark::State& state, const PagePhases* phases,
                const std::filesystem::path* folder) {
    for (auto _ : state) {
        const auto response = clip2md::platform::http_get(phases->url, request_headers());
        const clip2md::Article article =
            clip2md::extract_article(response.body, {.content_type = response.content_type,
                                                     .title_selector = phases->ccs_head,
                                                     .body_selector = phases->css_text});
        const std::filesystem::path file =
            clip2md::save_article(*folder, article.title, article.title, article.markdown);
        benchmark::DoNotOptimize(file.c_str());
    }
    count_page_bytes(state, *phases);
}

void register_phases(std::string_view page_name, const PagePhases& phases,
                     const std::filesystem::path& folder) {
    const std::string prefix = std::string(page_name) + "/";
    const auto add = [&](const char* phase, auto&& function, auto... arguments) {
        benchmark::RegisterBenchmark((prefix + phase).c_str(), function, &phases, arguments...)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    };
    add("1_download", time_download);
    add("2_decode", time_decode);
    add("3_select", time_select);
    add("5_convert", time_convert);
    add("6_write", time_write, &folder);
    add("extract", time_extract, false, false);
    add("extract_gfm", time_extract, true, false);
    add("extract_gfm_kept", time_extract, true, true);
    add("whole", time_whole, &folder);
}

}  // namespace

int main(int argc, char** argv) {
    return clip2md_bench::benchmark_main(argc, argv, "clip2md_bench", [] {
        std::map<std::string, clip2md_bench::ServedPage> pages;
        std::vector<std::size_t> sizes;
        for (const auto& page : BENCH_PAGES) {
            std::string html = clip2md_bench::make_csdn_page(page.min_bytes);
            sizes.push_back(html.size());
            pages.emplace(page_path(page.name),
                          clip2md_bench::ServedPage{"text/html", std::move(html)});
        }
        const clip2md_bench::LocalPageServer server(std::move(pages));
        const TemporaryFolder folder;

        std::vector<PagePhases> phases;
        phases.reserve(BENCH_PAGES.size());  // the benchmarks hold pointers into it
        for (std::size_t index = 0; index < BENCH_PAGES.size(); ++index) {
            phases.push_back(
                run_phases_once(sizes[index], server.url(page_path(BENCH_PAGES[index].name))));
            register_phases(BENCH_PAGES[index].name, phases.back(), folder.path());
        }
        benchmark::RunSpecifiedBenchmarks();
    });
}

// Downloading an article's 100 images of 50 KB each, from a server on 127.0.0.1 that sends each
// connection's body at about 1 MB/s, as a distant image host does: fetch_images one at a time
// and four at a time. The figure is the wall time of fetch_images alone, into a fresh folder
// each time; the server runs on this program's own threads.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "benchmark_main.hpp"
#include "images/article_images.hpp"
#include "local_page_server.hpp"
#include "temporary_folder.hpp"

namespace {

constexpr std::size_t IMAGE_COUNT = 100;
constexpr std::size_t IMAGE_BYTES = 50'000;
constexpr std::size_t BYTES_PER_SECOND = 1'000'000;

// Different bytes for each image, the same on every run, so that none shares another's file.
std::string image_bytes(std::size_t seed) {
    std::mt19937 generator(static_cast<std::uint32_t>(seed));
    std::string bytes(IMAGE_BYTES, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(generator() & 0xff);
    }
    return bytes;
}

void fetch_all(benchmark::State& state, const std::vector<std::string>& addresses) {
    const auto parallel = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        const clip2md_bench::TemporaryFolder folder;
        const auto start = std::chrono::steady_clock::now();
        const std::vector<clip2md::ImageOutcome> outcomes = clip2md::fetch_images(
            addresses, folder.path(), {"http://127.0.0.1/article.html", "", parallel});
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        for (const clip2md::ImageOutcome& outcome : outcomes) {
            if (!outcome.failure.empty()) {
                state.SkipWithError(("an image failed: " + outcome.failure).c_str());
                return;
            }
        }
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * IMAGE_COUNT * IMAGE_BYTES));
}

}  // namespace

int main(int argc, char** argv) {
    return clip2md_bench::benchmark_main(argc, argv, "clip2md_images_bench", [] {
        std::map<std::string, clip2md_bench::ServedPage> images;
        std::vector<std::string> paths;
        for (std::size_t i = 0; i < IMAGE_COUNT; ++i) {
            paths.push_back("/images/" + std::to_string(i) + ".png");
            images.emplace(paths.back(), clip2md_bench::ServedPage{"image/png", image_bytes(i)});
        }
        const clip2md_bench::LocalPageServer server(std::move(images), BYTES_PER_SECOND);
        std::vector<std::string> addresses;
        for (const std::string& path : paths) {
            addresses.push_back(server.url(path));
        }
        benchmark::RegisterBenchmark("fetch_images/100x50KB_at_1MBps", fetch_all, addresses)
            ->ArgName("parallel")
            ->Arg(1)
            ->Arg(4)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RunSpecifiedBenchmarks();
    });
}

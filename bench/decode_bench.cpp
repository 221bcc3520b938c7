// Google Benchmark clip2md_decode_bench: decoding a downloaded page to UTF-8, for a page in a
// multi-byte charset that is well formed throughout and for the same page with a few bytes that
// the charset leaves undefined, as pages saved by careless tools have.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/charset.hpp"

namespace {

constexpr std::size_t PAGE_BYTES = 1'000'000;
constexpr int BAD_BYTES = 5;

// A GBK page of about PAGE_BYTES: markup around paragraphs of common ideographs (leads 0xB0 to
// 0xD6 and trails 0xA1 to 0xFE are all defined), the same bytes on every run.
std::string gbk_page() {
    std::string page =
        "<html><head><meta charset=\"gbk\"><title>\xB2\xE2\xCA\xD4</title></head>"
        "<body><article>\n";
    unsigned state = 12345;
    while (page.size() < PAGE_BYTES) {
        page += "<p class=\"text\">";
        for (int i = 0; i < 60; ++i) {
            state = state * 1103515245U + 12345U;
            page += static_cast<char>(0xB0 + (state >> 16) % (0xD7 - 0xB0));
            page += static_cast<char>(0xA1 + (state >> 8) % (0xFF - 0xA1));
        }
        page += "</p>\n";
    }
    page += "</article></body></html>\n";
    return page;
}

// The page with bad_bytes bytes 0xFF, which starts no GBK character, spread evenly at the
// starts of paragraphs.
std::string with_bad_bytes(std::string page, int bad_bytes) {
    for (int i = 1; i <= bad_bytes; ++i) {
        const std::size_t at = page.find("<p", page.size() * i / (bad_bytes + 1));
        page.insert(at, 1, '\xFF');
    }
    return page;
}

void decode(benchmark::State& state, const std::string& page) {
    for (auto _ : state) {
        const std::string text = clip2md::platform::decode_to_utf8(page, "gbk");
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(page.size()));
}

}  // namespace

int main(int argc, char** argv) {
    static const std::string clean = gbk_page();
    static const std::string damaged = with_bad_bytes(clean, BAD_BYTES);
    benchmark::RegisterBenchmark("decode/gbk_1mb", decode, clean)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("decode/gbk_1mb_5_bad_bytes", decode, damaged)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

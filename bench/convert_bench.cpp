// Whole conversions of the corpus inputs, reported as input bytes per second. The inputs are made
// once, before any benchmark runs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include <quorvel/quorvel.hpp>

#include "corpus.hpp"

namespace {

void convert_whole(benchmark::State& state, const std::string* html) {
    std::size_t output_bytes = 0;
    for (auto _ : state) {
        const std::string markdown = quorvel::convert(*html);
        output_bytes = markdown.size();
        benchmark::DoNotOptimize(markdown.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(html->size()));
    // The size of the result shows at a glance that the conversion did its work.
    state.counters["output_bytes"] = static_cast<double>(output_bytes);
}

}  // namespace

int main(int argc, char** argv) {
    const auto corpus = quorvel_bench::corpus();
    std::vector<std::string> inputs;
    inputs.reserve(corpus.size());  // the benchmarks hold pointers into it
    for (const auto& input : corpus) {
        inputs.push_back(input.make());
        benchmark::RegisterBenchmark(std::string(input.name).c_str(), convert_whole, &inputs.back())
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

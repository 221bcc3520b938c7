// The main() of a benchmark program that sets its benchmarks up at run time.
#pragma once

#include <benchmark/benchmark.h>

#include <exception>
#include <iostream>
#include <string_view>

namespace clip2md_bench {

// Google Benchmark reads its options; then body registers the benchmarks and runs them
// (benchmark::RunSpecifiedBenchmarks) while what they use is alive. A failure of body is reported
// under program's name. Returns the exit status.
template <typename Body>
int benchmark_main(int argc, char** argv, std::string_view program, Body body) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    int status = 0;
    try {
        body();
    } catch (const std::exception& error) {
        std::cerr << program << ": " << error.what() << '\n';
        status = 1;
    }
    benchmark::Shutdown();
    return status;
}

}  // namespace clip2md_bench

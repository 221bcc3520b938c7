// quorvel_in_process [--gfm] FILE RUNS: converts the HTML of FILE RUNS times in this one process,
// after one conversion that is not counted, and prints the wall seconds of each on a line of its
// own. With --gfm the faithful Markdown writer converts instead of the table-driven converter.
//
// This is the conversion alone, on warm memory: the figure that a whole run of the filter is
// compared with, taken from the same file in the same run of the compare script.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include <quorvel/gfm.hpp>
#include <quorvel/quorvel.hpp>
#include <string_view>

int main(int argc, char** argv) {
    const bool gfm = argc > 1 && std::string_view(argv[1]) == "--gfm";
    if (gfm) {
        --argc;
        ++argv;
    }
    if (argc != 3 || std::atoi(argv[2]) < 1) {
        std::fprintf(stderr, "usage: quorvel_in_process [--gfm] FILE RUNS\n");
        return 2;
    }
    const auto convert = [gfm](const std::string& html) {
        return gfm ? quorvel::to_gfm(html) : quorvel::convert(html);
    };
    std::ifstream file(argv[1], std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    const std::string html = std::move(content).str();
    if (!file || !content) {
        std::fprintf(stderr, "quorvel_in_process: cannot read %s\n", argv[1]);
        return 1;
    }
    const int runs = std::atoi(argv[2]);
    try {
        std::size_t output_bytes = convert(html).size();
        for (int run = 0; run < runs; ++run) {
            const auto start = std::chrono::steady_clock::now();
            output_bytes += convert(html).size();
            const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
            std::printf("%.9f\n", taken.count());
        }
        // Printed so that the conversions cannot be left out as unused.
        std::fprintf(stderr, "%zu bytes of Markdown\n", output_bytes);
    } catch (const quorvel::InvalidUtf8& error) {
        std::fprintf(stderr, "quorvel_in_process: %s: %s\n", argv[1], error.what());
        return 1;
    }
    return 0;
}

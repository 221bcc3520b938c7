// quorvel_in_process [--gfm | --parse-only | --libxml2-parse-only] FILE RUNS: converts the HTML
// of FILE RUNS times in this one process, after one conversion that is not counted, and prints
// the wall seconds of each on a line of its own. With --gfm the faithful Markdown writer converts
// instead of the table-driven converter; with --parse-only our HTML parser reads the page into a
// sink that does nothing with the events, the floor under the faithful writer, and with
// --libxml2-parse-only libxml2's parser does, the one the faithful writer had before.
//
// This is the conversion alone, on warm memory: the figure that a whole run of the filter is
// compared with, taken from the same file in the same run of the compare script.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include <quorvel/gfm.hpp>
#include <quorvel/html_parser.hpp>
#include <quorvel/quorvel.hpp>

#include "libxml2_reference_parser.hpp"

namespace {

enum class Mode { table_driven, gfm, parse_only, libxml2_parse_only };

// Counts what it is told, so that the parse cannot be left out as unused.
class CountingSink final : public quorvel::HtmlEventSink {
  public:
    std::size_t bytes = 0;

    void start_element(std::string_view name,
                       std::span<const quorvel::HtmlAttribute> attributes) override {
        bytes += name.size() + attributes.size();
    }
    void end_element(std::string_view name) override { bytes += name.size(); }
    void text(std::string_view content, quorvel::TextKind) override { bytes += content.size(); }
    void comment(std::string_view content) override { bytes += content.size(); }
};

// The bytes of output, or of events for the parse alone.
std::size_t convert(Mode mode, const std::string& html) {
    switch (mode) {
        case Mode::table_driven:
            return quorvel::convert(html).size();
        case Mode::gfm:
            return quorvel::to_gfm(html).size();
        case Mode::parse_only:
        case Mode::libxml2_parse_only:
            break;
    }
    CountingSink sink;
    if (mode == Mode::parse_only) {
        quorvel::parse_html(html, sink);
    } else {
        quorvel_test::parse_html_with_libxml2(html, sink);
    }
    return sink.bytes;
}

}  // namespace

int main(int argc, char** argv) {
    Mode mode = Mode::table_driven;
    if (argc > 1 && std::string_view(argv[1]) == "--gfm") {
        mode = Mode::gfm;
    } else if (argc > 1 && std::string_view(argv[1]) == "--parse-only") {
        mode = Mode::parse_only;
    } else if (argc > 1 && std::string_view(argv[1]) == "--libxml2-parse-only") {
        mode = Mode::libxml2_parse_only;
    }
    if (mode != Mode::table_driven) {
        --argc;
        ++argv;
    }
    if (argc != 3 || std::atoi(argv[2]) < 1) {
        std::fprintf(stderr,
                     "usage: quorvel_in_process [--gfm | --parse-only | --libxml2-parse-only] "
                     "FILE RUNS\n");
        return 2;
    }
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
        std::size_t output_bytes = convert(mode, html);
        for (int run = 0; run < runs; ++run) {
            const auto start = std::chrono::steady_clock::now();
            output_bytes += convert(mode, html);
            const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
            std::printf("%.9f\n", taken.count());
        }
        // Printed so that the conversions cannot be left out as unused.
        std::fprintf(stderr, "%zu bytes of output\n", output_bytes);
    } catch (const quorvel::InvalidUtf8& error) {
        std::fprintf(stderr, "quorvel_in_process: %s: %s\n", argv[1], error.what());
        return 1;
    }
    return 0;
}

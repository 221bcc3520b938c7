// clip2md_pages DIR: writes every page of the article saver's benchmarks to DIR/<name>.html, so
// that scripts can serve the same pages to the built program.
#include <vector>

#include "csdn_page.hpp"
#include "input_files.hpp"

int main(int argc, char** argv) {
    std::vector<quorvel_bench::NamedInput> inputs;
    for (const clip2md_bench::BenchPage& page : clip2md_bench::BENCH_PAGES) {
        inputs.push_back(
            {page.name, [&page] { return clip2md_bench::make_csdn_page(page.min_bytes); }});
    }
    return quorvel_bench::write_inputs(argc, argv, "clip2md_pages", inputs);
}

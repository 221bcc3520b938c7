// clip2md_pages DIR: writes every page of the article saver's benchmarks to DIR/<name>.html, so
// that scripts can serve the same pages to the built program. Prints one line per file: its
// name and its size in bytes.
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "csdn_page.hpp"

namespace {

void write_file(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: clip2md_pages DIR\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        for (const auto& page : clip2md_bench::BENCH_PAGES) {
            const std::string name = std::string(page.name) + ".html";
            const std::string text = clip2md_bench::make_csdn_page(page.min_bytes);
            write_file(folder / name, text);
            std::cout << name << ' ' << text.size() << '\n';
        }
    } catch (const std::exception& error) {
        std::cerr << "clip2md_pages: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

// quorvel_corpus DIR: writes every input of the benchmark corpus to DIR/<name>.html, so that
// scripts can feed the same inputs to built executables. Prints one line per file: its name and
// its size in bytes.
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "corpus.hpp"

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
        std::cerr << "usage: quorvel_corpus DIR\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        for (const auto& input : quorvel_bench::corpus()) {
            const std::string name = std::string(input.name) + ".html";
            const std::string text = input.make();
            write_file(folder / name, text);
            std::cout << name << ' ' << text.size() << '\n';
        }
    } catch (const std::exception& error) {
        std::cerr << "quorvel_corpus: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

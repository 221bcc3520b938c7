/*
 * Makes each input in memory, writes it into the folder named on the command line and lists it on
 * standard output; a wrong command line ends in status 2, an exception in status 1.
 */
#include "input_files.hpp"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace quorvel_bench {
namespace {

void write_file(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes what is still buffered, so the one check below catches a failed open, write
    // or flush alike.
    file.close();
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace

int write_inputs(int argc, char** argv, std::string_view program,
                 const std::vector<NamedInput>& inputs) {
    // A folder name that starts with "-" is far likelier a mistyped option (`--help`) than a
    // place the user wants a corpus written to.
    if (argc != 2 || argv[1][0] == '-') {
        std::cerr << "usage: " << program << " DIR\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        for (const NamedInput& input : inputs) {
            const std::string name = std::string(input.name) + ".html";
            const std::string text = input.make();
            write_file(folder / name, text);
            // Reached only once the file is written, so after a failure the lines name just the
            // finished files, which stay in the folder.
            std::cout << name << ' ' << text.size() << '\n';
        }
    } catch (const std::exception& error) {
        std::cerr << program << ": " << error.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace quorvel_bench

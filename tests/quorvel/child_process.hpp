// Runs a program to completion as a child process, with its standard streams on files, so that
// tests can check exactly which bytes it wrote where.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quorvel_test {

struct ProcessResult {
    int exit_code;  // the exit status, or 128 plus the signal that ended the process
    std::string standard_output;
    std::string standard_error;
};

// Runs program with arguments, standard input read from input_file, in the current environment.
// Its output and error streams are captured in files inside scratch_dir.
ProcessResult run_process(const std::filesystem::path& program,
                          const std::vector<std::string>& arguments,
                          const std::filesystem::path& input_file,
                          const std::filesystem::path& scratch_dir);

}  // namespace quorvel_test

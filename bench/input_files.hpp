// Writing generated inputs as files, so that scripts can feed the same bytes to built programs.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel_bench {

struct NamedInput {
    std::string_view name;  // the file name without ".html"
    std::function<std::string()> make;
};

// The whole of a program "PROGRAM DIR": writes each input to DIR/<name>.html and prints one line
// per file, its name and its size in bytes. Returns the program's exit status.
int write_inputs(int argc, char** argv, std::string_view program,
                 const std::vector<NamedInput>& inputs);

}  // namespace quorvel_bench

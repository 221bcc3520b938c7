// One run of the filter once its options are known: the input read, converted, and the Markdown
// written to standard output.
#pragma once

#include <string>
#include <string_view>

#include "options.hpp"

namespace quorvel_cli {

// A conversion of the whole input; throws quorvel::InvalidUtf8 for input that is not UTF-8.
using Conversion = std::string (*)(std::string_view html, const Options& options);

// Reads the input that options name, converts it and writes the Markdown; returns the exit
// status. A failure is reported on standard error and leaves standard output empty.
int convert_input(const Options& options, Conversion convert);

}  // namespace quorvel_cli

// The console: UTF-8 text out, whole lines in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace clip2md::platform {

// Writes UTF-8 text to standard output as it is ("\n" ends a line) and flushes it, so that a
// prompt without a line break shows before the program waits.
void write_out(std::string_view text);

// The same for standard error.
void write_err(std::string_view text);

// Whether standard output is a terminal (a console on Windows), where a line can be rewritten
// in place, rather than a pipe or a file.
bool standard_output_is_terminal();

// One line from standard input without its line end; nothing at the end of input.
std::optional<std::string> read_line();

}  // namespace clip2md::platform

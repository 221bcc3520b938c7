// What the filter needs from the operating system beyond standard C++: standard streams that
// carry bytes unchanged, and arguments and file names in UTF-8 whatever the system's own form.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel_cli {

// Puts standard input and output in binary mode where the C library has a text mode (on
// Windows it would turn "\n" into "\r\n" on output, and "\r\n" into "\n" and Ctrl+Z into the
// end on input).
void use_binary_stdio();

// The command-line arguments after the program's name, in UTF-8.
std::vector<std::string> utf8_arguments(int argc, char** argv);

// Opens the file that utf8_name names for reading bytes; nullptr, with errno set, on failure.
std::FILE* open_for_reading(const std::string& utf8_name);

// The size of the regular file that file reads, or 0 when it is none (a pipe, a terminal).
std::size_t regular_file_size(std::FILE* file);

// The rest of the regular file that file reads, from its current position to its end, mapped
// into memory for reading, and the file's position moved to its end as reading it would have; so
// the bytes reach the conversion without being copied into fresh memory. nullopt where file is
// not a regular file, has nothing left, or cannot be mapped: the caller reads it instead. The
// mapping lasts as long as the process. A file that shrinks while it is mapped ends the program
// with a message on standard error and exit status 1.
std::optional<std::string_view> map_rest_of_file(std::FILE* file);

// Whether the system's own setting asks for messages in Chinese: the display language on
// Windows; elsewhere the locale variables are the whole setting.
bool system_language_is_chinese();

}  // namespace quorvel_cli

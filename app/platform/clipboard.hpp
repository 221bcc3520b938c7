// The system clipboard, read as text.
#pragma once

#include <stdexcept>
#include <string>

namespace clip2md::platform {

// No clipboard can be read at all: no display server can be reached, or no tool that reads its
// clipboard is installed. what() says what is missing, in one line without a line break.
class ClipboardUnreachable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The clipboard's current text as UTF-8; a clipboard without text gives an empty text. Throws
// ClipboardUnreachable when there is no clipboard to read.
std::string read_clipboard();

}  // namespace clip2md::platform

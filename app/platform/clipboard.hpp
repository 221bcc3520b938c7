// The system clipboard, read as text.
#pragma once

#include <string>

namespace clip2md::platform {

// The clipboard's current text as UTF-8. A clipboard without text, or one that cannot be read,
// gives an empty text; the first time no clipboard tool can be found, a hint saying what to
// install goes to standard error.
std::string read_clipboard();

}  // namespace clip2md::platform

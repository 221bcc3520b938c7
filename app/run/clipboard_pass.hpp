// What the program does with one clipboard text.
#pragma once

#include <string_view>

#include "save/save_settings.hpp"

namespace clip2md {

// Reads the clipboard and handles its text; when there is no clipboard to read, says what is
// missing instead.
void handle_clipboard(const SaveSettings& settings);

// Saves the article whose address the text holds, when it names a supported site (the whole
// text decides the site; the address is then taken out of it), or with the settings' any_site,
// when it holds any web address; otherwise says that the clipboard holds no article address and
// shows the text. Returns whether an article was saved.
bool handle_clipboard_text(std::string_view text, const SaveSettings& settings = {});

// Saves the article of every address of a supported site in a command-line argument, in order;
// an argument without one is named in a message saying so. Returns whether every article was
// saved (false for an argument without an address).
bool handle_argument(std::string_view text, const SaveSettings& settings);

}  // namespace clip2md

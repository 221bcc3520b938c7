// What a saved article file looks like on the system the tests run on. One source file per
// system, chosen in CMakeLists.txt, says it, so that the tests themselves test no system.
#pragma once

#include <string>
#include <string_view>

namespace clip2md::expected {

// How each line feed of the Markdown is written into the file.
extern const std::string_view LINE_END;

// What follows a title that names a device ("CON", "lpt1") in its file name.
extern const std::string_view DEVICE_NAME_SUFFIX;

// text as a saved file holds it: each line feed as LINE_END, everything else as it is.
inline std::string in_saved_form(std::string_view text) {
    std::string saved;
    for (const char c : text) {
        if (c == '\n') {
            saved += LINE_END;
        } else {
            saved += c;
        }
    }
    return saved;
}

}  // namespace clip2md::expected

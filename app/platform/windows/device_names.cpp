/*
 * Cuts a stem down to the part before its first dot, drops the spaces at its end, raises it to
 * upper case and looks for a device name in what is left.
 */
#include "platform/windows/device_names.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace clip2md::platform::windows {

bool is_device_name(std::string_view stem) {
    // Without a dot, find() gives npos and the whole stem stays. "nul .txt" becomes "nul " here
    // and "nul" after the loop.
    std::string_view base = stem.substr(0, stem.find('.'));
    while (!base.empty() && base.back() == ' ') {
        base.remove_suffix(1);
    }
    std::string upper(base);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    static constexpr std::array<std::string_view, 4> PLAIN{"CON", "PRN", "AUX", "NUL"};
    if (std::find(PLAIN.begin(), PLAIN.end(), upper) != PLAIN.end()) {
        return true;
    }
    const std::string_view name = upper;
    return name.size() == 4 && (name.starts_with("COM") || name.starts_with("LPT")) &&
           name[3] >= '1' && name[3] <= '9';
}

}  // namespace clip2md::platform::windows

// The names that Windows reserves for devices in every folder.
#pragma once

#include <string_view>

namespace clip2md::platform::windows {

// Whether a file named stem (with any extension) would open a device instead of a file: CON,
// PRN, AUX, NUL, COM1 to COM9 or LPT1 to LPT9, in any case, before the first dot and ignoring
// trailing spaces there, as Windows reads it.
bool is_device_name(std::string_view stem);

}  // namespace clip2md::platform::windows

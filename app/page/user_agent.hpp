// What the program calls itself to the sites it downloads from.
#pragma once

#include <string_view>

namespace clip2md {

// The User-Agent header sent with every download, the one a desktop browser sends.
inline constexpr std::string_view USER_AGENT =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/84.0.4147.105 Safari/537.36 Edg/84.0.522.52";

}  // namespace clip2md

// Converting the bytes of one charset to UTF-8 all or nothing, with the system's own converter.
// decode_to_utf8 builds on it, so that every system replaces undefined bytes the same way.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/charset_table.hpp"

namespace clip2md::platform::detail {

class StrictDecoder {
  public:
    // Throws UnknownCharset when this system cannot convert from charset.
    explicit StrictDecoder(const Charset& charset);
    ~StrictDecoder();
    StrictDecoder(const StrictDecoder&) = delete;
    StrictDecoder& operator=(const StrictDecoder&) = delete;

    // bytes as UTF-8; nothing when any byte sequence in them is invalid in the charset, or when
    // they end inside a character.
    std::optional<std::string> decode(std::string_view bytes);

  private:
    struct System;
    std::unique_ptr<System> system_;
};

}  // namespace clip2md::platform::detail

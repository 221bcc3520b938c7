// Strict decoding through iconv.
#include "platform/strict_decoder.hpp"

#include <errno.h>
#include <iconv.h>

#include <array>

#include "platform/charset.hpp"

namespace clip2md::platform::detail {

struct StrictDecoder::System {
    iconv_t converter;
};

StrictDecoder::StrictDecoder(const Charset& charset) {
    const iconv_t opened = iconv_open("UTF-8", charset.iconv_name);
    if (opened == reinterpret_cast<iconv_t>(-1)) {
        throw UnknownCharset(std::string("this system cannot convert from ") + charset.iconv_name);
    }
    system_ = std::make_unique<System>(System{opened});
}

StrictDecoder::~StrictDecoder() {
    iconv_close(system_->converter);
}

std::optional<std::string> StrictDecoder::decode(std::string_view bytes) {
    const iconv_t converter = system_->converter;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    std::string text;
    text.reserve(bytes.size());
    std::array<char, 16384> buffer;
    // iconv's interface is not const-correct; it never writes through the input pointer.
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    while (in_left > 0) {
        char* out = buffer.data();
        std::size_t out_left = buffer.size();
        const std::size_t result = iconv(converter, &in, &in_left, &out, &out_left);
        text.append(buffer.data(), out);
        // E2BIG only says that the buffer is full; EILSEQ and EINVAL are invalid bytes and
        // input that ends inside a character.
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            return std::nullopt;
        }
    }
    // Stateful charsets may owe a closing sequence.
    char* out = buffer.data();
    std::size_t out_left = buffer.size();
    iconv(converter, nullptr, nullptr, &out, &out_left);
    text.append(buffer.data(), out);
    return text;
}

}  // namespace clip2md::platform::detail

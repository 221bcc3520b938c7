// Page decoding through iconv.
#include <errno.h>
#include <iconv.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/charset.hpp"
#include "platform/charset_table.hpp"

namespace clip2md::platform {
namespace {

constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

struct IconvCloser {
    void operator()(iconv_t descriptor) const { iconv_close(descriptor); }
};
using Converter = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

}  // namespace

std::string decode_to_utf8(std::string_view bytes, std::string_view charset) {
    const detail::Charset* known = detail::find_charset(charset);
    if (known == nullptr) {
        throw UnknownCharset("unknown charset: " + std::string(charset));
    }
    const iconv_t opened = iconv_open("UTF-8", known->iconv_name);
    if (opened == reinterpret_cast<iconv_t>(-1)) {
        throw UnknownCharset("this system cannot convert from " + std::string(charset));
    }
    const Converter converter(opened);

    std::string text;
    text.reserve(bytes.size());
    std::array<char, 16384> buffer;
    // iconv's interface is not const-correct; it never writes through the input pointer.
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    while (in_left > 0) {
        char* out = buffer.data();
        std::size_t out_left = buffer.size();
        const std::size_t result = iconv(converter.get(), &in, &in_left, &out, &out_left);
        text.append(buffer.data(), out);
        if (result != static_cast<std::size_t>(-1) || errno == E2BIG) {
            continue;
        }
        text += replacement_character;
        if (errno == EINVAL) {
            break;  // the input ends inside a character
        }
        // An invalid sequence: give up one byte and start again on the next.
        ++in;
        --in_left;
        iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
    }
    // Stateful charsets may owe a closing sequence.
    char* out = buffer.data();
    std::size_t out_left = buffer.size();
    iconv(converter.get(), nullptr, nullptr, &out, &out_left);
    text.append(buffer.data(), out);
    return text;
}

}  // namespace clip2md::platform

// Strict decoding through the Windows code-page conversion, the one the system itself uses
// (libxml2 on Windows has no iconv).
#include "platform/strict_decoder.hpp"

#include <windows.h>

#include <climits>
#include <stdexcept>

#include "platform/charset.hpp"
#include "quorvel/core/windows_utf16.hpp"

namespace clip2md::platform::detail {

namespace {

constexpr UINT euc_jp_code_page = 20932;

// Code page 20932 writes a JIS X 0212 character as its two bytes with only the first one's high
// bit set, where EUC-JP puts 0x8F before them and sets both high bits.
std::string in_code_page_20932(std::string_view euc_jp) {
    std::string bytes;
    bytes.reserve(euc_jp.size());
    for (std::size_t pos = 0; pos < euc_jp.size(); ++pos) {
        if (euc_jp[pos] == '\x8F' && pos + 2 < euc_jp.size() &&
            static_cast<unsigned char>(euc_jp[pos + 1]) >= 0xA1 &&
            static_cast<unsigned char>(euc_jp[pos + 2]) >= 0xA1) {
            bytes += euc_jp[pos + 1];
            bytes += static_cast<char>(euc_jp[pos + 2] & 0x7F);
            pos += 2;
        } else {
            bytes += euc_jp[pos];
        }
    }
    return bytes;
}

}  // namespace

struct StrictDecoder::System {
    UINT code_page;
};

StrictDecoder::StrictDecoder(const Charset& charset) {
    if (!IsValidCodePage(charset.windows_code_page)) {
        throw UnknownCharset("this system has no code page " +
                             std::to_string(charset.windows_code_page));
    }
    system_ = std::make_unique<System>(System{charset.windows_code_page});
}

StrictDecoder::~StrictDecoder() = default;

std::optional<std::string> StrictDecoder::decode(std::string_view bytes) {
    if (bytes.empty()) {
        return std::string();
    }
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        throw std::length_error("page too large to decode");
    }
    const UINT code_page = system_->code_page;
    std::string rewritten;
    if (code_page == euc_jp_code_page) {
        rewritten = in_code_page_20932(bytes);
        bytes = rewritten;
    }
    const int length = static_cast<int>(bytes.size());
    // MB_ERR_INVALID_CHARS makes an invalid sequence, or a cut one at the end, fail the call
    // instead of turning into a default character.
    const int wide_length =
        MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
    if (wide_length <= 0) {
        return std::nullopt;
    }
    std::wstring wide(static_cast<std::size_t>(wide_length), L'\0');
    MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), length, wide.data(),
                        wide_length);
    return quorvel::core::windows::wide_to_utf8(wide);
}

}  // namespace clip2md::platform::detail

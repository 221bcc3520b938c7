// The faithful Markdown mode on any bytes: input that is not well-formed UTF-8 is refused, and
// everything else converts, without a crash, a hang or a leak, to well-formed UTF-8.
#include <quorvel/gfm.hpp>
#include <quorvel/quorvel.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "finding.hpp"
#include "utf8_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view html(reinterpret_cast<const char*>(data), size);
    const std::optional<std::size_t> bad_offset = fuzz::first_invalid_utf8(html);
    std::string markdown;
    try {
        markdown =
            quorvel::to_gfm(html, {.base_url = "https://example.org/a/", .image_address = {}});
    } catch (const quorvel::InvalidUtf8& error) {
        if (!bad_offset) {
            fuzz::report_finding("well-formed UTF-8 refused", html,
                                 {{"refused at", std::to_string(error.offset())}});
        }
        return 0;
    }
    if (bad_offset) {
        fuzz::report_finding("malformed UTF-8 converted", html, {{"markdown", markdown}});
    }
    if (const auto bad_output = fuzz::first_invalid_utf8(markdown)) {
        fuzz::report_finding(
            "Markdown not well-formed UTF-8", html,
            {{"markdown", markdown}, {"bad byte at", std::to_string(*bad_output)}});
    }
    return 0;
}

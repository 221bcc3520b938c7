// The converter on any bytes. Input that is not well-formed UTF-8 is refused with the offset of
// its first bad sequence, and no other input is refused; everything else converts, without a
// crash, a hang or a leak, to exactly the Markdown of the reference converter of the tests.
#include <quorvel/quorvel.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "finding.hpp"
#include "oracle.hpp"
#include "utf8_check.hpp"

namespace {

// The reference converter backtracks through nested lazy gaps; past this size it meets its
// match limits or takes seconds, so larger inputs are only converted, not compared.
constexpr std::size_t COMPARED_MAX_BYTES = 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view html(reinterpret_cast<const char*>(data), size);
    const std::optional<std::size_t> bad_offset = fuzz::first_invalid_utf8(html);

    std::string markdown;
    try {
        markdown = quorvel::convert(html);
    } catch (const quorvel::InvalidUtf8& error) {
        const std::string actual = std::to_string(error.offset());
        if (!bad_offset) {
            fuzz::report_finding("well-formed UTF-8 refused", html, {{"refused at", actual}});
        }
        if (error.offset() != *bad_offset) {
            fuzz::report_finding("malformed UTF-8 refused at the wrong offset", html,
                                 {{"expected", std::to_string(*bad_offset)}, {"actual", actual}});
        }
        return 0;
    }
    if (bad_offset) {
        fuzz::report_finding(
            "malformed UTF-8 converted", html,
            {{"first bad byte at", std::to_string(*bad_offset)}, {"markdown", markdown}});
    }

    if (size > COMPARED_MAX_BYTES) {
        return 0;
    }
    std::string expected;
    try {
        expected = quorvel_oracle::convert(html);
    } catch (const std::runtime_error&) {
        return -1;  // a PCRE2 limit: no verdict, and not worth keeping in the corpus
    }
    if (markdown != expected) {
        fuzz::report_finding("the converter differs from the reference converter", html,
                             {{"expected", expected}, {"actual", markdown}});
    }
    return 0;
}

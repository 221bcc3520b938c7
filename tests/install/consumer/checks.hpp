// What both consumer programs check of the converter they are built against.
#pragma once

#include <cstdio>
#include <string>

#include <quorvel/quorvel.hpp>

// The Markdown is the expected one; otherwise says what it is.
inline bool converted_as_expected(const std::string& markdown, const std::string& expected) {
    if (markdown == expected) {
        return true;
    }
    std::fprintf(stderr, "converted to \"%s\", expected \"%s\"\n", markdown.c_str(),
                 expected.c_str());
    return false;
}

// The library's exception crosses into the program, so its type information is linked too.
template <typename Convert>
bool refuses_invalid_utf8(Convert convert) {
    try {
        convert("ok \xff");
        std::fputs("invalid UTF-8 was converted\n", stderr);
        return false;
    } catch (const quorvel::InvalidUtf8& error) {
        if (error.offset() != 3) {
            std::fprintf(stderr, "invalid UTF-8 reported at %zu, expected 3\n", error.offset());
            return false;
        }
    }
    return true;
}

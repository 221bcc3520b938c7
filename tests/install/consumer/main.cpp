// Built against the library as a user's program would be: converts a fragment and checks the
// Markdown, so that a missing header, a wrong library or a wrong flag fails here.
#include <cstdio>
#include <string>

#include <quorvel/quorvel.hpp>

#include "checks.hpp"

// The project asks for C++17; the library's target must raise it to the C++20 of its headers.
// (Built by hand with pkg-config, the standard is given on the command line.)
static_assert(__cplusplus >= 202002L, "quorvel::quorvel does not ask for C++20");

int main() {
    if (!converted_as_expected(quorvel::convert("<h2>Title</h2><p>Some <b>bold</b> text</p>"),
                               "\n## Title\n\nSome **bold** text\n") ||
        !refuses_invalid_utf8([](const char* html) { return quorvel::convert(html); })) {
        return 1;
    }
    std::puts("consumer: ok");
    return 0;
}

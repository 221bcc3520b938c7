// Built against the library as a user's program would be: converts a fragment and checks the
// Markdown, so that a missing header, a wrong library or a wrong flag fails here.
#include <cstdio>
#include <string>

#include <quorvel/quorvel.hpp>

// The project asks for C++17; the library's target must raise it to the C++20 of its headers.
// (Built by hand with pkg-config, the standard is given on the command line.)
static_assert(__cplusplus >= 202002L, "quorvel::quorvel does not ask for C++20");

int main() {
    const std::string markdown = quorvel::convert("<h2>Title</h2><p>Some <b>bold</b> text</p>");
    const std::string expected = "\n## Title\n\nSome **bold** text\n";
    if (markdown != expected) {
        std::fprintf(stderr, "converted to \"%s\", expected \"%s\"\n", markdown.c_str(),
                     expected.c_str());
        return 1;
    }
    // The library's exception crosses into the program: its type information is linked too.
    try {
        quorvel::convert("ok \xff");
        std::fputs("invalid UTF-8 was converted\n", stderr);
        return 1;
    } catch (const quorvel::InvalidUtf8& error) {
        if (error.offset() != 3) {
            std::fprintf(stderr, "invalid UTF-8 reported at %zu, expected 3\n", error.offset());
            return 1;
        }
    }
    std::puts("consumer: ok");
    return 0;
}

// Built against the faithful converter as a user's program would be: converts a page with a
// nested list and a relative link, so that a missing header or library fails here.
#include <cstdio>
#include <string>

#include <quorvel/gfm.hpp>

#include "checks.hpp"

static_assert(__cplusplus >= 202002L, "quorvel::gfm does not ask for C++20");

int main() {
    const std::string markdown = quorvel::to_gfm(
        "<h2>Title</h2><ul><li>one<ul><li>two</li></ul></li></ul>"
        "<p>Some <b>bold</b> and a <a href=\"b\">link</a></p>",
        {.base_url = "http://x.org/a/", .image_address = {}});
    if (!converted_as_expected(
            markdown,
            "## Title\n\n- one\n  - two\n\nSome **bold** and a [link](http://x.org/a/b)\n") ||
        !refuses_invalid_utf8([](const char* html) { return quorvel::to_gfm(html); })) {
        return 1;
    }
    std::puts("gfm consumer: ok");
    return 0;
}

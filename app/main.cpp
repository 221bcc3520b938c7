// clip2md: saves the web article whose address is on the clipboard as a Markdown file, then
// waits for Enter and does it again, until the end of standard input.

#include <string>

#include "clipboard_pass.hpp"
#include "messages.hpp"
#include "platform/clipboard.hpp"
#include "platform/console.hpp"
#include "platform/http.hpp"

int main() {
    using namespace clip2md;
    platform::prepare_http();
    // The address already on the clipboard at start is handled at once, before any prompt.
    std::string text = platform::read_clipboard();
    for (;;) {
        handle_clipboard_text(text);
        platform::write_out(CONTINUE_PROMPT);
        if (!platform::read_line()) {
            return 0;
        }
        text = platform::read_clipboard();
    }
}

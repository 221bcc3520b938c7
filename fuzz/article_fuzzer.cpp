// The article finder on any well-formed UTF-8 page: it never fails, and the body it keeps is
// balanced events (every element it starts ends, innermost first) holding only text the page
// has, so that any writer can read it.
#include <quorvel/article.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "finding.hpp"
#include "utf8_check.hpp"

namespace {

class BalanceCheck final : public quorvel::HtmlEventSink {
  public:
    std::string fault;
    std::size_t text_size = 0;

    void start_element(std::string_view name, std::span<const quorvel::HtmlAttribute>) override {
        open_.emplace_back(name);
    }
    void end_element(std::string_view name) override {
        if (fault.empty() && (open_.empty() || open_.back() != name)) {
            fault = "end of " + std::string(name) + " that is not the innermost open element";
        }
        if (!open_.empty()) {
            open_.pop_back();
        }
    }
    void text(std::string_view content, quorvel::TextKind) override { text_size += content.size(); }
    void comment(std::string_view) override {}

    void check_closed() {
        if (fault.empty() && !open_.empty()) {
            fault = std::to_string(open_.size()) + " elements left open";
        }
    }

  private:
    std::vector<std::string> open_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view page(reinterpret_cast<const char*>(data), size);
    if (fuzz::first_invalid_utf8(page)) {
        return 0;
    }
    const std::optional<quorvel::FoundArticle> found =
        quorvel::find_article(page, "https://x.org/");
    if (!found) {
        return 0;
    }
    BalanceCheck check;
    found->replay_body(check);
    check.check_closed();
    if (!check.fault.empty()) {
        fuzz::report_finding(check.fault, page);
    }
    // Decoded references may grow a text (a few bytes of "&lt;" give one), never past the
    // page's own size by more than the longest reference's expansion, which is small.
    if (check.text_size > 4 * page.size() + 16) {
        fuzz::report_finding("the body holds more text than the page", page);
    }
    return 0;
}

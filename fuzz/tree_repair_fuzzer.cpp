// The tree repair on any sequence of tags: each byte is a token, its low six bits an element name
// and its high two bits a start tag, a self-closing start tag, an end tag or a text. Whatever the
// order, every end must close the innermost open element, every start tag must open its element
// (but a second html or body, which may join the first, and the parts of a table outside one), and
// nothing may stay open at the end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "finding.hpp"
#include "tree_repair.hpp"

namespace {

// The elements of every rule, and names that no rule knows.
constexpr std::string_view NAMES[64] = {"a",          "b",          "i",
                                        "p",          "div",        "span",
                                        "li",         "ul",         "ol",
                                        "menu",       "dl",         "dt",
                                        "dd",         "table",      "tbody",
                                        "thead",      "tfoot",      "tr",
                                        "td",         "th",         "caption",
                                        "colgroup",   "h1",         "h2",
                                        "h6",         "br",         "img",
                                        "hr",         "input",      "body",
                                        "html",       "head",       "svg",
                                        "math",       "mi",         "mtext",
                                        "path",       "g",          "foreignobject",
                                        "desc",       "title",      "select",
                                        "option",     "optgroup",   "button",
                                        "object",     "template",   "pre",
                                        "blockquote", "address",    "section",
                                        "form",       "em",         "strong",
                                        "font",       "nobr",       "applet",
                                        "marquee",    "x-a",        "x-b",
                                        "mrow",       "annotation", "ruby",
                                        "sub"};

const std::set<std::string_view> TABLE_PARTS = {"tr",    "td",    "th",      "tbody",
                                                "thead", "tfoot", "caption", "colgroup"};

class Checker final : public quorvel::HtmlEventSink {
  public:
    std::string* tokens = nullptr;
    std::vector<std::string> open;
    std::size_t starts = 0;
    std::string last_started;

    void start_element(std::string_view name, std::span<const quorvel::HtmlAttribute>) override {
        open.emplace_back(name);
        last_started = name;
        ++starts;
    }

    void end_element(std::string_view name) override {
        if (open.empty() || open.back() != name) {
            fuzz::report_finding(
                "an end that does not close the innermost open element", *tokens,
                {{"end of", name}, {"innermost open", open.empty() ? "nothing" : open.back()}});
        }
        open.pop_back();
    }

    bool is_open(std::string_view name) const {
        return std::find(open.begin(), open.end(), name) != open.end();
    }

    void text(std::string_view, quorvel::TextKind) override {}
    void comment(std::string_view) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The tokens so far in the tests' markup, to be pasted into a case.
    std::string tokens;
    Checker checker;
    checker.tokens = &tokens;
    quorvel::html::TreeRepair repair(checker);
    for (const std::uint8_t byte : std::span(data, size)) {
        const std::string_view name = NAMES[byte & 63U];
        switch (byte >> 6U) {
            case 0:
            case 1: {
                const bool self_closing = (byte >> 6U) == 1;
                tokens += "<" + std::string(name) + (self_closing ? "/>" : ">");
                const std::size_t starts = checker.starts;
                repair.start_tag(name, {}, self_closing);
                // A second html or body joins the first, and the parts of a table are ignored
                // while no table is open; inside svg or math they are elements of that namespace
                // like any other.
                const bool may_join = name == "html" || name == "body";
                const bool may_be_ignored = !checker.is_open("table") && TABLE_PARTS.contains(name);
                const bool opened = checker.starts == starts + 1 && checker.last_started == name;
                const bool ignored = checker.starts == starts;
                if (!opened && !((may_join || may_be_ignored) && ignored)) {
                    fuzz::report_finding("a start tag that did not open its element", tokens);
                }
                break;
            }
            case 2:
                tokens += "</" + std::string(name) + ">";
                repair.end_tag(name);
                break;
            default:
                tokens += "t";
                repair.text("t", quorvel::TextKind::decoded);
                break;
        }
    }
    repair.finish();
    if (!checker.open.empty()) {
        fuzz::report_finding("elements left open after the end", tokens,
                             {{"innermost open", checker.open.back()}});
    }
    return 0;
}

#include "title_choice.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "element_hints.hpp"

#include "text_measure.hpp"

namespace quorvel::article {

namespace {

// Separators between a title and the site's name. Those without spaces around them are taken
// only beside a character outside ASCII (Chinese titles write "标题_CSDN博客", "标题-知乎"),
// where in English they join words ("e-mail", "snake_case").
constexpr std::array<std::string_view, 9> SPACED_SEPARATORS{
    " | ", " - ", " – ", " — ", " · ", " :: ", " » ", " / ", " _ ",
};
constexpr std::array<std::string_view, 5> BARE_SEPARATORS{"｜", "_", "-", "|", "—"};

// The site's name is a few words: past this weight a part is a title of its own.
constexpr std::uint32_t LONGEST_SITE_NAME = 60;

bool is_ascii_byte(char c) {
    return static_cast<unsigned char>(c) < 0x80;
}

// The last separator in title, as [start, end) of its bytes; start == npos when none.
std::pair<std::size_t, std::size_t> last_separator(std::string_view title) {
    std::pair<std::size_t, std::size_t> best{std::string_view::npos, 0};
    const auto consider = [&](std::size_t at, std::size_t size) {
        if (at != std::string_view::npos && at != 0 && at + size < title.size() &&
            (best.first == std::string_view::npos || at > best.first)) {
            best = {at, at + size};
        }
    };
    for (const std::string_view separator : SPACED_SEPARATORS) {
        consider(title.rfind(separator), separator.size());
    }
    for (const std::string_view separator : BARE_SEPARATORS) {
        for (std::size_t at = title.rfind(separator); at != std::string_view::npos && at > 0;
             at = title.rfind(separator, at - 1)) {
            const std::size_t end = at + separator.size();
            const bool full_width = !is_ascii_byte(separator.front());
            if (end < title.size() &&
                (full_width || !is_ascii_byte(title[at - 1]) || !is_ascii_byte(title[end]))) {
                consider(at, separator.size());
                break;
            }
        }
    }
    return best;
}

std::string trimmed(std::string_view s) {
    return collapse_space(s);
}

bool same_text(std::string_view a, std::string_view b) {
    return !a.empty() && collapse_space(a) == collapse_space(b);
}

// Reads the body's first lines (text between block boundaries) for a title.
class BodyTitleReader final : public HtmlEventSink {
  public:
    void start_element(std::string_view name, std::span<const HtmlAttribute>) override {
        if (!is_inline(name) || name == "br") {
            end_line();
        }
        const bool emphasis = name == "b" || name == "strong" || name == "big" ||
                              tag_of(name) == Tag::heading1 || tag_of(name) == Tag::heading;
        emphasis_ += emphasis ? 1 : 0;
        links_ += name == "a" ? 1 : 0;
        silent_ += tag_of(name) == Tag::dropped ? 1 : 0;
        open_.push_back(Open{emphasis, name == "a", tag_of(name) == Tag::dropped});
    }
    void end_element(std::string_view name) override {
        if (!open_.empty()) {
            const Open closing = open_.back();
            open_.pop_back();
            emphasis_ -= closing.emphasis ? 1 : 0;
            links_ -= closing.link ? 1 : 0;
            silent_ -= closing.silent ? 1 : 0;
        }
        if (!is_inline(name)) {
            end_line();
        }
    }
    void text(std::string_view content, TextKind kind) override {
        if (kind == TextKind::raw || silent_ > 0 || lines_seen_ >= LINES_READ ||
            line_.size() > LINE_LIMIT) {
            return;
        }
        if (measure_text(content).weight > 0) {
            plain_ = plain_ || emphasis_ == 0;
            linked_ = linked_ || links_ > 0;
        }
        line_.append(content.substr(0, LINE_LIMIT));
    }
    void comment(std::string_view) override {}

    std::string title() {
        end_line();
        return !emphasised_.empty() ? emphasised_ : cut_short(first_);
    }

  private:
    struct Open {
        bool emphasis;
        bool link;
        bool silent;
    };
    static constexpr int LINES_READ = 8;
    static constexpr std::size_t LINE_LIMIT = 4096;
    // A title's length, by the measure of text: thirty Chinese characters, or a dozen words.
    static constexpr std::uint32_t LONGEST_TITLE = 90;

    void end_line() {
        std::string line = collapse_space(line_);
        const std::uint32_t weight = measure_text(line).weight;
        if (weight > 0 && lines_seen_ < LINES_READ) {
            ++lines_seen_;
            if (first_.empty()) {
                first_ = line;
            }
            if (emphasised_.empty() && !plain_ && !linked_ && weight <= LONGEST_TITLE) {
                emphasised_ = std::move(line);
            }
        }
        line_.clear();
        plain_ = linked_ = false;
    }

    // The line up to its first sentence's end, and at most about LONGEST_TITLE of it, cut at a
    // character's boundary.
    static std::string cut_short(std::string_view line) {
        std::uint32_t weight = 0;
        std::size_t at = 0;
        while (at < line.size()) {
            const std::size_t start = at;
            const char32_t c = next_code_point(line, at);
            weight += is_cjk(c) ? CJK_WEIGHT : 1;
            if (c == U'。' || c == U'！' || c == U'？' || c == U'.' || c == U'!' || c == U'?') {
                return std::string(line.substr(0, start));
            }
            if (weight > LONGEST_TITLE) {
                return std::string(line.substr(0, start));
            }
        }
        return std::string(line);
    }

    std::vector<Open> open_;
    int emphasis_ = 0;
    int links_ = 0;
    int silent_ = 0;
    int lines_seen_ = 0;
    std::string line_;
    bool plain_ = false;
    bool linked_ = false;
    std::string first_;
    std::string emphasised_;
};

}  // namespace

std::string title_from_body(const EventRecording& body) {
    BodyTitleReader reader;
    body.replay(reader);
    return reader.title();
}

std::string cut_site_name(std::string_view title, std::string* site_name) {
    std::string rest = trimmed(title);
    // At most twice: "Title - Section - Site".
    for (int cuts = 0; cuts < 2; ++cuts) {
        const auto [start, end] = last_separator(rest);
        if (start == std::string_view::npos) {
            break;
        }
        const std::string before = trimmed(std::string_view(rest).substr(0, start));
        const std::string after = trimmed(std::string_view(rest).substr(end));
        const std::uint32_t before_weight = measure_text(before).weight;
        const std::uint32_t after_weight = measure_text(after).weight;
        // The second cut needs a strictly shorter tail, since by then the parts may all be title.
        const bool site_shaped =
            after_weight <= LONGEST_SITE_NAME &&
            (cuts == 0 ? after_weight <= before_weight : after_weight < before_weight);
        if (!site_shaped || before_weight == 0) {
            break;
        }
        if (site_name != nullptr && cuts == 0) {
            *site_name = after;
        }
        rest = before;
    }
    return rest;
}

ChosenTitle choose_title(const StatedMetadata& stated) {
    ChosenTitle chosen;
    const std::string cut = cut_site_name(stated.document_title, &chosen.site_name);
    if (!stated.headline.empty()) {
        chosen.title = stated.headline;
        return chosen;
    }
    // A heading that the document title begins with, or that it is after the cut, is the
    // article's own; the page's first h1 may be the site's logo, so each is tried.
    for (const Heading& heading : stated.headings) {
        if (!heading.text.empty() &&
            (same_text(heading.text, cut) || (stated.document_title.starts_with(heading.text) &&
                                              measure_text(heading.text).weight >= 10))) {
            chosen.title = heading.text;
            return chosen;
        }
    }
    if (!stated.og_title.empty()) {
        // og:title often repeats the document title whole; cut the same tail off it then.
        std::string og_site;
        const std::string og_cut = cut_site_name(stated.og_title, &og_site);
        chosen.title = !og_site.empty() && og_site == chosen.site_name ? og_cut : stated.og_title;
        return chosen;
    }
    if (!cut.empty()) {
        chosen.title = cut;
        return chosen;
    }
    for (const Heading& heading : stated.headings) {
        if (!heading.text.empty()) {
            chosen.title = heading.text;
            break;
        }
    }
    return chosen;
}

}  // namespace quorvel::article

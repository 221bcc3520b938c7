#include "css_selector.hpp"

namespace clip2md {

namespace {

constexpr std::string_view TEXT_PSEUDO_ELEMENT = "::text";

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool is_name_start(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool is_name_char(char c) {
    return is_name_start(c) || (c >= '0' && c <= '9');
}

bool is_ascii_type_name(std::string_view name) {
    const auto is_letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (name.empty() || !(is_letter(name.front()) || name.front() == '_')) {
        return false;
    }
    for (char c : name) {
        if (!(is_letter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-')) {
            return false;
        }
    }
    return true;
}

char to_lower_ascii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

class Translator {
  public:
    explicit Translator(std::string_view selector) : whole_(selector), selector_(selector) {}

    std::string translate() {
        bool wants_text = false;
        if (selector_.ends_with(TEXT_PSEUDO_ELEMENT)) {
            wants_text = true;
            selector_.remove_suffix(TEXT_PSEUDO_ELEMENT.size());
        }
        skip_spaces();
        std::string xpath = "//" + compound();
        while (pos_ < selector_.size()) {
            const bool had_space = skip_spaces();
            if (pos_ == selector_.size()) {
                break;
            }
            if (selector_[pos_] == '>') {
                ++pos_;
                skip_spaces();
                xpath += "/";
            } else if (had_space) {
                xpath += "//";
            } else {
                fail("unsupported syntax");
            }
            xpath += compound();
        }
        if (wants_text) {
            xpath += "/text()";
        }
        return xpath;
    }

  private:
    // An optional type selector (any element without one) followed by class and id conditions.
    std::string compound() {
        std::string step;
        if (pos_ < selector_.size() && is_name_start(selector_[pos_])) {
            const std::size_t start = pos_;
            const std::string_view type = name();
            // The type becomes an XPath name test, which must be an XML name; HTML's own tag
            // names are ASCII, so nothing else could select anything anyway.
            if (!is_ascii_type_name(type)) {
                pos_ = start;
                fail(
                    "a type name must be ASCII letters, digits, \"_\" and \"-\", not starting "
                    "with a digit or \"-\"");
            }
            for (char c : type) {
                step += to_lower_ascii(c);
            }
        } else {
            step = "*";
        }
        std::string conditions;
        while (pos_ < selector_.size() && (selector_[pos_] == '.' || selector_[pos_] == '#')) {
            const char kind = selector_[pos_++];
            const std::string_view value = name();
            if (kind == '.') {
                // The plain contains() first: it rules out most elements cheaply, before the
                // exact whole-word test builds a string for each remaining one.
                conditions += "[contains(@class, '";
                conditions += value;
                conditions += "') and contains(concat(' ', normalize-space(@class), ' '), ' ";
                conditions += value;
                conditions += " ')]";
            } else {
                conditions += "[@id='";
                conditions += value;
                conditions += "']";
            }
        }
        if (step == "*" && conditions.empty()) {
            fail("expected a type, class or id");
        }
        return step + conditions;
    }

    // A name is a run of letters, digits, "_", "-" and non-ASCII characters not starting with a
    // digit; it can hold no quote, so it goes into the XPath literals as it is.
    std::string_view name() {
        const std::size_t start = pos_;
        if (pos_ < selector_.size() && is_name_start(selector_[pos_])) {
            while (pos_ < selector_.size() && is_name_char(selector_[pos_])) {
                ++pos_;
            }
        }
        if (pos_ == start) {
            fail("expected a name");
        }
        return selector_.substr(start, pos_ - start);
    }

    bool skip_spaces() {
        const std::size_t start = pos_;
        while (pos_ < selector_.size() && is_space(selector_[pos_])) {
            ++pos_;
        }
        return pos_ != start;
    }

    [[noreturn]] void fail(std::string_view what) const {
        throw CssSelectorError("CSS selector \"" + std::string(whole_) +
                               "\": " + std::string(what) + " at offset " + std::to_string(pos_));
    }

    std::string_view whole_;
    std::string_view selector_;  // whole_ without a trailing "::text"
    std::size_t pos_ = 0;
};

}  // namespace

std::string css_to_xpath(std::string_view selector) {
    return Translator(selector).translate();
}

}  // namespace clip2md

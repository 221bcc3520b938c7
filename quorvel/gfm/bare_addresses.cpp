#include "bare_addresses.hpp"

#include <algorithm>
#include <array>

#include "markdown_chars.hpp"

namespace quorvel::gfm {

namespace {

bool is_ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_ascii_alphanumeric(char c) {
    return is_ascii_letter(c) || (c >= '0' && c <= '9');
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

// The schemes a reader links without angle brackets.
constexpr std::array<std::string_view, 3> LINKED_SCHEMES = {"http", "https", "ftp"};

// A byte that may stand in an e-mail address's name.
bool is_email_name_byte(char c) {
    return is_ascii_alphanumeric(c) || c == '.' || c == '+' || c == '_' || c == '-';
}

// Where an address that runs up to white space or an angle bracket ends once the punctuation
// after it is left out: what a reader takes for the end of a sentence or of a parenthesis
// around the address is not part of it.
std::size_t without_trailing_punctuation(std::string_view text, std::size_t start,
                                         std::size_t end) {
    const std::string_view address = text.substr(start, end - start);
    const auto opening = std::count(address.begin(), address.end(), '(');
    auto closing = std::count(address.begin(), address.end(), ')');
    while (end > start) {
        const char c = text[end - 1];
        if (std::string_view("?!.,:*_~'\"").find(c) != std::string_view::npos) {
            --end;
            continue;
        }
        if (c == ')' && closing > opening) {
            --end;
            --closing;
            continue;
        }
        if (c == ';') {
            // "&amp;" at the end reads as an entity reference after the address.
            std::size_t name = end - 1;
            while (name > start && is_ascii_alphanumeric(text[name - 1])) {
                --name;
            }
            if (name > start && name < end - 1 && text[name - 1] == '&') {
                end = name - 1;
                continue;
            }
        }
        break;
    }
    return end;
}

// Where a run of address bytes from `start` stops: at white space or an angle bracket, which
// neither kind of link can hold.
std::size_t address_run_end(std::string_view text, std::size_t start) {
    std::size_t end = start;
    while (end < text.size() && !is_html_space(text[end]) && text[end] != '<' && text[end] != '>') {
        ++end;
    }
    return end;
}

std::optional<BareAddress> scheme_address(std::string_view text, std::size_t colon,
                                          std::size_t earliest) {
    if (text.substr(colon, 3) != "://") {
        return std::nullopt;
    }
    std::size_t start = colon;
    while (start > earliest && is_ascii_letter(text[start - 1])) {
        --start;
    }
    // A letter before the scheme makes it part of a longer word ("xhttp://").
    if (start > 0 && is_ascii_letter(text[start - 1])) {
        return std::nullopt;
    }
    const std::string_view scheme = text.substr(start, colon - start);
    if (std::none_of(LINKED_SCHEMES.begin(), LINKED_SCHEMES.end(),
                     [&](std::string_view s) { return equal_ignoring_case(scheme, s); })) {
        return std::nullopt;
    }
    // Checked before the address is scanned, so that a long word of schemes without hosts is
    // not scanned to its end at each of them.
    const std::size_t host = colon + 3;
    if (host >= text.size() || !is_ascii_alphanumeric(text[host])) {
        return std::nullopt;
    }
    const std::size_t end = without_trailing_punctuation(text, host, address_run_end(text, host));
    return BareAddress{start, end, AddressKind::scheme};
}

std::optional<BareAddress> www_address(std::string_view text, std::size_t dot,
                                       std::size_t earliest) {
    if (dot < 3 || dot - 3 < earliest || text.substr(dot - 3, 3) != "www") {
        return std::nullopt;
    }
    const std::size_t start = dot - 3;
    // Only where a word starts, or after the punctuation that may open emphasis or a
    // parenthesis around it.
    if (start > 0 && !is_html_space(text[start - 1]) &&
        std::string_view("(*_~").find(text[start - 1]) == std::string_view::npos) {
        return std::nullopt;
    }
    if (dot + 1 >= text.size() || !is_ascii_alphanumeric(text[dot + 1])) {
        return std::nullopt;
    }
    const std::size_t end = without_trailing_punctuation(text, start, address_run_end(text, start));
    return BareAddress{start, end, AddressKind::www};
}

// The host of an e-mail address: labels of letters, digits and hyphens, at least two, none
// starting or ending with a hyphen, as both readers of bare and of bracketed addresses take it.
std::optional<BareAddress> email_address(std::string_view text, std::size_t at,
                                         std::size_t earliest) {
    std::size_t start = at;
    while (start > earliest && is_email_name_byte(text[start - 1])) {
        --start;
    }
    if (start == at) {
        return std::nullopt;
    }
    std::size_t end = at + 1;
    while (end < text.size() &&
           (is_ascii_alphanumeric(text[end]) || text[end] == '-' || text[end] == '.')) {
        ++end;
    }
    // An underscore in the host makes it no address to one reader and an address to another.
    if (end < text.size() && text[end] == '_') {
        return std::nullopt;
    }
    while (end > at + 1 && text[end - 1] == '.') {
        --end;
    }
    const std::string_view host = text.substr(at + 1, end - at - 1);
    std::size_t labels = 0;
    for (std::size_t from = 0; from <= host.size();) {
        std::size_t dot = host.find('.', from);
        if (dot == std::string_view::npos) {
            dot = host.size();
        }
        const std::string_view label = host.substr(from, dot - from);
        if (label.empty() || label.front() == '-' || label.back() == '-') {
            return std::nullopt;
        }
        ++labels;
        from = dot + 1;
    }
    if (labels < 2) {
        return std::nullopt;
    }
    return BareAddress{start, end, AddressKind::email};
}

}  // namespace

std::optional<BareAddress> bare_address_at(std::string_view text, std::size_t trigger,
                                           std::size_t earliest) {
    switch (text[trigger]) {
        case ':':
            return scheme_address(text, trigger, earliest);
        case '.':
            return www_address(text, trigger, earliest);
        case '@':
            return email_address(text, trigger, earliest);
        default:
            return std::nullopt;
    }
}

}  // namespace quorvel::gfm

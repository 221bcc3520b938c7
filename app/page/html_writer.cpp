#include "page/html_writer.hpp"

#include <libxml/uri.h>
#include <libxml/xmlmemory.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "quorvel/core/ascii_text.hpp"
#include "quorvel/core/html_escaping.hpp"

namespace clip2md {

namespace {

using quorvel::core::equals_ignoring_ascii_case;

// What each byte of a text becomes as libxml2 writes it into an HTML document: itself (null),
// an entity, or nothing (the control characters that XML has no place for).
constexpr std::array<const char*, 256> TEXT_ESCAPES = [] {
    std::array<const char*, 256> escapes{};
    for (unsigned char c = 0; c < 0x20; ++c) {
        if (c != '\t' && c != '\n' && c != '\r') {
            escapes[c] = "";
        }
    }
    escapes['<'] = "&lt;";
    escapes['>'] = "&gt;";
    escapes['&'] = "&amp;";
    return escapes;
}();

// libxml2's HTML 4 element table, the part that writing uses: the void elements, and the one
// element besides them whose end tag is saved when it has no children. The writer's tests hold
// every name against libxml2's own output.
constexpr std::array<std::string_view, 13> VOID_ELEMENTS = {
    "area", "base",  "basefont", "br",   "col",  "frame", "hr",
    "img",  "input", "isindex",  "link", "meta", "param"};
constexpr std::string_view END_TAG_SAVED_WHEN_EMPTY = "li";

// The attributes that libxml2 writes by name alone, value or not.
constexpr std::array<std::string_view, 13> BOOLEAN_ATTRIBUTES = {
    "checked", "compact",  "declare", "defer",  "disabled", "ismap",   "multiple",
    "nohref",  "noresize", "noshade", "nowrap", "readonly", "selected"};

// The characters that an address keeps unescaped, beside letters, digits and "-_.!~*'()"; its
// scheme and host keep the brackets of an IPv6 address too.
constexpr const char* ADDRESS_RESERVED = "@/:=?;#%&,+<>";
constexpr const char* HOST_RESERVED = "@/:=?;#%&,+<>[]";

// Where the scheme and host of an address end ("http://[::1]:80" of "http://[::1]:80/a"): at the
// path, query or fragment after "//"; 0 when it has no host ("/a", "a.png", "data:x").
std::size_t authority_end(std::string_view address) {
    std::size_t slashes = 0;
    if (!address.starts_with("//")) {
        const std::size_t colon = address.find(':');
        if (colon == std::string_view::npos || colon == 0 || address.substr(colon + 1, 2) != "//" ||
            address.substr(0, colon).find_first_not_of(
                "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-.") !=
                std::string_view::npos) {
            return 0;
        }
        slashes = colon + 1;
    }
    return std::min(address.find_first_of("/?#\\", slashes + 2), address.size());
}

bool is_one_of(std::string_view name, std::span<const std::string_view> names) {
    return std::any_of(names.begin(), names.end(), [&](std::string_view other) {
        return equals_ignoring_ascii_case(name, other);
    });
}

// href, action, src, and the name of <a>: written as addresses, see write_attribute().
bool is_address(std::string_view element, std::string_view attribute) {
    return equals_ignoring_ascii_case(attribute, "href") ||
           equals_ignoring_ascii_case(attribute, "action") ||
           equals_ignoring_ascii_case(attribute, "src") ||
           (equals_ignoring_ascii_case(attribute, "name") &&
            equals_ignoring_ascii_case(element, "a"));
}

void append_escaped_text(std::string& out, std::string_view text) {
    std::size_t run = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char* const replacement = TEXT_ESCAPES[static_cast<unsigned char>(text[at])];
        if (replacement != nullptr) {
            out.append(text, run, at - run);
            out.append(replacement);
            run = at + 1;
        }
    }
    out.append(text, run);
}

// An attribute value as libxml2 escapes it: "<", ">" and "&" as entities, but "<!--...-->" and
// "&{...}" (server-side includes and the script entities of old HTML) kept as they are; the
// control characters that XML has no place for left out.
void append_escaped_attribute(std::string& out, std::string_view value) {
    for (std::size_t at = 0; at < value.size(); ++at) {
        const char c = value[at];
        if (c == '<') {
            const std::size_t comment_end =
                value.compare(at, 4, "<!--") == 0 ? value.find("-->", at) : std::string_view::npos;
            if (comment_end != std::string_view::npos) {
                out.append(value.substr(at, comment_end + 3 - at));
                at = comment_end + 2;
            } else {
                out += "&lt;";
            }
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '&') {
            const std::size_t brace_end =
                value.compare(at, 2, "&{") == 0 ? value.find('}', at) : std::string_view::npos;
            if (brace_end != std::string_view::npos) {
                out.append(value.substr(at, brace_end + 1 - at));
                at = brace_end;
            } else {
                out += "&amp;";
            }
        } else if (TEXT_ESCAPES[static_cast<unsigned char>(c)] == nullptr) {
            out += c;
        }
    }
}

struct XmlFree {
    void operator()(xmlChar* text) const { xmlFree(text); }
};

// text as xmlURIEscapeStr escapes it, keeping the kept characters; nothing when it fails.
std::optional<std::string> uri_escaped(std::string_view text, const char* kept) {
    const std::string terminated(text);
    const std::unique_ptr<xmlChar, XmlFree> escaped(
        xmlURIEscapeStr(reinterpret_cast<const xmlChar*>(terminated.c_str()),
                        reinterpret_cast<const xmlChar*>(kept)));
    if (!escaped) {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(escaped.get()));
}

// The text between the quotes of an attribute's value, into out: escaped; an address also
// without leading white space and with the characters that URLs cannot hold %-escaped.
void written_value(std::string_view element, std::string_view value, std::string_view attribute,
                   std::string& out) {
    out.clear();
    append_escaped_attribute(out, value);
    if (!is_address(element, attribute)) {
        return;
    }
    const std::size_t start = std::min(out.find_first_not_of(" \t\n\r"), out.size());
    const std::string_view address = std::string_view(out).substr(start);
    // libxml2 escapes the brackets of an IPv6 host too, which makes an address no client can
    // reach; they stay as they are there, and only there.
    const std::size_t host_end = authority_end(address);
    std::optional<std::string> escaped;
    if (host_end == 0) {
        escaped = uri_escaped(address, ADDRESS_RESERVED);
    } else {
        // xmlURIEscapeStr gives nothing for an empty text, as for a failure.
        const std::string_view rest = address.substr(host_end);
        const std::optional<std::string> host =
            uri_escaped(address.substr(0, host_end), HOST_RESERVED);
        const std::optional<std::string> rest_escaped =
            rest.empty() ? std::string() : uri_escaped(rest, ADDRESS_RESERVED);
        if (host && rest_escaped) {
            escaped = *host + *rest_escaped;
        }
    }
    // As libxml2 does, should its escaping fail: the value as escaped, white space and all.
    if (escaped) {
        out = std::move(*escaped);
    }
}

// The entities that a written value may hold, and what they stand for.
struct Entity {
    std::string_view written;
    char character;
};
constexpr std::array<Entity, 5> VALUE_ENTITIES{{
    {"&amp;", '&'},
    {"&lt;", '<'},
    {"&gt;", '>'},
    {"&quot;", '"'},
    {"&#39;", '\''},
}};

std::string decoded(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t at = 0; at < value.size(); ++at) {
        const auto entity =
            value[at] != '&'
                ? VALUE_ENTITIES.end()
                : std::find_if(VALUE_ENTITIES.begin(), VALUE_ENTITIES.end(), [&](const Entity& e) {
                      return value.substr(at).starts_with(e.written);
                  });
        if (entity != VALUE_ENTITIES.end()) {
            out += entity->character;
            at += entity->written.size() - 1;
        } else {
            out += value[at];
        }
    }
    return out;
}

}  // namespace

bool is_written_void(std::string_view name) {
    return is_one_of(name, VOID_ELEMENTS);
}

std::optional<std::string> written_attribute_markup(std::string_view element,
                                                    const quorvel::HtmlAttribute& attribute) {
    if (!attribute.value || is_one_of(attribute.name, BOOLEAN_ATTRIBUTES)) {
        return std::nullopt;
    }
    std::string written;
    written_value(element, *attribute.value, attribute.name, written);
    return written;
}

std::optional<std::string> written_attribute_value(std::string_view element,
                                                   const quorvel::HtmlAttribute& attribute) {
    std::optional<std::string> written = written_attribute_markup(element, attribute);
    if (written) {
        *written = decoded(*written);
    }
    return written;
}

bool HtmlWriter::child_written() {
    if (inside_void_ > 0 || (!open_.empty() && open_.back().is_void)) {
        return false;
    }
    if (!open_.empty()) {
        open_.back().has_children = true;
    }
    return true;
}

bool HtmlWriter::open_start_tag(std::string_view name) {
    if (!child_written()) {
        ++inside_void_;
        return false;
    }
    const bool is_void = is_written_void(name);
    open_.push_back(OpenElement{
        is_void, !is_void && !equals_ignoring_ascii_case(name, END_TAG_SAVED_WHEN_EMPTY),
        equals_ignoring_ascii_case(name, "script") || equals_ignoring_ascii_case(name, "style")});
    out_ += '<';
    out_ += name;
    return true;
}

void HtmlWriter::start_element(std::string_view name,
                               std::span<const quorvel::HtmlAttribute> attributes) {
    if (!open_start_tag(name)) {
        return;
    }
    for (const quorvel::HtmlAttribute& attribute : attributes) {
        write_attribute(name, attribute);
    }
    out_ += '>';
}

void HtmlWriter::start_element_with_source(std::string_view name,
                                           std::span<const quorvel::HtmlAttribute> attributes,
                                           std::string_view source) {
    if (!open_start_tag(name)) {
        return;
    }
    const auto is_source = [](const quorvel::HtmlAttribute& attribute) {
        return equals_ignoring_ascii_case(attribute.name, "src");
    };
    const auto first_source = std::find_if(attributes.begin(), attributes.end(), is_source);
    const auto write_source = [&] {
        out_ += " src=\"";
        quorvel::core::append_html_escaped(out_, source, true);
        out_ += '"';
    };
    if (first_source == attributes.end()) {
        write_source();
    }
    for (auto attribute = attributes.begin(); attribute != attributes.end(); ++attribute) {
        if (attribute == first_source) {
            write_source();
        } else {
            write_attribute(name, *attribute);
        }
    }
    out_ += '>';
}

void HtmlWriter::end_element(std::string_view name) {
    if (inside_void_ > 0) {
        --inside_void_;
        return;
    }
    if (open_.empty()) {
        return;
    }
    const OpenElement element = open_.back();
    open_.pop_back();
    if (element.is_void || (!element.has_children && !element.end_tag_when_childless)) {
        return;
    }
    out_ += "</";
    out_ += name;
    out_ += '>';
}

void HtmlWriter::text(std::string_view content, quorvel::TextKind kind) {
    const bool raw = kind == quorvel::TextKind::raw || (!open_.empty() && open_.back().raw_text);
    if (!child_written()) {
        return;
    }
    if (raw) {
        out_ += content;
    } else {
        append_escaped_text(out_, content);
    }
}

void HtmlWriter::comment(std::string_view content) {
    if (!child_written()) {
        return;
    }
    out_ += "<!--";
    out_ += content;
    out_ += "-->";
}

void HtmlWriter::processing_instruction(std::string_view target,
                                        std::optional<std::string_view> data) {
    if (!child_written()) {
        return;
    }
    out_ += "<?";
    out_ += target;
    if (data) {
        out_ += ' ';
        out_ += *data;
    }
    out_ += '>';
}

// Boolean attributes and attributes without a value by name alone; values quoted and escaped.
void HtmlWriter::write_attribute(std::string_view element,
                                 const quorvel::HtmlAttribute& attribute) {
    out_ += ' ';
    out_ += attribute.name;
    if (!attribute.value || is_one_of(attribute.name, BOOLEAN_ATTRIBUTES)) {
        return;
    }
    out_ += '=';
    written_value(element, *attribute.value, attribute.name, value_);
    write_quoted(value_);
}

// In double quotes, or in single quotes when the value holds a double quote but no single one;
// holding both, in double quotes with the double quotes as entities.
void HtmlWriter::write_quoted(std::string_view value) {
    if (value.find('"') == std::string_view::npos) {
        out_ += '"';
        out_ += value;
        out_ += '"';
    } else if (value.find('\'') == std::string_view::npos) {
        out_ += '\'';
        out_ += value;
        out_ += '\'';
    } else {
        out_ += '"';
        std::size_t from = 0;
        for (std::size_t quote = value.find('"'); quote != std::string_view::npos;
             from = quote + 1, quote = value.find('"', from)) {
            out_ += value.substr(from, quote - from);
            out_ += "&quot;";
        }
        out_ += value.substr(from);
        out_ += '"';
    }
}

}  // namespace clip2md

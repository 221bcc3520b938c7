#include "save/front_matter.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace clip2md {

namespace {

constexpr long SECONDS_PER_DAY = 24 * 60 * 60;

// The offset of the time that all the supported sites show.
constexpr std::string_view SITE_TIME_OFFSET = "+08:00";

// Around an author's name: ASCII white space, U+00A0 (as "&nbsp;" gives) and U+3000.
constexpr std::string_view SPACES[] = {" ", "\t", "\n", "\r", "\u00A0", "\u3000"};

// Whether text starts with the shape, where 'd' stands for any ASCII digit and every other
// character for itself.
bool has_shape(std::string_view text, std::string_view shape) {
    if (text.size() < shape.size()) {
        return false;
    }
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == 'd' ? !digit : text[i] != shape[i]) {
            return false;
        }
    }
    return true;
}

std::string hex_escape(char kind, unsigned value, int digits) {
    char escape[12];
    std::snprintf(escape, sizeof escape, "\\%c%0*X", kind, digits, value);
    return escape;
}

// The escape of a character that cannot stand as it is in a double-quoted scalar, or nothing.
// lead is its first byte and next the rest of the text after it.
std::string_view named_escape(unsigned char lead, std::string_view next, std::size_t& length) {
    length = 1;
    switch (lead) {
        case '"':
            return "\\\"";
        case '\\':
            return "\\\\";
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
    }
    // U+0085 (C2 85), U+2028 and U+2029 (E2 80 A8/A9) are line breaks to YAML; U+FEFF (EF BB BF)
    // is a byte-order mark, which a parser may drop.
    length = 2;
    if (lead == 0xC2 && next.substr(0, 1) == "\x85") {
        return "\\N";
    }
    length = 3;
    if (lead == 0xE2 && next.substr(0, 2) == "\x80\xA8") {
        return "\\L";
    }
    if (lead == 0xE2 && next.substr(0, 2) == "\x80\xA9") {
        return "\\P";
    }
    if (lead == 0xEF && next.substr(0, 2) == "\xBB\xBF") {
        return "\\uFEFF";
    }
    length = 1;
    return {};
}

}  // namespace

std::string yaml_quoted(std::string_view text) {
    std::string quoted = "\"";
    quoted.reserve(text.size() + 2);
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        std::size_t length = 1;
        const std::string_view escape = named_escape(lead, text.substr(at + 1), length);
        if (!escape.empty()) {
            quoted += escape;
        } else if (lead < 0x20 || lead == 0x7F) {
            quoted += hex_escape('x', lead, 2);
        } else {
            quoted += text[at];
        }
        at += length;
    }
    quoted += '"';
    return quoted;
}

std::string rfc3339(const std::tm& local, const std::tm& utc) {
    // The two times are at most a day apart; across a year's end the day of the year wraps.
    long days = local.tm_yday - utc.tm_yday;
    if (local.tm_year != utc.tm_year) {
        days = local.tm_year > utc.tm_year ? 1 : -1;
    }
    const long offset = days * SECONDS_PER_DAY + (local.tm_hour - utc.tm_hour) * 3600L +
                        (local.tm_min - utc.tm_min) * 60L + (local.tm_sec - utc.tm_sec);
    const long offset_minutes = std::labs(offset) / 60;
    char text[96];  // room for any int the fields could hold
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld",
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec, offset < 0 ? '-' : '+', offset_minutes / 60,
                  offset_minutes % 60);
    return text;
}

std::string_view trimmed(std::string_view text) {
    for (bool trimming = true; trimming && !text.empty();) {
        trimming = false;
        for (const std::string_view space : SPACES) {
            if (text.starts_with(space)) {
                text.remove_prefix(space.size());
                trimming = true;
            }
            if (text.ends_with(space)) {
                text.remove_suffix(space.size());
                trimming = true;
            }
        }
    }
    return text;
}

std::string single_line(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    bool space = false;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
            space = true;
            continue;
        }
        if (space && !line.empty()) {
            line += ' ';
        }
        space = false;
        line += c;
    }
    return std::string(trimmed(line));
}

std::optional<std::string> publication_time(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::string_view rest = text.substr(at);
        if (!has_shape(rest, "dddd-dd-dd")) {
            continue;
        }
        std::string time(rest.substr(0, 10));
        const std::string_view clock = rest.substr(10);
        if (has_shape(clock, " dd:dd:dd")) {
            time += "T" + std::string(clock.substr(1, 8)) + std::string(SITE_TIME_OFFSET);
        } else if (has_shape(clock, " dd:dd")) {
            time += "T" + std::string(clock.substr(1, 5)) + ":00" + std::string(SITE_TIME_OFFSET);
        }
        return time;
    }
    return std::nullopt;
}

std::string front_matter(const FrontMatterFields& fields) {
    // The C library's conversions share one result; each is copied before the next call.
    const std::tm local = *std::localtime(&fields.saved);
    const std::tm utc = *std::gmtime(&fields.saved);
    std::string lines = "---\ntitle: ";
    lines += yaml_quoted(single_line(fields.title));
    lines += "\nsource: ";
    lines += yaml_quoted(fields.source);
    if (fields.author && !trimmed(*fields.author).empty()) {
        lines += "\nauthor: ";
        lines += yaml_quoted(trimmed(*fields.author));
    }
    if (const auto published =
            fields.published ? publication_time(*fields.published) : std::nullopt) {
        lines += "\npublished: ";
        lines += *published;
    }
    lines += "\nsaved: ";
    lines += rfc3339(local, utc);
    lines += "\n---\n";
    return lines;
}

}  // namespace clip2md

/*
 * Resolves a reference against a base address, and writes addresses and titles in the form a
 * Markdown link needs. Resolution splits the base into scheme, authority, path and query by
 * position, picks the parts the reference leaves out, and cleans dot segments from a merged path
 * only. The two append functions work on their own and add to the end of the string they are
 * given.
 */
#include "url_text.hpp"

#include "markdown_chars.hpp"

namespace quorvel::gfm {

namespace {

using character_classes::is_ascii_digit;
using character_classes::is_ascii_letter;

// The length of "scheme:" at the start of `url`, or 0 when it names none.
std::size_t scheme_length(std::string_view url) {
    if (url.empty() || !is_ascii_letter(url[0])) {
        return 0;
    }
    for (std::size_t i = 1; i < url.size(); ++i) {
        const char c = url[i];
        if (c == ':') {
            return i + 1;
        }
        if (!is_ascii_letter(c) && !is_ascii_digit(c) && c != '+' && c != '-' && c != '.') {
            return 0;
        }
    }
    return 0;
}

// Where the path of `url` starts: after "scheme://authority", or after "scheme:".
std::size_t path_start(std::string_view url) {
    const std::size_t scheme = scheme_length(url);
    if (url.substr(scheme, 2) != "//") {
        return scheme;
    }
    const std::size_t end = url.find_first_of("/?#", scheme + 2);
    return end == std::string_view::npos ? url.size() : end;
}

// Removes "." and ".." segments from a path, as RFC 3986 says.
std::string without_dot_segments(std::string_view path) {
    std::string out;
    while (!path.empty()) {
        if (path.starts_with("../")) {
            path.remove_prefix(3);
        } else if (path.starts_with("./")) {
            path.remove_prefix(2);
        } else if (path.starts_with("/./")) {
            path.remove_prefix(2);
        } else if (path == "/.") {
            path = "/";
        } else if (path.starts_with("/../") || path == "/..") {
            // Keeps the slash that starts the next segment and takes the last segment back off the
            // output: "/a/b/../c" has "/a/b" written, drops to "/a" and ends as "/a/c". With
            // nothing left to drop, the output stays empty, so the path cannot climb above the
            // root.
            path = path.size() == 3 ? std::string_view("/") : path.substr(3);
            const std::size_t last = out.rfind('/');
            out.resize(last == std::string::npos ? 0 : last);
        } else if (path == "." || path == "..") {
            path = {};
        } else {
            const std::size_t next = path.find('/', 1);
            const std::size_t length = next == std::string_view::npos ? path.size() : next;
            out += path.substr(0, length);
            path.remove_prefix(length);
        }
    }
    return out;
}

}  // namespace

std::string resolve_url(std::string_view base, std::string_view reference) {
    if (base.empty() || scheme_length(reference) > 0) {
        return std::string(reference);
    }
    const std::size_t base_path = path_start(base);
    if (reference.starts_with("//")) {
        return std::string(base.substr(0, scheme_length(base))).append(reference);
    }
    const std::size_t base_query = base.find_first_of("?#", base_path);
    const std::string_view base_without_query =
        base.substr(0, base_query == std::string_view::npos ? base.size() : base_query);
    // The base keeps its query here and loses only its fragment.
    if (reference.empty() || reference[0] == '#') {
        const std::size_t fragment = base.find('#');
        return std::string(base.substr(0, fragment)).append(reference);
    }
    if (reference[0] == '?') {
        return std::string(base_without_query).append(reference);
    }
    std::string path;
    if (reference[0] == '/') {
        path = reference;
    } else {
        const std::string_view directory = base_without_query.substr(base_path);
        const std::size_t slash = directory.rfind('/');
        path = slash == std::string_view::npos ? "/" : std::string(directory.substr(0, slash + 1));
        path += reference;
    }
    // The query and fragment are set aside first, as dots and slashes in them are not path
    // segments.
    const std::size_t suffix = path.find_first_of("?#");
    std::string resolved(base.substr(0, base_path));
    resolved += without_dot_segments(std::string_view(path).substr(0, suffix));
    if (suffix != std::string::npos) {
        resolved += std::string_view(path).substr(suffix);
    }
    return resolved;
}

void append_destination(std::string& out, std::string_view url) {
    // An empty address must be written as "<>", or a title after it would be read as the
    // destination.
    bool bracketed = url.empty();
    for (const char c : url) {
        if (c == ' ' || c == '(' || c == ')' || c == '<' || c == '>' || c == '\\' ||
            static_cast<unsigned char>(c) < 0x20) {
            bracketed = true;
            break;
        }
    }
    if (!bracketed) {
        out += url;
        return;
    }
    out += '<';
    for (const char c : url) {
        // A line end cannot stand inside angle brackets, even escaped.
        if (c == '\n' || c == '\r') {
            out += "%0A";
            continue;
        }
        if (c == '<' || c == '>' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    out += '>';
}

void append_title(std::string& out, std::string_view title) {
    if (title.empty()) {
        return;
    }
    out += " \"";
    append_collapsed(title, [&](std::string_view word) {
        for (const char c : word) {
            // An unescaped backslash at the end of the title would escape the closing quote.
            if (c == '"' || c == '\\') {
                out += '\\';
            }
            out += c;
        }
    });
    out += '"';
}

}  // namespace quorvel::gfm

#include "save/article_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <quorvel/gfm.hpp>
#include <random>
#include <system_error>

#include "article_error.hpp"
#include "platform/durable_file.hpp"
#include "platform/text_file.hpp"
#include "quorvel/core/character_classes.hpp"

namespace clip2md {

namespace {

constexpr std::string_view EXTENSION = ".md";
constexpr std::string_view ASSETS_EXTENSION = ".assets";
constexpr std::string_view TEMPORARY_PREFIX = ".clip2md-";
constexpr std::size_t TEMPORARY_TOKEN_DIGITS = 16;  // a random 64-bit number in hex

bool is_continuation_byte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

void append_with_line_ends(std::string& content, std::string_view text, std::string_view line_end) {
    std::size_t from = 0;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos;
         from = at + 1, at = text.find('\n', from)) {
        content.append(text.substr(from, at - from));
        content.append(line_end);
    }
    content.append(text.substr(from));
}

// The title as an ATX heading, escaped as the faithful converter escapes the text of a heading;
// "#" alone, an empty heading, when nothing of the title is left.
std::string heading_line(std::string_view title) {
    quorvel::GfmWriter writer;
    writer.start_element("h1", {});
    writer.text(title, quorvel::TextKind::decoded);
    writer.end_element("h1");
    std::string heading = writer.finish();
    if (heading.ends_with('\n')) {
        heading.pop_back();
    }
    return heading.empty() ? "#" : heading;
}

// The title and extension; "_" goes before the extension when the title is a name the platform
// reserves for a device; a title too long for the name is cut at a character boundary.
std::string name_with_extension(std::string_view title, std::string_view extension) {
    std::string stem(title);
    if (platform::is_reserved_file_stem(stem)) {
        stem += '_';
    }
    const std::size_t max_stem = MAX_FILE_NAME_BYTES - extension.size();
    if (stem.size() > max_stem) {
        std::size_t cut = max_stem;
        while (cut > 0 && is_continuation_byte(stem[cut])) {
            --cut;
        }
        stem.resize(cut);
    }
    return stem + std::string(extension);
}

}  // namespace

std::filesystem::path utf8_path(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string article_file_name(std::string_view title) {
    return name_with_extension(title, EXTENSION);
}

std::string article_assets_name(std::string_view title) {
    return name_with_extension(title, ASSETS_EXTENSION);
}

// A name that no article file (it does not end in ".md") nor assets folder has.
std::filesystem::path temporary_path(const std::filesystem::path& folder) {
    std::random_device random;
    const std::uint64_t token = (static_cast<std::uint64_t>(random()) << 32) ^ random();
    char hex[TEMPORARY_TOKEN_DIGITS + 1];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(token));
    return folder /
           utf8_path(std::string(TEMPORARY_PREFIX) + hex + std::string(TEMPORARY_EXTENSION));
}

bool has_temporary_stem(const std::filesystem::path& name) {
    const std::string stem = name.stem().string();
    return stem.size() == TEMPORARY_PREFIX.size() + TEMPORARY_TOKEN_DIGITS &&
           stem.starts_with(TEMPORARY_PREFIX) &&
           std::all_of(stem.begin() + static_cast<std::ptrdiff_t>(TEMPORARY_PREFIX.size()),
                       stem.end(), character_classes::is_lower_hex_digit);
}

void fail_to_write(const std::filesystem::path& path, const std::string& reason) {
    throw ArticleError(path, reason);
}

std::string article_file_content(std::string_view title, std::string_view markdown,
                                 std::string_view preamble, TitleLine title_line) {
    const std::string_view line_end = platform::text_line_end();
    const auto lines = static_cast<std::size_t>(std::count(markdown.begin(), markdown.end(), '\n') +
                                                std::count(preamble.begin(), preamble.end(), '\n'));
    std::string content;
    content.reserve(preamble.size() + 1 + title.size() + markdown.size() +
                    lines * (line_end.size() - 1));
    append_with_line_ends(content, preamble, line_end);
    if (title_line == TitleLine::heading) {
        content += heading_line(title);
    } else {
        content += '#';
        content += title;
    }
    append_with_line_ends(content, markdown, line_end);
    return content;
}

std::filesystem::path write_temporary_file(const std::filesystem::path& target,
                                           std::string_view content) {
    const std::filesystem::path temporary = temporary_path(target.parent_path());
    std::FILE* out = platform::open_for_writing(temporary);
    if (out == nullptr) {
        fail_to_write(target, std::generic_category().message(errno));
    }
    // The C streams report why a write failed (a full disk, say) in errno on every system;
    // whichever of writing and closing fails first names the reason. The bytes reach the disk
    // before the caller's rename can make them the file.
    const bool written = std::fwrite(content.data(), 1, content.size(), out) == content.size() &&
                         platform::flush_to_disk(out);
    const int write_errno = errno;
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        const int reason = written ? errno : write_errno;
        std::error_code error;
        std::filesystem::remove(temporary, error);
        fail_to_write(target, std::generic_category().message(reason));
    }
    return temporary;
}

void write_file_atomically(const std::filesystem::path& target, std::string_view content) {
    const std::filesystem::path temporary = write_temporary_file(target, content);
    // Replaces a file atomically; fails when a folder has the name.
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        const std::string reason = error.message();
        std::filesystem::remove(temporary, error);
        fail_to_write(target, reason);
    }
    platform::flush_folder_to_disk(target.parent_path());
}

std::filesystem::path save_article(const std::filesystem::path& folder, std::string_view stem,
                                   std::string_view title, std::string_view markdown,
                                   std::string_view preamble, TitleLine title_line) {
    const std::filesystem::path target = folder / utf8_path(article_file_name(stem));
    write_file_atomically(target, article_file_content(title, markdown, preamble, title_line));
    return target;
}

}  // namespace clip2md

// The Markdown file an article is saved to: its name, its content, and writing it safely.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace clip2md {

// The longest file name, in bytes, that the common file systems accept.
inline constexpr std::size_t MAX_FILE_NAME_BYTES = 255;

// A path from UTF-8 text, whatever the platform's own path encoding.
std::filesystem::path utf8_path(std::string_view utf8);

// The file name (UTF-8) for an article with this filtered title: the title and ".md"; "_" goes
// before ".md" when the title is a name the platform reserves for a device; a title too long for
// the name is cut at a character boundary so that the name fits in MAX_FILE_NAME_BYTES.
std::string article_file_name(std::string_view title);

// The folder (UTF-8) that holds the local copies of the images of an article with this filtered
// title: named as article_file_name() names its file, with ".assets" instead of ".md".
std::string article_assets_name(std::string_view title);

// The extension of temporary_path()'s names.
inline constexpr std::string_view TEMPORARY_EXTENSION = ".tmp";

// A path in folder that no article file or assets folder has, unlikely to exist already: for
// what is written before it is renamed into place.
std::filesystem::path temporary_path(const std::filesystem::path& folder);

// Whether name (a file name) is one of temporary_path()'s, whatever its extension.
bool has_temporary_stem(const std::filesystem::path& name);

// How the first line holds the title: "#" and the title as they are, the form saved files have
// always had, or an ATX heading ("# " and the title, its white space collapsed and trimmed,
// escaped where it would otherwise be read as markup), for Markdown that promises CommonMark.
enum class TitleLine { plain, heading };

// The preamble (front matter, say), the title line, and the Markdown, with each line feed
// written as the platform's line end.
std::string article_file_content(std::string_view title, std::string_view markdown,
                                 std::string_view preamble = {},
                                 TitleLine title_line = TitleLine::plain);

// Writes content through to the disk in a new temporary file beside target (see
// temporary_path()) and returns its path. Throws ArticleError (ArticleFailure::write) naming target
// on failure; nothing is left behind then.
std::filesystem::path write_temporary_file(const std::filesystem::path& target,
                                           std::string_view content);

// Replaces target with a file holding content, or leaves whatever is there untouched: content
// goes to a temporary file in the same folder, which is written through to the disk, closed and
// then renamed over target, and the folder's new name written through after it.
// Throws ArticleError (ArticleFailure::write) on failure, also when a folder has target's name;
// the temporary file is removed then.
void write_file_atomically(const std::filesystem::path& target, std::string_view content);

// Throws ArticleError (ArticleFailure::write) naming path, for reason.
[[noreturn]] void fail_to_write(const std::filesystem::path& path, const std::string& reason);

// Writes the article into folder under article_file_name(stem) and returns the file's path;
// the preamble, when there is one, goes before the title line.
std::filesystem::path save_article(const std::filesystem::path& folder, std::string_view stem,
                                   std::string_view title, std::string_view markdown,
                                   std::string_view preamble = {},
                                   TitleLine title_line = TitleLine::plain);

}  // namespace clip2md

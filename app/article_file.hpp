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

// How the first line holds the title: "#" and the title as they are, the form saved files have
// always had, or an ATX heading ("# " and the title escaped where it would otherwise be read as
// markup), for Markdown that promises CommonMark.
enum class TitleLine { plain, heading };

// The preamble (front matter, say), the title line, and the Markdown, with each line feed
// written as the platform's line end.
std::string article_file_content(std::string_view title, std::string_view markdown,
                                 std::string_view preamble = {},
                                 TitleLine title_line = TitleLine::plain);

// Replaces target with a file holding content, or leaves whatever is there untouched: content
// goes to a temporary file in the same folder, which is closed and then renamed over target.
// Throws ArticleError (ArticleFailure::write) on failure, also when a folder has target's name;
// the temporary file is removed then.
void write_file_atomically(const std::filesystem::path& target, std::string_view content);

// Makes folder and its missing parents; nothing to do when it exists. Throws ArticleError
// (ArticleFailure::write) when it cannot be made, or a file has its name.
void create_folder(const std::filesystem::path& folder);

// Writes the article into folder under article_file_name(stem) and returns the file's path;
// the preamble, when there is one, goes before the title line.
std::filesystem::path save_article(const std::filesystem::path& folder, std::string_view stem,
                                   std::string_view title, std::string_view markdown,
                                   std::string_view preamble = {},
                                   TitleLine title_line = TitleLine::plain);

}  // namespace clip2md

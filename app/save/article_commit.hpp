// Putting an article's file and the folder of its images in place together, so that a reader
// never finds a file pointing at images of another save, nor images without their file.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace clip2md {

// Replaces file with one holding content and, together with it, the folder assets with the
// folder staged (which must be in the same folder as assets). Without a staged folder, an old
// assets folder is removed: nothing in the new file points into it. An old assets folder goes
// with every file in it, referenced or not.
//
// Either all of it happens, or none: on failure, ArticleError (ArticleFailure::write) is thrown,
// the old file and the old assets folder are as they were, and nothing new is left (neither a
// temporary file nor the staged folder). A file that stands where the assets folder goes is not
// this program's to remove: the commit fails.
void commit_article(const std::filesystem::path& file, std::string_view content,
                    const std::filesystem::path& assets,
                    const std::optional<std::filesystem::path>& staged);

}  // namespace clip2md

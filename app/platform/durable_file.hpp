// Writing through to the disk, so that a power cut right after a save leaves either the old
// file or the new one, never an empty or partial one that a later rename made visible.
#pragma once

#include <cstdio>
#include <filesystem>

namespace clip2md::platform {

// Writes what file holds in its buffer to the system, and what the system holds of it to the
// disk; false, with errno set, when either fails.
bool flush_to_disk(std::FILE* file);

// Makes the names in folder (files created, renamed or removed there) as durable as flush_to_disk
// makes a file's bytes. Best effort: some file systems cannot do it for a folder, and the names
// are already in place by then.
void flush_folder_to_disk(const std::filesystem::path& folder);

}  // namespace clip2md::platform

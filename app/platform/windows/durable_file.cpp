#include "platform/durable_file.hpp"

#include <io.h>
#include <windows.h>

namespace clip2md::platform {

// _commit is the C runtime's FlushFileBuffers for a descriptor.
bool flush_to_disk(std::FILE* file) {
    return std::fflush(file) == 0 && ::_commit(::_fileno(file)) == 0;
}

// A folder opens only with backup semantics, and flushes only when opened for writing; NTFS
// journals its names anyway, so a refusal costs little.
void flush_folder_to_disk(const std::filesystem::path& folder) {
    const HANDLE handle =
        ::CreateFileW(folder.c_str(), GENERIC_READ | GENERIC_WRITE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return;
    }
    ::FlushFileBuffers(handle);
    ::CloseHandle(handle);
}

}  // namespace clip2md::platform

/*
 * Pushes written data to storage: a file's stdio buffer must reach the kernel before fsync can
 * cover it. Failure is reported for files, ignored for folders.
 */
#include "platform/durable_file.hpp"

#include <fcntl.h>
#include <unistd.h>

namespace clip2md::platform {

bool flush_to_disk(std::FILE* file) {
    return std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
}

void flush_folder_to_disk(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return;
    }
    ::fsync(descriptor);
    ::close(descriptor);
}

}  // namespace clip2md::platform

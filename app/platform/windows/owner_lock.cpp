#include "platform/owner_lock.hpp"

#include <windows.h>

#include <system_error>

namespace clip2md::platform {

namespace {

// Opened without sharing, the file cannot be opened again, by any process on any machine that
// reaches it (a file server enforces it for all), until the handle closes; the system closes it
// when the process ends, however it ends.
HANDLE open_unshared(const std::filesystem::path& path, DWORD disposition) {
    return ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

OwnerLock::OwnerLock(std::filesystem::path path) : path_(std::move(path)) {
    const HANDLE handle = open_unshared(path_, CREATE_NEW);
    if (handle == INVALID_HANDLE_VALUE) {
        throw std::system_error(static_cast<int>(::GetLastError()), std::system_category());
    }
    handle_ = reinterpret_cast<std::intptr_t>(handle);
}

std::optional<OwnerLock> OwnerLock::take_abandoned(std::filesystem::path path) {
    const HANDLE handle = open_unshared(path, OPEN_EXISTING);
    if (handle == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    return OwnerLock(std::move(path), reinterpret_cast<std::intptr_t>(handle));
}

// Closed first: a file open without sharing cannot be deleted by name.
OwnerLock::~OwnerLock() {
    if (handle_ != NO_HANDLE) {
        ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
        ::DeleteFileW(path_.c_str());
    }
}

}  // namespace clip2md::platform

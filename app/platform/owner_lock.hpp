// A file that tells every process sharing a folder, on this machine or another, that its maker
// is still at work there; once the maker is gone, however it ended, another process may take
// the file over and clean up after it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>

namespace clip2md::platform {

class OwnerLock {
  public:
    // Makes the file at path, which must not exist yet, and holds it for as long as this lives.
    // Throws std::system_error when the file cannot be made. Where the file system cannot lock,
    // the file is made all the same, and never looks abandoned to anyone.
    explicit OwnerLock(std::filesystem::path path);

    // Takes over the file at path when the process that made it is gone, as far as this
    // process can tell for sure: nothing when the file is held, missing, still being made, or
    // was made on another machine whose processes this one cannot see.
    static std::optional<OwnerLock> take_abandoned(std::filesystem::path path);

    // Removes the file, then lets go of it.
    ~OwnerLock();
    OwnerLock(OwnerLock&& other) noexcept
        : path_(std::move(other.path_)), handle_(std::exchange(other.handle_, NO_HANDLE)) {}
    OwnerLock(const OwnerLock&) = delete;
    OwnerLock& operator=(const OwnerLock&) = delete;
    OwnerLock& operator=(OwnerLock&&) = delete;

  private:
    static constexpr std::intptr_t NO_HANDLE = -1;
    OwnerLock(std::filesystem::path path, std::intptr_t handle)
        : path_(std::move(path)), handle_(handle) {}

    std::filesystem::path path_;
    std::intptr_t handle_ = NO_HANDLE;  // the system's descriptor or handle of the open file
};

}  // namespace clip2md::platform

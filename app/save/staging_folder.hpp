// The hidden folder a save fills with images before it is renamed into place, and the lock file
// beside it that tells other saves into the same folder that its owner is still at work.
#pragma once

#include <filesystem>

#include "platform/owner_lock.hpp"

namespace clip2md {

class StagingFolder {
  public:
    // Makes a new staging folder in folder (see temporary_path()), its lock file first. Throws
    // std::system_error when either cannot be made; nothing is left then.
    explicit StagingFolder(const std::filesystem::path& folder);
    // Removes what is still there of the folder (not renamed into place), then the lock file.
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
    platform::OwnerLock owner_;
};

// Removes from folder each staging folder whose owner is gone (a save that was killed, say),
// with its lock file; a staging folder of a save still at work, here or on another machine, is
// left alone, and so is anything without a lock file. Never fails: what cannot be removed stays.
void remove_abandoned_staging(const std::filesystem::path& folder) noexcept;

}  // namespace clip2md

#pragma once
// One game per profile directory: an exclusive advisory lock (flock) on a file in it, held while
// the object lives. The system drops the lock with its process, so a crashed game never leaves
// the profile locked.
#include <filesystem>
#include <memory>

#include "engine/core/result.h"

namespace engine {

class ProfileLock {
  public:
    // Takes the lock on `file`, creating it, and writes this process's id into it. Fails when
    // the file cannot be opened or locked; `busy` says that another process holds the lock.
    static Result<std::unique_ptr<ProfileLock>> Acquire(const std::filesystem::path& file, bool& busy);

    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

  private:
    explicit ProfileLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine

#include "engine/storage/profile_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace engine {

Result<std::unique_ptr<ProfileLock>> ProfileLock::Acquire(const std::filesystem::path& file, bool& busy) {
    busy = false;
    // Not handed to child processes, which would keep the lock after the game has gone.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return Error{"cannot open the lock file '" + file.string() + "': " + std::strerror(errno)};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        std::string holder;
        char buf[32] = {};
        if (err == EWOULDBLOCK && ::pread(fd, buf, sizeof buf - 1, 0) > 0) holder = std::string(buf);
        ::close(fd);
        busy = err == EWOULDBLOCK;
        if (busy) {
            while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' '))
                holder.pop_back();
            return Error{"'" + file.string() + "' is held by " +
                         (holder.empty() ? "another process" : holder)};
        }
        return Error{"cannot lock '" + file.string() + "': " + std::strerror(err)};
    }
    // Whoever finds the profile taken can tell which game holds it.
    const std::string pid = "process " + std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // The lock holds all the same; only the note of who holds it is missing.
    }
    return std::unique_ptr<ProfileLock>(new ProfileLock(fd));
}

ProfileLock::~ProfileLock() {
    ::close(fd_);
}

}  // namespace engine

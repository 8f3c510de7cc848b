#include "platform/files/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <mutex>
#include <vector>

#include "platform/files/FileError.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace ss {
namespace {

// Every lock this process holds. Acquire runs under the mutex from start to end, so two
// threads asking for one directory never lock it twice (a second flock from this process
// would wait for itself).
struct Holders {
  std::mutex mutex;
  std::vector<std::weak_ptr<const DataDirLock>> locks;
};

Holders& AllHolders() {
  static Holders holders;
  return holders;
}

// The process id the holder wrote into the lock file, for the refusal message.
[[maybe_unused]] std::string HolderPid(int fd) {
  char text[24] = {};
  ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  std::string pid;
  for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) pid += text[i];
  return pid;
}

}  // namespace

DataDirLock::~DataDirLock() {
  // Closing drops the lock. No LOCK_UN: a forked child sharing the descriptor must not
  // release it for the parent, and closing the last descriptor releases it anyway.
  if (fd_ >= 0) ::close(fd_);
}

DataDirLock::Handle DataDirLock::Acquire(const std::string& dir, Mode mode, std::string* error, bool* inUse) {
  if (inUse) *inUse = false;
  auto fail = [&](std::string why) -> Handle {
    if (error) *error = std::move(why);
    return nullptr;
  };
  struct stat st;
  if (::stat(dir.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
    return fail(FileError::Message("cannot use the data directory", dir, ENOTDIR));
  }
  int made = 0;
  if (!Files::CreateDirectory(dir, &made)) return fail(FileError::Message("cannot make the data directory", dir, made));

  Holders& holders = AllHolders();
  std::lock_guard<std::mutex> guard(holders.mutex);
  const std::string path = Files::Join(dir, kFileName);
  if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    // A folder in the lock file's place: no run can hold a lock on it, so moving it aside
    // takes nothing from anyone, and the lock file is made anew.
    const std::string aside = path + ".damaged-" + std::to_string(static_cast<long long>(::time(nullptr)));
    if (::rename(path.c_str(), aside.c_str()) == 0) {
      Log::Error(path + " is a folder, not the data directory's lock file; set aside as " + aside);
    }
  }
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    return fail("cannot lock the data directory " + dir + ": " + FileError::Message("cannot open", path, errno));
  }
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    return fail("cannot lock the data directory " + dir + ": " + FileError::Message("cannot inspect", path, err));
  }
  const auto device = static_cast<unsigned long long>(st.st_dev);
  const auto inode = static_cast<unsigned long long>(st.st_ino);
  const int pid = static_cast<int>(::getpid());
  // Held here already (maybe under another spelling of the path): share it. The inode of a
  // held lock file cannot be reused while its descriptor is open, so a match is the same file.
  std::erase_if(holders.locks, [](const auto& weak) { return weak.expired(); });
  for (const auto& weak : holders.locks) {
    Handle held = weak.lock();
    if (held && held->device_ == device && held->inode_ == inode && held->pid_ == pid) {
      ::close(fd);
      return held;
    }
  }
#ifndef __EMSCRIPTEN__
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    if (err != EWOULDBLOCK) {
      ::close(fd);
      return fail("cannot lock the data directory " + dir + ": " + FileError::Describe(err));
    }
    std::string holder = HolderPid(fd);
    std::string busy = "the data directory " + dir + " is in use by another process" +
                       (holder.empty() ? std::string() : " (pid " + holder + ")");
    if (mode == Mode::Try) {
      ::close(fd);
      if (inUse) *inUse = true;
      return fail(busy);
    }
    Log::Info(busy + "; waiting for it to finish");
    while (::flock(fd, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      err = errno;
      ::close(fd);
      return fail("cannot lock the data directory " + dir + ": " + FileError::Describe(err));
    }
  }
  // Ours now. Who holds it goes into the file for the next one's message; no sync, since
  // the lock itself lives in the kernel, not in the bytes.
  std::string text = std::to_string(pid) + "\n";
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, text.data(), text.size(), 0) < 0) {
    // Only the message suffers.
  }
#else
  (void)mode;
#endif
  std::shared_ptr<DataDirLock> lock(new DataDirLock(dir, fd, device, inode));
  lock->pid_ = pid;
  holders.locks.push_back(lock);
  return lock;
}

}  // namespace ss

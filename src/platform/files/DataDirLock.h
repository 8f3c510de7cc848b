#pragma once
// One owner per data directory. Two processes on the same saves would each keep their own
// picture of them in memory and write it back over the other's, and one would clean up
// the other's temporaries mid-write. So whoever comes first holds an exclusive lock
// (flock) on "<dir>/.lock" until it ends, and everyone else is refused, or waits, before
// reading, cleaning or writing anything there. Inside one process every holder of the same
// directory (the shell, the save store, the preference store) shares one lock.
//
// The lock file is made once and never removed or renamed: were it deleted, a newcomer
// could lock a fresh file of the same name while the owner still held the old one. The
// kernel drops the lock when its holder dies, however it dies. The browser build has no
// other processes (its shell keeps a second tab out with the Web Locks API), so there the
// lock is always granted.
#include <memory>
#include <string>

namespace ss {

class DataDirLock {
 public:
  enum class Mode {
    Try,   // refuse at once when another process holds the directory
    Wait,  // block until it is free
  };
  using Handle = std::shared_ptr<const DataDirLock>;
  static constexpr const char* kFileName = ".lock";

  // The lock of `dir` (made when missing), shared with the other holders in this process.
  // Null when another process holds it and `mode` is Try (`inUse` is then set), or when
  // the lock file cannot be made; `error` then says why in one line naming the directory.
  static Handle Acquire(const std::string& dir, Mode mode, std::string* error, bool* inUse = nullptr);

  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  const std::string& dir() const { return dir_; }

 private:
  DataDirLock(std::string dir, int fd, unsigned long long device, unsigned long long inode)
      : dir_(std::move(dir)), fd_(fd), device_(device), inode_(inode) {}

  std::string dir_;
  int fd_ = -1;
  // The lock file's identity: two spellings of one directory find the same holder.
  unsigned long long device_ = 0, inode_ = 0;
  int pid_ = 0;  // the process that took it: a forked child inherits the memory, not the lock
};

}  // namespace ss

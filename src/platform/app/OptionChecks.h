#pragma once
// Checks of the files and folders named on the command line, made before any work so a bad
// one stops the start in one line instead of failing (or blocking) later. Each returns
// empty when the path is good, else one line naming the option and the path.
#include <cstdint>
#include <string>

namespace ss {

// Largest file the command line accepts as input (a replay, publisher settings).
inline constexpr std::uintmax_t kMaxInputFileBytes = std::uintmax_t{64} << 20;

// A regular file of at most kMaxInputFileBytes that can be read. Looked at with stat, never
// opened: a FIFO would block the start until a writer came, a device such as /dev/zero
// would be read until the kernel ended the program.
std::string CheckInputFile(const std::string& option, const std::string& path);

// A directory the program can write, made (with its parents) when it is not there yet.
std::string CheckDataDir(const std::string& option, const std::string& dir);

// A directory holding the game's assets (the UI font every scene draws with).
std::string CheckAssetDir(const std::string& option, const std::string& dir);

// A file descriptor this process has open for writing, 3 or above (standard input, output
// and error carry other things).
std::string CheckWritableFd(const std::string& option, int fd);

}  // namespace ss

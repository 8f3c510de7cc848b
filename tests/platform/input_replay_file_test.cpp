// Reading a scripted-input file: only a regular file of at most 64 MB is read. A FIFO would
// block the start for ever and a device such as /dev/zero would be read until the kernel
// ends the program; both are refused from their type, before any read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/input/InputReplay.h"
#include "support/AllocationCeiling.h"
#include "support/TempDir.h"

namespace ss {
namespace {

constexpr std::size_t kCeiling = 16 << 20;

TEST(InputReplayFile, OnlyRegularFilesUpTo64MbAreRead) {
  test::TempDir dir;
  const std::string big = dir.str() + "/big.json";
  std::ofstream(big).close();
  std::filesystem::resize_file(big, (std::uintmax_t{64} << 20) + 1);
  for (const std::string& path : {std::string("/dev/zero"), big, dir.str(), dir.str() + "/missing.json"}) {
    SCOPED_TRACE(path);
    std::string error;
    test::AllocationCeiling ceiling(kCeiling);
    EXPECT_FALSE(InputReplay::Load(path, &error));
    EXPECT_LE(ceiling.largestRequest(), ceiling.limit());
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
}

TEST(InputReplayFile, AFifoIsRefusedWithoutWaitingForAWriter) {
  test::TempDir dir;
  const std::string fifo = dir.str() + "/replay.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A writer that hands over a valid script once a reader opens the FIFO: a reader that
  // opens it at all reads that script. The refusal must come from the file's type.
  auto oldPipe = std::signal(SIGPIPE, SIG_IGN);
  std::thread writer([&] {
    int fd = ::open(fifo.c_str(), O_WRONLY);
    if (fd < 0) return;
    const char script[] = R"({"events":[]})";
    [[maybe_unused]] auto written = ::write(fd, script, sizeof script - 1);
    ::close(fd);
  });
  std::string error;
  EXPECT_FALSE(InputReplay::Load(fifo, &error));
  EXPECT_NE(error.find(fifo), std::string::npos) << error;
  // Let the writer finish: open the reading end without blocking, drain, close.
  int release = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  writer.join();
  if (release >= 0) ::close(release);
  std::signal(SIGPIPE, oldPipe);
}

}  // namespace
}  // namespace ss

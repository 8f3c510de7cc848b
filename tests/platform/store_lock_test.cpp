// One owner per data directory: processes started at once on the same saves must not
// write over each other's updates. Whoever comes second is refused (and says so) before it
// reads, cleans or writes anything, or, asked to, waits for the first to finish. Real
// processes throughout: forked children on the store, and the game program started twice.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/Log.h"
#include "platform/store/SaveStore.h"
#include "platform/store_test_util.h"
#include "support/TempDir.h"

namespace ss {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Exit codes of the children, so the parent can tell a refusal from a fault.
constexpr int kRefused = 1;     // the store said the data directory is in use
constexpr int kFailedSave = 3;  // a save failed for another reason
constexpr int kLostFile = 5;    // a file the child had made was gone

// Forks `n` children that wait at one gate and then run `body(i)` together; returns their
// exit statuses (-1 for a child that did not exit by itself).
std::vector<int> RunAtOnce(int n, const std::function<int(int)>& body) {
  int gate[2];
  if (::pipe(gate) != 0) return {};
  std::vector<pid_t> pids;
  for (int i = 0; i < n; ++i) {
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(gate[1]);
      char c;
      // End of file once the parent closes its end: every child starts at the same moment.
      while (::read(gate[0], &c, 1) < 0 && errno == EINTR) {
      }
      Log::SetConsole(false);
      ::_exit(body(i));
    }
    pids.push_back(pid);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  std::vector<int> codes;
  for (pid_t pid : pids) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }
  return codes;
}

// Reads the shared counter, bumps it and signs the writers' container, then stays open a
// while so the others start while it holds the store.
int BumpCounter(const std::string& dir, int writer) {
  LogCapture log;
  {
    SaveStore store(dir);
    int count = store.Exists("count") ? store.LoadInt("count").value_or(-1000) : 0;
    if (!store.SaveInt("count", count + 1)) return log.Contains("in use", LogLevel::Error) ? kRefused : kFailedSave;
    if (!store.SaveInt("writers?tag=" + std::to_string(writer), 1)) return kFailedSave;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  return 0;
}

TEST(StoreLock, ProcessesStartedAtOnceLoseNoUpdate) {
  struct Case {
    const char* name;
    int counterBefore;  // -1: a fresh data directory
  };
  for (const Case& c : {Case{"fresh data directory", -1}, Case{"existing store", 10}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (c.counterBefore >= 0) {
      SaveStore store(dir.str());
      store.SaveInt("count", c.counterBefore);
      for (int i = 0; i < 5; ++i) store.SaveInt("galleryData_" + std::to_string(i) + "?tag=creamID", i);
    }
    const int writers = 4;
    std::vector<int> codes = RunAtOnce(writers, [&](int i) { return BumpCounter(dir.str(), i); });
    ASSERT_EQ(codes.size(), static_cast<std::size_t>(writers));
    int saved = 0;
    for (int code : codes) {
      EXPECT_TRUE(code == 0 || code == kRefused) << "a writer ended with " << code;
      saved += code == 0;
    }
    EXPECT_GE(saved, 1);
    SaveStore after(dir.str());
    // Every writer that was let in counted, and left its signature.
    EXPECT_EQ(after.LoadInt("count"), std::max(c.counterBefore, 0) + saved);
    for (int i = 0; i < writers; ++i) {
      EXPECT_EQ(after.Exists("writers?tag=" + std::to_string(i)), codes[static_cast<std::size_t>(i)] == 0)
          << "writer " << i;
    }
  }
}

TEST(StoreLock, TemporariesOfALiveStoreAreNotDeletedByAnother) {
  TempDir dir;
  int ready[2], go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  pid_t owner = ::fork();
  ASSERT_GE(owner, 0);
  if (owner == 0) {
    Log::SetConsole(false);
    SaveStore store(dir.str());
    // What a picture's write leaves while it is being synced: our own temporary.
    std::string tmp = store.storeDir() + "/images/pic.png.tmp-" + std::to_string(::getpid()) + "-0";
    test::WriteRaw(tmp, "half a picture");
    char c = 1;
    if (::write(ready[1], &c, 1) != 1) ::_exit(4);
    if (::read(go[0], &c, 1) != 1) ::_exit(4);
    ::_exit(fs::exists(tmp) ? 0 : kLostFile);
  }
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  // A second process opens the same data directory while the first is mid-write.
  std::vector<int> second = RunAtOnce(1, [&](int) {
    SaveStore store(dir.str());
    return 0;
  });
  ASSERT_EQ(::write(go[1], &c, 1), 1);
  int status = 0;
  ::waitpid(owner, &status, 0);
  for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the second process deleted the first one's temporary";
}

// The program sits beside the tests folder of the build tree.
fs::path Program() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "softserve";
}

struct GameRun {
  pid_t pid = -1;
  std::string outputPath;
};

GameRun StartGame(const std::string& dataDir, const std::string& flag, const std::string& outputPath) {
  GameRun run{-1, outputPath};
  run.pid = ::fork();
  if (run.pid == 0) {
    int out = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(out, 2);
    // The null device: a long run of the demo costs a second, not a GPU's worth of frames.
    ::setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/dev/null", 1);
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    std::vector<std::string> args = {Program().string(), "--headless", "--scene",    "engine-demo",
                                     "--frames",         "1000000",    "--data-dir", dataDir};
    if (!flag.empty()) args.push_back(flag);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return run;
}

TEST(StoreLock, TwoGamesStartedAtOnceOnOneDataDirectoryLoseNoRun) {
  ASSERT_TRUE(fs::exists(Program())) << "build the program first: " << Program();
  struct Case {
    const char* flag;
    bool bothRun;  // waiting: the second runs after the first; else it is refused
  };
  for (const Case& c : {Case{"", false}, Case{"--wait-for-data-dir", true}}) {
    SCOPED_TRACE(std::string("flag \"") + c.flag + "\"");
    TempDir dir;
    const std::string data = dir.str() + "/data";
    // The demo counts its runs in the save store.
    GameRun a = StartGame(data, c.flag, dir.str() + "/a.txt");
    GameRun b = StartGame(data, c.flag, dir.str() + "/b.txt");
    int ran = 0;
    for (const GameRun& r : {a, b}) {
      int status = 0;
      ASSERT_GT(r.pid, 0);
      ::waitpid(r.pid, &status, 0);
      std::string output = test::ReadRaw(r.outputPath);
      ASSERT_TRUE(WIFEXITED(status)) << output;
      int code = WEXITSTATUS(status);
      if (code == 0) {
        ++ran;
        continue;
      }
      EXPECT_EQ(code, 1) << output;
      EXPECT_FALSE(c.bothRun) << "a game that waits for the data directory was refused: " << output;
      // One line, naming the directory and what is wrong with it.
      EXPECT_NE(output.find("in use"), std::string::npos) << output;
      EXPECT_NE(output.find(data), std::string::npos) << output;
      EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    }
    EXPECT_EQ(ran, c.bothRun ? 2 : 1);
    LogCapture log;
    EXPECT_EQ(SaveStore(data).LoadInt("engineDemoRuns"), ran) << "every run that started was counted";
  }
}

}  // namespace
}  // namespace ss

// One owner per data directory: processes started at once on the same saves must not
// write over each other's updates. Whoever comes second is refused (and says so) before it
// reads, cleans or writes anything, or, asked to, waits for the first to finish. Real
// processes throughout: forked children on the store, and the game program started twice.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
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

// A run of the game in the engine demo (which counts its runs in the save store), with
// its output in a file. Killed and reaped when it goes out of scope still running.
class GameRun {
 public:
  GameRun(const std::string& dataDir, int frames, const std::string& flag, std::string outputPath)
      : outputPath_(std::move(outputPath)) {
    pid_ = ::fork();
    if (pid_ != 0) return;
    int out = ::open(outputPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(out, 2);
    // The null device: the demo's frames cost next to nothing, so only the test's own
    // signals decide how long a run holds the data directory.
    ::setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/dev/null", 1);
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    std::vector<std::string> args = {Program().string(), "--headless",           "--scene",    "engine-demo",
                                     "--frames",         std::to_string(frames), "--data-dir", dataDir};
    if (!flag.empty()) args.push_back(flag);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ~GameRun() {
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
  }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  void Signal(int signal) const { ::kill(pid_, signal); }
  // Still running after the wait has been given up on: nullopt.
  std::optional<int> Wait(std::chrono::seconds limit = std::chrono::seconds(300)) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (!status_) {
      int status = 0;
      pid_t got = ::waitpid(pid_, &status, WNOHANG);
      if (got == pid_) {
        status_ = status;
      } else if (std::chrono::steady_clock::now() > until) {
        return std::nullopt;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    return status_;
  }
  std::string Output() const { return test::ReadRaw(outputPath_); }

 private:
  pid_t pid_ = -1;
  std::string outputPath_;
  std::optional<int> status_;
};

bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(120)) {
  for (auto until = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < until;) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

// The first game holds the data directory, stopped in the middle of its run (after its
// count is acknowledged, so signals rather than the machine's speed decide the overlap).
// The second is refused in one line and exits 1, or with --wait-for-data-dir waits, then
// runs once the first has died and lost nothing. Either way every run that started is
// counted, and the refused one left nothing behind.
TEST(StoreLock, TwoGamesOnOneDataDirectoryLoseNoRun) {
  ASSERT_TRUE(fs::exists(Program())) << "build the program first: " << Program();
  for (const char* flag : {"", "--wait-for-data-dir"}) {
    const bool waits = *flag != '\0';
    SCOPED_TRACE(std::string("second run with flag \"") + flag + "\"");
    TempDir dir;
    const std::string data = dir.str() + "/data";
    GameRun first(data, std::numeric_limits<int>::max(), "", dir.str() + "/first.txt");
    // Its count is in the journal once acknowledged.
    ASSERT_TRUE(WaitUntil([&] {
      return test::ReadRaw(data + "/store/journal.bin").find("engineDemoRuns") != std::string::npos;
    })) << first.Output();
    first.Signal(SIGSTOP);

    GameRun second(data, 30, flag, dir.str() + "/second.txt");
    if (waits) {
      // Until it says it waits, or ends instead.
      WaitUntil(
          [&] { return second.Output().find("waiting") != std::string::npos || second.Wait(std::chrono::seconds(0)); });
      ASSERT_NE(second.Output().find("waiting"), std::string::npos) << second.Output();
      EXPECT_EQ(second.Wait(std::chrono::seconds(0)), std::nullopt) << "it waits: " << second.Output();
    } else {
      auto status = second.Wait();
      ASSERT_TRUE(status && WIFEXITED(*status)) << second.Output();
      EXPECT_EQ(WEXITSTATUS(*status), 1) << second.Output();
      // One line, naming the directory and what is wrong with it.
      std::string output = second.Output();
      EXPECT_NE(output.find("in use"), std::string::npos) << output;
      EXPECT_NE(output.find(data), std::string::npos) << output;
      EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    }

    // The first run dies without closing anything; the kernel lets its lock go.
    first.Signal(SIGKILL);
    ASSERT_TRUE(first.Wait());
    if (waits) {
      auto status = second.Wait();
      ASSERT_TRUE(status && WIFEXITED(*status)) << second.Output();
      EXPECT_EQ(WEXITSTATUS(*status), 0) << second.Output();
    }
    LogCapture log;
    EXPECT_EQ(SaveStore(data).LoadInt("engineDemoRuns"), waits ? 2 : 1) << "every run that started was counted";
    // A refused run changed nothing, so the next run counts on from the first's.
    GameRun third(data, 30, "", dir.str() + "/third.txt");
    auto status = third.Wait();
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << third.Output();
    EXPECT_EQ(SaveStore(data).LoadInt("engineDemoRuns"), waits ? 3 : 2);
  }
}

}  // namespace
}  // namespace ss

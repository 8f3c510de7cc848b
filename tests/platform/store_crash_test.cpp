// Crash safety: a child process updates keys in a tight loop and is killed with SIGKILL at
// a random moment; then the store must open cleanly, every key must hold its old or its
// new value, and no write the child saw acknowledged may be lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "platform/log/Log.h"
#include "platform/store/SaveStore.h"
#include "support/TempDir.h"

namespace ss {
namespace {

constexpr int kKeys = 5;

struct Ack {
  std::int32_t key;
  std::int32_t value;
};

std::string KeyName(int k, const std::string& dataDir) {
  switch (k) {
    case 0: return "counter";
    case 1: return "galleryData_7?tag=creamID";
    case 2: return "galleryData_500?tag=coneID";
    case 3: return dataDir + "/Mesh/1/list";
    default: return "note";
  }
}

// Value n goes to key n % kKeys, in a type that differs per key.
bool Write(SaveStore& s, const std::string& dataDir, std::int32_t n) {
  int k = n % kKeys;
  std::string key = KeyName(k, dataDir);
  switch (k) {
    case 0:
    case 1: return s.SaveInt(key, n);
    // A large value, so the journal fills every few rounds and kills also land while it
    // is being folded into the files.
    case 2: return s.SaveString(key, std::to_string(n) + std::string(40000, '.'));
    case 3: return s.SaveIntList(key, {n, -n, n});
    default: return s.SaveDouble(key, n + 0.5);
  }
}

// The value the key holds, as n; -1 when absent, -2 when it is not a value this test wrote.
std::int32_t Read(SaveStore& s, const std::string& dataDir, int k) {
  std::string key = KeyName(k, dataDir);
  if (!s.Exists(key)) return -1;
  switch (k) {
    case 0:
    case 1: return s.LoadInt(key).value_or(-2);
    case 2: {
      auto t = s.LoadString(key);
      return t ? std::stoi(*t) : -2;
    }
    case 3: {
      auto l = s.LoadIntList(key);
      return l && l->size() == 3 && (*l)[1] == -(*l)[0] && (*l)[2] == (*l)[0] ? (*l)[0] : -2;
    }
    default: {
      auto d = s.LoadDouble(key);
      return d ? static_cast<std::int32_t>(*d) : -2;
    }
  }
}

[[noreturn]] void ChildLoop(const std::string& dataDir, std::int32_t start, int ackFd) {
  Log::SetConsole(false);
  Ack opening{-2, -2};
  if (::write(ackFd, &opening, sizeof opening) != static_cast<ssize_t>(sizeof opening)) _exit(4);
  // Opening folds what the previous writer left in the journal into the files.
  SaveStore store(dataDir);
  Ack ready{-1, -1};
  if (::write(ackFd, &ready, sizeof ready) != static_cast<ssize_t>(sizeof ready)) _exit(4);
  // Bounded, in case the parent dies before it kills us.
  for (std::int32_t n = start; n < start + 20000; ++n) {
    if (!Write(store, dataDir, n)) _exit(3);
    Ack ack{n % kKeys, n};
    if (::write(ackFd, &ack, sizeof ack) != static_cast<ssize_t>(sizeof ack)) _exit(4);
  }
  _exit(0);
}

TEST(StoreCrash, KilledWriterLeavesOldOrNewValuesAndLosesNoAcknowledgedWrite) {
  test::TempDir dir, check;
  const std::string data = dir.str();
  const std::string checkDir = check.str() + "/data";
  {
    // Some unrelated containers, so opening lists more than the keys under test.
    SaveStore s(data);
    for (int i = 0; i < 20; ++i) s.SaveInt("galleryData_" + std::to_string(100 + i) + "?tag=creamID", i);
  }
  std::map<int, std::int32_t> state;  // verified value per key after the last round
  for (int k = 0; k < kKeys; ++k) state[k] = -1;

  std::mt19937 rng(20240601);
  std::uniform_int_distribution<int> killAfterUs(0, 3000);
  std::uniform_int_distribution<int> acksBeforeKill(0, 3);
  std::uniform_int_distribution<int> killDuringOpenUs(0, 4000);
  std::int32_t next = 1;
  int roundsWithWrites = 0;
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      ChildLoop(data, next, fds[1]);
    }
    ::close(fds[1]);
    std::map<int, std::int32_t> acked;
    std::int32_t lastAcked = next - 1;
    Ack ack;
    auto readAck = [&] {
      if (::read(fds[0], &ack, sizeof ack) != static_cast<ssize_t>(sizeof ack)) return false;
      if (ack.key >= 0) {
        acked[ack.key] = ack.value;
        lastAcked = ack.value;
      }
      return true;
    };
    // Kills are timed from the child's own records, so the timing holds however slow the
    // machine or the sanitizers make forking and syncing. Most land while it writes (after
    // "ready" and a few acknowledgements); one round in four lands while it opens the store
    // and folds the last writer's journal into the files.
    ASSERT_TRUE(readAck());  // "opening"
    if (round % 4 == 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(killDuringOpenUs(rng)));
    } else {
      ASSERT_TRUE(readAck());  // "ready"
      for (int i = acksBeforeKill(rng); i > 0; --i) ASSERT_TRUE(readAck());
      std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs(rng)));
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with status " << status;
    while (readAck()) {
    }
    ::close(fds[0]);
    if (!acked.empty()) ++roundsWithWrites;
    const std::int32_t inFlight = lastAcked + 1;  // the write that may have been cut

    // Checked on a copy, so the journal the killed writer left is still there for the next
    // writer to fold in (and maybe be killed while doing so).
    std::filesystem::remove_all(checkDir);
    std::filesystem::copy(data, checkDir, std::filesystem::copy_options::recursive);
    LogCapture log;
    SaveStore store(checkDir);
    for (int k = 0; k < kKeys; ++k) {
      std::int32_t old = acked.count(k) ? acked[k] : state[k];
      std::int32_t got = Read(store, checkDir, k);
      bool ok = got == old || (k == inFlight % kKeys && got == inFlight);
      EXPECT_TRUE(ok) << "key " << KeyName(k, checkDir) << " holds " << got << ", expected " << old
                      << (k == inFlight % kKeys ? " or " + std::to_string(inFlight) : "");
      state[k] = got;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(store.containerCount(), 20u + (state[1] >= 0) + (state[2] >= 0));
    if (HasFailure()) break;
    next = inFlight + 1;
  }
  // The kills must land while writing, not only before the child got going.
  EXPECT_GT(roundsWithWrites, 100);
}

}  // namespace
}  // namespace ss

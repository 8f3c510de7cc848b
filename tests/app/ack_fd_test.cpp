// --ack-fd N: the descriptor is checked on the command line (open, for writing, not one of
// the standard three), each save the store makes durable gives one line with the progress
// saved, and a reader that goes away ends the lines, not the game.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/LaunchOptions.h"
#include "support/TempDir.h"

namespace ss {
namespace {

namespace fs = std::filesystem;

// Goes up two levels from the running test binary, so /b/tests/t gives /b/softserve. If the link
// cannot be read, the result is the bare relative name.
fs::path Program() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "softserve";
}

CommandLineResult Parse(std::vector<std::string> args) {
  // The parser takes the program name as its first argument, as argv has it.
  args.insert(args.begin(), "softserve");
  return ParseCommandLine(args);
}

TEST(AckFd, ADescriptorThatCannotTakeTheLinesIsRefusedNamingTheFlag) {
  test::TempDir dir;
  const std::string file = dir.str() + "/acks.txt";
  std::ofstream(file) << "";
  const int readOnly = ::open(file.c_str(), O_RDONLY);
  // At 3 or above, the refusal must come from the access mode, not from the rule on the standard
  // three.
  ASSERT_GE(readOnly, 3);
  // Opened and closed to get a number that names no open descriptor. A later open could reuse it,
  // so the pipe below is made only after the cases have run.
  int closed = ::open(file.c_str(), O_RDONLY);
  ::close(closed);
  struct Case {
    std::string value;
    const char* why;
  };
  const Case cases[] = {
      {"0", "standard input, output and error"},
      {"1", "standard input, output and error"},
      {"2", "standard input, output and error"},
      {std::to_string(closed), "no such open file descriptor"},
      {std::to_string(readOnly), "open for reading only"},
      {"three", "not a whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    CommandLineResult r = Parse({"--ack-fd", c.value});
    ASSERT_TRUE(r.exitCode);
    EXPECT_EQ(*r.exitCode, 1);
    EXPECT_NE(r.message.find("--ack-fd"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find(c.why), std::string::npos) << r.message;
    EXPECT_EQ(r.message.find('\n'), std::string::npos) << "one line: " << r.message;
  }
  ::close(readOnly);

  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  CommandLineResult ok = Parse({"--ack-fd", std::to_string(ends[1])});
  EXPECT_FALSE(ok.exitCode) << ok.message;
  EXPECT_EQ(ok.options.ackFd, ends[1]);
  EXPECT_EQ(Parse({}).options.ackFd, -1);
  ::close(ends[0]);
  ::close(ends[1]);
}

struct Outcome {
  // The raw status from waitpid, to be read with WIFEXITED and WEXITSTATUS.
  int status = -1;
  std::string acks, log;
};

// A headless run of `frames` frames on `data`, its fd 3 the write end of a pipe that is
// read to the end (or closed at once when `deaf`).
Outcome RunWithAcks(const std::string& data, const std::string& logFile, bool deaf) {
  int ends[2];
  EXPECT_EQ(::pipe(ends), 0);
  // Closed before the fork, so the child inherits no read end either and the game's first write
  // already finds no reader.
  if (deaf) ::close(ends[0]);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // In a deaf run the pipe may be 3 and 4 with 3 closed again, so the log itself can land on 3.
    // Output and error are therefore copied from it before fd 3 is replaced.
    const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(log, 1);
    ::dup2(log, 2);
    ::dup2(ends[1], 3);
    // Drops the spare copies of the pipe and the log, leaving fd 3 as the game's only write end.
    for (int fd = 4; fd < 256; ++fd) ::close(fd);
    // Still before exec, so /proc/self/exe names the test binary here, as Program needs.
    const std::string program = Program().string();
    ::execl(program.c_str(), program.c_str(), "--headless", "--frames", "10", "--data-dir", data.c_str(), "--ack-fd",
            "3", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(ends[1]);
  Outcome out;
  if (!deaf) {
    char chunk[4096];
    // Read gives 0 only once no write end is left open, which is why the parent closes its own
    // first. Draining the pipe before waitpid keeps the game from blocking on a full one.
    for (ssize_t n; (n = ::read(ends[0], chunk, sizeof chunk)) > 0;) out.acks.append(chunk, static_cast<std::size_t>(n));
    ::close(ends[0]);
  }
  ::waitpid(pid, &out.status, 0);
  // Read after the wait, when the game has written its last line.
  std::ifstream in(logFile);
  out.log = std::string(std::istreambuf_iterator<char>(in), {});
  return out;
}

TEST(AckFd, EachDurableSaveOfAStartGivesOneNumberedLineWithTheSavedProgress) {
  ASSERT_TRUE(fs::exists(Program())) << Program();
  test::TempDir dir;
  const Outcome first = RunWithAcks(dir.str() + "/data", dir.str() + "/log.txt", false);
  // A failed exec ends the child with 127 and stops the test here.
  ASSERT_TRUE(WIFEXITED(first.status) && WEXITSTATUS(first.status) == 0) << first.log;
  std::istringstream lines(first.acks);
  int seq = 0;
  bool coneLine = false;
  for (std::string line; std::getline(lines, line);) {
    SCOPED_TRACE(line);
    ++seq;
    // Searching back from position 0 can match only at the start of the line: the third line must
    // begin with "ack 3 keys=".
    ASSERT_EQ(line.rfind("ack " + std::to_string(seq) + " keys=", 0), 0u) << "numbered from 1, in order";
    for (const char* field : {" level=", " money=", " gem=", " star=", " cones=", " equipped=", " bg=", " spins=",
                              " firstSpin=", " archive="})
      EXPECT_NE(line.find(field), std::string::npos) << field;
    // The first launch's cone, reported in the line of its own save.
    if (line.find("keys=unlockedCones ") != std::string::npos) {
      coneLine = true;
      EXPECT_NE(line.find(" cones=0 "), std::string::npos);
    }
  }
  EXPECT_GE(seq, 3) << "a first launch saves its first keys";
  EXPECT_TRUE(coneLine);
}

TEST(AckFd, AReaderThatGoesAwayEndsTheLinesNotTheGame) {
  ASSERT_TRUE(fs::exists(Program())) << Program();
  test::TempDir dir;
  const Outcome deaf = RunWithAcks(dir.str() + "/data", dir.str() + "/log.txt", true);
  EXPECT_TRUE(WIFEXITED(deaf.status) && WEXITSTATUS(deaf.status) == 0) << deaf.log;
  // Stepping at one past each hit lets the search move on; otherwise it would find the same
  // message for ever.
  std::size_t said = 0, at = 0;
  while ((at = deaf.log.find("--ack-fd 3: cannot write", at)) != std::string::npos) ++said, ++at;
  EXPECT_EQ(said, 1u) << "once: " << deaf.log;
}

}  // namespace
}  // namespace ss

// Crash safety of the archive's save: a child process saves a new creation of a level that
// already has one and is killed with SIGKILL right after each step of the save (every
// file, each rename). The next start must settle the level to the old creation or the new
// one, whole, with nothing of the swap left over; and from the moment the new one was
// whole (renamed ready) it must be the new one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "persistence/ArchiveFixture.h"
#include "persistence/CreationArchive.h"
#include "platform/log/Log.h"

namespace ss::test {
namespace {

using Files_ = std::map<std::string, std::vector<std::uint8_t>>;
using Step = CreationArchive::SaveStep;

constexpr int kLevel = 7;

// A whole creation of `strands` strands through the archive's writer.
void WriteCreation(CreationArchive& archive, int strands, int seed) {
  CreationArchive::Writer writer = archive.BeginCreation(kLevel);
  for (int k = 0; k < strands; ++k) {
    writer.SaveMesh(*StrandMesh(seed + k), k);
    writer.SaveColor(StrandColor(seed + k, 1), k, 1);
    writer.SaveColor(StrandColor(seed + k, 2), k, 2);
  }
  writer.SavePic(Texture2D(8, 8, Color(0.1f * static_cast<float>(seed % 10), 0.5f, 0.5f, 1)));
  writer.SaveHasDecorate(false);
  writer.Commit();
}

// What the level folder holds after a whole save in a directory of its own.
Files_ Reference(int strands, int seed) {
  TempDir dir;
  SaveStore store(dir.str());
  CreationArchive archive(store);
  WriteCreation(archive, strands, seed);
  return FolderFiles(dir.str() + "/Mesh/" + std::to_string(kLevel));
}

TEST(ArchiveCrash, KilledAtEveryStepOfASaveLeavesTheOldOrTheNewCreationAndTheNextStartSettlesIt) {
  const Files_ oldOne = Reference(3, 0), newOne = Reference(1, 40);
  ASSERT_NE(oldOne, newOne);

  // The steps of one save, in order.
  std::vector<Step> steps;
  {
    TempDir dir;
    SaveStore store(dir.str());
    CreationArchive archive(store);
    WriteCreation(archive, 3, 0);
    const Registration hook = CreationArchive::SetStepHook([&](Step s) { steps.push_back(s); });
    WriteCreation(archive, 1, 40);
  }
  ASSERT_EQ(steps.front(), Step::WorkFolderMade);
  ASSERT_EQ(steps.back(), Step::OldRemoved);

  for (std::size_t killAt = 0; killAt < steps.size(); ++killAt) {
    SCOPED_TRACE("killed after step " + std::to_string(killAt) + " of " + std::to_string(steps.size()));
    TempDir dir;
    {
      SaveStore store(dir.str());
      CreationArchive archive(store);
      WriteCreation(archive, 3, 0);
    }
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Log::SetConsole(false);
      SaveStore store(dir.str());
      CreationArchive archive(store);
      std::size_t seen = 0;
      const Registration hook = CreationArchive::SetStepHook([&](Step) {
        if (seen++ == killAt) ::raise(SIGKILL);
      });
      WriteCreation(archive, 1, 40);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ran to its end";

    // The next start: the archive port settles the archive before it lists it.
    SaveStore store(dir.str());
    CreationArchive archive(store);
    LogCapture log;
    archive.Repair();
    const Files_ now = FolderFiles(dir.str() + "/Mesh/" + std::to_string(kLevel));
    const bool whole = killAt >= static_cast<std::size_t>(
                                     std::find(steps.begin(), steps.end(), Step::Ready) - steps.begin());
    EXPECT_EQ(now, whole ? newOne : oldOne);
    EXPECT_EQ(Files::ListDirectories(dir.str() + "/Mesh").size(), 1u) << "a work folder is left over";
    EXPECT_EQ(archive.ListLevels(), std::vector<int>{kLevel});
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
  }
}

}  // namespace
}  // namespace ss::test

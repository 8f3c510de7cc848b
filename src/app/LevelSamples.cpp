/*
 * Records how the process's memory, open files, engine objects and device resources develop over
 * an autoplayed run, one JSON object per sample. The constructor switches sampling on by setting
 * next_; AfterFrame compares the finished level count with it, has Take gather the numbers and
 * then moves next_ on. Each sample goes at once to the optional file as one line, and into all_,
 * which the run report gets through a provider, so the report has to be written while this object
 * lives.
 */
#include "app/LevelSamples.h"

#include <dirent.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif


#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/ShellGraphics.h"
#include "content/AutoplayRun.h"
#include "persistence/SaveKeys.h"
#include "platform/app/RunReport.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"

#if defined(__SANITIZE_ADDRESS__)
#define SS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SS_ASAN 1
#endif
#endif
#if defined(SS_ASAN)
// The sanitizer runtime's count of live heap bytes (gcc ships no header declaring it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace ss {

// Outside an autoplay run every_ becomes 0 and next_ stays empty, which reduces AfterFrame to a
// single test.
LevelSamples::LevelSamples(const LaunchOptions& options)
    : every_(options.autoplayLevels > 0 ? options.sampleEvery : 0), start_(std::chrono::steady_clock::now()) {
  if (every_ <= 0) return;
  next_ = 0;
  if (!options.samplesFile.empty()) {
    file_ = std::fopen(options.samplesFile.c_str(), "w");
    if (!file_)
      Log::Error("--samples " + options.samplesFile + ": cannot be written (" + std::strerror(errno) +
                 "); the samples go to the report only");
  }
  // The lambda reads all_ through this, so the destructor has to withdraw the provider before the
  // object is gone.
  RunReport::SetProvider("samples", [this] { return all_; });
}

LevelSamples::~LevelSamples() {
  if (every_ > 0) RunReport::RemoveProvider("samples");
  if (file_) std::fclose(file_);
}

void LevelSamples::AfterFrame(const ShellGraphics& graphics) {
  if (!next_) return;
  const AutoplayRun& run = AutoplayRun::Get();
  if (!run.begun()) return;
  const int levels = static_cast<int>(run.levels().size());
  // The run's last level is sampled too, whatever its number.
  if (levels < *next_ && !(run.done() && levels != last_)) return;
  // With N = 5 and a run that ends at 12 levels, samples fall at 0, 5 and 10, then at 12 because
  // the run is done; last_ = 12 keeps later frames from repeating that one.
  last_ = levels;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  nlohmann::json sample = Take(levels, graphics, seconds);
  if (file_) {
    const std::string line = sample.dump() + "\n";
    std::fputs(line.c_str(), file_);
    std::fflush(file_);  // a run that dies later keeps what it sampled
  }
  all_.push_back(std::move(sample));
  // The first multiple above levels, so a count that jumps causes no burst of samples: with N = 5,
  // a sample taken at 7 sets 10.
  next_ = (levels / every_ + 1) * every_;
}

nlohmann::json LevelSamples::Take(int levels, const ShellGraphics& graphics, double seconds) {
  const GfxDevice::LiveCounts gpu = graphics.liveCounts();
  const Engine& engine = Engine::Get();
  SaveKeys keys;
  return {{"levels", levels},
          {"storedLevel", keys.Level()},
          {"rssKb", ResidentKb()},
          {"heapKb", HeapKb()},
          {"sanitized", Sanitized()},
          {"fds", OpenFiles()},
          {"gameObjects", engine.objectCount()},
          {"components", engine.componentCount()},
          // Every object with an id, also those of no engine (copies kept aside, templates).
          {"objects", ObjectRegistry::LiveCount()},
          {"routines", engine.routineCount()},
          {"textures", gpu.textures},
          {"buffers", gpu.buffers},
          {"targets", gpu.targets},
          {"shaders", gpu.shaders},
          {"pipelines", gpu.pipelines},
          {"archived", ArchivedCreations()},
          {"gallery", keys.GalleryEntryCount()},
          {"seconds", seconds}};
}

long LevelSamples::ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

long LevelSamples::HeapKb() {
#if defined(SS_ASAN)
  return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#elif defined(__GLIBC__)
  const struct mallinfo2 info = mallinfo2();
  // uordblks counts what is in use inside the arenas, hblkhd the large blocks malloc maps
  // separately; both are needed for the whole heap.
  return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
#else
  return -1;
#endif
}

bool LevelSamples::Sanitized() {
#if defined(SS_ASAN)
  return true;
#else
  return false;
#endif
}

int LevelSamples::OpenFiles() {
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return -1;
  int n = 0;
  while (const dirent* e = readdir(dir))
    if (e->d_name[0] != '.') ++n;
  closedir(dir);
  return n - 1;  // the listing's own descriptor
}

int LevelSamples::ArchivedCreations() {
  // The error_code overloads keep a missing or unreadable folder from throwing: the loop ends and
  // returns the count so far, 0 when the folder does not exist.
  std::error_code ec;
  int n = 0;
  for (std::filesystem::directory_iterator it(SaveKeys().ArchiveRoot(), ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory(ec)) ++n;
  return n;
}

}  // namespace ss

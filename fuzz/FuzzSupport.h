#pragma once
// What the fuzz targets share: a quiet, once-per-process set-up, a scratch folder for the
// targets that read files, the bundle format that turns one input into a folder of files,
// the stage record the replay driver checks, and a check that stops the run.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ss::fuzz {

// Log lines off the console (a run makes millions of them), the asset folder of the tree.
void Setup();

// The decoder stages an input got to. A target names each stage it passes; the replay
// driver clears the record before a found input and checks afterwards that the input
// still reaches the stage its file name gives (a found input that stops at an earlier
// gate no longer tests the decoder it was found in).
void Reach(std::string_view stage);
const std::set<std::string, std::less<>>& Reached();
void ClearReached();

// A broken invariant: prints one line and aborts, which libFuzzer and the replay driver
// both report with the input that caused it.
[[noreturn]] void Fail(std::string_view what);
inline void Check(bool ok, std::string_view what) {
  if (!ok) Fail(what);
}

// This process's scratch folder: $SS_FUZZ_SCRATCH, else /dev/shm (syncs are free on
// tmpfs), else the system's temporary folder; removed when the process exits normally.
const std::string& ScratchDir();
// An empty folder `name` under the scratch folder (whatever was there is removed).
std::string FreshDir(std::string_view name);

// A bundle is one input holding several files:
//   @@ store/keys.json\n<bytes>\n@@ store/containers/a.json\n<bytes>
// Each entry is a header line "@@ <relative path>" and the bytes up to the next "\n@@ "
// or the end. A path ending in '/' is a folder. Input that does not start with "@@ " is
// one file, `defaultPath`.
struct BundleEntry {
  std::string path;
  std::string bytes;
  bool directory = false;
};
std::vector<BundleEntry> SplitBundle(const std::uint8_t* data, std::size_t size, std::string_view defaultPath);
// A path of one to four parts of letters, digits and "._%-" (no "." or ".." part): a bundle
// never names a file outside the folder it is written into.
bool SafeRelativePath(std::string_view path);
// Writes the entries with safe paths under `root` (later entries win) and returns them.
std::vector<BundleEntry> WriteBundle(const std::vector<BundleEntry>& entries, const std::string& root);

}  // namespace ss::fuzz

// Runs a fuzz target over saved inputs without the fuzzing engine, so the gcc builds (and
// their sanitizers) check the seed corpus and every found input on each `make test`:
//   fuzz_replay_<name> --corpus DIR --regressions DIR [FILE...]
// A found input is named "<stage>--<what it shows>": the target must report reaching that
// stage for it (fuzz/FuzzSupport.h), so an input that an earlier check started rejecting
// fails here instead of passing without testing anything.
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

// Peak memory above this is a finding: the inputs here are a few kilobytes, and what the
// game reads from them is bounded by what they hold.
constexpr long kPeakLimitMb = 1024;

std::vector<fs::path> InputsIn(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (it->is_regular_file() && name != "README.md" && name[0] != '.') files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

long PeakMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

bool Run(const fs::path& file, const std::string& stage) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    std::fprintf(stderr, "cannot read %s\n", file.c_str());
    return false;
  }
  std::fprintf(stderr, "  %s (%zu bytes)\n", file.filename().c_str(), bytes.size());
  ss::fuzz::ClearReached();
  // A copy the size of the input, so reading past its end is caught.
  std::vector<std::uint8_t> exact(bytes.begin(), bytes.end());
  LLVMFuzzerTestOneInput(exact.empty() ? nullptr : exact.data(), exact.size());
  if (PeakMb() > kPeakLimitMb) {
    std::fprintf(stderr, "%s: peak memory %ld MB, over %ld MB\n", file.c_str(), PeakMb(), kPeakLimitMb);
    return false;
  }
  if (!stage.empty() && !ss::fuzz::Reached().count(stage)) {
    std::string got;
    for (auto& s : ss::fuzz::Reached()) got += (got.empty() ? "" : ", ") + s;
    std::fprintf(stderr, "%s: never reached stage \"%s\" (reached: %s)\n", file.c_str(), stage.c_str(),
                 got.empty() ? "none" : got.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!kAddressSanitizer) {
    // Without the sanitizer's allocation limit, cap the address space so a runaway
    // allocation fails in the decoder instead of exhausting the machine.
    rlimit limit{4ull << 30, 4ull << 30};
    setrlimit(RLIMIT_AS, &limit);
  }
  std::vector<fs::path> corpus, regressions;
  bool corpusGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--corpus" && i + 1 < argc) {
      corpusGiven = true;
      auto found = InputsIn(argv[++i]);
      if (found.empty()) {
        std::fprintf(stderr, "no seed inputs in %s\n", argv[i]);
        return 1;
      }
      corpus.insert(corpus.end(), found.begin(), found.end());
    } else if (arg == "--regressions" && i + 1 < argc) {
      auto found = InputsIn(argv[++i]);
      regressions.insert(regressions.end(), found.begin(), found.end());
    } else {
      corpus.push_back(arg);
    }
  }
  if (corpus.empty() && !corpusGiven && regressions.empty()) {
    std::fprintf(stderr, "usage: %s --corpus DIR [--regressions DIR] [FILE...]\n", argv[0]);
    return 1;
  }
  int failed = 0;
  std::fprintf(stderr, "corpus:\n");
  for (auto& f : corpus) failed += !Run(f, "");
  std::fprintf(stderr, "found inputs:\n");
  for (auto& f : regressions) {
    std::string name = f.filename().string();
    auto cut = name.find("--");
    if (cut == std::string::npos || cut == 0) {
      std::fprintf(stderr, "%s: a found input is named <stage>--<what>, to say which decoder it reaches\n", f.c_str());
      ++failed;
      continue;
    }
    failed += !Run(f, name.substr(0, cut));
  }
  std::printf("%zu seed and %zu found inputs, %d failed\n", corpus.size(), regressions.size(), failed);
  return failed ? 1 : 0;
}

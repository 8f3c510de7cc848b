// publisher.json (the embedded publisher's settings, docs/publisher.md): the bytes are the
// file. Parsing never throws; whatever it keeps is inside the file's bounds (names, table
// sizes, hosts, paths, seconds), every problem line names the file and a field, and reading
// the same bytes from disk gives the same settings.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/files/Files.h"
#include "platform/store/DurableFile.h"
#include "services/LocalPublisher.h"
#include "services/PageUrl.h"
#include "services/PublisherConfig.h"

namespace {

using ss::PublisherConfig;

// An empty string is no name. The letters and digits are spelled out as ASCII ranges, so the
// answer does not depend on the locale and any byte of a UTF-8 sequence fails: "box-1.a" passes,
// "box 1" does not.
bool Name(const std::string& s) {
  if (s.empty() || s.size() > PublisherConfig::kMaxNameLength) return false;
  for (char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.'))
      return false;
  return true;
}

// Both ends count as inside, so a delay of exactly 0 passes where the minimum is 0; NaN and the
// infinities fail whatever the limits.
bool Within(float v, float min, float max) { return std::isfinite(v) && v >= min && v <= max; }

// `maxValue` is in bytes and differs by table; `what` starts each message, so a failure tells
// which table broke its bound.
template <class Map>
void CheckTable(const Map& table, std::size_t maxValue, const char* what) {
  ss::fuzz::Check(table.size() <= PublisherConfig::kMaxEntries, std::string(what) + ": too many entries kept");
  for (const auto& [key, value] : table) {
    ss::fuzz::Check(Name(key), std::string(what) + ": a key that is not a name was kept");
    ss::fuzz::Check(value.size() <= maxValue, std::string(what) + ": a value over its bound was kept");
  }
}

// Holds for every input, not just well-formed ones: the caller runs it on what Parse returned
// before it looks at the problems.
void CheckConfig(const PublisherConfig& c) {
  ss::fuzz::Check(Name(c.channel), "a channel that is not a name");
  // The limit is the sum of the built-in positions and kMaxEntries, so a file may add that many
  // new names beside the defaults and still pass.
  ss::fuzz::Check(c.ads.size() <= PublisherConfig::Defaults().ads.size() + PublisherConfig::kMaxEntries,
                  "more positions than the bound");
  for (const auto& [name, p] : c.ads) {
    ss::fuzz::Check(Name(name), "a position name that is not a name");
    ss::fuzz::Check(Within(p.readyAfterSeconds, 0, PublisherConfig::kMaxReadyAfterSeconds), "load time out of bounds");
    ss::fuzz::Check(Within(p.videoSeconds, PublisherConfig::kMinVideoSeconds, PublisherConfig::kMaxVideoSeconds),
                    "video length out of bounds");
  }
  CheckTable(c.switches, PublisherConfig::kMaxValueLength, "switches");
  CheckTable(c.gameParams, PublisherConfig::kMaxValueLength, "gameParams");
  CheckTable(c.localConfig, PublisherConfig::kMaxTextLength, "localConfig");
  ss::fuzz::Check(Within(c.fetchDelaySeconds, 0, PublisherConfig::kMaxFetchDelaySeconds), "fetch delay out of bounds");
  // Only the length of these is bounded; unlike the channel they may be empty or hold any
  // characters.
  for (const std::string* id : {&c.buyUserId, &c.userNumber, &c.appId})
    ss::fuzz::Check(id->size() <= PublisherConfig::kMaxValueLength, "an identifier over its bound");
  ss::fuzz::Check(ss::page::IsHost(c.storeHost) && ss::page::IsHost(c.pageHost), "a page host that is not one");
  for (const std::string* path : {&c.agreementPath, &c.privacyPath, &c.moreGamesPath, &c.feedbackPath})
    ss::fuzz::Check(ss::page::IsPath(*path), "a page path that is not one");
  // Whatever the store page's id, its address keeps to the host and the path.
  ss::fuzz::Check(ss::page::StorePage(c.storeHost, c.channel).starts_with(c.storeHost + ss::page::kStorePath + "?id="),
                  "the store page left its host");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ss::fuzz::Setup();
  // Built with an explicit size, so a zero byte in the input stays in the text instead of ending
  // it.
  const std::string text(reinterpret_cast<const char*>(data), size);
  ss::fuzz::Reach("parse");
  std::vector<std::string> problems;
  const PublisherConfig c = PublisherConfig::Parse(text, "publisher.json", &problems);
  CheckConfig(c);
  // The prefix takes 16 of the at most 1023 bytes, which leaves 1007 for the field and the
  // message, however long the input is.
  for (const std::string& p : problems)
    ss::fuzz::Check(p.starts_with("publisher.json: ") && p.size() < 1024, "a problem line without the file: " + p);
  // The empty test must come first, since front() on an empty vector is undefined. Input with no
  // problems counts as "fields" and then as "clean" too.
  const bool wholeFile = !problems.empty() && problems.front().starts_with("publisher.json: (file):");
  if (!wholeFile) ss::fuzz::Reach("fields");
  if (problems.empty()) ss::fuzz::Reach("clean");

  // The same bytes from disk.
  const std::string path = ss::Files::Join(ss::fuzz::FreshDir("publisher"), "publisher.json");
  // Checked apart from the comparison, so a failed write is not reported as a disagreement between
  // the two readers.
  ss::fuzz::Check(ss::DurableFile::Write(path, text, false), "cannot write " + path);
  ss::fuzz::Check(ss::LocalPublisher::LoadFile(path) == c, "LoadFile and Parse disagree on " + path);
  return 0;
}

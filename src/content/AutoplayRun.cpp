/*
 * Completes each level's record in two steps: Played parks the bot's figures in pending_, and the
 * next SceneLoaded adds the stored amounts and the frame count and moves the record to levels_.
 * The load that brings levels_ up to the number asked for also takes the final snapshot. The
 * provider set in Begin turns both into JSON.
 */
#include "content/AutoplayRun.h"

#include <algorithm>
#include <filesystem>

#include "flow/StoredProgress.h"
#include "persistence/SaveKeys.h"
#include "platform/app/RunReport.h"

namespace ss {

AutoplayRun& AutoplayRun::Get() {
  static AutoplayRun run;
  return run;
}

void AutoplayRun::Reset() {
  // Assigning a fresh object puts asked_ back to 0, which lets Begin take effect again.
  Get() = AutoplayRun{};
  RunReport::RemoveProvider("autoplay");
}

void AutoplayRun::Begin(int levels) {
  if (begun() || levels <= 0) return;
  asked_ = levels;
  levels_.reserve(static_cast<std::size_t>(levels));
  // The lambda goes through Get() when it is called, so the report shows the run as it stands
  // then.
  RunReport::SetProvider("autoplay", [] { return Get().ToJson(); });
}

void AutoplayRun::SceneLoaded(std::int64_t frame) {
  // Nothing is pending on the first load, which then only stamps loadedAt_.
  if (pending_) {
    Level& l = *pending_;
    l.money = progress::AmountOr0(progress::kMoney);
    l.gems = progress::AmountOr0(progress::kGem);
    l.stars = progress::AmountOr0(progress::kStar);
    l.storedLevel = progress::IntOr(progress::kLevel, 1);
    // Needs the previous load's frame, so loadedAt_ is overwritten only afterwards: loads at
    // frames 100 and 700 give 600.
    l.frames = frame - loadedAt_;
    levels_.push_back(std::move(l));
    pending_.reset();
    if (done()) RecordFinal();
  }
  loadedAt_ = frame;
}

void AutoplayRun::RecordFinal() {
  SaveKeys keys;
  std::vector<std::int32_t> cones = keys.UnlockedCones();
  std::sort(cones.begin(), cones.end());
  // std::unique drops only neighbouring duplicates, hence the sort before it.
  cones.erase(std::unique(cones.begin(), cones.end()), cones.end());
  int archived = 0;
  std::error_code ec;
  // The error_code overloads don't throw; an archive root that can't be opened leaves the count at
  // 0.
  for (std::filesystem::directory_iterator it(keys.ArchiveRoot(), ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory(ec)) ++archived;
  final_ = {{"level", keys.Level()},
            {"money", keys.Money()},
            {"gems", keys.Gem()},
            {"stars", keys.Star()},
            {"unlockedCones", cones},
            {"equippedCone", keys.EquippedCone()},
            {"galleryEntries", keys.GalleryEntryCount()},
            {"archiveFolders", archived}};
}

void AutoplayRun::Played(Level level) { pending_ = std::move(level); }

// The count before this offer decides: 0 gives true, 1 false, 2 true. Each call uses up a turn, so
// ask once per offer.
bool AutoplayRun::TakeTriple() { return tripleOffers_++ % 2 == 0; }

nlohmann::json AutoplayRun::ToJson() const {
  nlohmann::json levels = nlohmann::json::array();
  for (const Level& l : levels_) {
    levels.push_back({{"level", l.level},
                      {"levelId", l.levelId},
                      {"procedural", l.procedural},
                      {"percentage", l.percentage},
                      {"starsLit", l.starsLit},
                      {"reward", l.reward},
                      {"money", l.money},
                      {"gems", l.gems},
                      {"stars", l.stars},
                      {"frames", l.frames},
                      {"storedLevel", l.storedLevel}});
  }
  nlohmann::json out = {{"levelsAsked", asked_},
                        {"levelsPlayed", levels_.size()},
                        {"levels", std::move(levels)},
                        {"features", features_}};
  // final_ stays null until the run is done, and the key is left out until then.
  if (!final_.is_null()) out["final"] = final_;
  return out;
}

}  // namespace ss

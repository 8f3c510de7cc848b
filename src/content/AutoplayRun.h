#pragma once
// The record of an autoplay run across its scene loads: every level reloads the scene, so
// the bot of each level is new and this, one per process, keeps what they played. It
// writes the --report section "autoplay" and says when the run has played its levels.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace ss {

class AutoplayRun {
 public:
  struct Level {
    int level = 0;
    int levelId = 0;
    bool procedural = false;
    float percentage = 0;
    int starsLit = 0;    // match stars lit on the panel
    std::string reward;  // "single" or "triple"
    // After the payout and the reload, as stored.
    double money = 0, gems = 0, stars = 0;
    std::int64_t frames = 0;  // from the level's scene load to the next one
    int storedLevel = 0;      // the stored "level"
  };

  static AutoplayRun& Get();
  // A new run (tests: between runs in one process).
  static void Reset();

  // The first bot of the run says how many levels to play; later calls change nothing.
  void Begin(int levels);
  bool begun() const { return asked_ > 0; }
  // A level's scene has loaded at `frame`. A level played before it is complete now: its
  // payout and the next level are stored, so its figures are read from the store.
  void SceneLoaded(std::int64_t frame);
  // The bot chose the reward of the level now on screen.
  void Played(Level level);
  // Every level asked for is complete (played and paid).
  bool done() const { return asked_ > 0 && static_cast<int>(levels_.size()) >= asked_; }
  // The triple reward is offered: whether to take it. The first offer is taken, then
  // every other one.
  bool TakeTriple();

  // The bot used a part of the game (opened the shop, bought a cone, spun the wheel ...):
  // counted under `feature`, so a soak can tell what it exercised.
  void Count(const std::string& feature) { ++features_[feature]; }
  const std::map<std::string, int>& features() const { return features_; }

  const std::vector<Level>& levels() const { return levels_; }
  nlohmann::json ToJson() const;

 private:
  void RecordFinal();

  int asked_ = 0;
  std::int64_t loadedAt_ = 0;
  std::optional<Level> pending_;
  std::vector<Level> levels_;
  int tripleOffers_ = 0;
  std::map<std::string, int> features_;
  // As stored once the run has played its levels (the unlocked cones, the gallery's
  // entries, the archive's folders), for a check against what is on disk afterwards.
  nlohmann::json final_;
};

}  // namespace ss

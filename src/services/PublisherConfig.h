#pragma once
// What the embedded publisher (LocalPublisher) stands for: the channel it reports, how each
// ad position behaves, its switches, remote parameters, local configuration, identifiers,
// dialogs and page hosts. Read from publisher.json (docs/publisher.md has the format); every
// field that is missing or damaged keeps its default, with a log line naming the file and
// the field.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ss {

// What stands behind a position.
enum class AdKind { Rewarded, Interstitial, Banner, Native };
// When a position has an ad loaded.
enum class AdReadiness {
  Always,
  Never,
  EveryOther,  // loaded for the first open request, then every other one
  After,       // loaded `readyAfterSeconds` of real time after start and after each show
};
// What a rewarded position answers when opened while loaded.
enum class RewardedOutcome {
  Success,   // the video plays; watched to the end it pays, closed early it fails
  Failed,    // the video cannot be played: an error card whose close answers Failed
  NotReady,  // the SDK finds nothing to show after all
};

struct AdPositionConfig {
  AdKind kind = AdKind::Interstitial;
  AdReadiness ready = AdReadiness::Never;
  float readyAfterSeconds = 3;        // AdReadiness::After
  RewardedOutcome outcome = RewardedOutcome::Success;  // rewarded only
  float videoSeconds = 5;             // rewarded only: the countdown
  bool operator==(const AdPositionConfig&) const = default;
};

struct PublisherConfig {
  // Bounds of what the file may hold.
  static constexpr std::size_t kMaxFileBytes = 256 * 1024;
  static constexpr std::size_t kMaxEntries = 64;       // positions, switches, parameters, values
  static constexpr std::size_t kMaxNameLength = 64;    // position, switch, parameter and key names
  static constexpr std::size_t kMaxValueLength = 256;  // identifiers, switch and parameter values
  static constexpr std::size_t kMaxTextLength = 4096;  // local configuration values
  static constexpr float kMaxReadyAfterSeconds = 3600;
  static constexpr float kMinVideoSeconds = 1, kMaxVideoSeconds = 120;
  static constexpr float kMaxFetchDelaySeconds = 60;

  std::string channel = "local";
  std::map<std::string, AdPositionConfig, std::less<>> ads;
  std::map<std::string, std::string, std::less<>> switches;
  std::map<std::string, std::string, std::less<>> gameParams;
  bool fetchSucceeds = true;
  float fetchDelaySeconds = 0.5f;
  std::map<std::string, std::string, std::less<>> localConfig;
  std::string buyUserId, userNumber, appId;
  bool statistics = true;
  bool exitDialog = false;
  bool moreGames = false;
  // Hosts are scheme and authority only ("https://store.example.com"); paths start with "/".
  std::string storeHost, pageHost;
  std::string agreementPath, privacyPath, moreGamesPath, feedbackPath;

  bool operator==(const PublisherConfig&) const = default;

  // The built-in values: the same as the shipped assets/publisher.json.
  static PublisherConfig Defaults();
  // The position's settings; a position the config does not know has nothing loaded, ever.
  AdPositionConfig Position(std::string_view name) const;

  // Reads publisher.json text. Every problem (not JSON, a field of the wrong type or out of
  // bounds, a field missing, an unknown field) is one log line naming `source` and the
  // field, and is also added to `problems` when given; the field keeps its default.
  static PublisherConfig Parse(std::string_view text, std::string_view source,
                               std::vector<std::string>* problems = nullptr);
};

const char* AdKindName(AdKind kind);

}  // namespace ss

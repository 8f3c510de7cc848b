#pragma once
// The publisher SDK the game ships: every path of the Publisher interface made real and
// visible without a network. Ads are drawn by its own layer (AdLayer) above every game
// canvas: a rewarded video is a full-screen card with a countdown, an interstitial a card
// with a close button, the banner a strip at the bottom, a native block a placeholder in
// its rectangle. Pages open in a browser tab where there is one, else they are logged and
// noted on screen. Statistics go to the events sink it is given (none: dropped).
//
// How each position behaves, the channel, switches, remote parameters and identifiers come
// from publisher.json (PublisherConfig). Covering ads run on real time, since the pause
// hook stops the game's clock while they are up. Everything it answers later (ad results,
// fetch results, the pause hook) is queued and delivered from its layer's Update in a
// later frame than the one that asked, one at a time, never from inside the asking call.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/LaunchOptions.h"
#include "platform/core/Object.h"
#include "platform/math/Rect.h"
#include "platform/services/EventSink.h"
#include "platform/services/Publisher.h"
#include "services/PublisherConfig.h"

namespace ss {

class AdLayer;
class GameObject;

class LocalPublisher final : public Publisher, public std::enable_shared_from_this<LocalPublisher> {
 public:
  static constexpr const char* kFileName = "publisher.json";

  explicit LocalPublisher(PublisherConfig config, std::shared_ptr<EventSink> events = nullptr);
  ~LocalPublisher() override;
  LocalPublisher(const LocalPublisher&) = delete;
  LocalPublisher& operator=(const LocalPublisher&) = delete;

  // The settings a run starts with: --publisher FILE when given, else publisher.json in the
  // data directory (copied there from the shipped asset on the first start); --channel
  // overrides the channel. A file that cannot be read gives the defaults, logged.
  static PublisherConfig LoadForLaunch(const LaunchOptions& options);
  static PublisherConfig LoadFile(const std::string& path);

  // --- Publisher ---
  bool IsAdReady(const std::string& position) override;
  void OpenAd(const std::string& position, AdCallback done = {}) override;
  void OpenNativeAd(const std::string& position, Rect screenRect, bool whenReady) override;
  void CloseAd(const std::string& position) override;
  bool AdShowing() const override;
  std::string ChannelName() const override;
  std::string CustomSwitch(const std::string& name) const override;
  void FetchGameParams(int version, FetchCallback done) override;
  std::string GameParam(const std::string& key) const override;
  std::optional<std::string> LocalConfig(const std::string& key) const override;
  std::string BuyUserId() const override;
  std::string UserNumber() const override;
  std::string AppId() const override;
  bool StatisticsPresent() const override;
  void CustomEvent(const std::string& name) override;
  void CustomEvent(const std::string& name, const std::string& label) override;
  void LevelStartRecord(const std::string& levelName) override;
  void LevelFinishRecord(const std::string& levelName, const std::string& score) override;
  bool HasExitDialog() const override;
  void OpenExitDialog() override;
  void QuitApp() override;
  bool HasMoreGames() const override;
  void OpenMoreGames() override;
  void OpenAgreement() override;
  void OpenPrivacy() override;
  void OpenFeedback() override;
  void OpenStorePage(const std::string& packageId) override;
  void OpenPublisherPage(const std::string& title, const std::string& path, const std::string& queryKey,
                         const std::string& queryValue) override;
  void OpenDebugDialog() override;
  void SetPauseHook(PauseHook hook) override;

  // --- what drivers and tests look at ---
  // The card covering the game: its position, kind, the close button a player presses (its
  // laid-out place is UiSystem::ReferenceBounds of its RectTransform) and, for a rewarded
  // video, the seconds of its countdown left. The same is published as probes:
  // "ad.cover" (position, "" when none), "ad.kind", "ad.closeButton" ("x,y,w,h").
  struct Cover {
    std::string position;
    AdKind kind = AdKind::Interstitial;
    Ref<GameObject> closeButton;
    float secondsLeft = 0;
  };
  std::optional<Cover> CoveringAd() const;
  bool BannerShown() const;
  bool NativeShown(std::string_view position) const;
  // The address of the last page opened ("" before any).
  const std::string& lastPage() const { return lastPage_; }
  const PublisherConfig& config() const { return config_; }
  // The layer the ads are drawn on, made in the current engine on first need.
  AdLayer* layer();

  // Called by the layer once a frame, with the frame's real time.
  void Tick(float realSeconds, std::int64_t frame);
  // The close button of the covering card was pressed (the layer's buttons call it).
  void CloseCover();
  // The exit dialog's answer.
  void AnswerExitDialog(bool quit);

 private:
  struct PositionState {
    std::string name;
    AdPositionConfig config;
    bool loaded = false;
    double loadAt = 0;  // AdReadiness::After: real time it is loaded at
  };
  // Something to deliver in a later frame than `frame`.
  struct Pending {
    std::int64_t frame = 0;
    AdCallback ad;
    AdResult result = AdResult::NotReady;
    FetchCallback fetch;
    bool fetchResult = false;
    std::string pause;  // "hide" / "show" to the pause hook
  };
  struct CoverState {
    std::string position;
    AdKind kind = AdKind::Interstitial;
    AdCallback done;
    float secondsLeft = 0;
    bool failing = false;  // a rewarded video that cannot play
  };
  struct NativeWait {
    std::string position;
    Rect rect;
  };

  PositionState& State(std::string_view position);
  // Takes the ad of an open request: true when one was loaded (and is now being shown).
  bool TakeLoaded(PositionState& p);
  void Queue(Pending p);
  void QueueResult(AdCallback done, AdResult result);
  void EndCover(AdResult result);
  void ShowNative(const std::string& position, Rect rect);
  void OpenPage(const std::string& title, const std::string& url);
  void Send(const char* type, const std::string& name, const std::string* label);
  void PublishCover();

  PublisherConfig config_;
  std::shared_ptr<EventSink> events_;
  std::vector<PositionState> positions_;
  std::vector<Pending> pending_, delivering_;
  std::optional<CoverState> cover_;
  std::vector<NativeWait> nativeWaits_;
  // The SDK's own dialogs share the covering card's place (no pause: the game asked for them).
  enum class Dialog { None, Exit, Debug };
  Dialog dialog_ = Dialog::None;
  bool fetching_ = false;
  double fetchEndsAt_ = 0;
  FetchCallback fetchDone_;
  bool paramsFetched_ = false;
  PauseHook pauseHook_;
  double now_ = 0;  // real seconds since the publisher started
  std::int64_t frame_ = 0;
  std::string lastPage_;
  Ref<AdLayer> layer_;
  Rect closePlace_;  // last published "ad.closeButton"
};

}  // namespace ss

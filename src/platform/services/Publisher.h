#pragma once
// The publisher SDK as the game reaches it: ad positions, the distribution channel,
// custom switches, remote game parameters, local configuration values, statistics,
// identifiers, service pages, the SDK's own exit dialog and its debug dialog.
//
// The SDK is an outside component. The game ships an embedded one (LocalPublisher, in
// src/services) configured by publisher.json, which makes every path real and visible
// without a network; a real SDK binding would implement this same interface.
//
// Threading: every call is made on the main thread, and every callback the publisher
// gives back is delivered on the main thread inside the frame loop, never re-entrantly
// from the call that asked for it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/math/Rect.h"

namespace ss {

// The SDK's result code of a rewarded ad.
enum class AdResult { NotReady, Success, Failed };

class Publisher {
 public:
  using AdCallback = std::function<void(AdResult)>;
  using FetchCallback = std::function<void(bool success)>;
  virtual ~Publisher() = default;

  // --- ads, by position name ---
  // True only when opening now would show an ad.
  virtual bool IsAdReady(const std::string& position) = 0;
  // Shows the ad configured for the position if one is loaded. A given callback is called
  // exactly once, later, with the result (NotReady at once-in-the-next-frame when nothing
  // was loaded).
  virtual void OpenAd(const std::string& position, AdCallback done = {}) = 0;
  // A native block over `screenRect` (screen pixels, origin bottom-left): now when loaded,
  // or — with `whenReady` — as soon as one is loaded.
  virtual void OpenNativeAd(const std::string& position, Rect screenRect, bool whenReady) = 0;
  // Removes the ad or block at the position; harmless when none is open.
  virtual void CloseAd(const std::string& position) = 0;
  // True while an ad covers the game (the game's pointer input is then the ad's).
  virtual bool AdShowing() const = 0;

  // --- channel, switches, parameters, local configuration ---
  virtual std::string ChannelName() const = 0;
  // Text value of a publisher-side switch ("" when the publisher has none of that name).
  virtual std::string CustomSwitch(const std::string& name) const = 0;
  // Starts a fetch of the remote game parameters; `done` is called once when it ends.
  virtual void FetchGameParams(int version, FetchCallback done) = 0;
  // A remote parameter's value after a fetch ("" when blank or unknown).
  virtual std::string GameParam(const std::string& key) const = 0;
  // A value of the SDK's local configuration by key (nullopt when it has none).
  virtual std::optional<std::string> LocalConfig(const std::string& key) const = 0;

  // --- identifiers ---
  virtual std::string BuyUserId() const = 0;
  virtual std::string UserNumber() const = 0;
  virtual std::string AppId() const = 0;

  // --- statistics (custom events, level records) ---
  virtual bool StatisticsPresent() const = 0;
  virtual void CustomEvent(const std::string& name) = 0;
  virtual void CustomEvent(const std::string& name, const std::string& label) = 0;
  virtual void LevelStartRecord(const std::string& levelName) = 0;
  virtual void LevelFinishRecord(const std::string& levelName, const std::string& score) = 0;

  // --- pages and dialogs ---
  virtual bool HasExitDialog() const = 0;
  virtual void OpenExitDialog() = 0;
  virtual void QuitApp() = 0;
  virtual bool HasMoreGames() const = 0;
  virtual void OpenMoreGames() = 0;
  virtual void OpenAgreement() = 0;
  virtual void OpenPrivacy() = 0;
  virtual void OpenFeedback() = 0;
  // The app's page in the platform store (`id` = the package id, encoded).
  virtual void OpenStorePage(const std::string& packageId) = 0;
  // A publisher page inside the app, with a title: `path` and `query` are appended to the
  // publisher's page host (the query's values encoded by the publisher).
  virtual void OpenPublisherPage(const std::string& title, const std::string& path,
                                 const std::string& queryKey, const std::string& queryValue) = 0;
  virtual void OpenDebugDialog() = 0;

  // --- the pause hook ---
  // Called by the publisher with "hide" when an ad covers the game and "show" when it is
  // gone (the game's `moblike.gameState`).
  using PauseHook = std::function<void(const std::string&)>;
  virtual void SetPauseHook(PauseHook hook) = 0;

  // The process-wide publisher (installed by the game at start; null before).
  static Publisher* Current();
  static void Install(std::shared_ptr<Publisher> publisher);
};

}  // namespace ss

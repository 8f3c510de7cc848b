#pragma once
// The embedded publisher's own screen: a canvas above every game canvas, kept across scene
// loads, on which its ads are drawn: the covering card (a rewarded video with its countdown
// and a close button, an interstitial with its close button, the exit and debug dialogs),
// the banner strip along the bottom, native blocks in their rectangles, and a short notice
// when a page cannot be opened in a browser. A covering card takes every press while it
// is up. Its Update is the publisher's frame (real time, so it runs with the game paused).
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Rect.h"
#include "services/PublisherConfig.h"

namespace ss {

class Image;
class Label;
class LocalPublisher;
class RectTransform;

class AdLayer final : public Component {
  SS_COMPONENT(AdLayer)

 public:
  // Above the game's screens and the red-envelope windows (30000).
  static constexpr int kSortingOrder = 32000;
  static constexpr float kBannerHeight = 110;  // canvas units, along the bottom edge
  static constexpr float kNoticeSeconds = 3;

  std::weak_ptr<LocalPublisher> owner;

  // The layer's root object and canvas in the current engine, kept across scene loads.
  static AdLayer* Create(std::weak_ptr<LocalPublisher> owner);

  enum class CoverStyle { Video, FailedVideo, Interstitial, ExitDialog, DebugDialog };
  // Puts up the covering card (replacing one that is up); returns its close button.
  GameObject* ShowCover(CoverStyle style, const std::string& position, const std::string& text);
  // Rewarded video: whole seconds left and the share played.
  void SetCountdown(int secondsLeft, float played);
  void HideCover();
  GameObject* closeButton() const { return close_.get(); }
  // The exit dialog's quit button (null unless that dialog is up).
  GameObject* quitButton() const { return quit_.get(); }

  void ShowBanner();
  void HideBanner();
  bool bannerShown() const { return static_cast<bool>(banner_); }

  // A native block over `screenRect` (screen pixels, origin bottom-left).
  void ShowNative(const std::string& position, Rect screenRect);
  void HideNative(std::string_view position);
  bool nativeShown(std::string_view position) const;

  void ShowNotice(const std::string& text);

 protected:
  void Update() override;

 private:
  GameObject* Root();
  float ScaleFactor() const;

  Ref<GameObject> cover_, close_, quit_;
  Ref<Label> countdown_;
  Ref<Image> countdownRing_, progress_;
  // The shapes drifting across a playing video, and how long it has played.
  Ref<RectTransform> shapes_[3];
  float videoClock_ = 0;
  Ref<GameObject> banner_;
  struct Native {
    std::string position;
    Ref<GameObject> block;
  };
  std::vector<Native> natives_;
  Ref<GameObject> notice_;
  Ref<Label> noticeLabel_;
  float noticeLeft_ = 0;
};

}  // namespace ss

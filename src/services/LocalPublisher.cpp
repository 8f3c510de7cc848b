/*
 * Plays an ad publisher's part from settings alone: a position's configuration decides whether an
 * ad is available, an AdLayer draws it, and the outcome goes back to the caller. Requests change
 * state and queue their answers; Tick moves the clock, counts a video down, raises waiting native
 * blocks, ends a parameter fetch and then delivers the answers of earlier frames. A callback
 * therefore does not run inside the request that passed it in. Covering ads and dialogs share one
 * card, so a new one is refused while AdShowing is true.
 */
#include "services/LocalPublisher.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/app/Probe.h"
#include "platform/app/RunControl.h"
#include "platform/core/CallbackGuard.h"
#include "platform/core/Engine.h"
#include "platform/files/FileError.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/services/PageOpener.h"
#include "platform/store/DurableFile.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "services/AdLayer.h"
#include "services/PageUrl.h"

namespace ss {
namespace {

// These kinds need the single covering card, so they are not ready while it is taken; banners and
// native blocks can be up beside it.
bool Covers(AdKind kind) { return kind == AdKind::Rewarded || kind == AdKind::Interstitial; }

std::string Number(float v) { return std::to_string(static_cast<long long>(std::lround(v))); }

// Why the data directory's copy cannot serve as settings at all (a folder in its place,
// bytes that cannot be read, text that is not one JSON object); empty when it can. Problems
// inside a readable document are the player's edits, reported field by field instead.
std::string Unusable(const std::string& path) {
  if (!DurableFile::PathExists(path)) return {};
  int error = 0;
  const auto bytes = DurableFile::ReadAll(path, &error);
  if (!bytes) return "cannot be read (" + FileError::Describe(error) + ")";
  // Size alone does not get the file set aside: it stays in place, and LoadFile refuses it and
  // uses the defaults.
  if (bytes->size() > PublisherConfig::kMaxFileBytes) return {};
  const auto doc = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return "is not JSON";
  if (!doc.is_object()) return "is not a JSON object";
  return {};
}

// The frame a queued answer was asked in (the engine's count during that frame).
std::int64_t FrameNow(std::int64_t fallback) { return Engine::current() ? Time::frameCount() : fallback; }

}  // namespace

LocalPublisher::LocalPublisher(PublisherConfig config, std::shared_ptr<EventSink> events)
    : config_(std::move(config)), events_(std::move(events)) {
  Log::Info("publisher: local, channel \"" + config_.channel + "\"");
}

// The layer may outlive the publisher in its engine: it finds its owner gone and destroys
// itself. Nothing here touches the scene, since the process-wide publisher may go at exit,
// after every engine.
LocalPublisher::~LocalPublisher() = default;

PublisherConfig LocalPublisher::LoadFile(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    Log::Error(path + ": cannot be read (" + ec.message() + "); the publisher's defaults are used");
    return PublisherConfig::Defaults();
  }
  if (size > PublisherConfig::kMaxFileBytes) {
    Log::Error(path + ": larger than " + std::to_string(PublisherConfig::kMaxFileBytes) +
               " bytes; the publisher's defaults are used");
    return PublisherConfig::Defaults();
  }
  std::optional<std::string> text = Files::ReadText(path);
  if (!text) {
    Log::Error(path + ": cannot be read; the publisher's defaults are used");
    return PublisherConfig::Defaults();
  }
  return PublisherConfig::Parse(*text, path);
}

// An explicit publisher file is loaded as it is, with no seeding or setting aside. Otherwise the
// data directory's copy is checked, seeded from the shipped asset when absent, and loaded. On both
// routes a channel in the launch options replaces the configured one.
PublisherConfig LocalPublisher::LoadForLaunch(const LaunchOptions& options) {
  PublisherConfig config;
  if (!options.publisherFile.empty()) {
    config = LoadFile(options.publisherFile);
  } else {
    // The data directory's copy is the player's to edit; the shipped one seeds it once.
    const std::string path = Files::Join(Files::DataDir(), kFileName);
    // A copy that is damaged as a whole is set aside and seeded again, so it is reported
    // once rather than at every start.
    if (const std::string why = Unusable(path); !why.empty()) {
      const std::string aside = DurableFile::SetAside(path);
      if (aside.empty()) {
        Log::Error("publisher: " + path + " " + why + " and cannot be moved aside; the built-in defaults are used");
        config = PublisherConfig::Defaults();
        // This return skips the override at the end, so the channel option is applied here as
        // well.
        if (!options.channel.empty()) config.channel = options.channel;
        return config;
      }
      Log::Error("publisher: " + path + " " + why + "; set aside as " + aside + ", the shipped settings seed it again");
    }
    if (!Files::FileExists(path)) {
      std::optional<std::string> shipped = Files::ReadAssetText(kFileName);
      if (!shipped) {
        Log::Warning(std::string("publisher: the asset ") + kFileName + " is missing; the built-in defaults are used");
      } else if (!Files::WriteAtomic(path, *shipped)) {
        Log::Warning("publisher: cannot write " + path + "; the shipped settings are used");
        // With no copy written, the asset's text is parsed directly; the check below loads from
        // the path only if a file is there.
        config = PublisherConfig::Parse(*shipped, Files::AssetPath(kFileName));
      }
    }
    if (Files::FileExists(path)) config = LoadFile(path);
  }
  if (!options.channel.empty()) config.channel = options.channel;
  return config;
}

// Makes the layer on first need, and again when the held reference no longer resolves. Without a
// current engine the result is null, so test it before use. weak_from_this needs the publisher to
// be owned by a shared_ptr. Code that only hides or reads uses layer_.get() instead, so that it
// creates nothing.
AdLayer* LocalPublisher::layer() {
  if (AdLayer* l = layer_.get()) return l;
  if (!Engine::current()) return nullptr;
  AdLayer* l = AdLayer::Create(weak_from_this());
  layer_ = l;
  return l;
}

// Creates a position's state on its first mention, so a loading delay counts from then and not
// from launch: first asked for at now_ 12 with readyAfterSeconds 5, it loads at 17. The reference
// points into positions_, so finish with it before looking up another name, which may append.
LocalPublisher::PositionState& LocalPublisher::State(std::string_view position) {
  for (PositionState& p : positions_)
    if (p.name == position) return p;
  PositionState p;
  p.name = std::string(position);
  p.config = config_.Position(position);
  p.loaded = p.config.ready == AdReadiness::Always || p.config.ready == AdReadiness::EveryOther;
  p.loadAt = now_ + p.config.readyAfterSeconds;
  positions_.push_back(std::move(p));
  return positions_.back();
}

// Uses up the loaded ad, where IsAdReady only looks, so call it once for each attempt to show.
bool LocalPublisher::TakeLoaded(PositionState& p) {
  switch (p.config.ready) {
    case AdReadiness::Always:
      return true;
    case AdReadiness::Never:
      return false;
    case AdReadiness::EveryOther: {
      const bool was = p.loaded;
      // Flips on a refusal too. State starts this kind as loaded, so successive attempts give
      // shown, refused, shown.
      p.loaded = !p.loaded;
      return was;
    }
    case AdReadiness::After:
      if (!p.loaded && now_ >= p.loadAt) p.loaded = true;
      if (!p.loaded) return false;
      // Shown: the next one takes as long to load again.
      p.loaded = false;
      // Shown at now_ 40 with readyAfterSeconds 30, the next one is ready at 70.
      p.loadAt = now_ + p.config.readyAfterSeconds;
      return true;
  }
  return false;
}

bool LocalPublisher::IsAdReady(const std::string& position) {
  // Called for its effect: the layer's Update is the publisher's frame, and without one now_ would
  // not reach loadAt.
  layer();
  PositionState& p = State(position);
  if (Covers(p.config.kind) && AdShowing()) return false;
  // Records that the wait is over without starting a new one; TakeLoaded restarts it when the ad
  // is used.
  if (p.config.ready == AdReadiness::After && !p.loaded && now_ >= p.loadAt) p.loaded = true;
  return p.config.ready == AdReadiness::Always || p.loaded;
}

// Stamps the entry with the current frame, and Tick delivers only entries with a smaller stamp: an
// answer queued in frame 100 goes out in the Tick of frame 101. Outside an engine the last ticked
// frame serves as the stamp.
void LocalPublisher::Queue(Pending p) {
  p.frame = FrameNow(frame_);
  pending_.push_back(std::move(p));
}

void LocalPublisher::QueueResult(AdCallback done, AdResult result) {
  if (!done) return;
  Pending p;
  p.ad = std::move(done);
  p.result = result;
  Queue(std::move(p));
}

// Each early return queues an answer, so a refusal is reported as well. Only when a cover goes up
// is the callback kept, in cover_, until EndCover queues its result.
void LocalPublisher::OpenAd(const std::string& position, AdCallback done) {
  AdLayer* l = layer();
  PositionState& p = State(position);
  const AdKind kind = p.config.kind;
  if (kind == AdKind::Native) {
    Log::Warning("publisher: " + position + " is a native block and needs a rectangle; nothing shown");
    return QueueResult(std::move(done), AdResult::NotReady);
  }
  if (kind == AdKind::Banner) {
    if (l && l->bannerShown()) return QueueResult(std::move(done), AdResult::Success);
    const bool shown = TakeLoaded(p) && l;
    if (shown) l->ShowBanner();
    Log::Info("publisher: " + position + " (banner) " + (shown ? "shown" : "not ready"));
    return QueueResult(std::move(done), shown ? AdResult::Success : AdResult::NotReady);
  }
  // Tested before TakeLoaded, so a request refused because the card is taken does not use up the
  // position's ad.
  if (AdShowing()) {
    Log::Info("publisher: " + position + " asked for while another ad is up; not shown");
    return QueueResult(std::move(done), AdResult::NotReady);
  }
  const bool loaded = TakeLoaded(p);
  if (!loaded || !l || (kind == AdKind::Rewarded && p.config.outcome == RewardedOutcome::NotReady)) {
    Log::Info("publisher: " + position + " (" + AdKindName(kind) + ") not ready");
    return QueueResult(std::move(done), AdResult::NotReady);
  }
  CoverState c;
  c.position = position;
  c.kind = kind;
  c.done = std::move(done);
  c.failing = kind == AdKind::Rewarded && p.config.outcome == RewardedOutcome::Failed;
  // Only a video that plays has time to count. Interstitials and failing videos start at zero, and
  // Tick leaves them up until they are closed.
  c.secondsLeft = kind == AdKind::Rewarded && !c.failing ? p.config.videoSeconds : 0;
  cover_ = std::move(c);
  const AdLayer::CoverStyle style = kind == AdKind::Interstitial ? AdLayer::CoverStyle::Interstitial
                                    : cover_->failing            ? AdLayer::CoverStyle::FailedVideo
                                                                 : AdLayer::CoverStyle::Video;
  l->ShowCover(style, position, "");
  if (kind == AdKind::Rewarded) l->SetCountdown(static_cast<int>(std::ceil(cover_->secondsLeft)), 0);
  Log::Info("publisher: " + position + " (" + AdKindName(kind) + ") shown");
  // A moment worth a picture (--shot ad:FILE).
  RunControl::Mark("ad");
  // Queued ahead of anything EndCover adds, so the hook hears "hide" before the matching "show".
  // The exit and debug dialogs queue neither.
  Pending pause;
  pause.pause = "hide";
  Queue(std::move(pause));
  PublishCover();
}

void LocalPublisher::EndCover(AdResult result) {
  if (!cover_) return;
  // Moved out before the reset because the position and callback are still needed; from the reset
  // on, AdShowing no longer counts this ad.
  CoverState c = std::move(*cover_);
  cover_.reset();
  if (AdLayer* l = layer_.get()) l->HideCover();
  Log::Info("publisher: " + c.position + " closed, " +
            (result == AdResult::Success ? "success" : result == AdResult::Failed ? "failed" : "not ready"));
  Pending pause;
  pause.pause = "show";
  // Goes in before the result, so the pause hook hears "show" before the ad callback runs, and a
  // callback that opens another ad queues its "hide" afterwards.
  Queue(std::move(pause));
  QueueResult(std::move(c.done), result);
  PublishCover();
}

// Serves whatever is on the card: closing the exit dialog means staying in the game, the debug
// dialog just goes away, and only an ad produces a result and a "show" notice.
void LocalPublisher::CloseCover() {
  if (dialog_ == Dialog::Exit) return AnswerExitDialog(false);
  if (dialog_ == Dialog::Debug) {
    dialog_ = Dialog::None;
    if (AdLayer* l = layer_.get()) l->HideCover();
    PublishCover();
    return;
  }
  if (!cover_) return;
  // A video closed before its end, or one that could not play, pays nothing.
  const bool paid = cover_->kind != AdKind::Rewarded || (!cover_->failing && cover_->secondsLeft <= 0);
  // An interstitial succeeds whenever it is closed; a rewarded video closed with 0.4 seconds left
  // gives Failed.
  EndCover(paid ? AdResult::Success : AdResult::Failed);
}

void LocalPublisher::ShowNative(const std::string& position, Rect rect) {
  if (AdLayer* l = layer()) l->ShowNative(position, rect);
  Log::Info("publisher: " + position + " (native) shown");
}

void LocalPublisher::OpenNativeAd(const std::string& position, Rect rect, bool whenReady) {
  const Engine* e = Engine::current();
  // Four times the longer screen side: on a 1080 by 1920 screen each value must lie within 7680 of
  // zero.
  const float limit = e ? 4.0f * static_cast<float>(std::max(e->screenWidth, e->screenHeight)) : 1e5f;
  auto sane = [limit](float v) { return std::isfinite(v) && std::fabs(v) <= limit; };
  // The finite check must stay beside the size tests: a NaN width is not "<= 0" and would pass
  // them.
  if (!sane(rect.x) || !sane(rect.y) || !sane(rect.width) || !sane(rect.height) || rect.width <= 0 ||
      rect.height <= 0) {
    Log::Warning("publisher: " + position + " asked for an empty or unbounded rectangle; nothing shown");
    return;
  }
  // A new request replaces a waiting one, so a position waits at most once and an old rectangle
  // cannot go up later.
  std::erase_if(nativeWaits_, [&](const NativeWait& w) { return w.position == position; });
  AdLayer* l = layer();
  // Already up: it moves to the new place.
  if (l && l->nativeShown(position)) return ShowNative(position, rect);
  PositionState& p = State(position);
  if (TakeLoaded(p)) return ShowNative(position, rect);
  // Without whenReady the request ends here; there is no callback to tell.
  if (whenReady) nativeWaits_.push_back({position, rect});
}

// Ends the position in whatever form it has: a waiting or shown native block, the banner, or the
// cover.
void LocalPublisher::CloseAd(const std::string& position) {
  std::erase_if(nativeWaits_, [&](const NativeWait& w) { return w.position == position; });
  AdLayer* l = layer_.get();
  if (l) l->HideNative(position);
  if (l && State(position).config.kind == AdKind::Banner) l->HideBanner();
  // Closed by the game and not at its end, a rewarded video gives Failed however much of it was
  // watched.
  if (cover_ && cover_->position == position)
    EndCover(cover_->kind == AdKind::Rewarded ? AdResult::Failed : AdResult::Success);
}

bool LocalPublisher::AdShowing() const { return cover_.has_value() || dialog_ != Dialog::None; }

std::string LocalPublisher::ChannelName() const { return config_.channel; }

std::string LocalPublisher::CustomSwitch(const std::string& name) const {
  auto it = config_.switches.find(name);
  return it == config_.switches.end() ? std::string() : it->second;
}

void LocalPublisher::FetchGameParams(int version, FetchCallback done) {
  layer();
  if (fetching_ && fetchDone_) {
    // A newer fetch replaces this one: it ends, unanswered by the service.
    Pending p;
    // The replaced caller still gets its answer, false, through the queue; the delay then starts
    // again for the new fetch.
    p.fetch = std::move(fetchDone_);
    p.fetchResult = false;
    Queue(std::move(p));
  }
  Log::Info("publisher: fetching game parameters, version " + std::to_string(version));
  fetching_ = true;
  // Values from an earlier fetch are hidden too: GameParam returns empty strings until this fetch
  // succeeds.
  paramsFetched_ = false;
  fetchEndsAt_ = now_ + config_.fetchDelaySeconds;
  fetchDone_ = std::move(done);
}

std::string LocalPublisher::GameParam(const std::string& key) const {
  if (!paramsFetched_) return {};
  auto it = config_.gameParams.find(key);
  return it == config_.gameParams.end() ? std::string() : it->second;
}

// Unlike CustomSwitch and GameParam, this tells a missing key from an empty value, and it needs no
// fetch first.
std::optional<std::string> LocalPublisher::LocalConfig(const std::string& key) const {
  auto it = config_.localConfig.find(key);
  if (it == config_.localConfig.end()) return std::nullopt;
  return it->second;
}

std::string LocalPublisher::BuyUserId() const { return config_.buyUserId; }
std::string LocalPublisher::UserNumber() const { return config_.userNumber; }
std::string LocalPublisher::AppId() const { return config_.appId; }
bool LocalPublisher::StatisticsPresent() const { return config_.statistics; }

// The common path of the statistics records; with statistics switched off or no sink they are
// dropped. A null label is recorded as absent, which differs from an empty one.
void LocalPublisher::Send(const char* type, const std::string& name, const std::string* label) {
  if (!config_.statistics || !events_) return;
  EventRecord r;
  r.receiver = "publisher";
  r.type = type;
  r.name = name;
  if (label) {
    r.label = *label;
    r.hasLabel = true;
  }
  events_->Append(r);
}

void LocalPublisher::CustomEvent(const std::string& name) { Send("custom", name, nullptr); }
void LocalPublisher::CustomEvent(const std::string& name, const std::string& label) { Send("custom", name, &label); }
void LocalPublisher::LevelStartRecord(const std::string& levelName) { Send("level_start", levelName, nullptr); }
void LocalPublisher::LevelFinishRecord(const std::string& levelName, const std::string& score) {
  Send("level_finish", levelName, &score);
}

bool LocalPublisher::HasExitDialog() const { return config_.exitDialog; }

void LocalPublisher::OpenExitDialog() {
  AdLayer* l = layer();
  if (!l || AdShowing()) return;
  dialog_ = Dialog::Exit;
  l->ShowCover(AdLayer::CoverStyle::ExitDialog, "", "Leave the game?");
  PublishCover();
}

void LocalPublisher::AnswerExitDialog(bool quit) {
  if (dialog_ != Dialog::Exit) return;
  dialog_ = Dialog::None;
  if (AdLayer* l = layer_.get()) l->HideCover();
  PublishCover();
  if (quit) QuitApp();
}

void LocalPublisher::QuitApp() {
  Log::Info("publisher: the app is asked to quit");
  RunControl::RequestExit(0);
}

bool LocalPublisher::HasMoreGames() const { return config_.moreGames; }

void LocalPublisher::OpenPage(const std::string& title, const std::string& url) {
  if (url.empty()) {
    Log::Error("publisher: the " + title + " page has no valid address; nothing opened");
    return;
  }
  // Set before the page is tried, so both name the requested page even when it could not be opened
  // and a notice appears instead.
  lastPage_ = url;
  Probe::Set("publisher.page", url);
  if (!PageOpener::Open(url))
    if (AdLayer* l = layer()) l->ShowNotice(title + "\n" + url);
}

void LocalPublisher::OpenMoreGames() { OpenPage("More games", page::Url(config_.pageHost, config_.moreGamesPath)); }
void LocalPublisher::OpenAgreement() { OpenPage("User agreement", page::Url(config_.pageHost, config_.agreementPath)); }
void LocalPublisher::OpenPrivacy() { OpenPage("Privacy policy", page::Url(config_.pageHost, config_.privacyPath)); }
void LocalPublisher::OpenFeedback() { OpenPage("Feedback", page::Url(config_.pageHost, config_.feedbackPath)); }

void LocalPublisher::OpenStorePage(const std::string& packageId) {
  OpenPage("Store", page::StorePage(config_.storeHost, packageId));
}

void LocalPublisher::OpenPublisherPage(const std::string& title, const std::string& path, const std::string& queryKey,
                                       const std::string& queryValue) {
  OpenPage(title.empty() ? std::string("Page") : title, page::Url(config_.pageHost, path, queryKey, queryValue));
}

void LocalPublisher::OpenDebugDialog() {
  AdLayer* l = layer();
  if (!l || AdShowing()) return;
  std::string text = "channel: " + config_.channel + "\nuser: " + config_.userNumber + "\nbuy user: " +
                     config_.buyUserId + "\napp: " + config_.appId + "\n\n";
  for (const auto& [name, p] : config_.ads) {
    text += name + ": " + AdKindName(p.kind) + ", ";
    text += IsAdReady(name) ? "ready\n" : "not ready\n";
  }
  // Set only after the list is built: IsAdReady refuses covering kinds while a dialog is up, so
  // setting it earlier would list them all as "not ready".
  dialog_ = Dialog::Debug;
  l->ShowCover(AdLayer::CoverStyle::DebugDialog, "", text);
  PublishCover();
}

void LocalPublisher::SetPauseHook(PauseHook hook) { pauseHook_ = std::move(hook); }

// Empty when nothing is up, and also when the layer is gone while an ad's state remains. A dialog
// is reported by a fixed name in place of a position, with kind and secondsLeft left at their
// initial values.
std::optional<LocalPublisher::Cover> LocalPublisher::CoveringAd() const {
  const AdLayer* l = layer_.get();
  if (!AdShowing() || !l) return std::nullopt;
  Cover c;
  if (cover_) {
    c.position = cover_->position;
    c.kind = cover_->kind;
    c.secondsLeft = std::max(cover_->secondsLeft, 0.0f);
  } else {
    c.position = dialog_ == Dialog::Exit ? "exit_dialog" : "debug_dialog";
  }
  c.closeButton = l->closeButton();
  return c;
}

bool LocalPublisher::BannerShown() const {
  const AdLayer* l = layer_.get();
  return l && l->bannerShown();
}

bool LocalPublisher::NativeShown(std::string_view position) const {
  const AdLayer* l = layer_.get();
  return l && l->nativeShown(position);
}

// Mirrors cover_ and dialog_ into the probes, so call it after changing either one; empty strings
// mean that nothing is up.
void LocalPublisher::PublishCover() {
  if (cover_) {
    Probe::Set("ad.cover", cover_->position);
    Probe::Set("ad.kind", AdKindName(cover_->kind));
  } else {
    Probe::Set("ad.cover", dialog_ == Dialog::Exit ? "exit_dialog" : dialog_ == Dialog::Debug ? "debug_dialog" : "");
    Probe::Set("ad.kind", "");
  }
  if (!AdShowing()) {
    // Forgotten so that the next card publishes its button even when it lands on the same
    // rectangle.
    closePlace_ = {};
    Probe::Set("ad.closeButton", "");
  }
}

void LocalPublisher::Tick(float realSeconds, std::int64_t frame) {
  now_ += std::max(realSeconds, 0.0f);
  frame_ = frame;

  if (cover_ && cover_->kind == AdKind::Rewarded && !cover_->failing) {
    // The floor keeps the division below valid for a video of zero length.
    const float total = std::max(State(cover_->position).config.videoSeconds, 0.001f);
    cover_->secondsLeft -= std::max(realSeconds, 0.0f);
    // Rounded up, so 0 appears only once the time is out: with 6.4 of 15 seconds left the card
    // shows 7 and a played share of about 0.57.
    const int whole = static_cast<int>(std::ceil(std::max(cover_->secondsLeft, 0.0f)));
    if (AdLayer* l = layer_.get()) l->SetCountdown(whole, 1 - cover_->secondsLeft / total);
    // Watched to the end: the card closes itself and the reward is paid.
    if (cover_->secondsLeft <= 0) EndCover(AdResult::Success);
  }

  // Native blocks asked for "when ready" go up as soon as their position has loaded one.
  for (std::size_t i = 0; i < nativeWaits_.size();) {
    PositionState& p = State(nativeWaits_[i].position);
    if (TakeLoaded(p)) {
      // Moved out first, since erasing destroys the entry. The next entry then slides into slot i,
      // so i advances only when nothing was removed.
      NativeWait w = std::move(nativeWaits_[i]);
      nativeWaits_.erase(nativeWaits_.begin() + static_cast<std::ptrdiff_t>(i));
      ShowNative(w.position, w.rect);
    } else {
      ++i;
    }
  }

  if (fetching_ && now_ >= fetchEndsAt_) {
    fetching_ = false;
    paramsFetched_ = config_.fetchSucceeds;
    Log::Info(std::string("publisher: game parameters ") + (config_.fetchSucceeds ? "fetched" : "could not be fetched"));
    Pending p;
    p.fetch = std::move(fetchDone_);
    p.fetchResult = config_.fetchSucceeds;
    p.frame = frame - 1;  // the service answered: delivered below, in this frame
    pending_.push_back(std::move(p));
  }

  // The close button's place, for drivers that press it.
  if (AdShowing()) {
    const UiSystem* ui = UiSystem::Find();
    const AdLayer* l = layer_.get();
    const RectTransform* rt = l ? RectOf(l->closeButton()) : nullptr;
    if (ui && rt) {
      const Rect r = ui->ReferenceBounds(*rt);
      const Rect rounded(std::round(r.x), std::round(r.y), std::round(r.width), std::round(r.height));
      if (rounded.width > 0 && !(rounded == closePlace_)) {
        closePlace_ = rounded;
        Probe::Set("ad.closeButton", Number(rounded.x) + "," + Number(rounded.y) + "," + Number(rounded.width) + "," +
                                         Number(rounded.height));
      }
    }
  }

  // Answers asked for in earlier frames, in the order they were queued. What they queue in
  // turn waits for the next frame.
  delivering_.clear();
  // Moves due answers out and closes the gaps in order: with stamps 8, 9, 9 in frame 9, the first
  // is delivered and the other two move to slots 0 and 1, leaving kept at 2.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    if (pending_[i].frame < frame) {
      delivering_.push_back(std::move(pending_[i]));
    } else {
      if (kept != i) pending_[kept] = std::move(pending_[i]);
      ++kept;
    }
  }
  pending_.resize(kept);
  // Walks a separate list because a callback may open an ad or start a fetch, which can append to
  // pending_.
  for (Pending& p : delivering_) {
    if (!p.pause.empty()) {
      if (pauseHook_) {
        // Copied so that a hook which calls SetPauseHook does not replace the function object it
        // is running from.
        PauseHook hook = pauseHook_;
        Guarded("publisher pause hook", nullptr, [&] { hook(p.pause); });
      }
    } else if (p.ad) {
      AdCallback done = std::move(p.ad);
      Guarded("publisher ad callback", nullptr, [&] { done(p.result); });
    } else if (p.fetch) {
      FetchCallback done = std::move(p.fetch);
      Guarded("publisher fetch callback", nullptr, [&] { done(p.fetchResult); });
    }
  }
  delivering_.clear();
}

}  // namespace ss

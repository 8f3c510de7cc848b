/*
 * Draws the local publisher's placements from plain UI shapes on one canvas that outlives scene
 * loads. It holds at most one cover, one banner and one notice, plus native blocks keyed by
 * position. Presses on a cover are passed to the owning LocalPublisher, which the layer holds only
 * weakly. Update moves the video shapes, ages the notice and then ticks the publisher, or removes
 * the layer when the publisher is gone.
 */
#include "services/AdLayer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuild.h"
#include "services/LocalPublisher.h"

namespace ss {
namespace {

// The game's palette (the publisher's cards sit in the same world).
const Color kBackdrop = Color(0.10f, 0.08f, 0.12f, 0.96f);
const Color kDimBackdrop = Color(0.18f, 0.10f, 0.14f, 0.72f);
const Color kVideo = Color::Hex("4FC3F7");
const Color kFailedVideo = Color::Hex("8D7B80");
const Color kMoney = Color::Hex("FFC93C");
const Color kAwning = Color::Hex("FF8FA3");
const Color kPrimary = Color::Hex("FF6F61");
const Color kTextOnLight = Color::Hex("5D4037");
const Color kCream = Color::Hex("FFF5E1");
const Color kTextShadow = Color::Hex("00000033");

// The position is an offset from the anchor point, so {1, 1} with {-95, -130} means 95 left of and
// 130 below the parent's top right corner.
RectTransform* Pin(GameObject* go, Vector2 anchor, Vector2 position) {
  RectTransform* rt = RectOf(go);
  rt->SetAnchor(anchor);
  rt->SetAnchoredPosition(position);
  return rt;
}

Label* Text(GameObject* parent, const std::string& text, float size, Color color, Vector2 box, Vector2 at) {
  Label* label = ui::CreateLabel("Text", parent, text, size, color, box, at);
  // Only white text gets the shadow; dark text on light cards stays flat.
  if (color == Color::white()) label->shadowColor = kTextShadow;
  return label;
}

// The small "Ad" mark every placement carries.
void AdMark(GameObject* parent, Vector2 anchor, Vector2 at, float scale = 1) {
  Image* pill = ui::CreateImage("adMark", parent, kMoney, {110 * scale, 60 * scale}, {}, ImageShape::RoundedRect,
                                30 * scale);
  // Presses pass through the mark to whatever lies beneath it.
  pill->raycastTarget = false;
  Pin(pill->gameObject(), anchor, at);
  Text(pill->gameObject(), "Ad", 38 * scale, kTextOnLight, {110 * scale, 60 * scale}, {});
}

// The cross scales with the button: its text is 0.45 of the size, so 120 gives 54. The label is
// found by the name "Label" under the button, and its color is set there because CreateButton is
// given only the button's own.
GameObject* CloseButton(GameObject* parent, Color color, Color cross, Vector2 anchor, Vector2 at, float size = 120) {
  Button* button = ui::CreateButton("close", parent, "X", color, {size, size}, {}, size * 0.45f);
  Image* image = button->gameObject()->GetComponent<Image>();
  image->shape = ImageShape::Circle;
  if (Label* label = button->gameObject()->transform().Find("Label")->gameObject().GetComponent<Label>())
    label->color = cross;
  Pin(button->gameObject(), anchor, at);
  return button->gameObject();
}

Image* Backdrop(GameObject* parent, Color color) {
  // Takes every press that reaches the layer: nothing under the card is pressed.
  Image* backdrop = ui::CreateImage("backdrop", parent, color, {});
  RectOf(backdrop->gameObject())->Stretch();
  return backdrop;
}

}  // namespace

// The canvas is kept across scene loads, so its life is tied to the publisher instead: Update
// destroys it once the owner has expired. The weak pointer matters for that, since a shared one
// would keep the publisher alive through its own screen.
AdLayer* AdLayer::Create(std::weak_ptr<LocalPublisher> owner) {
  Canvas* canvas = ui::CreateCanvas("publisherAds", kSortingOrder);
  DontDestroyOnLoad(canvas->gameObject());
  auto* layer = canvas->gameObject()->AddComponent<AdLayer>();
  layer->owner = std::move(owner);
  return layer;
}

GameObject* AdLayer::Root() { return gameObject(); }

// Screen pixels per canvas unit at the current screen size. The fallback of 1 treats pixels as
// units, and keeps ShowNative's division valid when there is no canvas.
float AdLayer::ScaleFactor() const {
  const Engine& e = Engine::Get();
  const Canvas* canvas = gameObject()->GetComponent<Canvas>();
  return canvas ? canvas->ScaleFactorFor(e.screenWidth, e.screenHeight) : 1.0f;
}

// Replaces any cover already up and returns the object that closes the new one: the round X, or
// "Stay" in the exit dialog. The optional parts are recorded in refs as they are built, and the
// other methods test those refs instead of remembering the style.
GameObject* AdLayer::ShowCover(CoverStyle style, const std::string& position, const std::string& text) {
  HideCover();
  GameObject* root = ui::CreateRect("cover", Root())->gameObject();
  RectOf(root)->Stretch();
  cover_ = root;
  // A failed video shares the frame, mark and close button with a playing one, but gets no shapes,
  // progress bar or countdown.
  const bool video = style == CoverStyle::Video || style == CoverStyle::FailedVideo;
  Backdrop(root, video ? kBackdrop : kDimBackdrop);

  if (video) {
    const bool failed = style == CoverStyle::FailedVideo;
    Image* frame = ui::CreateImage("video", root, failed ? kFailedVideo : kVideo, {960, 1280}, {0, 20},
                                   ImageShape::RoundedRect, 40);
    frame->raycastTarget = false;
    GameObject* f = frame->gameObject();
    if (!failed) {
      // A few soft shapes drifting across the picture stand for the video.
      for (int i = 0; i < 3; ++i) {
        // Sizes are 220, 310 and 400, at (-260, 300), (0, 20) and (260, -260). Update repeats
        // these centers in its formula, so the two places must change together.
        Image* blob = ui::CreateImage("shape", f, i == 1 ? kMoney : (i == 0 ? kAwning : Color(1, 1, 1, 0.5f)),
                                      {220.0f + 90.0f * static_cast<float>(i), 220.0f + 90.0f * static_cast<float>(i)},
                                      {-260.0f + 260.0f * static_cast<float>(i), 300.0f - 280.0f * static_cast<float>(i)},
                                      ImageShape::Circle);
        blob->raycastTarget = false;
        shapes_[i] = RectOf(blob->gameObject());
      }
      // Each video starts its drift from the same point.
      videoClock_ = 0;
    }
    Text(f, failed ? "This video could not be played" : "VIDEO AD", failed ? 54 : 110, Color::white(), {880, 200},
         {0, failed ? 60.0f : -40.0f});
    Text(f, position, 38, Color(1, 1, 1, 0.85f), {880, 60}, {0, failed ? -40.0f : -150.0f});
    if (!failed) {
      Image* track = ui::CreateImage("track", f, Color(1, 1, 1, 0.35f), {880, 18}, {0, -590}, ImageShape::RoundedRect, 9);
      track->raycastTarget = false;
      Image* bar = ui::CreateImage("played", track->gameObject(), kMoney, {880, 18}, {}, ImageShape::RoundedRect, 9);
      bar->raycastTarget = false;
      bar->fillMethod = FillMethod::Horizontal;
      // The bar starts empty and the ring is drawn in full; SetCountdown moves them in opposite
      // directions.
      bar->SetFillAmount(0);
      progress_ = bar;
      Text(root, text.empty() ? "Watch to the end for your reward" : text, 42, Color::white(), {960, 80}, {0, -760});
      // The countdown: a ring that empties and the seconds left.
      Image* dial = ui::CreateImage("countdown", root, Color(0, 0, 0, 0.45f), {140, 140}, {}, ImageShape::Circle);
      dial->raycastTarget = false;
      // Pinned to the same corner and height as the close button, further left so that the two sit
      // side by side.
      Pin(dial->gameObject(), {1, 1}, {-250, -130});
      Image* ring = ui::CreateImage("ring", dial->gameObject(), Color::white(), {140, 140}, {}, ImageShape::Circle);
      ring->border = 10;
      ring->fillMethod = FillMethod::Radial360;
      ring->fillOrigin = FillOrigin::Top;
      ring->raycastTarget = false;
      countdownRing_ = ring;
      countdown_ = Text(dial->gameObject(), "", 60, Color::white(), {140, 140}, {});
    }
    AdMark(root, {0, 1}, {110, -130}, 1.2f);
    close_ = CloseButton(root, Color(1, 1, 1, 0.92f), kTextOnLight, {1, 1}, {-95, -130});
  } else if (style == CoverStyle::Interstitial) {
    Image* card = ui::CreateImage("card", root, Color::white(), {880, 1240}, {0, 20}, ImageShape::RoundedRect, 48);
    card->shadowColor = Color(0, 0, 0, 0.25f);
    card->shadowOffset = {0, -14};
    GameObject* c = card->gameObject();
    Image* hero = ui::CreateImage("hero", c, kAwning, {800, 640}, {0, 220}, ImageShape::RoundedRect, 36);
    hero->raycastTarget = false;
    Image* sun = ui::CreateImage("shape", hero->gameObject(), kMoney, {260, 260}, {-170, 90}, ImageShape::Circle);
    sun->raycastTarget = false;
    Text(hero->gameObject(), "Sponsored", 84, Color::white(), {760, 140}, {60, -150});
    Text(c, "A sweet little game", 60, kTextOnLight, {800, 90}, {0, -190});
    Text(c, position, 36, Color(kTextOnLight.r, kTextOnLight.g, kTextOnLight.b, 0.7f), {800, 60}, {0, -270});
    Image* cta = ui::CreateImage("cta", c, kPrimary, {520, 140}, {0, -450}, ImageShape::RoundedRect, 70);
    cta->raycastTarget = false;
    Text(cta->gameObject(), "Play now", 54, Color::white(), {520, 140}, {});
    AdMark(c, {0, 1}, {90, -50});
    close_ = CloseButton(c, Color(kTextOnLight.r, kTextOnLight.g, kTextOnLight.b, 0.88f), Color::white(), {1, 1},
                         {-20, -20}, 110);
  } else {
    // The remaining styles share a plain card: short with two buttons for the exit dialog, tall
    // with a text block and an X otherwise.
    const bool exit = style == CoverStyle::ExitDialog;
    Image* card = ui::CreateImage("card", root, Color::white(), {880, exit ? 560.0f : 1200.0f}, {},
                                  ImageShape::RoundedRect, 48);
    card->shadowColor = Color(0, 0, 0, 0.25f);
    GameObject* c = card->gameObject();
    if (exit) {
      Text(c, text, 60, kTextOnLight, {800, 200}, {0, 110});
      Button* quit = ui::CreateButton("quit", c, "Quit", kPrimary, {340, 140}, {-190, -150}, 54);
      Button* stay = ui::CreateButton("stay", c, "Stay", kVideo, {340, 140}, {190, -150}, 54);
      quit_ = quit->gameObject();
      // Staying counts as the close action, so it reaches CloseCover like any X; only "Quit"
      // answers the dialog with true.
      close_ = stay->gameObject();
    } else {
      Label* info = Text(c, text, 34, kTextOnLight, {800, 1000}, {0, -30});
      info->align = TextAlign::UpperLeft;
      Text(c, "Publisher (local)", 48, kTextOnLight, {800, 80}, {0, 530});
      close_ = CloseButton(c, Color(kTextOnLight.r, kTextOnLight.g, kTextOnLight.b, 0.88f), Color::white(), {1, 1},
                           {-20, -20}, 110);
    }
  }
  // The listeners hold the weak pointer, not the layer, and lock it on each press. A press after
  // the publisher has gone does nothing.
  std::weak_ptr<LocalPublisher> weak = owner;
  if (auto* b = close_->GetComponent<Button>())
    b->onClick.AddListener([weak] {
      if (auto p = weak.lock()) p->CloseCover();
    });
  // quit_ is set only by the exit dialog, since HideCover emptied it before this cover was built.
  if (GameObject* q = quit_.get())
    if (auto* b = q->GetComponent<Button>())
      b->onClick.AddListener([weak] {
        if (auto p = weak.lock()) p->AnswerExitDialog(true);
      });
  return close_.get();
}

// played is the watched share from 0 to 1 and is clamped to that range. At 0.25 the bar is a
// quarter full and the ring still three quarters; negative seconds show as 0. On covers without a
// countdown the refs are empty and nothing changes.
void AdLayer::SetCountdown(int secondsLeft, float played) {
  if (Label* l = countdown_.get()) l->SetText(std::to_string(std::max(secondsLeft, 0)));
  if (Image* r = countdownRing_.get()) r->SetFillAmount(1 - std::clamp(played, 0.0f, 1.0f));
  if (Image* p = progress_.get()) p->SetFillAmount(std::clamp(played, 0.0f, 1.0f));
}

// Destroys at once, so ShowCover never has the old and new covers up together. Clearing the refs
// also tells SetCountdown and Update that no video is left to animate. Calling it with no cover up
// is harmless.
void AdLayer::HideCover() {
  if (GameObject* c = cover_.get()) DestroyImmediate(c);
  cover_.reset();
  close_.reset();
  quit_.reset();
  countdown_.reset();
  countdownRing_.reset();
  progress_.reset();
  for (Ref<RectTransform>& shape : shapes_) shape.reset();
}

void AdLayer::ShowBanner() {
  // A repeated call keeps the strip that is already up.
  if (banner_) return;
  Image* strip = ui::CreateImage("banner", Root(), Color::white(), {0, kBannerHeight});
  RectTransform* rt = RectOf(strip->gameObject());
  // The anchors run along the whole bottom edge, so the strip takes its width from the canvas and
  // the 0 given above adds nothing. The pivot at its bottom lets it grow upward from the screen's
  // edge.
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 0};
  rt->pivot = {0.5f, 0};
  rt->SetAnchoredPosition({0, 0});
  GameObject* s = strip->gameObject();
  Image* edge = ui::CreateImage("edge", s, kVideo, {0, 6});
  RectTransform* ert = RectOf(edge->gameObject());
  ert->anchorMin = {0, 1};
  ert->anchorMax = {1, 1};
  ert->pivot = {0.5f, 1};
  edge->raycastTarget = false;
  AdMark(s, {0, 0.5f}, {90, -2}, 0.9f);
  Label* text = Text(s, "Sponsored - the publisher's banner", 38, kTextOnLight, {760, kBannerHeight}, {});
  Pin(text->gameObject(), {0.5f, 0.5f}, {40, -2});
  banner_ = s;
}

void AdLayer::HideBanner() {
  if (GameObject* b = banner_.get()) DestroyImmediate(b);
  banner_.reset();
}

// Places a block over a rectangle given in screen pixels. A block already at that position is
// removed first, so calling again moves or resizes it and leaves one entry per position.
void AdLayer::ShowNative(const std::string& position, Rect screenRect) {
  HideNative(position);
  const float s = ScaleFactor();
  // Pixels become canvas units here: at a scale of 0.5, a rectangle 540 pixels wide is 1080 units
  // wide.
  const Vector2 size{screenRect.width / s, screenRect.height / s};
  Image* block = ui::CreateImage("native", Root(), Color(kCream.r, kCream.g, kCream.b, 0.96f), size, {},
                                 ImageShape::RoundedRect, std::min(24.0f, std::min(size.x, size.y) * 0.2f));
  RectTransform* rt = RectOf(block->gameObject());
  // Anchor and pivot are both the bottom left corner, so the rectangle's x and y serve directly as
  // offsets once scaled.
  rt->SetAnchor({0, 0});
  rt->pivot = {0, 0};
  rt->SetAnchoredPosition({screenRect.x / s, screenRect.y / s});
  GameObject* b = block->gameObject();
  Image* outline = ui::CreateImage("outline", b, kVideo, {}, {}, ImageShape::RoundedRect, block->cornerRadius);
  RectOf(outline->gameObject())->Stretch();
  outline->border = 5;
  outline->raycastTarget = false;
  // The mark shrinks with the block's shorter side: 80 units give half size, 160 or more full
  // size, and below 64 it stays at 0.4 to remain visible. Its offset shrinks by the same factor,
  // keeping it in the corner.
  const float mark = std::clamp(std::min(size.x, size.y) / 160.0f, 0.4f, 1.0f);
  AdMark(b, {0, 1}, {62 * mark, -38 * mark}, mark);
  // The text follows whichever side is tighter: a 300 by 200 block gives min(30, 40), so 30, held
  // between 16 and 40.
  Label* name = Text(b, position, std::clamp(std::min(size.x * 0.1f, size.y * 0.2f), 16.0f, 40.0f), kTextOnLight, size, {});
  RectOf(name->gameObject())->Stretch(12, 0, 12, 0);
  natives_.push_back({position, b});
}

// Removes every entry with this position. erase already returns the next entry, so the iterator
// advances by itself only when nothing was removed.
void AdLayer::HideNative(std::string_view position) {
  for (auto it = natives_.begin(); it != natives_.end();) {
    if (it->position == position) {
      if (GameObject* b = it->block.get()) DestroyImmediate(b);
      it = natives_.erase(it);
    } else {
      ++it;
    }
  }
}

// An entry counts only while its block still exists.
bool AdLayer::nativeShown(std::string_view position) const {
  for (const Native& n : natives_)
    if (n.position == position && n.block) return true;
  return false;
}

// One pill serves all notices: a new text replaces the old one and restarts the full display time.
void AdLayer::ShowNotice(const std::string& text) {
  if (!notice_) {
    Image* pill = ui::CreateImage("notice", Root(), Color(0.18f, 0.15f, 0.19f, 0.9f), {1000, 190}, {},
                                  ImageShape::RoundedRect, 48);
    pill->raycastTarget = false;
    Pin(pill->gameObject(), {0.5f, 1}, {0, -320});
    noticeLabel_ = Text(pill->gameObject(), "", 30, Color::white(), {950, 180}, {});
    notice_ = pill->gameObject();
  }
  // The notice stays above a card put up after it.
  notice_->transform().SetAsLastSibling();
  if (Label* l = noticeLabel_.get()) l->SetText(text);
  noticeLeft_ = kNoticeSeconds;
}

void AdLayer::Update() {
  // Unscaled time keeps the ads and the notice running while the game's own time is stopped.
  const float dt = Time::unscaledDeltaTime();
  // The first shape stands for all three: they are set together for a playing video and cleared
  // together by HideCover.
  if (shapes_[0]) {
    videoClock_ += dt;
    for (int i = 0; i < 3; ++i)
      if (RectTransform* shape = shapes_[i].get()) {
        const float f = static_cast<float>(i);
        // Each shape gets its own speed (0.6, 0.85, 1.1) and a starting phase 2.1 apart, so they
        // do not move in step. They swing up to 120 sideways and 90 up or down around their
        // centers.
        const float t = videoClock_ * (0.6f + 0.25f * f) + f * 2.1f;
        shape->SetAnchoredPosition({-260.0f + 260.0f * f + 120.0f * std::sin(t), 300.0f - 280.0f * f + 90.0f * std::cos(t * 0.8f)});
      }
  }
  if (noticeLeft_ > 0) {
    noticeLeft_ -= dt;
    // Runs once per notice, as the time left is then no longer above zero. With the refs cleared,
    // the next ShowNotice builds a new pill.
    if (noticeLeft_ <= 0) {
      if (GameObject* n = notice_.get()) DestroyImmediate(n);
      notice_.reset();
      noticeLabel_.reset();
    }
  }
  // The locked pointer keeps the publisher alive until its Tick has returned, even if its other
  // owners let go meanwhile.
  std::shared_ptr<LocalPublisher> publisher = owner.lock();
  if (!publisher) {
    // The publisher is gone (the run is ending, or a test replaced it): so is its screen.
    Destroy(gameObject());
    return;
  }
  // Ticked last, after this frame's drift and notice are done, so a cover or notice the publisher
  // changes here is first animated or aged in the next frame.
  publisher->Tick(dt, Time::frameCount());
}

}  // namespace ss

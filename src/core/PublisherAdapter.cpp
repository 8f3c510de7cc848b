/*
 * Forwards the controller's publishing calls to the current publisher and works out where native
 * ads go on screen. The adapter keeps no state: it asks for Publisher::Current() on each call, so
 * a publisher that appears or goes away later is noticed. With none, queries answer false and
 * actions do nothing. OpenAd is the one call with a choice to make, and for a native block it uses
 * ScreenRectOf.
 */
#include "core/PublisherAdapter.h"

#include <vector>

#include "platform/app/LaunchOptions.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Publisher.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace ss {
namespace {

class PublisherAdapter final : public PublisherPort {
 public:
  bool Present() const override { return Publisher::Current() != nullptr; }
  bool StatisticsPresent() const override {
    Publisher* p = Publisher::Current();
    return p && p->StatisticsPresent();
  }
  // A present publisher's answer is returned as it is, even when empty; "local" only replaces an
  // empty launch option.
  std::string ChannelName() const override {
    if (Publisher* p = Publisher::Current()) return p->ChannelName();
    const std::string& channel = LaunchOptions::Current().channel;
    return channel.empty() ? "local" : channel;
  }
  void ReportCustomEvent(const std::string& name) override {
    if (Publisher* p = Publisher::Current()) p->CustomEvent(name);
  }
  void ReportLevel(const std::string& levelName, const std::string& value) override {
    if (Publisher* p = Publisher::Current()) p->LevelFinishRecord(levelName, value);
  }
  bool ShowMoreGames() const override {
    Publisher* p = Publisher::Current();
    return p && p->HasMoreGames();
  }
  bool HasExitDialog() const override {
    Publisher* p = Publisher::Current();
    return p && p->HasExitDialog();
  }
  void OpenExitDialog() override {
    if (Publisher* p = Publisher::Current()) p->OpenExitDialog();
  }
  bool IsReady(const std::string& position) const override {
    Publisher* p = Publisher::Current();
    return p && p->IsAdReady(position);
  }
  void OpenAd(const std::string& position, Ref<GameObject> rect, bool whenReady) override {
    Publisher* p = Publisher::Current();
    if (!p) return;
    // An unassigned rect means an ordinary ad, for which whenReady plays no part.
    if (!rect.assigned()) return p->OpenAd(position);
    // A native block: where its placeholder is on screen now.
    RectTransform* rt = RectOf(rect.get());
    if (!rt) return;
    p->OpenNativeAd(position, ScreenRectOf(*rt), whenReady);
  }
  void CloseAd(const std::string& position) override {
    if (Publisher* p = Publisher::Current()) p->CloseAd(position);
  }
  void OpenStorePage(const std::string& packageId) override {
    if (Publisher* p = Publisher::Current()) p->OpenStorePage(packageId);
  }
};

}  // namespace

std::shared_ptr<PublisherPort> MakePublisherPort() { return std::make_shared<PublisherAdapter>(); }

Rect ScreenRectOf(RectTransform& target) {
  Canvas* canvas = target.gameObject()->GetComponentInParent<Canvas>();
  if (!canvas) return {};
  Canvas* root = canvas->rootCanvas();
  // The chain from the root canvas's rectangle down to the element.
  std::vector<RectTransform*> chain;
  // Collected from the element upwards, so chain[0] is the target and the last entry should be the
  // root canvas. An ancestor without a rectangle breaks the chain and gives an empty result.
  for (GameObject* o = target.gameObject(); o; o = o->parentObject()) {
    RectTransform* rt = RectOf(o);
    if (!rt) return {};
    chain.push_back(rt);
    if (o == root->gameObject()) break;
  }
  // The walk also ends when the parents run out, which leaves something other than the root at the
  // back.
  if (chain.back()->gameObject() != root->gameObject()) return {};
  const Engine& e = Engine::Get();
  const float scale = root->ScaleFactorFor(e.screenWidth, e.screenHeight);
  chain.back()->LayoutAsRoot(root->CanvasSizeFor(e.screenWidth, e.screenHeight), root);
  // Parents go first, because each Layout reads its parent's finished rectangle and placement.
  // With three entries, chain[1] is laid out in chain[2], then chain[0] in chain[1].
  for (std::size_t i = chain.size() - 1; i > 0; --i)
    chain[i - 1]->Layout(chain[i]->rect(), chain[i]->localToCanvas(), root);
  // Canvas units become pixels here: at scale 2, bounds of 10, 20, 100, 50 give 20, 40, 200, 100.
  const Rect b = target.canvasBounds();
  return {b.x * scale, b.y * scale, b.width * scale, b.height * scale};
}

}  // namespace ss

#pragma once
// The scene "game" as softserve builds it, on the null device with a fresh data
// directory, and helpers that press its UI the way a finger does: through the input
// queue, at the place the UI last laid the element out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/DevScenes.h"
#include "core/LevelFlowPort.h"
#include "core/gameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/files/Files.h"
#include "platform/gl/NullDevice.h"
#include "platform/input/Input.h"
#include "platform/render/Graphics.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/TempDir.h"

namespace ss::test {

inline constexpr float kFrame = 1.0f / 60.0f;

// A level flow that only notes the pour calls it is given, with their tap.
class PourRecordingFlow final : public LevelFlowPort {
 public:
  struct Call {
    std::string what;
    int tap;
    bool operator==(const Call& o) const { return what == o.what && tap == o.tap; }
  };
  std::vector<Call> calls;

  void OnCreated(gameManager&) override {}
  void OnStart(gameManager&) override {}
  void OnFrame(gameManager&) override {}
  void startPouring(gameManager&, int i) override { calls.push_back({"startPouring", i}); }
  void stopPouring(gameManager&, int i) override { calls.push_back({"stopPouring", i}); }
  Routine levelCompleted(gameManager&) override { return {}; }
  void goToNxtLvl(gameManager&) override { calls.push_back({"goToNxtLvl", -1}); }
  void goToNxtLvlWithTribleReward(gameManager&) override {}
  void restartGame(gameManager&) override { calls.push_back({"restartGame", -1}); }
  void goHome(gameManager&) override {}
  void addMoney(gameManager&, double) override {}
  void addGem(gameManager&, double) override {}
  void addStar(gameManager&, double) override {}
  void SetLabelSort(gameManager&, int) override {}
  void ShowTips(gameManager&, const std::string&) override {}
  void toggleHaptic(gameManager&) override {}
  // The ad operations go on to the flow this one replaced (none: they do nothing).
  void OpenBanner(gameManager& gm) override {
    if (inner) inner->OpenBanner(gm);
  }
  void ShowMiniVideo(gameManager& gm) override {
    if (inner) inner->ShowMiniVideo(gm);
  }
  void HideMiniVideo(gameManager& gm) override {
    if (inner) inner->HideMiniVideo(gm);
  }
  bool CheckShowMiniVideo(gameManager& gm) override { return inner && inner->CheckShowMiniVideo(gm); }
  void ShowInterstitial(gameManager& gm, const std::string& type) override {
    if (inner) inner->ShowInterstitial(gm, type);
  }
  void showRewardedAd(gameManager& gm, const std::string& param) override {
    if (inner) inner->showRewardedAd(gm, param);
  }
  bool IsAdReady(gameManager& gm, const std::string& adName, GameObject* go) override {
    return inner && inner->IsAdReady(gm, adName, go);
  }
  void clickMoreGame(gameManager& gm) override {
    if (inner) inner->clickMoreGame(gm);
  }
  void openStoreForRating(gameManager& gm, bool param) override {
    if (inner) inner->openStoreForRating(gm, param);
  }
  std::shared_ptr<LevelFlowPort> inner;
};

inline std::ostream& operator<<(std::ostream& os, const PourRecordingFlow::Call& c) {
  return os << c.what << "(" << c.tap << ")";
}

class GameSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Files::SetDataDir(data.str());
    SaveStore::ResetDefault();
    engine.module<InputModule>();
    Graphics::AttachTo(engine);
    RegisterGameScene();
    engine.LoadSceneNow("game");
    Tick(2);  // every component has started and the UI has been laid out
    gm = gameManager::Instance.get();
    ASSERT_NE(gm, nullptr) << "the scene made no controller";
  }

  void TearDown() override {
    gameManager::Instance = nullptr;
    SaveStore::ResetDefault();
    Files::SetDataDir("");
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.tick(kFrame);
  }
  void TickSeconds(float seconds) { Tick(static_cast<int>(seconds / kFrame + 0.5f)); }

  // The middle of an element where the UI last laid it out, in reference pixels.
  Vector2 Centre(GameObject* go) {
    RectTransform* rt = RectOf(go);
    EXPECT_NE(rt, nullptr) << (go ? go->name() : "null") << " is not UI";
    return rt ? UiSystem::Get().ReferenceBounds(*rt).center() : Vector2{};
  }
  InputModule& Input() { return engine.module<InputModule>(); }
  void Press(GameObject* go) {
    Input().PushPointerDown(Centre(go));
    Tick();
  }
  void Release(GameObject* go) {
    Input().PushPointerUp(Centre(go));
    Tick();
  }
  void Click(GameObject* go) {
    const Vector2 at = Centre(go);
    Input().PushPointerDown(at);
    Input().PushPointerUp(at);
    Tick();
  }
  // The controller's flow replaced by one that records the pour calls (after the real
  // flow has loaded the level). The real one is kept alive: its timers still run on the
  // controller.
  PourRecordingFlow& RecordPours() {
    replaced = gm->flow;
    auto flow = std::make_shared<PourRecordingFlow>();
    flow->inner = replaced;
    gm->flow = flow;
    recording = flow;
    return *flow;
  }

  TempDir data;
  std::shared_ptr<LevelFlowPort> replaced;  // outlives the engine and its timers
  Graphics graphics{std::make_unique<NullDevice>()};
  Engine engine;
  gameManager* gm = nullptr;
  std::shared_ptr<PourRecordingFlow> recording;
};

}  // namespace ss::test

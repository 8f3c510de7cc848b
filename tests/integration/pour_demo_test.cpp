// The pour-demo scene played by its autoplay script, headless on the null device, to the
// end of the ice cream: the machine completes after the shape's revolutions, every strand
// is skinned, and the report carries the figures the scene promises.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/DevScenes.h"
#include "core/CreamDispenser.h"
#include "core/CreamMachine.h"
#include "core/CreamParticle.h"
#include "core/CreamRenderer.h"
#include "core/gameManager.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/RunReport.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/gl/NullDevice.h"
#include "platform/input/Input.h"
#include "platform/render/Graphics.h"
#include "platform/render/MeshFilter.h"
#include "skin/CreamSkin.h"

namespace ss {
namespace {

class PourDemoRun : public ::testing::Test {
 protected:
  void SetUp() override {
    LaunchOptions options;
    options.autoplayLevels = 1;
    LaunchOptions::SetCurrent(options);
    engine.module<InputModule>();
    Graphics::AttachTo(engine);
    RegisterPourDemoScene();
    engine.LoadSceneNow("pour-demo");
  }
  void TearDown() override {
    RunReport::RemoveProvider("pour");
    LaunchOptions::SetCurrent(LaunchOptions{});
  }
  Graphics graphics{std::make_unique<NullDevice>()};
  Engine engine;
};

TEST_F(PourDemoRun, AutoplayPoursTheWholeShapeAndReportsIt) {
  gameManager* gm = gameManager::Instance.get();
  ASSERT_NE(gm, nullptr);
  CreamDispenser* d = gm->dispenerScript.get();
  ASSERT_NE(d, nullptr);
  CreamMachine* machine = d->creamMachineScript.get();
  const std::size_t radii = machine->stackRadii->size();

  int frame = 0;
  std::vector<int> activeAt3s, activeAt5s;
  while (!machine->iceCreamCompleted && frame < 4000) {
    engine.tick(1.0f / 60.0f);
    ++frame;
    if (frame == 120) activeAt3s = d->activeFlavorID;  // 2 s: tap 0 alone
    if (frame == 300) activeAt5s = d->activeFlavorID;  // 5 s: taps 0 and 1
  }
  ASSERT_TRUE(machine->iceCreamCompleted) << "after " << frame << " frames";
  RecordProperty("framesToComplete", frame);
  EXPECT_EQ(activeAt3s, (std::vector<int>{0, 0}));
  EXPECT_EQ(activeAt5s, (std::vector<int>{0, 1}));
  EXPECT_EQ(d->dispenserRotations, static_cast<int>(radii) - 1);
  EXPECT_FALSE(d->IsPouring());
  EXPECT_NEAR(d->armRadius, machine->stackRadii->back(), 0.05f * machine->stackRadii->front());
  // Pour state after the script: tap 0, taps 0 + 1, [1, 1] for the frame the fingers
  // lift, then tap 2 to the end.
  ASSERT_EQ(d->strands.size(), 4u);
  EXPECT_GT(d->strands[0]->Particles.size(), 100u);
  EXPECT_GT(d->strands[1]->Particles.size(), 100u);
  EXPECT_GT(d->strands[3]->Particles.size(), d->strands[0]->Particles.size());
  // Mixed pours count every second emission for each of the two taps.
  EXPECT_EQ(gm->curTargets[1], static_cast<int>(d->strands[1]->Particles.size() + 1) / 2);

  for (int i = 0; i < 12; ++i) engine.tick(1.0f / 60.0f);  // the last rebuilds
  auto* renderer = d->creamRenderer.get();
  ASSERT_EQ(renderer->creamSkins.size(), d->strands.size());
  for (std::size_t k = 0; k < d->strands.size(); ++k) {
    auto& mesh = renderer->creamSkins[k]->gameObject()->GetComponent<MeshFilter>()->sharedMesh();
    if (d->strands[k]->Particles.size() < 2) continue;  // nothing to skin
    ASSERT_TRUE(mesh) << k;
    EXPECT_GT(mesh->vertexCount(), 100) << k;
    EXPECT_EQ(renderer->creamSkins[k]->gameObject()->layer(), CreamDispenser::kStrandLayer);
    // Every resting drop sits on or above the cone's rim and inside the first radius.
    for (auto& p : d->strands[k]->Particles) {
      Vector3 pos = p->transform().position();
      EXPECT_GE(pos.y, d->transform().position().y - 1e-3f);
      EXPECT_LE(Vector2(pos.x, pos.z).magnitude(), machine->stackRadii->front() + 1e-2f);
    }
  }

  nlohmann::json report = RunReport::Build()["pour"];
  EXPECT_EQ(report["iceCreamCompleted"], true);
  EXPECT_EQ(report["dispenserRotations"], radii - 1);
  EXPECT_EQ(report["strands"], d->strands.size());
  EXPECT_EQ(report["curTargets"], gm->curTargets);
  ASSERT_EQ(report["skins"].size(), d->strands.size());
  EXPECT_EQ(report["skins"][3]["vertices"],
            renderer->creamSkins[3]->gameObject()->GetComponent<MeshFilter>()->sharedMesh()->vertexCount());
  EXPECT_GT(report["skins"][3]["indices"].get<int>(), 0);
  EXPECT_FLOAT_EQ(report["height"].get<float>(), d->height);
}

TEST_F(PourDemoRun, KeysPourWhileHeld) {
  gameManager* gm = gameManager::Instance.get();
  CreamDispenser* d = gm->dispenerScript.get();
  // This run was built with autoplay on: the script holds tap 0 for its first 3 s, and
  // key 3 is pressed and released on top of that.
  auto* input = engine.findModule<InputModule>();
  for (int i = 0; i < 5; ++i) engine.tick(1.0f / 60.0f);
  ASSERT_EQ(d->activeFlavorID, (std::vector<int>{0, 0}));
  input->PushKey(Key::Digit3, true);
  for (int i = 0; i < 10; ++i) engine.tick(1.0f / 60.0f);
  EXPECT_EQ(d->activeFlavorID, (std::vector<int>{0, 2}));
  input->PushKey(Key::Digit3, false);
  engine.tick(1.0f / 60.0f);
  EXPECT_EQ(d->activeFlavorID, (std::vector<int>{0, 0}));
  EXPECT_GT(gm->curTargets[2], 0);
}

}  // namespace
}  // namespace ss

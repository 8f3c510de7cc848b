/*
 * Builds the same wired pour scene before each test and leaves the pouring itself to the test. The
 * flavours and the level are filled first, then given to the controller and the dispenser, the
 * taps and buttons are added, and at last the controller is pointed at the dispenser. SetUp does
 * not call init(), so a test can change or break the wiring before it starts. After that, Frames()
 * is what moves time.
 */
#pragma once
// A small pour scene for the cream simulation's tests: a controller tagged "manager"
// with one level of three taps, the dispenser with its templates, the renderer and the
// machine, driven by fixed frame times.
#include <gtest/gtest.h>

#include <memory>

#include "core/CreamDispenser.h"
#include "core/CreamMachine.h"
#include "core/CreamParticle.h"
#include "core/CreamRenderer.h"
#include "core/gameManager.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "skin/CreamSkin.h"
#include "support/TestDispenser.h"

namespace ss::test {

class PourFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    flavors = std::make_shared<flavorConfig>();
    int n = 0;
    for (const char* hex : {"FFF3D6", "FF9EB5", "8D5A3B", "B5D99C"}) {
      flavorData f;
      f.flavorName = "flavour " + std::to_string(n);
      // The index goes up here, at its last use, so both names of a flavour carry the same number.
      f.flavorNameCN = "口味" + std::to_string(n++);
      f.creamColor = Color::Hex(hex);
      f.tapColor = Color::Hex(hex) * 0.8f;
      f.tapBtnColor = Color::Hex(hex);
      flavors->flavorData.push_back(f);
    }
    levels = std::make_shared<levelConfig>();
    levelData lvl;
    lvl.flavors = {3, 1, 0};  // tap order differs from flavour order on purpose
    *lvl.flavorTargets = {100, 100, 0};
    levels->levelData.push_back(lvl);

    auto* managerObj = GameObject::Create("manager");
    managerObj->SetTag("manager");
    gm = managerObj->AddComponent<gameManager>();
    gm->_levelConfig = levels;
    gm->levelId = 0;
    gm->Targets = levels->levelData[0].flavorTargets;
    // Tallies go by tap, not by flavour: an emission from tap 2, which pours flavour 0, counts in
    // slot 2.
    gm->curTargets.assign(3, 0);

    const TestDispenser built = BuildTestDispenser(flavors);
    particleTemplate = built.particleTemplate;
    strandTemplate = built.strandTemplate;
    dispenser = built.dispenser;
    renderer = built.renderer;
    machine = built.machine;
    *machine->stackRadii = {1.0f, 0.8f, 0.5f, 0.2f};
    for (int i = 0; i < 3; ++i) {
      AddTestTap(*dispenser, i);
      auto* bar = GameObject::Create("bar" + std::to_string(i));
      // The button must be made before the label: tests reach the label as child 1 of the bar.
      auto* btn = GameObject::Create("btn" + std::to_string(i), bar);
      GameObject::Create("image", btn)->AddComponent<Image>();
      GameObject::Create("label", bar)->AddComponent<Label>();
      btn->transform().SetLocalPosition({0, 12.5f, 0});
      dispenser->tapBtns.push_back(btn);
    }
    gm->dispenerScript = dispenser;
  }

  // The default step gives one emission per frame while pouring, so 10 frames add 10 to a single
  // tap's tally.
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) engine.tick(dt);
  }
  Color Cream(int flavor) const { return flavors->flavorData[static_cast<std::size_t>(flavor)].creamColor; }

  Engine engine;
  std::shared_ptr<flavorConfig> flavors;
  std::shared_ptr<levelConfig> levels;
  gameManager* gm = nullptr;
  GameObject* particleTemplate = nullptr;
  GameObject* strandTemplate = nullptr;
  CreamDispenser* dispenser = nullptr;
  CreamRenderer* renderer = nullptr;
  CreamMachine* machine = nullptr;
};

}  // namespace ss::test

#pragma once
// The benchmarks' growing strand: one poured strand in a scene of its own, rebuilt through
// the game's own path (CreamRenderer hand-over, CreamSkin rebuild, Graphics upload).
#include <memory>
#include <vector>

#include "core/CreamDispenser.h"
#include "core/CreamParticle.h"
#include "core/CreamRenderer.h"
#include "platform/core/Engine.h"
#include "platform/gl/DeviceFactory.h"
#include "platform/render/Graphics.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "PouredSpiral.h"
#include "skin/CreamSkin.h"

namespace ss::bench {


// A dispenser (inactive: nothing pours), the
// renderer, the strand object with its skin, and n particle objects. All but the last
// `kFalling` have landed (one frame with no landing distance stops them) and are then
// switched off, so the engine's walk over components stays out of the figure; the last
// ones are moved by hand every rebuild, as falling drops are.
constexpr int kFalling = 20;

struct GrowingStrand {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  std::unique_ptr<HeadlessContext> context;  // outlives the device, which draws in it
  std::unique_ptr<Graphics> graphics;
  CreamSkin* skin = nullptr;
  std::vector<Transform*> falling;
  std::vector<Vector3> fallingStart;
  int step = 0;

  GrowingStrand(int count, DeviceChoice device) {
    HeadlessGraphics hg = CreateHeadlessDevice(device);
    context = std::move(hg.context);
    graphics = std::make_unique<Graphics>(std::move(hg.device));
    graphics->UseOffscreenScreen(64, 64);
    GameObject* machine = GameObject::Create("dispenser");
    machine->SetActive(false);
    CreamDispenser* dispenser = machine->AddComponent<CreamDispenser>();
    CreamRenderer* renderer = GameObject::Create("renderer")->AddComponent<CreamRenderer>();
    renderer->dispenser = dispenser;
    engine->tick(1.0f / 60);  // the renderer's list is emptied on waking

    GameObject* strandObject = GameObject::Create("strand");
    strandObject->AddComponent<MeshFilter>();
    strandObject->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Cream"));
    skin = strandObject->AddComponent<CreamSkin>();
    skin->sides = 8;
    skin->radius = 0.075f;
    skin->updateFrequency = 1;  // every frame is a rebuild
    renderer->creamSkins.push_back(skin);
    auto strand = std::make_shared<CreamStrand>();
    dispenser->strands.push_back(strand);

    const std::vector<Vector3> spiral = PouredSpiral(count);
    std::vector<GameObject*> landed;
    for (int i = 0; i < count; ++i) {
      GameObject* drop = GameObject::Create("drop");
      drop->transform().SetPosition(spiral[static_cast<std::size_t>(i)]);
      CreamParticle* particle = drop->AddComponent<CreamParticle>();
      strand->Particles.push_back(particle);
      if (i < count - kFalling) {
        landed.push_back(drop);
      } else {
        drop->SetActive(false);  // never updated: still falling, moved below
        falling.push_back(&drop->transform());
        fallingStart.push_back(spiral[static_cast<std::size_t>(i)]);
      }
    }
    engine->tick(1.0f / 60);  // the landed drops stop
    for (GameObject* drop : landed) drop->SetActive(false);
    for (int i = 0; i < 3; ++i) Rebuild();
  }

  // The falling drops move (a little down, then back up, so the strand stays the same
  // length however many rebuilds run), then one frame: hand-over, rebuild, upload.
  void Rebuild() {
    const float dy = (step++ % 2) ? 0.0f : -0.004f;
    for (std::size_t i = 0; i < falling.size(); ++i)
      falling[i]->SetPosition(fallingStart[i] + Vector3(0, dy - 0.001f * static_cast<float>(i % 3), 0));
    engine->tick(1.0f / 60);
    graphics->RenderFrame();
  }
};

}  // namespace ss::bench

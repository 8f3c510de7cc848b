#pragma once
// The cream machine of the pour and level-flow fixtures: the templates, the dispenser one
// unit above the origin with its circling tap and its renderer as children, the machine,
// all wired as the game wires them, and tuned small (a fall of 4 units from an arm of 1,
// half a turn a second) so a pour takes few frames. Tap models and buttons are the
// fixture's own (AddTestTap makes a tap model).
#include <memory>
#include <string>

#include "core/CreamDispenser.h"
#include "core/CreamMachine.h"
#include "core/CreamParticle.h"
#include "core/CreamRenderer.h"
#include "core/config/flavorConfig.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "skin/CreamSkin.h"

namespace ss::test {

struct TestDispenser {
  GameObject* particleTemplate = nullptr;
  GameObject* strandTemplate = nullptr;
  CreamDispenser* dispenser = nullptr;
  CreamRenderer* renderer = nullptr;
  CreamMachine* machine = nullptr;
};

inline TestDispenser BuildTestDispenser(const std::shared_ptr<flavorConfig>& flavors) {
  TestDispenser t;
  // Components first, then inactive: the templates wake as the game's do.
  t.particleTemplate = GameObject::Create("particle");
  t.particleTemplate->AddComponent<CreamParticle>();
  t.particleTemplate->SetActive(false);
  t.strandTemplate = GameObject::Create("strand");
  t.strandTemplate->AddComponent<MeshFilter>();
  t.strandTemplate->AddComponent<MeshRenderer>();
  t.strandTemplate->AddComponent<CreamSkin>();
  t.strandTemplate->SetActive(false);

  auto* dispObj = GameObject::Create("dispenser");
  dispObj->transform().SetPosition({0, 1, 0});
  CreamDispenser* d = t.dispenser = dispObj->AddComponent<CreamDispenser>();
  auto* tap = GameObject::Create("creamTap", dispObj);
  t.renderer = GameObject::Create("renderer", dispObj)->AddComponent<CreamRenderer>();
  t.renderer->dispenser = d;
  t.machine = GameObject::Create("machine")->AddComponent<CreamMachine>();
  t.machine->dispenser = d;

  d->creamTap = tap;
  d->creamParticlePrefab = t.particleTemplate;
  d->creamStrandPrefab = t.strandTemplate;
  d->creamRenderer = t.renderer;
  d->creamMachineScript = t.machine;
  d->_flavorConfig = flavors;
  d->flavorMat = std::make_shared<Material>(Shader::Get(ShaderKind::Cream));
  d->height = 4;
  d->thickness = 0.2f;
  d->rotationSpeed = 180;
  d->pourGravity = 1;
  d->armRadius = 1;
  return t;
}

// Tap model i, appended to the dispenser's taps: a pivot whose child 0 carries the
// renderer the tap colour goes on.
inline GameObject* AddTestTap(CreamDispenser& d, int i) {
  auto* model = GameObject::Create("tap" + std::to_string(i));
  GameObject::Create("mesh", model)->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>());
  d.taps.push_back(model);
  return model;
}

}  // namespace ss::test

#include "content/DispenserBuilder.h"

#include <memory>
#include <string>
#include <vector>

#include "content/GameLook.h"
#include "content/GameWorld.h"
#include "core/CreamDispenser.h"
#include "core/CreamMachine.h"
#include "core/CreamParticle.h"
#include "core/CreamRenderer.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "skin/CreamSkin.h"

namespace ss {

using gameworld::Model;

CreamDispenser* CreateTunedDispenser(const DispenserTuning& tuning, float y) {
  auto* obj = GameObject::Create("dispenser");
  obj->transform().SetPosition({0, y, 0});
  auto* d = obj->AddComponent<CreamDispenser>();
  d->height = tuning.height;
  d->thickness = tuning.thickness;
  d->rotationSpeed = tuning.rotationSpeed;
  d->pourGravity = tuning.pourGravity;
  d->pourInitialSpeed = tuning.pourInitialSpeed;
  d->armRadius = tuning.armRadius;
  d->allowRotation = tuning.allowRotation;
  d->creamTap = GameObject::Create("creamTap", obj);
  return d;
}

void BuildDispenserHead(CreamDispenser& d, float y) {
  GameObject* root = d.gameObject();
  // The underside sits just above where the cream leaves the machine.
  const float underside = y + d.height + 0.15f;
  const float reach = d.armRadius + d.thickness + 0.6f;  // half depth: covers the widest circle
  const float bodyHeight = 3.4f;
  auto* head = Model("head", Primitives::Box({14.4f, bodyHeight, 2 * reach}), Color::Hex("FFF5EE"), root);
  head->transform().SetPosition({0, underside + bodyHeight * 0.5f, 0});
  // A rounded roof along the top and a band along the bottom edge, in the awning's pink.
  auto* roof = Model("roof", Primitives::Capsule(reach, 15.2f, 40, 10), look::kAwning, head);
  roof->transform().SetLocalPosition({0, bodyHeight * 0.5f, 0});
  roof->transform().SetLocalEulerAngles({0, 0, 90});
  roof->transform().SetLocalScale({0.42f, 1, 1});
  auto* band = Model("band", Primitives::Box({14.8f, 0.6f, 2 * reach + 0.4f}), look::kAwning, head);
  band->transform().SetLocalPosition({0, -bodyHeight * 0.5f + 0.3f, 0});

  const std::vector<Vector2> knob = {{0.0f, -0.1f}, {0.42f, -0.1f}, {0.42f, 0.25f}, {0.42f, 0.25f},
                                     {0.3f, 0.5f},  {0.34f, 1.5f},  {0.62f, 2.1f},  {0.78f, 2.6f},
                                     {0.72f, 3.0f}, {0.45f, 3.3f},  {0.0f, 3.38f}};
  auto knobMesh = Primitives::Lathe(knob, 28, "tapHandle");
  auto mountMesh = Primitives::Sphere(0.8f, 28, 14);
  d.taps.clear();
  for (int i = 0; i < CreamDispenser::kTapCount; ++i) {
    const float x = -4.6f + 4.6f * static_cast<float>(i);
    // A flattened boss on the head's face that each handle turns in.
    auto* mount = Model("mount" + std::to_string(i), mountMesh, look::kAwning, head);
    mount->transform().SetPosition({x, underside + 1.2f, -reach - 0.1f});
    mount->transform().SetLocalScale({1, 1, 0.6f});
    // The pivot turns when the tap opens; its child 0 carries the renderer the tap colour goes on.
    auto* pivot = GameObject::Create("tap" + std::to_string(i), head);
    pivot->transform().SetPosition({x, underside + 1.2f, -reach - 0.7f});
    Model("handle", knobMesh, Color::white(), pivot);
    d.taps.push_back(pivot);
  }
}

// Templates stay inactive; the dispenser's copies are what play.
GameObject* CreateParticleTemplate() {
  auto* particle = GameObject::Create("creamParticle");
  particle->AddComponent<CreamParticle>();
  particle->SetActive(false);
  return particle;
}

GameObject* CreateStrandTemplate() {
  auto* strand = GameObject::Create("creamStrand");
  strand->AddComponent<MeshFilter>();
  strand->AddComponent<MeshRenderer>();
  // Toppings strewn over the cream cast their rays against the tube as it is drawn.
  strand->AddComponent<MeshCollider>();
  auto* skin = strand->AddComponent<CreamSkin>();
  skin->sides = kStrandSkinSides;
  skin->updateFrequency = 10;
  skin->longitudinalResolution = kStrandSkinResolution;
  skin->capHead = true;
  skin->capTail = true;
  strand->SetActive(false);
  return strand;
}

void BuildCreamTemplates(CreamDispenser& d) {
  d.creamParticlePrefab = CreateParticleTemplate();
  d.creamStrandPrefab = CreateStrandTemplate();
  d.flavorMat = std::make_shared<Material>(Shader::Get(ShaderKind::Cream));
  d.flavorMat->name = "cream";
}

CreamMachine* WireCreamParts(CreamDispenser& d) {
  auto* renderer = GameObject::Create("creamRenderer")->AddComponent<CreamRenderer>();
  renderer->dispenser = &d;
  d.creamRenderer = renderer;
  auto* machine = GameObject::Create("creamMachine")->AddComponent<CreamMachine>();
  machine->dispenser = &d;
  d.creamMachineScript = machine;
  return machine;
}

}  // namespace ss

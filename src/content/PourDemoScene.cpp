// "pour-demo": the cream simulation on its own. A wafer cone on the counter, the
// dispenser above it with three tap models and three pour buttons, the controller set up
// directly with the first designed level (no save store, no panels). Its report gives
// the strands, the poured amounts, the machine's state and every skin's mesh size.
#include "content/DevScenes.h"

#include <nlohmann/json.hpp>

#include "content/ConfigLoader.h"
#include "content/PourDemoDriver.h"
#include "core/CreamDispenser.h"
#include "core/CreamMachine.h"
#include "core/CreamParticle.h"
#include "core/CreamRenderer.h"
#include "core/cone.h"
#include "core/gameManager.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/RunReport.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "skin/CreamSkin.h"

namespace ss {
namespace {

// Scene layout, world units: the cone's rim is at y = 0 and the cream starts on it. The
// scene is large enough that the tightest turns of the stack still bend gently compared
// with the skin's unit joint arcs.
constexpr float kConeRimRadius = 4.0f;
constexpr float kConeDepth = 10.4f;
constexpr float kDispenserY = 0.2f;
constexpr float kTapPivotY = 13.2f;

GameObject* Model(const char* name, MeshPtr mesh, Color color, GameObject* parent = nullptr,
                  ShaderKind shader = ShaderKind::Standard) {
  auto* obj = GameObject::Create(name, parent);
  obj->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
  auto mat = std::make_shared<Material>(Shader::Get(shader));
  mat->SetColor(color);
  obj->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
  return obj;
}

// A wafer cone: pointed below, a rolled lip at the rim, a shallow well for the cream.
GameObject* BuildCone() {
  std::vector<Vector2> profile = {
      {0.0f, -kConeDepth},          {kConeRimRadius * 0.97f, -0.06f}, {kConeRimRadius * 1.06f, 0.0f},
      {kConeRimRadius * 1.08f, 0.12f}, {kConeRimRadius * 0.98f, 0.16f}, {kConeRimRadius * 0.90f, 0.08f},
      {0.0f, 0.02f},
  };
  auto* obj = Model("cone", Primitives::Lathe(profile, 48, "cone"), Color::Hex("E3B778"));
  auto* base = GameObject::Create("base", obj);
  base->transform().SetLocalPosition({0, -kConeDepth, 0});
  auto* c = obj->AddComponent<cone>();
  c->baseT = base;
  return obj;
}

GameObject* BuildShop() {
  auto* shop = GameObject::Create("shop");
  auto* top = Model("counterTop", Primitives::Box({60, 1.2f, 16}), Color::Hex("FFFFFF"), shop);
  top->transform().SetPosition({0, -kConeDepth - 0.6f, 4.8f});
  auto* front = Model("counterFront", Primitives::Box({60, 14, 0.8f}), Color::Hex("A8E6CF"), shop);
  front->transform().SetPosition({0, -kConeDepth - 7.2f, -3.2f});
  // The cone stands in a small holder so it does not balance on its tip.
  auto* holder = Model("holder", Primitives::Cylinder(1.7f, 2.8f, 32), Color::Hex("FF8FA3"), shop);
  holder->transform().SetPosition({0, -kConeDepth + 1.2f, 0});
  return shop;
}

struct Dispenser {
  CreamDispenser* dispenser;
  std::vector<Ref<GameObject>> tapModels;
};

// The dispenser's own two children are the circling tap and the machine head; strand
// objects follow them.
Dispenser BuildDispenser(const DispenserTuning& tuning) {
  auto* obj = GameObject::Create("dispenser");
  obj->transform().SetPosition({0, kDispenserY, 0});
  auto* d = obj->AddComponent<CreamDispenser>();
  d->height = tuning.height;
  d->thickness = tuning.thickness;
  d->rotationSpeed = tuning.rotationSpeed;
  d->pourGravity = tuning.pourGravity;
  d->pourInitialSpeed = tuning.pourInitialSpeed;
  d->armRadius = tuning.armRadius;
  d->allowRotation = tuning.allowRotation;

  std::vector<Vector2> nozzle = {{0.0f, -0.08f}, {0.28f, 0.0f}, {0.64f, 0.9f}, {0.64f, 2.0f}, {0.0f, 2.0f}};
  auto* tap = Model("creamTap", Primitives::Lathe(nozzle, 24, "nozzle"), Color::Hex("FFF0F5"), obj);
  d->creamTap = tap;

  auto* head = Model("head", Primitives::Box({13.2f, 3.2f, 5.2f}), Color::Hex("FF8FA3"), obj);
  head->transform().SetPosition({0, kTapPivotY + 1.8f, 3.6f});
  Dispenser out{d, {}};
  for (int i = 0; i < 3; ++i) {
    auto* pivot = GameObject::Create("tap" + std::to_string(i), head);
    pivot->transform().SetPosition({-4.2f + 4.2f * i, kTapPivotY, 2.2f});
    auto* body = Model("body", Primitives::Capsule(0.68f, 2.8f, 20, 6), Color::white(), pivot);
    body->transform().SetLocalPosition({0, -1.0f, 0});
    out.tapModels.push_back(pivot);
  }
  return out;
}

GameObject* BuildTemplates(CreamDispenser* d) {
  // Templates stay inactive; the dispenser's copies are what play.
  auto* particle = GameObject::Create("creamParticle");
  particle->AddComponent<CreamParticle>();
  particle->SetActive(false);
  d->creamParticlePrefab = particle;

  auto* strand = GameObject::Create("creamStrand");
  strand->AddComponent<MeshFilter>();
  strand->AddComponent<MeshRenderer>();
  auto* skin = strand->AddComponent<CreamSkin>();
  skin->sides = 14;
  skin->updateFrequency = 10;
  skin->longitudinalResolution = 0.05f;
  skin->capHead = true;
  skin->capTail = true;
  strand->SetActive(false);
  d->creamStrandPrefab = strand;

  d->flavorMat = std::make_shared<Material>(Shader::Get(ShaderKind::Cream));
  d->flavorMat->name = "cream";
  return strand;
}

GameObject* UiNode(const std::string& name, GameObject* parent, Vector2 size) {
  auto* obj = GameObject::Create(name, parent);
  obj->AddComponent<RectTransform>()->SetSize(size);
  return obj;
}

// The pour-button bar: three slots, each a round button (tapBtns[i], its image at child 0)
// with the flavour name under it (child 1 of the slot).
std::vector<Ref<GameObject>> BuildButtons(PourDemoDriver* driver) {
  auto* canvasObj = GameObject::Create("canvas");
  canvasObj->AddComponent<RectTransform>();
  canvasObj->AddComponent<Canvas>();
  auto* bar = UiNode("pourBar", canvasObj, {1080, 420});
  auto* barRect = bar->GetComponent<RectTransform>();
  barRect->SetAnchor({0.5f, 0});
  barRect->pivot = {0.5f, 0};
  barRect->SetAnchoredPosition({0, 60});
  std::vector<Ref<GameObject>> buttons;
  for (int i = 0; i < 3; ++i) {
    auto* slot = UiNode("slot" + std::to_string(i), bar, {300, 380});
    slot->GetComponent<RectTransform>()->SetAnchoredPosition({-330.0f + 330.0f * i, 0});
    auto* btn = UiNode("pourBtn" + std::to_string(i), slot, {260, 260});
    // Resting height: the dispenser sinks a pressed button to 0 and raises it back to this.
    btn->GetComponent<RectTransform>()->SetAnchoredPosition({0, CreamDispenser::kButtonUpHeight});
    auto* button = btn->AddComponent<Button>();
    Ref<PourDemoDriver> drv = driver;
    button->onPress.AddListener([drv, i] {
      if (drv) drv->Press(i);
    });
    button->onRelease.AddListener([drv, i] {
      if (drv) drv->Release(i);
    });
    auto* img = UiNode("image", btn, {260, 260})->AddComponent<Image>();
    img->shape = ImageShape::Circle;
    img->shadowColor = Color(0, 0, 0, 0.2f);
    auto* label = UiNode("name", slot, {300, 70})->AddComponent<Label>();
    label->gameObject()->GetComponent<RectTransform>()->SetAnchoredPosition({0, -150});
    label->fontSize = 48;
    label->SetColor(Color::Hex("5D4037"));
    buttons.push_back(btn);
  }
  return buttons;
}

void BuildPourDemo() {
  auto flavors = ConfigLoader::LoadFlavors();
  auto levels = ConfigLoader::LoadLevels();
  auto shapes = ConfigLoader::LoadIceCreams();
  if (!flavors || !levels || !shapes || levels->levelData.empty()) {
    Log::Error("pour-demo: the designer data in config/ could not be loaded; nothing to pour");
    return;
  }
  DispenserTuning tuning = ConfigLoader::LoadDispenser();
  const levelData& level = levels->levelData[0];

  RenderSettings::ambientLight = Color::Hex("8A93B0");
  RenderSettings::fog = false;
  auto* camObj = GameObject::Create("mainCamera");
  camObj->SetTag("MainCamera");
  auto* cam = camObj->AddComponent<Camera>();
  cam->fieldOfView = 38;
  cam->backgroundColor = Color::Hex("FFD9E6");
  camObj->transform().SetPosition({0, 15.0f, -47.9f});
  camObj->transform().SetEulerAngles({20, 0, 0});
  auto* lightObj = GameObject::Create("keyLight");
  lightObj->AddComponent<Light>()->color = Color::Hex("FFF2E0");
  lightObj->transform().SetEulerAngles({42, 35, 0});

  BuildShop();
  BuildCone();
  Dispenser built = BuildDispenser(tuning);
  CreamDispenser* d = built.dispenser;
  d->_flavorConfig = flavors;
  d->taps = built.tapModels;
  BuildTemplates(d);

  auto* renderer = GameObject::Create("creamRenderer")->AddComponent<CreamRenderer>();
  renderer->dispenser = d;
  d->creamRenderer = renderer;
  auto* machine = GameObject::Create("creamMachine")->AddComponent<CreamMachine>();
  machine->dispenser = d;
  machine->stackRadii = shapes->iceCreamData[static_cast<std::size_t>(level.iceCreamType)].stackRadii;
  d->creamMachineScript = machine;

  // The controller with the level's fields set directly (no save store in this scene).
  auto* managerObj = GameObject::Create("gameManager");
  managerObj->SetTag("manager");
  auto* gm = managerObj->AddComponent<gameManager>();
  gameManager::Instance = gm;
  gm->_levelConfig = levels;
  gm->_iceCreamConfig = shapes;
  gm->level = gm->tempLevel = 1;
  gm->levelId = 0;
  gm->isChinese = true;
  gm->Targets = level.flavorTargets;
  gm->curTargets.assign(gm->Targets->size(), 0);
  for (int t : *gm->Targets) gm->maxXp += t;
  gm->dispenerScript = d;

  auto* driver = GameObject::Create("pourDemo")->AddComponent<PourDemoDriver>();
  driver->dispenser = d;
  driver->machine = machine;
  driver->autoplay = LaunchOptions::Current().autoplayLevels > 0;
  d->tapBtns = BuildButtons(driver);

  Ref<CreamDispenser> dref = d;
  Ref<CreamMachine> mref = machine;
  Ref<gameManager> gref = gm;
  RunReport::SetProvider("pour", [dref, mref, gref] {
    nlohmann::json j;
    CreamDispenser* disp = dref.get();
    if (!disp) return j;
    j["strands"] = disp->strands.size();
    nlohmann::json perStrand = nlohmann::json::array();
    for (auto& s : disp->strands) perStrand.push_back(s->Particles.size());
    j["particlesPerStrand"] = perStrand;
    if (gref) j["curTargets"] = gref->curTargets;
    j["dispenserRotations"] = disp->dispenserRotations;
    j["armRadius"] = disp->armRadius;
    j["height"] = disp->height;
    j["iceCreamCompleted"] = mref && mref->iceCreamCompleted;
    j["stackRadii"] = mref ? *mref->stackRadii : std::vector<float>{};
    nlohmann::json skins = nlohmann::json::array();
    if (CreamRenderer* r = disp->creamRenderer.get()) {
      for (auto& ref : r->creamSkins) {
        nlohmann::json s;
        CreamSkin* skin = ref.get();
        auto* filter = skin ? skin->gameObject()->GetComponent<MeshFilter>() : nullptr;
        const MeshPtr& mesh = filter ? filter->sharedMesh() : MeshPtr();
        s["vertices"] = mesh ? mesh->vertexCount() : 0;
        s["indices"] = mesh && mesh->subMeshCount() > 0 ? mesh->GetIndices(0).size() : 0;
        skins.push_back(s);
      }
    }
    j["skins"] = skins;
    return j;
  });
}

}  // namespace

void RegisterPourDemoScene() { SceneManager::Register("pour-demo", BuildPourDemo); }

}  // namespace ss

// "pour-demo": the cream simulation on its own. A wafer cone on the counter, the
// dispenser above it with three tap models and three pour buttons, the controller set up
// directly with the first designed level (no save store, no panels). Its report gives
// the strands, the poured amounts, the machine's state and every skin's mesh size.
#include <nlohmann/json.hpp>

#include "content/ConeModel.h"
#include "content/ConfigLoader.h"
#include "content/DevScenes.h"
#include "content/DispenserBuilder.h"
#include "content/GameWorld.h"
#include "content/MeshRecordingWiring.h"
#include "content/PourDemoDriver.h"
#include "core/CreamDispenser.h"
#include "core/CreamMachine.h"
#include "core/CreamRenderer.h"
#include "core/cone.h"
#include "core/gameManager.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/RunReport.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Primitives.h"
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

using gameworld::Model;

// The classic tan wafer cone; its base child marks the tip for whatever holds the cone.
GameObject* BuildCone() {
  WaferConeStyle style;
  style.rimRadius = kConeRimRadius;
  style.depth = kConeDepth;
  auto* obj = BuildWaferCone("cone", style);
  auto* base = GameObject::Create("base", obj);
  base->transform().SetLocalPosition({0, -kConeDepth, 0});
  auto* c = obj->AddComponent<cone>();
  c->baseT = base;
  return obj;
}

GameObject* BuildShop() {
  auto* shop = GameObject::Create("shop");
  auto* top = Model("counterTop", Primitives::Box({80, 1.2f, 16}), Color::Hex("FFFFFF"), shop);
  top->transform().SetPosition({0, -kConeDepth - 0.6f, 4.8f});
  auto* front = Model("counterFront", Primitives::Box({80, 14, 0.8f}), Color::Hex("A8E6CF"), shop);
  front->transform().SetPosition({0, -kConeDepth - 7.2f, -3.2f});
  // A white lip along the counter's edge separates the top from the front.
  auto* edge = Model("counterEdge", Primitives::Box({80, 0.5f, 1.0f}), Color::Hex("FFFFFF"), shop);
  edge->transform().SetPosition({0, -kConeDepth - 0.35f, -3.3f});
  gameworld::BuildConeStand(shop);
  return shop;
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
  // Checked as a whole: every index below points into its list.
  DesignerDataResult loaded = ConfigLoader::LoadDesignerData();
  if (!loaded.ok()) {
    // Seam: the level flow shows loaded.Message() to the player instead of an empty scene.
    Log::Error("pour-demo: the designer data in config/ are refused; nothing to pour");
    return;
  }
  const std::shared_ptr<flavorConfig>& flavors = loaded.data().flavors;
  const std::shared_ptr<levelConfig>& levels = loaded.data().levels;
  const std::shared_ptr<iceCreamConfig>& shapes = loaded.data().shapes;
  const DispenserTuning& tuning = loaded.data().dispenser;
  const levelData& level = levels->levelData[0];

  auto* camObj = GameObject::Create("mainCamera");
  camObj->SetTag("MainCamera");
  auto* cam = camObj->AddComponent<Camera>();
  cam->fieldOfView = 38;
  cam->backgroundColor = Color::Hex("FFF5E1");
  // Pitched down 20°, far enough back that the machine's head and the cone's foot both
  // show above the pour buttons.
  camObj->transform().SetPosition({0, 19.3f, -53.6f});
  camObj->transform().SetEulerAngles({20, 0, 0});
  gameworld::BuildKeyLight();

  gameworld::BuildSkyQuad("backdrop", camObj->transform(), cam->fieldOfView, 400);
  BuildShop();
  BuildCone();
  // The game's machine: its head hides the circling tap, its three handles are the taps.
  CreamDispenser* d = CreateTunedDispenser(tuning, kDispenserY);
  BuildDispenserHead(*d, kDispenserY);
  d->_flavorConfig = flavors;
  BuildCreamTemplates(*d);
  CreamMachine* machine = WireCreamParts(*d);
  machine->stackRadii = shapes->iceCreamData[static_cast<std::size_t>(level.iceCreamType)].stackRadii;

  // The controller with the level's fields set directly (no save store in this scene).
  auto* managerObj = GameObject::Create("gameManager");
  managerObj->SetTag("manager");
  auto* gm = managerObj->AddComponent<gameManager>();
  gameManager::Instance = gm;
  WireMeshRecording(*gm);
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

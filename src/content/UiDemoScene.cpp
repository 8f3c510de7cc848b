// "ui-demo": the screen-space UI over a lit 3D scene. A wafer cone with a scoop turns
// under the main camera on the pastel sky; a second camera films a scoop into a render
// target that the UI shows live in a rounded frame. On the canvas: the level panel with
// a Chinese and an English label and a progress bar filling from 0 to 1, a tip card
// fading in and out (an opacity group), a countdown ring, a haptics toggle, and the
// collect button, which changes the level label and pulses it.
//
// Every change of the level label is logged as "ui-demo label: <text>" and kept in the
// probe "ui-demo.label"; the probe "ui-demo.button" holds the collect button's rectangle
// in reference pixels ("x,y,width,height"), so the browser test knows where to click, and
// "ui-demo.panel" the level panel's, whose plain middle the test checks is solid.
#include <cmath>
#include <string>

#include "content/DevScenes.h"
#include "platform/app/Probe.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTarget.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTweens.h"

namespace ss {
namespace {

// The studio the second camera films sits far from the main scene, on its own layer.
constexpr int kStudioLayer = 8;
const Vector3 kStudio{100, 0, 0};

// Palette of the game's look.
const Color kSky = Color::Hex("FFD9E6");
const Color kCream = Color::Hex("FFF5E1");
const Color kTextOnLight = Color::Hex("5D4037");
const Color kPrimary = Color::Hex("FF6F61");
const Color kSecondary = Color::Hex("4FC3F7");
const Color kMoney = Color::Hex("FFC93C");
const Color kAwning = Color::Hex("FF8FA3");
const Color kShadow = Color(0, 0, 0, 0.12f);

GameObject* Model(const char* name, MeshPtr mesh, Color color, Vector3 position, int layer = 0) {
  auto* obj = GameObject::Create(name);
  obj->transform().SetPosition(position);
  obj->SetLayer(layer);
  obj->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
  auto material = std::make_shared<Material>(Shader::Get(ShaderKind::Standard));
  material->SetColor(color);
  obj->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
  return obj;
}

// A wafer cone: pointed below, a rolled lip at the rim.
MeshPtr ConeMesh() {
  return Primitives::Lathe({{0.0f, -2.6f}, {0.95f, -0.05f}, {1.05f, 0.0f}, {1.08f, 0.1f}, {0.96f, 0.14f},
                            {0.0f, 0.14f}},
                           48, "cone");
}

// Keeps the cone turning and owns the collect button's effect on the level label.
class UiDemoDriver final : public Component {
  SS_COMPONENT(UiDemoDriver)

 public:
  Ref<GameObject> turntable;
  Ref<Label> levelLabel;
  Ref<Image> ring;
  Ref<Button> collectButton;
  Ref<Image> levelPanel;
  int level = 12;

  void Collect() {
    ++level;
    SetLevelText();
    // The counters' pulse: back to size at once, then a punch of 0.2 on each axis.
    Transform& t = levelLabel->transform();
    Tweens::Kill(levelLabel->gameObject());
    t.SetLocalScale(Vector3::one());
    Tweens::PunchScale(t, Vector3(0.2f, 0.2f, 0.2f), 0.5f, 10, 1.0f);
  }
  void SetLevelText() {
    std::string text = "关卡 " + std::to_string(level);
    if (text == levelLabel->text()) return;
    levelLabel->SetText(text);
    Log::Info("ui-demo label: " + text);
    Probe::Set("ui-demo.label", text);
  }

 protected:
  void Update() override {
    if (GameObject* t = turntable.get()) t->transform().Rotate({0, 40 * Time::deltaTime(), 0});
    // The countdown ring runs down over four seconds and starts again.
    if (Image* r = ring.get()) {
      const double period = 4.0;
      const double left = period - std::fmod(Time::time(), period);
      r->SetFillAmount(static_cast<float>(left / period));
    }
    // Where the button and the panel were last drawn (the window may have been resized
    // since the start): a test presses the one and looks at the other's plain middle.
    if (Button* b = collectButton.get()) ShowBounds("ui-demo.button", *b, shownButton_);
    if (Image* p = levelPanel.get()) ShowBounds("ui-demo.panel", *p, shownPanel_);
  }

 private:
  static std::string Number(float v) { return std::to_string(static_cast<int>(std::lround(v))); }
  static void ShowBounds(const char* probe, Component& c, Rect& shown) {
    RectTransform* rt = RectOf(c.gameObject());
    if (!rt || !rt->canvas()) return;
    const Rect r = UiSystem::Get().ReferenceBounds(*rt);
    if (r == shown) return;
    shown = r;
    Probe::Set(probe, Number(r.x) + "," + Number(r.y) + "," + Number(r.width) + "," + Number(r.height));
  }
  Rect shownButton_;
  Rect shownPanel_;
};

void BuildWorld() {
  RenderSettings::Get().ambientLight = Color(0.62f, 0.66f, 0.78f, 1);  // cool fill
  RenderSettings::Get().fog = false;

  auto* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->transform().SetPosition({0, 4.6f, -14.5f});
  cameraObject->transform().SetEulerAngles({20, 0, 0});
  Camera* camera = cameraObject->AddComponent<Camera>();
  camera->backgroundColor = kSky;
  camera->fieldOfView = 38;
  camera->cullingMask = ~(1u << kStudioLayer);

  // Warm key light from the upper left.
  auto* lightObject = GameObject::Create("Key Light");
  lightObject->transform().SetRotation(Quaternion::LookRotation(Vector3(0.6f, -0.7f, 0.5f)));
  Light* light = lightObject->AddComponent<Light>();
  light->color = Color::Hex("FFF1DC");
  light->intensity = 1.05f;

  auto* turntable = GameObject::Create("turntable");
  turntable->transform().SetPosition({0, -0.2f, 0});
  GameObject* cone = Model("cone", ConeMesh(), Color::Hex("E8B46C"), {});
  cone->transform().SetParent(&turntable->transform(), false);
  GameObject* scoop = Model("scoop", Primitives::Sphere(1.05f, 32, 20), Color::Hex("FF9EB5"), {0, 0.75f, 0});
  scoop->transform().SetParent(&turntable->transform(), false);
  GameObject* top = Model("top", Primitives::Sphere(0.7f, 32, 20), Color::Hex("FFF3D6"), {0.05f, 1.75f, 0.05f});
  top->transform().SetParent(&turntable->transform(), false);
  GameObject* counter = Model("counter", Primitives::Box({14, 0.8f, 5}), Color::Hex("A8E6CF"), {0, -3.3f, 1.2f});
  (void)counter;

  // The studio: a matcha scoop on a plate, filmed into a render target.
  auto studioTarget = RenderTarget::Create(320, 320);
  auto* studioCamera = GameObject::Create("Studio Camera");
  studioCamera->transform().SetPosition(kStudio + Vector3(0, 0.6f, -3.6f));
  studioCamera->transform().SetEulerAngles({10, 0, 0});
  Camera* studio = studioCamera->AddComponent<Camera>();
  studio->backgroundColor = kCream;
  studio->cullingMask = 1u << kStudioLayer;
  studio->targetTexture = studioTarget;
  studio->depth = -1;  // drawn before the main camera, so the UI shows this frame's picture
  Model("studio scoop", Primitives::Sphere(0.8f, 32, 20), Color::Hex("B5D99C"), kStudio + Vector3(0, 0.5f, 0),
        kStudioLayer);
  Model("studio plate", Primitives::Cylinder(1.3f, 0.12f, 40), Color::Hex("FFFFFF"), kStudio + Vector3(0, -0.35f, 0),
        kStudioLayer);

  // UI.
  Canvas* canvas = ui::CreateCanvas("Canvas");
  GameObject* root = canvas->gameObject();

  // Level panel across the top: Chinese level label, English subtitle, progress bar.
  Image* panel = ui::CreateImage("level panel", root, Color::white(), {1000, 300}, {0, -40},
                                 ImageShape::RoundedRect, 48);
  RectTransform* panelRect = RectOf(panel->gameObject());
  panelRect->SetAnchor({0.5f, 1});
  panelRect->pivot = {0.5f, 1};
  panel->shadowColor = kShadow;
  panel->shadowOffset = {0, -12};
  panel->shadowSoftness = 24;
  // Both labels share the panel's left inset; the level label pulses about its own centre.
  Label* level = ui::CreateLabel("level", panel->gameObject(), "", 76, kTextOnLight, {300, 100}, {-300, 72});
  level->align = TextAlign::MiddleLeft;
  Label* english = ui::CreateLabel("subtitle", panel->gameObject(), "Soft-serve studio", 40,
                                   kTextOnLight.WithAlpha(0.7f), {400, 60}, {-250, 2});
  english->align = TextAlign::MiddleLeft;
  Label* money = nullptr;
  {
    Image* pill = ui::CreateImage("money pill", panel->gameObject(), kMoney, {260, 84}, {300, 60},
                                  ImageShape::RoundedRect, 42);
    ui::CreateImage("coin", pill->gameObject(), Color::Hex("FFE08A"), {56, 56}, {-88, 0}, ImageShape::Circle);
    money = ui::CreateLabel("money", pill->gameObject(), "1,250", 44, Color::white(), {160, 84}, {30, 0});
    money->shadowColor = Color::Hex("00000033");
  }
  (void)money;
  Image* track = ui::CreateImage("progress track", panel->gameObject(), Color::Hex("FFF0F5"), {900, 40}, {0, -90},
                                 ImageShape::RoundedRect, 20);
  Image* fill = ui::CreateImage("progress fill", track->gameObject(), kAwning, {900, 40}, {}, ImageShape::RoundedRect,
                                20);
  fill->fillMethod = FillMethod::Horizontal;
  fill->SetFillAmount(0);
  Tweens::FillTo(*fill, 1.0f, 2.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
  for (int i = 0; i < 3; ++i) {
    // Star slots at 25 / 50 / 75 % of the bar.
    ui::CreateImage("star slot", track->gameObject(), kMoney, {44, 44}, {-450 + 900 * 0.25f * (i + 1), 0},
                    ImageShape::Circle)
        ->shadowColor = kShadow;
  }

  // Target picture in a rounded frame, top right: the studio camera, live.
  Image* frame = ui::CreateImage("target frame", root, Color::white(), {300, 300}, {-60, -400},
                                 ImageShape::RoundedRect, 40);
  RectTransform* frameRect = RectOf(frame->gameObject());
  frameRect->SetAnchor({1, 1});
  frameRect->pivot = {1, 1};
  frame->shadowColor = kShadow;
  Image* picture = ui::CreateImage("target picture", frame->gameObject(), Color::white(), {268, 268}, {},
                                   ImageShape::RoundedRect, 28);
  picture->target = studioTarget;
  ui::CreateLabel("target caption", frame->gameObject(), "目标", 36, kTextOnLight, {200, 50}, {0, -185});

  // Countdown ring and haptics toggle, top left under the panel.
  Image* ringBack = ui::CreateImage("ring back", root, Color::white(), {150, 150}, {60, -400},
                                    ImageShape::Circle);
  RectTransform* ringRect = RectOf(ringBack->gameObject());
  ringRect->SetAnchor({0, 1});
  ringRect->pivot = {0, 1};
  ringBack->shadowColor = kShadow;
  Image* ring = ui::CreateImage("ring", ringBack->gameObject(), kSecondary, {124, 124}, {}, ImageShape::Circle);
  ring->fillMethod = FillMethod::Radial360;
  ring->fillOrigin = FillOrigin::Top;
  ui::CreateImage("ring hole", ringBack->gameObject(), Color::white(), {84, 84}, {}, ImageShape::Circle);
  ui::CreateLabel("ring text", ringBack->gameObject(), "4", 40, kTextOnLight, {84, 84});

  Image* toggleBack = ui::CreateImage("haptics", root, Color::white(), {150, 150}, {60, -580},
                                      ImageShape::Circle);
  RectTransform* toggleRect = RectOf(toggleBack->gameObject());
  toggleRect->SetAnchor({0, 1});
  toggleRect->pivot = {0, 1};
  toggleBack->shadowColor = kShadow;
  Toggle* haptics = toggleBack->gameObject()->AddComponent<Toggle>();
  Image* check = ui::CreateImage("on", toggleBack->gameObject(), kSecondary, {110, 110}, {}, ImageShape::Circle);
  ui::CreateLabel("label", check->gameObject(), "震动", 34, Color::white(), {110, 110});
  haptics->checkmark = check->gameObject();
  haptics->SetIsOn(true, false);

  // A tip card fading in and out.
  Image* tip = ui::CreateImage("tip", root, Color::white().WithAlpha(0.92f), {640, 110}, {0, 420},
                               ImageShape::RoundedRect, 60);
  RectTransform* tipRect = RectOf(tip->gameObject());
  tipRect->SetAnchor({0.5f, 0});
  tipRect->pivot = {0.5f, 0};
  tip->shadowColor = kShadow;
  OpacityGroup* tipGroup = tip->gameObject()->AddComponent<OpacityGroup>();
  tipGroup->blocksRaycasts = false;  // a hint never stops a press
  Label* tipText = ui::CreateLabel("tip text", tip->gameObject(), "点击按钮 <color=#FF6F61>领取</color> 奖励", 44,
                                   kTextOnLight, {600, 120});
  (void)tipText;
  tipGroup->alpha = 0.25f;
  Tweens::FadeTo(*tipGroup, 1.0f, 1.0f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);

  // The collect button, bottom centre, and a secondary one beside the toggle's column.
  Button* collect = ui::CreateButton("collect", root, "领取", kPrimary, {560, 170}, {0, 200}, 64);
  RectTransform* collectRect = RectOf(collect->gameObject());
  collectRect->SetAnchor({0.5f, 0});
  collectRect->pivot = {0.5f, 0};
  Button* triple = ui::CreateButton("triple", root, "三倍领取", kSecondary, {400, 120}, {0, 60}, 44);
  RectTransform* tripleRect = RectOf(triple->gameObject());
  tripleRect->SetAnchor({0.5f, 0});
  tripleRect->pivot = {0.5f, 0};
  triple->SetInteractable(false);  // shows the disabled look: no video ready

  auto* driverObject = GameObject::Create("ui-demo");
  auto* driver = driverObject->AddComponent<UiDemoDriver>();
  driver->turntable = turntable;
  driver->levelLabel = level;
  driver->ring = ring;
  driver->collectButton = collect;
  driver->levelPanel = panel;
  driver->SetLevelText();
  Ref<UiDemoDriver> driverRef(driver);
  collect->onClick.AddListener([driverRef] {
    if (UiDemoDriver* d = driverRef.get()) d->Collect();
  });
}

}  // namespace

void RegisterUiDemoScene() { SceneManager::Register("ui-demo", BuildWorld); }

}  // namespace ss

// The service panels and buttons of the game scene:
//   "ExitPanel"   the exit confirmation, a resource copied on the back key (ExitPanelUI)
//   serviceLinks  the agreement, privacy and feedback links under the pour buttons of the
//                 home screen (BtnManager, FeedbackBtn), and the feedback popup (FeedBack)
//   G_GengDuoJingCai  the column's more-games button opens the publisher's page
//   the level pill  a hidden ten-tap button (MultiClickButton, ZTDebugDialog): the
//                 publisher's debug dialog and the developers' colour panel
//   devPanel      the colour panel (dev), open at start with --dev-panels
#include <string>

#include "content/GameLook.h"
#include "content/GameScene.h"
#include "core/gameManager.h"
#include "platform/app/LaunchOptions.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/UiBuild.h"
#include "ui/BtnManager.h"
#include "ui/ExitPanelUI.h"
#include "ui/FeedBack.h"
#include "ui/FeedbackBtn.h"
#include "ui/MultiClickButton.h"
#include "ui/ZTDebugDialog.h"
#include "ui/dev.h"

namespace ss {
namespace {

using gameui::Place;

// Over the toasts and the counters: the question is the only thing to answer.
constexpr int kExitCanvasOrder = look::kEffectsCanvasOrder + 10;
// Four pickers in a row along the bottom, so the counter and the frame stay in view.
constexpr float kPickerSize = 186;

GameObject* BuildExitPanel() {
  Canvas* canvas = ui::CreateCanvas("ExitPanel", kExitCanvasOrder);
  GameObject* root = canvas->gameObject();
  // Inactive before anything wakes: each copy wires its own buttons.
  root->SetActive(false);
  GameObject* popup = gameui::Popup("exitPopup", root, IconSet::Get(), "退出游戏", {860, 620});
  GameObject* content = gameui::PopupContent(popup);
  gameui::TextOnLight("question", content, "确定要退出游戏吗？", 46, {760, 120}, {0, 90});
  Button* yes = gameui::PillButton("btnYes", content, look::kSecondary, {330, 120}, "退出", 44);
  RectOf(yes->gameObject())->SetAnchoredPosition({-180, -110});
  Button* no = gameui::PillButton("btnNo", content, look::kPrimary, {330, 120}, "继续游戏", 44);
  RectOf(no->gameObject())->SetAnchoredPosition({180, -110});
  // The popup's own close only fades it; here it is the panel's Btn_Close.
  Button* close = popup->transform().Find("card/close")->gameObject().GetComponent<Button>();
  close->onClick.RemoveAllListeners();
  popup->SetActive(true);
  auto* panel = root->AddComponent<ExitPanelUI>();
  panel->btnYes = yes;
  panel->btnNo = no;
  panel->btnClose = close;
  return root;
}

Button* Link(const std::string& name, GameObject* parent, const std::string& text, float x) {
  Label* label = gameui::TextOnLight(name, parent, text, 30, {180, 60}, {x, 0});
  label->color = look::kTextOnLight.WithAlpha(0.75f);
  // The label's box takes the press.
  label->raycastTarget = true;
  return label->gameObject()->AddComponent<Button>();
}

void BuildServiceLinks(GameScene& scene, BtnManager* services) {
  GameObject* menu = scene.gm.menuPanel.get();
  if (!menu) return;
  RectTransform* row = ui::CreateRect("serviceLinks", menu, {620, 60});
  Place(row->gameObject(), {0.5f, 0}, {0, 14});
  Ref<BtnManager> svc = services;
  Link("agreementBtn", row->gameObject(), "用户协议", -210)->onClick.AddListener([svc] {
    if (BtnManager* s = svc.get()) s->OnClickAgreeMent();
  });
  Link("privacyBtn", row->gameObject(), "隐私政策", 0)->onClick.AddListener([svc] {
    if (BtnManager* s = svc.get()) s->BtnPrivacy();
  });

  GameObject* popup = gameui::Popup("feedbackPanel", scene.canvas, scene.icons, "意见反馈", {860, 620});
  Label* info = gameui::TextOnLight("info", gameui::PopupContent(popup), "", 38, {760, 420});
  auto* feedback = popup->AddComponent<FeedBack>();
  feedback->info = info;
  Button* button = Link("feedbackBtn", row->gameObject(), "意见反馈", 210);
  // The mini video is drawn over the game's screens: it goes while the popup is open and
  // comes back with its close when the controller allows it.
  Ref<GameObject> panel = popup;
  Ref<gameManager> gm = &scene.gm;
  button->onClick.AddListener([panel, gm] {
    gameui::Open(panel.get());
    if (gameManager* m = gm.get()) m->HideMiniVideo();
  });
  if (Transform* close = popup->transform().Find("card/close"))
    close->gameObject().GetComponent<Button>()->onClick.AddListener([gm] {
      gameManager* m = gm.get();
      if (m && m->CheckShowMiniVideo()) m->ShowMiniVideo();
    });
  // Hides itself when there is no contact text.
  button->gameObject()->AddComponent<FeedbackBtn>();

  if (GameObject* more = scene.gm.G_GengDuoJingCai.get())
    if (auto* b = more->GetComponent<Button>()) b->onClick.AddListener([svc] {
        if (BtnManager* s = svc.get()) s->OnClickGengDuoJingCai();
      });
}

ColorPicker* LabelledPicker(GameObject* parent, const std::string& name, const std::string& caption, Vector2 at) {
  ColorPicker* picker = ColorPicker::Create(name, parent, kPickerSize);
  RectOf(picker->gameObject())->SetAnchoredPosition(at);
  const float top = RectOf(picker->gameObject())->sizeDelta.y * 0.5f;
  gameui::TextOnLight("caption", picker->gameObject(), caption, 28, {220, 40}, {0, top + 24});
  return picker;
}

GameObject* BuildDevPanel(GameScene& scene) {
  // Along the bottom, over the pour buttons: the counter and the target frame stay in
  // view while dragging.
  Image* card = ui::CreateImage("devPanel", scene.canvas, look::kCard, {1050, 420}, {}, ImageShape::RoundedRect, 40);
  Place(card->gameObject(), {0.5f, 0}, {0, 16});
  card->shadowColor = look::kSoftShadow;
  card->shadowOffset = {0, -6};
  GameObject* panel = card->gameObject();
  auto* tuning = panel->AddComponent<dev>();
  const float step = 256, y = -38;
  tuning->frameColorPicker = LabelledPicker(panel, "framePicker", "相框", {-1.5f * step, y});
  tuning->bgColorPicker = LabelledPicker(panel, "bgPicker", "背景", {-0.5f * step, y});
  tuning->groundColorPicker = LabelledPicker(panel, "groundPicker", "地面", {0.5f * step, y});
  tuning->fogColorPicker = LabelledPicker(panel, "fogPicker", "雾", {1.5f * step, y});
  for (const char* name : {"targetFrame", "targetFrame/caption"})
    if (GameObject* go = GameObject::Find(name))
      if (auto* img = go->GetComponent<Image>()) tuning->frameImgs.push_back(img);
  if (GameObject* ground = GameObject::Find("counterTop")) tuning->groundMr = ground->GetComponent<MeshRenderer>();
  tuning->normalBg = GameObject::Find("sky");
  tuning->frameColor = Color::white();
  tuning->bgColor = scene.mainCamera ? scene.mainCamera->backgroundColor : look::kCream;
  tuning->groundColor = look::kCounterTop;
  tuning->fogColor = RenderSettings::Get().fogColor;

  Ref<dev> self = tuning;
  Button* frame = gameui::PillButton("enableFrame", panel, look::kSecondary, {200, 60}, "相框开关", 26);
  Place(frame->gameObject(), {0, 1}, {24, 30});
  frame->onClick.AddListener([self] {
    if (dev* d = self.get()) d->enableFrame();
  });
  Button* bg = gameui::PillButton("enablebg", panel, look::kSecondary, {200, 60}, "背景切换", 26);
  Place(bg->gameObject(), {0, 1}, {240, 30});
  bg->onClick.AddListener([self] {
    if (dev* d = self.get()) d->enablebg();
  });
  Button* close = gameui::RoundIconButton("close", panel, scene.icons, Icon::Close, "", 72);
  Place(close->gameObject(), {1, 1}, {10, 10});
  Ref<GameObject> me = panel;
  close->onClick.AddListener([me] {
    if (GameObject* p = me.get()) p->SetActive(false);
  });
  panel->SetActive(false);
  return panel;
}

void BuildHiddenDebugButton(GameScene& scene, GameObject* devPanel) {
  Label* level = scene.gm.levelLabel.get();
  GameObject* pill = level ? level->gameObject()->parentObject() : nullptr;
  if (!pill) return;
  // The button comes first: the dialog hooks onto it as it wakes.
  pill->AddComponent<MultiClickButton>()->pressedScale = 1;  // no squash gives it away
  pill->AddComponent<ZTDebugDialog>();
  Ref<GameObject> panel = devPanel;
  pill->GetComponent<MultiClickButton>()->onClick.AddListener([panel] {
    if (GameObject* p = panel.get()) p->SetActive(true);
  });
}

}  // namespace

void BuildServicePanels(GameScene& scene) {
  // Registered once per process: registering again would build a second copy that
  // outlives every scene.
  static const bool registered = (Resources::RegisterTemplate("ExitPanel", BuildExitPanel), true);
  (void)registered;
  auto* services = ui::CreateRect("services", scene.canvas, {0, 0})->gameObject()->AddComponent<BtnManager>();
  BuildServiceLinks(scene, services);
  GameObject* devPanel = BuildDevPanel(scene);
  BuildHiddenDebugButton(scene, devPanel);
  if (LaunchOptions::Current().devPanels) devPanel->SetActive(true);
}

}  // namespace ss

/*
 * Builds the red envelope's UI in code and registers it as two named templates: a host canvas
 * holding the envelope and withdrawal windows, and a floating message. The builders create the
 * graphics and fill the handles on the window, host and message components, which is how those
 * components reach their parts. Graphics are listed depth first, so creation order matters: what
 * is added later under the same parent is drawn over what came before. Both roots are made
 * inactive before their main component is added, so work at run time happens on copies.
 */
#include "redenvelope/HongbaoTemplates.h"

#include <string>

#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBuild.h"
#include "redenvelope/FingerClick.h"
#include "redenvelope/HongbaoFloatTips.h"
#include "redenvelope/HongbaoUIs.h"
#include "redenvelope/HongbaoWin.h"
#include "redenvelope/TixianWin.h"

namespace ss::HongbaoStarter {
namespace {

// Envelope reds and golds; text colours as everywhere in the game.
const Color kEnvelopeRed = Color::Hex("F04B3C");
const Color kEnvelopeDeep = Color::Hex("C8322A");
const Color kGold = Color::Hex("FFD36B");
const Color kGoldDeep = Color::Hex("FFB830");
const Color kTextOnLight = Color::Hex("5D4037");
const Color kTextShadow = Color::Hex("00000033");
const Color kDim = Color(0.18f, 0.1f, 0.14f, 0.62f);
const Color kCard = Color::white();
const Color kCream = Color::Hex("FFF5E1");
const Color kPrimary = Color::Hex("FF6F61");

RectTransform* FullScreen(const std::string& name, GameObject* parent) {
  RectTransform* rt = ui::CreateRect(name, parent, {0, 0});
  // Anchors at the parent's opposite corners with a zero sizeDelta make the rect exactly the
  // parent's size at any resolution; a non-zero sizeDelta would be added to that size.
  rt->SetAnchors({0, 0}, {1, 1});
  rt->sizeDelta = {0, 0};
  return rt;
}

// A dim backdrop that takes every press, so nothing under the window is reached.
void Backdrop(GameObject* window) {
  // Must be the window's first child: it is then drawn beneath the content and hit only where the
  // content takes no press.
  RectTransform* rt = FullScreen("backdrop", window);
  Image* dim = rt->gameObject()->AddComponent<Image>();
  dim->color = kDim;
}

Label* Text(const std::string& name, GameObject* parent, const std::string& text, float size, Color color,
            Vector2 box, Vector2 at, bool shadow = false) {
  Label* l = ui::CreateLabel(name, parent, text, size, color, box, at);
  if (shadow) l->shadowColor = kTextShadow;
  return l;
}

Button* Pill(const std::string& name, GameObject* parent, const std::string& text, Color color, Vector2 size,
             Vector2 at, float fontSize, Color textColor = Color::white()) {
  Button* b = ui::CreateButton(name, parent, text, color, size, at, fontSize);
  if (auto* label = b->gameObject()->GetComponentInChildren<Label>(true)) {
    label->color = textColor;
    // Only recoloured text loses its shadow; white text keeps whatever CreateButton gave it.
    if (textColor != Color::white()) label->shadowColor = Color::clear();
  }
  return b;
}

// A pointing hand of soft shapes, its fingertip at the local origin.
GameObject* Finger(GameObject* parent) {
  RectTransform* hand = ui::CreateRect("finger", parent, {120, 160});
  GameObject* h = hand->gameObject();
  auto shape = [h](const char* n, Color c, Vector2 size, Vector2 at, ImageShape s, float r) {
    Image* i = ui::CreateImage(n, h, c, size, at, s, r);
    // The hand is drawn over the claim button, so its shapes must let presses through to it.
    i->raycastTarget = false;
    return i;
  };
  Image* palm = shape("palm", Color::white(), {92, 96}, {24, -104}, ImageShape::RoundedRect, 40);
  palm->shadowColor = Color(0, 0, 0, 0.25f);
  palm->shadowOffset = {0, -6};
  Image* finger = shape("index", Color::white(), {38, 104}, {0, -44}, ImageShape::RoundedRect, 19);
  finger->shadowColor = Color(0, 0, 0, 0.18f);
  shape("nail", Color::Hex("FFE3E8"), {22, 24}, {0, -14}, ImageShape::RoundedRect, 10);
  shape("cuff", Color::Hex("4FC3F7"), {100, 32}, {24, -166}, ImageShape::RoundedRect, 12);
  return h;
}

// The new-user envelope: a red envelope with its flap, the amount in gold and a round
// gold claim button on the flap's edge, a finger tapping it.
HongbaoWin* BuildHongbaoWin(GameObject* host) {
  GameObject* window = FullScreen("HongbaoWin", host)->gameObject();
  auto* win = window->AddComponent<HongbaoWin>();
  Backdrop(window);
  Image* envelope =
      ui::CreateImage("envelope", window, kEnvelopeRed, {760, 1040}, {0, 40}, ImageShape::RoundedRect, 48);
  envelope->shadowColor = Color(0, 0, 0, 0.3f);
  envelope->shadowOffset = {0, -14};
  envelope->shadowSoftness = 24;
  GameObject* e = envelope->gameObject();
  // At 490 tall and centred on 275, the flap spans 30 to 520, and 520 is the envelope's top edge
  // (1040 / 2). The seam, the claim button and the finger's parent are all placed at 30, the
  // flap's lower edge, so they have to move together with it.
  Image* flap = ui::CreateImage("flap", e, kEnvelopeDeep, {760, 490}, {0, 275}, ImageShape::RoundedRect, 48);
  flap->raycastTarget = false;
  Image* seam = ui::CreateImage("seam", e, kGoldDeep, {760, 6}, {0, 30}, ImageShape::Rectangle, 0);
  seam->raycastTarget = false;
  Text("title", e, "新人红包", 64, Color::white(), {680, 90}, {0, 450}, true);
  Text("subtitle", e, "恭喜获得现金红包", 40, kGold, {680, 60}, {0, 375});
  // This literal equals HongbaoData::NEW_USER_HONGBAO but is not derived from it, so a change
  // there does not reach this text.
  win->txtAmount = Text("txtAmount", e, "8.88元", 120, kGold, {680, 150}, {0, 250}, true);
  Button* claim = Pill("btnClaim", e, "领取", kGold, {240, 240}, {0, 30}, 72, kEnvelopeDeep);
  // The button is 240 by 240, so the circle fills it evenly; unequal sides would not suit this
  // shape.
  if (auto* face = claim->gameObject()->GetComponent<Image>()) face->shape = ImageShape::Circle;
  Image* ring = ui::CreateImage("ring", claim->gameObject(), kGoldDeep, {240, 240}, {}, ImageShape::Circle, 0);
  // The border leaves just an outline. A filled circle would cover the button's face and label, as
  // this child is drawn after them.
  ring->border = 8;
  ring->raycastTarget = false;
  win->btnClaim = claim;
  Text("saved", e, "红包将存入余额", 40, Color::white(), {680, 60}, {0, -250});
  Text("where", e, "可在提现页面查看", 34, kGold, {680, 50}, {0, -315});
  Text("hint", e, "点击领取", 34, Color(1, 1, 1, 0.8f), {680, 50}, {0, -420});
  // The finger taps the claim button from its lower right.
  RectTransform* tapper = ui::CreateRect("fingerClick", e, {0, 0}, {0, 30});
  auto* finger = tapper->gameObject()->AddComponent<FingerClick>();
  // The finger's parent is the envelope's last child, so the hand is drawn above the button and
  // the texts.
  finger->fingerPoint = Finger(tapper->gameObject());
  finger->point0 = {100, -55};
  // The points are measured from the button's centre, where the parent sits. The tap at (72, -28)
  // is about 77 units out, well inside the button's radius of 120.
  finger->point1 = {72, -28};
  finger->scale0 = {1, 1};
  // The hand shrinks around its origin, the fingertip, so the tip stays on its point while the
  // rest draws in.
  finger->scale1 = {0.88f, 0.88f};
  return win;
}

// The withdrawal window: a card with the balance on a red band, the user id, the one
// amount on offer, the rule, the withdraw button and the two service links.
TixianWin* BuildTixianWin(GameObject* host) {
  GameObject* window = FullScreen("TixianWin", host)->gameObject();
  auto* win = window->AddComponent<TixianWin>();
  Backdrop(window);
  Image* card = ui::CreateImage("card", window, kCard, {900, 1120}, {0, 20}, ImageShape::RoundedRect, 48);
  card->shadowColor = Color(0, 0, 0, 0.25f);
  card->shadowOffset = {0, -12};
  card->shadowSoftness = 22;
  GameObject* c = card->gameObject();
  // At 300 tall and centred on 410, the band spans 260 to 560 and so meets the card's top edge
  // (1120 / 2). It has the card's width and corner radius, so the upper corners coincide.
  Image* band = ui::CreateImage("band", c, kEnvelopeRed, {900, 300}, {0, 410}, ImageShape::RoundedRect, 48);
  band->raycastTarget = false;
  Text("caption", c, "我的红包余额", 38, kGold, {700, 60}, {0, 500});
  win->txtAmount = Text("txtAmount", c, "0.00元", 110, Color::white(), {760, 140}, {0, 390}, true);
  Button* close = Pill("btnClose", c, "×", Color(0, 0, 0, 0.18f), {84, 84}, {384, 500}, 56);
  win->btnClose = close;
  win->txtUserId = Text("txtUserId", c, "用户ID：", 32, Color(kTextOnLight.r, kTextOnLight.g, kTextOnLight.b, 0.75f),
                        {800, 50}, {0, 215});
  Label* pick = Text("pick", c, "提现金额", 40, kTextOnLight, {800, 60}, {0, 135});
  // The 800 wide box is centred, so left-aligned text starts at -400. The tile below, 300 wide and
  // centred on -250, starts at the same -400.
  pick->align = TextAlign::MiddleLeft;
  // The one amount on offer, chosen: a cream tile with a gold ring while on.
  Image* tile = ui::CreateImage("btnJine", c, kCream, {300, 130}, {-250, 15}, ImageShape::RoundedRect, 28);
  auto* toggle = tile->gameObject()->AddComponent<Toggle>();
  Image* check =
      ui::CreateImage("checkmark", tile->gameObject(), kGoldDeep, {300, 130}, {}, ImageShape::RoundedRect, 28);
  check->border = 7;
  check->raycastTarget = false;
  // The toggle is given the ring's own object, separate from the tile that takes the press, so the
  // tile stays visible and pressable while the ring is off.
  toggle->checkmark = check->gameObject();
  win->btnJine = toggle;
  // A child of the tile and not of the checkmark, so the amount stays readable when the ring is
  // hidden. The 30 here and in the rule below repeats HongbaoData::TIXIAN_CASH as plain text.
  win->txtTixianJine = Text("txtTixianJine", tile->gameObject(), "30元", 52, kTextOnLight, {280, 110}, {});
  win->txtDesc = Text("txtDesc", c, "余额满30元即可提现", 36, kTextOnLight, {800, 60}, {0, -110});
  win->btnTixian = Pill("btnTixian", c, "立即提现", kPrimary, {580, 132}, {0, -250}, 52);
  // The two links are 300 wide at -170 and 170, spanning -320 to -20 and 20 to 320, which leaves a
  // gap of 40 between them.
  win->btnDesc = Pill("btnDesc", c, "提现说明", Color::Hex("4FC3F7"), {300, 92}, {-170, -430}, 36);
  win->btnSugg = Pill("btnSugg", c, "意见反馈", Color::Hex("4FC3F7"), {300, 92}, {170, -430}, 36);
  return win;
}

GameObject* BuildHostTemplate() {
  Canvas* canvas = ui::CreateCanvas(HongbaoUIs::kTemplate, HongbaoUIs::kCanvasOrder);
  GameObject* root = canvas->gameObject();
  root->SetActive(false);  // a template never wakes: only its copies claim the host's slot
  // Added after the root is inactive, so the template's own component does not wake.
  auto* host = root->AddComponent<HongbaoUIs>();
  host->canvas = canvas;
  host->uis.emplace_back(BuildHongbaoWin(root));
  host->uis.emplace_back(BuildTixianWin(root));
  return root;
}

// One floating message: a dark bubble on the mask canvas under the message's canvas, so
// the message can rise out of it while both fade. Nothing of it takes a press.
GameObject* BuildFloatTipTemplate() {
  Canvas* canvas = ui::CreateCanvas(HongbaoFloatTips::kTemplate, HongbaoFloatTips::kCanvasOrder);
  GameObject* root = canvas->gameObject();
  root->SetActive(false);
  auto* tips = root->AddComponent<HongbaoFloatTips>();
  tips->canvas = canvas;
  auto* group = root->AddComponent<OpacityGroup>();
  // Set on both groups, because the mask's group ignores this one and would not take the setting
  // from it.
  group->blocksRaycasts = false;
  tips->canvasGroup = group;

  RectTransform* maskRect = FullScreen("mask", root);
  auto* mask = maskRect->gameObject()->AddComponent<Canvas>();
  // Gives the nested canvas its own place in the sorting, 32766, in place of its parent's 32767.
  mask->overrideSorting = true;
  mask->sortingOrder = HongbaoFloatTips::kMaskOrder;
  tips->mask = mask;
  auto* maskGroup = maskRect->gameObject()->AddComponent<OpacityGroup>();
  // Both groups are faded to the same alpha. If the parent's were applied here too, the bubble
  // would be at 0.5 * 0.5 = 0.25 halfway through while the text is at 0.5.
  maskGroup->ignoreParentGroups = true;
  maskGroup->blocksRaycasts = false;
  tips->canvasGroupMask = maskGroup;
  // The size is provisional, as Show fits it to the message. The position matches the label's, so
  // the text starts centred in the bubble.
  Image* bubble = ui::CreateImage("bubble", maskRect->gameObject(), Color(0.16f, 0.09f, 0.08f, 0.78f), {820, 120},
                                  {0, 160}, ImageShape::RoundedRect, 40);
  bubble->raycastTarget = false;
  tips->bubble = RectOf(bubble->gameObject());

  // Placed under the root and not the mask, so moving the label leaves the bubble where it is. The
  // box width of 760 must agree with kMessageWidth, which caps the bubble's width.
  Label* msg = Text("txtMsg", root, "", 44, Color::white(), {760, 300}, {0, 160}, true);
  tips->txtMsg = msg;
  return root;
}

}  // namespace

void RegisterHongbaoTemplates() {
  // The static's initializer runs once however often this is called, and the comma expression
  // registers both builders in order before yielding true. It has to run before the first
  // Resources::Load of either name; HongbaoFloatTips::Show, for one, logs an error and returns
  // null without its template.
  static const bool registered = (Resources::RegisterTemplate(HongbaoUIs::kTemplate, BuildHostTemplate),
                                  Resources::RegisterTemplate(HongbaoFloatTips::kTemplate, BuildFloatTipTemplate), true);
  (void)registered;
}

}  // namespace ss::HongbaoStarter

// Shared UI pieces of the game's screens.
#include <algorithm>

#include "content/GameLook.h"
#include "content/GameScene.h"
#include "content/PanelFade.h"
#include "content/PopIn.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/UiBuild.h"

namespace ss::gameui {

// Builds the small UI pieces the screens are assembled from, each returning the object or
// component the caller goes on to position or wire up. The button and popup builders stack the
// simpler helpers, so a change to the icon or label helper reaches them too. Popup leaves its
// panel inactive; Open and Close then switch it, through its PanelFade when it has one. Popup and
// PopupContent share a layout by child names, so they must change together.
RectTransform* Place(GameObject* go, Vector2 anchor, Vector2 offset) {
  RectTransform* rt = RectOf(go);
  rt->SetAnchor(anchor);
  rt->pivot = anchor;
  rt->SetAnchoredPosition(offset);
  return rt;
}

GameObject* Layer(const std::string& name, GameObject* parent) {
  RectTransform* rt = ui::CreateRect(name, parent);
  rt->Stretch();
  return rt->gameObject();
}

Image* IconImage(const std::string& name, GameObject* parent, const IconSet& icons, Icon icon, Vector2 size,
                 Vector2 position) {
  Image* image = ui::CreateImage(name, parent, Color::white(), size, position);
  image->sprite = icons[icon];
  image->raycastTarget = false;  // a picture on a control never takes the press from it
  return image;
}

Label* TextOnLight(const std::string& name, GameObject* parent, const std::string& text, float size, Vector2 box,
                   Vector2 position) {
  return ui::CreateLabel(name, parent, text, size, look::kTextOnLight, box, position);
}

Label* TextOnColour(const std::string& name, GameObject* parent, const std::string& text, float size, Vector2 box,
                    Vector2 position) {
  Label* label = ui::CreateLabel(name, parent, text, size, Color::white(), box, position);
  label->shadowColor = look::kTextShadow;
  label->shadowOffset = {0, -4};
  return label;
}

// The disc itself is the button, created at its parent's centre; callers move it afterwards with
// Place.
Button* RoundIconButton(const std::string& name, GameObject* parent, const IconSet& icons, Icon icon,
                        const std::string& caption, float size) {
  Image* disc = ui::CreateImage(name, parent, Color::white(), {size, size}, {}, ImageShape::Circle);
  disc->shadowColor = look::kSoftShadow;
  disc->shadowOffset = {0, -6};
  disc->shadowSoftness = 14;
  auto* button = disc->gameObject()->AddComponent<Button>();
  IconImage("icon", disc->gameObject(), icons, icon, {size * 0.66f, size * 0.66f});
  if (!caption.empty()) {
    // The caption hangs below the disc: at size 112 its centre is at -80, 24 under the disc's edge
    // at -56. It is wider than the disc by 60, so neighbours need room for it.
    Label* text = TextOnLight("caption", disc->gameObject(), caption, 28, {size + 60, 40}, {0, -size * 0.5f - 24});
    text->shadowColor = Color::white().WithAlpha(0.8f);
    text->shadowOffset = {0, -2};
  }
  return button;
}

Button* PillButton(const std::string& name, GameObject* parent, Color color, Vector2 size, const std::string& text,
                   float fontSize, const IconSet* icons, Icon icon) {
  Image* pill = ui::CreateImage(name, parent, color, size, {}, ImageShape::RoundedRect, size.y * 0.5f);
  pill->shadowColor = Color(0, 0, 0, 0.18f);
  pill->shadowOffset = {0, -10};
  auto* button = pill->gameObject()->AddComponent<Button>();
  float textLeft = 0;
  if (icons && icon != Icon::Count) {
    // The icon scales with the pill's height: a 400 by 100 pill gets a 62-unit icon centred at x =
    // -142.
    const float side = size.y * 0.62f;
    IconImage("icon", pill->gameObject(), *icons, icon, {side, side}, {-size.x * 0.5f + size.y * 0.58f, 0});
    textLeft = size.y * 0.5f;
  }
  // With an icon, the label box gives up half the pill's height on the left and shifts by half of
  // that. At 400 by 100 it is 330 wide, centred at 25, so its right margin stays 10 as without an
  // icon.
  TextOnColour("Label", pill->gameObject(), text, fontSize, {size.x - textLeft - 20, size.y}, {textLeft * 0.5f, 0});
  return button;
}

GameObject* Popup(const std::string& name, GameObject* parent, const IconSet& icons, const std::string& title,
                  Vector2 cardSize) {
  GameObject* panel = Layer(name, parent);
  panel->AddComponent<OpacityGroup>();
  panel->AddComponent<PanelFade>();
  // The backdrop takes every press outside the card, so nothing under the popup reacts.
  Image* backdrop = ui::CreateImage("backdrop", panel, look::kDim, {});
  RectOf(backdrop->gameObject())->Stretch();
  // Created after the backdrop, so it is child 1 and draws over it.
  Image* card = ui::CreateImage("card", panel, look::kCard, cardSize, {0, 0}, ImageShape::RoundedRect, 48);
  card->shadowColor = Color(0, 0, 0, 0.2f);
  card->shadowOffset = {0, -14};
  card->shadowSoftness = 28;
  card->gameObject()->AddComponent<PopIn>();
  GameObject* cardObj = card->gameObject();
  // Centred on the card's top edge, so half of its 104 units stand above the card.
  Image* ribbon = ui::CreateImage("ribbon", cardObj, look::kAwning, {cardSize.x * 0.62f, 104}, {0, cardSize.y * 0.5f},
                                  ImageShape::RoundedRect, 52);
  ribbon->shadowColor = look::kSoftShadow;
  TextOnColour("title", ribbon->gameObject(), title, 54, {cardSize.x * 0.6f, 104});
  Button* close = RoundIconButton("close", cardObj, icons, Icon::Close, "", 96);
  // Pivot and anchor are both the top right corner, so the button sticks out 24 units past the
  // card on both sides.
  Place(close->gameObject(), {1, 1}, {24, 24});
  Ref<GameObject> self = panel;
  // Close ignores null, so a click does nothing if the reference no longer yields a panel.
  close->onClick.AddListener([self] { Close(self.get()); });
  RectTransform* content = ui::CreateRect("content", cardObj);
  content->Stretch(40, 40, 40, 90);
  panel->SetActive(false);
  return panel;
}

GameObject* PopupContent(GameObject* popup) {
  // The path relies on the names given in Popup; renaming either child makes this return null.
  Transform* content = popup ? popup->transform().Find("card/content") : nullptr;
  return content ? &content->gameObject() : nullptr;
}

void Open(GameObject* panel) {
  if (!panel) return;
  if (auto* fade = panel->GetComponent<PanelFade>()) {
    fade->Open();
  } else {
    panel->SetActive(true);
  }
}

void Close(GameObject* panel) {
  if (!panel) return;
  if (auto* fade = panel->GetComponent<PanelFade>()) {
    // The panel is not deactivated here; that is left to the fade.
    fade->Close();
  } else {
    panel->SetActive(false);
  }
}

}  // namespace ss::gameui

/*
 * Builds UI objects in steps, each on top of the one before. CreateRect makes a placed object,
 * CreateImage and CreateLabel add one graphic to such an object, and CreateButton joins an image
 * with a child label. Callers get back the main component and can adjust its fields further.
 */
#include "platform/ui/UiBuild.h"

#include <algorithm>

namespace ss::ui {

Canvas* CreateCanvas(const std::string& name, int sortingOrder) {
  GameObject* go = GameObject::Create(name);
  // The UI system's layout skips a root canvas whose object has no RectTransform, so nothing under
  // it would be drawn.
  go->AddComponent<RectTransform>();
  auto* canvas = go->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  return canvas;
}

RectTransform* CreateRect(const std::string& name, GameObject* parent, Vector2 size, Vector2 position) {
  GameObject* go = GameObject::Create(name, parent);
  auto* rt = go->AddComponent<RectTransform>();
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(position);
  return rt;
}

Image* CreateImage(const std::string& name, GameObject* parent, Color color, Vector2 size, Vector2 position,
                   ImageShape shape, float cornerRadius) {
  RectTransform* rt = CreateRect(name, parent, size, position);
  auto* image = rt->gameObject()->AddComponent<Image>();
  image->color = color;
  image->shape = shape;
  image->cornerRadius = cornerRadius;
  return image;
}

Label* CreateLabel(const std::string& name, GameObject* parent, const std::string& text, float fontSize, Color color,
                   Vector2 size, Vector2 position) {
  RectTransform* rt = CreateRect(name, parent, size, position);
  auto* label = rt->gameObject()->AddComponent<Label>();
  label->SetText(text);
  label->fontSize = fontSize;
  label->color = color;
  return label;
}

// The corner radius is half the shorter side, so a 300 by 100 button gets a radius of 50 and fully
// round ends.
Button* CreateButton(const std::string& name, GameObject* parent, const std::string& text, Color color, Vector2 size,
                     Vector2 position, float fontSize) {
  // Large touch targets with pill corners; the label is white with a soft shadow, as
  // text on colour is everywhere in the game.
  Image* background = CreateImage(name, parent, color, size, position, ImageShape::RoundedRect,
                                   std::min(size.x, size.y) * 0.5f);
  background->shadowColor = Color(0, 0, 0, 0.18f);
  background->shadowOffset = {0, -10};
  auto* button = background->gameObject()->AddComponent<Button>();
  // As a child, the label is drawn after the background, and a press that hits it walks up the
  // parents to the Button.
  Label* label = CreateLabel("Label", background->gameObject(), text, fontSize, Color::white(), size);
  label->gameObject()->GetComponent<RectTransform>()->Stretch();
  label->shadowColor = Color::Hex("00000033");
  return button;
}

}  // namespace ss::ui

#pragma once
// Shortcuts for scene builders: UI objects come with their RectTransform, and the common
// controls with the parts they need (a button's background and label).
#include <string>

#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace ss::ui {

// A root canvas at the reference resolution.
Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0);
// An empty UI object under `parent`, anchored at the parent's centre.
RectTransform* CreateRect(const std::string& name, GameObject* parent, Vector2 size = {100, 100},
                          Vector2 position = {});
Image* CreateImage(const std::string& name, GameObject* parent, Color color, Vector2 size, Vector2 position = {},
                   ImageShape shape = ImageShape::Rectangle, float cornerRadius = 0);
Label* CreateLabel(const std::string& name, GameObject* parent, const std::string& text, float fontSize, Color color,
                   Vector2 size, Vector2 position = {});
// A rounded button with a centred label child named "Label".
Button* CreateButton(const std::string& name, GameObject* parent, const std::string& text, Color color, Vector2 size,
                     Vector2 position = {}, float fontSize = 48);

}  // namespace ss::ui

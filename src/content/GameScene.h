#pragma once
// The scene "game", built by code one screen or model group at a time. The builder
// (GameScene.cpp) makes the controller first, on an inactive object, lets every part
// below fill its fields, installs the level flow and the mesh recording, and only then
// activates it, so the controller wakes with its whole scene in place.
//
//   CounterModels.cpp  camera, light, the shop room, the counter, its dressing, the cones
//                      and the customers
//   DispenserModel.cpp the machine with its taps, cream templates, renderer and stack machine
//   TargetStudio.cpp   the off-screen studio (cone templates, target models, target camera)
//                      and the cameras that film the finished ice cream
//   Toppings.cpp       the decoration templates of every shape
//   HomeScreen.cpp     counters, level label, the button column, shop upgrade, rating prompt
//   GamePanel.cpp      progress bar and stars, target frame, restart, the pour buttons;
//                      the level-1 and level-11 hints
//   MatchPanel.cpp     the result card, rewards, the two buttons, effects, the triple hint
//   MetaPanels.cpp     the panels the meta-game fills: shop, wheel, mystery box, props,
//                      album, gallery, decoration, frame
//   Toasts.cpp         the toasts' manager, anchor and template
//   FeedbackServices.cpp the haptic controller and the sound manager with its sounds
//   ServicePanels.cpp  the exit panel, the service links, the hidden debug button, the dev panel
#include <string>

#include "content/DesignerData.h"
#include "content/Icons.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace ss {

class Button;
class Camera;
class CreamDispenser;
class Image;
class Label;
class RectTransform;
class gameManager;

struct GameScene {
  const DesignerData& data;
  gameManager& gm;
  const IconSet& icons;

  Camera* mainCamera = nullptr;
  Camera* matchCam = nullptr;  // films the finished ice cream when the match panel opens
  CreamDispenser* dispenser = nullptr;
  GameObject* canvas = nullptr;         // the screens, in drawing order
  GameObject* effectsCanvas = nullptr;  // drawn over every screen and counter
  GameObject* templates = nullptr;      // inactive UI templates (gallery items)
  RectTransform* moneyIcon = nullptr;   // where the money effects land
};

// --- world ---
void BuildStage(GameScene& scene);            // camera, light, backdrop, room, counter, dressing
void BuildCounterCones(GameScene& scene);     // cones (exactly one shown) and the customers
void BuildDispenser(GameScene& scene);        // dispenerScript and its parts
void BuildTargetStudio(GameScene& scene);     // conePrefabs, iceCreams, targetCam
void BuildToppings(GameScene& scene);         // decorations, per shape (after the target models)
void BuildCreationCameras(GameScene& scene);  // match view, album and gallery cameras

// --- screens (children of the canvas, in this order) ---
void BuildGamePanel(GameScene& scene);
void BuildHomeScreen(GameScene& scene);
void BuildPourHints(GameScene& scene);  // tutorial[0] and [1], over the bar and the home screen
void BuildMatchPanel(GameScene& scene);
void BuildMetaPanels(GameScene& scene);
void BuildServicePanels(GameScene& scene);  // exit panel, service links, hidden debug button, dev panel
void BuildCounters(GameScene& scene);  // money, gems and stars over everything
void BuildEffects(GameScene& scene);   // levelCompletedFx, moneyFxs, decorateFx, tipsShow
void BuildToasts(GameScene& scene);    // ToastManager, over everything

// --- services that outlive the scene (made by every load; later copies remove themselves) ---
void BuildFeedbackServices();  // iOSHapticController, SoundManager_KVPLD

// The screen shown instead of the game when the designer data are refused.
void BuildDataErrorScreen(const std::string& message);

// --- shared UI pieces (GameUi.cpp) ---
namespace gameui {

// Anchors the element at a normalised point of its parent, pivot at the same point,
// placed `offset` from it (y up).
RectTransform* Place(GameObject* go, Vector2 anchor, Vector2 offset);
// A full-screen layer: stretched over its parent.
GameObject* Layer(const std::string& name, GameObject* parent);
// A picture of an icon.
Image* IconImage(const std::string& name, GameObject* parent, const IconSet& icons, Icon icon, Vector2 size,
                 Vector2 position = {});
// Text on light backgrounds, or white with the soft drop shadow on colour.
Label* TextOnLight(const std::string& name, GameObject* parent, const std::string& text, float size, Vector2 box,
                   Vector2 position = {});
Label* TextOnColour(const std::string& name, GameObject* parent, const std::string& text, float size, Vector2 box,
                    Vector2 position = {});
// A white round button with an icon and a caption under it (the home column).
Button* RoundIconButton(const std::string& name, GameObject* parent, const IconSet& icons, Icon icon,
                        const std::string& caption, float size);
// A pill button in a colour, with a label (and an icon left of it unless Icon::Count).
Button* PillButton(const std::string& name, GameObject* parent, Color color, Vector2 size, const std::string& text,
                   float fontSize, const IconSet* icons = nullptr, Icon icon = Icon::Count);
// A popup: dim backdrop that takes presses, a white card with a title and a close
// button. Returns the panel (inactive, with an opacity group and PanelFade); its card is
// child 1 and the content area is the card's child "content".
GameObject* Popup(const std::string& name, GameObject* parent, const IconSet& icons, const std::string& title,
                  Vector2 cardSize);
GameObject* PopupContent(GameObject* popup);
// Shows a popup built by Popup (or any panel with a PanelFade) / closes it with its fade.
void Open(GameObject* panel);
void Close(GameObject* panel);

}  // namespace gameui

}  // namespace ss

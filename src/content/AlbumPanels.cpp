// The album and the gallery: popups holding a scrolling grid of rounded picture cards
// (the album's with the level number and, on an undecorated creation, the decorate
// button), the gallery's empty note and contact line, the album item resource
// "PhotoItem", the gallery item template and the gallery view's own screen.
#include <string>

#include "content/GameLook.h"
#include "content/GameScene.h"
#include "core/gameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/UiBuild.h"
#include "ui/GalleryList.h"
#include "ui/GalleryView.h"
#include "ui/PhotoAlbumList.h"
#include "ui/PhotoItem.h"
#include "ui/galleryItem.h"
#include "ui/galleryPanel_scr.h"

namespace ss {
namespace {

using gameui::Place;

const Vector2 kTall{900, 1320};
// Three cards a row across the popup's content (820 wide).
constexpr int kColumns = 3;
const Vector2 kAlbumCard{248, 318};
const Vector2 kGalleryCard{248, 248};
const Vector2 kCardSpacing{22, 26};
constexpr float kPicture = 220;
// The contact line the gallery shows on the one channel that asks for it.
constexpr const char* kContactText = "联系邮箱：service@softserve.example";

// A popup's scrolling grid filling its content, clipped to it. `container` is the grid's
// moving content (the views' parent).
ScrollList* Grid(GameObject* popup, const std::string& name, const std::string& container, Vector2 cell) {
  RectTransform* rect = ui::CreateRect(name, gameui::PopupContent(popup));
  rect->Stretch();
  // Clear but pressable: a drag that starts between two cards still scrolls.
  rect->gameObject()->AddComponent<Image>()->color = Color::clear();
  rect->gameObject()->AddComponent<RectMask>();
  auto* list = rect->gameObject()->AddComponent<ScrollList>();
  list->content = ui::CreateRect(container, rect->gameObject())->gameObject();
  list->columns = kColumns;
  list->cellSize = cell;
  list->spacing = kCardSpacing;
  list->paddingTop = 20;
  list->paddingBottom = 40;
  return list;
}

// A rounded card with its soft shadow, the picture inset at the top.
Image* Card(const std::string& name, GameObject* parent, Vector2 size) {
  Image* card = ui::CreateImage(name, parent, look::kWall, size, {}, ImageShape::RoundedRect, 32);
  card->shadowColor = look::kSoftShadow;
  card->shadowOffset = {0, -6};
  card->shadowSoftness = 14;
  return card;
}

// The resource "PhotoItem": a card with the creation's picture and, under it, its level
// on a pill and the decorate button (a video pays for it).
GameObject* BuildPhotoItem() {
  const IconSet& icons = IconSet::Get();
  Image* card = Card("PhotoItem", nullptr, kAlbumCard);
  GameObject* root = card->gameObject();
  auto* item = root->AddComponent<PhotoItem>();
  const float pictureY = (kAlbumCard.y - kPicture) * 0.5f - 14;
  Image* picture =
      ui::CreateImage("img", root, look::kCream, {kPicture, kPicture}, {0, pictureY}, ImageShape::RoundedRect, 24);
  picture->raycastTarget = false;  // the card takes the press: a drag on a picture scrolls
  item->img = picture;
  // The row under the picture: "关卡 12" on the left, the button on the right.
  const float rowY = (pictureY - kPicture * 0.5f - kAlbumCard.y * 0.5f) * 0.5f;
  Image* pill = ui::CreateImage("levelPill", root, Color::white(), {104, 52}, {-64, rowY}, ImageShape::RoundedRect, 26);
  pill->raycastTarget = false;
  gameui::TextOnLight("caption", pill->gameObject(), "关卡", 22, {48, 52}, {-24, 0});
  item->txt = gameui::TextOnLight("txt", pill->gameObject(), "", 30, {60, 52}, {22, 0});
  Button* decorate = gameui::PillButton("btn", root, look::kSecondary, {120, 52}, "装饰", 26, &icons, Icon::Video);
  RectOf(decorate->gameObject())->SetAnchoredPosition({58, rowY});
  decorate->gameObject()->SetActive(false);
  item->btn = decorate;
  root->SetActive(false);
  return root;
}

void BuildAlbum(GameScene& scene, GameObject* canvas) {
  gameManager& gm = scene.gm;
  GameObject* album = gameui::Popup("objPhotoPanel", canvas, scene.icons, "相册", kTall);
  // Registered once per process: registering again would build a second copy that
  // outlives every scene.
  static const bool registered = (Resources::RegisterTemplate("PhotoItem", BuildPhotoItem), true);
  (void)registered;
  ScrollList* list = Grid(album, "photoPanel", "photoContainer", kAlbumCard);
  list->itemTemplate = Resources::Load("PhotoItem");
  auto* photos = list->gameObject()->AddComponent<PhotoAlbumList>();
  photos->list = list;
  gm.photoPanel = list->gameObject();
  gm.photoContainer = list->content;
  gm.objPhotoPanel = album;
}

// A gallery list item: child 0 its card, child 1 the picture; a tap opens the entry.
GameObject* GalleryItemTemplate(GameScene& scene) {
  RectTransform* root = ui::CreateRect("galleryItem", scene.templates, kGalleryCard);
  GameObject* item = root->gameObject();
  Card("card", item, kGalleryCard);
  Image* picture = ui::CreateImage("picture", item, look::kCream, {kGalleryCard.x - 26, kGalleryCard.y - 26}, {},
                                   ImageShape::RoundedRect, 24);
  picture->raycastTarget = false;
  item->AddComponent<Button>();
  item->AddComponent<galleryItem>();
  return item;
}

void BuildGallery(GameScene& scene, GameObject* canvas) {
  gameManager& gm = scene.gm;
  GameObject* gallery = gameui::Popup("galleryPanel", canvas, scene.icons, "画廊", kTall);
  ScrollList* list = Grid(gallery, "galleryList", "galleryItemContainer", kGalleryCard);
  list->itemTemplate = GalleryItemTemplate(scene);
  list->gameObject()->AddComponent<GalleryList>()->list = list;
  gm.galleryItemContainer = list->content;
  gm.galleryItemPrefab = list->itemTemplate;
  // Child 2 of the panel: the note shown while the gallery is empty.
  Label* note = gameui::TextOnLight("emptyNote", gallery, "还没有装饰过的作品哦", 44, {700, 80});
  note->gameObject()->SetActive(false);
  // The contact line, at the card's foot; the channel rule shows it.
  GameObject* cardObj = &gallery->transform().GetChild(1)->gameObject();
  Label* contact = gameui::TextOnLight("emailTxt", cardObj, kContactText, 30, {800, 44});
  Place(contact->gameObject(), {0.5f, 0}, {0, 6});
  contact->gameObject()->SetActive(false);
  gallery->AddComponent<galleryPanel_scr>()->emailTxt = contact->gameObject();
  gm.galleryPanel = gallery;

  // The gallery view's own screen over the rebuilt creation: its name on a ribbon and a
  // way back, which loads the scene again (the level the player was on).
  GameObject* view = gameui::Layer("galleryDecorationPanel", canvas);
  view->AddComponent<GalleryView>();
  Image* ribbon = ui::CreateImage("ribbon", view, look::kAwning, {420, 104}, {}, ImageShape::RoundedRect, 52);
  ribbon->shadowColor = look::kSoftShadow;
  Place(ribbon->gameObject(), {0.5f, 1}, {0, -150});
  gameui::TextOnColour("title", ribbon->gameObject(), "画廊", 54, {400, 104});
  Button* back = gameui::RoundIconButton("close", view, scene.icons, Icon::Close, "", 110);
  Place(back->gameObject(), {1, 1}, {-40, -140});
  back->onClick.AddListener([] { Engine::Get().RequestSceneLoad("game"); });
  view->SetActive(false);
  gm.galleryDecorationPanel = view;
}

}  // namespace

void BuildAlbumPanels(GameScene& scene) {
  BuildAlbum(scene, scene.canvas);
  BuildGallery(scene, scene.canvas);
}

}  // namespace ss

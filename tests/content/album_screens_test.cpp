// The album and the gallery in the game scene, over creations and gallery entries stored
// before the scene loads: the decorate button offered by the rules (the creation not yet
// decorated, "skin_tpql" ready, tested whenever an item shows), kept per creation while the
// grid recycles its cards; the gallery's empty note; a tap on an entry rebuilding it in 3-D
// with its cone, its decoration (or none when that template is missing) and, for a
// procedural level, the stored flavours; and the contact line and banner of the "vivo"
// channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/GameScene.h"
#include "core/CreamDispenser.h"
#include "flow/FakePorts.h"
#include "game_scene_fixture.h"
#include "persistence/CreationArchive.h"
#include "persistence/GalleryIndex.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollList.h"
#include "ui/GalleryView.h"
#include "ui/PhotoAlbumList.h"
#include "ui/PhotoItem.h"

namespace ss::test {
namespace {

struct Creation {
  int level;
  bool decorated;
};

class AlbumScreens : public GameSceneTest {
 protected:
  void SetUp() override {}  // each test stores its creations first, then Load()s

  void Load(const std::vector<Creation>& creations, const std::vector<GalleryRecord>& gallery = {}) {
    Files::SetDataDir(data.str());
    SaveStore::ResetDefault();
    CreationArchive archive(SaveStore::Default());
    for (const Creation& c : creations) {
      CreationArchive::Writer w = archive.BeginCreation(c.level);
      ASSERT_TRUE(w.SavePic(Texture2D(8, 8, Color::Hex("FF9EB5"))));
      ASSERT_TRUE(w.SaveHasDecorate(c.decorated));
      ASSERT_TRUE(w.Commit());
    }
    GalleryIndex entries(SaveStore::Default());
    for (const GalleryRecord& r : gallery) ASSERT_GE(entries.Add(r, Texture2D(8, 8, Color::Hex("B5D99C"))), 0);
    GameSceneTest::SetUp();
    publisher = std::make_shared<FakePublisher>(calls);
    gm->ports.publisher = publisher;
  }

  GameObject* Named(const char* name) {
    GameObject* go = GameObject::Find(name);
    EXPECT_NE(go, nullptr) << name;
    return go;
  }
  PhotoAlbumList& Album() { return *gm->photoPanel->GetComponent<PhotoAlbumList>(); }
  ScrollList& AlbumGrid() { return *gm->photoPanel->GetComponent<ScrollList>(); }
  // The album's item showing `level`, or null when no card shows it now.
  PhotoItem* ItemOfLevel(int level) {
    for (int i = 0; i < Album().entryCount(); ++i)
      if (PhotoItem* item = Album().ItemOf(i); item && item->photoData.level == level) return item;
    return nullptr;
  }
  static bool ButtonShown(PhotoItem* item) { return item && item->btn->gameObject()->activeInHierarchy(); }
  void OpenAlbum() {
    Click(Named("albumBtn"));
    TickSeconds(0.5f);
  }
  void CloseAlbum() {
    Click(&gm->objPhotoPanel->transform().Find("card/close")->gameObject());
    TickSeconds(0.5f);
  }
  void SetReady(bool ready) {
    if (ready)
      publisher->ready.insert("skin_tpql");
    else
      publisher->ready.erase("skin_tpql");
  }

  CallRecord calls;
  std::shared_ptr<FakePublisher> publisher;
};

TEST_F(AlbumScreens, TheDecorateButtonShowsForAnUndecoratedCreationWhileTheVideoIsReady) {
  Load({{1, true}, {2, false}, {3, false}});
  // `make demo` taps the album open there (reference pixels).
  const Vector2 albumButton = Centre(Named("albumBtn"));
  EXPECT_NEAR(albumButton.x, 975, 20);
  EXPECT_NEAR(albumButton.y, 856, 20);
  ASSERT_EQ(Album().entryCount(), 3);
  struct Case {
    const char* name;
    bool ready;
    int level;
    bool shown;
  };
  const std::vector<Case> cases = {
      {"undecorated, video ready", true, 2, true},
      {"undecorated, no video", false, 2, false},
      {"decorated, video ready", true, 1, false},
      {"decorated, no video", false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetReady(c.ready);
    OpenAlbum();  // the readiness is asked as the album opens
    PhotoItem* item = ItemOfLevel(c.level);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->txt->text(), std::to_string(c.level));
    EXPECT_NE(item->img->sprite, nullptr) << "the creation's picture";
    EXPECT_EQ(ButtonShown(item), c.shown);
    CloseAlbum();
  }
}

TEST_F(AlbumScreens, ATappedButtonStaysUntilTheSceneReloadsWhateverTheVideoSays) {
  Load({{4, false}, {5, false}});
  SetReady(true);
  OpenAlbum();
  ASSERT_TRUE(ButtonShown(ItemOfLevel(4)));
  {
    LogCapture log;
    Click(ItemOfLevel(4)->btn->gameObject());
    // The callback is ManualDecorate with the creation's level.
    EXPECT_TRUE(log.Contains("level 4")) << "ManualDecorate(4, btn)";
  }
  EXPECT_FALSE(ItemOfLevel(4)->IsDecorate);
  // The video goes away: the untapped creation loses its button when the album shows
  // again; the tapped one keeps it (its video did not succeed, it may be tapped again).
  SetReady(false);
  CloseAlbum();
  OpenAlbum();
  EXPECT_TRUE(ButtonShown(ItemOfLevel(4)));
  EXPECT_FALSE(ButtonShown(ItemOfLevel(5)));
}

TEST_F(AlbumScreens, EveryCreationKeepsItsOfferWhileTheGridRecyclesItsCards) {
  std::vector<Creation> many;
  for (int level = 1; level <= 30; ++level) many.push_back({level, level % 3 == 0});
  Load(many);
  SetReady(true);
  OpenAlbum();
  ScrollList& grid = AlbumGrid();
  ASSERT_LT(static_cast<int>(grid.viewCount()), 30) << "fewer cards than creations";
  // Tap the first undecorated creation in view; then the video goes away.
  PhotoItem* first = nullptr;
  for (int i = grid.firstShown(); i < grid.endShown() && !first; ++i)
    if (PhotoItem* item = Album().ItemOf(i); ButtonShown(item)) first = item;
  ASSERT_NE(first, nullptr);
  const int tapped = first->photoData.level;
  Click(first->btn->gameObject());
  SetReady(false);
  // Down to the end and back: every card shows other creations on the way.
  grid.SetScrollPosition(grid.maxScroll());
  Tick(3);
  EXPECT_EQ(ItemOfLevel(tapped), nullptr) << "scrolled out of view";
  grid.SetScrollPosition(0);
  Tick(3);
  for (int i = grid.firstShown(); i < grid.endShown(); ++i) {
    PhotoItem* item = Album().ItemOf(i);
    ASSERT_NE(item, nullptr);
    SCOPED_TRACE(item->photoData.level);
    EXPECT_EQ(ButtonShown(item), item->photoData.level == tapped)
        << "only the tapped creation keeps its button once the video is gone";
    EXPECT_EQ(item->txt->text(), std::to_string(item->photoData.level));
  }
}

TEST_F(AlbumScreens, AnEmptyGalleryShowsItsNote) {
  Load({});
  Click(Named("galleryBtn"));
  TickSeconds(0.5f);
  GameObject* note = &gm->galleryPanel->transform().GetChild(2)->gameObject();
  EXPECT_TRUE(note->activeInHierarchy());
  EXPECT_EQ(gm->galleryItemContainer->GetComponentInParent<ScrollList>()->itemCount(), 0);
}

TEST_F(AlbumScreens, TappingTheSecondEntryRebuildsEntryOneWithItsConeAndDecoration) {
  GalleryRecord a, b, c;
  a.creamID = 0, a.decorationID = 0, a.coneID = 0;
  b.creamID = 2, b.decorationID = 1, b.coneID = 5;
  c.creamID = 1, c.decorationID = 3, c.coneID = 2;
  Load({}, {a, b, c});
  Click(Named("galleryBtn"));
  TickSeconds(0.5f);
  EXPECT_FALSE(gm->galleryPanel->transform().GetChild(2)->gameObject().activeSelf()) << "no empty note";
  ScrollList* list = gm->galleryItemContainer->GetComponentInParent<ScrollList>();
  ASSERT_EQ(list->itemCount(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_NE(list->ViewOf(i)->transform().GetChild(1)->gameObject().GetComponent<Image>()->sprite, nullptr)
        << "entry " << i << " shows its picture in child 1";
  Click(list->ViewOf(1));
  Tick();
  EXPECT_FALSE(gm->galleryPanel->activeSelf());
  EXPECT_FALSE(gm->menuPanel->activeSelf());
  EXPECT_TRUE(gm->galleryDecorationPanel->activeSelf());
  auto* view = gm->galleryDecorationPanel->GetComponent<GalleryView>();
  ASSERT_TRUE(view->model);
  EXPECT_EQ(view->model->name().rfind(gm->iceCreams[2]->name(), 0), 0u) << view->model->name();
  ASSERT_TRUE(view->decoration);
  EXPECT_EQ(view->decoration->name().rfind(gm->decorations[1]->name(), 0), 0u) << view->decoration->name();
  EXPECT_EQ(view->model->transform().position(), Vector3::zero());
  for (std::size_t i = 0; i < gm->cones.size(); ++i) EXPECT_EQ(gm->cones[i]->activeSelf(), i == 5) << i;
  EXPECT_FALSE(gm->decorationPanel->activeSelf()) << "not yet";
  TickSeconds(1.05f);
  EXPECT_TRUE(gm->decorationPanel->activeSelf()) << "a second later";
}

TEST_F(AlbumScreens, AMissingDecorationTemplateLeavesTheCreationWithoutOne) {
  GalleryRecord r;
  r.creamID = 0, r.decorationID = 9999, r.coneID = 1;
  Load({}, {r});
  Click(Named("galleryBtn"));
  TickSeconds(0.5f);
  LogCapture log;
  Click(gm->galleryItemContainer->GetComponentInParent<ScrollList>()->ViewOf(0));
  auto* view = gm->galleryDecorationPanel->GetComponent<GalleryView>();
  EXPECT_TRUE(view->model);
  EXPECT_FALSE(view->decoration);
  EXPECT_TRUE(log.Contains("decorationID 9999", LogLevel::Warning));
  TickSeconds(1.05f);
  EXPECT_TRUE(gm->decorationPanel->activeSelf()) << "the view goes on";
}

TEST_F(AlbumScreens, AProceduralEntryShowsItsModelInTheStoredFlavours) {
  Load({}, {});
  // Copies: the scene loads again below, with data of its own.
  const std::vector<int> designed = gm->_levelConfig->levelData[0].flavors;
  const std::vector<flavorData> flavours = gm->dispenerScript->_flavorConfig->flavorData;
  ASSERT_GE(designed.size(), 1u);
  ASSERT_GE(flavours.size(), 4u);
  // Drawn flavours unlike the designed ones, so every recoloured material shows.
  std::vector<int> drawn;
  for (int f = 0; f < static_cast<int>(flavours.size()) && drawn.size() < 3; ++f)
    if (std::find(designed.begin(), designed.end(), f) == designed.end()) drawn.push_back(f);
  ASSERT_EQ(drawn.size(), 3u);
  GalleryRecord r;
  r.creamID = 0, r.decorationID = 0, r.coneID = 0;
  r.procedural = true, r.color1 = drawn[0], r.color2 = drawn[1], r.color3 = drawn[2];
  GalleryIndex(SaveStore::Default()).Add(r, Texture2D(4, 4, Color::white()));
  // The entry was written after this scene's gallery was read: the next load lists it.
  engine.LoadSceneNow("game");
  Tick(2);
  gm = gameManager::Instance.get();
  Click(Named("galleryBtn"));
  TickSeconds(0.5f);
  Click(gm->galleryItemContainer->GetComponentInParent<ScrollList>()->ViewOf(0));
  auto* view = gm->galleryDecorationPanel->GetComponent<GalleryView>();
  ASSERT_TRUE(view->model);
  // Each colour of the model is a drawn flavour's cream where the template had the
  // designed flavour of the same tap.
  auto cream = [&](int f) { return flavours[static_cast<std::size_t>(f)].creamColor.ToHex(); };
  int checked = 0;
  const auto templates = gm->iceCreams[0]->GetComponentsInChildren<MeshRenderer>(true);
  const auto copies = view->model->GetComponentsInChildren<MeshRenderer>(true);
  ASSERT_EQ(templates.size(), copies.size());
  for (std::size_t i = 0; i < copies.size(); ++i) {
    const MaterialPtr was = templates[i]->sharedMaterial(), now = copies[i]->sharedMaterial();
    if (!was || !now || !was->HasProperty("_Color1")) continue;
    for (std::size_t j = 0; j < designed.size() && j < 3; ++j)
      if (was->GetColor("_Color1").ToHex() == cream(designed[j])) {
        EXPECT_EQ(now->GetColor("_Color1").ToHex(), cream(drawn[j])) << "renderer " << i << ", tap " << j;
        ++checked;
      }
  }
  EXPECT_GT(checked, 0) << "the level model shows its designed flavours";
}

TEST_F(AlbumScreens, OnVivoTheGalleryShowsTheContactLineAndKeepsTheBannerClosedWhileOpen) {
  Load({});
  TickSeconds(3.5f);  // past the level start's own banner, 3 s in
  Transform* contact = gm->galleryPanel->transform().Find("card/emailTxt");
  Transform* close = gm->galleryPanel->transform().Find("card/close");
  ASSERT_TRUE(contact && close);
  for (const char* channel : {"vivo", "oppo", "local"}) {
    SCOPED_TRACE(channel);
    publisher->channel = channel;
    calls.Clear();
    const bool vivo = std::string(channel) == "vivo";
    Click(Named("galleryBtn"));
    TickSeconds(0.5f);
    EXPECT_EQ(contact->gameObject().activeInHierarchy(), vivo);
    EXPECT_EQ(calls.Count("closeAd", "banner"), vivo ? 1 : 0);
    EXPECT_EQ(calls.Count("openAd", "banner"), 0);
    Click(&close->gameObject());
    TickSeconds(0.5f);
    EXPECT_FALSE(gm->galleryPanel->activeSelf());
    EXPECT_EQ(calls.Count("openAd", "banner"), vivo ? 1 : 0) << "the banner comes back as the panel closes";
  }
}

}  // namespace
}  // namespace ss::test

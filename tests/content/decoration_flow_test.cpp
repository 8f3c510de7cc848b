// The decorations in the game scene: every shape's sets (at least two, their pieces
// hidden), the controller's list growing only at its end, the level-end decoration (the
// shape's set, the picture after the pieces' wait with the template's id, the triple
// payout, once), the album's (the creation's shape, also for a procedural level, the new
// picture and the flag, the scene loaded anew; a failed video changing nothing), and ray
// casts against a freshly poured swirl meeting its skin's triangles as the skin rebuilds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/GameScene.h"
#include "core/CreamDispenser.h"
#include "core/CreamRenderer.h"
#include "flow/FakePorts.h"
#include "game_scene_fixture.h"
#include "meta/DecorationFlow.h"
#include "meta/decoration.h"
#include "persistence/CreationArchive.h"
#include "persistence/GalleryIndex.h"
#include "persistence/GameArchive.h"
#include "platform/core/Random.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Primitives.h"
#include "platform/ui/Button.h"
#include "skin/CreamSkin.h"
#include "ui/PhotoAlbumList.h"
#include "ui/PhotoItem.h"

namespace ss::test {
namespace {

// The archive port of the scene, noting when a gallery picture is asked for.
class WatchedArchive final : public ArchivePort {
 public:
  // Shares ownership of the wrapped port, which therefore stays alive while it is replaced in the
  // scene.
  explicit WatchedArchive(std::shared_ptr<ArchivePort> inner) : inner_(std::move(inner)) {}
  // Like the other overrides this passes straight on, so the scene behaves as it does with its own
  // archive; only TakeScreenShot adds something.
  void LoadAllSaveData() override { inner_->LoadAllSaveData(); }
  void InitPhotoPanel() override { inner_->InitPhotoPanel(); }
  void populateGallery() override { inner_->populateGallery(); }
  void SaveAllSkinData() override { inner_->SaveAllSkinData(); }
  void LoadAllSkinData(int level) override { inner_->LoadAllSkinData(level); }
  bool LoadHasDecorate(int level) override { return inner_->LoadHasDecorate(level); }
  // The request is noted before it is forwarded, with the game's clock, so a test can measure the
  // wait in game seconds.
  void TakeScreenShot(int id) override {
    shots.push_back({id, Time::time()});
    inner_->TakeScreenShot(id);
  }
  void CheckDate() override { inner_->CheckDate(); }
  struct Shot {
    int id;
    double time;
  };
  // In the order of the requests; its size also shows whether a picture was asked for twice.
  std::vector<Shot> shots;

 private:
  std::shared_ptr<ArchivePort> inner_;
};

// Rewarded videos that end as the test says, at once.
class InstantAds final : public AdFacadePort {
 public:
  // This and the next three do nothing, so no advertisement interferes with the scene; only
  // OpenRewarded answers.
  void BindController(gameManager&) override {}
  void MarkFirstSession() override {}
  void ShowPacedInterstitial() override {}
  void ShowRewardedVideo(const std::string&) override {}
  // Calls back before it returns, so whatever a reward triggers has already begun when the caller
  // goes on, and tests need no waiting for the video.
  void OpenRewarded(const std::string& position, RewardCallback done) override {
    opened.push_back(position);
    if (done) done(succeed);
  }
  // Read at the moment a video is opened, so a test may change it at any time before that.
  bool succeed = true;
  std::vector<std::string> opened;
};

class DecorationFlowTest : public GameSceneTest {
 protected:
  // The base class builds the scene in its SetUp, which would be too early here: the scene has to
  // find the stored level and creations already in place.
  void SetUp() override {}  // each test stores what it needs, then Load()s

  // Fills the store and then builds the scene, in that order. Level numbers count from 1 here,
  // while gm->levelId and the config lists count from 0. A test that calls it again has to call
  // TearDown() first.
  void Load(int storedLevel = 1, const std::vector<int>& archived = {}) {
    // The directory comes first, so that the fresh default store is opened on this test's own
    // data.
    Files::SetDataDir(data.str());
    SaveStore::ResetDefault();
    SaveStore::Default().SaveInt("level", storedLevel);
    CreationArchive archive(SaveStore::Default());
    for (int level : archived) {
      CreationArchive::Writer w = archive.BeginCreation(level);
      // A small stand-alone creation is enough: one mesh with two colours, a picture and the flag,
      // made final by Commit().
      ASSERT_TRUE(w.SaveMesh(*Primitives::Sphere(2.5f, 16, 10), 0));
      ASSERT_TRUE(w.SaveColor(Color::Hex("FF9EB5"), 0, 1));
      ASSERT_TRUE(w.SaveColor(Color::Hex("FFF3D6"), 0, 2));
      // Only 8 pixels wide, so that a picture taken by the album camera can later be told from it
      // by its width.
      ASSERT_TRUE(w.SavePic(Texture2D(8, 8, Color::Hex("123456"))));
      ASSERT_TRUE(w.SaveHasDecorate(false));
      ASSERT_TRUE(w.Commit());
    }
    GameSceneTest::SetUp();
    // Wrapped only now, because the scene sets up its own archive port while it is built.
    watched = std::make_shared<WatchedArchive>(gm->ports.archive);
    real = gm->ports.archive;
    gm->ports.archive = watched;
    ads = std::make_shared<InstantAds>();
    // Replaced on every Load(), so a setting such as succeed = false must be made after it.
    gm->ports.ads = ads;
  }
  // The album's flow finds the scene's own archive behind the port.
  GameArchive& Archive() {
    // Puts the scene's own archive back for the rest of the test; from here on watched notes
    // nothing more.
    gm->ports.archive = real;
    return *GameArchive::Of(*gm);
  }
  int Designed() const { return static_cast<int>(gm->_levelConfig->levelData.size()); }
  // Takes an index from 0, so a stored level number must be reduced by one first.
  int ShapeOf(int levelId) const { return gm->_levelConfig->levelData[static_cast<std::size_t>(levelId)].iceCreamType; }
  // The template `placed` is a copy of, among `templates` (null when none).
  static GameObject* TemplateOf(GameObject* placed, const std::vector<Ref<GameObject>>& templates) {
    // A copy's name may carry a suffix, so it only has to begin with the template's name; the
    // number of pieces must agree as well. The first match wins, and a null placed matches
    // nothing.
    for (const Ref<GameObject>& t : templates)
      if (placed && placed->name().rfind(t->name(), 0) == 0 &&
          placed->transform().childCount() == t->transform().childCount())
        return t.get();
    return nullptr;
  }
  // The templates themselves, not copies, so their addresses can be compared with the controller's
  // list.
  const std::vector<Ref<GameObject>>& SetsOfShape(int shape) const {
    return gm->_iceCreamConfig->iceCreamData[static_cast<std::size_t>(shape)].decorations;
  }

  std::shared_ptr<WatchedArchive> watched;
  // Keeps the scene's archive while the watcher stands in its place, for Archive() to put back.
  std::shared_ptr<ArchivePort> real;
  std::shared_ptr<InstantAds> ads;
};

TEST_F(DecorationFlowTest, EveryShapeHasAtLeastTwoSetsOfHiddenPiecesAllListedOnceInOrder) {
  Load();
  const auto& shapes = gm->_iceCreamConfig->iceCreamData;
  // Collects the templates shape by shape, to be compared with the controller's list further down.
  std::vector<GameObject*> expected;
  for (const iceCreamData& shape : shapes) {
    EXPECT_GE(shape.decorations.size(), 2u) << shape.name;
    for (const Ref<GameObject>& set : shape.decorations) {
      ASSERT_TRUE(set);
      EXPECT_FALSE(set->activeSelf()) << set->name();
      EXPECT_NE(set->GetComponent<decoration>(), nullptr) << set->name();
      ASSERT_GT(set->transform().childCount(), 0) << set->name();
      // Each piece is asked for its own state, since a piece under a hidden set counts as inactive
      // in the hierarchy whatever its own flag says.
      for (int i = 0; i < set->transform().childCount(); ++i)
        EXPECT_FALSE(set->transform().GetChild(i)->gameObject().activeSelf()) << set->name() << " piece " << i;
      expected.push_back(set.get());
    }
  }
  // The controller's list is the shapes' lists end to end: a gallery entry's id names
  // the same set in every later version, so sets are only ever added at the end.
  ASSERT_EQ(gm->decorations.size(), expected.size());
  // Compares addresses, so the list must hold the very same templates in the same places, not
  // equal copies.
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(gm->decorations[i].get(), expected[i]) << i;
  // The first four names are pinned, so a set put in front of them or a change of their order
  // fails here before it shifts the ids already stored.
  const std::vector<std::string> firstShape = {"cherrySprinkles0", "waferChocolate0", "starsAndFruit0",
                                               "sprinkleShower0"};
  for (std::size_t i = 0; i < firstShape.size(); ++i) EXPECT_EQ(gm->decorations[i]->name(), firstShape[i]) << i;
}

TEST_F(DecorationFlowTest, TheLevelEndDecorationPicturesItAfterItsPiecesAndPaysTheTripleOnce) {
  Load(1);
  // Fixes the payout: 50 percent must give 50 × 6 = 300 at the end.
  gm->percentage = 50;
  const double before = gm->money;
  // Taken in the same frame as the call, so the measured wait has no offset.
  const double start = Time::time();
  gm->decorateIceCream();
  // These states are checked without a tick in between, so they have to hold as soon as the call
  // returns.
  EXPECT_TRUE(gm->tripleMoney);
  EXPECT_FALSE(gm->matchPanel->activeSelf());
  EXPECT_TRUE(gm->gamePanel->activeSelf());
  EXPECT_FALSE(gm->framePanel->activeSelf());
  EXPECT_TRUE(gm->decorateFx->activeSelf());
  GameObject* placed = gm->spawnedDecoration.get();
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->transform().position(), Vector3::zero());
  GameObject* chosen = TemplateOf(placed, SetsOfShape(ShapeOf(gm->levelId)));
  ASSERT_NE(chosen, nullptr) << placed->name() << " is not a set of the level's shape";
  // A reward choice arriving meanwhile (a late video, a press) pays nothing more.
  gm->goToNxtLvl();
  gm->goToNxtLvlWithTribleReward();

  // The wait grows out of the number of pieces, so it is asked of the placed set. The loop gives
  // up one second later, which turns a missing picture into a failure instead of an endless loop.
  const float wait = decoration::SettleSeconds(placed->transform().childCount());
  while (watched->shots.empty() && Time::time() - start < wait + 1) Tick();
  ASSERT_EQ(watched->shots.size(), 1u);
  // Time advances in whole frames, so the picture may come up to a frame late; one and a half
  // frames also absorb rounding.
  EXPECT_NEAR(watched->shots[0].time - start, wait, 1.5 * kFrame);
  // A negative id becomes a huge number here and fails the bound below instead of indexing the
  // list.
  const auto id = static_cast<std::size_t>(watched->shots[0].id);
  ASSERT_LT(id, gm->decorations.size());
  // The id must name the template that was copied, as the gallery needs it to find the set again.
  EXPECT_EQ(gm->decorations[id].get(), chosen);
  // Read back from the store, so this proves what was saved, not what the scene remembers. The
  // store began empty, hence entry 0.
  GalleryIndex gallery(SaveStore::Default());
  const std::optional<GalleryRecord> entry = gallery.Read(0);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->decorationID, static_cast<int>(id));
  EXPECT_EQ(entry->creamID, gm->levelId);

  // The finishing animation pays the triple, once.
  TickSeconds(4);
  // An exact sum, taken well after the pieces have settled: neither the late calls above nor the
  // picture may have changed it.
  EXPECT_DOUBLE_EQ(gm->money - before, 50.0 * 6.0);
  gm->decorateIceCream();  // a second press changes nothing
  TickSeconds(3);
  EXPECT_EQ(watched->shots.size(), 1u);
}

TEST_F(DecorationFlowTest, TheMatchCardsDecorateButtonStartsTheDecoration) {
  Load(1);
  // The card is opened by hand instead of playing the level to its end, since only the button's
  // wiring matters here.
  gm->matchPanel->SetActive(true);
  TickSeconds(0.3f);
  Click(&gm->matchPanel->transform().Find("card/decorateBtn")->gameObject());
  EXPECT_FALSE(gm->matchPanel->activeSelf());
  EXPECT_TRUE(gm->tripleMoney);
  ASSERT_TRUE(gm->spawnedDecoration);
  EXPECT_FALSE(gm->decorationPanel->activeSelf()) << "the gallery view's panel stays shut";
}

// The reverse order of the level-end test: the next level is chosen first, so the later decoration
// must neither place a set nor mark the triple.
TEST_F(DecorationFlowTest, AChoiceAlreadyMadeLeavesNoDecorationToPayFor) {
  Load(1);
  gm->goToNxtLvl();
  gm->decorateIceCream();
  EXPECT_FALSE(gm->spawnedDecoration);
  EXPECT_FALSE(gm->tripleMoney);
}

// A creation of a designed level with another shape than the level being played.
int OtherShapeLevel(const levelConfig& levels, int currentLevelId) {
  // The parameter is an index from 0 while the result is a level number from 1: if index 1 is the
  // first with another shape, 2 is returned. When each level pours the same shape the result is
  // -1.
  const int current = levels.levelData[static_cast<std::size_t>(currentLevelId)].iceCreamType;
  for (std::size_t i = 0; i < levels.levelData.size(); ++i)
    if (levels.levelData[i].iceCreamType != current) return static_cast<int>(i) + 1;
  return -1;
}

TEST_F(DecorationFlowTest, TheAlbumDecoratesACreationWithItsOwnShapesSetAndStoresItsNewPicture) {
  // Which level has another shape than level 1 comes from the shipped data.
  Load(1);
  const int other = OtherShapeLevel(*gm->_levelConfig, 0);
  ASSERT_GT(other, 0) << "the shipped levels pour more than one shape";
  // The first scene served only to read the config. It is taken down by hand because Load() builds
  // another; the framework's own TearDown then deals with the second.
  TearDown();
  Load(1, {other});
  // Kept only to be compared at the end; the object may be gone by then, so it must not be
  // followed.
  GameObject* firstLoad = gm->gameObject();
  CreationArchive archive(SaveStore::Default());
  // Loaded before the decoration, because the stored picture is about to be replaced.
  const TexturePtr oldPicture = archive.LoadPic(other);
  ASSERT_TRUE(oldPicture);

  Click(GameObject::Find("albumBtn"));
  TickSeconds(0.5f);
  PhotoAlbumList& album = *gm->photoPanel->GetComponent<PhotoAlbumList>();
  ASSERT_EQ(album.entryCount(), 1);
  PhotoItem* item = album.ItemOf(0);
  ASSERT_NE(item, nullptr);
  // Called directly with the item's button. The video succeeds at once, so the changes checked
  // next are already made when this returns.
  Archive().ManualDecorate(other, item->btn);
  EXPECT_EQ(ads->opened, std::vector<std::string>{"skin_tpql"});
  EXPECT_FALSE(item->btn->gameObject()->activeSelf());
  EXPECT_TRUE(gm->photoCam->gameObject()->activeSelf());
  EXPECT_FALSE(gm->photoPanel->activeInHierarchy());
  // A single frame rebuilds the creation; its decoration follows only about a second later, which
  // the two checks around the longer wait pin down.
  Tick();
  // The creation stands rebuilt under the dispenser before its decoration comes.
  EXPECT_FALSE(gm->spawnedDecoration);
  TickSeconds(1.05f);
  GameObject* placed = gm->spawnedDecoration.get();
  ASSERT_NE(placed, nullptr);
  // The shape belongs to the creation's level, not to level 1 which is being played; other was
  // picked so that the two differ.
  EXPECT_NE(TemplateOf(placed, SetsOfShape(ShapeOf(other - 1))), nullptr)
      << placed->name() << ": the creation's shape " << ShapeOf(other - 1) << ", not the level's " << ShapeOf(0);

  // The picture is taken once the pieces have settled; the extra 0.2 seconds leave room for saving
  // it.
  TickSeconds(decoration::SettleSeconds(placed->transform().childCount()) + 0.2f);
  EXPECT_TRUE(archive.LoadHasDecorate(other));
  const TexturePtr newPicture = archive.LoadPic(other);
  ASSERT_TRUE(newPicture);
  // The archived picture was 8 pixels wide, so another width can only come from a new one.
  EXPECT_NE(newPicture->width(), oldPicture->width()) << "the album camera's picture replaced the stored one";
  // Leaves the scene two frames to load again before the new controller is looked at.
  Tick(2);
  ASSERT_TRUE(gameManager::Instance);
  EXPECT_NE(gameManager::Instance->gameObject(), firstLoad) << "the scene loaded anew";
}

TEST_F(DecorationFlowTest, AProceduralCreationTakesTheShapeItsLevelDrew) {
  Load(1);
  const int designed = Designed();
  // The designed level each procedural level pours, as the level's start draws it.
  for (int level : {designed + 1, designed + 7, designed + 40}) {
    // Ends the scene of the previous round, or the one loaded above, before the next is built.
    TearDown();
    Load(level);
    ASSERT_TRUE(gm->proceduralLvl);
    // The album has to work out afterwards which designed level was poured. It must reach the same
    // index the level's start drew, or the creation would get a set of another shape.
    EXPECT_EQ(DecorationFlow::DesignedLevelOf(level, designed), gm->levelId) << "level " << level;
  }
  // A designed level maps to its own index, so level 3 gives 2. With no designed levels there is
  // nothing to choose from and the answer is -1.
  EXPECT_EQ(DecorationFlow::DesignedLevelOf(3, designed), 2);
  EXPECT_EQ(DecorationFlow::DesignedLevelOf(3, 0), -1);
  // A known seed, so that the state before and after can be compared. A lookup that moved the
  // shared generator would change later draws of the game.
  Random::InitState(99);
  const Random::State before = Random::state();
  (void)DecorationFlow::DesignedLevelOf(designed + 5, designed);
  EXPECT_EQ(Random::state(), before) << "the shared generator goes on as it was";
}

TEST_F(DecorationFlowTest, AFailedVideoLeavesTheCreationAndItsButtonAlone) {
  Load(1, {2});
  // Set after Load(), which creates the ads port anew.
  ads->succeed = false;
  Click(GameObject::Find("albumBtn"));
  TickSeconds(0.5f);
  PhotoItem* item = gm->photoPanel->GetComponent<PhotoAlbumList>()->ItemOf(0);
  ASSERT_NE(item, nullptr);
  // Shown explicitly, so that finding it active at the end proves the failed video did not hide
  // it.
  item->btn->gameObject()->SetActive(true);
  Archive().ManualDecorate(2, item->btn);
  // Longer than the second or so after which a successful video brings the decoration, so a late
  // start would be noticed.
  TickSeconds(4);
  EXPECT_TRUE(item->btn->gameObject()->activeSelf());
  EXPECT_FALSE(gm->spawnedDecoration);
  EXPECT_FALSE(CreationArchive(SaveStore::Default()).LoadHasDecorate(2));
}

// Whether `p` lies on one of the mesh's triangles, placed by `toWorld`.
bool OnATriangle(const Mesh& mesh, const Matrix4x4& toWorld, Vector3 p, float tolerance) {
  // Gathers the triangles of all submeshes into one list, three indices each.
  std::vector<std::uint32_t> tris;
  for (int s = 0; s < mesh.subMeshCount(); ++s) mesh.AppendTriangles(s, tris);
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    const Vector3 a = toWorld.MultiplyPoint3x4(mesh.vertices()[tris[i]]);
    const Vector3 b = toWorld.MultiplyPoint3x4(mesh.vertices()[tris[i + 1]]);
    const Vector3 c = toWorld.MultiplyPoint3x4(mesh.vertices()[tris[i + 2]]);
    const Vector3 n = Vector3::Cross(b - a, c - a);
    // The length of the cross product is twice the triangle's area, the same scale as the sum
    // below.
    const float area2 = n.magnitude();
    // A triangle without area has no usable normal, and the division below would fail on it.
    if (area2 < 1e-9f) continue;
    const Vector3 unit = n / area2;
    // The distance to the triangle's plane; only points close to it go on to the test of the area.
    if (std::fabs(Vector3::Dot(p - a, unit)) > tolerance) continue;
    // Inside: the three sub-triangles add up to the whole.
    const float sum = Vector3::Cross(b - p, c - p).magnitude() + Vector3::Cross(c - p, a - p).magnitude() +
                      Vector3::Cross(a - p, b - p).magnitude();
    // For the corners (0,0), (1,0), (0,1) area2 is 1. The point (0.25, 0.25) gives 0.5 + 0.25 +
    // 0.25 = 1 and is inside; (1, 1) gives 1 + 1 + 1 = 3 and is outside. The slack covers float
    // rounding.
    if (sum <= area2 * (1 + 1e-3f) + tolerance) return true;
  }
  return false;
}

TEST_F(DecorationFlowTest, RaysDownOntoAPouredSwirlMeetItsSkinsTrianglesAsTheSkinRebuilds) {
  Load(1);
  CreamDispenser& d = *gm->dispenerScript;
  GameObject* button = d.tapBtns[0].get();
  // Casts a grid of 13 by 13 rays, half a unit apart from -3 to 3, straight down from height 60.
  // The count goes out through a parameter because ASSERT macros need a function that returns
  // nothing.
  auto castAll = [&](int& hits) {
    hits = 0;
    for (int gx = -6; gx <= 6; ++gx)
      for (int gz = -6; gz <= 6; ++gz) {
        const Vector3 origin{static_cast<float>(gx) * 0.5f, 60, static_cast<float>(gz) * 0.5f};
        RaycastHit hit;
        // Rays that miss, or that meet something other than a cream skin, are passed over; the
        // callers check that some remain.
        if (!Physics::Raycast(origin, Vector3::down(), hit)) continue;
        auto* mc = dynamic_cast<MeshCollider*>(hit.collider);
        if (!mc || !mc->gameObject()->GetComponent<CreamSkin>()) continue;
        ++hits;
        const Mesh* mesh = mc->CurrentMesh();
        ASSERT_NE(mesh, nullptr);
        // The same object, not merely an equal one: a collider still holding an earlier mesh would
        // be hit where no cream is seen.
        EXPECT_EQ(mesh, mc->gameObject()->GetComponent<MeshFilter>()->sharedMesh().get()) << "the shown mesh";
        EXPECT_TRUE(OnATriangle(*mesh, mc->transform().localToWorldMatrix(), hit.point, 1e-3f))
            << "(" << hit.point.x << ", " << hit.point.y << ", " << hit.point.z << ")";
        // A vertical ray cannot move sideways, so x and z must come back as they were sent.
        EXPECT_NEAR(hit.point.x, origin.x, 1e-4f);
        EXPECT_NEAR(hit.point.z, origin.z, 1e-4f);
      }
  };
  // Held down during the first casts, so they meet a skin that is still growing.
  Press(button);
  TickSeconds(1.5f);
  int early = 0;
  castAll(early);
  EXPECT_GT(early, 0) << "the first turn is hit";
  CreamSkin* skin = d.creamRenderer->creamSkins.empty() ? nullptr : d.creamRenderer->creamSkins[0].get();
  ASSERT_NE(skin, nullptr);
  const Mesh* firstMesh = skin->gameObject()->GetComponent<MeshFilter>()->sharedMesh().get();
  // Remembered along with the address, since a rebuild may either swap the mesh or refill the same
  // one.
  const std::uint64_t firstVersion = firstMesh ? firstMesh->version() : 0;
  TickSeconds(2.5f);
  Release(button);
  TickSeconds(0.5f);
  const Mesh* laterMesh = skin->gameObject()->GetComponent<MeshFilter>()->sharedMesh().get();
  // Without a rebuild the second round of casts would only repeat the first, so the test stops
  // here in that case.
  ASSERT_TRUE(laterMesh != firstMesh || laterMesh->version() != firstVersion) << "the skin rebuilt meanwhile";
  int later = 0;
  castAll(later);
  EXPECT_GT(later, 0);
}

}  // namespace
}  // namespace ss::test

// The gallery's entries, the album's pictures and decorate offer, and the procedural
// recolouring of a gallery view.
#include <gtest/gtest.h>

#include <fstream>

#include "core/GamePorts.h"
#include "persistence/ArchiveFixture.h"
#include "persistence/GalleryIndex.h"
#include "persistence/GalleryRecolour.h"
#include "persistence/LazyPicture.h"
#include "persistence/PhotoAlbum.h"
#include "platform/log/Log.h"

namespace ss::test {
namespace {

// Gallery entries 0 … n − 1 as a store leaves them on disk, so a full gallery is made
// without 999 synced writes.
void WriteGalleryFiles(const std::string& dataDir, int n) {
  // Follows the store's layout on disk, one JSON file per container. The name inside the JSON has
  // to agree with the file name.
  const std::string dir = dataDir + "/store/containers";
  // A failed ASSERT returns from this helper only, not from the test that called it, and needs the
  // helper to return void.
  ASSERT_TRUE(Files::CreateDirectory(dir));
  for (int i = 0; i < n; ++i) {
    const std::string name = "galleryData_" + std::to_string(i);
    std::ofstream(dir + "/" + name + ".json")
        << R"({"format":1,"container":")" << name << R"(","tags":{"creamID":{"type":"int32","value":)" << i % 40
        << R"(},"decorationID":{"type":"int32","value":2}}})";
  }
}

using Gallery = ArchiveFixture;

TEST_F(Gallery, TakesTheFirstFreeNumberAndNoMoreThan999Entries) {
  // The store has to be closed first: it locks the directory, and the files are written behind its
  // back. The store opened afterwards finds them as if a former run had left them.
  store.reset();
  WriteGalleryFiles(dir.str(), 998);
  store = std::make_unique<SaveStore>(dir.str());
  GalleryIndex gallery(*store);
  EXPECT_EQ(gallery.Count(), 998);
  // The files store i % 40, so entry 997 must read back as 37.
  EXPECT_EQ(gallery.Read(997)->creamID, 997 % 40);
  Texture2D picture(4, 4, Color::red());
  GalleryRecord record;
  record.creamID = 5;
  // Entries 0 to 997 exist, so 998 is the first free number and also the last one allowed: 0 to
  // 998 makes 999 entries.
  EXPECT_EQ(gallery.Add(record, picture), 998);
  EXPECT_TRUE(store->Exists("galleryImg_998.png"));
  EXPECT_EQ(gallery.FirstFree(), -1);
  // A refused Add must write neither the entry nor its picture, or an orphaned image would stay in
  // the store.
  EXPECT_EQ(gallery.Add(record, picture), -1);
  EXPECT_FALSE(store->Exists("galleryData_999"));
  EXPECT_FALSE(store->Exists("galleryImg_999.png"));
  EXPECT_EQ(gallery.Count(), 999);
  // A fresh walk agrees (the 999th entry really is in the store).
  EXPECT_EQ(GalleryIndex(*store).Count(), 999);
}

TEST_F(Gallery, EmptyGalleryHasNoEntriesAndNumberZeroFree) {
  GalleryIndex gallery(*store);
  EXPECT_EQ(gallery.Count(), 0);
  EXPECT_EQ(gallery.FirstFree(), 0);
  EXPECT_FALSE(gallery.Read(0));
}

TEST_F(Gallery, ScreenShotRecordsTheLevelDecorationLastShownConeAndDrawnFlavours) {
  for (int i = 0; i < 4; ++i) {
    auto* cone = GameObject::Create("cone" + std::to_string(i));
    // Cones 1 and 2 are both active; the record must take the last active one, so coneID is 2.
    cone->SetActive(i == 1 || i == 2);
    gm->cones.push_back(cone);
  }
  gm->levelId = 6;
  gm->proceduralLvl = true;
  gm->proceduralFlavors = {2, 0, 3};
  // The argument becomes decorationID, while creamID is taken from levelId.
  archive->TakeScreenShot(4);
  // The second shot turns off the drawn flavours and the cones but leaves proceduralFlavors
  // filled, so it shows that leftover values are not recorded.
  gm->proceduralLvl = false;
  for (auto& cone : gm->cones) cone->SetActive(false);
  archive->TakeScreenShot(1);

  // A new index reads the entries from the store, independent of what the archive's own index
  // keeps in memory.
  GalleryIndex fresh(*store);
  ASSERT_EQ(fresh.Count(), 2);
  GalleryRecord first = *fresh.Read(0);
  EXPECT_EQ(first.creamID, 6);
  EXPECT_EQ(first.decorationID, 4);
  EXPECT_EQ(first.coneID, 2);
  EXPECT_TRUE(first.procedural);
  EXPECT_EQ(std::vector<int>({first.color1, first.color2, first.color3}), std::vector<int>({2, 0, 3}));
  GalleryRecord second = *fresh.Read(1);
  EXPECT_FALSE(second.coneID) << "no cone shown: no tag";
  EXPECT_FALSE(second.procedural);
  // The suffix asks for a single tag inside the entry; a level that is not procedural stores no
  // colour tags at all.
  EXPECT_FALSE(store->Exists("galleryData_1?tag=color1"));
  TexturePtr picture = store->LoadImage("galleryImg_0.png");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 1024);
  EXPECT_EQ(picture->height(), 1024);
}

TEST_F(Gallery, ProceduralEntryRecoloursTheModelWithTheStoredFlavoursWithoutChaining) {
  // Designed flavours 0, 1, 2 drawn as 1, 0, 3: 0 and 1 swap, 2 becomes 3.
  auto* model = GameObject::Create("model");
  auto cream = std::make_shared<Material>(Shader::Get(ShaderKind::Cream));
  cream->SetColor("_Color1", Cream(0));
  cream->SetColor("_Color2", Cream(1));
  GameObject::Create("swirl", model)->AddComponent<MeshRenderer>()->SetSharedMaterial(cream);
  auto plain = std::make_shared<Material>();
  plain->SetColor(Cream(2));
  GameObject::Create("blob", model)->AddComponent<MeshRenderer>()->SetSharedMaterial(plain);
  auto other = std::make_shared<Material>();
  other->SetColor(Color::Hex("123456"));
  GameObject::Create("wafer", model)->AddComponent<MeshRenderer>()->SetSharedMaterial(other);

  // The result counts replaced colours, not materials: two on the swirl and one on the blob. Each
  // colour is matched against the designed one it had at the start. Replacing in sequence would
  // turn 0 into 1 and then back into 0, undoing the swap.
  EXPECT_EQ(GalleryRecolour::Apply(*model, {0, 1, 2}, {1, 0, 3}, *flavors), 3);
  auto colour = [&](const char* child, const char* property) {
    // The material is fetched from the renderer again each time, because recolouring gives the
    // renderer a different material and leaves the template's alone.
    return model->transform().Find(child)->gameObject().GetComponent<MeshRenderer>()->sharedMaterial()->GetColor(
        property);
  };
  EXPECT_EQ(colour("swirl", "_Color1").ToHex(), Cream(1).ToHex());
  EXPECT_EQ(colour("swirl", "_Color2").ToHex(), Cream(0).ToHex());
  EXPECT_EQ(colour("blob", "_Color").ToHex(), Cream(3).ToHex());
  // This colour belongs to none of the designed flavours, so it must stay as it is.
  EXPECT_EQ(colour("wafer", "_Color").ToHex(), Color::Hex("123456").ToHex());
  // The template's own materials are untouched.
  EXPECT_EQ(cream->GetColor("_Color1").ToHex(), Cream(0).ToHex());
}

TEST_F(Gallery, RecolourSkipsFlavoursPastTheListWithAnError) {
  auto* model = GameObject::Create("model");
  auto plain = std::make_shared<Material>();
  plain->SetColor(Cream(0));
  model->AddComponent<MeshRenderer>()->SetSharedMaterial(plain);
  LogCapture log;
  // Designed flavour 0 maps to 99, which is past the flavour list. The model's only colour is
  // flavour 0, so nothing is replaced and the count is 0.
  EXPECT_EQ(GalleryRecolour::Apply(*model, {0, 1, 2}, {99, 2, 1}, *flavors), 0);
  EXPECT_TRUE(log.Contains("flavour 99", LogLevel::Error));
}

// --- album pictures and offer ---

TEST(LazyPicture, DecodesOnFirstShowOnlyAndKeepsASmallThumbnail) {
  int loads = 0;
  // The loader counts its runs, and building the picture object must not run it. Row 0 is the top,
  // so rows 0 to 511 are the blue half.
  LazyPicture picture([&] {
    ++loads;
    auto t = std::make_shared<Texture2D>(1024, 1024, Color::red());
    for (int y = 0; y < 512; ++y)
      for (int x = 0; x < 1024; ++x) t->SetPixel(x, y, Color::blue());
    return t;
  });
  EXPECT_EQ(loads, 0);
  const SpritePtr& thumb = picture.Thumbnail();
  ASSERT_TRUE(thumb && thumb->texture());
  EXPECT_EQ(thumb->texture()->width(), LazyPicture::kThumbnailSide);
  EXPECT_EQ(thumb->texture()->height(), LazyPicture::kThumbnailSide);
  EXPECT_EQ(thumb->pivot(), Vector2(0, 0));
  // Top half blue, bottom half red, as in the full picture.
  EXPECT_EQ(thumb->texture()->GetPixel32(10, 10).b, 255);
  // Rows 10 and 250 have to fall in different halves of the thumbnail, which holds for a side from
  // 251 to 500. A change of kThumbnailSide beyond that needs new sample rows.
  EXPECT_EQ(thumb->texture()->GetPixel32(10, 250).r, 255);
  picture.Thumbnail();
  // Two thumbnail requests cost one load. The count is taken before Full is called, so this test
  // does not say what Full costs.
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(picture.Full()->texture()->width(), 1024);
}

TEST(LazyPicture, UnreadablePictureShowsAPlaceholderSaidOnce) {
  // A null texture stands for a picture that cannot be read. Thumbnail and Full must still return
  // a sprite, and the three calls together log one error.
  LazyPicture picture([] { return TexturePtr{}; });
  LogCapture log;
  ASSERT_TRUE(picture.Thumbnail());
  ASSERT_TRUE(picture.Full());
  picture.Full();
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// Stands in for the ad publisher; only the answer of IsReady varies between cases, and the rest
// are fixed replies needed to make the class concrete.
class ReadyPublisher : public PublisherPort {
 public:
  bool ready = false;
  bool Present() const override { return true; }
  std::string ChannelName() const override { return "local"; }
  void ReportCustomEvent(const std::string&) override {}
  void ReportLevel(const std::string&, const std::string&) override {}
  bool ShowMoreGames() const override { return false; }
  bool HasExitDialog() const override { return false; }
  void OpenExitDialog() override {}
  // Ready for this one position only, so the first case below passes only if the album asks about
  // exactly that position.
  bool IsReady(const std::string& position) const override { return ready && position == "skin_tpql"; }
  void OpenAd(const std::string&, Ref<GameObject>, bool) override {}
  void CloseAd(const std::string&) override {}
  void OpenStorePage(const std::string&) override {}
};

TEST(PhotoAlbum, DecorateButtonShowsOnlyForAnUndecoratedCreationWhileTheVideoIsReady) {
  ReadyPublisher publisher;
  struct Case {
    bool isDecorate, ready, shownBefore, shown;
  };
  // With isDecorate true the button follows the video's readiness, whatever it showed before. With
  // isDecorate false readiness is ignored and the button keeps its former state: hidden stays
  // hidden in the third case, shown stays shown in the fourth.
  for (const Case& c : {Case{true, true, false, true}, Case{true, false, true, false},
                        Case{false, true, false, false}, Case{false, false, true, true}}) {
    publisher.ready = c.ready;
    EXPECT_EQ(PhotoAlbum::DecorateButtonShown(c.isDecorate, c.shownBefore, publisher), c.shown)
        << c.isDecorate << c.ready << c.shownBefore;
  }
}

}  // namespace
}  // namespace ss::test

// The creation archive's pictures are real renders: in the game scene on the GL device, a
// finished creation of each of two levels (one cream blob in that level's flavour, placed
// on the cone as a strand of the dispenser) is filmed by the match view and stored; each
// level's "Img.png" shows its cream at the picture's centre, in its own colour, over the
// background at the corner; the gallery camera's picture of the last one shows it too. The
// picture is written ($SS_ARCHIVE_SHOT, else
// archive-pictures.png) for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "RenderFixture.h"
#include "content/DevScenes.h"
#include "core/CreamDispenser.h"
#include "core/CreamRenderer.h"
#include "core/gameManager.h"
#include "persistence/GameArchive.h"
#include "platform/core/Scene.h"
#include "platform/files/Files.h"
#include "platform/gl/HeadlessContext.h"
#include "platform/input/Input.h"
#include "platform/store/SaveStore.h"
#include "skin/CreamSkin.h"
#include "support/TempDir.h"

namespace ss::test {
namespace {

float Distance(const RegionColor& a, Color b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

// The dispenser's only finished strand: a ball of cream of radius 3 around the middle of
// what the creation cameras frame, in the strand object's own space as a skin's mesh is.
void FinishWithBlob(CreamDispenser& d, Color cream) {
  for (const Ref<CreamSkin>& skin : d.creamRenderer->creamSkins)
    if (CreamSkin* s = skin.get()) DestroyImmediate(s->gameObject());
  d.creamRenderer->creamSkins.clear();
  GameObject* strand =
      Instantiate(d.creamStrandPrefab.get(), d.transform().position(), Quaternion::identity(), &d.transform());
  strand->SetLayerRecursively(CreamDispenser::kStrandLayer);
  MeshPtr blob = Primitives::Sphere(3.0f);
  for (Vector3& v : blob->mutableVertices()) v = strand->transform().InverseTransformPoint(v + Vector3(0, 1.5f, 0));
  blob->MarkChanged();
  auto material = std::make_shared<Material>(*d.flavorMat);
  material->SetColor("_Color1", cream);
  material->SetColor("_Color2", cream);
  strand->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
  strand->GetComponent<MeshFilter>()->SetSharedMesh(blob);
  CreamSkin* skin = strand->GetComponent<CreamSkin>();
  skin->freeze = true;
  d.creamRenderer->creamSkins.push_back(skin);
  strand->SetActive(true);
}

TEST(ArchiveRender, EachFinishedLevelStoresAPictureOfItsOwnCream) {
  std::string why;
  auto context = HeadlessContext::Create(&why);
  if (!context) GTEST_SKIP() << "no EGL surfaceless display: " << why;
  auto device = std::make_unique<GlDevice>();
  ASSERT_TRUE(device->ok());
  TempDir data;
  Graphics graphics(std::move(device));
  graphics.UseOffscreenScreen(270, 480);
  Files::SetDataDir(data.str());
  SaveStore::ResetDefault();
  std::map<int, Color> cream;
  {
    Engine engine;
    engine.module<InputModule>();
    Graphics::AttachTo(engine);
    RegisterGameScene();
    engine.LoadSceneNow("game");
    for (int i = 0; i < 3; ++i) engine.tick(1.0f / 60);
    gameManager* gm = GameObject::FindWithTag("manager")->GetComponent<gameManager>();
    CreamDispenser* dispenser = gm->dispenerScript.get();
    ASSERT_TRUE(dispenser && GameArchive::Of(*gm));
    GameObject* matchCam = GameObject::Find("matchCam");
    ASSERT_TRUE(matchCam);
    const auto& flavours = dispenser->_flavorConfig->flavorData;
    for (int level : {1, 2}) {
      cream[level] = flavours[static_cast<std::size_t>(level)].creamColor;
      gm->level = level;
      FinishWithBlob(*dispenser, cream[level]);
      matchCam->GetComponent<Camera>()->Render();
      dispenser->SaveAllSkinData();
    }
    // The gallery's picture of the last one, filmed by its own camera.
    gm->ports.archive->TakeScreenShot(0);
    gameManager::Instance = nullptr;
  }
  TexturePtr gallery = SaveStore::Default().LoadImage("galleryImg_0.png");
  SaveStore::ResetDefault();
  Files::SetDataDir("");
  ASSERT_TRUE(gallery);
  ASSERT_EQ(gallery->width(), 1024);
  EXPECT_LT(Distance(Mean(*gallery, 482, 482, 60, 60), cream[2]), Distance(Mean(*gallery, 482, 482, 60, 60), cream[1]))
      << "the gallery picture shows the last creation's cream";

  Texture2D both(2048, 1024);
  for (int level : {1, 2}) {
    SCOPED_TRACE("level " + std::to_string(level));
    std::optional<Texture2D> picture = Texture2D::LoadPNG(data.str() + "/Mesh/" + std::to_string(level) + "/Img.png");
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width(), 1024);
    ASSERT_EQ(picture->height(), 1024);
    for (int y = 0; y < 1024; ++y)
      for (int x = 0; x < 1024; ++x) both.SetPixel(x + (level - 1) * 1024, y, picture->GetPixel(x, y));
    const RegionColor centre = Mean(*picture, 482, 482, 60, 60);
    const RegionColor corner = Mean(*picture, 8, 8, 40, 40);
    EXPECT_GT(Distance(centre, Color(corner.r, corner.g, corner.b, 1)), 0.08f) << "the centre shows the background";
    EXPECT_LT(Distance(centre, cream[level]), Distance(centre, cream[level == 1 ? 2 : 1]))
        << "the centre is nearer the other level's cream";
  }
  const char* path = std::getenv("SS_ARCHIVE_SHOT");
  both.SavePNG(path ? path : "archive-pictures.png");
  EXPECT_GT(Distance(RegionColor{cream[1].r, cream[1].g, cream[1].b, 1}, cream[2]), 0.1f);
}

}  // namespace
}  // namespace ss::test

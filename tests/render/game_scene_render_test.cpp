// The scene "game" rendered headless at the reference size on the GL device: the home
// screen of level 1 with the pour buttons in their flavours' button colours at their
// places, the level label drawn in its pill, and the target picture of the level's model
// in its frame. The picture is written (to $SS_GAME_SCENE_SHOT, else game-home.png) for a
// person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "RenderFixture.h"
#include "content/DevScenes.h"
#include "core/CreamDispenser.h"
#include "core/gameManager.h"
#include "platform/core/Scene.h"
#include "platform/files/Files.h"
#include "platform/gl/HeadlessContext.h"
#include "platform/input/Input.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/TempDir.h"
#include "ui/ToastHandler.h"
#include "ui/ToastManager.h"

namespace ss::test {
namespace {

// The cream colour of the level's first scored tap.
Color ScoredCream(const gameManager& gm) {
  const auto& level = gm._levelConfig->levelData[static_cast<std::size_t>(gm.levelId)];
  const auto& flavours = gm.dispenerScript->_flavorConfig->flavorData;
  for (std::size_t tap = 0; tap < level.flavors.size(); ++tap)
    if ((*level.flavorTargets)[tap] > 0) return flavours[static_cast<std::size_t>(level.flavors[tap])].creamColor;
  return Color::clear();
}

class GameSceneRender : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    context = HeadlessContext::Create(&why);
    if (!context) GTEST_SKIP() << "no EGL surfaceless display: " << why;
    auto device = std::make_unique<GlDevice>();
    ASSERT_TRUE(device->ok());
    graphics = std::make_unique<Graphics>(std::move(device));
    graphics->UseOffscreenScreen(1080, 1920);
    Files::SetDataDir(data.str());
    SaveStore::ResetDefault();
    engine = std::make_unique<Engine>();
    engine->module<InputModule>();
    Graphics::AttachTo(*engine);
    RegisterGameScene();
    engine->LoadSceneNow("game");
    for (int i = 0; i < 30; ++i) engine->tick(1.0f / 60);
    shot = Texture2D(1080, 1920);
    ASSERT_TRUE(graphics->ReadScreen(shot));
  }
  void TearDown() override {
    gameManager::Instance = nullptr;
    engine.reset();
    graphics.reset();
    context.reset();
    SaveStore::ResetDefault();
    Files::SetDataDir("");
  }
  // Where an element was drawn, in pixels of the picture (the reference frame).
  Rect Bounds(GameObject* go) { return UiSystem::Get().ReferenceBounds(*RectOf(go)); }

  TempDir data;
  std::unique_ptr<HeadlessContext> context;
  std::unique_ptr<Graphics> graphics;
  std::unique_ptr<Engine> engine;
  Texture2D shot;
};

TEST_F(GameSceneRender, TheHomeScreenShowsEachPourButtonInItsFlavoursColour) {
  const char* path = std::getenv("SS_GAME_SCENE_SHOT");
  shot.SavePNG(path ? path : "game-home.png");
  gameManager* gm = gameManager::Instance.get();
  ASSERT_NE(gm, nullptr);
  const CreamDispenser& d = *gm->dispenerScript;
  const auto& level = gm->_levelConfig->levelData[static_cast<std::size_t>(gm->levelId)];
  float left = -1;
  for (int tap = 0; tap < CreamDispenser::kTapCount; ++tap) {
    SCOPED_TRACE("tap " + std::to_string(tap));
    const Color want =
        d._flavorConfig->flavorData[static_cast<std::size_t>(level.flavors[static_cast<std::size_t>(tap)])].tapBtnColor;
    const Rect button = Bounds(d.tapBtns[static_cast<std::size_t>(tap)].get());
    // Side by side along the bottom, left to right in tap order.
    EXPECT_GT(button.x, left);
    left = button.xMax();
    EXPECT_GT(button.y, 1920 * 0.75f);
    EXPECT_NEAR(button.width, 260, 1);
    // Left of the disc's middle, clear of its gloss above and of level 1's pointing hand
    // right of it: the flavour's own button colour.
    const Vector2 c = button.center();
    const RegionColor disc = Mean(shot, static_cast<int>(c.x) - 95, static_cast<int>(c.y) - 5, 30, 30);
    EXPECT_TRUE(Near(disc, want, 0.03f)) << "drawn " << disc.r << "," << disc.g << "," << disc.b << " want "
                                         << want.ToHex();
  }
}

TEST_F(GameSceneRender, TheLevelLabelAndTheTargetPictureAreDrawn) {
  gameManager* gm = gameManager::Instance.get();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->levelLabel->text(), "关卡1");
  // Dark text on the white pill: some pixels of the label's box are far darker than the pill.
  const Rect label = Bounds(gm->levelLabel->gameObject());
  float darkest = 1;
  for (int y = static_cast<int>(label.y); y < static_cast<int>(label.yMax()); y += 2)
    for (int x = static_cast<int>(label.x); x < static_cast<int>(label.xMax()); x += 2) {
      const Color p = shot.GetPixel(x, y);
      darkest = std::min(darkest, 0.299f * p.r + 0.587f * p.g + 0.114f * p.b);
    }
  EXPECT_LT(darkest, 0.45f) << "no text in the level label's pill";
  // The target picture is the studio's render of the level's model: not the plain
  // background all over, and holding some of the cream's colour.
  const Rect picture = Bounds(gm->targetImg->gameObject());
  const Color cream = ScoredCream(*gm);
  int creamPixels = 0;
  for (int y = static_cast<int>(picture.y); y < static_cast<int>(picture.yMax()); y += 2)
    for (int x = static_cast<int>(picture.x); x < static_cast<int>(picture.xMax()); x += 2) {
      const Color p = shot.GetPixel(x, y);
      if (std::fabs(p.r - cream.r) < 0.12f && std::fabs(p.g - cream.g) < 0.12f && std::fabs(p.b - cream.b) < 0.12f)
        ++creamPixels;
    }
  EXPECT_GT(creamPixels, 200) << "the target picture shows no cream of the level's flavour";
}

TEST_F(GameSceneRender, TheMatchPanelsCardAndRewardButtonsAreDrawnInTheirColours) {
  gameManager* gm = gameManager::Instance.get();
  ASSERT_NE(gm, nullptr);
  // The panel as the level's end opens it, with the triple reward on offer.
  gm->gamePanel->SetActive(false);
  gm->matchPanel->SetActive(true);
  Transform& panel = gm->matchPanel->transform();
  panel.Find("btnContainer/tripleBtn")->gameObject().SetActive(true);
  for (int i = 0; i < 40; ++i) engine->tick(1.0f / 60);
  ASSERT_TRUE(graphics->ReadScreen(shot));
  const char* path = std::getenv("SS_GAME_MATCH_SHOT");
  shot.SavePNG(path ? path : "game-match.png");
  struct Part {
    const char* path;
    Color colour;
    Vector2 offset;  // from the element's middle, clear of its words and icons
  };
  const Part parts[] = {
      {"card", Color::white(), {0, 280}},
      {"btnContainer/tripleBtn", Color::Hex("4FC3F7"), {280, 0}},
      {"btnContainer/collectBtn", Color::Hex("FF6F61"), {190, 0}},
  };
  for (const Part& part : parts) {
    SCOPED_TRACE(part.path);
    Transform* t = panel.Find(part.path);
    ASSERT_NE(t, nullptr);
    const Vector2 at = Bounds(&t->gameObject()).center() + part.offset;
    const RegionColor drawn = Mean(shot, static_cast<int>(at.x) - 8, static_cast<int>(at.y) - 8, 16, 16);
    EXPECT_TRUE(Near(drawn, part.colour, 0.03f))
        << "drawn " << drawn.r << "," << drawn.g << "," << drawn.b << " want " << part.colour.ToHex();
  }
  // The creation's picture on the card is the match camera's, filmed when it opened.
  EXPECT_NE(GameObject::Find("creation"), nullptr);
}

TEST_F(GameSceneRender, TheTipAndTheStackedToastsShowLightWordsOnDarkBackgrounds) {
  gameManager* gm = gameManager::Instance.get();
  ASSERT_NE(gm, nullptr);
  gm->ShowTips("钻石不足");
  ToastManager* toasts = ToastManager::GetInstance();
  ASSERT_NE(toasts, nullptr);
  // Three in quick succession, pictured as the stack has settled and before the fades
  // have gone far.
  for (const char* text : {"免费升级店铺", "钻石不足", "升级"}) {
    toasts->CreatToast(text);
    for (int i = 0; i < 3; ++i) engine->tick(1.0f / 60);
  }
  for (int i = 0; i < 10; ++i) engine->tick(1.0f / 60);
  ASSERT_TRUE(graphics->ReadScreen(shot));
  const char* path = std::getenv("SS_GAME_MESSAGES_SHOT");
  shot.SavePNG(path ? path : "game-messages.png");
  // The tip's pill and each toast's background: dark, with light words on it; the toasts
  // stacked newest lowest.
  std::vector<GameObject*> shown = {&gm->tipsShow->transform().GetChild(0)->gameObject()};
  for (const auto& toast : toasts->ToastList) shown.push_back(toast->gameObject());
  ASSERT_EQ(shown.size(), 4u);
  float lastY = 1920;
  for (std::size_t k = 0; k < shown.size(); ++k) {
    SCOPED_TRACE(shown[k]->name() + " " + std::to_string(k));
    const Rect box = Bounds(shown[k]);
    const RegionColor rim = Mean(shot, static_cast<int>(box.x) + 24, static_cast<int>(box.center().y) - 4, 8, 8);
    EXPECT_LT(rim.luminance(), 0.45f) << "the background is dark";
    float brightest = 0;
    for (int y = static_cast<int>(box.y) + 20; y < static_cast<int>(box.yMax()) - 20; y += 2)
      for (int x = static_cast<int>(box.x) + 45; x < static_cast<int>(box.xMax()) - 45; x += 2) {
        const Color p = shot.GetPixel(x, y);
        brightest = std::max(brightest, 0.299f * p.r + 0.587f * p.g + 0.114f * p.b);
      }
    EXPECT_GT(brightest, 0.85f) << "no light words on it";
    if (k > 0) {
      EXPECT_LT(box.center().y, lastY) << "each older toast higher up";
      lastY = box.center().y;
    }
  }
}

}  // namespace
}  // namespace ss::test

// The scene "game" as built: every field of the controller points at its part of the
// scene, the counter shows exactly one cone, the templates stay hidden on the studio's
// layer, the match panel's triple button sits where the level flow looks for it, and
// refused designer data put a message on screen instead of a game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "content/ConfigLoader.h"
#include "content/GameLook.h"
#include "content/starFx.h"
#include "core/CreamDispenser.h"
#include "core/CreamMachine.h"
#include "core/CreamRenderer.h"
#include "game_scene_fixture.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace ss::test {
namespace {

// Gives a plain bool that the wiring table's lambdas can return or join with && to a further
// condition on the same field.
template <class T>
bool Set(const Ref<T>& ref) {
  return ref.get() != nullptr;
}
// The bound is a minimum only: a longer list passes, so a caller that needs an exact size compares
// it separately, as the stars check does. A null entry fails wherever it stands: with atLeast 3,
// four entries of which the last is null give false. A bound of 0 accepts an empty list.
template <class T>
bool AllSet(const std::vector<Ref<T>>& list, std::size_t atLeast) {
  if (list.size() < atLeast) return false;
  for (const auto& r : list)
    if (!r) return false;
  return true;
}

// Each controller field is paired with a check under its name. Where a bare pointer is not enough,
// the check also asks for child counts, a parent, overridden canvas sorting or a matching size. A
// new field needs its own row here, as nothing else makes the test notice it.
TEST_F(GameSceneTest, EveryControllerFieldIsWired) {
  const gameManager& m = *gm;
  // Falls back to 0 when there is no level config, so the size is never read through null. The
  // iceCreams row then compares with 0, and the missing config is reported by its own row, which
  // wants at least 30 levels.
  const std::size_t levels = m._levelConfig ? m._levelConfig->levelData.size() : 0;
  // The lambdas capture by reference and run only in the loop below, so m and levels have to stay
  // in scope until then. Each row tests its pointer first and relies on && to stop before the
  // dereference that follows.
  const std::pair<const char*, std::function<bool()>> fields[] = {
      {"dispenerScript", [&] { return Set(m.dispenerScript); }},
      {"_levelConfig", [&] { return m._levelConfig != nullptr && levels >= 30; }},
      {"_iceCreamConfig", [&] { return m._iceCreamConfig != nullptr && !m._iceCreamConfig->iceCreamData.empty(); }},
      {"dataController", [&] { return m.dataController != nullptr; }},
      {"proceduralFlavors", [&] { return m.proceduralFlavors.size() == CreamDispenser::kTapCount; }},
      {"flow", [&] { return m.flow != nullptr; }},
      {"moneyLabel", [&] { return Set(m.moneyLabel); }},
      {"starLabel", [&] { return Set(m.starLabel); }},
      {"gemLabel", [&] { return AllSet(m.gemLabel, 1); }},
      {"moneyCanvas", [&] { return Set(m.moneyCanvas) && m.moneyCanvas->overrideSorting; }},
      {"gemCanvas", [&] { return Set(m.gemCanvas) && m.gemCanvas->overrideSorting; }},
      {"starCanvas", [&] { return Set(m.starCanvas) && m.starCanvas->overrideSorting; }},
      {"menuPanel", [&] { return Set(m.menuPanel); }},
      {"gamePanel", [&] { return Set(m.gamePanel); }},
      {"matchPanel", [&] { return Set(m.matchPanel); }},
      {"decorationPanel", [&] { return Set(m.decorationPanel); }},
      {"framePanel", [&] { return Set(m.framePanel); }},
      {"galleryDecorationPanel", [&] { return Set(m.galleryDecorationPanel); }},
      {"galleryPanel", [&] { return Set(m.galleryPanel) && m.galleryPanel->transform().childCount() > 2; }},
      {"ratingPanel", [&] { return Set(m.ratingPanel); }},
      {"mysteryBoxPanel", [&] { return Set(m.mysteryBoxPanel); }},
      {"mysteryBoxT", [&] { return Set(m.mysteryBoxT); }},
      {"mysteryBoxNextBtn", [&] { return Set(m.mysteryBoxNextBtn); }},
      {"mysteryBoxOpenBtn", [&] { return Set(m.mysteryBoxOpenBtn); }},
      {"mysteryBoxDoubleBtn", [&] { return Set(m.mysteryBoxDoubleBtn); }},
      {"beforeGamePropPanel", [&] { return Set(m.beforeGamePropPanel); }},
      {"propContain", [&] { return Set(m.propContain); }},
      {"objSpinPanel", [&] { return Set(m.objSpinPanel); }},
      {"objPhotoPanel", [&] { return Set(m.objPhotoPanel); }},
      {"objShopPanel", [&] { return Set(m.objShopPanel); }},
      {"objEarnGemBtn", [&] { return Set(m.objEarnGemBtn); }},
      {"stars", [&] { return AllSet(m.stars, 3) && m.stars.size() == 3; }},
      {"tutorial", [&] { return AllSet(m.tutorial, 3); }},
      {"restartBtn", [&] { return Set(m.restartBtn); }},
      {"hapticBtn", [&] { return Set(m.hapticBtn) && m.hapticBtn->transform().childCount() >= 2; }},
      {"coneShopAlert", [&] { return Set(m.coneShopAlert) && m.coneShopAlert->parentObject(); }},
      {"shopUpgradeBtn", [&] { return Set(m.shopUpgradeBtn) && m.shopUpgradeBtn->transform().childCount() > 2; }},
      {"turnTableBtn", [&] { return Set(m.turnTableBtn); }},
      {"G_GengDuoJingCai", [&] { return Set(m.G_GengDuoJingCai); }},
      {"miniVideo", [&] { return Set(m.miniVideo); }},
      {"nativeRect", [&] { return Set(m.nativeRect); }},
      {"tipsShow", [&] { return Set(m.tipsShow); }},
      {"bgElements", [&] { return AllSet(m.bgElements, 1); }},
      {"levelLabel", [&] { return Set(m.levelLabel); }},
      {"costLabel", [&] { return Set(m.costLabel); }},
      {"videoLabel", [&] { return Set(m.videoLabel); }},
      {"levelProgressBar", [&] { return Set(m.levelProgressBar); }},
      {"targetImg", [&] { return Set(m.targetImg) && m.targetImg->gameObject()->parentObject(); }},
      {"matchStars", [&] { return AllSet(m.matchStars, 3); }},
      {"moneyFxs", [&] { return AllSet(m.moneyFxs, 2); }},
      {"levelCompletedFx", [&] { return Set(m.levelCompletedFx); }},
      {"customers", [&] { return Set(m.customers) && m.customers->transform().childCount() > 0; }},
      {"matchProgressBar", [&] { return Set(m.matchProgressBar); }},
      {"matchTargetImg", [&] { return Set(m.matchTargetImg); }},
      {"matchLabel", [&] { return Set(m.matchLabel); }},
      {"collectLabel", [&] { return Set(m.collectLabel); }},
      {"tripleCollectLabel", [&] { return Set(m.tripleCollectLabel); }},
      {"cones", [&] { return AllSet(m.cones, 36); }},
      {"conePrefabs", [&] { return AllSet(m.conePrefabs, 36) && m.conePrefabs.size() == m.cones.size(); }},
      {"iceCreams", [&] { return AllSet(m.iceCreams, levels) && m.iceCreams.size() == levels; }},
      {"decorations", [&] { return AllSet(m.decorations, 1); }},
      {"decorateFx", [&] { return Set(m.decorateFx); }},
      {"_objShowPrefab", [&] { return Set(m._objShowPrefab); }},
      {"targetCam", [&] { return Set(m.targetCam); }},
      {"galleryCam", [&] { return Set(m.galleryCam); }},
      {"photoCam", [&] { return Set(m.photoCam) && m.photoCam->targetTexture == m.photoTexture; }},
      {"matchTexture", [&] { return m.matchTexture != nullptr; }},
      {"photoTexture", [&] { return m.photoTexture != nullptr; }},
      {"galleryItemPrefab",
       [&] { return Set(m.galleryItemPrefab) && m.galleryItemPrefab->transform().childCount() > 1; }},
      {"galleryItemContainer", [&] { return Set(m.galleryItemContainer); }},
      {"photoContainer", [&] { return Set(m.photoContainer); }},
      {"photoPanel", [&] { return Set(m.photoPanel); }},
  };
  // EXPECT rather than ASSERT lets the loop go on after a failure, so one run names every unwired
  // field.
  for (const auto& [name, wired] : fields) EXPECT_TRUE(wired()) << "gameManager." << name << " is not wired";
  // The dispenser's own parts, which the controller reaches through it.
  const CreamDispenser& d = *m.dispenerScript;
  EXPECT_EQ(d.taps.size(), static_cast<std::size_t>(CreamDispenser::kTapCount));
  EXPECT_EQ(d.tapBtns.size(), static_cast<std::size_t>(CreamDispenser::kTapCount));
  EXPECT_TRUE(d.creamMachineScript && d.creamRenderer && d.creamTap && d.creamParticlePrefab && d.creamStrandPrefab);
  EXPECT_NE(d._flavorConfig, nullptr);
  EXPECT_NE(d.flavorMat, nullptr);
}

TEST_F(GameSceneTest, ExactlyOneConeStandsAndTheStudioTemplatesStayHidden) {
  int shown = 0;
  // activeSelf() adds 0 or 1, which makes the sum the number of cones switched on.
  for (const auto& c : gm->cones) shown += c->activeSelf();
  EXPECT_EQ(shown, 1);
  // Together with the count of one, this proves that the standing cone is the one coneID selects.
  // Neither check is enough alone: the count accepts a wrong cone, and this line accepts a second
  // cone beside the right one.
  EXPECT_TRUE(gm->cones[static_cast<std::size_t>(gm->coneID)]->activeSelf());
  for (const auto& prefab : gm->conePrefabs) {
    // activeSelf() reads the object's own flag, so a template that is hidden only because its
    // parent is off fails here.
    EXPECT_FALSE(prefab->activeSelf()) << prefab->name();
    EXPECT_EQ(prefab->layer(), look::kStudioLayer) << prefab->name();
  }
  for (const auto& model : gm->iceCreams) {
    EXPECT_FALSE(model->activeSelf()) << model->name();
    EXPECT_EQ(model->layer(), look::kStudioLayer) << model->name();
  }
  // The level's copies in the studio: only the target camera, which sees nothing else,
  // films them.
  ASSERT_TRUE(gm->_objShowPrefab);
  EXPECT_EQ(gm->_objShowPrefab->layer(), look::kStudioLayer);
  // The layer is not the only separation: the copies also have to stand beyond x = -100.
  EXPECT_LT(gm->_objShowPrefab->transform().position().x, -100.0f);
  // Equality, not a bit test: one more layer in the mask would fail, even with the studio layer
  // still in it.
  EXPECT_EQ(gm->targetCam->cullingMask, look::LayerBit(look::kStudioLayer));
  EXPECT_FALSE(gm->targetCam->enabled()) << "the target camera draws only when asked";
  ASSERT_NE(Camera::main(), nullptr);
  // For the main camera only the studio bit has to be clear; its other layers are left open.
  EXPECT_FALSE(Camera::main()->cullingMask & look::LayerBit(look::kStudioLayer)) << "the screen shows the studio";
}

TEST_F(GameSceneTest, TheMatchPanelHasItsTripleButtonWhereTheFlowLooks) {
  ASSERT_TRUE(gm->matchPanel);
  // The path is matched by object names, so renaming or moving btnContainer or tripleBtn gives
  // null here.
  Transform* triple = gm->matchPanel->transform().Find("btnContainer/tripleBtn");
  ASSERT_NE(triple, nullptr);
  // The Button has to sit on the tripleBtn object itself, since GetComponent does not look at its
  // children.
  EXPECT_NE(triple->gameObject().GetComponent<Button>(), nullptr);
  // The reward labels are on the two buttons.
  EXPECT_TRUE(gm->tripleCollectLabel->transform().IsChildOf(triple));
  Transform* collect = gm->matchPanel->transform().Find("btnContainer/collectBtn");
  ASSERT_NE(collect, nullptr);
  EXPECT_TRUE(gm->collectLabel->transform().IsChildOf(collect));
}

// The order of a star's children is fixed: child 0 is the lit picture and child 1 the effect that
// switches it on. Swapping them in the scene breaks the lookups by index below.
TEST_F(GameSceneTest, AnInGameStarsEffectLightsItsStar) {
  for (const auto& star : gm->stars) {
    // Stops the test before GetChild(1) is asked for a child that is not there.
    ASSERT_GE(star->transform().childCount(), 2);
    GameObject& lit = star->transform().GetChild(0)->gameObject();
    GameObject& fx = star->transform().GetChild(1)->gameObject();
    EXPECT_FALSE(lit.activeSelf()) << "lit at load";
    auto* effect = fx.GetComponent<starFx>();
    ASSERT_NE(effect, nullptr);
    // Compared by address, so an effect that points at another star's lit picture fails.
    EXPECT_EQ(effect->activeT.get(), &lit);
  }
  // Shown as the scoring shows it: the lit star is on before the next frame's updates.
  GameObject& second = *gm->stars[1].get();
  // Only the effect is activated. The lit picture is not touched by the test, so its being on
  // after the tick is the effect's work.
  second.transform().GetChild(1)->gameObject().SetActive(true);
  Tick();
  EXPECT_TRUE(second.transform().GetChild(0)->gameObject().activeSelf());
  // The first star has to stay dark, which shows that the effect lights its own star and not the
  // whole row.
  EXPECT_FALSE(gm->stars[0]->transform().GetChild(0)->gameObject().activeSelf());
}

// The layout under test is bar, then slot, then button, with the flavour's label as the slot's
// child 1.
TEST_F(GameSceneTest, ThePourBarIsTheGrandparentOfTheButtonsAndNamesTheFlavours) {
  const CreamDispenser& d = *gm->dispenerScript;
  // Taken from the first button; the loop then holds every slot against it, so all taps have to
  // share one bar.
  GameObject* bar = d.tapBtns[0]->parentObject()->parentObject();
  ASSERT_NE(bar, nullptr);
  const auto& level = gm->_levelConfig->levelData[static_cast<std::size_t>(gm->levelId)];
  for (int i = 0; i < CreamDispenser::kTapCount; ++i) {
    GameObject* slot = d.tapBtns[static_cast<std::size_t>(i)]->parentObject();
    EXPECT_EQ(slot->parentObject(), bar);
    auto* name = slot->transform().GetChild(1)->gameObject().GetComponent<Label>();
    ASSERT_NE(name, nullptr);
    // Two lookups lead to the name: the tap number picks an entry of the level's flavors, and that
    // entry is an index into flavorData. If flavors[1] were 4, the label of tap 1 would have to
    // show the name of flavorData[4].
    const auto& flavour =
        d._flavorConfig->flavorData[static_cast<std::size_t>(level.flavors[static_cast<std::size_t>(i)])];
    EXPECT_EQ(name->text(), flavour.flavorNameCN) << "tap " << i;
  }
}

// Relies on the fixture's fresh data directory: with stored progress the label and the hint could
// belong to a later level.
TEST_F(GameSceneTest, TheHomeScreenOfLevelOneShowsItsLabelAndTheFirstHint) {
  EXPECT_EQ(gm->levelLabel->text(), "关卡1");
  // Things that must be seen are checked with activeInHierarchy(), which also needs every parent
  // on. Things that must be hidden are checked with activeSelf(), so an inactive parent cannot
  // cover for one left on.
  EXPECT_TRUE(gm->menuPanel->activeInHierarchy());
  EXPECT_TRUE(gm->tutorial[0]->activeInHierarchy());
  EXPECT_FALSE(gm->tutorial[1]->activeSelf());
  EXPECT_FALSE(gm->matchPanel->activeSelf());
  EXPECT_FALSE(gm->restartBtn->activeSelf());
}

// A designer data folder like the shipped one with one file broken.
class RefusedDataScene : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    // Reads from the asset directory still in force, so the copy has to come before SetAssetDir
    // switches to the temporary one.
    for (const char* folder : {"config", "fonts"})
      fs::copy(fs::path(Files::AssetDir()) / folder, assets.path() / folder, fs::copy_options::recursive);
    // Opening the stream empties the copied file, and the text put in its place is JSON cut off
    // inside an array. The stream is a temporary, so the file is flushed and closed at the end of
    // this statement, before the loader reads it.
    std::ofstream(assets.path() / "config" / "levels.json") << "{\"levelData\": [";
    Files::SetAssetDir(assets.str());
    Files::SetDataDir(data.str());
    SaveStore::ResetDefault();
  }
  // The directories are set for the whole process. Without putting them back, later tests in the
  // same run would load the broken levels.
  void TearDown() override {
    SaveStore::ResetDefault();
    Files::SetDataDir("");
    Files::SetAssetDir(original);
  }
  // Initialised when the fixture is constructed, which is before SetUp changes the asset
  // directory, so it holds the path to restore.
  std::string original = Files::AssetDir();
  TempDir assets, data;
};

// Builds its own engine because GameSceneTest's SetUp asserts that a controller exists, and here
// there must be none.
TEST_F(RefusedDataScene, ShowTheProblemsInsteadOfTheGame) {
  Graphics graphics{std::make_unique<NullDevice>()};
  // Declared after graphics, so it is destroyed first. Both are locals and are gone before
  // TearDown resets the store and the directories.
  Engine engine;
  Graphics::AttachTo(engine);
  RegisterGameScene();
  engine.LoadSceneNow("game");
  engine.tick(kFrame);
  EXPECT_EQ(GameObject::FindWithTag("manager"), nullptr) << "no level starts on refused data";
  GameObject* panel = GameObject::Find("dataError");
  ASSERT_NE(panel, nullptr);
  // Loads the same broken folder again to get the message, so the test does not repeat its
  // wording.
  const std::string expected = ConfigLoader::LoadDesignerData().Message();
  // Without this, an empty message would match any empty label on the panel.
  ASSERT_FALSE(expected.empty());
  bool shown = false;
  // One label with exactly this text is enough; the panel may hold others.
  for (Label* label : panel->GetComponentsInChildren<Label>()) shown = shown || label->text() == expected;
  EXPECT_TRUE(shown) << "the panel does not show: " << expected;
  // The comparison above would accept any wording, so this makes sure that the message names the
  // broken levels data.
  EXPECT_NE(expected.find("levels"), std::string::npos) << expected;
}

}  // namespace
}  // namespace ss::test

// The home screen's rating prompt: the card opens the app's store page through the
// publisher, its close declines; either answer puts the prompt away for good.
#include <memory>

#include "game_scene_fixture.h"
#include "services/LocalPublisher.h"

namespace ss::test {
namespace {

class RatingPrompt : public GameSceneTest {
 protected:
  void SetUp() override {
    Publisher::Install(publisher);
    GameSceneTest::SetUp();
    gm->ratingPanel->SetActive(true);
    Tick();
  }
  void TearDown() override {
    GameSceneTest::TearDown();
    Publisher::Install(nullptr);
  }
  std::shared_ptr<LocalPublisher> publisher = std::make_shared<LocalPublisher>(PublisherConfig::Defaults());
};

TEST_F(RatingPrompt, TheCardOpensTheStorePageOfThePackage) {
  Click(gm->ratingPanel.get());
  EXPECT_FALSE(gm->ratingPanel->activeSelf());
  EXPECT_EQ(SaveStore::Default().LoadBool("ratingGiven"), std::optional<bool>(true));
  EXPECT_EQ(publisher->lastPage(),
            PublisherConfig::Defaults().storeHost + "/store/apps/details?id=com.Torvaniquest.Ploom7");
}

TEST_F(RatingPrompt, TheCloseDeclinesWithoutAPage) {
  Click(&gm->ratingPanel->transform().Find("close")->gameObject());
  EXPECT_FALSE(gm->ratingPanel->activeSelf());
  EXPECT_EQ(SaveStore::Default().LoadBool("ratingGiven"), std::optional<bool>(true));
  EXPECT_EQ(publisher->lastPage(), "");
}

}  // namespace
}  // namespace ss::test

// DataManager hides the "more games" button before the first frame unless this is the
// OPPO version.
#include <gtest/gtest.h>

#include "persistence/DataManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace ss {
namespace {

TEST(DataManager, HidesMoreGamesButtonUnlessOppoVersion) {
  for (bool oppo : {false, true}) {
    SCOPED_TRACE(oppo ? "oppo" : "other");
    Engine engine;
    GameObject* button = GameObject::Create("btnMoreGame");
    GameObject* other = GameObject::Create("btnSettings");
    auto* manager = GameObject::Create("data")->AddComponent<DataManager>();
    manager->isOppoVer = oppo;
    EXPECT_TRUE(button->activeSelf());
    engine.tick(0.016f);
    EXPECT_EQ(button->activeSelf(), oppo);
    EXPECT_TRUE(other->activeSelf());
  }
}

}  // namespace
}  // namespace ss

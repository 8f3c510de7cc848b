// The tip and the toasts as the scene "game" builds them: the controller's tip for 2 s on
// its tips widget, a toast under the scene's manager for 3 s.
#include <gtest/gtest.h>

#include "game_scene_fixture.h"
#include "platform/ui/Label.h"
#include "ui/TipsShow.h"
#include "ui/ToastHandler.h"
#include "ui/ToastManager.h"

namespace ss::test {
namespace {

TEST_F(GameSceneTest, TheControllersTipShowsForTwoSecondsAndTheScenesToastsFade) {
  GameObject* tips = gm->tipsShow.get();
  ASSERT_NE(tips, nullptr);
  ASSERT_NE(tips->GetComponent<TipsShow>(), nullptr);
  gm->ShowTips("钻石不足");
  EXPECT_TRUE(tips->activeSelf());
  EXPECT_EQ(tips->GetComponent<TipsShow>()->tips->text(), "钻石不足");
  TickSeconds(1.9f);
  EXPECT_TRUE(tips->activeSelf());
  TickSeconds(0.2f);
  EXPECT_FALSE(tips->activeSelf()) << "a tip of the controller shows for 2 s";

  ToastManager* toasts = ToastManager::GetInstance();
  ASSERT_NE(toasts, nullptr);
  toasts->CreatToast("钻石不足");
  ASSERT_EQ(toasts->ToastList.size(), 1u);
  Ref<ToastHandler> toast = toasts->ToastList.front();
  EXPECT_TRUE(toast->gameObject()->activeInHierarchy());
  TickSeconds(3.1f);
  EXPECT_FALSE(toast);
  EXPECT_TRUE(toasts->ToastList.empty());
}

}  // namespace
}  // namespace ss::test

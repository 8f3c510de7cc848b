// The pointer router is a registration: one router at a time, ended by its own handle
// only, and safe whichever of the handle and the input module ends first.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace ss {
namespace {

constexpr float kDt = 1.0f / 60;

TEST(PointerRouter, ANewRouterReplacesTheOldWhoseHandleThenEndsNothing) {
  Engine engine;
  InputModule& input = engine.module<InputModule>();
  std::vector<int> seen;
  Registration first = input.SetPointerRouter([&](const InputEvent&) {
    seen.push_back(1);
    return true;
  });
  Registration second = input.SetPointerRouter([&](const InputEvent&) {
    seen.push_back(2);
    return true;
  });
  first.Reset();
  EXPECT_TRUE(input.hasPointerRouter());
  input.PushPointerDown({10, 10});
  engine.tick(kDt);
  EXPECT_EQ(seen, std::vector<int>{2});
  EXPECT_TRUE(Input::pointerOverUI());
  second.Reset();
  EXPECT_FALSE(input.hasPointerRouter());
  input.PushPointerUp({10, 10});
  input.PushPointerDown({10, 10});
  engine.tick(kDt);
  EXPECT_EQ(seen, std::vector<int>{2});
  EXPECT_FALSE(Input::pointerOverUI());
}

TEST(PointerRouter, ARouterMayEndOrReplaceItselfWhileItRuns) {
  Engine engine;
  InputModule& input = engine.module<InputModule>();
  std::vector<int> seen;
  Registration handle;
  handle = input.SetPointerRouter([&](const InputEvent&) {
    seen.push_back(1);
    // Hands over to a router that ends itself on its first event.
    handle = input.SetPointerRouter([&](const InputEvent&) {
      seen.push_back(2);
      handle.Reset();
      return false;
    });
    return true;
  });
  input.PushPointerDown({10, 10});
  input.PushPointerMove({20, 20});
  input.PushPointerUp({20, 20});
  engine.tick(kDt);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  EXPECT_FALSE(input.hasPointerRouter());
}

TEST(PointerRouter, TheHandleMayOutliveTheInputModule) {
  Registration handle;
  {
    Engine engine;
    handle = engine.module<InputModule>().SetPointerRouter([](const InputEvent&) { return true; });
    EXPECT_TRUE(handle.active());
  }
  EXPECT_FALSE(handle.active());
  handle.Reset();
}

}  // namespace
}  // namespace ss

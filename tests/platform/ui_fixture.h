#pragma once
// A fresh engine with the UI and input modules, a surface of a chosen size, and helpers
// to press, drag and release the pointer through the input queue the way a player does.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Batch2D.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiSystem.h"

namespace ss::test {

class UiTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60;

  void SetScreen(int w, int h) {
    engine_.screenWidth = w;
    engine_.screenHeight = h;
  }
  InputModule& input() { return engine_.module<InputModule>(); }
  UiSystem& ui() { return UiSystem::Get(); }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine_.tick(kDt);
  }
  // Positions in reference pixels (1080 × 1920, y down), as the shells queue them.
  void Press(Vector2 at) {
    input().PushPointerDown(at);
    Frame();
  }
  void MoveTo(Vector2 at) {
    input().PushPointerMove(at);
    Frame();
  }
  void Release(Vector2 at) {
    input().PushPointerUp(at);
    Frame();
  }
  void Click(Vector2 at) {
    Press(at);
    Release(at);
  }
  // Lays out for the engine's screen and draws into a batch of that size.
  const Batch2D& Draw() {
    batch_.Begin(engine_.screenWidth, engine_.screenHeight);
    ui().Draw(batch_);
    return batch_;
  }
  // Reference pixels (y down) of a canvas point (y up) on a 1080 × 1920 screen.
  static Vector2 Ref(float x, float yUp) { return {x, 1920 - yUp}; }

  Engine engine_;
  Batch2D batch_;
};

}  // namespace ss::test

#pragma once
// Shared by the tween tests: an engine driven with exact binary frame times (1/8 s, 1/64 s)
// so "elapsed = 0.5" means exactly 0.5 and expectations need no slack for clock drift.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

namespace ss::test {

inline constexpr float kEighth = 0.125f;

class TweenTest : public ::testing::Test {
 protected:
  void Run(int frames, float dt = kEighth) {
    for (int i = 0; i < frames; ++i) engine.tick(dt);
  }
  GameObject* Make(const char* name = "box") { return GameObject::Create(name); }

  Engine engine;
  std::vector<std::string> events;
};

// Records a named event into a list (callback order checks).
inline auto Note(std::vector<std::string>& events, std::string what) {
  return [&events, what = std::move(what)] { events.push_back(what); };
}

}  // namespace ss::test

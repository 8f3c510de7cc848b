// The per-frame paths of input and audio make no heap allocation: a frame's events, the
// step-2 sampling, and playing, stopping and polling sources; nor do the frames of a scene
// holding hidden components that wait to start. Counted by the support library's replaced
// global operator new.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputReplay.h"
#include "platform/log/Log.h"
#include "support/AllocationCount.h"

namespace ss {
namespace {

using test::AllocationsDuring;

class Starts final : public Component {
  SS_COMPONENT(Starts)
 public:
  bool started = false;

 protected:
  void Start() override { started = true; }
};

TEST(AllocationFree, InputFramesWithEventsRouterAndReplay) {
  Engine engine;
  InputModule& input = engine.module<InputModule>();
  int routed = 0;
  Registration router = input.SetPointerRouter([&routed](const InputEvent& e) {
    ++routed;
    return e.position.y > 1500;
  });
  std::string json = R"({"events":[)";
  for (int f = 1; f <= 200; ++f) json += R"({"frame":)" + std::to_string(f) + R"(,"type":"move","x":10,"y":10},)";
  json += R"({"frame":200,"type":"up","x":1,"y":1}]})";
  std::string error;
  auto replay = InputReplay::Parse(json, &error);
  ASSERT_TRUE(replay) << error;
  input.SetReplay(std::make_unique<InputReplay>(std::move(*replay)));
  engine.tick(0.016f);  // first frame outside the count

  long n = AllocationsDuring([&] {
    for (int frame = 0; frame < 100; ++frame) {
      input.PushPointerDown({540, float(frame * 19 % 1920)});
      input.PushPointerMove({541, 1000});
      input.PushPointerUp({542, 1000});
      input.PushKey(Key::Escape, true);
      input.PushKey(Key::Digit1, frame % 2 == 0);
      input.OnInput();
      (void)Input::GetPointerDown();
      (void)Input::GetBackKeyDown();
      (void)Input::raw();
    }
  });
  EXPECT_EQ(n, 0);
  EXPECT_GT(routed, 300);
}

TEST(AllocationFree, PlayingStoppingAndPollingSources) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  for (bool muted : {true, false}) {
    Engine engine;
    {
      LogCapture quiet;
      if (muted) {
        Audio::Open("softserve test: no such output device");
      } else {
        ASSERT_TRUE(Audio::Open());
      }
    }
    auto* source = GameObject::Create("sound")->AddComponent<AudioSource>();
    source->SetClip(AudioClip::FromPcm16("tone", std::vector<std::int16_t>(2205, 1000), 1, 22050));
    source->Play();  // the first play makes the device voice and buffer
    long n = AllocationsDuring([&] {
      for (int i = 0; i < 50; ++i) {
        source->Play();
        source->SetVolume(0.5f);
        source->SetPitch(1.2f);
        (void)source->isPlaying();
        (void)source->playbackTime();
        source->Stop();
        Audio::SetMasterVolume(0.8f);
      }
    });
    EXPECT_EQ(n, 0) << (muted ? "muted device" : "null device");
    Audio::Close();
  }
}

// A scene keeps most of its objects hidden until needed (panels, templates, the cones not
// shown): their components wait to start, frame after frame, and waiting must cost no
// allocation. They still start the frame they are shown.
TEST(AllocationFree, FramesWithHiddenComponentsWaitingToStart) {
  Engine engine;
  GameObject* hidden = GameObject::Create("hidden");
  hidden->SetActive(false);
  std::vector<Starts*> parts;
  for (int i = 0; i < 300; ++i) parts.push_back(GameObject::Create("part", hidden)->AddComponent<Starts>());
  Starts* shown = GameObject::Create("shown")->AddComponent<Starts>();
  engine.tick(0.016f);
  engine.tick(0.016f);
  ASSERT_TRUE(shown->started);

  long n = AllocationsDuring([&] {
    for (int frame = 0; frame < 100; ++frame) engine.tick(0.016f);
  });
  EXPECT_EQ(n, 0);
  EXPECT_FALSE(parts.front()->started);

  hidden->SetActive(true);
  engine.tick(0.016f);
  for (const Starts* part : parts) EXPECT_TRUE(part->started);
}

// A recycled list view or a button with its icon and label is switched off and on as
// the player scrolls: the switch (OnDisable / OnEnable down the tree) costs nothing.
TEST(AllocationFree, SwitchingAnObjectWithChildrenOffAndOn) {
  Engine engine;
  GameObject* card = GameObject::Create("card");
  for (int i = 0; i < 3; ++i) {
    GameObject* part = GameObject::Create("part", card);
    for (int j = 0; j < 2; ++j) GameObject::Create("piece", part)->AddComponent<Starts>();
  }
  engine.tick(0.016f);
  long n = AllocationsDuring([&] {
    for (int i = 0; i < 50; ++i) {
      card->SetActive(false);
      card->SetActive(true);
    }
  });
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(card->transform().GetChild(2)->GetChild(1)->gameObject().activeInHierarchy());
}

}  // namespace
}  // namespace ss

// The per-frame paths of input and audio make no heap allocation: a frame's events, the
// step-2 sampling, and playing, stopping and polling sources. Counted with a replaced
// global operator new (this test program is the only one that replaces it).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputReplay.h"
#include "platform/log/Log.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

// Every plain and nothrow form is replaced so each allocation is paired with our free
// (a sanitizer build would otherwise see its own new freed by our delete).
static void* Allocate(std::size_t size) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace ss {
namespace {

// Allocations made while `f` runs.
template <class F>
long Allocations(F&& f) {
  gAllocations = 0;
  gCounting = true;
  f();
  gCounting = false;
  return gAllocations.load();
}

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

  long n = Allocations([&] {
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
    long n = Allocations([&] {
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

}  // namespace
}  // namespace ss

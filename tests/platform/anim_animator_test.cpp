// The clip player: keyframes sampled between their keys, boolean parameters choosing the
// clip, activation keys, events fired once at the frame the clip passes them, and the
// parameters reported once per real change (the mystery box and the customers listen).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

namespace ss {
namespace {

// Tests the clip player from the bottom up: first the sampling of single curves, then an Animator
// that picks clips by boolean parameters, poses the objects under it and tells its listeners.
// SetBool changes the chosen clip at once, while poses and events move on with engine ticks or
// direct Step calls. What the new clip doesn't key goes back to its rest state. Listeners hold a
// Registration, and resetting it ends their calls.
TEST(AnimationClip, SamplesEachCurveBetweenItsKeys) {
  AnimationClip clip("move", 2);
  // The ease given with a key shapes the span that begins there: Linear runs from 0 to 1 and
  // OutQuad from 1 to 2, which puts y at 20 × ¾ = 15 at 1.5 s. Before the first key and after the
  // last, the end values hold.
  clip.Key("arm", ClipProperty::Position, 0, {0, 0, 0}, Ease::Linear)
      .Key("arm", ClipProperty::Position, 1, {10, 0, 0}, Ease::OutQuad)
      .Key("arm", ClipProperty::Position, 2, {10, 20, 0})
      .Active("lid", 0, true)
      .Active("lid", 1, false);
  // Curves stand in the order in which their first key was added, so the arm is 0 and the lid 1.
  const ClipCurve& move = clip.curves()[0];
  const ClipCurve& lid = clip.curves()[1];
  struct Case {
    float time;
    Vector3 position;
    bool active;
  };
  // Out-quad at half way: 1 − (1 − ½)² = ¾ of the span.
  const Case cases[] = {
      {-1, {0, 0, 0}, true},  {0, {0, 0, 0}, true},     {0.5f, {5, 0, 0}, true},
      {1, {10, 0, 0}, false}, {1.5f, {10, 15, 0}, false}, {2, {10, 20, 0}, false},
      {3, {10, 20, 0}, false}, {0.999f, {9.99f, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    const Vector3 p = AnimationClip::Sample(move, c.time);
    EXPECT_NEAR(p.x, c.position.x, 1e-3f);
    EXPECT_NEAR(p.y, c.position.y, 1e-3f);
    // An activation key is kept as a number in x, with more than 0.5 meaning on. It switches
    // without a blend: still on at 0.999, off at 1.
    EXPECT_EQ(AnimationClip::Sample(lid, c.time).x > 0.5f, c.active);
  }
}

TEST(AnimationClip, KeysStayInTimeOrderAndAKeyAtTheSameTimeReplacesTheOld) {
  AnimationClip clip("c", 1);
  clip.Key("", ClipProperty::Scale, 1, {2, 2, 2}).Key("", ClipProperty::Scale, 0, {1, 1, 1});
  // The clip is 1 s long, so the key at 5 is moved to 1 and there replaces the value 3, which had
  // itself replaced 2. Two keys remain, and the last holds 9.
  clip.Key("", ClipProperty::Scale, 1, {3, 3, 3}).Key("", ClipProperty::Scale, 5, {9, 9, 9});
  const auto& keys = clip.curves()[0].keys;
  ASSERT_EQ(keys.size(), 2u) << "a key past the end lands on the end";
  EXPECT_EQ(keys[0].time, 0);
  EXPECT_EQ(keys[1].time, 1);
  EXPECT_EQ(keys[1].value.x, 9);
}

// A customer with an arm and a lid under it, and the clips of the tests.
struct Rig {
  // Must stay the first member: members are built in the order they are declared, and the
  // initializers below create objects that need the engine.
  Engine engine;
  GameObject* root = GameObject::Create("customer");
  GameObject* arm = GameObject::Create("arm", root);
  GameObject* lid = GameObject::Create("lid", arm);
  Animator* animator = nullptr;

  Rig() {
    // Switched off before the animator is added, so off is the rest state to which the lid must
    // return when no clip keys it.
    lid->SetActive(false);
    auto idle = std::make_shared<AnimationClip>("idle", 1, true);
    // The idle keys nothing but the root's scale. Arm and lid are left alone by it, which the
    // tests of blending back rely on.
    idle->Key("", ClipProperty::Scale, 0, {1, 1, 1}).Key("", ClipProperty::Scale, 1, {1, 1, 1});
    auto pickup = std::make_shared<AnimationClip>("pickup", 0.5f);
    pickup->Key("arm", ClipProperty::Position, 0, {0, 0, 0}).Key("arm", ClipProperty::Position, 0.5f, {4, 0, 0});
    pickup->Active("arm/lid", 0, false).Active("arm/lid", 0.25f, true);
    auto wave = std::make_shared<AnimationClip>("wave", 0.5f);
    wave->Key("arm", ClipProperty::Rotation, 0, {0, 0, 0}).Key("arm", ClipProperty::Rotation, 0.5f, {0, 0, 90});
    animator = root->AddComponent<Animator>();
    animator->crossFade = 0.1f;
    for (auto& c : {idle, pickup, wave}) animator->AddClip(c);
  }
  void Run(float seconds, float dt = 1.0f / 64) {
    // 1/64 is exact in binary, so the sum doesn't drift. A time that isn't a multiple is rounded
    // up to whole ticks: 0.125 s is 8 ticks, while 0.05 s becomes 4 ticks, or 0.0625 s.
    for (float t = 0; t < seconds; t += dt) engine.tick(dt);
  }
};

TEST(Animator, TheParameterSetTrueLastChoosesTheClipAndClearingItGoesBack) {
  Rig rig;
  EXPECT_EQ(rig.animator->currentClip(), "idle") << "switched on, it plays its default clip";
  struct Step {
    const char* name;
    bool value;
    const char* plays;
  };
  // The steps build on each other. With pickup and wave both on, wave plays as the later one;
  // clearing it falls back to pickup, which is still on, and clearing that leaves the idle. A
  // parameter without a clip changes nothing either way.
  const Step steps[] = {
      {"pickup", true, "pickup"}, {"wave", true, "wave"},   {"happy", true, "wave"},  // no clip of that name
      {"wave", false, "pickup"},  {"happy", false, "pickup"}, {"pickup", false, "idle"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.name) + (s.value ? " on" : " off"));
    rig.animator->SetBool(s.name, s.value);
    EXPECT_EQ(rig.animator->currentClip(), s.plays);
  }
}

TEST(Animator, AClipEndsOnItsLastPoseAndWhatTheNextLeavesAloneBlendsBackToRest) {
  Rig rig;
  rig.animator->SetBool("pickup", true);
  // Twice the length of the pickup clip, so it has ended and is holding its last key.
  rig.Run(1);
  EXPECT_NEAR(rig.arm->transform().localPosition().x, 4, 1e-4f) << "the reach is held while chosen";
  // Ended, it writes no more: a tween started by its last event may move the arm.
  rig.arm->transform().SetLocalPosition({7, 0, 0});
  rig.Run(0.1f);
  EXPECT_EQ(rig.arm->transform().localPosition().x, 7);
  rig.animator->SetBool("pickup", false);
  // Four ticks make 0.0625 s of the 0.1 s cross-fade, so the arm must be on its way but not yet at
  // rest.
  rig.Run(0.05f);
  const float halfway = rig.arm->transform().localPosition().x;
  EXPECT_GT(halfway, 0.1f);
  EXPECT_LT(halfway, 3.9f) << "the idle does not key the arm: it blends back, no jump";
  rig.Run(0.2f);
  EXPECT_NEAR(rig.arm->transform().localPosition().x, 0, 1e-4f);
}

TEST(Animator, ActivationKeysSwitchObjectsAndTheRestStateComesBack) {
  Rig rig;
  rig.animator->SetBool("pickup", true);
  // Half way to the lid's key at 0.25 s. The next run takes the clip to 0.375 s, past it.
  rig.Run(0.125f);
  EXPECT_FALSE(rig.lid->activeSelf());
  rig.Run(0.25f);
  EXPECT_TRUE(rig.lid->activeSelf()) << "keyed on at 0.25 s";
  rig.animator->SetBool("pickup", false);
  rig.Run(0.25f);
  EXPECT_FALSE(rig.lid->activeSelf()) << "the idle leaves it alone: back as it was";
}

TEST(Animator, EventsFireOnceAtTheFrameTheClipPassesThem) {
  struct Case {
    float dt;
  };
  // Small steps, a step over two events at once, one step over the whole clip.
  for (const Case c : {Case{0.125f}, Case{0.375f}, Case{2.0f}}) {
    SCOPED_TRACE(c.dt);
    Engine engine;
    GameObject* box = GameObject::Create("box");
    // Kept inactive until the listeners are in place, so that the clip can't start before there is
    // someone to hear its event at time 0.
    box->SetActive(false);
    auto* animator = box->AddComponent<Animator>();
    auto open = std::make_shared<AnimationClip>("open", 1);
    const std::vector<std::pair<float, std::string>> events = {
        {0, "start"}, {0.25f, "lift"}, {0.25f, "sparkle"}, {0.5f, "spawnGems"}, {1, "done"}};
    for (const auto& [t, name] : events) open->Event(t, name);
    animator->AddClip(open);
    animator->defaultClip = "open";
    std::vector<std::pair<int, std::string>> heard;  // step, event
    // Captured by reference and used again as the loop variable below, so a listener notes the
    // step during which it was called.
    int step = 0;
    std::vector<Registration> handles;
    for (const auto& [t, name] : events)
      handles.push_back(animator->OnEvent(name, [&heard, &step, n = name] { heard.emplace_back(step, n); }));
    box->SetActive(true);  // plays the open clip
    for (step = 1; step <= 10; ++step) animator->Step(c.dt);
    // Stops the test on a wrong count, because the loop below indexes heard by the events'
    // positions.
    ASSERT_EQ(heard.size(), events.size()) << "each event once, none again while the clip holds";
    for (std::size_t i = 0; i < events.size(); ++i) {
      EXPECT_EQ(heard[i].second, events[i].second) << "in time order, ties as added";
      // The first step whose end reaches the event's time (step 1 for time 0).
      const int due = std::max(1, static_cast<int>(std::ceil(events[i].first / c.dt - 1e-4f)));
      EXPECT_EQ(heard[i].first, due) << events[i].second;
    }
  }
}

TEST(Animator, ALoopFiresItsEventsOncePerPassAndAnEndedRegistrationIsNotCalled) {
  Engine engine;
  GameObject* root = GameObject::Create("shine");
  auto* animator = root->AddComponent<Animator>();
  auto idle = std::make_shared<AnimationClip>("idle", 1, true);
  idle->Event(0.5f, "glint");
  animator->AddClip(idle);
  int glints = 0;
  Registration handle = animator->OnEvent("glint", [&] { ++glints; });
  // The event lies at mid-pass, reached at about 0.5, 1.5, 2.5 and 3.5 s, so rounding in the added
  // tenths can't move it over the end of a pass.
  for (int i = 0; i < 40; ++i) animator->Step(0.1f);  // four passes
  EXPECT_EQ(glints, 4);
  handle.Reset();
  // A whole pass in one step would reach the event again, so the unchanged count shows that the
  // listener is gone.
  animator->Step(1);
  EXPECT_EQ(glints, 4);
}

TEST(Animator, AnEventThatChoosesAnotherClipEndsTheOldClipsEvents) {
  Rig rig;
  auto grab = std::make_shared<AnimationClip>("grab", 1);
  grab->Event(0.2f, "close").Event(0.6f, "late");
  rig.animator->AddClip(grab);
  int late = 0;
  // Changes the clip from inside an event call, while the animator is still working through the
  // step that fired it.
  Registration close = rig.animator->OnEvent("close", [&] { rig.animator->SetBool("grab", false); });
  Registration lateHandle = rig.animator->OnEvent("late", [&] { ++late; });
  rig.animator->SetBool("grab", true);
  // The step covers 0.2 and 0.6. The listener at 0.2 goes back to the idle, so the rest of the old
  // clip's events must be dropped, even though their time was reached.
  rig.animator->Step(1);  // passes both in one step
  EXPECT_EQ(late, 0);
  EXPECT_EQ(rig.animator->currentClip(), "idle");
}

TEST(Animator, ReportsEachChangeOfAParameterOnce) {
  Engine engine;
  GameObject* customer = GameObject::Create("customer");
  Animator* animator = customer->AddComponent<Animator>();
  std::vector<std::string> seen;
  Registration listening = animator->OnBoolChanged(
      [&](const std::string& name, bool value) { seen.push_back(name + (value ? "=on" : "=off")); });
  struct Step {
    const char* name;
    bool value;
    const char* reported;  // null = nothing
  };
  // A report depends on the value changing, not on the call: setting what already holds is silent,
  // both for true twice and for false on a parameter never set.
  const std::vector<Step> steps = {
      {"pickup", false, nullptr},  // never set reads false already
      {"pickup", true, "pickup=on"},
      {"pickup", true, nullptr},
      {"pickupwow", true, "pickupwow=on"},
      {"pickup", false, "pickup=off"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.name) + (s.value ? " on" : " off"));
    const std::size_t before = seen.size();
    animator->SetBool(s.name, s.value);
    EXPECT_EQ(animator->GetBool(s.name), s.value);
    if (s.reported) {
      ASSERT_EQ(seen.size(), before + 1);
      EXPECT_EQ(seen.back(), s.reported);
    } else {
      EXPECT_EQ(seen.size(), before);
    }
  }
  EXPECT_FALSE(animator->GetBool("idle"));
}

TEST(Animator, SwitchingOnIsReportedAndCopiesKeepTheirParametersButNotTheListeners) {
  Engine engine;
  GameObject* box = GameObject::Create("gift box");
  Animator* animator = box->AddComponent<Animator>();
  int opened = 0;
  Registration listening = animator->OnEnabled([&] { ++opened; });
  EXPECT_EQ(opened, 0);  // listener added after the first enable
  animator->SetEnabled(false);
  animator->SetEnabled(true);
  EXPECT_EQ(opened, 1);
  animator->SetBool("open", true);
  // The copy takes over the value of "open" but has its own set from then on: clearing it there
  // leaves the original on.
  GameObject* copy = Instantiate(box);
  EXPECT_EQ(opened, 1) << "the copy's switching on is its own listeners' business";
  EXPECT_TRUE(copy->GetComponent<Animator>()->GetBool("open"));
  copy->GetComponent<Animator>()->SetBool("open", false);
  EXPECT_TRUE(animator->GetBool("open"));
}

}  // namespace
}  // namespace ss

// The frame's fixed order, and modules running by their rank whatever order they were
// made in (also when one is made while the modules are being walked).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/CallbackGuard.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/gl/DeviceFactory.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Graphics.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiSystem.h"

namespace ss {
namespace {

using Lines = std::vector<std::string>;

// Checks the order of work within one frame and the order of modules within each hook. Probe
// modules and test components write lines through Note into gLines, which the fixture points at
// its own list, and Take returns and empties that list between steps. Modules are deliberately
// made out of order, or in the middle of a walk, so the expected lines can only come from sorting
// by rank: Input, Ui, Tweens, Physics, Render.
Lines* gLines = nullptr;

void Note(const std::string& s) {
  if (gLines) gLines->push_back(s);
}

// There is no default label, so a compiler that checks switches can warn when ModuleRank gains a
// value; an unlisted value yields "?".
const char* RankName(ModuleRank r) {
  switch (r) {
    case ModuleRank::Input:
      return "Input";
    case ModuleRank::Ui:
      return "Ui";
    case ModuleRank::Tweens:
      return "Tweens";
    case ModuleRank::Physics:
      return "Physics";
    case ModuleRank::Render:
      return "Render";
    case ModuleRank::Events:
      return "Events";
  }
  return "?";
}

// A module at rank R that notes each hook as "<hook> <rank>".
template <ModuleRank R>
class Probe : public EngineModule {
 public:
  // The rank is a template argument, so each rank gives a distinct type and one engine can hold a
  // probe for each.
  ModuleRank rank() const override { return R; }
  void OnInput() override { Note(std::string("input ") + RankName(R)); }
  void OnTweens() override { Note(std::string("tweens ") + RankName(R)); }
  void OnLateFrame() override { Note(std::string("late ") + RankName(R)); }
  void OnRender() override { Note(std::string("render ") + RankName(R)); }
  void OnFrameEnd() override { Note(std::string("frame end ") + RankName(R)); }
  void OnSceneUnloaded() override { Note(std::string("unloaded ") + RankName(R)); }
};

class Ranks : public ::testing::Test {
 protected:
  void SetUp() override { gLines = &lines; }
  // Each test's engine is a local of the test body and is gone before this runs, so lines noted
  // during its destruction still reach a living list.
  void TearDown() override { gLines = nullptr; }
  Lines Take() {
    Lines out = lines;
    lines.clear();
    return out;
  }
  Lines lines;
};

// ---- one frame -------------------------------------------------------------

class RenderNote : public EngineModule {
 public:
  ModuleRank rank() const override { return ModuleRank::Render; }
  void OnRender() override { Note("render"); }
  // Worded apart from the routine's "end of frame" line, so the expected list can show that
  // routines resume and objects are destroyed before the modules' hook runs.
  void OnFrameEnd() override { Note("modules' frame end"); }
};

class Doomed : public Component {
  SS_COMPONENT(Doomed)
 protected:
  void OnDestroy() override { Note("OnDestroy"); }
};

class Actor : public Component {
  SS_COMPONENT(Actor)
 public:
  Ref<GameObject> victim;

  // Started before the first tick, so NextFrame resumes in that tick, after Update. The second
  // wait then ends later in the same tick, which puts both notes in the first frame.
  static Routine Waits() {
    co_await NextFrame();
    Note("routine");
    co_await WaitForEndOfFrame();
    Note("end of frame");
  }

 protected:
  void Start() override {
    Note("Start");
    // With zero delay the call still falls in the frame of Start, ahead of Update.
    Invoke([] { Note("timer"); }, 0);
  }
  void Update() override {
    Note("Update");
    // Destroy waits until the end of the frame, so Doomed notes OnDestroy after rendering. In the
    // second frame the handle is empty and the test keeps Destroy from being called again.
    if (victim) Destroy(victim.get());
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnTriggerEnter(Collider*) override { Note("trigger"); }
};

TEST_F(Ranks, OneFrameRunsEveryPhaseInItsPlace) {
  Engine engine;
  // The modules come about in an order unlike the frame's: render first, then physics
  // (the first collider), then tweens (the first tween).
  engine.module<RenderNote>();
  auto* actorObject = GameObject::Create("actor");
  actorObject->AddComponent<SphereCollider>()->isTrigger = true;
  auto* actor = actorObject->AddComponent<Actor>();
  // Neither object is moved from its default position, and that is what makes the two spheres
  // overlap.
  GameObject::Create("shelf")->AddComponent<SphereCollider>();  // overlaps the actor
  auto* doomed = GameObject::Create("doomed");
  doomed->AddComponent<Doomed>();
  actor->victim = doomed;
  float value = 0;
  // Only OnStart notes anything, and it fires once, so "tween" is missing from the second frame.
  Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 1.0f).OnStart([] { Note("tween"); });
  actor->StartCoroutine(Actor::Waits());

  engine.tick(0.125f);
  EXPECT_EQ(Take(), (Lines{"Start", "timer", "Update", "routine", "tween", "LateUpdate", "trigger", "render",
                           "end of frame", "OnDestroy", "modules' frame end"}));
  engine.tick(0.125f);
  // What remains is the work that repeats: Start, the timer, the routine, the tween's start, the
  // trigger's entry and the destruction each happened once.
  EXPECT_EQ(Take(), (Lines{"Update", "LateUpdate", "render", "modules' frame end"}));
}

// ---- ranks -----------------------------------------------------------------

TEST_F(Ranks, ModulesMadeInReverseOrderRunByRankInEveryHook) {
  Engine engine;
  engine.module<Probe<ModuleRank::Render>>();
  engine.module<Probe<ModuleRank::Physics>>();
  engine.module<Probe<ModuleRank::Tweens>>();
  engine.module<Probe<ModuleRank::Ui>>();
  engine.module<Probe<ModuleRank::Input>>();
  // LoadSceneNow finds the scene by this name. The empty builder adds no lines of its own.
  SceneManager::Register("rank-test-empty", [] {});

  engine.tick(0.125f);
  // The tick alone does not produce the "unloaded" lines; changing the scene does.
  engine.LoadSceneNow("rank-test-empty");
  Lines expected;
  // Hooks form the outer loop because every module finishes one hook before the next begins: 6
  // hooks times 5 ranks gives 30 lines.
  for (const char* hook : {"input", "tweens", "late", "render", "frame end", "unloaded"})
    for (const char* rank : {"Input", "Ui", "Tweens", "Physics", "Render"})
      expected.push_back(std::string(hook) + " " + rank);
  EXPECT_EQ(Take(), expected);
}

TEST_F(Ranks, TheEnginesOwnModulesMadeInReverseOrderRunByRank) {
  HeadlessGraphics gfx = CreateHeadlessDevice(DeviceChoice::Null);
  Graphics graphics(std::move(gfx.device));  // outlives the engine, as in the shells
  Engine engine;
  // Attaching is what puts RenderModule into the engine. It comes first here although its rank
  // places it last in the expected order.
  Graphics::AttachTo(engine);
  engine.module<Physics>();
  engine.module<TweenManager>();
  engine.module<UiSystem>();
  engine.module<InputModule>();
  Lines order;
  // typeid on a reference to a polymorphic object gives its actual class, so the names are those
  // of the concrete modules.
  engine.ForEachModule([&order](const EngineModule& m) { order.push_back(TypeName(typeid(m))); });
  EXPECT_EQ(order, (Lines{"InputModule", "UiSystem", "TweenManager", "Physics", "RenderModule"}));
}

// Reads the game's view of the pointer at step 2, after the input module.
class PressReader : public EngineModule {
 public:
  ModuleRank rank() const override { return ModuleRank::Ui; }
  void OnInput() override { Note(Input::GetPointerDown() ? "down" : "up"); }
};

TEST_F(Ranks, AModuleMadeBeforeTheInputModuleStillReadsThisFramesPress) {
  Engine engine;
  engine.module<PressReader>();
  // The press is pushed before the tick, and the input module takes it up in its own OnInput.
  // PressReader sees it in the first frame only because it runs after that, despite being made
  // earlier.
  engine.module<InputModule>().PushPointerDown({100, 100});
  engine.tick(0.125f);
  engine.tick(0.125f);
  // GetPointerDown holds only for the frame of the press, so the second tick reads "up" although
  // no release was pushed.
  EXPECT_EQ(Take(), (Lines{"down", "up"}));
}

// Makes a module ranked before it and one ranked after it from its own hook.
class Spawner : public EngineModule {
 public:
  ModuleRank rank() const override { return ModuleRank::Tweens; }
  void OnInput() override {
    Note("input spawner");
    // This hook runs every frame, but asking for a module that exists returns it and adds no
    // second one; the next frame's list still has each probe once.
    Engine::Get().module<Probe<ModuleRank::Input>>();
    Engine::Get().module<Probe<ModuleRank::Render>>();
  }
};

TEST_F(Ranks, AModuleMadeDuringAWalkNeitherRunsAnotherTwiceNorSkipsOne) {
  Engine engine;
  engine.module<Spawner>();
  engine.tick(0.125f);
  Lines first;
  // The new probes note their other hooks in the same tick too, so only lines beginning with
  // "input " are kept to show this one walk.
  for (auto& l : Take())
    if (l.rfind("input ", 0) == 0) first.push_back(l);
  // The one ranked after the spawner joins this walk; the one before it waits for the next.
  EXPECT_EQ(first, (Lines{"input spawner", "input Render"}));
  engine.tick(0.125f);
  Lines second;
  for (auto& l : Take())
    if (l.rfind("input ", 0) == 0) second.push_back(l);
  // By the second frame both probes exist before the walk starts, so all three run, in plain rank
  // order.
  EXPECT_EQ(second, (Lines{"input Input", "input spawner", "input Render"}));
}

}  // namespace
}  // namespace ss

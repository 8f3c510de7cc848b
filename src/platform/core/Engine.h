#pragma once
// The frame loop. Engine::tick(rawDt) runs one frame in a fixed order (see tick); the
// rest of the platform (input, tweens, physics, rendering, UI) plugs into its phases as
// engine modules. One engine is current at a time; tests make their own.
//
// Every call into game code is guarded (platform/core/CallbackGuard.h): an exception is
// logged with the object and component type and the frame goes on with the next call.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace ss {

class Engine;

// Where each module runs within a phase of the frame: lower ranks first. The whole order
// is written here, one rank per module, so it never depends on which module happened to
// be made first. Most modules serve one phase; the order matters where several share one
// (input sampling, scene unloads, the end of the frame) and for modules the game adds.
enum class ModuleRank : int {
  Input,    // step 2, first: applies the queued pointer and key events (routing presses
            // to the UI as it goes), so every later reader sees this frame's input
  Ui,       // step 2, after input: a renderer made since the last frame gets the overlay
  Tweens,   // step 7: advances the tweens
  Physics,  // step 8, after LateUpdate: trigger contacts where things ended up
  Render,   // step 9: draws what the others left, last, so nothing moves after the picture
  Events,   // frame end, after the scene load: writes the frame's reports to the outside
            // services (the events file), once everything that frame sent is in
};

// A facility that takes part in the frame. Every hook is optional; the rank is not.
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  // Its place in the order above; modules of equal rank run in the order they were made.
  virtual ModuleRank rank() const = 0;
  virtual void OnInput() {}          // step 2: sample input
  virtual void OnTweens() {}         // step 7: advance tweens
  virtual void OnLateFrame() {}      // step 8, after LateUpdate: trigger contacts
  virtual void OnRender() {}         // step 9
  virtual void OnFrameEnd() {}       // after removal and scene load
  virtual void OnSceneUnloaded() {}  // objects of the old scene are gone
};

struct TimerEntry {
  Ref<Component> owner;
  std::function<void()> fn;
  double next = 0;
  double period = 0;
  bool repeating = false;
  bool cancelled = false;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* current();
  static Engine& Get();

  // One frame: 1 time, 2 input, 3 Start, 4 due timers, 5 Update, 6 routines due after
  // Update, 7 tweens, 8 LateUpdate then trigger contacts, 9 render, 10 end-of-frame
  // routines, 11 removal of destroyed objects, then a requested scene load.
  void tick(float rawDt);

  // Time, read through ss::Time.
  float timeScale = 1.0f;
  int targetFrameRate = -1;
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  std::int64_t frameCount() const { return frameCount_; }
  // Render surface size in pixels (the shell sets it; 1080 × 1920 headless).
  int screenWidth = 1080;
  int screenHeight = 1920;

  // The engine's module of type T, made (and placed by its rank) on first use.
  template <class T>
  T& module() {
    if (T* found = findModule<T>()) return *found;
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    AddModule(std::move(owned));
    return ref;
  }
  template <class T>
  T* findModule() const {
    for (auto& m : modules_)
      if (auto* t = dynamic_cast<T*>(m.get())) return t;
    return nullptr;
  }
  // The modules in the order they run.
  template <class F>
  void ForEachModule(F&& f) const {
    for (auto& m : modules_) f(static_cast<const EngineModule&>(*m));
  }

  // Scene objects.
  const std::vector<GameObject*>& roots() const { return roots_; }
  std::size_t objectCount() const { return objects_.size(); }
  template <class F>
  void ForEachObject(F&& f) const {
    for (auto& o : objects_) f(o.get());
  }

  void Destroy(GameObject* obj);
  void Destroy(Component* c);
  void DestroyImmediate(GameObject* obj);
  void DestroyImmediate(Component* c);
  void DontDestroyOnLoad(GameObject* obj);

  // Scene loading takes effect at the end of the frame.
  void RequestSceneLoad(std::string name);
  const std::string& activeSceneName() const { return sceneName_; }
  // Loads a scene at once (the shell's first scene, tests).
  void LoadSceneNow(const std::string& name);
  int scenesLoaded() const { return scenesLoaded_; }

  // Timers and routines (used through Component).
  void AddTimer(Component* owner, std::function<void()> fn, float delay, float period, bool repeating);
  void CancelTimers(Component* owner);
  bool HasTimers(const Component* owner) const;
  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutine(const RoutineHandle& h);
  void StopRoutines(const Component* owner);
  void StopRoutinesOfObject(const GameObject* obj);
  std::size_t routineCount() const;

  // Counters for reports and tests.
  std::size_t componentCount() const;
  // Components the Update and LateUpdate walks visit: those whose types have the hook
  // (and, for Update, that have not stopped their updates).
  std::size_t updateWalkLength() const;
  std::size_t lateUpdateWalkLength() const;
  // Bumped whenever objects or components are added, removed, activated, deactivated,
  // enabled, disabled or given another parent: caches of the tree (the UI's hit list)
  // compare it to know they are stale, even within a frame.
  std::uint64_t structureVersion() const { return structureVersion_; }

 private:
  friend class GameObject;
  friend class Component;
  friend GameObject* CloneTree(const GameObject&, Transform*);
  friend void detail::SuspendOn(RoutineState*, co::coroutine_handle<>, WaitKind, double, std::function<bool()>);

  void Register(GameObject* obj, std::unique_ptr<GameObject> owned);
  void RegisterComponent(Component* c);
  void UnlistComponent(Component* c);
  // Takes a component out of the Update walk (StopUpdates, removal).
  void UnlistUpdate(Component* c);
  void CompactComponents();
  // Drops the emptied slots of the Update and LateUpdate walks, never during a walk.
  void CompactWalks();
  void SetRoot(GameObject* obj, bool isRoot);
  void Remove(GameObject* obj);
  void RemoveComponent(Component* c);
  void DeactivateForRemoval(GameObject* obj);
  void CallOnDestroy(GameObject* obj);
  void Unlink(GameObject* obj);
  void ProcessDestroyQueue();
  void RunStarts();
  // Queues a component for its Start at the next start pass (once; not when started).
  void QueueStart(Component* c);
  void RunTimers();
  void ResumeRoutines(bool endOfFrame);
  void Resume(RoutineState& s);
  void CompactRoutines();
  // Calls one hook of every module, in rank order, each guarded.
  void RunModules(void (EngineModule::*hook)(), std::string_view name);
  // Inserts after the modules of lower or equal rank, keeping any walk in progress on track.
  void AddModule(std::unique_ptr<EngineModule> module);
  void DoSceneLoad();
  void TreeChanged() { ++structureVersion_; }

  float deltaTime_ = 0, unscaledDeltaTime_ = 0;
  double time_ = 0, unscaledTime_ = 0;
  std::int64_t frameCount_ = 0;
  int phase_ = 0;  // step of tick being run (0 outside)

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> components_;  // creation order; null where removed
  std::size_t removedComponents_ = 0;
  // The components whose types have Update / LateUpdate, in creation order; null where
  // removed. Components without the hook are never walked for it.
  std::vector<Component*> updates_, lateUpdates_;
  std::size_t removedWalkSlots_ = 0;
  // Components to start: each new one, and any not started yet when it becomes enabled
  // and active (a hidden one leaves the queue until then).
  std::vector<Ref<Component>> pendingStart_;
  // The start pass's working list, kept so its storage is reused.
  std::vector<Ref<Component>> startBatch_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<TimerEntry> timers_;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::vector<std::unique_ptr<EngineModule>> modules_;  // by rank
  // Module walks in progress, innermost first (a hook may load a scene, which walks again).
  struct ModuleWalk {
    std::size_t next;
    ModuleWalk* outer;
  };
  ModuleWalk* moduleWalks_ = nullptr;
  std::string pendingScene_;
  bool sceneRequested_ = false;
  std::string sceneName_;
  int scenesLoaded_ = 0;
  std::uint64_t structureVersion_ = 0;
  Engine* previous_ = nullptr;
  bool tearingDown_ = false;
};

// The engine's clocks.
namespace Time {
float deltaTime();
float unscaledDeltaTime();
double time();
double unscaledTime();
std::int64_t frameCount();
float timeScale();
void SetTimeScale(float s);
}  // namespace Time

// Free functions in the style of the component model.
void Destroy(GameObject* obj);
void Destroy(Component* c);
void DestroyImmediate(GameObject* obj);
void DestroyImmediate(Component* c);
void DontDestroyOnLoad(GameObject* obj);

GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
// Copies the component's object and returns the copy's matching component.
Component* InstantiateComponent(const Component* original, Vector3 position, Quaternion rotation, Transform* parent);
template <class T>
T* Instantiate(const T* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
  return dynamic_cast<T*>(InstantiateComponent(original, position, rotation, parent));
}

}  // namespace ss

#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <typeinfo>

#include "platform/core/CallbackGuard.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"

namespace ss {
namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine() : previous_(gCurrent) { gCurrent = this; }

Engine::~Engine() {
  tearingDown_ = true;
  // Routines first: their frames may hold handles to objects.
  for (auto& r : routines_) {
    if (r->top) r->top.destroy();
    r->top = {};
  }
  routines_.clear();
  timers_.clear();
  while (!roots_.empty()) DestroyImmediate(roots_.back());
  modules_.clear();
  objects_.clear();
  gCurrent = previous_;
}

Engine* Engine::current() { return gCurrent; }

Engine& Engine::Get() {
  assert(gCurrent && "no engine: create an ss::Engine first");
  return *gCurrent;
}

void Engine::tick(float rawDt) {
  // Calls into game code are guarded, so nothing should escape a step; should anything
  // still do (out of memory), the phase and the current engine are put back regardless.
  struct Restore {
    Engine& engine;
    Engine* saved;
    ~Restore() {
      engine.phase_ = 0;
      gCurrent = saved ? saved : &engine;
    }
  } restore{*this, gCurrent};
  gCurrent = this;
  if (rawDt < 0) rawDt = 0;

  // 1. time
  phase_ = 1;
  unscaledDeltaTime_ = rawDt;
  deltaTime_ = rawDt * timeScale;
  unscaledTime_ += unscaledDeltaTime_;
  time_ += deltaTime_;
  ++frameCount_;

  // 2. input
  phase_ = 2;
  RunModules(&EngineModule::OnInput, "OnInput");

  // 3. Start of components not started yet
  phase_ = 3;
  RunStarts();

  // 4. repeating timers that are due
  phase_ = 4;
  RunTimers();

  // 5. Update; components added during the walk wait for their Start next frame
  phase_ = 5;
  for (std::size_t i = 0, n = updates_.size(); i < n; ++i) {
    Component* c = updates_[i];
    if (c && c->started_ && c->enabled_ && !c->destroyed_ && c->owner_->activeInHierarchy_)
      Guarded("Update", c, [c] { c->Update(); });
  }

  // 6. routines waiting for a frame or for seconds
  phase_ = 6;
  ResumeRoutines(false);

  // 7. tweens
  phase_ = 7;
  RunModules(&EngineModule::OnTweens, "OnTweens");

  // 8. LateUpdate, then trigger contacts
  phase_ = 8;
  for (std::size_t i = 0, n = lateUpdates_.size(); i < n; ++i) {
    Component* c = lateUpdates_[i];
    if (c && c->started_ && c->enabled_ && !c->destroyed_ && c->owner_->activeInHierarchy_)
      Guarded("LateUpdate", c, [c] { c->LateUpdate(); });
  }
  RunModules(&EngineModule::OnLateFrame, "OnLateFrame");

  // 9. render
  phase_ = 9;
  RunModules(&EngineModule::OnRender, "OnRender");

  // 10. routines waiting for the end of the frame
  phase_ = 10;
  ResumeRoutines(true);

  // 11. removal, then a requested scene load
  phase_ = 11;
  ProcessDestroyQueue();
  CompactRoutines();
  // Drops that came to rest leave slots behind: dropped once they are a quarter of the walk.
  if (removedWalkSlots_ > 32 && removedWalkSlots_ * 4 > updates_.size() + lateUpdates_.size()) CompactWalks();
  if (sceneRequested_) DoSceneLoad();
  RunModules(&EngineModule::OnFrameEnd, "OnFrameEnd");
}

void Engine::RunModules(void (EngineModule::*hook)(), std::string_view name) {
  struct Walk {
    Engine& engine;
    ModuleWalk walk;
    ~Walk() { engine.moduleWalks_ = walk.outer; }
  } scope{*this, {0, moduleWalks_}};
  moduleWalks_ = &scope.walk;
  while (scope.walk.next < modules_.size()) {
    EngineModule& m = *modules_[scope.walk.next++];
    Guarded(name, m, [&m, hook] { (m.*hook)(); });
  }
}

void Engine::AddModule(std::unique_ptr<EngineModule> module) {
  const ModuleRank rank = module->rank();
  auto at = std::upper_bound(modules_.begin(), modules_.end(), rank,
                             [](ModuleRank r, const std::unique_ptr<EngineModule>& m) { return r < m->rank(); });
  const auto index = static_cast<std::size_t>(at - modules_.begin());
  modules_.insert(at, std::move(module));
  // Made by a hook (a collider enabled from a listener): a walk in progress neither runs a
  // module twice nor skips one. A module ranked after the one running joins this walk; one
  // ranked before it first runs in the next.
  for (ModuleWalk* w = moduleWalks_; w; w = w->outer)
    if (index < w->next) ++w->next;
}

void Engine::RunStarts() {
  if (pendingStart_.empty()) return;
  // Components queued by a Start wait for the next frame. A component that is hidden or
  // disabled leaves the queue and comes back when it is enabled and active again, so
  // hidden panels cost the pass nothing frame after frame. The two lists trade storage, so
  // once their capacities have settled a pass allocates nothing.
  startBatch_.clear();
  startBatch_.swap(pendingStart_);
  for (auto& ref : startBatch_) {
    Component* c = ref.get();
    if (!c) continue;
    c->startQueued_ = false;
    if (c->destroyed_ || c->started_ || !c->enabled_ || !c->owner_->activeInHierarchy_) continue;
    c->started_ = true;
    Guarded("Start", c, [c] { c->Start(); });
  }
  startBatch_.clear();
}

void Engine::QueueStart(Component* c) {
  if (c->started_ || c->startQueued_ || c->destroyed_) return;
  c->startQueued_ = true;
  pendingStart_.push_back(c);
}

void Engine::AddTimer(Component* owner, std::function<void()> fn, float delay, float period, bool repeating) {
  if (repeating && period <= 0) {
    Log::Error("InvokeRepeating needs a period above 0; running it once per frame instead");
    period = 0;
  }
  TimerEntry t;
  t.owner = owner;
  t.fn = std::move(fn);
  t.next = time_ + std::max(0.0f, delay);
  t.period = period;
  t.repeating = repeating;
  timers_.push_back(std::move(t));
}

void Engine::CancelTimers(Component* owner) {
  for (auto& t : timers_)
    if (t.owner.id() == owner->objectId()) t.cancelled = true;
}

bool Engine::HasTimers(const Component* owner) const {
  for (auto& t : timers_)
    if (!t.cancelled && t.owner.id() == owner->objectId()) return true;
  return false;
}

void Engine::RunTimers() {
  // Timers added while running wait for the next frame.
  std::size_t n = timers_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Re-index each time: callbacks may add timers and grow the vector.
    while (!timers_[i].cancelled && timers_[i].next <= time_) {
      Component* owner = timers_[i].owner.get();
      if (!owner || owner->destroyed_) {
        timers_[i].cancelled = true;
        break;
      }
      auto fn = timers_[i].fn;  // the callback may cancel or add timers
      const bool repeating = timers_[i].repeating;
      // Rescheduled before the call, so a timer that throws keeps its schedule: a
      // repeating one runs again when due, a one-shot is spent.
      if (!repeating) timers_[i].cancelled = true;
      if (timers_[i].period <= 0 && repeating)
        timers_[i].next = time_ + 1e-9;
      else
        timers_[i].next += timers_[i].period;
      Guarded(repeating ? "InvokeRepeating" : "Invoke", owner, fn);
    }
  }
  std::erase_if(timers_, [](const TimerEntry& t) { return t.cancelled; });
}

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
  if (!routine.valid()) return {};
  auto state = std::make_shared<RoutineState>();
  Routine::Handle h = routine.release();
  h.promise().state = state.get();
  state->top = h;
  state->leaf = h;
  state->owner = owner;
  routines_.push_back(state);
  Resume(*state);
  return RoutineHandle(state);
}

void Engine::Resume(RoutineState& s) {
  s.running = true;
  s.wait = WaitKind::None;
  co::coroutine_handle<> h = s.leaf;
  for (;;) {
    h.resume();
    auto typed = Routine::Handle::from_address(h.address());
    if (!h.done()) break;
    auto& promise = typed.promise();
    if (promise.error) {
      // The routine stops at its error; the rest of the frame goes on.
      ReportCallbackError("routine", s.owner.get(), promise.error);
      s.finished = true;
      break;
    }
    if (!promise.parent) {
      s.finished = true;
      break;
    }
    // The inner routine finished: its caller continues now.
    h = promise.parent;
    s.leaf = h;
    if (s.stopped) break;
  }
  s.running = false;
}

namespace detail {
void SuspendOn(RoutineState* state, co::coroutine_handle<> h, WaitKind kind, double seconds,
               std::function<bool()> condition) {
  if (!state) return;
  Engine& e = Engine::Get();
  state->leaf = h;
  state->wait = kind;
  state->frame = e.frameCount();
  state->condition = std::move(condition);
  if (kind == WaitKind::Seconds) state->resumeAt = e.time() + seconds;
  if (kind == WaitKind::Realtime) state->resumeAt = e.unscaledTime() + seconds;
}
}  // namespace detail

void Engine::ResumeRoutines(bool endOfFrame) {
  std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    auto s = routines_[i];  // keep alive while it runs
    if (s->finished || s->stopped || s->running) continue;
    Component* owner = s->owner.get();
    if (!owner || owner->destroyed_ || !owner->owner_->activeInHierarchy_) {
      s->stopped = true;
      continue;
    }
    bool due = false;
    switch (s->wait) {
      case WaitKind::EndOfFrame:
        due = endOfFrame;
        break;
      case WaitKind::NextFrame:
        due = !endOfFrame && frameCount_ > s->frame;
        break;
      case WaitKind::Seconds:
        due = !endOfFrame && frameCount_ > s->frame && time_ >= s->resumeAt;
        break;
      case WaitKind::Realtime:
        due = !endOfFrame && frameCount_ > s->frame && unscaledTime_ >= s->resumeAt;
        break;
      case WaitKind::Condition:
        // A condition that throws stops its routine, as an error inside the routine would.
        if (!endOfFrame && s->condition && !Guarded("routine wait condition", owner, [&] { due = s->condition(); }))
          s->stopped = true;
        break;
      case WaitKind::None:
        break;
    }
    if (due) Resume(*s);
  }
}

void Engine::CompactRoutines() {
  auto dead = [](const std::shared_ptr<RoutineState>& s) { return s->finished || s->stopped; };
  for (auto& s : routines_) {
    if (dead(s) && !s->running && s->top) {
      s->top.destroy();  // destroys any inner routine frames it holds
      s->top = {};
      s->leaf = {};
      s->finished = true;
    }
  }
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return !s->top; });
}

void Engine::StopRoutine(const RoutineHandle& h) {
  if (auto s = h.state()) s->stopped = true;
}

void Engine::StopRoutines(const Component* owner) {
  for (auto& s : routines_)
    if (s->owner.id() == owner->objectId()) s->stopped = true;
}

void Engine::StopRoutinesOfObject(const GameObject* obj) {
  for (auto& s : routines_) {
    Component* c = s->owner.get();
    if (!c || c->owner_ == obj) s->stopped = true;
  }
}

std::size_t Engine::routineCount() const {
  std::size_t n = 0;
  for (auto& s : routines_)
    if (!s->finished && !s->stopped) ++n;
  return n;
}

std::size_t Engine::componentCount() const { return components_.size() - removedComponents_; }

std::size_t Engine::updateWalkLength() const {
  return static_cast<std::size_t>(std::count_if(updates_.begin(), updates_.end(), [](Component* c) { return c; }));
}

std::size_t Engine::lateUpdateWalkLength() const {
  return static_cast<std::size_t>(
      std::count_if(lateUpdates_.begin(), lateUpdates_.end(), [](Component* c) { return c; }));
}

// ---- objects -------------------------------------------------------------

void Engine::Register(GameObject* obj, std::unique_ptr<GameObject> owned) {
  obj->engineIndex_ = objects_.size();
  objects_.push_back(std::move(owned));
  roots_.push_back(obj);
}

void Engine::SetRoot(GameObject* obj, bool isRoot) {
  if (isRoot) {
    roots_.push_back(obj);
  } else {
    auto it = std::find(roots_.begin(), roots_.end(), obj);
    if (it != roots_.end()) roots_.erase(it);
  }
}

void Engine::RegisterComponent(Component* c) {
  c->typeId_ = c->componentTypeId();
#ifndef NDEBUG
  {
    // A class without its own SS_COMPONENT would share its base's id and fool the lookups.
    static std::vector<const std::type_info*> typeOfId;
    if (c->typeId_ >= typeOfId.size()) typeOfId.resize(c->typeId_ + 1, nullptr);
    const std::type_info*& known = typeOfId[c->typeId_];
    if (!known) known = &typeid(*c);
    assert(*known == typeid(*c) && "a component class lacks SS_COMPONENT");
  }
#endif
  c->listIndex_ = components_.size();
  components_.push_back(c);
  const std::uint8_t hooks = c->frameHooks();
  if (hooks & kUpdateHook) {
    c->updateIndex_ = updates_.size();
    updates_.push_back(c);
  }
  if (hooks & kLateUpdateHook) {
    c->lateIndex_ = lateUpdates_.size();
    lateUpdates_.push_back(c);
  }
  QueueStart(c);
}

void Engine::UnlistUpdate(Component* c) {
  if (c->updateIndex_ < updates_.size() && updates_[c->updateIndex_] == c) {
    updates_[c->updateIndex_] = nullptr;
    ++removedWalkSlots_;
  }
  c->updateIndex_ = Component::kUnlisted;
}

void Engine::UnlistComponent(Component* c) {
  if (c->listIndex_ < components_.size() && components_[c->listIndex_] == c) {
    components_[c->listIndex_] = nullptr;
    ++removedComponents_;
  }
  UnlistUpdate(c);
  if (c->lateIndex_ < lateUpdates_.size() && lateUpdates_[c->lateIndex_] == c) {
    lateUpdates_[c->lateIndex_] = nullptr;
    ++removedWalkSlots_;
  }
  c->lateIndex_ = Component::kUnlisted;
}

void Engine::CompactComponents() {
  std::erase(components_, nullptr);
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->listIndex_ = i;
  removedComponents_ = 0;
  CompactWalks();
}

void Engine::CompactWalks() {
  std::erase(updates_, nullptr);
  for (std::size_t i = 0; i < updates_.size(); ++i) updates_[i]->updateIndex_ = i;
  std::erase(lateUpdates_, nullptr);
  for (std::size_t i = 0; i < lateUpdates_.size(); ++i) lateUpdates_[i]->lateIndex_ = i;
  removedWalkSlots_ = 0;
}

void Engine::Destroy(GameObject* obj) {
  if (!obj || obj->destroyRequested_) return;
  obj->destroyRequested_ = true;
  destroyObjects_.push_back(obj);
}

void Engine::Destroy(Component* c) {
  if (!c || c->destroyRequested_) return;
  c->destroyRequested_ = true;
  destroyComponents_.push_back(c);
}

void Engine::DeactivateForRemoval(GameObject* obj) {
  // OnDisable down the subtree, as deactivation would.
  if (obj->activeInHierarchy_) {
    obj->destroyRequested_ = true;
    GameObject* p = obj->parentObject();
    bool wasActive = obj->activeInHierarchy_;
    obj->PropagateActive(p ? p->activeInHierarchy_ : true);
    (void)wasActive;
  }
}

void Engine::CallOnDestroy(GameObject* obj) {
  for (std::size_t i = 0; i < obj->components_.size(); ++i) {
    Component* c = obj->components_[i].get();
    if (c->destroyed_) continue;
    c->destroyed_ = true;
    if (c->awoken_) Guarded("OnDestroy", c, [c] { c->OnDestroy(); });
  }
  auto children = obj->transform_.children();
  for (auto* child : children) CallOnDestroy(&child->gameObject());
}

void Engine::Unlink(GameObject* obj) {
  // Children first, then this object; ownership moves out of objects_ by swap-remove.
  while (!obj->transform_.children_.empty()) {
    Transform* child = obj->transform_.children_.back();
    obj->transform_.children_.pop_back();
    child->parent_ = nullptr;
    Unlink(&child->gameObject());
  }
  for (auto& c : obj->components_) UnlistComponent(c.get());
  std::size_t idx = obj->engineIndex_;
  std::unique_ptr<GameObject> owned = std::move(objects_[idx]);
  if (idx + 1 != objects_.size()) {
    objects_[idx] = std::move(objects_.back());
    objects_[idx]->engineIndex_ = idx;
  }
  objects_.pop_back();
  // owned is deleted here, releasing its id and its components' ids.
}

void Engine::Remove(GameObject* obj) {
  TreeChanged();
  DeactivateForRemoval(obj);
  CallOnDestroy(obj);
  Transform& t = obj->transform_;
  if (t.parent_) {
    t.DetachFromParent();
  } else {
    auto it = std::find(roots_.begin(), roots_.end(), obj);
    if (it != roots_.end()) roots_.erase(it);
  }
  Unlink(obj);
  // Compaction moves entries, so never while Update or LateUpdate walks the list.
  if (removedComponents_ > 256 && removedComponents_ * 2 > components_.size() && (phase_ == 0 || phase_ == 11))
    CompactComponents();
}

void Engine::RemoveComponent(Component* c) {
  TreeChanged();
  GameObject* obj = c->owner_;
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    Guarded("OnDisable", c, [c] { c->OnDisable(); });
  }
  if (!c->destroyed_) {
    c->destroyed_ = true;
    if (c->awoken_) Guarded("OnDestroy", c, [c] { c->OnDestroy(); });
  }
  UnlistComponent(c);
  auto& list = obj->components_;
  for (auto i = list.begin(); i != list.end(); ++i)
    if (i->get() == c) {
      list.erase(i);
      break;
    }
}

void Engine::DestroyImmediate(GameObject* obj) {
  if (!obj) return;
  Remove(obj);
}

void Engine::DestroyImmediate(Component* c) {
  if (!c) return;
  RemoveComponent(c);
}

void Engine::ProcessDestroyQueue() {
  // OnDestroy may destroy more: keep going until the queues are empty.
  while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
    std::vector<Ref<Component>> comps;
    comps.swap(destroyComponents_);
    for (auto& r : comps)
      if (Component* c = r.get()) RemoveComponent(c);
    std::vector<Ref<GameObject>> objs;
    objs.swap(destroyObjects_);
    for (auto& r : objs)
      if (GameObject* o = r.get()) Remove(o);
  }
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  // Survival is decided at the root.
  Transform* root = obj->transform_.root();
  root->gameObject().dontDestroyOnLoad_ = true;
}

void Engine::RequestSceneLoad(std::string name) {
  pendingScene_ = std::move(name);
  sceneRequested_ = true;
}

void Engine::DoSceneLoad() {
  sceneRequested_ = false;
  LoadSceneNow(pendingScene_);
}

void Engine::LoadSceneNow(const std::string& name) {
  auto* builder = SceneManager::FindBuilder(name);
  if (!builder) {
    Log::Error("no scene named \"" + name + "\" is registered");
    return;
  }
  std::vector<GameObject*> doomed;
  for (auto* r : roots_)
    if (!r->dontDestroyOnLoad_) doomed.push_back(r);
  std::vector<Ref<GameObject>> refs(doomed.begin(), doomed.end());
  for (auto& r : refs)
    if (GameObject* o = r.get()) Remove(o);
  ProcessDestroyQueue();
  CompactComponents();
  RunModules(&EngineModule::OnSceneUnloaded, "OnSceneUnloaded");
  sceneName_ = name;
  ++scenesLoaded_;
  // What a builder that throws made before it threw stays: the scene is that much.
  Guarded("scene builder \"" + name + "\"", nullptr, *builder);
}

// ---- copies --------------------------------------------------------------

static void ReserveTree(const GameObject& src, ObjectRegistry::CopyScope& scope) {
  ObjectId id = ObjectRegistry::Reserve();
  scope.remap[src.objectId().index] = id;
  scope.order.push_back(id);
  for (auto& c : src.components()) {
    ObjectId cid = ObjectRegistry::Reserve();
    scope.remap[c->objectId().index] = cid;
    scope.order.push_back(cid);
  }
  for (auto* child : src.transform().children()) ReserveTree(child->gameObject(), scope);
}

GameObject* CloneTree(const GameObject& src, Transform* parent) {
  Engine& e = *src.engine_;
  auto owned = std::unique_ptr<GameObject>(new GameObject(src, GameObject::CloneTag{}));
  GameObject* copy = owned.get();
  copy->activeInHierarchy_ = false;
  e.Register(copy, std::move(owned));
  for (auto& c : src.components()) copy->AttachCopy(c->Clone());
  for (auto* child : src.transform().children()) CloneTree(child->gameObject(), &copy->transform());
  if (parent) {
    // Plain re-link without activation: the whole tree activates once it is complete.
    e.SetRoot(copy, false);
    copy->transform_.parent_ = parent;
    parent->children_.push_back(&copy->transform_);
    copy->transform_.dirty_ = true;
  }
  return copy;
}

// The copied tree wakes up only once it is complete and the copy scope is closed, so
// Awake and OnEnable see finished references and cannot take reserved ids.
void ActivateCopy(GameObject* copy) { copy->PropagateActive(true); }

static GameObject* InstantiateImpl(const GameObject* original, Transform* parent, const Vector3* pos,
                                   const Quaternion* rot) {
  if (!original) {
    Log::Error("Instantiate: the original is gone");
    return nullptr;
  }
  ObjectRegistry::CopyScope scope;
  ReserveTree(*original, scope);
  ObjectRegistry::SetActiveCopy(&scope);
  GameObject* copy = nullptr;
  try {
    copy = CloneTree(*original, nullptr);
  } catch (...) {
    ObjectRegistry::SetActiveCopy(nullptr);
    throw;
  }
  ObjectRegistry::SetActiveCopy(nullptr);
  // Ids reserved for objects that were not copied (none normally) are given back.
  for (std::size_t i = scope.next; i < scope.order.size(); ++i) ObjectRegistry::Release(scope.order[i]);
  if (parent) {
    copy->transform().SetParent(parent, false);  // activates the tree
  } else {
    ActivateCopy(copy);
  }
  if (pos) copy->transform().SetPosition(*pos);
  if (rot) copy->transform().SetRotation(*rot);
  return copy;
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
  GameObject* copy = InstantiateImpl(original, parent, nullptr, nullptr);
  return copy;
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
  return InstantiateImpl(original, parent, &position, &rotation);
}

Component* InstantiateComponent(const Component* original, Vector3 position, Quaternion rotation, Transform* parent) {
  if (!original || !original->gameObject()) return nullptr;
  const GameObject* src = original->gameObject();
  std::size_t index = 0;
  for (; index < src->components().size(); ++index)
    if (src->components()[index].get() == original) break;
  GameObject* copy = Instantiate(src, position, rotation, parent);
  if (!copy || index >= copy->components().size()) return nullptr;
  return copy->components()[index].get();
}

// ---- free functions -------------------------------------------------------

void Destroy(GameObject* obj) { Engine::Get().Destroy(obj); }
void Destroy(Component* c) { Engine::Get().Destroy(c); }
void DestroyImmediate(GameObject* obj) { Engine::Get().DestroyImmediate(obj); }
void DestroyImmediate(Component* c) { Engine::Get().DestroyImmediate(c); }
void DontDestroyOnLoad(GameObject* obj) { Engine::Get().DontDestroyOnLoad(obj); }

namespace Time {
float deltaTime() { return Engine::Get().deltaTime(); }
float unscaledDeltaTime() { return Engine::Get().unscaledDeltaTime(); }
double time() { return Engine::Get().time(); }
double unscaledTime() { return Engine::Get().unscaledTime(); }
std::int64_t frameCount() { return Engine::Get().frameCount(); }
float timeScale() { return Engine::Get().timeScale; }
void SetTimeScale(float s) { Engine::Get().timeScale = s < 0 ? 0 : s; }
}  // namespace Time

}  // namespace ss

// An exception escaping a callback of game code is logged with the object's name and the
// component's type; the engine goes on with the next callback, the rest of the frame runs,
// and the next frame is an ordinary one.
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/UiEvent.h"

namespace ss {
namespace {

using Lines = std::vector<std::string>;

constexpr float kFrame = 0.125f;  // exact in binary: one repeating timer call per frame

enum class Where {
  Awake,
  OnEnable,
  Start,
  Update,
  LateUpdate,
  OnDisable,
  OnDestroy,
  OnTriggerEnter,
  Invoke,
  InvokeRepeating,
  Routine,
  WaitCondition,
};

int gThrows = 0;
Lines* gLines = nullptr;

void Note(const std::string& s) {
  if (gLines) gLines->push_back(s);
}

// Throws from one of its callbacks, every time that callback runs.
class Faulty : public Component {
  SS_COMPONENT(Faulty)
 public:
  explicit Faulty(Where where) : where_(where) {}

 protected:
  void Awake() override { Hit(Where::Awake); }
  void OnEnable() override { Hit(Where::OnEnable); }
  void Start() override {
    if (where_ == Where::Invoke) Invoke([this] { Hit(Where::Invoke); }, 0);
    if (where_ == Where::InvokeRepeating) InvokeRepeating([this] { Hit(Where::InvokeRepeating); }, 0, kFrame);
    if (where_ == Where::Routine) StartCoroutine(Failing());
    if (where_ == Where::WaitCondition) StartCoroutine(WaitingOnAFailingCondition());
    Hit(Where::Start);
  }
  void Update() override { Hit(Where::Update); }
  void LateUpdate() override { Hit(Where::LateUpdate); }
  void OnDisable() override { Hit(Where::OnDisable); }
  void OnDestroy() override { Hit(Where::OnDestroy); }
  void OnTriggerEnter(Collider*) override { Hit(Where::OnTriggerEnter); }

 private:
  void Hit(Where w) {
    if (w != where_) return;
    ++gThrows;
    throw std::runtime_error("bad dial");
  }
  Routine Failing() {
    Hit(Where::Routine);
    co_return;
  }
  // The routine itself makes the first check; the engine's checks after Update throw.
  Routine WaitingOnAFailingCondition() {
    co_await WaitUntil([this] {
      if (++checks_ > 1) Hit(Where::WaitCondition);
      return false;
    });
  }
  Where where_;
  int checks_ = 0;
};

// Notes every phase it takes part in, so a half-run frame shows.
class Bystander : public Component {
  SS_COMPONENT(Bystander)
 protected:
  void Start() override {
    Note("Start");
    InvokeRepeating([] { Note("timer"); }, 0, kFrame);
    StartCoroutine(EveryEndOfFrame());
  }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnTriggerEnter(Collider*) override { Note("trigger"); }

 private:
  static Routine EveryEndOfFrame() {
    for (;;) {
      co_await WaitForEndOfFrame();
      Note("end of frame");
    }
  }
};

// True if one error line holds every part.
bool Logged(const LogCapture& log, std::initializer_list<std::string_view> parts) {
  for (const LogRecord& r : log.records()) {
    if (r.level != LogLevel::Error) continue;
    bool all = true;
    for (std::string_view p : parts) all = all && r.text.find(p) != std::string::npos;
    if (all) return true;
  }
  return false;
}

struct Case {
  Where where;
  const char* callback;  // as the log line names it
  int throwsInTwoFrames;
  bool destroyFirst;  // the object is destroyed at the end of the first frame
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.callback; }

class CallbackErrors : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    gThrows = 0;
    gLines = &lines;
  }
  void TearDown() override { gLines = nullptr; }
  Lines Take() {
    Lines out = lines;
    lines.clear();
    return out;
  }
  Lines lines;
};

TEST_P(CallbackErrors, AreLoggedWithObjectAndTypeAndTheFrameGoesOn) {
  const Case& c = GetParam();
  LogCapture log;
  Engine engine;
  // The faulty object comes first: its callbacks run before the bystander's in every phase.
  auto* cone = GameObject::Create("cone");
  cone->AddComponent<SphereCollider>()->isTrigger = true;
  cone->AddComponent<Faulty>(c.where);
  auto* watcher = GameObject::Create("watcher");
  watcher->AddComponent<SphereCollider>();
  watcher->AddComponent<Bystander>();
  Ref<GameObject> coneRef = cone;
  if (c.destroyFirst) Destroy(cone);

  {
    Engine other;  // current outside the tick: the tick must hand it back however it went
    engine.tick(kFrame);
    EXPECT_EQ(Engine::current(), &other);
  }
  EXPECT_EQ(Take(), (Lines{"Start", "timer", "Update", "LateUpdate", "trigger", "end of frame"}));
  EXPECT_EQ(static_cast<bool>(coneRef), !c.destroyFirst);

  engine.tick(kFrame);
  EXPECT_EQ(Take(), (Lines{"timer", "Update", "LateUpdate", "end of frame"}));
  EXPECT_EQ(gThrows, c.throwsInTwoFrames);
  // Every throw is one error line, and nothing else is an error.
  EXPECT_EQ(log.Count(LogLevel::Error), c.throwsInTwoFrames);
  EXPECT_TRUE(Logged(log, {c.callback, "Faulty", "\"cone\"", "bad dial"}));
}

// One-shot callbacks throw once; Update, LateUpdate and a repeating timer throw every frame
// (a repeating timer keeps its schedule); a routine, or the condition it waits on, stops at
// its first error.
INSTANTIATE_TEST_SUITE_P(
    EachCallback, CallbackErrors,
    ::testing::Values(Case{Where::Awake, "Awake", 1, false}, Case{Where::OnEnable, "OnEnable", 1, false},
                      Case{Where::Start, "Start", 1, false}, Case{Where::Update, "Update", 2, false},
                      Case{Where::LateUpdate, "LateUpdate", 2, false}, Case{Where::OnDisable, "OnDisable", 1, true},
                      Case{Where::OnDestroy, "OnDestroy", 1, true},
                      Case{Where::OnTriggerEnter, "OnTriggerEnter", 1, false}, Case{Where::Invoke, "Invoke", 1, false},
                      Case{Where::InvokeRepeating, "InvokeRepeating", 2, false},
                      Case{Where::Routine, "routine", 1, false},
                      Case{Where::WaitCondition, "wait condition", 1, false}),
    [](const ::testing::TestParamInfo<Case>& info) {
      std::string name = info.param.callback;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

class Counter : public Component {
  SS_COMPONENT(Counter)
 public:
  int updates = 0;

 protected:
  void Update() override { ++updates; }
};

TEST(CallbackErrorsBeyondStd, AThrownValueThatIsNoStdExceptionIsLoggedToo) {
  LogCapture log;
  Engine engine;
  struct Thrower : Component {
    SS_COMPONENT(Thrower)
   protected:
    void Update() override { throw 42; }
  };
  GameObject::Create("odd")->AddComponent<Thrower>();
  auto* after = GameObject::Create("after")->AddComponent<Counter>();
  engine.tick(kFrame);
  EXPECT_EQ(after->updates, 1);
  EXPECT_TRUE(Logged(log, {"Update", "Thrower", "\"odd\""}));
}

TEST(CallbackErrorsBeyondStd, ASceneBuilderThatThrowsIsLoggedAndTheEngineStaysUsable) {
  LogCapture log;
  Engine engine;
  SceneManager::Register("half-built", [] {
    GameObject::Create("first-half")->AddComponent<Counter>();
    throw std::runtime_error("missing shelf");
  });
  SceneManager::LoadScene("half-built");
  engine.tick(kFrame);
  EXPECT_TRUE(Logged(log, {"half-built", "missing shelf"}));
  // What the builder made before it threw is a scene like any other.
  GameObject* half = GameObject::Find("first-half");
  ASSERT_NE(half, nullptr);
  engine.tick(kFrame);
  EXPECT_EQ(half->GetComponent<Counter>()->updates, 1);
}

TEST(CallbackErrorsBeyondStd, AUiListenerThatThrowsIsLoggedAndTheOtherListenersStillHear) {
  LogCapture log;
  UiEvent<int> clicked;
  std::vector<int> heard;
  clicked.AddListener([](int) { throw std::runtime_error("no such shop"); });
  clicked.AddListener([&heard](int n) { heard.push_back(n); });
  clicked.Invoke(3);
  EXPECT_EQ(heard, (std::vector<int>{3}));
  EXPECT_TRUE(Logged(log, {"listener", "no such shop"}));
}

}  // namespace
}  // namespace ss

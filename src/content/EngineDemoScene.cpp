// "engine-demo": exercises the frame loop. A spinning object driven by a looping tween
// sequence, a routine that waits 1 s, then 2 frames, then the end of a frame, a repeating
// timer, and an object destroyed mid-run. Its report counts every callback.
#include <nlohmann/json.hpp>

#include "content/DevScenes.h"
#include "platform/app/Probe.h"
#include "platform/app/RunReport.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/SaveStore.h"
#include "platform/tween/Tween.h"

namespace ss {
namespace {

struct DemoCounters {
  int awake = 0, onEnable = 0, start = 0, update = 0, lateUpdate = 0, onDisable = 0, onDestroy = 0;
  int timer = 0, sequenceLoops = 0, routineSteps = 0;
  std::int64_t routineSecondsFrame = -1, routineFramesFrame = -1, routineEndFrame = -1;
  bool victimGone = false;
};

DemoCounters& Counters() {
  static DemoCounters c;
  return c;
}

class EngineDemo : public Component {
  SS_COMPONENT(EngineDemo)
 public:
  Ref<GameObject> spinner;
  Ref<GameObject> victim;

 protected:
  void Awake() override { ++Counters().awake; }
  void OnEnable() override { ++Counters().onEnable; }
  void Start() override {
    ++Counters().start;
    InvokeRepeating([] { ++Counters().timer; }, 0.5f, 0.5f);
    StartCoroutine(Steps());
    // Spin a quarter turn and back, bobbing, forever.
    // A full turn in two half turns, rising and settling, then a pause; forever.
    Transform& t = spinner->transform();
    Sequence seq = Tweens::NewSequence(spinner.get());
    seq.Append(Tweens::LocalRotate(t, Vector3(0, 180, 0), 1.0f, RotateMode::FullTurns).SetEase(Ease::InOutSine));
    seq.Join(Tweens::MoveLocal(t, Vector3(0, 1, 0), 1.0f).SetEase(Ease::OutQuad));
    seq.Append(Tweens::LocalRotate(t, Vector3(0, 360, 0), 1.0f, RotateMode::FullTurns).SetEase(Ease::InOutSine));
    seq.Join(Tweens::MoveLocal(t, Vector3(0, 0, 0), 1.0f).SetEase(Ease::InQuad));
    seq.AppendInterval(0.25f);
    seq.SetLoops(-1, LoopType::Restart).OnStepComplete([] { ++Counters().sequenceLoops; });
  }
  void Update() override {
    ++Counters().update;
    // Destroy the victim after two seconds of play.
    if (victim && Time::time() >= 2.0) Destroy(victim.get());
    if (victim.assigned() && !victim) Counters().victimGone = true;
  }
  void LateUpdate() override { ++Counters().lateUpdate; }
  void OnDisable() override { ++Counters().onDisable; }
  void OnDestroy() override { ++Counters().onDestroy; }

 private:
  Routine Steps() {
    ++Counters().routineSteps;
    co_await WaitForSeconds(1.0);
    Counters().routineSecondsFrame = Time::frameCount();
    ++Counters().routineSteps;
    co_await NextFrame();
    co_await NextFrame();
    Counters().routineFramesFrame = Time::frameCount();
    ++Counters().routineSteps;
    co_await WaitForEndOfFrame();
    Counters().routineEndFrame = Time::frameCount();
    ++Counters().routineSteps;
  }
};

GameObject* Shape(const char* name, MeshPtr mesh, Color color, Vector3 position) {
  auto* obj = GameObject::Create(name);
  obj->transform().SetPosition(position);
  obj->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
  auto material = std::make_shared<Material>(Shader::Get(ShaderKind::Standard));
  material->SetColor(color);
  obj->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
  return obj;
}

// How many times this scene was opened with this data directory, kept in the save store:
// a run that reads back its predecessors' count shows that saves survive a restart (in
// the browser, a page reload through IndexedDB).
int CountRun() {
  SaveStore& store = SaveStore::Default();
  int runs = store.Exists("engineDemoRuns") ? store.LoadInt("engineDemoRuns").value_or(0) : 0;
  store.SaveInt("engineDemoRuns", ++runs);
  Probe::Set("engine-demo.runs", std::to_string(runs));
  return runs;
}

void BuildEngineDemo() {
  Counters() = {};
  const int runs = CountRun();
  RenderSettings::Get().ambientLight = Color(0.62f, 0.66f, 0.78f, 1);
  RenderSettings::Get().fog = false;
  auto* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->transform().SetPosition({0, 2.2f, -7});
  cameraObject->transform().SetEulerAngles({12, 0, 0});
  Camera* camera = cameraObject->AddComponent<Camera>();
  camera->backgroundColor = Color::Hex("FFD9E6");
  camera->fieldOfView = 45;
  auto* lightObject = GameObject::Create("Key Light");
  lightObject->transform().SetRotation(Quaternion::LookRotation(Vector3(0.6f, -0.7f, 0.5f)));
  lightObject->AddComponent<Light>()->color = Color::Hex("FFF1DC");

  // The spinner is a box so its turn shows; the victim a ball that vanishes at 2 s.
  auto* spinner = Shape("spinner", Primitives::Box({1.4f, 1.4f, 1.4f}), Color::Hex("FF8FA3"), {0, 0, 0});
  auto* victim = Shape("victim", Primitives::Sphere(0.6f), Color::Hex("4FC3F7"), {0, 2.0f, 0.5f});
  auto* director = GameObject::Create("director");
  auto* demo = director->AddComponent<EngineDemo>();
  demo->spinner = spinner;
  demo->victim = victim;
  Ref<GameObject> victimRef = victim;
  Ref<GameObject> spinnerRef = spinner;
  RunReport::SetProvider("engineDemo", [victimRef, spinnerRef, runs] {
    auto& c = Counters();
    nlohmann::json j;
    j["runs"] = runs;
    j["callbacks"] = {{"Awake", c.awake},         {"OnEnable", c.onEnable},   {"Start", c.start},
                      {"Update", c.update},       {"LateUpdate", c.lateUpdate}, {"OnDisable", c.onDisable},
                      {"OnDestroy", c.onDestroy}, {"timer", c.timer},         {"sequenceLoops", c.sequenceLoops},
                      {"routineSteps", c.routineSteps}};
    j["routine"] = {{"afterSecondsFrame", c.routineSecondsFrame},
                    {"afterTwoFramesFrame", c.routineFramesFrame},
                    {"endOfFrameFrame", c.routineEndFrame}};
    j["destroyedHandleGone"] = !victimRef && victimRef.assigned();
    if (spinnerRef) {
      Vector3 e = spinnerRef->transform().localEulerAngles();
      j["spinnerYaw"] = e.y;
    }
    return j;
  });
}

}  // namespace

void RegisterEngineDemoScene() { SceneManager::Register("engine-demo", BuildEngineDemo); }

}  // namespace ss

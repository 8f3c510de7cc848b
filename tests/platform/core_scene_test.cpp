// Scene reload keeps survivors and rebuilds the rest; single-instance services.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"

namespace ss {
namespace {

class Service : public Component {
  SS_COMPONENT(Service)
 public:
  static Service* instance;

 protected:
  // The first service to wake takes the slot; a later one finds it held and its copy goes. The
  // slot is static and outlives an engine, so the test clears it before and after.
  void Awake() override { ClaimSingleInstance(instance, this); }
};
Service* Service::instance = nullptr;

int gBuilds = 0;

void BuildTestScene() {
  ++gBuilds;
  GameObject::Create("level-object");
  GameObject::Create("service")->AddComponent<Service>();
}

TEST(Scenes, ReloadKeepsSurvivorsAndRebuildsTheRest) {
  Engine engine;
  Service::instance = nullptr;
  gBuilds = 0;
  SceneManager::Register("test-scene", BuildTestScene);
  engine.LoadSceneNow("test-scene");
  // A Ref reads false once its object is destroyed, which lets the checks after the reload ask
  // about objects that may be gone.
  Ref<GameObject> level = GameObject::Find("level-object");
  Ref<GameObject> service = GameObject::Find("service");
  ASSERT_TRUE(level);
  ASSERT_TRUE(service);

  SceneManager::LoadScene("test-scene");
  EXPECT_TRUE(level);  // deferred to the end of the frame
  engine.tick(0.016f);
  EXPECT_EQ(gBuilds, 2);
  EXPECT_FALSE(level);
  EXPECT_TRUE(GameObject::Find("level-object"));
  // The first service survived; the second copy removed itself.
  EXPECT_TRUE(service);
  EXPECT_EQ(Service::instance->gameObject(), service.get());
  engine.tick(0.016f);
  // These are the rebuilt level object and the surviving service; a leftover duplicate service
  // would make three.
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 2u);
  Service::instance = nullptr;
}

TEST(Scenes, UnknownSceneIsAnErrorNotACrash) {
  Engine engine;
  auto* keep = GameObject::Create("keep");
  Ref<GameObject> handle = keep;
  // An unknown name leaves the current objects standing, so a failed load does not empty the
  // scene.
  engine.LoadSceneNow("no-such-scene");
  EXPECT_TRUE(handle);
}

TEST(Resources, TemplatesAreBuiltOnceInactiveAndSurviveLoads) {
  Engine engine;
  int built = 0;
  Resources::RegisterTemplate("Panel", [&] {
    ++built;
    return GameObject::Create("Panel");
  });
  GameObject* t = Resources::Load("Panel");
  ASSERT_NE(t, nullptr);
  // The factory returns its object still active, so it is Load that switches the template off.
  EXPECT_FALSE(t->activeSelf());
  EXPECT_EQ(Resources::Load("Panel"), t);
  EXPECT_EQ(built, 1);
  SceneManager::Register("empty", [] {});
  engine.LoadSceneNow("empty");
  EXPECT_EQ(Resources::Load("Panel"), t);
  EXPECT_EQ(Resources::Load("Missing"), nullptr);
  Resources::ResetTemplates();
}

TEST(Resources, AssetsByNameAndType) {
  Resources::RegisterAsset<int>("answer", [] { return std::make_shared<int>(42); });
  auto a = Resources::LoadAsset<int>("answer");
  ASSERT_TRUE(a);
  EXPECT_EQ(*a, 42);
  // The type is part of the lookup: the right name with another type gives null, not a converted
  // value.
  EXPECT_EQ(Resources::LoadAsset<float>("answer"), nullptr);
}

}  // namespace
}  // namespace ss

// What a frame draws with belongs to one engine and one scene: a second engine sees
// none of the first one's cameras, lights or fog, and a scene load starts the lighting
// values over from the defaults before the scene's builder sets its own.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/gl/NullDevice.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"

namespace ss {
namespace {

Camera* AddCamera(const char* name) {
  GameObject* o = GameObject::Create(name);
  o->transform().SetPosition({0, 0, -5});
  return o->AddComponent<Camera>();
}

Light* AddLight(const char* name) { return GameObject::Create(name)->AddComponent<Light>(); }

void AddBox() {
  GameObject* o = GameObject::Create("box");
  o->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Box());
  o->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Standard"));
}

TEST(RenderState, TwoEnginesSeeOnlyTheirOwnCamerasLightsAndSettings) {
  Graphics graphics(std::make_unique<NullDevice>());
  graphics.UseOffscreenScreen(16, 16);
  auto first = std::make_unique<Engine>();
  Camera* firstCamera = AddCamera("first camera");
  Light* firstLight = AddLight("first light");
  AddBox();
  RenderSettings::Get().fog = true;
  RenderSettings::Get().ambientLight = Color::red();
  graphics.RenderFrame();
  EXPECT_EQ(graphics.lastFrameStats().drawCalls, 1);
  {
    Engine second;
    EXPECT_TRUE(Camera::allCameras().empty()) << "the second engine lists the first one's cameras";
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Light::main(), nullptr);
    EXPECT_FALSE(RenderSettings::Get().fog) << "the second engine starts with the first one's fog";
    // Nothing of the first engine's scene is drawn while the second one is current.
    graphics.RenderFrame();
    EXPECT_EQ(graphics.lastFrameStats().drawCalls, 0);
    Camera* secondCamera = AddCamera("second camera");
    Light* secondLight = AddLight("second light");
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{secondCamera});
    EXPECT_EQ(Light::main(), secondLight);
  }
  // The first engine is current again, with what it had.
  EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{firstCamera});
  EXPECT_EQ(Light::main(), firstLight);
  EXPECT_TRUE(RenderSettings::Get().fog);
  graphics.RenderFrame();
  EXPECT_EQ(graphics.lastFrameStats().drawCalls, 1);
  first.reset();
}

TEST(RenderState, ASceneLoadStartsTheLightingOverFromTheDefaults) {
  const RenderSettings defaults;
  SceneManager::Register("render-state-foggy", [] {
    RenderSettings::Get().fog = true;
    RenderSettings::Get().fogColor = Color::white();
    RenderSettings::Get().fogEndDistance = 20;
    RenderSettings::Get().ambientLight = Color::red();
  });
  SceneManager::Register("render-state-plain", [] {});
  Engine engine;
  engine.LoadSceneNow("render-state-foggy");
  EXPECT_TRUE(RenderSettings::Get().fog);
  engine.LoadSceneNow("render-state-plain");
  EXPECT_FALSE(RenderSettings::Get().fog) << "the foggy scene's fog lasts into the next scene";
  EXPECT_EQ(RenderSettings::Get().fogColor, defaults.fogColor);
  EXPECT_EQ(RenderSettings::Get().fogEndDistance, defaults.fogEndDistance);
  EXPECT_EQ(RenderSettings::Get().ambientLight, defaults.ambientLight);
  // Loading the foggy scene again brings its own values back.
  engine.LoadSceneNow("render-state-foggy");
  EXPECT_TRUE(RenderSettings::Get().fog);
  EXPECT_EQ(RenderSettings::Get().ambientLight, Color::red());
}

}  // namespace
}  // namespace ss

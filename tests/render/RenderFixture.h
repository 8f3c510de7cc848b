#pragma once
// Headless scenes for render tests: an engine, an EGL surfaceless device and small
// helpers to place a camera and primitives and to read regions of the picture back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/gl/DeviceFactory.h"
#include "platform/gl/GlDevice.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Sprite.h"

namespace ss::test {

struct RegionColor {
  float r = 0, g = 0, b = 0, a = 0;
  float luminance() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

// Mean colour of a rectangle of the picture (pixels from the top-left).
inline RegionColor Mean(const Texture2D& t, int x, int y, int w, int h) {
  RegionColor m;
  int n = 0;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      Color c = t.GetPixel(i, j);
      m.r += c.r, m.g += c.g, m.b += c.b, m.a += c.a;
      ++n;
    }
  if (n) m.r /= n, m.g /= n, m.b /= n, m.a /= n;
  return m;
}

inline bool Near(const RegionColor& c, Color want, float tolerance = 0.03f) {
  return std::fabs(c.r - want.r) <= tolerance && std::fabs(c.g - want.g) <= tolerance &&
         std::fabs(c.b - want.b) <= tolerance;
}

class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 64;

  void SetUp() override {
    // The test's own engine: a dim grey ambient the expected colours are worked out with.
    RenderSettings::Get().ambientLight = {0.2f, 0.2f, 0.2f, 1};
    RenderSettings::Get().fog = false;
    std::string why;
    auto context = HeadlessContext::Create(&why);
    if (!context) {
      std::cerr << "render test skipped: no EGL surfaceless display: " << why << "\n";
      GTEST_SKIP() << "no EGL surfaceless display: " << why;
    }
    context_ = std::move(context);
    auto device = std::make_unique<GlDevice>();
    ASSERT_TRUE(device->ok());
    graphics_ = std::make_unique<Graphics>(std::move(device));
    ASSERT_TRUE(graphics_->ok());
    graphics_->UseOffscreenScreen(kSize, kSize);
    target_ = RenderTarget::Create(kSize, kSize);
  }

  void TearDown() override {
    // Scene objects go before the renderer, the renderer before its context.
    engine_.reset();
    graphics_.reset();
    context_.reset();
  }

  // A camera at `position` looking along +z into the test target.
  Camera* AddCamera(Vector3 position = {0, 0, -5}, Color background = Color(0.1f, 0.2f, 0.3f, 1)) {
    GameObject* o = GameObject::Create("camera");
    o->transform().SetPosition(position);
    Camera* c = o->AddComponent<Camera>();
    c->backgroundColor = background;
    c->fieldOfView = 40;
    c->targetTexture = target_;
    return c;
  }

  GameObject* AddMesh(MeshPtr mesh, MaterialPtr material, Vector3 position = {}, int layer = 0) {
    GameObject* o = GameObject::Create(mesh->name);
    o->transform().SetPosition(position);
    o->SetLayer(layer);
    o->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return o;
  }

  static MaterialPtr Unlit(Color c) {
    auto m = Material::Create("Unlit");
    m->SetColor(c);
    return m;
  }

  Light* AddLight(Vector3 travel, Color color = Color::white(), float intensity = 1) {
    GameObject* o = GameObject::Create("light");
    o->transform().SetRotation(Quaternion::LookRotation(travel));
    Light* l = o->AddComponent<Light>();
    l->color = color;
    l->intensity = intensity;
    return l;
  }

  Texture2D Frame() {
    graphics_->RenderFrame();
    Texture2D out(kSize, kSize);
    EXPECT_TRUE(graphics_->ReadPixels(target_.get(), 0, 0, kSize, kSize, out, 0, 0));
    return out;
  }

  std::unique_ptr<HeadlessContext> context_;
  std::unique_ptr<Graphics> graphics_;
  std::unique_ptr<Engine> engine_ = std::make_unique<Engine>();
  RenderTargetPtr target_;
};

}  // namespace ss::test

// A frame of the shop headless on llvmpipe: 200 lit meshes of about 2,000 vertices and
// a UI of 300 elements through the 2D batch. Reports ms per frame and the GL draw calls
// (the UI should stay within 10).
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/gl/DeviceFactory.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"

namespace ss {
namespace {

void BM_ShopFrame(benchmark::State& state) {
  auto engine = std::make_unique<Engine>();
  // Arg 0: the null device, i.e. only our side of the frame (culling, sorting, uniforms,
  // batching); arg 1: EGL surfaceless on llvmpipe, the whole frame.
  HeadlessGraphics hg = CreateHeadlessDevice(state.range(0) ? DeviceChoice::Auto : DeviceChoice::Null);
  const bool real = hg.device->backend() != GfxBackend::Null;
  auto graphics = std::make_unique<Graphics>(std::move(hg.device));
  const int width = 540, height = 960;  // half the reference resolution keeps llvmpipe's fill cost honest
  graphics->UseOffscreenScreen(width, height);

  GameObject* cam = GameObject::Create("camera");
  cam->transform().SetPosition({0, 6, -22});
  cam->transform().SetRotation(Quaternion::Euler(20, 0, 0));
  cam->AddComponent<Camera>();
  GameObject* sun = GameObject::Create("light");
  sun->transform().SetRotation(Quaternion::Euler(50, 30, 0));
  sun->AddComponent<Light>();

  // 41 × 50 = 2,050 vertices each; a few materials, as a shop has.
  MeshPtr sphere = Primitives::Sphere(0.6f, 40, 49);
  std::vector<MaterialPtr> materials;
  for (int i = 0; i < 8; ++i) {
    auto m = Material::Create(i % 4 == 3 ? "Cream" : "Standard");
    m->SetColor(Color::HSVToRGB(static_cast<float>(i) / 8, 0.4f, 1));
    materials.push_back(m);
  }
  for (int i = 0; i < 200; ++i) {
    GameObject* o = GameObject::Create("ball");
    o->transform().SetPosition({static_cast<float>(i % 20) - 9.5f, static_cast<float>(i / 20) * 1.1f - 2, 0});
    o->AddComponent<MeshFilter>()->SetSharedMesh(i % 2 ? sphere : Primitives::Sphere(0.6f, 40, 49));
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(materials[static_cast<std::size_t>(i) % materials.size()]);
  }

  // UI: panels and buttons (shapes), glyphs from one atlas, icons from two sheets.
  auto atlas = std::make_shared<Texture2D>(256, 256, Color::white());
  auto icons = std::make_shared<Texture2D>(128, 128, Color(1, 0.8f, 0.2f, 1));
  auto photo = std::make_shared<Texture2D>(64, 64, Color(0.4f, 0.7f, 1, 1));
  Registration overlay = graphics->AddOverlay(0, [&](Batch2D& batch) {
    for (int i = 0; i < 300; ++i) {
      UiQuad q;
      float x = static_cast<float>(i % 15) * 34, y = static_cast<float>(i / 15) * 46;
      q.rect = {x, y, 30, 40};
      switch (i % 5) {
        case 0: q.cornerRadius = 12; q.color = Color::Hex("FF6F61"); break;
        case 1: q.texture = icons; break;
        case 2: q.cornerRadius = 15; q.border = 3; break;
        case 3: q.texture = atlas; q.uv = {0.1f, 0.1f, 0.05f, 0.05f}; q.color = Color::Hex("5D4037"); break;
        default: q.texture = i % 2 ? photo : atlas; q.cornerRadius = 6; break;
      }
      batch.Submit(q);
    }
  });

  Texture2D pixel(1, 1);
  graphics->RenderFrame();  // first frame uploads
  for (auto _ : state) {
    graphics->RenderFrame();
    // Reading one pixel waits for the GPU, so the time includes llvmpipe's drawing.
    graphics->ReadPixels(nullptr, 0, 0, 1, 1, pixel, 0, 0);
  }
  const FrameStats& s = graphics->lastFrameStats();
  state.counters["draws"] = s.drawCalls;
  state.counters["ui_draws"] = s.drawCalls - 200;
  state.counters["uploads"] = s.bufferUploads;
  state.counters["gl"] = real ? 1 : 0;
  state.SetLabel(graphics->device().description());
  engine.reset();
  graphics.reset();
}
BENCHMARK(BM_ShopFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace ss

BENCHMARK_MAIN();

#pragma once
// One engine's render state: the lists of enabled cameras, lights, mesh renderers and quad
// batches, and the scene's lighting values. The renderer draws the current engine's; a second engine
// (a test's, a restart's) starts empty and with default settings, and a scene load puts
// the settings back to the defaults before the scene's builder runs.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/WorldQuads.h"

namespace ss {

class Camera;
class Light;
class MeshRenderer;

class RenderModule final : public EngineModule {
 public:
  // The engine's render state, made on first use.
  static RenderModule& Of(Engine& engine) { return engine.module<RenderModule>(); }
  // The current engine's, or null (no engine, or nothing of it renders yet).
  static RenderModule* Find();

  RenderRegistry<Camera>& cameras() { return cameras_; }
  const RenderRegistry<Camera>& cameras() const { return cameras_; }
  RenderRegistry<Light>& lights() { return lights_; }
  const RenderRegistry<Light>& lights() const { return lights_; }
  RenderRegistry<MeshRenderer>& renderers() { return renderers_; }
  const RenderRegistry<MeshRenderer>& renderers() const { return renderers_; }
  // Camera-facing quad batches (particle effects in the world).
  RenderRegistry<WorldQuads>& quads() { return quads_; }
  const RenderRegistry<WorldQuads>& quads() const { return quads_; }
  RenderSettings& settings() { return settings_; }
  const RenderSettings& settings() const { return settings_; }
  // The light that shades the scene: the first one enabled, or null.
  Light* mainLight() const { return lights_.items().empty() ? nullptr : lights_.items().front(); }

  // Graphics::AttachTo: from now on the render step draws a frame through the current
  // renderer (tests that draw by hand leave it off).
  void DrawEachFrame() { drawEachFrame_ = true; }

  ModuleRank rank() const override { return ModuleRank::Render; }
  void OnRender() override;
  void OnSceneUnloaded() override;

 private:
  RenderRegistry<Camera> cameras_;
  RenderRegistry<Light> lights_;
  RenderRegistry<MeshRenderer> renderers_;
  RenderRegistry<WorldQuads> quads_;
  RenderSettings settings_;
  bool drawEachFrame_ = false;
};

}  // namespace ss

#pragma once
// A camera looks along its transform's +z (the world is left-handed: +x right, +y up).
// Enabled cameras draw every frame in order of depth, into their target or the screen;
// Render() draws one once on demand (pictures of an off-screen studio).
#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderTarget.h"

namespace ss {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

struct Ray {
  Vector3 origin;
  Vector3 direction;
};

class Camera final : public Component {
  SS_COMPONENT(Camera)

 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in world units
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  // Bit n set: objects on layer n are drawn.
  std::uint32_t cullingMask = 0xffffffffu;
  // Lower depth draws first; a later camera draws over it.
  float depth = 0;
  // Normalised part of the target the camera draws into.
  Rect rect{0, 0, 1, 1};
  RenderTargetPtr targetTexture;

  Camera() = default;
  Camera(const Camera& other);
  ~Camera() override;

  // Draws this camera now, enabled or not, into its target (or the screen).
  void Render();

  // The first enabled camera tagged "MainCamera", else the first enabled one.
  static Camera* main();
  // The current engine's enabled cameras.
  static const std::vector<Camera*>& allCameras();

  // Pixel size of what the camera draws into (its target, else the screen).
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  // World to GL eye space: the camera's inverse transform with z mirrored, since GL
  // looks down −z in a right-handed space.
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;
  // Screen points are pixels from the bottom-left, z = distance in front of the camera.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Ray ScreenPointToRay(Vector2 screen) const;

 protected:
  void OnEnable() override;
  void OnDisable() override { registrySlot_.Leave(); }

 private:
  friend class RenderRegistry<Camera>;
  RegistrySlot registrySlot_;
};

}  // namespace ss

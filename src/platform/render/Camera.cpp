/*
 * Converts between world space and the pixels a camera draws into, and finds cameras through the
 * render module. The view and projection matrices are computed anew on each call from the
 * transform and the public fields, so nothing cached can go stale. Both directions of the screen
 * conversion use the same matrices and pixel size, which keeps them consistent. Enabling a camera
 * adds it to the module's list; disabling or destroying it leaves the list.
 */
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderModule.h"

namespace ss {

// registrySlot_ is left out on purpose of the list: the copy starts with a slot of its own and
// registers when it is enabled itself.
Camera::Camera(const Camera& other)
    : Component(other),
      fieldOfView(other.fieldOfView),
      nearClipPlane(other.nearClipPlane),
      farClipPlane(other.farClipPlane),
      orthographic(other.orthographic),
      orthographicSize(other.orthographicSize),
      backgroundColor(other.backgroundColor),
      clearFlags(other.clearFlags),
      cullingMask(other.cullingMask),
      depth(other.depth),
      rect(other.rect),
      targetTexture(other.targetTexture) {}

Camera::~Camera() { registrySlot_.Leave(); }

void Camera::OnEnable() { RenderModule::Of(gameObject()->engine()).cameras().Add(this); }

const std::vector<Camera*>& Camera::allCameras() {
  // A shared empty list lets callers loop over the result even when there is no render module.
  static const std::vector<Camera*> none;
  const RenderModule* scene = RenderModule::Find();
  return scene ? scene->cameras().items() : none;
}

void Camera::Render() {
  Graphics* g = Graphics::current();
  if (!g) {
    Log::Warning("Camera::Render: no renderer is running; nothing drawn");
    return;
  }
  g->RenderCamera(*this);
}

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : allCameras()) {
    if (c->gameObject()->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

int Camera::pixelWidth() const {
  int w = targetTexture ? targetTexture->width() : (Graphics::current() ? Graphics::current()->screenWidth() : 1);
  // Rounds to the nearest pixel and keeps at least 1, so aspect() cannot divide by zero: 1280 *
  // 0.25 gives 320, a width of 0 gives 1.
  return std::max(1, static_cast<int>(static_cast<float>(w) * rect.width + 0.5f));
}

int Camera::pixelHeight() const {
  int h = targetTexture ? targetTexture->height() : (Graphics::current() ? Graphics::current()->screenHeight() : 1);
  return std::max(1, static_cast<int>(static_cast<float>(h) * rect.height + 0.5f));
}

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // Rotation and position only: a scaled camera object does not scale the view.
  Matrix4x4 cameraToWorld = Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one());
  // The mirror is applied after the inverse, so a point 5 units in front of the camera ends up at
  // z = -5.
  return Matrix4x4::Scale({1, 1, -1}) * cameraToWorld.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
  if (orthographic) {
    float h = orthographicSize, w = orthographicSize * aspect();
    return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Matrix4x4 viewProj = projectionMatrix() * worldToCameraMatrix();
  Vector4 clip = viewProj * Vector4{world.x, world.y, world.z, 1};
  // In perspective w is 0 for a point in the camera's own plane; the tiny value avoids dividing by
  // zero.
  float w = clip.w != 0 ? clip.w : 1e-6f;
  float x = (clip.x / w * 0.5f + 0.5f) * static_cast<float>(pixelWidth());
  float y = (clip.y / w * 0.5f + 0.5f) * static_cast<float>(pixelHeight());
  // z is taken in camera space, without the mirror, so it is a world distance that
  // ScreenToWorldPoint accepts back.
  Vector3 local = Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one())
                      .inverse()
                      .MultiplyPoint3x4(world);
  return {x, y, local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  Ray ray = ScreenPointToRay({screen.x, screen.y});
  Vector3 forward = transform().forward();
  float along = Vector3::Dot(ray.direction, forward);
  if (orthographic || along <= 0) return ray.origin + ray.direction * screen.z;
  // Depth counts along forward, not along the ray: at 60 degrees off axis `along` is 0.5, so a
  // depth of 10 needs 20 units of ray.
  return ray.origin + ray.direction * (screen.z / along);
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  Matrix4x4 inverse = (projectionMatrix() * worldToCameraMatrix()).inverse();
  float x = screen.x / static_cast<float>(pixelWidth()) * 2 - 1;
  float y = screen.y / static_cast<float>(pixelHeight()) * 2 - 1;
  Vector3 nearPoint = inverse.MultiplyPoint({x, y, -1});
  Vector3 farPoint = inverse.MultiplyPoint({x, y, 1});
  // Moves the start from the near plane back to the camera's plane, so distances count from the
  // camera.
  if (orthographic) return {nearPoint - transform().forward() * nearClipPlane, transform().forward()};
  return {transform().position(), Vector3::Normalize(farPoint - nearPoint)};
}

}  // namespace ss

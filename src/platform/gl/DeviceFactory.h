#pragma once
// The one place that picks a GPU backend.
#include <memory>

#include "platform/gl/GfxDevice.h"
#include "platform/gl/HeadlessContext.h"

namespace ss {

enum class DeviceChoice { Auto, Null };

// A device together with the headless context it draws in (none for the null device).
// Destroy the device before the context: keep them in this struct.
struct HeadlessGraphics {
  std::unique_ptr<HeadlessContext> context;
  std::unique_ptr<GfxDevice> device;
};

// Headless runs and tests: EGL surfaceless when the machine has it, otherwise the null
// device (with a warning saying why, so missing pictures are explained).
HeadlessGraphics CreateHeadlessDevice(DeviceChoice choice = DeviceChoice::Auto);

// Window or browser canvas: the shell created the GL ES 3 / WebGL 2 context and made it
// current. Null device with an error when that context is not usable.
std::unique_ptr<GfxDevice> CreateDeviceForCurrentContext(int framebufferWidth, int framebufferHeight);

// Keeps framebuffer 0's size current (window resize); no-op on the null device.
void SetDefaultFramebufferSize(GfxDevice& device, int width, int height);

}  // namespace ss

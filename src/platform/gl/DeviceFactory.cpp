/*
 * Chooses between the GL device and the null device. Both creators ask a new GlDevice whether it
 * is ok() and fall back to a NullDevice with a log line, so the caller gets a device to call
 * either way. The headless path makes its own context first; the window path relies on one being
 * current already.
 */
#include "platform/gl/DeviceFactory.h"

#include "platform/gl/GlDevice.h"
#include "platform/gl/NullDevice.h"
#include "platform/log/Log.h"

namespace ss {

HeadlessGraphics CreateHeadlessDevice(DeviceChoice choice) {
  HeadlessGraphics out;
  if (choice == DeviceChoice::Null) {
    out.device = std::make_unique<NullDevice>();
    return out;
  }
  std::string why;
  out.context = HeadlessContext::Create(&why);
  if (out.context) {
    auto gl = std::make_unique<GlDevice>();
    if (gl->ok()) {
      Log::Info(std::string("renderer: headless ") + gl->description());
      out.device = std::move(gl);
      return out;
    }
    why = "the headless context does not run GL ES 3";
    out.context.reset();
  }
  Log::Warning("renderer: no headless GL (" + why + "); drawing nothing with the null device, pictures show only "
               "the cleared background");
  out.device = std::make_unique<NullDevice>();
  return out;
}

std::unique_ptr<GfxDevice> CreateDeviceForCurrentContext(int framebufferWidth, int framebufferHeight) {
  auto gl = std::make_unique<GlDevice>();
  if (!gl->ok()) {
    Log::Error("renderer: the window has no current GL ES 3 context; drawing nothing (create the window with "
               "GLFW_OPENGL_ES_API 3.0 and make its context current first)");
    return std::make_unique<NullDevice>();
  }
  // Done while the pointer is still a GlDevice, since GfxDevice has no call for the size.
  gl->SetDefaultFramebufferSize(framebufferWidth, framebufferHeight);
  Log::Info(std::string("renderer: ") + gl->description());
  return gl;
}

void SetDefaultFramebufferSize(GfxDevice& device, int width, int height) {
  // The backend value stands in for a type check: the cast holds only while GlDevice alone reports
  // GLES3.
  if (device.backend() == GfxBackend::GLES3) static_cast<GlDevice&>(device).SetDefaultFramebufferSize(width, height);
}

}  // namespace ss

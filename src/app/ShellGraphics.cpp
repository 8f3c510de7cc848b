/*
 * Wraps the renderer and, for headless runs, the context it draws with, so that the shells handle
 * one object. One factory makes its own device and an off-screen target, the other builds on the
 * context the caller has made current. After that the calls pass through to Graphics or its
 * device, except SaveScreenshot, which reads the finished frame back and writes it as a PNG.
 */
#include "app/ShellGraphics.h"

#include "platform/core/Engine.h"
#include "platform/files/Files.h"
#include "platform/gl/DeviceFactory.h"
#include "platform/log/Log.h"
#include "platform/render/Graphics.h"
#include "platform/render/Texture.h"

namespace ss {

ShellGraphics::ShellGraphics() = default;
// The renderer goes first: its device's resources can only be released while the context they
// belong to still exists.
ShellGraphics::~ShellGraphics() {
  graphics_.reset();
  context_.reset();
}

#ifndef __EMSCRIPTEN__
std::unique_ptr<ShellGraphics> ShellGraphics::CreateHeadless(int width, int height, bool nullDevice) {
  std::unique_ptr<ShellGraphics> out(new ShellGraphics());
  // Auto leaves the choice to the factory; drawsPictures() tells afterwards whether the device is
  // one that renders.
  HeadlessGraphics hg = CreateHeadlessDevice(nullDevice ? DeviceChoice::Null : DeviceChoice::Auto);
  out->context_ = std::move(hg.context);
  out->graphics_ = std::make_unique<Graphics>(std::move(hg.device));
  out->graphics_->UseOffscreenScreen(width, height);
  return out;
}
#endif

std::unique_ptr<ShellGraphics> ShellGraphics::CreateForCurrentContext(int framebufferWidth, int framebufferHeight) {
  std::unique_ptr<ShellGraphics> out(new ShellGraphics());
  // context_ stays empty here because the caller owns the context. This object therefore has to be
  // destroyed before the window, which the desktop shell ensures with its inner block.
  out->graphics_ = std::make_unique<Graphics>(CreateDeviceForCurrentContext(framebufferWidth, framebufferHeight));
  out->graphics_->SetScreenSize(framebufferWidth, framebufferHeight);
  return out;
}

void ShellGraphics::AttachTo(Engine& engine) { Graphics::AttachTo(engine); }

void ShellGraphics::Resize(int width, int height) {
  // A report of the size already in use is dropped, so the screen is not set up again for nothing.
  if (width != graphics_->screenWidth() || height != graphics_->screenHeight()) graphics_->SetScreenSize(width, height);
}

void ShellGraphics::ContextLost() { graphics_->OnContextLost(); }
bool ShellGraphics::ContextRestored() { return graphics_->OnContextRestored(); }

bool ShellGraphics::drawsPictures() const { return graphics_->device().backend() != GfxBackend::Null; }

GfxDevice::LiveCounts ShellGraphics::liveCounts() const { return graphics_->device().liveCounts(); }

std::string ShellGraphics::description() const { return graphics_->device().description(); }

bool ShellGraphics::SaveScreenshot(const std::string& path) {
  if (!drawsPictures()) {
    Log::Error("screenshot: the null device draws no pictures, so " + path +
               " was not written (this machine has no usable EGL; install libegl-dev and libgl1-mesa-dri)");
    return false;
  }
  Texture2D picture;
  if (!graphics_->ReadScreen(picture)) {
    Log::Error("screenshot: reading the frame back failed; " + path + " was not written");
    return false;
  }
  std::string parent = Files::Parent(path);
  // A path without a folder part needs nothing created; a folder that could not be made shows up
  // as SavePNG failing below.
  if (!parent.empty()) Files::CreateDirectory(parent);
  if (!picture.SavePNG(path)) {
    Log::Error("screenshot: cannot write " + path);
    return false;
  }
  Log::Info("screenshot: " + path + " (" + std::to_string(picture.width()) + "x" + std::to_string(picture.height()) +
            ")");
  return true;
}

}  // namespace ss

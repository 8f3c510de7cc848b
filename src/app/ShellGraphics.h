#pragma once
// The shells' one door to the renderer: it makes the GPU device for the way the program
// runs (off-screen headless, a window's context, the browser canvas), attaches the
// renderer to the engine's render step and reads the finished frame back for
// screenshots. Everything the shells know about rendering goes through here.
#include <memory>
#include <string>

#include "platform/gl/GfxDevice.h"

namespace ss {

class Engine;
class Graphics;
class HeadlessContext;

class ShellGraphics {
 public:
  // Native only. EGL surfaceless when the machine has it, else the null device (warned); the screen is
  // an off-screen target of the given size.
  static std::unique_ptr<ShellGraphics> CreateHeadless(int width, int height, bool nullDevice = false);
  // The shell made a GL ES 3 / WebGL 2 context current; its framebuffer is the screen.
  static std::unique_ptr<ShellGraphics> CreateForCurrentContext(int framebufferWidth, int framebufferHeight);
  ~ShellGraphics();

  // Makes the engine's render step draw this renderer's frame.
  void AttachTo(Engine& engine);
  // Window and canvas: framebuffer size changed.
  void Resize(int width, int height);
  // PNG of the last finished frame (cameras and UI). False, with an error line, when
  // there is no picture to be had (the null device) or the file cannot be written.
  bool SaveScreenshot(const std::string& path);
  // The browser took the GL context away (a tab in the background, a GPU reset) and later
  // gave a new one: GPU objects are forgotten, then made again from what they were.
  void ContextLost();
  bool ContextRestored();
  // "GL ES 3 (llvmpipe …)", "null".
  std::string description() const;
  bool drawsPictures() const;
  // Resources alive on the device now (soak samples).
  GfxDevice::LiveCounts liveCounts() const;

 private:
  ShellGraphics();
  // The context outlives the renderer (and so its device): members go in reverse order.
  std::unique_ptr<HeadlessContext> context_;
  std::unique_ptr<Graphics> graphics_;
};

}  // namespace ss
